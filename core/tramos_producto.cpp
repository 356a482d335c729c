#include "core/tramos_producto.h"

#include "core/lista.h"
#include "core/punto.h"
#include "platform/mayusculas.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

Lista *g_seleccion = nullptr;

int ComparaCodigo(const void *clave, const void *elemento)
{
  return IgualSinMayusculas(static_cast<const char *>(clave), static_cast<const char *>(elemento)) ? 0 : 1;
}

// Distance from p to the segment a–b (in doubles from integer differences): to the nearer end when
// the foot of the perpendicular falls outside the segment, else the perpendicular distance.
double DistanciaSegmentoPixeles(POINT p, POINT a, POINT b)
{
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  const int64_t px = int64_t{p.x} - a.x, py = int64_t{p.y} - a.y;
  const int64_t l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? static_cast<double>(px * dx + py * dy) / static_cast<double>(l2) : 0.0;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  return std::hypot(px - t * static_cast<double>(dx), py - t * static_cast<double>(dy));
}

} // namespace

void VaciaSeleccionTramosProducto()
{
  ListaDestruye(g_seleccion);
  g_seleccion = ListaCrea();
  ListaPonComparador(g_seleccion, ComparaCodigo);
}

void LiberaSeleccionTramosProducto()
{
  ListaDestruye(g_seleccion);
  g_seleccion = nullptr;
}

Lista *ObtenSeleccionTramosProducto() { return g_seleccion; }

int32_t ObtenNumTramosProductoSeleccionados() { return g_seleccion ? g_seleccion->numElementos : 0; }

bool EsTramoProductoSeleccionado(const char *codigo)
{
  return g_seleccion && codigo && ListaBusca(g_seleccion, codigo) != nullptr;
}

int AlternaSeleccionTramoProducto(const char *codigo)
{
  if (!g_seleccion || !codigo) return 0;
  if (EsTramoProductoSeleccionado(codigo)) {
    std::free(ListaBorraActual(g_seleccion));
    return 0;
  }
  auto *copia = static_cast<char *>(std::calloc(kTamCodigoTramoProducto, 1));
  if (!copia) return 0;
  std::strncpy(copia, codigo, kTamCodigoTramoProducto - 2);
  if (ListaAnnadeAlPrincipio(g_seleccion, copia) != LISTA_OK) {
    std::free(copia);
    return 0;
  }
  return 1;
}

void ObtenPrimerTramoProductoSeleccionado(char codigo[kTamCodigoTramoProducto])
{
  if (!codigo) return;
  codigo[0] = '\0';
  if (ObtenNumTramosProductoSeleccionados() == 0) return;
  std::memcpy(codigo, g_seleccion->primero->elemento, kTamCodigoTramoProducto);
}

double DistanciaPuntoPolilineaPixeles(POINT punto, const POINT *puntos, int32_t n)
{
  double minimo = 100000000.0;
  if (!puntos) return minimo;
  for (int32_t i = 1; i < n; ++i) {
    const double d = DistanciaSegmentoPixeles(punto, puntos[i - 1], puntos[i]);
    if (d < minimo) minimo = d;
  }
  return minimo;
}

double LongitudSegmentoPolilinea(const Punto *puntos, int32_t i)
{
  if (!puntos || i < 0) return 0.0;
  return std::hypot(puntos[i + 1].x - puntos[i].x, puntos[i + 1].y - puntos[i].y);
}

int PuntoADistanciaPolilinea(const Punto *puntos, int32_t n, double distancia, Punto *punto)
{
  if (!puntos || !punto || n < 2) return 1;
  double acumulada = 0.0;
  for (int32_t i = 1; i < n; ++i) {
    const double tramo = LongitudSegmentoPolilinea(puntos, i - 1);
    acumulada += tramo;
    if (acumulada > distancia) {
      const double t = (distancia - (acumulada - tramo)) / tramo;
      *punto = {puntos[i - 1].x + (puntos[i].x - puntos[i - 1].x) * t,
                puntos[i - 1].y + (puntos[i].y - puntos[i - 1].y) * t};
      return 0;
    }
  }
  return 1;
}
