#include "calculation/trazado_isolux.h"

#include "calculation/cache_isolux.h"
#include "calculation/rejilla_calculo.h"
#include "core/lista.h"
#include "core/punto.h"
#include "core/redondeo.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr double kTolerancia = 1e-9;

// One level being traced: the cache's frame, the grid read through it and the nodes already
// lying on a traced curve.
struct TrazadoNivel {
  const RejillaCalculo *rejilla;
  CacheIsolux *cache;
  double nivel;
  double s;
  int32_t nx, ny;
  std::vector<uint8_t> visitados; // nx × ny, cell i·ny + j
};

double ValorEn(const TrazadoNivel &t, const Punto &p) { return ValorCeldaEnPunto(t.rejilla, p.x, p.y); }

Punto Nodo(const TrazadoNivel &t, int32_t i, int32_t j) {
  return {t.cache->xmin + i * t.s, t.cache->ymin + j * t.s};
}

// The node nearest to a point computed by stepping from another node. Adding steps drifts by the
// last bit; going back to whole indices keeps every node of the lattice one value, so that a closed
// curve ends on exactly the crossing it started from.
Punto NodoRed(const TrazadoNivel &t, double x, double y) {
  return Nodo(t, static_cast<int32_t>(std::lround((x - t.cache->xmin) / t.s)),
              static_cast<int32_t>(std::lround((y - t.cache->ymin) / t.s)));
}

bool Iguales(const Punto &a, const Punto &b) {
  return std::fabs(a.x - b.x) < kTolerancia && std::fabs(a.y - b.y) < kTolerancia;
}

// A heap copy freed by the list's default destructor, like every Punto of a plan.
Punto *CopiaPunto(const Punto &p) {
  auto *copia = static_cast<Punto *>(std::malloc(sizeof(Punto)));
  if (copia) *copia = p;
  return copia;
}

bool AnnadePunto(Lista *curva, const Punto &p) {
  Punto *copia = CopiaPunto(p);
  if (!copia) return false;
  if (ListaAnnade(curva, copia) != LISTA_OK) {
    std::free(copia);
    return false;
  }
  return true;
}

// The traversed edges of one curve, as consecutive (first node, second node) pairs.
using ListaAristas = std::vector<Punto>;

// Whether the edge is already in the list; the first pair (the starting edge of the first pass) is
// not searched, so that a closed curve can come back to it.
bool AristaRecorrida(const ListaAristas &aristas, const Punto &a, const Punto &b) {
  for (size_t k = 2; k + 1 < aristas.size(); k += 2)
    if (Iguales(aristas[k], a) && Iguales(aristas[k + 1], b)) return true;
  return false;
}

// One step of the march from edge (a, b), a at or above the level, into the neighbouring cell on
// side sigma. Candidates keep the nodes at or above the level on the same side of the walk, so the
// cell is left through an edge whose level change has the same sense. Advances the edge, appends
// it and its crossing, and returns true; false when no candidate qualifies (or memory runs out).
bool SiguienteSegmentoIsolux(const TrazadoNivel &t, Punto &a, Punto &b, int &sigma, ListaAristas &aristas,
                             Lista *curva) {
  double dx = 0.0, dy = 0.0;
  int codigos[3];
  if (std::fabs(a.x - b.x) > kTolerancia) {
    dy = sigma == 0 ? t.s : -t.s;
    codigos[0] = 8, codigos[1] = 9, codigos[2] = 5;
  } else if (std::fabs(b.y - a.y) > kTolerancia) {
    dx = sigma == 0 ? t.s : -t.s;
    codigos[0] = 3, codigos[1] = 9, codigos[2] = 6;
  } else {
    return false;
  }
  for (int codigo : codigos) {
    Punto p1, p2;
    int sigmaNuevo = sigma;
    switch (codigo) {
    case 3:
      p1 = NodoRed(t, b.x + dx, b.y), p2 = b;
      sigmaNuevo = a.y > b.y ? 1 : 0;
      break;
    case 5:
      p1 = a, p2 = NodoRed(t, a.x, a.y + dy);
      sigmaNuevo = a.x > b.x ? 0 : 1;
      break;
    case 6:
      p1 = a, p2 = NodoRed(t, a.x + dx, a.y);
      sigmaNuevo = a.y > b.y ? 0 : 1;
      break;
    case 8:
      p1 = NodoRed(t, b.x, b.y + dy), p2 = b;
      sigmaNuevo = a.x > b.x ? 1 : 0;
      break;
    default: // 9: the opposite edge of the cell
      p1 = NodoRed(t, a.x + dx, a.y + dy), p2 = NodoRed(t, b.x + dx, b.y + dy);
      break;
    }
    Punto corte;
    if (!CorteIsolux(p1, ValorEn(t, p1), p2, ValorEn(t, p2), t.nivel, &corte)) continue;
    if (AristaRecorrida(aristas, p1, p2)) continue;
    try {
      aristas.push_back(p1);
      aristas.push_back(p2);
    } catch (const std::bad_alloc &) {
      return false;
    }
    if (!AnnadePunto(curva, corte)) return false;
    a = p1, b = p2, sigma = sigmaNuevo;
    return true;
  }
  return false;
}

// Stores a new curve at the end of the cache; false (nothing stored) when the array cannot grow.
bool GuardaCurva(CacheIsolux *cache, double nivel, Lista *curva) {
  try {
    cache->entradas.push_back({nivel, curva});
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

void MarcaVisitados(TrazadoNivel &t, const ListaAristas &aristas) {
  for (const Punto &p : aristas) {
    const double i = std::trunc((p.x - t.cache->xmin) / t.s + kTolerancia);
    const double j = std::trunc((p.y - t.cache->ymin) / t.s + kTolerancia);
    // Edges tried at the border reach one node beyond it, which has no cell in the table.
    if (i >= 0 && i < t.nx && j >= 0 && j < t.ny)
      t.visitados[static_cast<size_t>(i) * static_cast<size_t>(t.ny) + static_cast<size_t>(j)] = 1;
  }
}

// Follows the curve through the crossing c of edge (a, b) both ways and stores it: a closed curve
// comes back to its start in the first pass, and the second pass then finds nothing new; an open
// one is joined so that it runs from the far end of the second pass through c to the far end of
// the first.
void SigueIsolux(TrazadoNivel &t, const Punto &a, const Punto &b, const Punto &c) {
  ListaAristas aristas;
  Lista *guardada = nullptr;
  for (int lado = 0; lado < 2; ++lado) {
    try {
      aristas.push_back(a);
      aristas.push_back(b);
    } catch (const std::bad_alloc &) {
      break;
    }
    Lista *curva = ListaCrea();
    if (!curva) break;
    if (AnnadePunto(curva, c)) {
      Punto actualA = a, actualB = b;
      int sigma = lado;
      while (SiguienteSegmentoIsolux(t, actualA, actualB, sigma, aristas, curva)) {}
    }
    if (ListaObtenNumElementos(curva) < 2) {
      ListaDestruye(curva);
      continue;
    }
    if (!guardada) {
      if (GuardaCurva(t.cache, t.nivel, curva))
        guardada = curva;
      else
        ListaDestruye(curva);
      continue;
    }
    // The second pass's points after its first (the duplicate of c) go to the front, one by one.
    void *primero = ListaExtraePrimero(curva);
    std::free(primero);
    while (void *p = ListaExtraePrimero(curva)) {
      if (ListaAnnadeAlPrincipio(guardada, p) != LISTA_OK) {
        std::free(p);
        break;
      }
    }
    ListaDestruye(curva);
  }
  MarcaVisitados(t, aristas);
}

void PruebaArista(TrazadoNivel &t, Punto p, Punto q) {
  double vp = ValorEn(t, p), vq = ValorEn(t, q);
  // The first node is the brighter one; on equal values the scan order stays.
  if (vq > vp) {
    std::swap(p, q);
    std::swap(vp, vq);
  }
  Punto corte;
  if (CorteIsolux(p, vp, q, vq, t.nivel, &corte)) SigueIsolux(t, p, q, corte);
}

} // namespace

bool CorteIsolux(const Punto &p1, double e1, const Punto &p2, double e2, double nivel, Punto *corte) {
  if (e1 == e2) return false;
  if (e1 == -1.0 && e2 == nivel) {
    *corte = p2;
    return true;
  }
  if (e2 == -1.0 && e1 == nivel) {
    *corte = p1;
    return true;
  }
  if (e1 == -1.0 || e2 == -1.0 || !(e1 >= nivel && e2 < nivel)) return false;
  const double u = (nivel - e1) / (e2 - e1);
  corte->x = p1.x + u * (p2.x - p1.x);
  corte->y = p1.y + u * (p2.y - p1.y);
  return true;
}

int32_t TrazaNivelIsolux(RejillaCalculo *rejilla, double nivel) {
  if (!rejilla || !rejilla->cacheIsolux) return 1;
  CacheIsolux *cache = rejilla->cacheIsolux;
  const double s = cache->tamCelda;
  if (!(s > 0.0)) return 1;
  const double nx = RedondeaEntero((cache->xmax - cache->xmin) / s) + 2;
  const double ny = RedondeaEntero((cache->ymax - cache->ymin) / s) + 2;
  // A prepared cache copies a dimensioned grid, which never has this many nodes.
  if (!(nx >= 2 && ny >= 2 && nx * ny <= 1e8)) return 1;
  TrazadoNivel t{rejilla, cache, nivel, s, static_cast<int32_t>(nx), static_cast<int32_t>(ny), {}};
  try {
    t.visitados.assign(static_cast<size_t>(nx * ny), 0);
  } catch (const std::bad_alloc &) {
    return 1;
  }
  auto visitado = [&t](int32_t i, int32_t j) {
    return t.visitados[static_cast<size_t>(i) * static_cast<size_t>(t.ny) + static_cast<size_t>(j)] != 0;
  };
  for (int32_t i = 0; i < t.nx; ++i) {
    for (int32_t j = 0; j < t.ny; ++j) {
      if (i < t.nx - 1 && (!visitado(i, j) || !visitado(i + 1, j)))
        PruebaArista(t, Nodo(t, i, j), Nodo(t, i + 1, j));
      if (j < t.ny - 1 && (!visitado(i, j) || !visitado(i, j + 1)))
        PruebaArista(t, Nodo(t, i, j), Nodo(t, i, j + 1));
    }
  }
  return 0;
}

Lista *ObtenSiguienteIsolux(RejillaCalculo *rejilla, double nivel) {
  if (!rejilla || !rejilla->cacheIsolux) return nullptr;
  CacheIsolux *cache = rejilla->cacheIsolux;
  if (!cache->valida || !(nivel > cache->minimo && nivel < cache->maximo)) return nullptr;
  size_t primera = 0;
  while (primera < cache->entradas.size() && cache->entradas[primera].nivel != nivel) ++primera;
  if (primera == cache->entradas.size() && TrazaNivelIsolux(rejilla, nivel) != 0) return nullptr;
  const size_t k = primera + static_cast<size_t>(cache->iterador);
  if (cache->iterador >= 0 && k < cache->entradas.size() && cache->entradas[k].nivel == nivel) {
    ++cache->iterador;
    return cache->entradas[k].curva;
  }
  cache->iterador = 0;
  return nullptr;
}
