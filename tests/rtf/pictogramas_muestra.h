// The metafile pictures the program carries, drawn through the metafile recorder: the pictogram
// fall-backs and the axes picture of the built-in language module (resources/imagenes/) and the
// sign pictograms of the sample catalogue (data/PICTOGRAMAS/), and the logos and marks of the
// report's logos page (resources/imagenes/). A test checks that the committed
// files are exactly what these functions draw, and rewrites them when asked to.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Path relative to the source tree, and the file's bytes (placeable Windows metafiles).
std::vector<std::pair<std::string, std::string>> DibujaPictogramasMuestra();

// The logos and marks of the report's logos page (resources/imagenes/), drawn in black.
std::vector<std::pair<std::string, std::string>> DibujaLogosMuestra();
