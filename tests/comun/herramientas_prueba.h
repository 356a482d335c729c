// The outside tools some tests read the program's files with (a word processor, PDF and picture
// converters, a DXF reader): whether one is installed, skipping a test without it, and running a
// command line.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Whether the shell finds the program.
bool HayPrograma(const char *nombre);

// Whether this is a test program's shuffled run (ORBEL_BARAJADA set, as tests/barajada.sh does):
// that run looks for faults of order in memory, so the conversions through LibreOffice (seconds
// each, checks of the files rather than of memory) run in the ordinary run only.
bool EsEjecucionBarajada();

// Skips the test when a tool is missing, unless the run demands every tool; and a test that
// converts a document through LibreOffice ("soffice" among the tools) in the shuffled run.
#define EXIGE_PROGRAMAS(...)                                                                                 \
  for (const char *programa : {__VA_ARGS__}) {                                                               \
    if (std::string_view(programa) == "soffice" && EsEjecucionBarajada())                                    \
      GTEST_SKIP() << "LibreOffice conversions run in the ordinary run, not the shuffled one";               \
    if (!HayPrograma(programa)) {                                                                            \
      if (std::getenv("ORBEL_EXIGE_HERRAMIENTAS")) FAIL() << programa << " is not installed";                \
      GTEST_SKIP() << programa << " is not installed";                                                       \
    }                                                                                                        \
  }

// Whether the system's Python reads and writes DXF files (its ezdxf module is installed).
bool HayEzdxf();

// Skips the test without ezdxf, unless the run demands every tool.
#define EXIGE_EZDXF()                                                                                        \
  if (!HayEzdxf()) {                                                                                         \
    if (std::getenv("ORBEL_EXIGE_HERRAMIENTAS")) FAIL() << "python3-ezdxf is missing";                       \
    GTEST_SKIP() << "python3-ezdxf is missing";                                                              \
  }

// A path or word quoted for the shell, whatever characters it holds.
std::string Comillas(const std::filesystem::path &p);

// Runs the command line through the shell and returns what it wrote (standard output and error);
// a non-zero exit status is a test failure that shows the command and its output.
std::string EjecutaOrden(const std::string &orden);

// The pictures of each page of a PDF file as poppler lists them (`pdfimages -list`, their masks
// apart): element i is page i + 1's count, for every page up to the last one holding a picture.
std::vector<int> ImagenesPorPaginaPdf(const std::filesystem::path &pdf);
