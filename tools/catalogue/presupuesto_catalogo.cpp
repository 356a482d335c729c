#include "presupuesto_catalogo.h"

#include "intercambio_catalogo.h"

#include "rtf/rtf.h"
#include "rtf/texto_rtf.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The value of a field of the request text: from after "NAME=" up to the next field's name.
std::string CampoPeticion(const std::string &texto, const char *campo, const char *siguiente) {
  const size_t i = texto.find(campo);
  if (i == std::string::npos) return {};
  const size_t desde = i + std::strlen(campo);
  const size_t hasta = siguiente ? texto.find(siguiente, desde) : std::string::npos;
  return texto.substr(desde, hasta == std::string::npos ? std::string::npos : hasta - desde);
}

// A price as whole cents: the prices are stored and sent with two decimals at most.
int64_t Centimos(double importe) { return std::isfinite(importe) ? std::llround(importe * 100.0) : 0; }

// A text for a FIEBDC field: the record and field separators become blanks.
std::string TextoFIEBDC(std::string texto) {
  for (char &c : texto)
    if (c == '|' || c == '\\' || c == '~') c = ' ';
  return texto;
}

// The products the project uses, by reference, with their prices in cents; nothing when the
// database cannot be read.
std::optional<std::vector<PartidaPresupuesto>> LeePartidas(const std::filesystem::path &base) {
  const std::optional<std::vector<ProductoUtilizado>> usados = LeeProductosUtilizados(base);
  if (!usados) return std::nullopt;
  std::vector<PartidaPresupuesto> partidas;
  partidas.reserve(usados->size());
  for (const ProductoUtilizado &u : *usados) {
    PartidaPresupuesto p;
    p.referencia = u.referencia;
    p.codigo = u.codigo;
    p.unidades = u.unidades;
    p.precio = Centimos(u.precio);
    partidas.push_back(std::move(p));
  }
  return partidas;
}

} // namespace

PeticionPresupuesto LeePeticionPresupuesto(const std::string &texto) {
  PeticionPresupuesto p;
  p.paraInforme = texto.rfind("PP=0", 0) == 0;
  const std::string fe = CampoPeticion(texto, "FE=", "PL=");
  p.formato = fe.empty() ? -1 : fe[0] - '0';
  p.precioRotulo = Centimos(std::strtod(CampoPeticion(texto, "PL=", "NR=").c_str(), nullptr));
  p.rotulos = std::strtoll(CampoPeticion(texto, "NR=", "PR=").c_str(), nullptr, 10);
  p.proyecto = CampoPeticion(texto, "PR=", nullptr);
  p.primeraPagina = static_cast<int>(std::strtol(CampoPeticion(texto, "NP=", "PL=").c_str(), nullptr, 10));
  return p;
}

std::optional<PresupuestoCatalogo> CalculaPresupuesto(const std::filesystem::path &base,
                                                      const PeticionPresupuesto &peticion) {
  std::optional<std::vector<PartidaPresupuesto>> partidas = LeePartidas(base);
  if (!partidas) return std::nullopt;
  PresupuestoCatalogo p;
  p.proyecto = peticion.proyecto;
  p.partidas = std::move(*partidas);
  p.rotulos = peticion.rotulos;
  p.precioRotulo = peticion.precioRotulo;
  bool desborda = __builtin_mul_overflow(p.rotulos, p.precioRotulo, &p.importeRotulos);
  p.total = p.importeRotulos;
  for (PartidaPresupuesto &l : p.partidas) {
    desborda |= __builtin_mul_overflow(l.unidades, l.precio, &l.importe);
    desborda |= __builtin_add_overflow(p.total, l.importe, &p.total);
  }
  if (desborda) return std::nullopt;
  return p;
}

std::string TextoCentimos(int64_t centimos) {
  // Unsigned, so that the most negative amount has a magnitude too.
  const bool negativo = centimos < 0;
  const uint64_t magnitud = negativo ? 0 - static_cast<uint64_t>(centimos) : static_cast<uint64_t>(centimos);
  const uint64_t resto = magnitud % 100;
  std::string texto = negativo ? "-" : "";
  texto.append(std::to_string(magnitud / 100)).append(resto < 10 ? ".0" : ".").append(std::to_string(resto));
  return texto;
}

std::string PresupuestoFIEBDC(const PresupuestoCatalogo &p, const std::string &catalogo) {
  // FIEBDC-3: the budget's root concept decomposed into the products, each with its units.
  std::string f = "~V|" + catalogo + "|FIEBDC-3/2016|orbel-catalogo||ANSI||\r\n";
  f += "~C|PRESUPUESTO##||" + TextoFIEBDC(p.proyecto) + '|' + TextoCentimos(p.total) + "||0|\r\n";
  for (const PartidaPresupuesto &l : p.partidas)
    f += "~C|" + TextoFIEBDC(l.referencia) + "|u|" + TextoFIEBDC(l.referencia) + '|' +
         TextoCentimos(l.precio) + "||0|\r\n";
  f += "~D|PRESUPUESTO##|";
  for (const PartidaPresupuesto &l : p.partidas)
    f += TextoFIEBDC(l.referencia) + "\\1\\" + std::to_string(l.unidades) + '\\';
  f += "|\r\n";
  return f;
}

std::string PresupuestoTexto(const PresupuestoCatalogo &p) {
  std::string f = "Presupuesto\t" + p.proyecto + "\n";
  f += "Referencia\tCodigo\tUnidades\tPrecio\tImporte\n";
  for (const PartidaPresupuesto &l : p.partidas)
    f += l.referencia + '\t' + l.codigo + '\t' + std::to_string(l.unidades) + '\t' + TextoCentimos(l.precio) +
         '\t' + TextoCentimos(l.importe) + '\n';
  if (p.rotulos > 0)
    f += "Rotulos genericos\t\t" + std::to_string(p.rotulos) + '\t' + TextoCentimos(p.precioRotulo) + '\t' +
         TextoCentimos(p.importeRotulos) + '\n';
  f += "Total\t\t\t\t" + TextoCentimos(p.total) + '\n';
  return f;
}

bool EscribePresupuestoRTF(const std::filesystem::path &fichero, const PresupuestoCatalogo &p,
                           const std::string &moneda, bool ingles) {
  const auto T = [ingles](const char *es, const char *en) { return ingles ? en : es; };
  RTF rtf(fichero);
  rtf.AnnadeFuente("swiss", "Arial");
  rtf.IniciaDocumento(1.0, "ANSI");
  // A portrait page of its own: it follows the report's landscape chapters as a new section.
  const int negro = rtf.ObtenIndiceColor(0, 0, 0);
  rtf.DefinePagina(21.0, 29.7, 2.0, 2.0, 2.5, 2.5, 1.0, 1.0, false, false, 1, false, false, false, false, 0,
                   0, 0, 0, negro, negro, negro, negro);
  rtf.SeleccionaFuente("Arial");
  FuenteRTF *f = rtf.ObtenFuenteActual();
  const auto Letra = [f](int puntos, bool negrita) {
    if (!f) return;
    f->PonTamanno(puntos);
    f->PonNegrita(negrita);
  };
  Letra(16, true);
  rtf.EscribeParrafo(T("Presupuesto", "Budget"), 0, 0, 0, 0.2, "Izquierda");
  Letra(11, false);
  rtf.EscribeParrafo(EscapaTextoRTF(p.proyecto).c_str(), 0, 0, 0, 0.6, "Izquierda");

  // Reference, code, units, unit price, amount: 17 cm, the page's text width; the figures' columns
  // hold fifteen digits on one line.
  for (const auto &[alineacion, ancho] : {std::pair{"Izquierda", 4.6},
                                          {"Izquierda", 2.4},
                                          {"Derecha", 3.2},
                                          {"Derecha", 2.8},
                                          {"Derecha", 4.0}})
    rtf.AnnadeColumnaTabla("Centro", alineacion, ancho);
  rtf.IniciaTabla(rtf.ObtenIndiceColor(175, 175, 175), "Izquierda");
  const auto Fila = [&rtf](bool cabecera, const std::string(&celdas)[5]) {
    for (int c = 0; c < 5; ++c) {
      if (cabecera)
        rtf.EscribeCeldaCabecera(c + 1, celdas[c].c_str());
      else
        rtf.EscribeCelda(c + 1, celdas[c].c_str());
    }
  };
  const std::string simbolo = EscapaTextoRTF(moneda);
  Letra(9, true);
  Fila(true, {T("Referencia", "Reference"), T("Código", "Code"), T("Unidades", "Units"),
              std::string(T("Precio", "Price")) + " (" + simbolo + ")",
              std::string(T("Importe", "Amount")) + " (" + simbolo + ")"});
  Letra(9, false);
  for (const PartidaPresupuesto &l : p.partidas)
    Fila(false, {EscapaTextoRTF(l.referencia), EscapaTextoRTF(l.codigo), std::to_string(l.unidades),
                 TextoCentimos(l.precio), TextoCentimos(l.importe)});
  if (p.rotulos > 0)
    Fila(false, {T("Rótulos genéricos", "Generic sign labels"), "", std::to_string(p.rotulos),
                 TextoCentimos(p.precioRotulo), TextoCentimos(p.importeRotulos)});
  Letra(9, true);
  Fila(false, {T("Total", "Total"), "", "", "", TextoCentimos(p.total)});
  rtf.BorraColumnasTabla();
  rtf.TerminaTabla();
  rtf.CierraGrupo();
  return rtf.ObtenEstado() == RTF_OK;
}
