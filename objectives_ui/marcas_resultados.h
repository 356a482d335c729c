// The 13 × 13 marks of the results table and the signage summary, drawn by our own code: "OK12"
// green tick, "OK12NEGRO" black tick, "GUION12NEGRO" black dash, "CRUZROJA12" red cross.
#pragma once

#include "objectives_ui/resumen_sennalizacion.h"
#include "objectives_ui/tabla_resultados.h"

#include <QPixmap>

inline constexpr int kLadoMarca = 13;

QPixmap DibujaMarca(MarcaSennal marca);
// The results table's mark; a null pixmap for no mark.
QPixmap DibujaMarca(MarcaResultado marca);
