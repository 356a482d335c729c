/*
 * Turns the drawing hooks of the base writer into DXF records. EscritorDXF decides what to draw
 * and calls these overrides; each fills an entity struct with the caller's values and passes it to
 * the inherited record writer, which sends the pairs to the open file. A failed write comes back
 * as 1. A polyline needs several records, so its calls must keep the order header, vertices, end
 * mark.
 */
#include "dxf/dxf_orbel.h"

#include "core/lista.h"
#include "core/punto.h"
#include "core/tabla_cadenas.h"
#include "platform/codificacion.h"
#include "platform/mayusculas.h"

int DXFOrbel::Punto(double x, double y, double z, const std::string &capa) {
  // No colour reaches this hook, so the point keeps the struct's default 0.
  EntidadPuntoDXF e;
  e.capa = capa;
  e.x = x;
  e.y = y;
  e.z = z;
  return EscribePunto(e) != 0 ? 1 : 0;
}

int DXFOrbel::EscribeVerticePolilinea(const ::Punto &punto, double elevacion, const std::string &capa,
                                      int32_t color) {
  EntidadVerticeDXF v;
  v.capa = capa;
  v.color = color;
  v.x = punto.x;
  v.y = punto.y;
  v.z = elevacion;
  return EscribeVertice(v);
}

int DXFOrbel::Polilinea(Lista *puntos, double elevacion, const std::string &capa, int32_t color) {
  EntidadPolilineaDXF e;
  e.capa = capa;
  e.color = color;
  e.elevacion = elevacion;
  if (EscribePolilinea(e) != 0) return 1;
  // List positions start at 1, and a null element is skipped without failing the polyline.
  const int32_t n = ListaObtenNumElementos(puntos);
  for (int32_t i = 1; i <= n; ++i)
    if (auto *p = static_cast<::Punto *>(ListaObtenElemento(puntos, i)))
      if (EscribeVerticePolilinea(*p, elevacion, capa, color) != 0) return 1;
  return EscribeSeqend() != 0 ? 1 : 0;
}

int DXFOrbel::Insercion(double x, double y, double z, double escala, double rotacion,
                        const std::string &bloque, const std::string &capa, int32_t color) {
  const EntidadInsertDXF e{.capa = capa,
                           .color = color,
                           .bloque = bloque,
                           .x = x,
                           .y = y,
                           .z = z,
                           .escalaX = escala,
                           .escalaY = escala,
                           .escalaZ = escala,
                           .rotacion = rotacion};
  return EscribeInsert(e) != 0 ? 1 : 0;
}

int DXFOrbel::Texto(double x, double y, double altura, const std::string &texto, const std::string &capa,
                    int32_t color) {
  EntidadTextoDXF e;
  e.capa = capa;
  e.color = color;
  e.altura = altura;
  e.texto = texto;
  if (IgualSinMayusculas(capa, TextoCadena(432))) {
    e.x = x;
    e.y = y - 0.0475;
  } else if (IgualSinMayusculas(capa, TextoCadena(1161))) {
    e.x = x;
    e.y = y - altura / 2;
  } else {
    // Counts characters, not bytes, so an accented letter shifts the text once. Each is taken as
    // wide as the text is high: "E12" at height 0.05 starts 0.075 left of x and 0.025 below y.
    size_t caracteres = 0, pos = 0;
    while (pos < texto.size()) {
      SiguienteCodigoUtf8(texto, pos);
      ++caracteres;
    }
    e.x = x - static_cast<double>(caracteres) * altura / 2;
    e.y = y - altura / 2;
  }
  return EscribeTexto(e) != 0 ? 1 : 0;
}

int DXFOrbel::Circulo(double x, double y, double z, double radio, const std::string &capa, int32_t color) {
  return EscribeCirculo({.capa = capa, .color = color, .x = x, .y = y, .z = z, .radio = radio}) != 0 ? 1 : 0;
}
