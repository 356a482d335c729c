#include "dxf/qorve_dxf.h"

#include "core/capa_dxf.h"
#include "core/lista.h"
#include "core/plano.h"
#include "core/puntos_recinto.h"
#include "core/recinto_formas.h"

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
  Inserta(CreaRecintoArco(plano_, RECINTO_DIBUJO_DXF, arco.XCentro, arco.YCentro, arco.Radio,
                          NormalizaAngulo(arco.AnguloInicio), NormalizaAngulo(arco.AnguloFin), &almacen_),
          arco.Capa, 0);
  return 0;
}

int QorveDXF::Circulo(const DatosCirculoDXF &circulo) {
  if (circulo.EspacioPapel) return 0;
  if (!Finitos({circulo.XCentro, circulo.YCentro, circulo.Radio, circulo.XCentro - circulo.Radio})) return 0;
  Inserta(CreaRecintoCirculo(plano_, RECINTO_DIBUJO_DXF, circulo.XCentro, circulo.YCentro,
                             circulo.XCentro - circulo.Radio, circulo.YCentro, 0, 0, 0, 0, &almacen_),
          circulo.Capa, 1);
  return 0;
}

void QorveDXF::AnnadeVertice(double x, double y) {
  if (!Finitos({x, y}) || vertices_.size() >= static_cast<size_t>(kMaximoPuntosRecinto)) return;
  vertices_.push_back({x, y});
}

void QorveDXF::TerminaPolilinea(const std::string &capa, int32_t flags, bool espacioPapel) {
  const auto n = static_cast<int32_t>(vertices_.size());
  if (n == 0 || espacioPapel) {
    vertices_.clear();
    return;
  }
  // The vector keeps its capacity for the next polyline.
  Recinto *r = almacen_.CreaRecinto(RECINTO_DIBUJO_DXF, n);
  if (r) {
    for (const ::Punto &v : vertices_) (void)AnnadePuntoARecinto(r, v.x, v.y); // in its room: cannot fail
    r->numPuntos = static_cast<int16_t>(NumPuntosDe(r));
  }
  vertices_.clear();
  Inserta(r, capa, static_cast<uint16_t>(flags & 1));
}

int QorveDXF::InicioLWPolyline() {
  // A polyline that never reached its end is dropped.
  vertices_.clear();
  return 0;
}

int QorveDXF::InicioPolilinea() { return InicioLWPolyline(); }

int QorveDXF::PuntoLWPolyline(const DatosLWPolylineDXF &polilinea) {
  AnnadeVertice(polilinea.X, polilinea.Y);
  return 0;
}

int QorveDXF::Vertice(const DatosVerticeDXF &vertice) {
  AnnadeVertice(vertice.X, vertice.Y);
  return 0;
}

int QorveDXF::FinLWPolyline(const DatosLWPolylineDXF &polilinea, int32_t) {
  TerminaPolilinea(polilinea.Capa, polilinea.Flags, polilinea.EspacioPapel != 0);
  return 0;
}

int QorveDXF::FinPolilinea(const DatosPolilineaDXF &polilinea, int32_t) {
  TerminaPolilinea(polilinea.Capa, polilinea.Flags, polilinea.EspacioPapel != 0);
  return 0;
}
