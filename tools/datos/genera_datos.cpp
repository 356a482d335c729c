// Writes the program's installed definition files into a DATOS folder with the program's own
// writers, so the binary files are never committed as opaque bytes:
//   OBJET_V5.DEF       the default lighting objective for new projects (form FOBJ)
//   LSTNORM_V5.DEF     lighting objectives by standard (form NORM)
//   LSTNORMSEN_V1.DEF  signage objectives by standard (form NOSE)
//   QORVE.CFG          the designer data file with seven empty texts
//   proyecto.mdb       the empty project database of new projects, made by the schema code, and
//                      its copy XXX_DEFAULT/proyecto.mdb, the default preselection database
//
//   orbel-genera-datos CARPETA
//
// Lux, metres; -1.0 means "not set". The values are the minimums the standards publish for
// emergency lighting: anti-panic open areas, escape routes (on the centre line), uniformity as
// the ratio of maximum to minimum, and 5 lx at safety equipment and first-aid points.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/configuracion_general.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"
#include "platform/error_base_datos.h"

namespace fs = std::filesystem;

namespace {

struct Normativa {
  const char *nombre;
  uint32_t regla;          // viewing-distance rule of its signage objective
  double iluminanciaPlano; // anti-panic open areas, minimum lux on the floor
  double puntosSeguridad;  // safety equipment and first-aid points, lux
  double minimoRecorridos; // escape routes, minimum lux on the centre line
  double uniformidad;      // maximum / minimum
  double lumenesM2;        // lumens per m² of floor, where the standard rules by flux
};

constexpr Normativa kNormativas[] = {
    {"EN 1838", REGLA_EN1838, 0.5, 5.0, 1.0, 40.0, -1.0},
    {"CTE", REGLA_CTE, 0.5, 5.0, 1.0, 40.0, -1.0},
    {"FRANCIA", REGLA_FRANCIA, 0.5, 5.0, 1.0, 40.0, 5.0},
    {"PORTUGAL", REGLA_PORTUGAL, 0.5, 5.0, 1.0, 40.0, -1.0},
    {"BS-5266", REGLA_BS5266, 0.5, 5.0, 1.0, 40.0, -1.0},
};

ObjetivoIluminacion *ObjetivoDe(const Normativa &n) {
  ObjetivoIluminacion *o = CreaObjetivoIluminacionPorDefecto();
  if (!o) return nullptr;
  PonNombreObjetivoIluminacion(o, n.nombre);
  o->iluminanciaPlano = n.iluminanciaPlano;
  o->iluminanciaPuntosSeguridad = n.puntosSeguridad;
  o->minimoRecorridos = n.minimoRecorridos;
  o->uniformidadPlano = n.uniformidad;
  o->uniformidadRecorridos = n.uniformidad;
  o->lumenesM2 = n.lumenesM2;
  o->alturaPlano = 0.0; // measured on the floor
  return o;
}

// An empty database with every table and index of the schema.
bool EscribePlantillaBaseDatos(const fs::path &fichero) {
  std::error_code ec;
  fs::remove(fichero, ec);
  try {
    ConexionBaseDatos::CreaBaseDatosVacia(fichero);
  } catch (const ErrorBaseDatos &) {
    return false;
  }
  CreaModuloDatos();
  const bool ok = ModuloDatosOLEDB->PonBaseDatos(fichero.c_str()) &&
                  ModuloDatosOLEDB->ActualizaEsquema() == MODULO_DATOS_CAMBIOS;
  DestruyeModuloDatos();
  return ok;
}

bool Falla(const char *que, const fs::path &ruta) {
  std::fprintf(stderr, "No se puede escribir %s: %s\n", que, ruta.c_str());
  return true;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: %s CARPETA\n", argv[0]);
    return 2;
  }
  fs::path carpeta = argv[1];
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  bool fallo = false;

  // The default objective of a new project is the first standard's.
  ObjetivoIluminacion *defecto = ObjetivoDe(kNormativas[0]);
  PonFicheroObjetivosDefecto(carpeta / "OBJET_V5.DEF");
  if (!defecto || GuardaObjetivoIluminacionDefecto(defecto) != 0) fallo |= Falla("OBJET_V5.DEF", carpeta);
  LiberaObjetivoIluminacion(defecto);
  LiberaObjetivoIluminacionDefecto();

  Lista *iluminacion = CreaListaObjetivosIluminacion();
  Lista *sennalizacion = CreaListaObjetivosSennalizacion();
  for (const Normativa &n : kNormativas) {
    if (ObjetivoIluminacion *o = ObjetivoDe(n)) ListaAnnade(iluminacion, o);
    if (ObjetivoSennalizacion *s = CreaObjetivoSennalizacionPorDefecto()) {
      PonNombreObjetivoSennalizacion(s, n.nombre);
      s->regla = n.regla;
      ListaAnnade(sennalizacion, s);
    }
  }
  if (EscribeListaObjetivosIluminacion(carpeta / "LSTNORM_V5.DEF", iluminacion) != 0)
    fallo |= Falla("LSTNORM_V5.DEF", carpeta);
  if (EscribeListaObjetivosSennalizacion(carpeta / "LSTNORMSEN_V1.DEF", sennalizacion) != 0)
    fallo |= Falla("LSTNORMSEN_V1.DEF", carpeta);
  ListaDestruye(iluminacion);
  ListaDestruye(sennalizacion);

  Proyectista vacio;
  if (!EscribeFicheroProyectista(carpeta / "QORVE.CFG", vacio)) fallo |= Falla("QORVE.CFG", carpeta);

  if (!EscribePlantillaBaseDatos(carpeta / "proyecto.mdb")) {
    fallo |= Falla("proyecto.mdb", carpeta);
  } else {
    fs::create_directories(carpeta / "XXX_DEFAULT", ec);
    fs::copy_file(carpeta / "proyecto.mdb", carpeta / "XXX_DEFAULT" / "proyecto.mdb",
                  fs::copy_options::overwrite_existing, ec);
    if (ec) fallo |= Falla("XXX_DEFAULT/proyecto.mdb", carpeta);
  }
  return fallo ? 1 : 0;
}
