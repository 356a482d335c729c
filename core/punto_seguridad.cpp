/*
 * Allocates, copies and frees PuntoSeguridad records, and turns each into a "DPTS" block and back.
 * The writer and the reader share one 80-byte layout followed by the label text, so an offset
 * changed in one must change in the other.
 */
#include "core/punto_seguridad.h"

#include <cstring>
#include <new>

#include "core/bytes_registro.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"

namespace {
void DestruyePunto(void *e) { LiberaPuntoSeguridad(static_cast<PuntoSeguridad *>(e)); }
} // namespace

PuntoSeguridad *CreaPuntoSeguridad(int16_t tipo, double x, double y, double alturaUso, const double *normal) {
  auto *p = new (std::nothrow) PuntoSeguridad;
  if (!p) return nullptr;
  p->tipo = tipo;
  p->x = x;
  p->y = y;
  p->alturaUso = alturaUso;
  if (normal) std::memcpy(p->normal, normal, sizeof p->normal);
  return p;
}

PuntoSeguridad *CopiaPuntoSeguridad(const PuntoSeguridad *punto) {
  if (!punto) return nullptr;
  auto *p = new (std::nothrow) PuntoSeguridad(*punto);
  if (!p) return nullptr;
  // The label and the calculated illuminance stay with the original; -1 replaces the result in the
  // copy.
  p->etiqueta.reset();
  p->iluminanciaCalculada = -1.0;
  return p;
}

void LiberaPuntoSeguridad(PuntoSeguridad *punto) { delete punto; }

Lista *CreaListaPuntosSeguridad() {
  Lista *l = ListaCrea();
  if (l) ListaPonDestructor(l, DestruyePunto);
  return l;
}

int32_t EscribePuntoSeguridad(BloqueFichero &padre, const PuntoSeguridad &p) {
  auto im = ImagenEscritura::ConTamano(80);
  im.PonI16(2, p.tipo);
  im.PonF64(4, p.x);
  im.PonF64(12, p.y);
  im.PonF64(20, p.alturaUso);
  im.PonF64(28, p.iluminanciaRequerida);
  im.PonF64(36, p.iluminanciaCalculada);
  im.PonF64(48, p.orientacion);
  // The three components fill bytes 56 to 79, the end of the fixed part.
  for (size_t i = 0; i < 3; ++i) im.PonF64(56 + 8 * i, p.normal[i]);
  // A missing label is stored as an empty text, which the reader turns back into no label.
  im.AnnadeTexto(p.etiqueta.value_or(""));
  return EscribeBloque(padre, "DPTS", im);
}

PuntoSeguridad *LeePuntoSeguridad(BloqueFichero &bloque) {
  // Null means either unreadable data or no memory; the caller cannot tell which.
  if (LeeDatosBloque(bloque) != 0) return nullptr;
  const auto &d = bloque.datos;
  const auto im = ImagenLectura::ConTamano(d, 80);
  const size_t guardado = im.TamGuardado();
  auto *p = new (std::nothrow) PuntoSeguridad;
  if (!p) return nullptr;
  p->tipo = im.I16(2);
  p->x = im.F64(4);
  p->y = im.F64(12);
  p->alturaUso = im.F64(20);
  p->iluminanciaRequerida = im.F64(28);
  p->iluminanciaCalculada = im.F64(36);
  p->orientacion = im.F64(48);
  for (size_t i = 0; i < 3; ++i) p->normal[i] = im.F64(56 + 8 * i);
  // Exactly one text and its zero byte after the stored fixed part: a file with labels.
  bool conEtiqueta = false;
  if (guardado < d.size()) {
    // The first zero must be the last byte: with 80 stored bytes and label "P1", size is 83 and
    // the zero sits at index 82.
    const void *cero = std::memchr(d.data() + guardado, 0, d.size() - guardado);
    conEtiqueta = cero == d.data() + d.size() - 1;
  }
  if (conEtiqueta) {
    size_t pos = guardado;
    if (auto t = LeeTextoDatos(d, pos); t && !t->empty()) p->etiqueta = std::move(*t);
  } else {
    // Without that single closing text, the orientation and normal just read are discarded.
    p->orientacion = 0.0;
    p->normal[0] = p->normal[1] = p->normal[2] = 0.0;
  }
  return p;
}
