// The program's version text, shown in the main window's caption ("Orbel v%s"), in the about box
// and in the reports. One definition for the whole program.
#pragma once

inline constexpr char VersionPrograma[] = "8.04";
