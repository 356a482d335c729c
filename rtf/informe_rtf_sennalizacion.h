// The texts of the RTF report's signage coverage and installation chapters that do not depend on
// the page: the coverage ratio of a count of items and the viewing-distance rule's name. Colours
// are colour-table indexes of the document.
#pragma once

#include <cstdint>
#include <string>

struct ObjetivoSennalizacion;

// "c de n (p %) cumplido" for c covered items out of n (n > 0), p = c / n × 100 printed without
// decimals; the whole text between the red and the black colour when p is below 100, judged on
// the unrounded value (249 of 250 prints 100 in red). The covered count is kept within 0..n; an
// empty text for n of 0 or less.
std::string TextoCoberturaRTF(int32_t cubiertos, int32_t total, int rojo, int negro);

// The name of the objective's viewing-distance rule; the fixed rule carries its distance
// " (%.2lf m.)", or " (--)" when the distance is not given. "Ninguna" without an objective.
std::string NombreNormaVisionRTF(const ObjetivoSennalizacion *objetivo);
