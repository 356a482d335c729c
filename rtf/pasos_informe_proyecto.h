// Steps that both project report commands, the printed report and the RTF document, take alike:
// the catalogue programs closed before the document, which sign categories and which anti-panic
// pages a plan's section holds, and the work area saved before the plans are walked and given
// back at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ObjetivoIluminacion;
struct OpcionesInforme;
struct Plano;

// The plan files of the project's plan list, in list order.
std::vector<std::string> FicherosPlanosProyecto();

// The current plan's calculation as the results palette's Calcular runs it (progress, messages,
// Esc); where no palette is connected (tools without the work area), the calculation itself. Grids
// never sized for a plan are first laid over the current one at its cell size. Its outcome is read
// from the grids.
void CalculaPlanoInforme();

// The plan's section reports the sign category `ambito`: its group word `palabra` is set, the plan
// holds signs of the category, and one of its three chapter words (palabra + 1 to palabra + 3) is
// set, the externally lit signs' one alone only with signs lit "EXT" or "FOT".
bool InformaCategoriaSennalizacion(const Plano *plano, const OpcionesInforme &o, int palabra,
                                   const char *ambito);

// The lighting objective sets one of the plane's values (illuminance, uniformity, lumens per m²),
// which the anti-panic pages compare against.
bool TieneObjetivoAntipanico(const ObjetivoIluminacion *o);

// The work area as a project report found it.
struct EstadoAreaTrabajo {
  std::string fichero; // the current plan's file; empty without a plan
  int32_t modo = 1;
  // Results mode (3) only: the grids were valid, the display mode, the measuring plane shown and
  // the first work block's cell size (index and metres).
  bool rejillasValidas = false;
  int32_t modoResultados = 0;
  int32_t alturaResultados = 1;
  int32_t indiceCelda = -1;
  double tamCelda = -1.0;
};

// The current plan's file and the work area's mode `modo`; in results mode also whether the grids
// are valid and the first work block's cell size. The display mode and the measuring plane are the
// caller's to read from its window.
EstadoAreaTrabajo LeeEstadoAreaTrabajo(int32_t modo);

// The saved cell size given back to both work blocks.
void RestauraCeldaRejillas(const EstadoAreaTrabajo &estado);
