/*
 * Turns the catalogue names listed in an INI into DatosCatalogo records and decides which
 * catalogue the program works with. LeeCatalogosIni reads one list; ObtenListaCatalogos merges the
 * machine's list into the user's, running the set-up of a catalogue the user lacks and accepting
 * it only if the user INI then names it as the last one run. A failed set-up goes to
 * g_descartados, which stops another attempt in the same run. LeeCatalogoTrabajo or
 * PonCatalogoTrabajo must have filled g_catalogoTrabajo before EligeCatalogoInstalado can honour a
 * choice. Records belong to their list or to the caller and are released with LiberaDatosCatalogo.
 */
#include "database/configuracion_catalogo.h"

#include "calculation/gestor_sennalizacion.h"
#include "core/carpetas_configuracion.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "core/proyecto.h"
#include "core/recuentos_productos.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "core/tabla_cadenas.h"
#include "core/tabla_monedas.h"
#include "core/textos.h"
#include "core/utilidades_sistema.h"
#include "database/enlace_catalogo.h"
#include "database/ficheros_base_datos.h"
#include "database/modulo_datos_oledb.h"
#include "platform/caja_mensaje.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "platform/mayusculas.h"
#include "platform/procesos.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int TAM_VALOR = 1024;
constexpr int TAM_LISTA = 2048;

// Names joined by commas, each held once whatever its letter case; DescartaCatalogo appends to it
// and Nombres splits it again.
std::string g_descartados;
std::string g_catalogoTrabajo;
uint32_t g_esperaRegistro = 8000;

struct CatalogoAntiguo {
  const char *nombre;
  const char *moneda;
  uint16_t decimales;
  uint16_t precios;
  int cadenaDescripcion;
};
constexpr CatalogoAntiguo CATALOGOS_ANTIGUOS[] = {
    {"XXX_000", "   ", 0, 0, 339},
    {"ESP_000", "ESP", 0, 1, 340},
    {"EUR_000", "EUR", 2, 1, 341},
};

std::string Seccion(const char *nombre) { return FormateaC("QORVE_%s", nombre); }

// A null INI or name reads as an empty text, so the one-key readers further down can be called
// without a user INI.
std::string Lee(const GestorFichConfig *ini, const char *nombre, const char *clave, int tam = TAM_VALOR) {
  if (!ini || !nombre) return {};
  return ini->LeeValor(Seccion(nombre).c_str(), clave, tam);
}

// The names of a comma-separated list, blanks around each trimmed, empty entries left out.
std::vector<std::string> Nombres(const std::string &valor) {
  std::vector<std::string> nombres;
  // Fields count from 1, so the loop includes n. With "A, ,B" the middle field trims to nothing
  // and the result is A and B.
  const int n = CuentaCampos(valor.c_str(), ",");
  for (int i = 1; i <= n; i++) {
    std::optional<std::string> campo = ObtenCampo(valor.c_str(), ",", i);
    if (!campo) continue;
    std::optional<std::string> limpio = QuitaBlancos(campo->c_str());
    if (limpio && !limpio->empty()) nombres.push_back(*limpio);
  }
  return nombres;
}

// Joins without blanks, so a list stored as "A, B" comes back as "A,B". LeeCatalogosIni compares
// that with the stored text and therefore rewrites such a key even when no name was dropped.
std::string Une(const std::vector<std::string> &nombres) {
  std::string s;
  for (const std::string &n : nombres) s += (s.empty() ? "" : ",") + n;
  return s;
}

bool ExistePrograma(const std::string &programa) {
  std::error_code ec;
  return !programa.empty() && fs::is_regular_file(programa, ec);
}

// Price decimals as the INI gives them, kept within what an amount can be formatted with.
uint16_t LeeDecimales(const std::string &valor) {
  // Clamping comes before the narrowing cast: -1 becomes 0, where a bare cast to uint16_t would
  // give 65535.
  const long d = LeeEnteroPrefijo(valor);
  return static_cast<uint16_t>(std::clamp<long>(d, 0, MAXIMO_DECIMALES_MONEDA));
}

void AvisaSinMemoria() { MuestraCajaMensaje(nullptr, TextoCadena(20), "", MB_OK); }

const CatalogoAntiguo *BuscaAntiguo(const char *nombre) {
  for (const CatalogoAntiguo &c : CATALOGOS_ANTIGUOS)
    if (IgualSinMayusculas(c.nombre, nombre)) return &c;
  return nullptr;
}

// Shared end of both creators: fills the fields that live outside InfoCatalogo. It leaves
// d->catalogo alone, and a null INI gives empty texts and version -1.0.
void LeeRestoSeccion(DatosCatalogo *d, const char *nombre, const GestorFichConfig *ini) {
  d->programa = LeeProgramaCatalogo(nombre, ini);
  d->dirFotometrias = LeeDirFotometriasCatalogo(nombre, ini);
  d->fabricante = LeeFabricanteCatalogo(nombre, ini);
  d->dirPictogramas = LeeDirPictogramasCatalogo(nombre, ini);
  d->versionPrograma = LeeVersionProgramaCatalogo(nombre, ini);
}

// The preselection database holds at least one product (the data module's count; a local module
// when the program-wide one does not exist yet, as during start-up).
bool TieneProductos(const fs::path &fichero) {
  std::error_code ec;
  if (!fs::is_regular_file(fichero, ec)) return false;
  std::optional<TModuloDatosOLEDB> local;
  TModuloDatosOLEDB *modulo = ModuloDatosOLEDB ? ModuloDatosOLEDB : &local.emplace();
  // CuentaProductosBase answers -1 when the database cannot be read, so testing for more than 0
  // treats that folder like an empty one.
  return modulo->CuentaProductosBase(fichero.c_str()) > 0;
}

} // namespace

DatosCatalogo *CreaDatosCatalogo(const char *nombre, const GestorFichConfig *ini) {
  if (!nombre || !ini) return nullptr;
  std::string descripcion = Lee(ini, nombre, "DESCRIPCION");
  if (descripcion.empty()) descripcion = TextoCadena(342);
  const std::string moneda = Lee(ini, nombre, "MONEDA").substr(0, 3);
  const uint16_t decimales = LeeDecimales(Lee(ini, nombre, "DECIMALES"));
  // Only "SI", in any letter case, sets these two flags; an absent key reads as empty and gives 0.
  const uint16_t precios = IgualSinMayusculas(Lee(ini, nombre, "PRECIOSENCATALOGO"), "SI") ? 1 : 0;
  const uint16_t tablas = IgualSinMayusculas(Lee(ini, nombre, "USATABLASSENNALIZACION"), "SI") ? 1 : 0;
  auto *d = new (std::nothrow) DatosCatalogo;
  if (!d) return nullptr;
  d->catalogo = CreaInfoCatalogo(nombre, descripcion.c_str(), moneda.c_str(), decimales, precios, tablas);
  if (!d->catalogo) {
    delete d;
    return nullptr;
  }
  LeeRestoSeccion(d, nombre, ini);
  return d;
}

DatosCatalogo *CreaDatosCatalogoDesdeNombre(const char *nombre, const GestorFichConfig *ini) {
  if (!nombre) return nullptr;
  std::string moneda, descripcion;
  uint16_t decimales = 0, precios = 0;
  // A built-in name takes currency, decimals, prices and description from the table, whatever its
  // section says about them.
  if (const CatalogoAntiguo *antiguo = BuscaAntiguo(nombre)) {
    moneda = antiguo->moneda;
    decimales = antiguo->decimales;
    precios = antiguo->precios;
    descripcion = TextoCadena(antiguo->cadenaDescripcion);
  } else {
    // "EUR_123" gives EUR with the decimals DecimalesMoneda returns and prices on; "XXX_123" gives
    // three blanks, the same as the built-in entry without currency, with 0 decimals and prices
    // off.
    moneda = std::string(nombre).substr(0, 3);
    if (moneda == "XXX") {
      moneda = "   ";
    } else {
      decimales = static_cast<uint16_t>(DecimalesMoneda(moneda));
      precios = 1;
    }
    descripcion = Lee(ini, nombre, "DESCRIPCION");
  }
  auto *d = new (std::nothrow) DatosCatalogo;
  if (d)
    d->catalogo = CreaInfoCatalogo(nombre, descripcion.c_str(), moneda.c_str(), decimales, precios,
                                   LeeUsaTablasSennalizacion(nombre, ini));
  if (!d || !d->catalogo) {
    delete d;
    AvisaSinMemoria();
    return nullptr;
  }
  LeeRestoSeccion(d, nombre, ini);
  return d;
}

// Accepts null, which lets the failure paths pass whatever CreaDatosCatalogo returned. The
// InfoCatalogo goes first because the pointer to it is inside the record.
void LiberaDatosCatalogo(DatosCatalogo *datos) {
  if (!datos) return;
  LiberaInfoCatalogo(datos->catalogo);
  delete datos;
}

void LiberaDatosCatalogoLista(void *datos) { LiberaDatosCatalogo(static_cast<DatosCatalogo *>(datos)); }

// Returns 0 for a match and 1 for everything else, so it can find an element but gives no order to
// sort by.
int ComparaNombreCatalogo(const void *nombre, const void *datos) {
  const auto *d = static_cast<const DatosCatalogo *>(datos);
  if (!nombre || !d || !d->catalogo) return 1;
  return IgualSinMayusculas(static_cast<const char *>(nombre), d->catalogo->nombre) ? 0 : 1;
}

// Reads the names, prunes the key, then filters by maker. Null means that no list could be
// created; a null argument gives an empty list instead.
Lista *LeeCatalogosIni(const GestorFichConfig *ini, const char *seccion, const char *clave) {
  Lista *lista = ListaCrea();
  if (!lista) return nullptr;
  ListaPonFunciones(lista, LiberaDatosCatalogoLista, ComparaNombreCatalogo);
  if (!ini || !seccion || !clave) return lista;
  std::vector<std::string> conservados;
  const std::string leidos = ini->LeeValor(seccion, clave, TAM_VALOR);
  for (const std::string &nombre : Nombres(leidos)) {
    if (!ExistePrograma(LeeProgramaCatalogo(nombre.c_str(), ini))) continue;
    DatosCatalogo *d = CreaDatosCatalogo(nombre.c_str(), ini);
    // On failure the list has not taken d, so it is released here. The early return also skips the
    // pruning, which would otherwise drop the names not yet read from the INI.
    if (!d || ListaAnnade(lista, d) != LISTA_OK) {
      LiberaDatosCatalogo(d);
      AvisaSinMemoria();
      return lista;
    }
    // Recorded before the maker filter: a catalogue of the other brand stays in the key although
    // it leaves this list.
    conservados.push_back(nombre);
  }
  // Comparing the paths limits the rewrite to the user INI; the one shared by the machine's users
  // is only read.
  const GestorFichConfig *usuario = ObtenIniUsuario();
  // The list is pruned the same way at every start (written only when it changes); an INI that
  // cannot be written loses nothing.
  if (const std::string podada = Une(conservados);
      usuario && std::string(usuario->ObtenRuta()) == ini->ObtenRuta() && podada != leidos)
    (void)usuario->EscribeValor("QORVE", "CATALOGOS", podada.c_str());
  // Only the running brand's maker's catalogues are offered.
  const bool kemro = EsConfiguracionKemro();
  for (auto *d = static_cast<DatosCatalogo *>(ListaRebobina(lista)); d;) {
    // An empty maker never equals a name, so a section without FABRICANTE is refused in the first
    // case and accepted in the second.
    const bool valido = kemro ? IgualSinMayusculas(d->fabricante, "kemro")
                              : (d->fabricante.empty() || IgualSinMayusculas(d->fabricante, "travenio"));
    if (valido) {
      d = static_cast<DatosCatalogo *>(ListaObtenSiguiente(lista));
      continue;
    }
    // Position and count are read before the deletion changes them. After removing element 2 of 3,
    // the loop tests the list's current element without advancing, so that the one that followed
    // is not skipped; removing 3 of 3 ends it.
    const int32_t posicion = ListaObtenPosicion(lista);
    const bool eraUltimo = posicion == ListaObtenNumElementos(lista);
    LiberaDatosCatalogo(static_cast<DatosCatalogo *>(ListaBorraActual(lista)));
    d = eraUltimo ? nullptr : static_cast<DatosCatalogo *>(ListaObtenActual(lista));
  }
  return lista;
}

Lista *ObtenListaCatalogos() {
  Lista *usuario = LeeCatalogosIni(ObtenIniUsuario(), "QORVE", "CATALOGOS");
  Lista *maquina = LeeCatalogosIni(ObtenIniCatalogos(), "QORVE", "CATALOGOS");
  if (!usuario) {
    ListaDestruye(maquina);
    return nullptr;
  }
  for (int32_t i = 1; maquina && i <= ListaObtenNumElementos(maquina); i++) {
    auto *d = static_cast<DatosCatalogo *>(ListaObtenElemento(maquina, i));
    const char *nombre = d->catalogo->nombre.c_str();
    // The discard test keeps a set-up that failed earlier in this run from being started again.
    if (BuscaCatalogoEnLista(usuario, nombre) || EsCatalogoDescartado(nombre)) continue;
    if (!RegistraCatalogo(d->programa.c_str(), nombre)) {
      DescartaCatalogo(nombre);
      continue;
    }
    const GestorFichConfig *ini = ObtenIniUsuario();
    const std::string ultimo =
        ini ? ini->LeeValor("QORVE", "ULTIMO_CATALOGO_EJECUTADO", TAM_LISTA) : std::string();
    // Ending in time is not enough: the value is read after the set-up, and unless it names this
    // catalogue, no record is built and the catalogue is discarded below.
    DatosCatalogo *nuevo = IgualSinMayusculas(ultimo, nombre) ? CreaDatosCatalogo(nombre, ini) : nullptr;
    if (!nuevo || ListaAnnade(usuario, nuevo) != LISTA_OK) {
      LiberaDatosCatalogo(nuevo);
      DescartaCatalogo(nombre);
    }
  }
  // The added records were built anew from the user INI, so destroying this list does not touch
  // anything the returned one holds.
  ListaDestruye(maquina);
  return usuario;
}

DatosCatalogo *BuscaCatalogoEnLista(Lista *lista, const char *nombre) {
  if (!lista || !nombre) return nullptr;
  for (int32_t i = 1; i <= ListaObtenNumElementos(lista); i++) {
    auto *d = static_cast<DatosCatalogo *>(ListaObtenElemento(lista, i));
    if (d && d->catalogo && IgualSinMayusculas(d->catalogo->nombre, nombre)) return d;
  }
  return nullptr;
}

DatosCatalogo *EligeCatalogoInstalado(Lista *lista) {
  const int32_t n = ListaObtenNumElementos(lista);
  if (n <= 0) return nullptr;
  DatosCatalogo *elegido = nullptr;
  const char *trabajo = ObtenCatalogoTrabajo();
  if (trabajo && *trabajo) elegido = BuscaCatalogoEnLista(lista, trabajo);
  return elegido ? elegido : static_cast<DatosCatalogo *>(ListaObtenElemento(lista, n));
}

void QuitaCatalogoDeIni(const char *nombre) {
  const GestorFichConfig *ini = ObtenIniUsuario();
  if (!ini || !nombre) return;
  std::vector<std::string> quedan;
  for (const std::string &n : Nombres(ini->LeeValor("QORVE", "CATALOGOS", TAM_VALOR)))
    if (!IgualSinMayusculas(n, nombre)) quedan.push_back(n);
  // A catalogue left listed is pruned at the next start when its files are gone.
  (void)ini->EscribeValor("QORVE", "CATALOGOS", Une(quedan).c_str());
}

void LeeCatalogoTrabajo() {
  const GestorFichConfig *ini = ObtenIniUsuario();
  g_catalogoTrabajo = ini ? ini->LeeValor("QORVE", "VERSION_CATALOGO_TRABAJO", TAM_VALOR) : std::string();
}

void PonCatalogoTrabajo(const char *nombre) {
  // A name that differs only in letter case counts as the same, so neither the memory copy nor the
  // INI changes.
  if (!nombre || IgualSinMayusculas(nombre, g_catalogoTrabajo)) return;
  g_catalogoTrabajo = nombre;
  // Kept in memory for this run; the INI only carries it to the next start.
  if (const GestorFichConfig *ini = ObtenIniUsuario())
    (void)ini->EscribeValor("QORVE", "VERSION_CATALOGO_TRABAJO", nombre);
}

// Points into g_catalogoTrabajo: never null, but a caller must not keep it across a call that sets
// or clears the name.
const char *ObtenCatalogoTrabajo() { return g_catalogoTrabajo.c_str(); }

void LiberaCatalogoTrabajo() { g_catalogoTrabajo.clear(); }

bool EstaCatalogoEnCatalogosIni(const char *nombre) {
  const GestorFichConfig *ini = ObtenIniCatalogos();
  if (!ini || !nombre) return false;
  for (const std::string &n : Nombres(ini->LeeValor("QORVE", "CATALOGOS", TAM_LISTA)))
    if (IgualSinMayusculas(n, nombre)) return true;
  return false;
}

bool EsCatalogoDescartado(const char *nombre) {
  if (!nombre || g_descartados.empty()) return false;
  for (const std::string &n : Nombres(g_descartados))
    if (IgualSinMayusculas(n, nombre)) return true;
  return false;
}

void DescartaCatalogo(const char *nombre) {
  // Checking the discarded list first keeps a name from being added twice and avoids reading the
  // INI again.
  if (!nombre || !*nombre || EsCatalogoDescartado(nombre) || !EstaCatalogoEnCatalogosIni(nombre)) return;
// GCC 12 at -O3 takes the standard library's insertion of the text before a string (the
// "text" + string that follows) for a copy beyond the address space, overlapping itself: a false
// alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
  g_descartados += (g_descartados.empty() ? "" : ",") + std::string(nombre);
#pragma GCC diagnostic pop
}

void LiberaCatalogosDescartados() { g_descartados.clear(); }

std::string LeeProgramaCatalogo(const char *nombre, const GestorFichConfig *ini) {
  return Lee(ini, nombre, "PROGCATALOGO");
}
std::string LeeDirFotometriasCatalogo(const char *nombre, const GestorFichConfig *ini) {
  return Lee(ini, nombre, "DISTLUM");
}
std::string LeeDescripcionCatalogo(const char *nombre, const GestorFichConfig *ini) {
  return Lee(ini, nombre, "DESCRIPCION");
}
std::string LeeFabricanteCatalogo(const char *nombre, const GestorFichConfig *ini) {
  return Lee(ini, nombre, "FABRICANTE");
}
std::string LeeDirPictogramasCatalogo(const char *nombre, const GestorFichConfig *ini) {
  return Lee(ini, nombre, "PICTOGRAMAS");
}

double LeeVersionProgramaCatalogo(const char *nombre, const GestorFichConfig *ini) {
  // With "3.5b" the loop tries all four characters, then "3.5", and returns 3.5; "beta" runs out
  // of prefixes and gives -1.0.
  const std::string valor = QuitaBlancos(Lee(ini, nombre, "VERSION_EXE").c_str()).value_or("");
  // The longest leading part that is a number, as a scan with "%lf" reads it.
  for (size_t largo = valor.size(); largo > 0; largo--)
    if (std::optional<double> v = LeeDouble(std::string_view(valor).substr(0, largo))) return *v;
  return -1.0;
}

uint16_t LeeUsaTablasSennalizacion(const char *nombre, const GestorFichConfig *ini) {
  const std::string valor = Lee(ini, nombre, "USATABLASSENNALIZACION");
  return !valor.empty() && !IgualSinMayusculas(valor, "NO") ? 1 : 0;
}

bool RegistraCatalogo(const char *programa, const char *nombre) {
  if (!programa || !nombre || !*programa) return false;
  return EjecutaYEspera({programa, "REGISTRO"}, PlazoEspera(g_esperaRegistro)) == 1;
}

void PonEsperaRegistroCatalogo(uint32_t milisegundos) { g_esperaRegistro = milisegundos; }

std::string BuscaCatalogoPreseleccionado() {
  const fs::path carpeta = ObtenCarpetaUsuario();
  std::error_code ec;
  std::vector<std::string> nombres;
  // A user folder that cannot be read gives an empty iteration instead of an exception, hence an
  // empty result.
  for (const fs::directory_entry &e : fs::directory_iterator(carpeta, ec)) {
    const std::string nombre = e.path().filename().string();
    if (nombre.empty() || nombre[0] == '.' || IgualSinMayusculas(nombre, "FOTO")) continue;
    std::error_code ec2;
    if (!e.is_directory(ec2)) continue;
    nombres.push_back(nombre);
  }
  // The order of a directory listing is the file system's; a fixed order gives the same answer
  // on every machine.
  std::sort(nombres.begin(), nombres.end());
  for (const std::string &nombre : nombres)
    if (TieneProductos(carpeta / nombre / "proyecto.mdb")) return nombre;
  return {};
}

bool ConfirmaCambioCatalogo(const DatosCatalogo *destino) {
  if (!destino || !destino->catalogo) return false;
  if (ModuloDatosOLEDB) {
    try {
      ModuloDatosOLEDB->CargaReferencias();
    } catch (const ErrorBaseDatos &) {
      // The references already loaded answer the questions below.
    }
  }
  bool cambiaIluminacion = false;
  if (Lista *referencias = ObtenListaReferencias())
    for (int32_t i = 1; i <= ListaObtenNumElementos(referencias) && !cambiaIluminacion; i++) {
      const auto *r = static_cast<const ReferenciaCatalogo *>(ListaObtenElemento(referencias, i));
      cambiaIluminacion =
          r && r->Utilizados != 0 &&
          EsReferenciaCalculable(r->Codigos ? r->Codigos->c_str() : nullptr, r->Referencia.c_str()) != 0;
    }
  const bool hayRotulos = CuentaNumRotulosUbicados(nullptr) > 0;
  const bool destinoConTablas = destino->catalogo->usaTablasSennalizacion != 0;
  const IndicadorSennalizacion *defecto = ObtenIndicadorSennalizacionDefecto();
  const bool sennalizacionDefecto = defecto && defecto->activo;
  int cambioSennalizacion = 0; // 1 gains signage ("with"), 2 loses it ("without")
  // Signage stays unchanged when the project has it and the target has tables, or when the project
  // has none and either the target lacks tables or the default indicator is not active.
  if (ObtenGestorSennalizacion().HaySennalizacion()) {
    if (!destinoConTablas) cambioSennalizacion = 2;
  } else if (destinoConTablas && sennalizacionDefecto) {
    cambioSennalizacion = 1;
  }

  // Placed signs without calculable lighting, moving to a catalogue without tables while signage
  // is on, give strings 1591, 1593, 1595 and 1597. A signage change with no placed signs adds
  // nothing, so if no calculable lighting is used either, the message stays empty and the change
  // goes ahead unasked.
  std::string mensaje;
  if (cambioSennalizacion && hayRotulos)
    mensaje = FormateaC(TextoCadena(1591), destino->catalogo->descripcion.c_str()) +
              TextoCadena(cambioSennalizacion == 1 ? 1592 : 1593);
  if (hayRotulos || cambiaIluminacion)
    mensaje += TextoCadena(hayRotulos && cambiaIluminacion ? 1594 : hayRotulos ? 1595 : 1596);
  if (mensaje.empty()) return true;
  mensaje += TextoCadena(1597);
  return MuestraCajaMensaje(nullptr, mensaje, TextoCadena(76), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void EnlazaCatalogoSegunIni(const InfoCatalogo *catalogo) {
  // The pointer leads into the argument, so the three texts are kept in local variables; what
  // IniciaEnlaceCatalogo receives is valid only until this function returns.
  const auto nuloSiVacio = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };
  const char *nombre = catalogo->nombre.c_str();
  const GestorFichConfig *ini = ObtenIniUsuario();
  const std::string programa = LeeProgramaCatalogo(nombre, ini);
  const std::string fotometrias = LeeDirFotometriasCatalogo(nombre, ini);
  const std::string pictogramas = LeeDirPictogramasCatalogo(nombre, ini);
  IniciaEnlaceCatalogo(catalogo, nuloSiVacio(programa), nuloSiVacio(fotometrias), nuloSiVacio(pictogramas),
                       LeeVersionProgramaCatalogo(nombre, ini));
}

// *datos is cleared before anything can fail, so the caller may free it after any of the results.
DeduccionCatalogo DeduceCatalogoProyecto(Proyecto &proyecto, DatosCatalogo **datos) {
  *datos = nullptr;
  const std::string base = (fs::path(ObtenDirTemporal()) / "proyecto.mdb").string();
  const std::optional<std::string> nombre = DeduceCatalogoBaseDatos(base.c_str());
  if (!nombre) return DeduccionCatalogo::SinNombre;
  *datos = CreaDatosCatalogoDesdeNombre(nombre->c_str(), ObtenIniUsuario());
  if (!*datos || !(*datos)->catalogo) return DeduccionCatalogo::SinDatos;
  const InfoCatalogo &c = *(*datos)->catalogo;
  // The project gets a record of its own, because the caller frees *datos afterwards. The pointer
  // is set directly, so the project has to arrive without a catalogue.
  proyecto.catalogo = CreaInfoCatalogo(c.nombre.c_str(), c.descripcion.c_str(), c.moneda, c.decimales,
                                       c.preciosEnCatalogo, c.usaTablasSennalizacion);
  return DeduccionCatalogo::Deducida;
}
