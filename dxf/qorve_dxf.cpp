#include "dxf/qorve_dxf.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/puntos_recinto.h"
#include "core/recinto_formas.h"

#include <algorithm>
#include <cmath>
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
double NormalizaAngulo(double grados) {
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
  enum Tipo { PLANTA, ESPEJO, INCLINADO } tipo = PLANTA;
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

QorveDXF::QorveDXF(const std::filesystem::path &fichero, Plano *plano)
    : ParserDXF(fichero), plano_(plano), almacen_(BytesPrevistos(fichero)) {}

// A polyline cut off by the end of the reading is not kept.
QorveDXF::~QorveDXF() = default;

int QorveDXF::Capa(const DatosCapaDXF &capa) {
  if (!plano_) return 0;
  if (!plano_->capas && !(plano_->capas = CreaListaCapasDXF())) return 0;
  if (BuscaCapaDXF(plano_->capas, capa.Nombre.c_str())) return 0;
  CapaDXF *nueva = CreaCapaDXF(capa.Nombre, capa.Flags, capa.Color, capa.TipoLinea);
  if (nueva && AnnadeCapaDXF(plano_->capas, nueva) != LISTA_OK) LiberaCapaDXF(nueva);
  return 0;
}

void QorveDXF::Inserta(Recinto *recinto, const std::string &capa, uint16_t cerrado) {
  if (!recinto) return;
  if (!plano_ || (!plano_->recintos && !(plano_->recintos = CreaListaRecintos()))) {
    LiberaRecinto(recinto);
    return;
  }
  recinto->cerrado = cerrado;
  recinto->capa = plano_->capas ? BuscaCapaDXF(plano_->capas, capa.c_str()) : nullptr;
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
  double cx = arco.XCentro, inicio = NormalizaAngulo(arco.AnguloInicio), fin = NormalizaAngulo(arco.AnguloFin);
  if (ejes.tipo == EjesOCS::ESPEJO) {
    // Seen from above the mirrored arc runs clockwise: the same arc counter-clockwise from the
    // mirror of its end to the mirror of its start.
    cx = -cx;
    const double a = inicio;
    inicio = NormalizaAngulo(180.0 - fin);
    fin = NormalizaAngulo(180.0 - a);
  }
  Recinto *r = CreaRecintoArco(plano_, RECINTO_DIBUJO_DXF, cx, arco.YCentro, arco.Radio, inicio, fin, &almacen_);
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

// The points of a bulged segment between its two vertices (not the vertices themselves), on the
// arc whose angle is 4·atan(bulge), counter-clockwise for a positive bulge, by the rule of arcs:
// n segments of under 10° each (at least 2). None when the arc is too small to draw as one (a
// radius under 0.001) or is no arc at all (coincident vertices, values out of range).
void QorveDXF::AnnadeArcoComba(const VerticeDXF &a, const VerticeDXF &b, std::vector<::Punto> &puntos) const {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double cuerda = std::hypot(dx, dy);
  if (!(cuerda > 0) || !std::isfinite(cuerda)) return;
  const double angulo = 4.0 * std::atan(std::fabs(a.comba)), mitad = angulo / 2;
  const double radio = cuerda / (2.0 * std::sin(mitad));
  if (!(radio >= 0.001) || !std::isfinite(radio)) return;
  // Each point from the chord's middle: along the chord, and across it to the arc's side (the
  // right of a→b for a positive bulge). Written without the centre, which lies far away for a
  // slight bulge and would take the points' precision with it.
  const double ux = dx / cuerda, uy = dy / cuerda, lado = a.comba > 0 ? 1.0 : -1.0;
  const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  auto n = static_cast<int32_t>(angulo / 0.1745329251993791 + 1);
  if (n < 2) n = 2;
  const size_t antes = puntos.size();
  for (int32_t i = 1; i < n; ++i) {
    const double alfa = -mitad + angulo * i / n;
    const double largo = radio * std::sin(alfa);
    const double flecha = 2.0 * radio * std::sin((mitad + alfa) / 2) * std::sin((mitad - alfa) / 2);
    puntos.push_back({mx + ux * largo + lado * uy * flecha, my + uy * largo - lado * ux * flecha});
    if (!Finitos({puntos.back().x, puntos.back().y})) {
      puntos.resize(antes); // out of range: the segment stays straight
      return;
    }
  }
}

void QorveDXF::TerminaPolilinea(const std::string &capa, int32_t flags, bool espacioPapel, bool plana,
                                double ex, double ey, double ez, double elevacion) {
  const size_t nv = vertices_.size();
  if (nv == 0 || espacioPapel) {
    vertices_.clear();
    cortada_ = false;
    return;
  }
  const bool cerrada = (flags & 1) != 0;
  // With bulges, the outline in the polyline's own plane: each vertex and, after a bulged one, the
  // points of its arc up to the next vertex (the first one again for the closing segment of a
  // closed one). Without, the vertices themselves.
  const bool combas = plana && std::any_of(vertices_.begin(), vertices_.end(),
                                           [](const VerticeDXF &v) { return v.comba != 0; });
  if (combas) {
    puntos_.clear();
    for (size_t i = 0; i < nv; ++i) {
      puntos_.push_back({vertices_[i].x, vertices_[i].y});
      const size_t j = i + 1 < nv ? i + 1 : (cerrada && nv > 1 ? 0 : nv);
      if (vertices_[i].comba != 0 && j < nv) AnnadeArcoComba(vertices_[i], vertices_[j], puntos_);
    }
    if (puntos_.size() > static_cast<size_t>(kMaximoPuntosRecinto)) {
      puntos_.resize(static_cast<size_t>(kMaximoPuntosRecinto));
      cortada_ = true;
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
  cortada_ = false;
  return 0;
}

int QorveDXF::InicioPolilinea() { return InicioLWPolyline(); }

int QorveDXF::PuntoLWPolyline(const DatosLWPolylineDXF &polilinea) {
  AnnadeVertice(polilinea.X, polilinea.Y, polilinea.Comba);
  return 0;
}

int QorveDXF::Vertice(const DatosVerticeDXF &vertice) {
  // The face records of a polyface mesh only index its positions: their own "location" is no
  // point of the drawing.
  if ((vertice.Flags & 128) && !(vertice.Flags & 64)) return 0;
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
