// What both reports list of a plan's externally lit signs of one sign category ("EVAC", "FIRE",
// "INFOR"): the sign faces whose sheet gives the lighting kind "EXT" (lit from outside) or "FOT"
// (photoluminescent), in the order in which the numbered signage plan numbers them, the
// illuminance computed on each, and the texts of the chapter's requirement and result cells.
#pragma once

#include <string>
#include <vector>

struct ObjetivoSennalizacion;
struct Plano;
struct ProductoColocado;

// 0, 1, 2 for "EVAC", "FIRE", "INFOR" (any letter case); -1 for another or no category.
int IndiceCategoriaSennalizacion(const char *categoria);

// True when the plan carries a sign of the category lit "EXT" or "FOT"; false for a null plan.
bool HayRotulosExternos(const Plano *plano, const char *categoria);

// One sign of the list: the placed product and its face (0 … 4).
struct RotuloExterno {
  ProductoColocado *producto;
  int cara;
};

// The plan's externally lit and photoluminescent sign faces of the category, numbered 1, 2 …
// in this order: the products as the project database orders them by x, then y (marker lights
// left out), faces 0 to 4 of each. A product of the database the plan does not hold, a face
// without a sheet and a sheet of another scope or lighting kind give nothing. Empty without a
// data module; a database that cannot be read throws.
std::vector<RotuloExterno> RotulosExternos(Plano *plano, const char *categoria);

// The illuminance (lx) computed on the sign face from the plan's luminaires; -1.0 when it cannot
// be computed (the calculation's own messages may show).
double CalculaIluminanciaRotuloExterno(const RotuloExterno &rotulo);

// The lowest illuminance the plan's signage objective requires on such signs; -1.0 when the plan
// has no objective or the objective does not set it.
double IluminanciaRequeridaRotulos(const Plano *plano);

// The requirement line: "Iluminación mínima requerida: %.2lf lx." or, with no requirement (-1.0),
// "No se exige iluminación mínima.".
std::string TextoRequisitoRotulos(double requerida);

// The illuminance cell of the RTF list: "--" for an illuminance that cannot be computed (-1.0);
// "%.2lf" when nothing is required or it reaches the requirement; else the value between the
// colour-table indexes of red and black ("\cf<rojo> %.2lf \cf<negro>").
std::string CeldaIluminanciaRotulo(double iluminancia, double requerida, int rojo, int negro);
