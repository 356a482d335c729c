#include "presupuesto_catalogo.h"

#include "intercambio_catalogo.h"

#include "platform/codificacion.h"
#include "platform/dialogos_fichero.h"
#include "rtf/rtf.h"
#include "rtf/texto_rtf.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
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

// A text for a FIEBDC field: the record and field separators become blanks.
std::string TextoFIEBDC(std::string texto) {
  for (char &c : texto)
    if (c == '|' || c == '\\' || c == '~') c = ' ';
  return texto;
}

// A FIEBDC concept code for a reference: the separators, the chapter and root mark '#' and the
// percentage mark '%' would change what a reader takes the code for, so they become '_'; a code
// taken already (by another reference, or the labels' own) gets "_2", "_3" … Empty gives "_".
// Codes are told apart as the file holds them, in Windows-1252: references that differ only in
// characters that code page lacks ("Ł1" and "Ś1" are both "?1" there) get codes of their own.
std::string CodigoFIEBDC(const std::string &referencia, std::vector<std::string> &usados) {
  std::string base = referencia.empty() ? std::string("_") : Cp1252AUtf8(Utf8ACp1252(referencia));
  for (char &c : base)
    if (c == '|' || c == '\\' || c == '~' || c == '#' || c == '%') c = '_';
  std::string codigo = base;
  for (int n = 2; std::find(usados.begin(), usados.end(), codigo) != usados.end(); ++n)
    codigo = base + "_" + std::to_string(n);
  usados.push_back(codigo);
  return codigo;
}

// The products the project uses, by reference, their units and prices read exactly; nothing when
// the database cannot be read (BASE) or a value cannot be counted (INCONTABLE).
std::optional<std::vector<PartidaPresupuesto>> LeePartidas(const std::filesystem::path &base,
                                                           FalloPresupuesto &fallo) {
  const std::optional<std::vector<ProductoUtilizado>> usados = LeeProductosUtilizados(base);
  if (!usados) {
    fallo = FalloPresupuesto::BASE;
    return std::nullopt;
  }
  std::vector<PartidaPresupuesto> partidas;
  partidas.reserve(usados->size());
  for (const ProductoUtilizado &u : *usados) {
    PartidaPresupuesto p;
    p.referencia = u.referencia;
    p.codigo = u.codigo;
    bool entero = true;
    const std::optional<int64_t> unidades = LeeDecimalExacto(u.unidades, 0, &entero);
    const std::optional<int64_t> precio = LeeDecimalExacto(u.precioExacto, 2);
    // Units are whole: a count with a fraction was not counted by the program.
    if (!unidades || !entero || !precio) {
      fallo = FalloPresupuesto::INCONTABLE;
      return std::nullopt;
    }
    p.unidades = *unidades;
    p.precio = *precio;
    partidas.push_back(std::move(p));
  }
  return partidas;
}

// The generic sign labels' code in the FIEBDC breakdown.
constexpr const char *kCodigoRotulosFIEBDC = "ROTULOS_GENERICOS";

} // namespace

std::optional<int64_t> LeeDecimalExacto(const std::string &texto, int decimales, bool *exacto) {
  // Sign, digits with an optional point, an optional exponent: the digits and where the point
  // falls, then the value scaled, in whole numbers only.
  size_t i = 0;
  const size_t n = texto.size();
  while (i < n && texto[i] == ' ') ++i;
  bool negativo = false;
  if (i < n && (texto[i] == '-' || texto[i] == '+')) negativo = texto[i++] == '-';
  std::string cifras;
  int exponente = 0; // value = cifras × 10^exponente
  bool punto = false, alguna = false;
  for (; i < n; ++i) {
    const char c = texto[i];
    if (c >= '0' && c <= '9') {
      alguna = true;
      if (!cifras.empty() || c != '0') cifras += c;
      if (punto) --exponente;
    } else if (c == '.' && !punto) {
      punto = true;
    } else {
      break;
    }
  }
  if (!alguna) return std::nullopt;
  if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
    ++i;
    bool expNegativo = false;
    if (i < n && (texto[i] == '-' || texto[i] == '+')) expNegativo = texto[i++] == '-';
    if (i >= n || texto[i] < '0' || texto[i] > '9') return std::nullopt;
    int e = 0;
    for (; i < n && texto[i] >= '0' && texto[i] <= '9'; ++i)
      if ((e = e * 10 + (texto[i] - '0')) > 10000) return std::nullopt;
    exponente += expNegativo ? -e : e;
  }
  while (i < n && texto[i] == ' ') ++i;
  if (i != n) return std::nullopt;
  exponente += decimales;
  // Digits beyond the unit: the first one rounds (half away from zero), the rest go.
  bool redondea = false;
  if (exacto) *exacto = true;
  size_t usadas = cifras.size();
  if (exponente < 0) {
    const size_t quitar = static_cast<size_t>(-exponente);
    usadas = quitar < cifras.size() ? cifras.size() - quitar : 0;
    if (quitar <= cifras.size()) redondea = cifras[usadas] >= '5';
    if (exacto) *exacto = cifras.find_first_not_of('0', usadas) == std::string::npos;
    exponente = 0;
  }
  int64_t valor = 0;
  for (size_t k = 0; k < usadas; ++k)
    if (__builtin_mul_overflow(valor, 10, &valor) || __builtin_add_overflow(valor, cifras[k] - '0', &valor))
      return std::nullopt;
  for (int k = 0; k < exponente && valor != 0; ++k)
    if (__builtin_mul_overflow(valor, 10, &valor)) return std::nullopt;
  if (redondea && __builtin_add_overflow(valor, 1, &valor)) return std::nullopt;
  return negativo ? -valor : valor;
}

PeticionPresupuesto LeePeticionPresupuesto(const std::string &texto) {
  PeticionPresupuesto p;
  p.paraInforme = texto.rfind("PP=0", 0) == 0;
  const std::string fe = CampoPeticion(texto, "FE=", "PL=");
  p.formato = fe.empty() ? -1 : fe[0] - '0';
  const std::optional<int64_t> precio = LeeDecimalExacto(CampoPeticion(texto, "PL=", "NR="), 2);
  const std::optional<int64_t> rotulos = LeeDecimalExacto(CampoPeticion(texto, "NR=", "PR="), 0);
  p.contable = precio && rotulos && *rotulos >= 0;
  p.precioRotulo = precio.value_or(0);
  p.rotulos = rotulos.value_or(0);
  p.proyecto = CampoPeticion(texto, "PR=", nullptr);
  p.primeraPagina = static_cast<int>(std::strtol(CampoPeticion(texto, "NP=", "PL=").c_str(), nullptr, 10));
  return p;
}

std::optional<PresupuestoCatalogo> CalculaPresupuesto(const std::filesystem::path &base,
                                                      const PeticionPresupuesto &peticion,
                                                      FalloPresupuesto *fallo) {
  FalloPresupuesto propio = FalloPresupuesto::NINGUNO;
  FalloPresupuesto &f = fallo ? *fallo : propio;
  f = FalloPresupuesto::NINGUNO;
  std::optional<std::vector<PartidaPresupuesto>> partidas = LeePartidas(base, f);
  if (!partidas) return std::nullopt;
  if (!peticion.contable) {
    f = FalloPresupuesto::INCONTABLE;
    return std::nullopt;
  }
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
  if (desborda) {
    f = FalloPresupuesto::INCONTABLE;
    return std::nullopt;
  }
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
  std::string f = "~V|" + TextoFIEBDC(catalogo) + "|FIEBDC-3/2016|orbel-catalogo||ANSI||\r\n";
  f += "~C|PRESUPUESTO##||" + TextoFIEBDC(p.proyecto) + '|' + TextoCentimos(p.total) + "||0|\r\n";
  std::vector<std::string> usados{kCodigoRotulosFIEBDC};
  std::string desglose;
  for (const PartidaPresupuesto &l : p.partidas) {
    const std::string codigo = CodigoFIEBDC(l.referencia, usados);
    f += "~C|" + codigo + "|u|" + TextoFIEBDC(l.referencia) + '|' + TextoCentimos(l.precio) + "||0|\r\n";
    desglose += codigo + "\\1\\" + std::to_string(l.unidades) + '\\';
  }
  // The generic sign labels are part of the root's price: a reader that adds up the breakdown
  // gets the same total.
  if (p.rotulos > 0) {
    f += std::string("~C|") + kCodigoRotulosFIEBDC + "|u|Rotulos genericos|" + TextoCentimos(p.precioRotulo) +
         "||0|\r\n";
    desglose += std::string(kCodigoRotulosFIEBDC) + "\\1\\" + std::to_string(p.rotulos) + '\\';
  }
  f += "~D|PRESUPUESTO##|" + desglose + "|\r\n";
  // In the character set the header declares: ANSI is Windows-1252 to FIEBDC readers.
  return Utf8ACp1252(f);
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

std::filesystem::path PropuestaFicheroPresupuesto(int formato, const std::string &proyecto,
                                                  const std::filesystem::path &carpetaProyecto, bool ingles) {
  std::error_code ec;
  std::filesystem::path carpeta = carpetaProyecto;
  if (carpeta.empty() || !std::filesystem::is_directory(carpeta, ec)) {
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty()) documentos = QDir::homePath();
    carpeta = documentos.toStdString();
  }
  // A project's name may hold what a file name cannot.
  std::string nombre = proyecto;
  for (char &c : nombre)
    if (c == '/' || c == '\0') c = '_';
  const char *extension = formato == 2 ? ".rtf" : formato == 1 ? ".txt" : ".bc3";
  return carpeta / ((ingles ? "Budget " : "Presupuesto ") + nombre + extension);
}

std::filesystem::path EligeFicheroPresupuesto(int formato, const std::filesystem::path &propuesta, bool ingles) {
  const char *filtro = formato == 2   ? (ingles ? "RTF files (*.rtf)|*.rtf|All files (*)|*|"
                                                : "Ficheros RTF (*.rtf)|*.rtf|Todos los ficheros (*)|*|")
                       : formato == 1 ? (ingles ? "Text files (*.txt)|*.txt|All files (*)|*|"
                                                : "Ficheros de texto (*.txt)|*.txt|Todos los ficheros (*)|*|")
                                      : (ingles ? "FIEBDC budgets (*.bc3)|*.bc3|All files (*)|*|"
                                                : "Presupuestos FIEBDC (*.bc3)|*.bc3|Todos los ficheros (*)|*|");
  DLGFichero dialogo;
  const char *elegido = dialogo.Guardar(propuesta.parent_path().c_str(),
                                        ingles ? "Export the budget" : "Exportar el presupuesto",
                                        propuesta.filename().c_str(), filtro);
  return elegido ? std::filesystem::path(elegido) : std::filesystem::path();
}
