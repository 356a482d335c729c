// What the report's location tables read of the project database: the plan's placed products
// (PRODUCTOSUTILIZADOS) and its marker-light runs (TRAMOSPRODUCTOS1 with their first vertex in
// TRAMOSPRODUCTOSPOLILINEAS). Every value is a bound parameter. Without a data module there are
// no rows; a failed read raises ErrorBaseDatos to the export command, which reports it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Lista;
struct ReferenciaCatalogo;

struct ProductoInforme {
  std::optional<std::string> ref, codRef;
  double x = 0, y = 0, z = 0;
  double gamma = 0, alfa = 0, beta = 0; // radians
  int32_t rotulos = 0;
};

struct TramoInforme {
  std::optional<std::string> nombreRef, codRef, etiqueta;
  double z = 0;
  int32_t unidades = 0;
};

// The plan's products other than marker lights, ordered by type, then x, then y; or (balizas)
// its independent marker lights (type 4), ordered by x, then y.
std::vector<ProductoInforme> LeeProductosInforme(const char *idPlano, bool balizas);
// The plan's runs that have a first vertex, ordered by that vertex's x, then y.
std::vector<TramoInforme> LeeTramosInforme(const char *idPlano);
// The plan's products other than marker lights, and its runs (with or without vertices).
int32_t CuentaProductosNoBalizaInforme(const char *idPlano);
int32_t CuentaTramosInforme(const char *idPlano);

// What both reports' product lists read. The generic sign labels (placed products with a sign
// whose product defines none) of the project, or of the current plan; none without a data module.
// A database that cannot be read throws, as every other query of the reports.
int32_t RotulosGenericosProyecto();
int32_t RotulosGenericosPlano();
// The unit price a list shows for the reference: a reference of another catalogue while a current
// (named) catalogue is the working one has none (0). The program's list is never changed.
double PrecioMostrado(const ReferenciaCatalogo &ref);
// True when the reference comes from a catalogue other than the working one (without regard to case).
bool EsDeOtroCatalogo(const ReferenciaCatalogo &ref);

// The current plan's copy of the reference list with the plan's units, destroyed with its holder.
struct ListaPlano {
  Lista *lista;
  ListaPlano();
  ~ListaPlano();
  ListaPlano(const ListaPlano &) = delete;
  ListaPlano &operator=(const ListaPlano &) = delete;
};
