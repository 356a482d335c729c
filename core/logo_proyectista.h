// The designer's logo: one picture file named "proyectista" with the extension of its format, kept
// in the user folder and copied into the working folder of every new project, from where the
// reports take it. Formats by number: 0 .jpeg, 1 .jpg, 2 .bmp, 3 .wmf, 4 .emf; 5 none of them.
// Searches try the formats in that order. File names are found without regard to letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

inline constexpr int kFormatoLogoNinguno = 5;

// The format of a file name from its last dot, without regard to letter case ("a.b.emf" is 4,
// ".Jpeg" 0); 5 for no dot, another extension or null.
int FormatoLogo(const char *fichero);
// "proyectista.jpeg" … "proyectista.emf" for 0 to 4; nullopt for any other number.
std::optional<std::string> NombreLogoProyectista(int formato);
// The path of the first logo file found in the folder (formats 0 to 4 in order); nullopt for none.
std::optional<std::filesystem::path> BuscaLogoProyectista(const std::filesystem::path &carpeta);
// Deletes every logo file of the folder, in any format and letter case, but the one named
// `excepto` (exactly) when given. The number deleted; -1 when a delete failed, after telling the
// user which files and folder.
int BorraLogosProyectista(const std::filesystem::path &carpeta, const std::string &excepto = {});
// The logo of the working folder; nullopt for none.
std::optional<std::filesystem::path> ObtenLogoProyectista();
bool HayLogoProyectista();
// Copies the user folder's logo into the working folder under its own name: 0 done or no logo;
// -2 the copy failed.
int CopiaLogoProyectistaADirTrabajo();
