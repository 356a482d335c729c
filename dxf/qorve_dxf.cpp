#include "dxf/qorve_dxf.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/puntos_recinto.h"
#include "core/recinto_formas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace {

// The most points an element counts (its count is 16 bits).
constexpr int32_t kMaximoPuntosRecinto = 32767;

bool Finitos(std::initializer_list<double> valores) {
  for (double v : valores)
    if (!std::isfinite(v)) return false;
  return true;
}

// An angle in degrees brought into [0, 360), so that the sweep of an arc stays within a turn.
double NormalizaGrados(double grados) {
  double a = std::fmod(grados, 360.0);
  if (a < 0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}

// What the drawing elements of a file will take, about: a drawing of lines, arcs, circles and
// polylines makes some 1.2 bytes of them per byte of the file (less when it holds other entities,
// more when it is mostly circles).
size_t BytesPrevistos(const std::filesystem::path &fichero) {
  std::error_code error;
  const auto tam = std::filesystem::file_size(fichero, error);
  return error ? 0 : static_cast<size_t>(tam) + static_cast<size_t>(tam) / 4;
}

// The object coordinate system of an entity drawn in a plane of its own (ARC, CIRCLE, LWPOLYLINE,
// 2D POLYLINE): its axes in world coordinates by the arbitrary-axis rule of DXF, from the
// extrusion direction (groups 210, 220, 230). The plan takes the world x and y of each point.
struct EjesOCS {
  enum Tipo {
    PLANTA,
    ESPEJO,
    INCLINADO
  } tipo = PLANTA;
  double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, n[3] = {0, 0, 1};

  // (0, 0, 1), an absent direction or one that is no direction: the world's own axes; (0, 0, -1)
  // exactly (a mirrored entity): x → -x; any other: the full rule.
  static EjesOCS De(double ex, double ey, double ez) {
    EjesOCS e;
    const double escala = std::fmax(std::fabs(ex), std::fmax(std::fabs(ey), std::fabs(ez)));
    if (!(escala > 0) || !std::isfinite(escala)) return e;
    ex /= escala;
    ey /= escala;
    ez /= escala;
    const double largo = std::sqrt(ex * ex + ey * ey + ez * ez);
    const double nx = ex / largo, ny = ey / largo, nz = ez / largo;
    if (nx == 0 && ny == 0) {
      if (nz < 0) e.tipo = ESPEJO;
      return e;
    }
    e.tipo = INCLINADO;
    e.n[0] = nx, e.n[1] = ny, e.n[2] = nz;
    // Ax = Wy × N when N lies near the world's z axis, else Wz × N; Ay = N × Ax.
    double a[3];
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64)
      a[0] = nz, a[1] = 0, a[2] = -nx;
    else
      a[0] = -ny, a[1] = nx, a[2] = 0;
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (int i = 0; i < 3; ++i) e.ax[i] = a[i] / la;
    e.ay[0] = ny * e.ax[2] - nz * e.ax[1];
    e.ay[1] = nz * e.ax[0] - nx * e.ax[2];
    e.ay[2] = nx * e.ax[1] - ny * e.ax[0];
    return e;
  }

  // A point of the entity's plane (its elevation z) in the plan.
  ::Punto AlPlano(double x, double y, double z) const {
    switch (tipo) {
    case PLANTA: return {x, y};
    case ESPEJO: return {-x, y};
    default: return {x * ax[0] + y * ay[0] + z * n[0], x * ax[1] + y * ay[1] + z * n[1]};
    }
  }
};

// The points of an element made in its object coordinate system moved into the plan; false when
// memory is short for them.
bool PasaAlPlano(Recinto *r, const EjesOCS &ejes, double z) {
  return CambiaCadaPuntoRecinto(r, [&ejes, z](double &x, double &y) {
    const ::Punto p = ejes.AlPlano(x, y, z);
    x = p.x;
    y = p.y;
  });
}

} // namespace

int TipoNoImportadoDe(const std::string &tipo) {
  struct Tipo {
    std::string_view nombre;
    int tipo;
  };
  static constexpr Tipo kTipos[] = {
      {"INSERT", NO_IMPORTADA_BLOQUE},
      {"ELLIPSE", NO_IMPORTADA_ELIPSE},
      {"SPLINE", NO_IMPORTADA_SPLINE},
      {"HELIX", NO_IMPORTADA_SPLINE},
      {"TEXT", NO_IMPORTADA_TEXTO},
      {"MTEXT", NO_IMPORTADA_TEXTO},
      {"ATTDEF", NO_IMPORTADA_TEXTO},
      {"HATCH", NO_IMPORTADA_SOMBREADO},
      {"MPOLYGON", NO_IMPORTADA_SOMBREADO},
      {"DIMENSION", NO_IMPORTADA_COTA},
      {"ARC_DIMENSION", NO_IMPORTADA_COTA},
      {"LARGE_RADIAL_DIMENSION", NO_IMPORTADA_COTA},
      {"TOLERANCE", NO_IMPORTADA_COTA},
      {"LEADER", NO_IMPORTADA_DIRECTRIZ},
      {"MLEADER", NO_IMPORTADA_DIRECTRIZ},
      {"MULTILEADER", NO_IMPORTADA_DIRECTRIZ},
      {"POINT", NO_IMPORTADA_PUNTO},
      {"IMAGE", NO_IMPORTADA_IMAGEN},
      {"WIPEOUT", NO_IMPORTADA_IMAGEN},
      {"OLEFRAME", NO_IMPORTADA_IMAGEN},
      {"OLE2FRAME", NO_IMPORTADA_IMAGEN},
      {"PDFUNDERLAY", NO_IMPORTADA_IMAGEN},
      {"DWFUNDERLAY", NO_IMPORTADA_IMAGEN},
      {"DGNUNDERLAY", NO_IMPORTADA_IMAGEN},
      {"SOLID", NO_IMPORTADA_SOLIDO},
      {"TRACE", NO_IMPORTADA_SOLIDO},
      {"3DFACE", NO_IMPORTADA_SOLIDO},
      {"XLINE", NO_IMPORTADA_AUXILIAR},
      {"RAY", NO_IMPORTADA_AUXILIAR},
      // Parts of another entity, or no drawing at all.
      {"ATTRIB", -1},
      {"SEQEND", -1},
      {"VERTEX", -1},
      {"VIEWPORT", -1},
  };
  for (const Tipo &t : kTipos)
    if (t.nombre == tipo) return t.tipo;
  return NO_IMPORTADA_OTRA;
}

QorveDXF::QorveDXF(const std::filesystem::path &fichero, Plano *plano)
    : ParserDXF(fichero), plano_(plano), almacen_(BytesPrevistos(fichero)) {
  vertices_.clear();
  marco_.clear();
}

// A polyline cut off by the end of the reading is not kept.
QorveDXF::~QorveDXF() {
  vertices_.clear();
  marco_.clear();
}

QorveDXF::Borrador &QorveDXF::BorradorDelHilo() {
  // At most some 1.3 MB: an outline and its vertices stop at the most points an element holds.
  thread_local Borrador borrador;
  return borrador;
}

int QorveDXF::VariableHeader(const std::string &nombre, const std::string &valor) {
  if (nombre != "$INSUNITS") return 0;
  const char *inicio = valor.data(), *fin = valor.data() + valor.size();
  while (inicio < fin && (*inicio == ' ' || *inicio == '\t')) ++inicio;
  int32_t v = 0;
  if (std::from_chars(inicio, fin, v).ec == std::errc() && v >= 0) unidades_ = v;
  return 0;
}

int QorveDXF::EntidadNoLeida(const std::string &tipo, const DatosEntidadDXF &datos) {
  if (datos.EspacioPapel) return 0;
  const int t = TipoNoImportadoDe(tipo);
  if (t >= 0) ++noImportadas_[static_cast<size_t>(t)];
  return 0;
}

// A POINT is no element of a plan: it is counted among those left out.
int QorveDXF::Punto(const DatosPuntoDXF &punto) {
  if (!punto.EspacioPapel) ++noImportadas_[NO_IMPORTADA_PUNTO];
  return 0;
}

CapaDXF *QorveDXF::BuscaCapa(const std::string &nombre) {
  if (!clavesLeidas_) {
    for (CapaDXF *capa : Elementos<CapaDXF>(plano_->capas))
      if (capa) capasPorClave_.try_emplace(ClaveCapaDXF(capa->nombre), capa);
    clavesLeidas_ = true;
  }
  const auto hallada = capasPorClave_.find(ClaveCapaDXF(nombre.c_str()));
  return hallada != capasPorClave_.end() ? hallada->second : nullptr;
}

bool QorveDXF::AnnadeCapa(CapaDXF *capa) {
  if (AnnadeCapaDXF(plano_->capas, capa) != LISTA_OK) return false;
  if (clavesLeidas_) capasPorClave_.try_emplace(ClaveCapaDXF(capa->nombre), capa);
  return true;
}

int QorveDXF::Capa(const DatosCapaDXF &capa) {
  if (!plano_) return 0;
  if (!plano_->capas && !(plano_->capas = CreaListaCapasDXF())) return 0;
  // A name the plan has in any spelling is that layer: the first spelling met stays.
  if (BuscaCapa(capa.Nombre)) return 0;
  CapaDXF *nueva = CreaCapaDXF(capa.Nombre, capa.Flags, capa.Color, capa.TipoLinea);
  if (nueva && !AnnadeCapa(nueva)) LiberaCapaDXF(nueva);
  return 0;
}

CapaDXF *QorveDXF::CapaDeEntidad(const std::string &nombre) {
  const auto hallada = capasPorNombre_.find(nombre);
  if (hallada != capasPorNombre_.end()) return hallada->second;
  if (!plano_->capas && !(plano_->capas = CreaListaCapasDXF())) return nullptr;
  // An entity that names no layer is on layer "0".
  const std::string &propio = nombre.empty() ? std::string("0") : nombre;
  CapaDXF *capa = BuscaCapa(propio);
  if (!capa) {
    // A layer the file's table does not have (or a file without one): made as CAD programs
    // make it, white and shown.
    capa = CreaCapaDXF(propio, 0, 7, "");
    if (!AnnadeCapa(capa)) {
      LiberaCapaDXF(capa);
      return nullptr;
    }
  }
  capasPorNombre_.emplace(nombre, capa);
  return capa;
}

void QorveDXF::Inserta(Recinto *recinto, const std::string &capa, uint16_t cerrado) {
  if (!recinto) return;
  if (!plano_ || (!plano_->recintos && !(plano_->recintos = CreaListaRecintos()))) {
    LiberaRecinto(recinto);
    return;
  }
  recinto->cerrado = cerrado;
  recinto->capa = CapaDeEntidad(capa);
  if (ListaInsertaTrasActual(plano_->recintos, recinto) != LISTA_OK)
    LiberaRecinto(recinto);
  else
    ++elementos_;
}

int QorveDXF::Linea(const DatosLineaDXF &linea) {
  if (linea.EspacioPapel) return 0;
  if (!Finitos({linea.XInicio, linea.YInicio, linea.XFin, linea.YFin})) return 0;
  Recinto *r = almacen_.CreaRecinto(RECINTO_DIBUJO_DXF, 2);
  if (!r) return 0;
  if (!AnnadePuntoARecinto(r, linea.XInicio, linea.YInicio) ||
      !AnnadePuntoARecinto(r, linea.XFin, linea.YFin)) {
    LiberaRecinto(r);
    return 0;
  }
  r->numPuntos = 2;
  Inserta(r, linea.Capa, 0);
  return 0;
}

int QorveDXF::Arco(const DatosArcoDXF &arco) {
  if (arco.EspacioPapel) return 0;
  if (!Finitos({arco.XCentro, arco.YCentro, arco.Radio, arco.AnguloInicio, arco.AnguloFin})) return 0;
  const EjesOCS ejes = EjesOCS::De(arco.ExtrusionX, arco.ExtrusionY, arco.ExtrusionZ);
  double cx = arco.XCentro, inicio = NormalizaGrados(arco.AnguloInicio),
         fin = NormalizaGrados(arco.AnguloFin);
  if (ejes.tipo == EjesOCS::ESPEJO) {
    // Seen from above the mirrored arc runs clockwise: the same arc counter-clockwise from the
    // mirror of its end to the mirror of its start.
    cx = -cx;
    const double a = inicio;
    inicio = NormalizaGrados(180.0 - fin);
    fin = NormalizaGrados(180.0 - a);
  }
  Recinto *r =
      CreaRecintoArco(plano_, RECINTO_DIBUJO_DXF, cx, arco.YCentro, arco.Radio, inicio, fin, &almacen_);
  if (r && ejes.tipo == EjesOCS::INCLINADO && !PasaAlPlano(r, ejes, arco.ZCentro)) {
    LiberaRecinto(r);
    return 0;
  }
  Inserta(r, arco.Capa, 0);
  return 0;
}

int QorveDXF::Circulo(const DatosCirculoDXF &circulo) {
  if (circulo.EspacioPapel) return 0;
  if (!Finitos({circulo.XCentro, circulo.YCentro, circulo.Radio, circulo.XCentro - circulo.Radio})) return 0;
  const EjesOCS ejes = EjesOCS::De(circulo.ExtrusionX, circulo.ExtrusionY, circulo.ExtrusionZ);
  const double cx = ejes.tipo == EjesOCS::ESPEJO ? -circulo.XCentro : circulo.XCentro;
  Recinto *r = CreaRecintoCirculo(plano_, RECINTO_DIBUJO_DXF, cx, circulo.YCentro, cx - circulo.Radio,
                                  circulo.YCentro, 0, 0, 0, 0, &almacen_);
  if (r && ejes.tipo == EjesOCS::INCLINADO && !PasaAlPlano(r, ejes, circulo.ZCentro)) {
    LiberaRecinto(r);
    return 0;
  }
  Inserta(r, circulo.Capa, 1);
  return 0;
}

void QorveDXF::AnnadeVertice(double x, double y, double comba) {
  if (!Finitos({x, y})) return;
  if (vertices_.size() >= static_cast<size_t>(kMaximoPuntosRecinto)) {
    cortada_ = true; // no element holds more points than that, whatever its bulges add
    return;
  }
  vertices_.push_back({x, y, comba});
}

namespace {
// tan(k · 2.5°) for k = 1 … 35: a bulge of at least the k-th is an arc of at least k · 10°.
constexpr double kTangentesCuerdas[] = {
    0.04366094290851206, 0.08748866352592401, 0.13165249758739583, 0.17632698070846498, 0.22169466264293988,
    0.2679491924311227,  0.3152987888789835,  0.36397023426620234, 0.41421356237309503, 0.4663076581549986,
    0.5205670505517462,  0.5773502691896257,  0.6370702608074932,  0.7002075382097097,  0.7673269879789604,
    0.8390996311772799,  0.9163311740174234,  0.9999999999999999,  1.0913085010692714,  1.19175359259421,
    1.3032253728412058,  1.4281480067421144,  1.5696855771174902,  1.7320508075688767,  1.9209821269711662,
    2.1445069205095586,  2.414213562373095,   2.7474774194546216,  3.1715948023632135,  3.7320508075688776,
    4.510708503662056,   5.671281819617707,   7.5957541127251424,  11.430052302761348,  22.903765548431192};

// The number of chords of a bulged segment's arc by the rule of arcs (each under 10°, at least 2),
// from its bulge alone: one more than the 10° steps its angle 4·atan(bulge) reaches.
int32_t CuerdasComba(double comba) {
  const double t = std::fabs(comba);
  int32_t n = 1;
  for (double limite : kTangentesCuerdas) {
    if (!(t >= limite)) break;
    ++n;
  }
  // A bulge past tan(87.5°) is an arc of 350° to 360°: 36 or 37 chords.
  if (n == 36 && 4.0 * std::atan(t) >= 360.0 * 0.017453292519943295) ++n;
  return n < 2 ? 2 : n;
}
} // namespace

// The points of a bulged segment between its two vertices (not the vertices themselves), on the
// arc whose angle is 4·atan(bulge), counter-clockwise for a positive bulge, by the rule of arcs:
// n segments of under 10° each (at least 2), while the outline has fewer than `limite` points
// (false when it stopped there). None when the arc is too small to draw as one (a radius under
// 0.001) or is no arc at all (coincident vertices, values out of range).
bool QorveDXF::AnnadeArcoComba(const VerticeDXF &a, const VerticeDXF &b, std::vector<::Punto> &puntos,
                               size_t limite) const {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // hypot only where the squares leave the range of doubles: it costs several times a root.
  double cuerda = std::sqrt(dx * dx + dy * dy);
  if (!std::isfinite(cuerda)) cuerda = std::hypot(dx, dy);
  if (!(cuerda > 0) || !std::isfinite(cuerda)) return true;
  // Half the arc's angle, m = 2·atan(t) for a bulge t: sin m = 2t / (1 + t²) and cos m = (1 - t²) /
  // (1 + t²), written to stay within range for a bulge near 0 or huge.
  const double t = std::fabs(a.comba), inversa = 1.0 / t;
  const double sm = 2.0 / (inversa + t), cm = (inversa - t) / (inversa + t);
  const double radio = cuerda / (2.0 * sm);
  if (!(radio >= 0.001) || !std::isfinite(radio)) return true;
  // Each point from the chord's middle: along the chord, and across it to the arc's side (the
  // right of a→b for a positive bulge). Written without the centre, which lies far away for a
  // slight bulge and would take the points' precision with it.
  const double ux = dx / cuerda, uy = dy / cuerda, lado = a.comba > 0 ? 1.0 : -1.0;
  const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  const int32_t n = CuerdasComba(a.comba);
  // Point i lies at the angle α = 2θ - m seen from the centre (m half the arc's angle, θ = i·δ, δ
  // half a chord's angle): along the chord r·sin α from its middle, and across it the rise
  // 2r·sin θ·sin(m - θ). θ's sine and cosine go round by rotations of δ, so that an arc costs a
  // few sines and cosines however many points it has.
  // In two chords (an arc under 10°, as most are) δ = atan(t), whose sine and cosine need no
  // trigonometry.
  double sd, cd;
  if (n == 2) {
    cd = 1.0 / std::sqrt(1.0 + t * t);
    sd = t * cd;
  } else {
    const double delta = 2.0 * std::atan(t) / n;
    sd = std::sin(delta);
    cd = std::cos(delta);
  }
  double st = 0, ct = 1;
  const size_t antes = puntos.size();
  for (int32_t i = 1; i < n; ++i) {
    if (puntos.size() >= limite) return false;
    const double s2 = st * cd + ct * sd;
    ct = ct * cd - st * sd;
    st = s2;
    const double largo = radio * (2.0 * st * ct * cm - (ct - st) * (ct + st) * sm);
    const double flecha = 2.0 * radio * st * (sm * ct - cm * st);
    const double x = mx + ux * largo + lado * uy * flecha, y = my + uy * largo - lado * ux * flecha;
    if (!Finitos({x, y})) {
      puntos.resize(antes); // out of range: the segment stays straight
      return true;
    }
    puntos.push_back({x, y});
  }
  return true;
}

void QorveDXF::TerminaPolilinea(const std::string &capa, int32_t flags, bool espacioPapel, bool plana,
                                double ex, double ey, double ez, double elevacion) {
  // A spline-fit polyline without its fitted vertices is its frame alone.
  if (vertices_.empty()) vertices_.swap(marco_);
  marco_.clear();
  const size_t nv = vertices_.size();
  if (nv == 0 || espacioPapel) {
    vertices_.clear();
    cortada_ = false;
    return;
  }
  const bool cerrada = (flags & 1) != 0;
  // With bulges, the outline in the polyline's own plane: each vertex and, after a bulged one, the
  // points of its arc up to the next vertex (the first one again for the closing segment of a
  // closed one). Without, the vertices themselves. Its room is taken at once, for the points the
  // bulges can give, and the drawing stops at the most an element holds.
  const auto maximo = static_cast<size_t>(kMaximoPuntosRecinto);
  bool combas = false;
  if (plana) {
    size_t previstos = nv;
    for (const VerticeDXF &v : vertices_)
      if (v.comba != 0) {
        combas = true;
        previstos += static_cast<size_t>(CuerdasComba(v.comba)) - 1;
      }
    if (combas) puntos_.reserve(std::min(previstos, maximo));
  }
  if (combas) {
    puntos_.clear();
    for (size_t i = 0; i < nv; ++i) {
      if (puntos_.size() >= maximo) {
        cortada_ = true;
        break;
      }
      puntos_.push_back({vertices_[i].x, vertices_[i].y});
      const size_t j = i + 1 < nv ? i + 1 : (cerrada && nv > 1 ? 0 : nv);
      if (vertices_[i].comba != 0 && j < nv &&
          !AnnadeArcoComba(vertices_[i], vertices_[j], puntos_, maximo)) {
        cortada_ = true;
        break;
      }
    }
  }
  if (cortada_) ++cortadas_;
  cortada_ = false;
  const EjesOCS ejes = plana ? EjesOCS::De(ex, ey, ez) : EjesOCS{};
  const auto n = static_cast<int32_t>(combas ? puntos_.size() : nv);
  Recinto *r = almacen_.CreaRecinto(RECINTO_DIBUJO_DXF, n);
  if (r) {
    const auto annade = [&](double x, double y) {
      const ::Punto p = ejes.AlPlano(x, y, elevacion);
      (void)AnnadePuntoARecinto(r, p.x, p.y); // in its room: cannot fail
    };
    if (combas)
      for (const ::Punto &v : puntos_) annade(v.x, v.y);
    else
      for (const VerticeDXF &v : vertices_) annade(v.x, v.y);
    r->numPuntos = static_cast<int16_t>(NumPuntosDe(r));
  }
  // The vectors keep their capacity for the next polyline.
  vertices_.clear();
  Inserta(r, capa, static_cast<uint16_t>(cerrada));
}

int QorveDXF::InicioLWPolyline() {
  // A polyline that never reached its end is dropped.
  vertices_.clear();
  marco_.clear();
  cortada_ = false;
  return 0;
}

int QorveDXF::InicioPolilinea() { return InicioLWPolyline(); }

int QorveDXF::PuntoLWPolyline(const DatosLWPolylineDXF &polilinea) {
  // The declared count, where it is believable, gives the vertices' room at once.
  if (vertices_.empty() && polilinea.NumVertices > 1)
    vertices_.reserve(
        std::min(static_cast<size_t>(polilinea.NumVertices), static_cast<size_t>(kMaximoPuntosRecinto)));
  AnnadeVertice(polilinea.X, polilinea.Y, polilinea.Comba);
  return 0;
}

int QorveDXF::Vertice(const DatosVerticeDXF &vertice) {
  // The face records of a polyface mesh only index its positions: their own "location" is no
  // point of the drawing.
  if ((vertice.Flags & 128) && !(vertice.Flags & 64)) return 0;
  // The frame of a spline-fit polyline: what the curve was fitted to, not the curve.
  if (vertice.Flags & 16) {
    if (Finitos({vertice.X, vertice.Y}) && marco_.size() < static_cast<size_t>(kMaximoPuntosRecinto))
      marco_.push_back({vertice.X, vertice.Y, 0});
    return 0;
  }
  AnnadeVertice(vertice.X, vertice.Y, vertice.Comba);
  return 0;
}

int QorveDXF::FinLWPolyline(const DatosLWPolylineDXF &polilinea, int32_t) {
  TerminaPolilinea(polilinea.Capa, polilinea.Flags, polilinea.EspacioPapel != 0, true, polilinea.ExtrusionX,
                   polilinea.ExtrusionY, polilinea.ExtrusionZ, polilinea.Elevacion);
  return 0;
}

int QorveDXF::FinPolilinea(const DatosPolilineaDXF &polilinea, int32_t) {
  // 3D polylines and meshes give their vertices in world coordinates and have no bulges.
  const bool plana = (polilinea.Flags & (8 | 16 | 64)) == 0;
  TerminaPolilinea(polilinea.Capa, polilinea.Flags, polilinea.EspacioPapel != 0, plana, polilinea.ExtrusionX,
                   polilinea.ExtrusionY, polilinea.ExtrusionZ, polilinea.Elevacion);
  return 0;
}
