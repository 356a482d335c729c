// The progress of a long operation of the logic folders (the synchronisation of a project
// database, the preparation of an opened project): one TFormBarraProgeso at a time, on top, centred
// on the program's active window, repainted after every change since the operation pumps no
// messages. No Qt in this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Shows the form with the text, the bar from 0 to `maximo`, position 0 and step 1 (a form still
// shown is closed first).
void MuestraProgresoOperacion(int32_t maximo, const std::string &texto);
// Each: nothing when no form is shown.
void PonTextoProgresoOperacion(const std::string &texto);
void AvanzaProgresoOperacion();
void PonPosicionProgresoOperacion(int32_t posicion);
void CierraProgresoOperacion();

// What the last form showed, for the tests: its texts in order and its bar's maximum and last
// position (-1 before any form).
struct RegistroProgresoOperacion {
  std::vector<std::string> textos;
  int32_t maximo = -1;
  int32_t posicion = -1;
};
const RegistroProgresoOperacion &ObtenRegistroProgresoOperacion();
