/*
 * Writes text at a shared cursor and wraps it at a right limit. Each writing call resolves its
 * position and limit, saves the device state, measures the text, draws what fits, moves the cursor
 * and restores the state. A caller gets the remaining text as a pointer into its own string and
 * passes it back for the next line, so that string must outlive the whole sequence. Where the
 * cursor ends differs between the writing calls, which matters when the next one passes -1 for x
 * or y.
 */
#include "core/escritor_texto.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
struct CursorTexto {
  int32_t x = 0;
  int32_t y = 0;
  int32_t altoLinea = 0;
  int32_t margenIzquierdo = -1;
  int32_t margenDerecho = -1;
  int32_t margenSuperior = -1;
  int32_t margenInferior = -1;
};
CursorTexto g_cursor;

int32_t MargenIzquierdo() { return g_cursor.margenIzquierdo < 0 ? 0 : g_cursor.margenIzquierdo; }
int Direccion(const ContextoDispositivo &dc) { return dc.ObtenModoMapeo() == MM_TEXT ? 1 : -1; }

// Character boundaries of UTF-8 text, so that a break never splits a character.
int Siguiente(const char *t, int p) {
  if (t[p] == '\0') return p;
  ++p;
  while ((static_cast<unsigned char>(t[p]) & 0xC0) == 0x80) ++p;
  return p;
}
int Anterior(const char *t, int p) {
  if (p <= 0) return 0;
  --p;
  while (p > 0 && (static_cast<unsigned char>(t[p]) & 0xC0) == 0x80) --p;
  return p;
}

struct Corte {
  int posicion;  // bytes written on this line
  bool enBlanco; // the line ends at a blank, which the next line skips
};

// Where a text wider than `ancho` breaks: at the last blank before the first position that no
// longer fits, else inside the word just before that position (0 when not even one character fits).
Corte BuscaCorte(ContextoDispositivo &dc, const char *texto, int32_t ancho) {
  const int largo = static_cast<int>(std::strlen(texto));
  int k = largo;
  for (int p = 0;; p = Siguiente(texto, p)) {
    if (!CabeTextoHasta(dc, texto, p, ancho)) {
      k = p;
      break;
    }
    if (p >= largo) break;
  }
  const int anterior = Anterior(texto, k);
  for (int p = anterior; p > 0; p = Anterior(texto, p))
    if (EsFinDePalabra(texto[p])) return Corte{p, true};
  return Corte{anterior, false};
}

const char *Resto(const char *texto, const Corte &c) {
  // Only the single blank at the break is dropped; further blanks begin the next line. If nothing
  // follows, null tells the caller that the text is finished.
  const char *resto = texto + c.posicion + (c.enBlanco ? 1 : 0);
  return *resto ? resto : nullptr;
}

void Escribe(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto, int largo) {
  dc.DibujaTexto(x, y, std::string(texto, static_cast<size_t>(largo)));
}

// Common start of the writing calls: the right limit, the cursor, the measured text.
struct Linea {
  int32_t x, y, derecha, ancho;
  SIZE extension;
  int direccion;
  int nivel;
};

// Saves the device state before changing the alignment, so every path in the callers must restore
// l.nivel exactly once. The measured height is kept in the shared cursor for SaltaLinea. When
// neither the argument nor the margin sets a limit, derecha stays -1 and ancho has no meaning,
// which is why callers test derecha first.
Linea EmpiezaLinea(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto, int32_t derecha,
                   uint32_t alineacion) {
  Linea l{};
  l.derecha = derecha == -1 ? g_cursor.margenDerecho : derecha;
  if (x != -1) g_cursor.x = x;
  if (y != -1) g_cursor.y = y;
  l.x = g_cursor.x;
  l.y = g_cursor.y;
  l.ancho = l.derecha - l.x;
  l.direccion = Direccion(dc);
  l.nivel = dc.GuardaEstado();
  dc.PonAlineacionTexto(TA_BASELINE | alineacion);
  l.extension = dc.ObtenExtensionTexto(texto);
  g_cursor.altoLinea = l.extension.cy;
  return l;
}

void PasaASiguienteLinea(const Linea &l) {
  g_cursor.x = MargenIzquierdo();
  g_cursor.y = l.y + l.direccion * l.extension.cy;
}
} // namespace

void PonXCursorTexto(int32_t x) { g_cursor.x = x; }
void PonYCursorTexto(int32_t y) { g_cursor.y = y; }
void PonCursorTexto(int32_t x, int32_t y) {
  g_cursor.x = x;
  g_cursor.y = y;
}
void DesplazaCursorTexto(int32_t dx, int32_t dy) {
  g_cursor.x += dx;
  g_cursor.y += dy;
}
int32_t ObtenXCursorTexto() { return g_cursor.x; }
int32_t ObtenYCursorTexto() { return g_cursor.y; }
void PonAltoLineaTexto(int32_t alto) { g_cursor.altoLinea = alto; }
int32_t ObtenAltoLineaTexto() { return g_cursor.altoLinea; }
void PonMargenesTexto(int32_t izquierdo, int32_t derecho, int32_t superior, int32_t inferior) {
  g_cursor.margenIzquierdo = izquierdo;
  g_cursor.margenDerecho = derecho;
  g_cursor.margenSuperior = superior;
  g_cursor.margenInferior = inferior;
}
void RestableceCursorTexto() { g_cursor = CursorTexto{}; }

int32_t ObtenAltoTexto(ContextoDispositivo &dc) { return dc.ObtenMetricaTexto().alto; }
int32_t ObtenAscendenteTexto(ContextoDispositivo &dc) { return dc.ObtenMetricaTexto().ascendente; }
int32_t ObtenDescendenteTexto(ContextoDispositivo &dc) { return dc.ObtenMetricaTexto().descendente; }

int32_t ObtenAnchoTexto(ContextoDispositivo &dc, const char *texto) {
  return texto ? dc.ObtenExtensionTexto(texto).cx : 0;
}

uint32_t ObtenExtensionTexto(ContextoDispositivo &dc, const char *texto) {
  if (!texto) return 0;
  SIZE s = dc.ObtenExtensionTexto(texto);
  // A width of 300 and a height of 20 give 20 * 65536 + 300 = 1311020. Values above 65535 lose
  // their upper bits.
  return (static_cast<uint32_t>(s.cx) & 0xFFFFu) | ((static_cast<uint32_t>(s.cy) & 0xFFFFu) << 16);
}

bool EsFinDePalabra(char c) { return c == '\0' || c == ' '; }

bool CabeTextoHasta(ContextoDispositivo &dc, const char *texto, int posicion, int32_t ancho) {
  // The comparison is strict: a prefix exactly as wide as the room does not fit. The position
  // counts bytes and must not go past the end of the text.
  return dc.ObtenExtensionTexto(std::string(texto, static_cast<size_t>(posicion))).cx < ancho;
}

const char *EscribeTexto(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto, int32_t derecha) {
  if (!texto) return nullptr;
  const Linea l = EmpiezaLinea(dc, x, y, texto, derecha, TA_LEFT);
  // Text exactly as wide as the room is still written whole. When it is cut, the cursor goes to
  // the left margin of the next line, not to this line's x; when it fits, the cursor stays on the
  // baseline just after the text.
  if (l.derecha != -1 && l.extension.cx > l.ancho) {
    PasaASiguienteLinea(l);
    Corte c = BuscaCorte(dc, texto, l.ancho);
    if (c.posicion == 0) c.posicion = Siguiente(texto, 0); // at least one character per line
    Escribe(dc, l.x, l.y, texto, c.posicion);
    dc.RestauraEstado(l.nivel);
    return Resto(texto, c);
  }
  dc.DibujaTexto(l.x, l.y, texto);
  g_cursor.x += l.extension.cx;
  dc.RestauraEstado(l.nivel);
  return nullptr;
}

const char *EscribeTextoAlineado(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto,
                                 int32_t derecha, uint32_t alineacion) {
  if (!texto) return nullptr;
  const Linea l = EmpiezaLinea(dc, x, y, texto, derecha, alineacion);
  // Moves the cursor down in advance, which is the final position for cut and for centred text.
  // Text written whole with another alignment puts it back on this baseline below.
  PasaASiguienteLinea(l);
  const bool limitada = l.derecha != -1;
  int32_t xEscrito = l.x;
  if (limitada && alineacion == TA_RIGHT)
    xEscrito = l.derecha;
  else if (limitada && alineacion == TA_CENTER)
    xEscrito = l.x + l.ancho / 2;
  if (limitada && l.ancho != 0 && l.extension.cx > l.ancho) {
    const Corte c = BuscaCorte(dc, texto, l.ancho);
    // When not even one character fits, nothing is cut: the whole text is drawn past the limit and
    // null is returned.
    if (c.posicion > 0) {
      Escribe(dc, xEscrito, l.y, texto, c.posicion);
      dc.RestauraEstado(l.nivel);
      return Resto(texto, c);
    }
  }
  dc.DibujaTexto(xEscrito, l.y, texto);
  if (alineacion == TA_RIGHT)
    PonCursorTexto(l.derecha - l.extension.cx, l.y);
  else if (alineacion != TA_CENTER)
    PonCursorTexto(l.x + l.extension.cx, l.y);
  dc.RestauraEstado(l.nivel);
  return nullptr;
}

const char *EscribeLineaJustificada(ContextoDispositivo &dc, int32_t x, int32_t y, const char *texto,
                                    int32_t derecha) {
  if (!texto) return nullptr;
  const Linea l = EmpiezaLinea(dc, x, y, texto, derecha, TA_LEFT);
  if (l.derecha != -1 && l.ancho != 0 && l.extension.cx > l.ancho) {
    Corte c = BuscaCorte(dc, texto, l.ancho);
    if (c.posicion == 0) c.posicion = Siguiente(texto, 0);
    const std::string parte(texto, static_cast<size_t>(c.posicion));
    int32_t blancos = 0;
    for (char ch : parte) blancos += ch == dc.ObtenMetricaTexto().caracterCorte;
    // The room left over is shared among the blanks of the line; the blank at the break is not
    // part of it. "uno dos" with characters 10 wide in a width of 75 gives 5 extra units to its
    // one blank. A line without blanks is left as it is, which also avoids sharing among none.
    if (blancos > 0) dc.PonJustificacionTexto(l.ancho - dc.ObtenExtensionTexto(parte).cx, blancos);
    dc.DibujaTexto(l.x, l.y, parte);
    dc.PonJustificacionTexto(0, 0);
    dc.RestauraEstado(l.nivel);
    // Unlike EscribeTexto, the next line starts at this line's x, so a paragraph keeps its left
    // edge. The last line, which fits, is not stretched and leaves the cursor after its text.
    PonCursorTexto(l.x, l.y + l.direccion * l.extension.cy);
    return Resto(texto, c);
  }
  dc.DibujaTexto(l.x, l.y, texto);
  g_cursor.x += l.extension.cx;
  dc.RestauraEstado(l.nivel);
  return nullptr;
}

const char *EscribeParrafo(ContextoDispositivo &dc, const char *texto, const RECT &rect, int32_t altoLinea) {
  if (!texto) return nullptr;
  const MetricaTexto m = dc.ObtenMetricaTexto();
  const int32_t h = altoLinea != 0 ? altoLinea : m.alto;
  const int direccion = Direccion(dc);
  int32_t base = rect.top + direccion * h;
  // Absolute values let one test serve both y directions, for rectangles running away from y = 0.
  // With top 0, bottom 100, line height 20 and descent 5, baselines 20 to 80 are used, and 100 is
  // refused because 105 passes the bottom.
  while (texto && std::abs(base) + m.descendente < std::abs(rect.bottom)) {
    texto = EscribeLineaJustificada(dc, rect.left, base, texto, rect.right);
    base += direccion * h;
  }
  return texto;
}

void SaltaLinea(ContextoDispositivo &dc) {
  g_cursor.x = MargenIzquierdo();
  // Uses the height of the last text measured, so before any text is written the line doesn't
  // advance unless a height was set.
  g_cursor.y += Direccion(dc) * g_cursor.altoLinea;
}

// Only measures, leaving the cursor alone, and takes both limits literally: -1 has no special
// meaning here. Empty text counts as one line, null as none.
int CuentaLineasTexto(ContextoDispositivo &dc, int32_t izquierda, const char *texto, int32_t derecha) {
  if (!texto) return 0;
  const int32_t ancho = derecha - izquierda;
  int lineas = 0;
  while (*texto) {
    ++lineas;
    if (dc.ObtenExtensionTexto(texto).cx <= ancho) break;
    Corte c = BuscaCorte(dc, texto, ancho);
    // Guarantees progress; with a width too small for any character the loop would otherwise never
    // end.
    if (c.posicion == 0) c.posicion = Siguiente(texto, 0);
    texto += c.posicion; // the next line starts with the blank
  }
  return lineas == 0 ? 1 : lineas;
}
