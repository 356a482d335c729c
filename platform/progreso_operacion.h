// The progress of a long operation of the logic folders (a save, the synchronisation of a project
// database, the preparation of an opened project): one TFormBarraProgeso at a time, on top, centred
// on the program's active window. The form appears only once the operation has taken longer than
// a moment (DEMORA_PROGRESO_OPERACION since it began), at its first call after that, painted then
// as the operation stands. It is painted by the calls, since the operation lets no event loop run,
// without letting the user's input in (ComandoEnCurso): a call paints it (and handles the window
// system's events, which keeps the window alive) once INTERVALO_PINTADO_PROGRESO has gone by since
// it last painted, and one sooner only records where the operation stands, for the next painting;
// the bar at its end is always painted, and the close handles the window system's events so that
// the form leaves the screen before the operation goes on. The mouse pointer is the hourglass
// while it shows. No Qt in this header.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr std::chrono::milliseconds DEMORA_PROGRESO_OPERACION{500};
inline constexpr std::chrono::milliseconds INTERVALO_PINTADO_PROGRESO{50};

// Begins an operation: its text, the bar from 0 to `maximo`, position 0 and step 1 (an operation
// still under way is closed first).
void MuestraProgresoOperacion(int32_t maximo, const std::string &texto);
// Each: nothing when no operation is under way.
void PonTextoProgresoOperacion(const std::string &texto);
void AvanzaProgresoOperacion();
void PonPosicionProgresoOperacion(int32_t posicion);
void CierraProgresoOperacion();

// The clock the delay and the paintings' interval are measured on (tests put their own; null: the
// steady clock).
using RelojProgresoOperacion = std::function<std::chrono::steady_clock::time_point()>;
void PonRelojProgresoOperacion(RelojProgresoOperacion reloj);

// What the last operation showed, for the tests: its texts in order and its bar's maximum and last
// position (-1 before any operation).
struct RegistroProgresoOperacion {
  std::vector<std::string> textos;
  int32_t maximo = -1;
  int32_t posicion = -1;
};
const RegistroProgresoOperacion &ObtenRegistroProgresoOperacion();
// The form shown now (a TFormBarraProgeso *, opaque here), or null.
void *ObtenFormProgresoOperacion();
