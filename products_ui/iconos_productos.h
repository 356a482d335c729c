// The pictures of the products grid, the legend and the placement palette, drawn by our own code:
// the emergency-lighting marks ("OK", "PROHIBIDO", "SINO"), the type schematics ("ESQUEMALUMINARIA",
// "ESQUEMABALIZA", "ESQUEMASOLOUBICABLE", "ESQUEMADESCONOCIDO") and the sort triangles
// ("TRIANGULOARRIBA", "TRIANGULOABAJO"). An unknown name gives a null picture.
#pragma once

#include <QPixmap>

QPixmap MapaBitsProducto(const char *nombre);
// The schematic of a product type: luminaires 0, 3 and 5, marker light 4, place-only 1 (and 2 when
// conSoloUbicable2), any other type the unknown schematic.
const char *NombreEsquemaTipo(int tipo);
