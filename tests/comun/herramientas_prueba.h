// The outside tools some tests read the program's files with (a word processor, PDF and picture
// converters, a DXF reader): whether one is installed, skipping a test without it, and running a
// command line.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Whether the shell finds the program.
bool HayPrograma(const char *nombre);

// Skips the test when a tool is missing, unless the run demands every tool.
#define EXIGE_PROGRAMAS(...)                                                                                 \
  for (const char *programa : {__VA_ARGS__})                                                                 \
    if (!HayPrograma(programa)) {                                                                            \
      if (std::getenv("ORBEL_EXIGE_HERRAMIENTAS")) FAIL() << programa << " is not installed";                \
      GTEST_SKIP() << programa << " is not installed";                                                       \
    }

// Whether the system's Python reads and writes DXF files (its ezdxf module is installed).
bool HayEzdxf();

// Skips the test without ezdxf, unless the run demands every tool.
#define EXIGE_EZDXF()                                                                                        \
  if (!HayEzdxf()) {                                                                                         \
    if (std::getenv("ORBEL_EXIGE_HERRAMIENTAS")) FAIL() << "python3-ezdxf is missing";                       \
    GTEST_SKIP() << "python3-ezdxf is missing";                                                              \
  }

// Runs the command line through the shell and returns what it wrote (standard output and error);
// a non-zero exit status is a test failure that shows the command and its output.
std::string EjecutaOrden(const std::string &orden);
