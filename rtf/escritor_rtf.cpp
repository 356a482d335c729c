// EscritorRTF: the object, the file and its status, fonts, colours, the document's beginning and
// end, and the low-level writes shared by every operation.
#include "rtf/escritor_rtf.h"

#include <cctype>
#include <new>
#include <strings.h>

#include "platform/disco_duradero.h"
#include "platform/formato.h"
#include "rtf/texto_rtf.h"

namespace {
struct ColorRTF {
  int32_t rojo, verde, azul;
};

// The list keeps untyped pointers, so each needs its real type back before delete for the right
// destructor to run.
void DestruyeFuente(void *e) { delete static_cast<FuenteRTF *>(e); }
void DestruyeColor(void *e) { delete static_cast<ColorRTF *>(e); }
} // namespace

std::string NumeroRTF(double valor) { return FormateaDecimales(valor, 0); }

// The position in the table is the code returned, so the words must stay in the order of
// CodigoAlineacionRTF: "derecha" matches at 2, which is ALINEA_DERECHA.
int16_t ObtenCodigoAlineacion(const char *palabra) {
  if (!palabra) return ALINEA_IZQUIERDA;
  static const char *const kPalabras[] = {"Izquierda", "Centro", "Derecha", "Justificado", "Arriba", "Abajo"};
  for (int16_t i = 0; i < 6; ++i)
    if (strcasecmp(palabra, kPalabras[i]) == 0) return i;
  return ALINEA_IZQUIERDA;
}

EscritorRTF::EscritorRTF(const std::filesystem::path &fichero) : ruta_(fichero) {
  // A failed open leaves fichero_ null but the object usable: writes then return RTF_SIN_FICHERO.
  fichero_ = std::fopen(fichero.c_str(), "wb");
  // The fixed colour table: chapters refer to these indices by number.
  AnnadeColor(0, 0, 0);
  AnnadeColor(255, 255, 255);
  AnnadeColor(255, 0, 0);
  AnnadeColor(0, 255, 0);
  AnnadeColor(0, 0, 255);
  AnnadeColor(175, 175, 175);
  // Seventh entry: ObtenIndiceColor(192, 192, 192) gives 7. Inserting a colour before it would
  // shift the numbers after the insertion.
  AnnadeColor(192, 192, 192);
}

EscritorRTF::~EscritorRTF() {
  if (fichero_) std::fclose(fichero_);
  ListaDestruye(fuentes_);
  ListaDestruye(colores_);
  ListaDestruye(tabuladores_);
  ListaDestruye(columnas_);
}

// fichero_ is null both after Cierra and when the open failed; cerrado_ tells the two apart.
int EscritorRTF::ObtenEstado() const { return fichero_ || cerrado_ ? estado_ : RTF_SIN_FICHERO; }

// The order matters: the buffer goes out, the file is flushed to disk and closed, and then its
// folder entry is flushed. A second call only returns the status.
int EscritorRTF::Cierra() {
  if (!fichero_) return ObtenEstado();
  // A full disk may show only when the buffer goes out, or when the file is flushed or closed.
  bool bien =
      std::fflush(fichero_) == 0 && !std::ferror(fichero_) && SincronizaFicheroEnDisco(fileno(fichero_));
  // Runs even after a failed flush, so the handle is released in any case.
  if (std::fclose(fichero_) != 0) bien = false;
  fichero_ = nullptr;
  cerrado_ = true;
  if (bien) bien = SincronizaCarpetaDe(ruta_);
  // An earlier error is kept: a status of 3 from a table is not replaced by 2.
  if (!bien && estado_ == RTF_OK) estado_ = RTF_ERROR_ESCRITURA;
  return estado_;
}

// An empty write returns before finFilaTabla_ is touched, so it does not hide that a table row has
// just ended.
int EscritorRTF::EscribeEscritura(std::string_view bytes) {
  if (!fichero_) return RTF_SIN_FICHERO;
  if (bytes.empty()) return RTF_OK;
  if (std::fwrite(bytes.data(), 1, bytes.size(), fichero_) != bytes.size() || std::ferror(fichero_)) {
    estado_ = RTF_ERROR_ESCRITURA;
    return RTF_ERROR_ESCRITURA;
  }
  finFilaTabla_ = bytes.ends_with("\\row}\n");
  return RTF_OK;
}

int EscritorRTF::EscribeFragmento(std::string_view fragmento) {
  return EscribeEscritura(CodificaTextoRTF(fragmento));
}

// Hexadecimal digits need no text conversion, so they go straight to EscribeEscritura. A failed
// chunk does not stop the loop, but the result reports it.
int EscritorRTF::EscribeDatosImagen(std::string_view datos) {
  static const char kHex[] = "0123456789ABCDEF";
  int resultado = RTF_OK;
  std::string trozo;
  trozo.reserve(8192);
  for (size_t i = 0; i < datos.size(); ++i) {
    // Without the unsigned type, a byte such as 0xFF could be negative and index outside kHex.
    const unsigned char b = static_cast<unsigned char>(datos[i]);
    trozo += kHex[b >> 4];
    trozo += kHex[b & 0xF];
    // The test comes after the byte is added, so the first break follows index 16 and the next
    // index 32.
    if (i % 16 == 0 && i != 0) trozo += '\n';
    // Each turn adds at most 3 characters, so the buffer peaks at 7999 + 3 = 8002 and stays within
    // the 8192 reserved.
    if (trozo.size() >= 8000) {
      if (EscribeEscritura(trozo) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
      trozo.clear();
    }
  }
  if (EscribeEscritura(trozo) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  return resultado;
}

int EscritorRTF::AnnadeFuente(const char *familia, const char *nombre) {
  if (!fuentes_) {
    fuentes_ = ListaCrea();
    if (!fuentes_) return 0;
    ListaPonDestructor(fuentes_, DestruyeFuente);
  }
  // The index is the number of fonts already in the list, so the first font is \f0, the one \deff0
  // names as default.
  auto *fuente = new (std::nothrow)
      FuenteRTF(ListaObtenNumElementos(fuentes_), familia ? familia : "", nombre ? nombre : "");
  if (!fuente) return 0;
  // The list owns the font only once it is added; until then it must be deleted here.
  if (ListaAnnade(fuentes_, fuente) != LISTA_OK) {
    delete fuente;
    return 0;
  }
  return 1;
}

bool EscritorRTF::SeleccionaFuente(const char *nombre) {
  if (!fuentes_ || !nombre) return false;
  for (const FuenteRTF *f : Elementos<const FuenteRTF>(fuentes_)) {
    if (strcasecmp(f->ObtenNombre().c_str(), nombre) == 0) {
      // A copy lets callers change size or style without altering the font table. Replacing it
      // ends the life of the previous copy, so a pointer from ObtenFuenteActual must not be kept
      // across a selection.
      auto copia = std::unique_ptr<FuenteRTF>(
          new (std::nothrow) FuenteRTF(f->ObtenIndice(), f->ObtenFamilia(), f->ObtenNombre()));
      if (!copia) return false;
      fuenteActual_ = std::move(copia);
      return true;
    }
  }
  return false;
}

// Font 0 with size 24 and colour 1 gives "\f0 \fs24 \cf1 ", where \fs counts half points, so 24 is
// 12 points. Style words are only switched on here; an underline type other than 0 or 1 adds none.
std::string EscritorRTF::ObtenFormatoFuente() const {
  if (!fuenteActual_) return {};
  const FuenteRTF &f = *fuenteActual_;
  std::string s = FormateaC("\\f%d \\fs%d \\cf%d ", f.ObtenIndice(), f.ObtenTamanno(), f.ObtenColor());
  if (f.ObtenSubrayado()) {
    if (f.ObtenTipoSubrayado() == 0)
      s += "\\ulw ";
    else if (f.ObtenTipoSubrayado() == 1)
      s += "\\ul ";
  }
  if (f.ObtenNegrita()) s += "\\b ";
  if (f.ObtenCursiva()) s += "\\i ";
  return s;
}

int EscritorRTF::AnnadeColor(int rojo, int verde, int azul) {
  if (!colores_) {
    colores_ = ListaCrea();
    if (!colores_) return -1;
    ListaPonDestructor(colores_, DestruyeColor);
  }
  auto *c = new (std::nothrow) ColorRTF{rojo, verde, azul};
  if (!c) return -1;
  if (ListaAnnade(colores_, c) != LISTA_OK) {
    delete c;
    return -1;
  }
  // The count after adding is the new colour's 1-based index, the same numbering ObtenIndiceColor
  // uses.
  return ListaObtenNumElementos(colores_);
}

// Counting starts at 1 because entry 0 of an RTF colour table is the automatic colour; a colour
// not found therefore falls back to it.
int EscritorRTF::ObtenIndiceColor(int rojo, int verde, int azul) const {
  if (!colores_) return 0;
  int indice = 1;
  for (const ColorRTF *c : Elementos<const ColorRTF>(colores_)) {
    if (c->rojo == rojo && c->verde == verde && c->azul == azul) return indice;
    ++indice;
  }
  return 0;
}

// Fonts must already be added, since the tables are written only here. The outer group stays open
// for the document's content, and a later CierraGrupo has to close it.
int EscritorRTF::IniciaDocumento(double version, const char *juegoCaracteres) {
  int resultado = RTF_OK;
  const auto escribe = [&](const std::string &s) {
    if (EscribeFragmento(s) != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  };
  escribe("{\\rtf" + FormateaDecimales(version, 0));
  escribe(std::string("\\") + (juegoCaracteres ? juegoCaracteres : ""));
  if (ListaObtenNumElementos(fuentes_) > 0) {
    escribe("\\deff0\n");
    escribe("{\\fonttbl\n");
    for (const FuenteRTF *f : Elementos<const FuenteRTF>(fuentes_)) {
      // The "f" before the family is part of the control word: family "swiss" gives \fswiss.
      escribe(FormateaC("{\\f%d\\f%s\\fcharset%d\\fprq%d %s;}\n", f->ObtenIndice(), f->ObtenFamilia().c_str(),
                        f->ObtenJuegoCaracteres(), f->ObtenPaso(), f->ObtenNombre().c_str()));
    }
    escribe("}\n");
  }
  if (ListaObtenNumElementos(colores_) > 0) {
    // The semicolon straight after \colortbl is the empty entry 0, so the first stored colour
    // becomes number 1.
    escribe("{\\colortbl;\n");
    for (const ColorRTF *c : Elementos<const ColorRTF>(colores_)) {
      escribe(FormateaC("\\red%d\\green%d\\blue%d;\n", c->rojo, c->verde, c->azul));
    }
    if (CierraGrupo() != RTF_OK) resultado = RTF_ERROR_ESCRITURA;
  }
  // Only a failure is stored, so a good beginning does not clear an earlier error.
  if (resultado != RTF_OK) estado_ = resultado;
  return fichero_ ? estado_ : RTF_SIN_FICHERO;
}

// The conversion is virtual: in this class it yields 0, so a derived class must supply the twips.
int EscritorRTF::PonTabuladorDefecto(double cm) {
  tabuladorDefecto_ = ConvierteMedida(cm);
  return EscribeFragmento("\\deftab" + FormateaDecimales(tabuladorDefecto_, 0));
}

int EscritorRTF::CierraGrupo() { return EscribeFragmento("\n}\n"); }

// In EscritorRTF the filling operations leave the records as they are: RTF fills them.
double EscritorRTF::ConvierteMedida(double) { return 0; }
void EscritorRTF::RellenaPagina(PaginaRTF &, double, double, double, double, double, double, double, double,
                                bool, bool, int) {}
void EscritorRTF::RellenaCabeceraPie(CabeceraPieRTF &, int16_t, const char *, const char *, const char *,
                                     bool, const char *) {}
void EscritorRTF::RellenaParrafo(ParrafoRTF &, double, double, double, double, double, double, const char *,
                                 const char *) {}
void EscritorRTF::RellenaBordes(BordesRTF &, bool, bool, bool, bool, int, int, int, int, int, int, int, int) {
}
// The 0 is RTF_OK: this version does not check the column definitions, which is left to the
// override.
int EscritorRTF::RellenaTabla(TablaRTF *, int, const char *) { return 0; }
void EscritorRTF::LiberaTabla(TablaRTF *) {}
void EscritorRTF::RellenaTabulador(TabuladorRTF &, const TabuladorRTF &) {}
void EscritorRTF::RellenaForma(FormaRTF &, double, double, double, double, double, double, double, double,
                               bool, double, double, double, double) {}
void EscritorRTF::RellenaImagenCabecera(ImagenCabeceraRTF &, const char *, double, double) {}
