/*
 * Stores sample products as rows of PRODUCTOS, CAT_ELEMENTOS and CAT_FICHA_ROTULOS, and reads back
 * the products that have units in use. A choice made by the user takes the database path from the
 * user INI, is written in one transaction, and is broadcast only after the commit, so a program
 * that reacts by reading again finds the new rows. Each database function opens its own
 * connection, and a database error becomes an empty optional for the caller.
 */
#include "intercambio_catalogo.h"

#include "core/ini_programa.h"
#include "database/mensajes_catalogo.h"
#include "platform/bus_mensajes.h"
#include "platform/carpetas_sistema.h"
#include "platform/conexion_base_datos.h"
#include "platform/consulta_base_datos.h"
#include "platform/error_base_datos.h"
#include "platform/formato.h"
#include "platform/procesos.h"

#include <cmath>

namespace fs = std::filesystem;

namespace {

std::string LeeIniOrbel(const char *clave) { return ObtenIniUsuario()->LeeValor("QORVE", clave, 1024); }

// The reload broadcast waits at most this long for each window (stretched in a test run).
constexpr uint32_t kMsRelee = 10000;

} // namespace

fs::path BaseIntercambioCatalogo() {
  std::string fichero = LeeIniOrbel("FICHEROEXPORT");
  if (fichero.empty()) fichero = (ObtenCarpetaTemporalPrivada() / "proyecto.mdb").string();
  return fichero;
}

// DIRTEMP names a parent folder, so PROYTMP is added to it and to the fallback alike: "/tmp/x"
// gives "/tmp/x/PROYTMP". The folder is not created here.
fs::path CarpetaTrabajoCatalogo() {
  std::string temporal = LeeIniOrbel("DIRTEMP");
  if (temporal.empty()) temporal = ObtenCarpetaTemporalPrivada().string();
  return fs::path(temporal) / "PROYTMP";
}

std::optional<std::vector<bool>>
EscribeProductosIntercambio(const fs::path &base, const std::string &catalogo,
                            const std::vector<const ProductoMuestra *> &productos) {
  std::error_code ec;
  // A database that is not there is not made here: the program makes it for its project.
  if (!fs::is_regular_file(base, ec)) return std::nullopt;
  // A sign is written with the number of its code: a sign without one is not written, nor is
  // anything of the choice.
  for (const ProductoMuestra *p : productos)
    if (!p->categoria.empty() && !NumeroRotuloMuestra(p->codigo)) return std::nullopt;
  // One flag per product, in the order of the list: AnadeProductosProyecto pairs flags and
  // products by index.
  std::vector<bool> nuevos;
  try {
    ConexionBaseDatos bd;
    bd.PonFichero(base);
    bd.Abre();
    bd.IniciaTransaccion();
    for (const ProductoMuestra *p : productos) {
      const bool rotulo = !p->categoria.empty();
      // A luminaire's flux is its emergency flux and its lamp's; other products give no light.
      const ValorBaseDatos flujo = p->lumenes ? ValorBaseDatos(*p->lumenes) : ValorBaseDatos();
      // The factor goes with the flux: 200 lumens store 200, 200 and 1, while a product without
      // lumens overwrites all three columns with the empty value.
      const ValorBaseDatos factor = p->lumenes ? ValorBaseDatos(1.0) : ValorBaseDatos();
      // These twelve values follow the order of the placeholders in both the UPDATE and the
      // INSERT, so a column added to one must be added at the same place in the other and here.
      const std::vector<ValorBaseDatos> valores = {catalogo,      p->referencia,  std::string("travenio"),
                                                   p->fotometria, p->precio,      p->precio,
                                                   p->tipo,       rotulo ? 1 : 0, p->codigo,
                                                   flujo,         flujo,          factor};
      const char *actualiza =
          "UPDATE PRODUCTOS SET Catalogo = ?, Referencia = ?, Fabricante = ?, FichNarel = ?, "
          "Precio = ?, Price = ?, TipoDpOrbel = ?, NumRotulos = ?, Codigos = ?, Lumenemerg = ?, LT = ?, "
          "FactorFlujoAccNoRotulo = ? ";
      // Each copy gets a thirteenth value, the one its WHERE clause compares.
      std::vector<ValorBaseDatos> porCodigo = valores, porNombre = valores;
      porCodigo.push_back(p->codigo);
      porNombre.push_back(p->referencia);
      // The second UPDATE runs only when the first changed no row, so a code-less row of the same
      // reference is left alone if the code already has its row. A code repeated in the list finds
      // the row inserted the first time and is flagged as not new.
      const bool nuevo =
          bd.Ejecuta(std::string(actualiza) + "WHERE Codigos = ?", porCodigo) == 0 &&
          bd.Ejecuta(std::string(actualiza) + "WHERE Codigos IS NULL AND Referencia = ?", porNombre) == 0;
      if (nuevo)
        bd.Ejecuta("INSERT INTO PRODUCTOS (Catalogo, Referencia, Fabricante, FichNarel, Precio, Price, "
                   "TipoDpOrbel, NumRotulos, Codigos, Lumenemerg, LT, FactorFlujoAccNoRotulo, Utilizados, "
                   "NoUbicados) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
                   valores);
      nuevos.push_back(nuevo);
      // Runs before the sign test, so a product that is no longer a sign loses its old element row
      // too.
      bd.Ejecuta("DELETE FROM CAT_ELEMENTOS WHERE CodConjunto = ?", {p->codigo});
      if (!rotulo) continue;
      // The check made before opening the database ensures that every sign has a number here.
      const int codRotulo = *NumeroRotuloMuestra(p->codigo);
      bd.Ejecuta("INSERT INTO CAT_ELEMENTOS (CaraElto, CodArticulo, CodConjunto, EsCaraEltoFija, CodElto, "
                 "TipoElto, RefArticulo) VALUES (0, ?, ?, 0, ?, 'ELTO_ROTULO', ?)",
                 {p->codigo, p->codigo, static_cast<double>(codRotulo), p->referencia});
      // Deleting first keeps a single sheet per sign number when the product is written again.
      bd.Ejecuta("DELETE FROM CAT_FICHA_ROTULOS WHERE CodRotulo = ?", {static_cast<double>(codRotulo)});
      // A sign sheet gives its face in millimetres: 297 x 148 mm.
      bd.Ejecuta(
          "INSERT INTO CAT_FICHA_ROTULOS (Altura, AlturaTecnica, Ambito, Anchura, AnchuraTecnica, "
          "CodRotulo, Color, Descripcion, Nombre, Pictograma, TipoIluminacion) VALUES (148, 148, ?, 297, "
          "297, ?, ?, ?, ?, ?, ?)",
          {p->categoria, static_cast<double>(codRotulo),
           std::string(p->categoria == "FIRE" ? "ROJO" : "VERDE"), p->descripcion, p->referencia,
           p->pictograma, p->iluminacion});
    }
    bd.ConfirmaTransaccion();
    return nuevos;
  } catch (const ErrorBaseDatos &) {
    return std::nullopt;
  }
}

std::optional<std::vector<ProductoUtilizado>> LeeProductosUtilizados(const fs::path &base) {
  std::vector<ProductoUtilizado> partidas;
  try {
    ConexionBaseDatos bd;
    bd.PonFichero(base);
    bd.Abre();
    ConsultaBaseDatos c(bd);
    // Fields are read below by position, so the column order matters. Precio comes twice: field 3
    // as an amount, field 7 as text.
    c.PonSQL(
        "SELECT Referencia, Codigos, CAST(Utilizados AS TEXT), Precio, TipoDpOrbel, FichNarel, Lumenemerg, "
        "CAST(Precio AS TEXT) FROM PRODUCTOS WHERE Utilizados > 0 ORDER BY Referencia");
    c.Abre();
    for (; !c.EsFin(); c.Siguiente()) {
      ProductoUtilizado p;
      p.referencia = c.CampoEn(0).ComoTexto();
      p.codigo = c.CampoEn(1).EsNulo() ? "" : c.CampoEn(1).ComoTexto();
      p.unidades = c.CampoEn(2).ComoTexto();
      p.precioExacto = c.CampoEn(7).EsNulo() ? "0" : c.CampoEn(7).ComoTexto();
      p.precio = c.CampoEn(3).EsNulo() ? 0 : c.CampoEn(3).ComoImporte();
      p.tipo = c.CampoEn(4).EsNulo() ? 0 : c.CampoEn(4).ComoEntero();
      p.fotometria = c.CampoEn(5).EsNulo() ? "" : c.CampoEn(5).ComoTexto();
      // A null flux leaves lumenes unset, which stays distinct from a flux of 0.
      if (!c.CampoEn(6).EsNulo()) p.lumenes = c.CampoEn(6).ComoDouble();
      partidas.push_back(std::move(p));
    }
  } catch (const ErrorBaseDatos &) {
    // Rows already read are dropped, so a partial list is not taken for the whole project; an
    // empty list means that nothing is used.
    return std::nullopt;
  }
  return partidas;
}

EleccionCatalogo AnadeProductosProyecto(const std::string &catalogo,
                                        const std::vector<const ProductoMuestra *> &productos) {
  EleccionCatalogo eleccion;
  // An empty choice returns with escrita false, without opening the database or broadcasting.
  if (productos.empty()) return eleccion;
  const std::optional<std::vector<bool>> nuevos =
      EscribeProductosIntercambio(BaseIntercambioCatalogo(), catalogo, productos);
  if (!nuevos) return eleccion;
  eleccion.escrita = true;
  for (size_t i = 0; i < productos.size(); i++)
    ((*nuevos)[i] ? eleccion.nuevas : eleccion.existentes).push_back(productos[i]->referencia);
  DifundeMensajeBus(MensajesCatalogo[MC_RELEE_CATALOGO], 0, 0, std::nullopt, PlazoEspera(kMsRelee));
  return eleccion;
}
