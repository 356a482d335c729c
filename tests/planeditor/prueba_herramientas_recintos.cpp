// The areas window's tools driven as a user drives them: QTest presses, releases and keys on the
// real window over the current plan of a project with its database. The view shows 20 × 15 m in
// a 404 × 304 window (2-pixel margins): 20 pixels per metre, plan x = 0 at column 0 and
// y = 15 at row 0, unless a test moves it.
#include "ventana_recintos_prueba.h"

#include "calculation/iluminancia_puntos.h"
#include "core/almacen_recintos.h"
#include "core/escalera.h"
#include "core/objetivo_iluminacion.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/fichero_plano.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/operaciones_plano.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "core/punto.h"
#include "core/salida.h"
#include "core/salidas_plano.h"
#include "core/punto_seguridad.h"
#include "core/puntos_plano.h"
#include "core/recinto_en_curso.h"
#include "core/recinto_formas.h"
#include "core/seleccion_recintos.h"
#include "core/tabla_cadenas.h"
#include "core/tramos_producto.h"
#include "core/vista_plano.h"
#include "objectives_ui/form_ed_escalera.h"
#include "planeditor/form_ven_recintos.h"
#include "planeditor/servicios_editor_plano.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/mapa_bits.h"
#include "platform/datos_mapa_bits.h"
#include "planeditor/form_escala.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QAction>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace plano_editor_prueba;

namespace {

using E = EstadoVenRecintos;

class HerramientasRecintos : public VentanaRecintosPrueba {
protected:
  // The safety points' list and a status bar of six panels.
  void PreparaAntesDeLaVentana() override {
    Plano *plano = ObtenPlanoActual();
    if (!plano->puntosSeguridad) plano->puntosSeguridad = CreaListaPuntosSeguridad();
    ServiciosEditorPlano s;
    s.hayBarraEstado = [] { return true; };
    s.ponTextoBarraEstado = [this](const std::string &t, int32_t panel) {
      if (panel >= 0 && panel < 6) paneles[static_cast<size_t>(panel)] = t;
    };
    s.borraBarraEstado = [this] {
      for (std::string &p : paneles) p.clear();
    };
    PonServiciosEditorPlano(s);
  }
  static std::vector<Recinto *> Recintos() {
    std::vector<Recinto *> v;
    for (Recinto *r : Elementos<Recinto>(ObtenPlanoActual()->recintos)) v.push_back(r);
    return v;
  }
  static std::vector<Punto> Puntos(const Recinto *r) {
    std::vector<Punto> v;
    for (const Punto *p : Elementos<const Punto>(r->puntos)) v.push_back(*p);
    return v;
  }
  std::vector<uint32_t> Bufer() const {
    const QImage &img = ventana->ObtenBufer().Datos().imagen;
    std::vector<uint32_t> v;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) v.push_back(img.pixel(x, y));
    return v;
  }

  std::array<std::string, 6> paneles;
};

constexpr double kTol = 1e-9;

// ---------------------------------------------------------------- shapes

TEST_F(HerramientasRecintos, RectanguloDeObstaculoDeUnaEsquinaALaOpuesta) {
  ventana->IniciaCreacionElemento(RECINTO_OBSTACULO, 0);
  EXPECT_EQ(ventana->ObtenEstado(), E::RectanguloPrimerPunto);
  EXPECT_EQ(paneles[5], "Creando Obstáculo Rectangular: Marque el primer punto");
  Click(2, 3);
  EXPECT_EQ(ventana->ObtenEstado(), E::RectanguloOpuesto);
  EXPECT_TRUE(ventana->EstaMidiendo());
  Mueve(Px(5, 4));
  EXPECT_EQ(paneles[2], "dx = 3.00");
  EXPECT_EQ(paneles[4], "d = 3.16");
  Click(6, 5);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  ASSERT_EQ(Recintos().size(), 1u);
  const Recinto *r = Recintos()[0];
  EXPECT_EQ(r->tipo, RECINTO_OBSTACULO);
  EXPECT_TRUE(r->cerrado);
  const std::vector<Punto> p = Puntos(r);
  ASSERT_EQ(p.size(), 4u);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Punto &q : p) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  EXPECT_NEAR(minX, 2, kTol);
  EXPECT_NEAR(maxX, 6, kTol);
  EXPECT_NEAR(minY, 3, kTol);
  EXPECT_NEAR(maxY, 5, kTol);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  EXPECT_FALSE(ventana->EstaMidiendo());
}

TEST_F(HerramientasRecintos, CirculoDe37PuntosCada10Grados) {
  ventana->IniciaCreacionElemento(RECINTO_PEANA, 1);
  EXPECT_EQ(ventana->ObtenEstado(), E::CirculoCentro);
  Click(10, 7);
  EXPECT_EQ(ventana->ObtenEstado(), E::CirculoExterior);
  Click(12, 7);
  ASSERT_EQ(Recintos().size(), 1u);
  const Recinto *r = Recintos()[0];
  EXPECT_EQ(r->tipo, RECINTO_PEANA);
  const std::vector<Punto> p = Puntos(r);
  ASSERT_EQ(p.size(), 37u);
  for (size_t i = 0; i < p.size(); ++i) {
    const double a = static_cast<double>(i) * 10.0 * M_PI / 180.0;
    EXPECT_NEAR(p[i].x, 10 + 2 * std::cos(a), 1e-6) << i;
    EXPECT_NEAR(p[i].y, 7 + 2 * std::sin(a), 1e-6) << i;
  }
}

TEST_F(HerramientasRecintos, PoligonoConBotonDerechoQueQuitaElUltimoVertice) {
  ventana->IniciaCreacionElemento(RECINTO_OBSTACULO, 2);
  Click(1, 1);
  Click(5, 1);
  Click(9, 9);
  ASSERT_NE(ObtenRecintoEnCurso(), nullptr);
  EXPECT_EQ(ObtenRecintoEnCurso()->numPuntos, 3);
  Click(Px(9, 9), Qt::RightButton);
  EXPECT_EQ(ObtenRecintoEnCurso()->numPuntos, 2);
  EXPECT_EQ(ventana->ObtenEstado(), E::PoligonoSiguientes);
  Click(5, 6);
  DobleClick(Px(1, 6));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_EQ(ObtenRecintoEnCurso(), nullptr);
  ASSERT_EQ(Recintos().size(), 1u);
  const std::vector<Punto> p = Puntos(Recintos()[0]);
  const std::vector<Punto> esperados = {{1, 1}, {5, 1}, {5, 6}, {1, 6}};
  ASSERT_EQ(p.size(), esperados.size());
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(p[i].x, esperados[i].x, kTol);
    EXPECT_NEAR(p[i].y, esperados[i].y, kTol);
  }
  EXPECT_TRUE(Recintos()[0]->cerrado);
}

// Walls and routes stay open; a route of one vertex (length 0) is dropped, a wall is kept.
TEST_F(HerramientasRecintos, ParedesYRecorridosQuedanAbiertos) {
  struct Caso {
    int16_t tipo;
    std::vector<Punto> vertices;
    bool guardado;
  };
  for (const Caso &c :
       {Caso{RECINTO_PARED, {{1, 1}, {4, 1}, {4, 5}}, true}, Caso{RECINTO_RECORRIDO, {{2, 2}, {8, 2}}, true},
        Caso{RECINTO_RECORRIDO, {{3, 3}}, false}, Caso{RECINTO_PARED, {{6, 6}}, true}}) {
    SCOPED_TRACE(c.tipo);
    const size_t antes = Recintos().size();
    ventana->IniciaCreacionElemento(static_cast<uint8_t>(c.tipo), 2);
    for (const Punto &v : c.vertices) Click(v.x, v.y);
    ventana->TerminaElemento(); // the palette's FIN button
    EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
    ASSERT_EQ(Recintos().size(), antes + (c.guardado ? 1 : 0));
    if (!c.guardado) continue;
    const Recinto *r = Recintos()[0]; // inserted after the list's cursor, at the front
    for (Recinto *q : Recintos())
      if (Puntos(q).size() == c.vertices.size() && std::abs(Puntos(q)[0].x - c.vertices[0].x) < 1e-9) r = q;
    EXPECT_EQ(r->tipo, c.tipo);
    EXPECT_FALSE(r->cerrado);
    EXPECT_EQ(Puntos(r).size(), c.vertices.size());
  }
}

// ---------------------------------------------------------------- selection

TEST_F(HerramientasRecintos, ClickEligeElMasCercanoYMayusculasAnnade) {
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 6, 6);
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 6.4, 4);
  // 0.2 m from both the element's side and the point object: the element wins the tie.
  Click(6.2, 4);
  EXPECT_EQ(ObtenSeleccionUnica(), r);
  EXPECT_EQ(CuentaPuntosSeleccionados(), 0);
  // Nearer the point: the point alone.
  Click(6.35, 4);
  EXPECT_EQ(CuentaSeleccion(), 0);
  EXPECT_EQ(ObtenPuntoSeleccionadoUnico(), p);
  // With Shift the element is added.
  Click(Px(2, 4), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(ObtenSeleccionUnica(), r);
  EXPECT_EQ(ObtenPuntoSeleccionadoUnico(), p);
  // Empty space: with Shift nothing changes; without it everything is cleared.
  Click(Px(15, 12), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(CuentaSeleccion() + CuentaPuntosSeleccionados(), 2);
  Click(15, 12);
  EXPECT_EQ(CuentaSeleccion() + CuentaPuntosSeleccionados(), 0);
  // A press held 250 ms or more selects nothing.
  Pulsa(Px(2, 4));
  Suelta(Px(2, 4), Qt::LeftButton, Qt::NoModifier, 300);
  EXPECT_EQ(CuentaSeleccion(), 0);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
}

TEST_F(HerramientasRecintos, RectanguloDeSeleccionTomaSoloLoQueEncierra) {
  Recinto *a = AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 4, 4);
  AnnadeRectangulo(RECINTO_OBSTACULO, 5, 2, 9, 4);
  // From (2, 2) to (6, 4): encloses a (its points on the border), cuts the other.
  Pulsa(Px(2, 4));
  Mueve(Px(3, 3), Qt::LeftButton);
  EXPECT_EQ(ventana->ObtenEstado(), E::RectanguloSeleccion);
  Mueve(Px(6, 2), Qt::LeftButton);
  Suelta(Px(6, 2));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_EQ(ObtenSeleccionUnica(), a);
}

// A straight stair 3 m long and 1.2 m wide from (x, y) along x, in the plan's list.
Escalera *Escalera3m(double x, double y) {
  Plano *plano = ObtenPlanoActual();
  if (!plano->escaleras) plano->escaleras = CreaListaEscaleras();
  Escalera *e = CreaEscaleraActual();
  EXPECT_EQ(AnnadePuntoEscaleraActual({x, y}, 1), PUNTO_ESCALERA_OK);
  EXPECT_EQ(AnnadePuntoEscaleraActual({x + 3, y}, 1), PUNTO_ESCALERA_OK);
  EXPECT_EQ(GeneraSegundoLadoEscalera(e, {x + 1, y + 1.2}), SEGUNDO_LADO_OK);
  EXPECT_EQ(RehaceTramosEscalera(e), REHACE_TRAMOS_OK);
  OlvidaEscaleraActual();
  EXPECT_EQ(AnnadeEscalera(plano->escaleras, e), LISTA_OK);
  return e;
}

// Stairs take part in the click and rectangle selections and in the prompt's count, and the
// whole-plan view reaches them.
TEST_F(HerramientasRecintos, EscalerasEnLasSelecciones) {
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 4, 4);
  Escalera *e = Escalera3m(8, 2);
  // 0.1 m from the stair's lower side, 0.3 m from nothing else: the stair.
  Click(9, 1.9);
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 1);
  EXPECT_TRUE(EsEscaleraSeleccionada(e));
  Click(Px(2, 3), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(ObtenSeleccionUnica(), r);
  ventana->PintaSiPendiente();
  EXPECT_EQ(paneles[5], "Número de elementos seleccionados : 2");
  Click(15, 12);
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);
  // A rectangle round the stair only.
  Pulsa(Px(7.5, 4));
  Mueve(Px(8, 3), Qt::LeftButton);
  Mueve(Px(11.5, 1.5), Qt::LeftButton);
  Suelta(Px(11.5, 1.5));
  EXPECT_TRUE(EsEscaleraSeleccionada(e));
  EXPECT_EQ(CuentaSeleccion(), 0);
  // A tool start empties the stair selection too.
  ventana->IniciaCambioOrigen();
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 0);
  ventana->ReiniciaHerramienta();
  // The whole-plan view takes the stair in.
  ventana->MuestraPlanoCompleto();
  EXPECT_GE(ObtenPlanoActual()->vistaDerecha, 11.0);
}

// ---------------------------------------------------------------- move, copy, vertices

TEST_F(HerramientasRecintos, MoverYCopiarUnObstaculo) {
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 4, 4);
  Click(2, 3);
  ASSERT_EQ(ObtenSeleccionUnica(), r);
  Tecla(Qt::Key_M);
  EXPECT_EQ(ventana->ObtenEstado(), E::MoverEspera);
  EXPECT_EQ(paneles[5], "Moviendo Elemento");
  Pulsa(Px(3, 3));
  EXPECT_EQ(ventana->ObtenEstado(), E::MoverArrastre);
  Mueve(Px(5, 4), Qt::LeftButton);
  Suelta(Px(6, 5));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_NEAR(Puntos(r)[0].x, 5, kTol);
  EXPECT_NEAR(Puntos(r)[0].y, 4, kTol);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);

  Click(5, 5);
  ASSERT_EQ(ObtenSeleccionUnica(), r);
  Tecla(Qt::Key_C);
  EXPECT_EQ(paneles[5], "Copiando Elemento");
  Pulsa(Px(6, 6));
  Suelta(Px(10, 6));
  ASSERT_EQ(Recintos().size(), 2u);
  Recinto *copia = ObtenSeleccionUnica();
  ASSERT_NE(copia, nullptr);
  EXPECT_NE(copia, r);
  EXPECT_NEAR(Puntos(copia)[0].x, 9, kTol);
  EXPECT_NEAR(Puntos(r)[0].x, 5, kTol);
}

TEST_F(HerramientasRecintos, MoverUnPuntoLoRedondeaACentimetros) {
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 3.123, 3.456);
  const Plano *plano = ObtenPlanoActual();
  // The offset is the one between the press and the release as the view reads them.
  const double dx =
      PasaXPantallaAPlano(plano, Px(4.05, 4.5).x()) - PasaXPantallaAPlano(plano, Px(3.123, 3.456).x());
  Pulsa(Px(3.123, 3.456));
  Mueve(Px(4, 4), Qt::LeftButton); // a drag from idle over a point object moves it
  EXPECT_EQ(ventana->ObtenEstado(), E::MoverArrastre);
  Suelta(Px(4.05, 4.5));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_DOUBLE_EQ(p->x * 100, std::round(p->x * 100));
  EXPECT_DOUBLE_EQ(p->y * 100, std::round(p->y * 100));
  EXPECT_NEAR(p->x, std::round((3.123 + dx) * 100) / 100, 1e-9);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
}

TEST_F(HerramientasRecintos, ArrastreDeVerticeDeUnaParedMarcaElPlano) {
  Recinto *pared = CreaRecintoPorPuntos(RECINTO_PARED, {{2, 2}, {6, 2}, {6, 6}}, false);
  ListaAnnade(ObtenPlanoActual()->recintos, pared);
  ActualizaPixelesPlano(ObtenPlanoActual());
  ventana->IniciaEdicionRecinto(pared);
  EXPECT_EQ(ventana->ObtenEstado(), E::EdicionVertices);
  Pulsa(Px(6, 2) + QPoint(2, 2)); // 2 pixels away on both axes: picked
  EXPECT_EQ(ventana->ObtenEstado(), E::ArrastreVertice);
  Mueve(Px(7, 3), Qt::LeftButton);
  Suelta(Px(8, 1));
  EXPECT_EQ(ventana->ObtenEstado(), E::EdicionVertices);
  EXPECT_NEAR(Puntos(pared)[1].x, 8, kTol);
  EXPECT_NEAR(Puntos(pared)[1].y, 1, kTol);
  EXPECT_EQ(pared->pixeles[1].x, Px(8, 1).x());
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  Click(Px(4, 10), Qt::RightButton);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_EQ(ventana->ObtenRecintoEdicion(), nullptr);
}

// An imported drawing element keeps its points in its store's slot, with no point list: editing it
// gives it one, and its vertices are then picked and dragged as any element's.
TEST_F(HerramientasRecintos, ArrastreDeVerticeDeUnElementoDelDibujo) {
  AlmacenRecintos almacen;
  Recinto *dibujo = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 3);
  ASSERT_NE(dibujo, nullptr);
  for (const Punto &p : {Punto{2, 2}, Punto{6, 2}, Punto{6, 6}})
    ASSERT_TRUE(AnnadePuntoARecinto(dibujo, p.x, p.y));
  dibujo->numPuntos = 3;
  ListaAnnade(ObtenPlanoActual()->recintos, dibujo);
  ActualizaPixelesPlano(ObtenPlanoActual());
  ASSERT_EQ(dibujo->puntos, nullptr);
  ventana->IniciaEdicionRecinto(dibujo);
  EXPECT_EQ(ventana->ObtenEstado(), E::EdicionVertices);
  ASSERT_NE(dibujo->puntos, nullptr);
  Pulsa(Px(6, 2) + QPoint(2, 2));
  EXPECT_EQ(ventana->ObtenEstado(), E::ArrastreVertice);
  Mueve(Px(7, 3), Qt::LeftButton);
  Suelta(Px(8, 1));
  EXPECT_NEAR(Puntos(dibujo)[1].x, 8, kTol);
  EXPECT_NEAR(Puntos(dibujo)[1].y, 1, kTol);
  EXPECT_EQ(Puntos(dibujo)[2].x, 6);
  Click(Px(4, 10), Qt::RightButton);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
}

TEST_F(HerramientasRecintos, VerticeA3PixelesNoSeElige) {
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 6, 6);
  ventana->IniciaEdicionRecinto(r);
  EXPECT_EQ(ventana->SeleccionaVerticeRecinto(POINT{Px(2, 2).x() + 3, Px(2, 2).y()}), nullptr);
  Punto *v = ventana->SeleccionaVerticeRecinto(POINT{Px(2, 2).x() + 2, Px(2, 2).y() - 2});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->x, 2);
  EXPECT_EQ(v->y, 2);
}

// Deleting a vertex that leaves one point takes the element out of the plan and ends the edit:
// nothing goes on over the freed element.
TEST_F(HerramientasRecintos, BorrarVerticeQueDejaUnPuntoQuitaElElementoYTerminaLaEdicion) {
  Recinto *pared = CreaRecintoPorPuntos(RECINTO_PARED, {{2, 2}, {6, 2}}, false);
  ListaAnnade(ObtenPlanoActual()->recintos, pared);
  ActualizaPixelesPlano(ObtenPlanoActual());
  Click(4, 2);
  ASSERT_EQ(ObtenSeleccionUnica(), pared);
  ventana->IniciaEdicionRecinto(pared);
  Pulsa(Px(6, 2));
  Suelta(Px(6, 2));
  ASSERT_NE(ventana->ObtenVerticeRecinto(), nullptr);
  // The vertex menu offers "Borrar Punto" now that a vertex is picked.
  Pulsa(Px(4, 2), Qt::RightButton);
  ASSERT_EQ(ventana->ObtenMenuMostrado(), ventana->menuRecEdi);
  EXPECT_TRUE(ventana->menuRecEdiBorraPunto->isEnabled());
  ventana->menuRecEdi->hide();
  ventana->menuRecEdiBorraPunto->trigger();
  EXPECT_TRUE(Recintos().empty());
  EXPECT_EQ(ventana->ObtenRecintoEdicion(), nullptr);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_EQ(CuentaSeleccion(), 0);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  ventana->PintaSiPendiente();
  Mueve(Px(5, 5));
}

// ---------------------------------------------------------------- scale and origin

TEST_F(HerramientasRecintos, CambioDeEscalaConUnSegmentoMedido) {
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 1, 1, 3, 2);
  ventana->IniciaCambioEscala();
  EXPECT_EQ(ventana->ObtenEstado(), E::EscalaPrimerPunto);
  Click(2, 5);
  EXPECT_EQ(ventana->ObtenEstado(), E::EscalaUltimoPunto);
  QString propuesta;
  QTimer::singleShot(0, [&propuesta] {
    auto *d = qobject_cast<TFormEscala *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    propuesta = d->edLongitud->text();
    d->edLongitud->setText(QStringLiteral("8"));
    d->bitbtAceptar->click();
  });
  Click(6, 5); // 4 m measured, 8 m typed: everything doubles
  EXPECT_EQ(propuesta, QStringLiteral("4.00"));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_NEAR(Puntos(r)[0].x, 2, 1e-6);
  EXPECT_NEAR(Puntos(r)[2].x, 6, 1e-6);
  EXPECT_NEAR(Puntos(r)[2].y, 4, 1e-6);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);

  // Cancelling changes nothing but ends the tool.
  ventana->IniciaCambioEscala();
  Click(2, 5);
  QTimer::singleShot(0, [] {
    auto *d = qobject_cast<TFormEscala *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->bitbtCancelar->click();
  });
  Click(6, 5);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_NEAR(Puntos(r)[2].x, 6, 1e-6);
}

// A scale step that would take the plan's view beyond the largest measure a plan file holds is
// refused with a message giving it; the plan stays as it was, and is saved and opened again.
TEST_F(HerramientasRecintos, CambioDeEscalaMasAllaDelLimiteSeRechaza) {
  PonVista(10000, 15, 10020, 0);
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 10001, 1, 10003, 2);
  const double escala = ObtenPlanoActual()->escala;
  LimpiaCajasMostradas();
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
  ventana->IniciaCambioEscala();
  Click(10002, 5);
  QTimer::singleShot(0, [] {
    auto *d = qobject_cast<TFormEscala *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->edLongitud->setText(QStringLiteral("1000000000000"));
    d->bitbtAceptar->click();
  });
  Click(10006, 5); // 4 m measured, 1e12 typed: the view's left edge would be at 2.5e15
  PonGanchoCajaMensaje(nullptr);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("1e+15"), std::string::npos);
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo & MB_ICONEXCLAMATION, static_cast<uint32_t>(MB_ICONEXCLAMATION));
  EXPECT_EQ(Puntos(r)[0].x, 10001);
  EXPECT_EQ(ObtenPlanoActual()->escala, escala);
  EXPECT_EQ(ObtenPlanoActual()->vistaIzquierda, 10000);

  const std::filesystem::path ruta = CarpetaPrueba() / "escalado.pln";
  ASSERT_EQ(GuardaPlano(ObtenPlanoActual(), ruta), GUARDA_PLANO_OK);
  Plano leido;
  EXPECT_EQ(CargaPlano(&leido, ruta), CARGA_PLANO_OK);
  LiberaContenidoPlano(&leido);
}

// The scale step is judged on the whole plan, not on the view: a wall far outside the view that the
// factor would take past the largest measure a plan file holds refuses it, with the limit given,
// the plan unchanged; fitted to the whole plan afterwards, the plan is still saved and opened.
TEST_F(HerramientasRecintos, CambioDeEscalaSeJuzgaSobreTodoElPlanoNoSoloLaVista) {
  Recinto *cerca = AnnadeRectangulo(RECINTO_OBSTACULO, 1, 1, 3, 2);
  Recinto *lejos = AnnadeRecinto(RECINTO_PARED, {{1.02e14, 1}, {1.02e14, 2}}, false);
  const double escala = ObtenPlanoActual()->escala;
  LimpiaCajasMostradas();
  PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
  ventana->IniciaCambioEscala();
  Click(2, 5);
  QTimer::singleShot(0, [] {
    auto *d = qobject_cast<TFormEscala *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->edLongitud->setText(QStringLiteral("40"));
    d->bitbtAceptar->click();
  });
  Click(6, 5); // 4 m measured, 40 typed: the view would be 200 m wide, the wall at 1.02e15 m
  PonGanchoCajaMensaje(nullptr);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto,
            "Este cambio de escala llevaría el plano más allá de 1e+15 m, la mayor "
            "medida que guarda un plano.\n\nNo se ha cambiado la escala.");
  EXPECT_EQ(Puntos(lejos)[0].x, 1.02e14);
  EXPECT_EQ(Puntos(cerca)[0].x, 1);
  EXPECT_EQ(ObtenPlanoActual()->escala, escala);
  EXPECT_EQ(ObtenPlanoActual()->vistaDerecha, 20);

  ventana->MuestraPlanoCompleto();
  EXPECT_GT(ObtenPlanoActual()->vistaDerecha, 1.02e14);
  const std::filesystem::path ruta = CarpetaPrueba() / "escalado.pln";
  ASSERT_EQ(GuardaPlano(ObtenPlanoActual(), ruta), GUARDA_PLANO_OK);
  Plano leido;
  EXPECT_EQ(CargaPlano(&leido, ruta), CARGA_PLANO_OK);
  LiberaContenidoPlano(&leido);
}

class OrigenRecintos : public HerramientasRecintos {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HerramientasRecintos::SetUp());
    const char *id = ObtenPlanoActual()->identificador;
    Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CoordenadaX, CoordenadaY) "
            "VALUES ('L1', ?, 1.5, 2.5)",
            {std::string(id)});
    char codigo[kTamCodigoTramoProducto];
    ASSERT_EQ(CreaTramoProducto(codigo, id, "KB", "BALIZA", 4, 3, nullptr, 2.5), 0);
    ASSERT_EQ(m().InsertaVerticeTramo(codigo, -1, 2.0, 3.0), 0);
  }
  static std::string Luminaria() {
    return Texto("SELECT CoordenadaX || ',' || CoordenadaY FROM PRODUCTOSUTILIZADOS WHERE IdColocado = 'L1'");
  }
  static std::string Tramo() { return Texto("SELECT X || ',' || Y FROM TRAMOSPRODUCTOSPOLILINEAS"); }
};

TEST_F(OrigenRecintos, NuevoOrigenRestaElPuntoDeTodo) {
  Recinto *r = AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  const QPoint antes = Px(10, 10);
  ventana->IniciaCambioOrigen();
  EXPECT_EQ(ventana->ObtenEstado(), E::NuevoOrigen);
  Click(4.25, 7.5);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_NEAR(Puntos(r)[0].x, -4.25, kTol);
  EXPECT_NEAR(Puntos(r)[0].y, -7.5, kTol);
  EXPECT_EQ(Luminaria(), "-2.75,-5.0");
  EXPECT_EQ(Tramo(), "-2.25,-4.5");
  EXPECT_EQ(Px(10 - 4.25, 10 - 7.5), antes); // the picture does not move
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
}

// Memory short for the point list an imported drawing element needs once the new scale or origin
// takes its points beyond its store's range: the program says so, and the plan, its runs and its
// luminaires stay as they were (no element half-way). A drawing that reaches that far is beyond
// what a plan file holds, so the change of scale is refused for that first, as plainly.
TEST_F(OrigenRecintos, SinMemoriaNiLaEscalaNiElOrigenCambianNada) {
  constexpr double kLejos = std::numeric_limits<float>::max();
  AlmacenRecintos almacen;
  Recinto *r = AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  Recinto *lejos = almacen.CreaRecinto(RECINTO_DIBUJO_DXF, 2);
  ASSERT_TRUE(AnnadePuntoARecinto(lejos, 0, 0) && AnnadePuntoARecinto(lejos, kLejos, 0));
  ASSERT_EQ(ListaAnnade(ObtenPlanoActual()->recintos, lejos), LISTA_OK);
  Plano *plano = ObtenPlanoActual();
  plano->modificado = 0;
  const double escala = plano->escala;
  const std::string luminaria = Luminaria(), tramo = Tramo();
  auto nadaCambio = [&](const char *que, const std::string &caja) {
    SCOPED_TRACE(que);
    EXPECT_EQ(cajas, std::vector<std::string>{caja});
    EXPECT_NEAR(Puntos(r)[2].x, 10, kTol);
    EXPECT_NEAR(Puntos(r)[2].y, 10, kTol);
    EXPECT_EQ(lejos->puntos, nullptr);
    EXPECT_EQ(Luminaria(), luminaria);
    EXPECT_EQ(Tramo(), tramo);
    EXPECT_EQ(plano->escala, escala);
    EXPECT_EQ(plano->modificado, 0);
    cajas.clear();
  };

  ventana->IniciaCambioEscala();
  Click(2, 5);
  QTimer::singleShot(0, [] {
    auto *d = qobject_cast<TFormEscala *>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->edLongitud->setText(QStringLiteral("8")); // 4 m measured: everything doubles
    ListaSimulaFaltaMemoria(1);
    d->bitbtAceptar->click();
  });
  Click(6, 5);
  ListaSimulaFaltaMemoria(0);
  nadaCambio("scale",
             "Este cambio de escala llevaría el plano más allá de 1e+15 m, la mayor medida que guarda "
             "un plano.\n\nNo se ha cambiado la escala.");

  ListaSimulaFaltaMemoria(1);
  ventana->DesplazaOrigen({-1e54, 0});
  ListaSimulaFaltaMemoria(0);
  nadaCambio("origin", TextoCadena(20));
}

// Adding an area left of the others moves the plan, its runs and its luminaires, in memory and in
// the database, so that the lower-left corner of the areas is (0, 0); the picture stays.
TEST_F(OrigenRecintos, AreaNuevaALaIzquierdaMueveElOrigen) {
  PonVista(-5, 15, 15, 0);
  Recinto *a = AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  const QPoint esquina = Px(0, 0);
  ventana->IniciaCreacionElemento(RECINTO_AREA, 0);
  Click(-3, 2);
  Click(-1, 4);
  ASSERT_EQ(Recintos().size(), 2u);
  EXPECT_NEAR(Puntos(a)[0].x, 3, 1e-9);
  EXPECT_NEAR(Puntos(a)[0].y, 0, 1e-9);
  EXPECT_EQ(Luminaria(), "4.5,2.5");
  EXPECT_EQ(Tramo(), "5.0,3.0");
  Punto esquinaAreas{-1, -1};
  EsquinaInferiorRecintos(ObtenPlanoActual(), &esquinaAreas);
  EXPECT_NEAR(esquinaAreas.x, 0, 1e-9);
  EXPECT_NEAR(esquinaAreas.y, 0, 1e-9);
  EXPECT_EQ(Px(3, 0), esquina);
  // An obstacle further left does not move anything.
  ventana->IniciaCreacionElemento(RECINTO_OBSTACULO, 0);
  Click(-1, 1);
  Click(-0.5, 2);
  EXPECT_NEAR(Puntos(a)[0].x, 3, 1e-9);
}

// The run's vertices in pixels, in their order.
TEST_F(OrigenRecintos, PixelesDeUnTramo) {
  const std::string codigo = Texto("SELECT CodTramoProducto FROM TRAMOSPRODUCTOSPOLILINEAS");
  ASSERT_EQ(m().InsertaVerticeTramo(codigo.c_str(), -1, 5.0, 1.0), 0);
  POINT p[2] = {};
  EXPECT_EQ(ventana->ObtenPixelesTramoProducto(codigo.c_str(), p), 2);
  EXPECT_EQ(p[0].x, Px(2, 3).x());
  EXPECT_EQ(p[0].y, Px(2, 3).y());
  EXPECT_EQ(p[1].x, Px(5, 1).x());
  EXPECT_EQ(p[1].y, Px(5, 1).y());
  EXPECT_EQ(ventana->ObtenPixelesTramoProducto("NINGUNO", p), 0);
}

// The point menu's Vertical and Horizontal set the measuring plane and mark the plan.
TEST_F(HerramientasRecintos, PlanoDeMedidaDesdeElMenuDelPunto) {
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 10, 10);
  Click(10, 10);
  Pulsa(Px(10, 10), Qt::RightButton);
  ASSERT_EQ(ventana->ObtenMenuMostrado(), ventana->menuPtoSeg);
  ventana->menuPtoSeg->hide();
  ventana->menuPtoSegVertical->trigger();
  EXPECT_TRUE(EsNormalPuntoVertical(p));
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  Pulsa(Px(10, 10), Qt::RightButton);
  EXPECT_TRUE(ventana->menuPtoSegVertical->isChecked());
  ventana->menuPtoSeg->hide();
  ventana->menuPtoSegHorizontal->trigger();
  EXPECT_FALSE(EsNormalPuntoVertical(p));
}

// ---------------------------------------------------------------- point objects and exits

// A safety point clicked off every floor is refused with its warning and the tool waits; on the
// floor it is placed at whole centimetres and the tool ends.
TEST_F(HerramientasRecintos, PuntoDeSeguridadSoloSobreUnSuelo) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  ventana->IniciaColocacionPunto(PUNTO_SEGURIDAD);
  EXPECT_EQ(ventana->ObtenEstado(), E::ColocacionPunto);
  EXPECT_EQ(paneles[5], "Elige el Punto de colocación del Punto de Seguridad");
  Click(15, 5);
  EXPECT_EQ(ventana->ObtenEstado(), E::ColocacionPunto);
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0], TextoCadena(392));
  EXPECT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->puntosSeguridad), 0);
  EXPECT_EQ(ventana->ObtenTrazador(), nullptr);
  Click(Px(4.02, 6.03) + QPoint(0, 0));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->puntosSeguridad), 1);
  const auto *p =
      static_cast<const PuntoSeguridad *>(ListaObtenElemento(ObtenPlanoActual()->puntosSeguridad, 1));
  EXPECT_DOUBLE_EQ(p->x * 100, std::round(p->x * 100));
  EXPECT_DOUBLE_EQ(p->y * 100, std::round(p->y * 100));
  EXPECT_NEAR(p->x, 4.0, 0.03);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  EXPECT_EQ(ventana->ObtenTrazador(), nullptr);
}

// With signage on: H starts a habitual exit, refused off the floors, placed on them; a drag from
// idle over it moves it by the drag, unrounded.
TEST_F(HerramientasRecintos, SalidasSeColocanYSeArrastran) {
  Proyecto *proyecto = ObtenProyecto();
  proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
  proyecto->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  if (!ObtenPlanoActual()->salidas) ObtenPlanoActual()->salidas = CreaListaSalidas();
  Tecla(Qt::Key_H);
  EXPECT_EQ(ventana->ObtenEstado(), E::ColocacionSalida);
  Click(15, 5);
  EXPECT_EQ(ventana->ObtenEstado(), E::ColocacionSalida);
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0], TextoCadena(1814));
  Click(5, 5);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  ASSERT_EQ(CuentaSalidas(ObtenPlanoActual()), 1);
  Salida *s = static_cast<Salida *>(ListaObtenElemento(ObtenPlanoActual()->salidas, 1));
  EXPECT_EQ(s->tipo, 0);
  const Punto antes{s->x, s->y};
  Pulsa(Px(5, 5));
  Mueve(Px(6, 6), Qt::LeftButton);
  EXPECT_EQ(ventana->ObtenEstado(), E::MoverSalidas);
  EXPECT_EQ(paneles[5], TextoCadena(1457));
  Suelta(Px(7, 6));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  const Plano *plano = ObtenPlanoActual();
  EXPECT_NEAR(s->x - antes.x,
              PasaXPantallaAPlano(plano, Px(7, 6).x()) - PasaXPantallaAPlano(plano, Px(5, 5).x()), 1e-9);
  EXPECT_NEAR(s->y - antes.y,
              PasaYPantallaAPlano(plano, Px(7, 6).y()) - PasaYPantallaAPlano(plano, Px(5, 5).y()), 1e-9);
  EXPECT_EQ(CuentaSalidasSeleccionadas(), 0);
  EXPECT_EQ(cajas.size(), 1u); // inside: no warning
}

// A right click on the exit that is the selection opens its menu ("Editar", "Duplicar", "Borrar
// (Supr.)"), leaving it selected: Editar opens the exit editor, Duplicar starts placing an exit of
// its type (Borrar is the work area's delete). A right click on an exit not selected shows no menu.
TEST_F(HerramientasRecintos, MenuDeLaSalidaSeleccionada) {
  Proyecto *proyecto = ObtenProyecto();
  proyecto->sennalizacion = new IndicadorSennalizacion{4, 1};
  proyecto->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  if (!ObtenPlanoActual()->salidas) ObtenPlanoActual()->salidas = CreaListaSalidas();
  int editores = 0;
  AccionesSalidas acciones;
  acciones.editaSalida = [&editores](Salida *) {
    ++editores;
    return 2; // cancelled
  };
  PonAccionesSalidas(acciones);
  Tecla(Qt::Key_G); // an emergency exit
  Click(5, 5);
  ASSERT_EQ(CuentaSalidas(ObtenPlanoActual()), 1);
  // Presses at one point further apart than a double click, which the test's events would make.
  auto pausa = [] { QTest::qWait(QApplication::doubleClickInterval() + 50); };
  // The press pops the menu up, which then takes the release.
  auto derecho = [this, pausa] {
    pausa();
    Pulsa(Px(5, 5), Qt::RightButton);
    QMenu *m = ventana->ObtenMenuMostrado();
    if (m) m->hide();
    return m;
  };
  (void)VaciaSeleccionSalidas();
  EXPECT_EQ(derecho(), nullptr) << "not selected: no menu";
  pausa();
  Click(5, 5);
  ASSERT_EQ(CuentaSalidasSeleccionadas(), 1);
  QMenu *m = derecho();
  ASSERT_EQ(m, ventana->menuSalida);
  EXPECT_EQ(CuentaSalidasSeleccionadas(), 1) << "the menu keeps the selection";
  const QList<QAction *> items = m->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text().toStdString(), TextoCadena(1460));
  EXPECT_EQ(items[1]->text().toStdString(), TextoCadena(1461));
  EXPECT_EQ(items[2]->text().toStdString(), TextoCadena(1462));
  EXPECT_FALSE(items[1]->icon().isNull()) << "Duplicar shows the exit type's glyph";
  EXPECT_FALSE(items[2]->icon().isNull()) << "Borrar shows the delete glyph, with or without a desktop theme";
  ventana->menuSalidaEditar->trigger();
  EXPECT_EQ(editores, 1);
  ventana->menuSalidaDuplicar->trigger();
  EXPECT_EQ(ventana->ObtenEstado(), E::ColocacionSalida);
  EXPECT_EQ(ventana->ObtenTipoSalida(), 1);
  pausa();
  Click(7, 7);
  EXPECT_EQ(CuentaSalidas(ObtenPlanoActual()), 2) << "an exit duplicated";
  PonAccionesSalidas({});
}

// ---------------------------------------------------------------- zoom and pan

TEST_F(HerramientasRecintos, VentanaDeZoomConservaElAspecto) {
  ventana->resize(400, 300);
  PonVista(0, 15, 20, 0);
  ventana->IniciaZoomVentana();
  EXPECT_EQ(ventana->ObtenEstadoZoom(), 1);
  EXPECT_EQ(paneles[5], "Fija el primer vértice la ventana de zoom haciendo click");
  Click(QPoint(100, 100));
  EXPECT_EQ(ventana->ObtenEstadoZoom(), 2);
  const Plano *plano = ObtenPlanoActual();
  const double x0 = PasaXPantallaAPlano(plano, 100), y0 = PasaYPantallaAPlano(plano, 100);
  const double x1 = PasaXPantallaAPlano(plano, 300), y1 = PasaYPantallaAPlano(plano, 250);
  Mueve(QPoint(300, 120));
  Click(QPoint(300, 120));
  EXPECT_EQ(ventana->ObtenEstadoZoom(), 0);
  EXPECT_NEAR(plano->vistaIzquierda, x0, kTol);
  EXPECT_NEAR(plano->vistaArriba, y0, kTol);
  EXPECT_NEAR(plano->vistaDerecha, x1, kTol);
  EXPECT_NEAR(plano->vistaAbajo, y1, kTol);

  // Zoom out: the same rectangle doubles width and height.
  const double w = plano->vistaDerecha - plano->vistaIzquierda, h = plano->vistaArriba - plano->vistaAbajo;
  Tecla(Qt::Key_Z, Qt::ShiftModifier);
  EXPECT_EQ(ventana->ObtenEstadoZoom(), 3);
  Click(QPoint(100, 100));
  Click(QPoint(300, 250));
  EXPECT_EQ(ventana->ObtenEstadoZoom(), 0);
  EXPECT_NEAR(plano->vistaDerecha - plano->vistaIzquierda, 2 * w, 1e-9);
  EXPECT_NEAR(plano->vistaArriba - plano->vistaAbajo, 2 * h, 1e-9);
}

TEST_F(HerramientasRecintos, VentanaDeZoomSinExtensionEspera) {
  ventana->IniciaZoomVentana();
  Click(QPoint(100, 100));
  const double antes = ObtenPlanoActual()->vistaIzquierda;
  Click(QPoint(100, 200)); // same column: ignored
  EXPECT_EQ(ventana->ObtenEstadoZoom(), 2);
  EXPECT_EQ(ObtenPlanoActual()->vistaIzquierda, antes);
  Click(QPoint(100, 200), Qt::RightButton);
  EXPECT_EQ(ventana->ObtenEstadoZoom(), 0);
}

TEST_F(HerramientasRecintos, FlechasDesplazanUnDecimoRedondeadoAMetros) {
  struct Caso {
    double ancho;
    Qt::Key tecla;
    double dx, dy;
  };
  for (const Caso &c :
       {Caso{7.3, Qt::Key_Left, -1, 0}, Caso{123, Qt::Key_Left, -13, 0}, Caso{7.3, Qt::Key_Right, 1, 0},
        Caso{20, Qt::Key_Up, 0, 2}, Caso{20, Qt::Key_Down, 0, -2}}) {
    SCOPED_TRACE(c.ancho);
    PonVista(0, c.ancho, c.ancho, 0);
    Tecla(c.tecla);
    const Plano *p = ObtenPlanoActual();
    EXPECT_NEAR(p->vistaIzquierda, c.dx, kTol);
    EXPECT_NEAR(p->vistaDerecha, c.ancho + c.dx, kTol);
    EXPECT_NEAR(p->vistaAbajo, c.dy, kTol);
    EXPECT_NEAR(p->vistaArriba, c.ancho + c.dy, kTol);
  }
}

// ---------------------------------------------------------------- right button and Escape

TEST_F(HerramientasRecintos, BotonDerechoYEscapeVuelvenAlEstadoQueToca) {
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 6, 6);
  struct Caso {
    const char *nombre;
    std::function<void()> prepara;
    E esperado;
  };
  const std::vector<Caso> casos = {
      {"3", [&] { ventana->IniciaCreacionElemento(1, 0); }, E::Reposo},
      {"4", [&] { ventana->IniciaCreacionElemento(1, 0), Click(8, 8); }, E::Reposo},
      {"5", [&] { ventana->IniciaCreacionElemento(1, 1); }, E::Reposo},
      {"6", [&] { ventana->IniciaCreacionElemento(1, 1), Click(8, 8); }, E::Reposo},
      {"7", [&] { ventana->IniciaCreacionElemento(1, 2); }, E::Reposo},
      {"8 with one vertex", [&] { ventana->IniciaCreacionElemento(1, 2), Click(8, 8); },
       E::PoligonoPrimerVertice},
      {"12", [&] { ventana->IniciaCambioEscala(); }, E::Reposo},
      {"13", [&] { ventana->IniciaCambioEscala(), Click(8, 8); }, E::Reposo},
      {"14", [&] { ventana->IniciaCambioOrigen(); }, E::Reposo},
      {"15", [&] { SeleccionaSoloRecinto(r), ventana->IniciaMover(); }, E::Reposo},
      {"17", [&] { ventana->IniciaEdicionRecinto(r); }, E::Reposo},
      {"19", [&] { ventana->IniciaColocacionPunto(0); }, E::Reposo},
  };
  for (bool escape : {false, true})
    for (const Caso &c : casos) {
      SCOPED_TRACE(testing::Message() << c.nombre << (escape ? " Esc" : " right button"));
      c.prepara();
      if (escape) {
        QCursor::setPos(ventana->mapToGlobal(Px(9, 9)));
        Tecla(Qt::Key_Escape);
      } else {
        Click(Px(9, 9), Qt::RightButton);
      }
      EXPECT_EQ(ventana->ObtenEstado(), c.esperado);
      EXPECT_FALSE(ventana->EstaMidiendo() && c.esperado == E::Reposo);
      if (c.esperado != E::Reposo) ventana->ReiniciaHerramienta();
      DescartaRecintoEnCurso();
    }
  EXPECT_EQ(CuentaSeleccion(), 0); // the move's element was deselected
}

// ---------------------------------------------------------------- XOR feedback

// The rubber bands are erased by drawing them again: after a round trip the picture is the one
// before, pixel for pixel.
TEST_F(HerramientasRecintos, RealimentacionXORSeBorraExactamente) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 12, 10);
  AnnadeRectangulo(RECINTO_OBSTACULO, 3, 3, 5, 8);
  struct Caso {
    uint8_t forma;
    int vertices;
  };
  for (const Caso &c : {Caso{0, 1}, Caso{1, 1}, Caso{2, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.forma));
    ventana->IniciaCreacionElemento(RECINTO_OBSTACULO, c.forma);
    ventana->PintaSiPendiente();
    const std::vector<uint32_t> antes = Bufer();
    const QPoint vertices[] = {Px(2, 2), Px(9, 4), Px(7, 9)};
    for (int i = 0; i < c.vertices; ++i) {
      Click(vertices[i]);
      for (const QPoint m : {Px(4, 6), Px(11, 2), Px(3.3, 9.1), Px(8, 8)}) Mueve(m);
    }
    EXPECT_NE(Bufer(), antes);
    for (int i = 0; i < c.vertices; ++i) Click(Px(8, 8), Qt::RightButton);
    EXPECT_TRUE(Bufer() == antes);
    ventana->ReiniciaHerramienta();
  }
}

// ---------------------------------------------------------------- menus

TEST_F(HerramientasRecintos, MenuSoloParaElObjetoSeleccionadoUnico) {
  Recinto *a = AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 4, 4);
  AnnadeRectangulo(RECINTO_OBSTACULO, 6, 2, 8, 4);
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 10, 10);
  // Not selected: the selection is cleared and no menu.
  Pulsa(Px(2, 3), Qt::RightButton);
  EXPECT_EQ(ventana->ObtenMenuMostrado(), nullptr);
  Click(2, 3);
  Pulsa(Px(2, 3), Qt::RightButton);
  ASSERT_EQ(ventana->ObtenMenuMostrado(), ventana->menuRec);
  ventana->menuRec->hide();
  ventana->menuRecEditar->trigger();
  EXPECT_EQ(ventana->ObtenEstado(), E::EdicionVertices);
  EXPECT_EQ(ventana->ObtenRecintoEdicion(), a);
  Pulsa(Px(3, 4), Qt::RightButton);
  ASSERT_EQ(ventana->ObtenMenuMostrado(), ventana->menuRecEdi);
  EXPECT_FALSE(ventana->menuRecEdiBorraPunto->isEnabled()); // no vertex picked yet
  ventana->menuRecEdi->hide();
  ventana->menuRecEdiTerminar->trigger();
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  // Two elements selected: no single selection, no menu, and the selection goes.
  Click(2, 3);
  Click(Px(6, 3), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(CuentaSeleccion(), 2);
  Pulsa(Px(6, 3), Qt::RightButton);
  EXPECT_EQ(ventana->ObtenMenuMostrado(), nullptr);
  EXPECT_EQ(CuentaSeleccion(), 0);
  // A selected point object: its menu with the check of its measuring plane.
  Click(10, 10);
  ASSERT_EQ(ObtenPuntoSeleccionadoUnico(), p);
  Pulsa(Px(10, 10), Qt::RightButton);
  ASSERT_EQ(ventana->ObtenMenuMostrado(), ventana->menuPtoSeg);
  EXPECT_TRUE(ventana->menuPtoSegHorizontal->isChecked());
  EXPECT_FALSE(ventana->menuPtoSegVertical->isChecked());
  ventana->menuPtoSeg->hide();
}

TEST_F(HerramientasRecintos, TeclasDuranteUnaHerramienta) {
  Recinto *r = AnnadeRectangulo(RECINTO_OBSTACULO, 2, 2, 4, 4);
  ventana->IniciaCreacionElemento(RECINTO_OBSTACULO, 2);
  Tecla(Qt::Key_M); // nothing selected: no move
  EXPECT_EQ(ventana->ObtenEstado(), E::PoligonoPrimerVertice);
  SeleccionaSoloRecinto(r);
  Tecla(Qt::Key_M);
  EXPECT_EQ(ventana->ObtenEstado(), E::MoverEspera);
  Tecla(Qt::Key_P);
  EXPECT_EQ(ventana->ObtenEstado(), E::PoligonoPrimerVertice);
  EXPECT_EQ(ventana->ObtenTipoElemento(), RECINTO_PARED);
  Tecla(Qt::Key_Z);
  EXPECT_EQ(ventana->ObtenEstadoZoom(), 1);
  EXPECT_EQ(ventana->ObtenEstado(), E::PoligonoPrimerVertice); // the tool stays under the zoom
}

} // namespace

// ---------------------------------------------------------------- stairs

namespace {

TEST_F(HerramientasRecintos, EscaleraDibujadaConSuContornoYSuAnchoEntraEnElPlano) {
  ObtenPlanoActual()->alturaTecho = 2.5;
  ObtenPlanoActual()->modificado = 0;
  ventana->IniciaCreacionEscalera();
  EXPECT_EQ(ventana->ObtenEstado(), E::EscaleraPrimerVertice);
  Click(2, 2);
  EXPECT_EQ(ventana->ObtenEstado(), E::EscaleraSiguientes);
  DobleClick(Px(12, 2));
  ASSERT_EQ(ventana->ObtenEstado(), E::EscaleraAncho);
  Mueve(Px(8, 4));
  Click(8, 4);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_EQ(ObtenEscaleraActual(), nullptr);
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 1);
  auto *e = static_cast<Escalera *>(ListaObtenPrimero(ObtenPlanoActual()->escaleras));
  EXPECT_NEAR(e->ancho, 2.0, kTol);
  EXPECT_NEAR(PuntoLadoEscalera(e, 2, 0)->y, 4.0, kTol);
  // A flight of 10 m: round(10 / 0.3) = 33 steps, its tread and the ceiling's height shared out.
  EXPECT_EQ(e->peldannos, 33);
  EXPECT_NEAR(e->altura, 2.5, kTol);
  EXPECT_NEAR(e->huella, 10.0 / 33, kTol);
  EXPECT_NEAR(e->contrahuella, 2.5 / 33, kTol);
  EXPECT_EQ(ListaObtenNumElementos(e->tramos), 3);
  EXPECT_TRUE(EsEscaleraSeleccionada(e));
  EXPECT_EQ(CuentaEscalerasSeleccionadas(), 1);
  EXPECT_NE(ObtenPlanoActual()->modificado, 0);
  EXPECT_TRUE(cajas.empty());
  // The stair editor opened on it and was cancelled: the stair stays as drawn.
  EXPECT_EQ(editoresEscalera, 1);

  // Accepted, from the stair's menu: the edited copy takes its place under a new identifier.
  respuestaEditorEscalera = 1;
  const std::string antes = e->identificador;
  ventana->menuEscaleraEditarDatosClick();
  EXPECT_EQ(editoresEscalera, 2);
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 1);
  auto *editada = static_cast<Escalera *>(ListaObtenPrimero(ObtenPlanoActual()->escaleras));
  EXPECT_NE(std::string(editada->identificador), antes);
  EXPECT_EQ(editada->peldannos, 33);
  EXPECT_TRUE(EsEscaleraSeleccionada(editada));
}

TEST_F(HerramientasRecintos, EscaleraDeUnSoloVerticeNoSeCreaYElBotonDerechoQuitaVertices) {
  ventana->IniciaCreacionEscalera();
  DobleClick(Px(2, 2));
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0], "No ha marcado un mínimo de 2 vértices.\nNo se creará la Escalera.");
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_EQ(ObtenEscaleraActual(), nullptr);
  EXPECT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), -1);

  ventana->IniciaCreacionEscalera();
  Click(2, 2);
  Click(6, 2);
  ASSERT_EQ(NumVerticesEscalera(ObtenEscaleraActual()), 2);
  Click(Px(6, 2), Qt::RightButton);
  EXPECT_EQ(NumVerticesEscalera(ObtenEscaleraActual()), 1);
  EXPECT_EQ(ventana->ObtenEstado(), E::EscaleraSiguientes);
  Click(Px(6, 2), Qt::RightButton);
  EXPECT_EQ(ObtenEscaleraActual(), nullptr);
  EXPECT_EQ(ventana->ObtenEstado(), E::EscaleraPrimerVertice);
  // The right button with no vertex ends the tool as a contour too short.
  Click(Px(6, 2), Qt::RightButton);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  // Escaping the width step drops the stair being drawn.
  ventana->IniciaCreacionEscalera();
  Click(2, 2);
  DobleClick(Px(6, 2));
  ASSERT_EQ(ventana->ObtenEstado(), E::EscaleraAncho);
  Click(Px(6, 4), Qt::RightButton);
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_EQ(ObtenEscaleraActual(), nullptr);
}

TEST_F(HerramientasRecintos, EscaleraSeDuplicaSeMueveSeGiraYSeBorra) {
  Escalera *e = DibujaEscalera();
  ASSERT_NE(e, nullptr);
  // Duplicated by a press 100 pixels (5 m) right of where the duplication began: 6 m right and
  // 1 m up (20 pixels each way).
  const QPoint inicio = EmpiezaDuplicacionEscalera();
  ASSERT_EQ(ventana->ObtenEstado(), E::DuplicarEscalera);
  Mueve(inicio + QPoint(100, 0));
  Pulsa(inicio + QPoint(100, 0));
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 2);
  auto *copia = static_cast<Escalera *>(ListaObtenUltimo(ObtenPlanoActual()->escaleras));
  EXPECT_NE(std::string(copia->identificador), std::string(e->identificador));
  EXPECT_NEAR(PuntoLadoEscalera(copia, 1, 0)->x, 2 + 6.0, kTol);
  EXPECT_NEAR(PuntoLadoEscalera(copia, 1, 0)->y, 2 + 1.0, kTol);
  EXPECT_TRUE(EsEscaleraSeleccionada(copia));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  Suelta(inicio + QPoint(100, 0));
  // Turned a quarter about its first vertex: from the right of the base to above it.
  ventana->IniciaOrientacionEscalera();
  ASSERT_EQ(ventana->ObtenEstado(), E::OrientacionEscaleraBase);
  Mueve(Px(8, 3));
  Pulsa(Px(8, 3));
  ASSERT_EQ(ventana->ObtenEstado(), E::OrientacionEscaleraGiro);
  Mueve(Px(10, 3), Qt::LeftButton);
  Mueve(Px(10, 5), Qt::LeftButton);
  Suelta(Px(8, 5));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_NEAR(PuntoLadoEscalera(copia, 1, 1)->x, 8.0, 1e-6);
  EXPECT_NEAR(PuntoLadoEscalera(copia, 1, 1)->y, 13.0, 1e-6);
  // Deleted from its menu.
  ObtenPlanoActual()->modificado = 0;
  ventana->menuEscaleraBorrarClick();
  EXPECT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->escaleras), 1);
  EXPECT_EQ(ListaObtenPrimero(ObtenPlanoActual()->escaleras), e);
  EXPECT_NE(ObtenPlanoActual()->modificado, 0);
}

TEST_F(HerramientasRecintos, ElContornoDeUnaEscaleraSeEditaArrastrandoSusVertices) {
  Escalera *e = DibujaEscalera();
  ventana->IniciaEdicionGeometriaEscalera();
  ASSERT_EQ(ventana->ObtenEstado(), E::EdicionEscalera);
  EXPECT_EQ(ObtenEscaleraActual(), e);
  Pulsa(Px(12, 2));
  ASSERT_EQ(ventana->ObtenEstado(), E::ArrastreVerticeEscalera);
  Mueve(Px(14, 2), Qt::LeftButton);
  Suelta(Px(14, 2));
  EXPECT_EQ(ventana->ObtenEstado(), E::EdicionEscalera);
  EXPECT_NEAR(PuntoLadoEscalera(e, 1, 1)->x, 14.0, kTol);
  Click(Px(14, 2), Qt::RightButton);
  QMenu *menu = ventana->ObtenMenuMostrado();
  ASSERT_EQ(menu, ventana->menuEscaleraEdi);
  menu->hide();
  ventana->TerminaEdicionEscalera();
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_EQ(ObtenEscaleraActual(), nullptr);
  // The sections follow the new contour: the last joint stands on the moved vertex.
  EXPECT_NEAR(static_cast<const TramoEscalera *>(ListaObtenUltimo(e->tramos))->puntos[0].x, 14.0, kTol);
  EXPECT_TRUE(EsEscaleraSeleccionada(e));
}

// ---------------------------------------------------------------- point orientation

// A safety point at the plan position of a pixel, so that pixel offsets from it give exact
// directions.
PuntoSeguridad *PuntoEnPixel(QPoint q) {
  const Plano *plano = ObtenPlanoActual();
  PuntoSeguridad *p = CreaPuntoSeguridad(PUNTO_SEGURIDAD, PasaXPantallaAPlano(plano, q.x()),
                                         PasaYPantallaAPlano(plano, q.y()), 1.0, nullptr);
  ListaAnnade(ObtenPlanoActual()->puntosSeguridad, p);
  return p;
}

double Grados(const PuntoSeguridad *p) { return p->orientacion * 57.2957795131; }

// From the point's menu: the press starts the turn, and each move with the left button held makes
// the point face the pointer (0 upright, counter-clockwise), in steps of 5 degrees, of 1 with Ctrl.
// The release keeps the angle, marks the plan and leaves the point selected alone.
TEST_F(HerramientasRecintos, OrientarUnPuntoLoHaceMirarAlPuntero) {
  const QPoint c = Px(10, 7.5);
  PuntoSeguridad *p = PuntoEnPixel(c);
  Click(c);
  Pulsa(c, Qt::RightButton);
  ASSERT_EQ(ventana->ObtenMenuMostrado(), ventana->menuPtoSeg);
  ventana->menuPtoSeg->hide();
  EXPECT_EQ(ventana->menuPtoSegOrientar->text().toStdString(), "Orientar (O)");
  ventana->menuPtoSegOrientar->trigger();
  EXPECT_EQ(ventana->ObtenEstado(), E::OrientacionPuntoEspera);
  EXPECT_EQ(paneles[5], "Comience a orientar el Punto de Seguridad");
  ObtenPlanoActual()->modificado = 0;
  Pulsa(c + QPoint(70, 0));
  ASSERT_EQ(ventana->ObtenEstado(), E::OrientacionPunto);
  EXPECT_EQ(Grados(p), 0.0) << "the press does not turn it";

  struct Caso {
    QPoint desplazamiento; // pixels from the point, y down
    Qt::KeyboardModifiers teclas;
    double grados;
  };
  const Caso casos[] = {
      {{80, 0}, Qt::NoModifier, -90},   {{0, -80}, Qt::NoModifier, 0},
      {{-80, 0}, Qt::NoModifier, 90},   {{0, 80}, Qt::NoModifier, 180},
      {{60, -60}, Qt::NoModifier, -45}, {{-60, 60}, Qt::NoModifier, 135},
      {{-29, -96}, Qt::NoModifier, 15}, // 16.8 degrees from upright
      {{50, 50}, Qt::NoModifier, -135}, {{-29, -96}, Qt::ControlModifier, 17},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(testing::Message() << k.desplazamiento.x() << ", " << k.desplazamiento.y());
    Mueve(c + k.desplazamiento, Qt::LeftButton, k.teclas);
    EXPECT_NEAR(Grados(p), k.grados, 1e-9);
  }
  EXPECT_EQ(paneles[5], "Suelte el botón izq. cuando termine de orientarlo (17 º)");
  // Without the button held the pointer turns nothing.
  Mueve(c + QPoint(80, 0));
  EXPECT_NEAR(Grados(p), 17, 1e-9);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
  Suelta(c + QPoint(80, 0));
  EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
  EXPECT_NEAR(Grados(p), 17, 1e-9);
  EXPECT_EQ(ObtenPlanoActual()->modificado, 1);
  EXPECT_EQ(CuentaPuntosSeleccionados(), 1);
  EXPECT_EQ(ObtenPuntoSeleccionadoUnico(), p);
  EXPECT_EQ(ventana->cursor().shape(), Qt::CrossCursor);
}

// The right button or Esc while turning puts back the angle the point had at the press and leaves
// the plan unmarked; before the press they only end the tool.
TEST_F(HerramientasRecintos, OrientacionCanceladaDevuelveElAngulo) {
  const QPoint c = Px(10, 7.5);
  PuntoSeguridad *p = PuntoEnPixel(c);
  p->orientacion = 30 * 0.0174532925199379;
  struct Caso {
    const char *nombre;
    bool girando;
    bool escape;
  };
  for (const Caso &k : {Caso{"turning, right button", true, false}, Caso{"turning, Esc", true, true},
                        Caso{"waiting, right button", false, false}, Caso{"waiting, Esc", false, true}}) {
    SCOPED_TRACE(k.nombre);
    (void)SeleccionaSoloPunto(p);
    ObtenPlanoActual()->modificado = 0;
    Tecla(Qt::Key_O);
    ASSERT_EQ(ventana->ObtenEstado(), E::OrientacionPuntoEspera);
    if (k.girando) {
      Mueve(c); // the pointer comes from elsewhere each time
      Pulsa(c + QPoint(0, -40));
      Mueve(c + QPoint(40, 0), Qt::LeftButton);
      ASSERT_NEAR(Grados(p), -90, 1e-9);
    }
    if (k.escape) {
      QCursor::setPos(ventana->mapToGlobal(c));
      Tecla(Qt::Key_Escape);
    } else {
      Click(c + QPoint(40, 0), Qt::RightButton);
    }
    EXPECT_EQ(ventana->ObtenEstado(), E::Reposo);
    EXPECT_NEAR(Grados(p), 30, 1e-9);
    EXPECT_EQ(ObtenPlanoActual()->modificado, 0);
    if (k.girando) Suelta(c + QPoint(40, 0)); // the left button comes up in idle: nothing
    EXPECT_NEAR(Grados(p), 30, 1e-9);
  }
}

// The turn's feedback is XOR: turned away and back upright, the picture is the one the press left,
// pixel for pixel.
TEST_F(HerramientasRecintos, GiroDelPuntoSeBorraExactamente) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 19, 14);
  const QPoint c = Px(10, 7.5);
  PuntoSeguridad *p = PuntoEnPixel(c);
  (void)CalculaIluminanciaPunto(p); // the value the turn recomputes, shown under the symbol
  (void)SeleccionaSoloPunto(p);
  ventana->IniciaOrientacionPunto();
  Pulsa(c + QPoint(0, -60));
  ventana->PintaSiPendiente();
  const std::vector<uint32_t> antes = Bufer();
  for (const QPoint d : {QPoint(60, 0), QPoint(-45, 45), QPoint(10, 70), QPoint(-10, -80)}) {
    Mueve(c + d, Qt::LeftButton);
    EXPECT_NE(Bufer(), antes);
  }
  Mueve(c + QPoint(0, -70), Qt::LeftButton);
  EXPECT_NEAR(Grados(p), 0, 1e-9);
  EXPECT_TRUE(Bufer() == antes);
  Suelta(c + QPoint(0, -70));
}

// The value written under the point is text, which XOR cannot take away: when the turn changes it
// (here from -1, not yet calculated, to the calculated one) the picture is the whole repaint's,
// without remains of the old value.
TEST_F(HerramientasRecintos, GiroQueCambiaElValorDelPuntoLoRepinta) {
  AnnadeRectangulo(RECINTO_AREA, 1, 1, 19, 14);
  const QPoint c = Px(10, 7.5);
  PuntoSeguridad *p = PuntoEnPixel(c);
  ASSERT_EQ(p->iluminanciaCalculada, -1.0);
  (void)SeleccionaSoloPunto(p);
  ventana->IniciaOrientacionPunto();
  Pulsa(c + QPoint(0, -60));
  ventana->PintaSiPendiente();
  Mueve(c + QPoint(-60, -60), Qt::LeftButton);
  ASSERT_NE(p->iluminanciaCalculada, -1.0);
  ventana->PintaSiPendiente();
  const std::vector<uint32_t> tras = Bufer();
  ventana->Invalida();
  ventana->PintaSiPendiente();
  EXPECT_TRUE(Bufer() == tras);
  Suelta(c + QPoint(-60, -60));
}

// A tool started over the orientation ends it as its cancellation does (the angle back while
// turning) and leaves neither the rotation cursor in the window nor one over the whole screen.
TEST_F(HerramientasRecintos, OtraHerramientaTerminaLaOrientacionYSuCursor) {
  const QPoint c = Px(10, 7.5);
  PuntoSeguridad *p = PuntoEnPixel(c);
  struct Caso {
    const char *nombre;
    bool girando;
    std::function<void()> inicia;
    E esperado;
  };
  const std::vector<Caso> casos = {
      {"rectangle, waiting", false, [&] { ventana->IniciaCreacionElemento(RECINTO_AREA, 0); },
       E::RectanguloPrimerPunto},
      {"move, waiting", false, [&] { Tecla(Qt::Key_M); }, E::MoverEspera},
      {"copy, turning", true, [&] { Tecla(Qt::Key_C); }, E::MoverEspera},
      {"new origin, turning", true, [&] { ventana->IniciaCambioOrigen(); }, E::NuevoOrigen},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.nombre);
    p->orientacion = 0.0;
    (void)SeleccionaSoloPunto(p);
    ventana->IniciaOrientacionPunto();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    if (k.girando) {
      Mueve(c);
      Pulsa(c + QPoint(0, -40));
      Mueve(c + QPoint(40, 0), Qt::LeftButton);
      ASSERT_NEAR(Grados(p), -90, 1e-9);
    }
    k.inicia();
    EXPECT_EQ(ventana->ObtenEstado(), k.esperado);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ventana->cursor().shape(), Qt::CrossCursor);
    EXPECT_NEAR(Grados(p), 0, 1e-9);
    if (k.girando) Suelta(c + QPoint(40, 0));
    ventana->ReiniciaHerramienta();
  }
}

// A point's orientation starts when its measuring plane turns vertical: from the Vertical item
// (not when it is vertical already) and on placing it on a plan whose points measure on a vertical
// plane. The O key orients the single selected point rather than a selected stair.
TEST_F(HerramientasRecintos, LaOrientacionEmpiezaConElPlanoVertical) {
  AnnadeRectangulo(RECINTO_AREA, 0, 0, 10, 10);
  PuntoSeguridad *p = AnnadePunto(PUNTO_SEGURIDAD, 5, 5);
  struct Caso {
    const char *nombre;
    char plano;
    E esperado;
  };
  for (const Caso &k :
       {Caso{"horizontal", 'h', E::OrientacionPuntoEspera}, Caso{"vertical", 'v', E::Reposo}}) {
    SCOPED_TRACE(k.nombre);
    ASSERT_EQ(IniciaNormalPunto(p, k.plano), 0);
    (void)SeleccionaSoloPunto(p);
    ObtenPlanoActual()->modificado = 0;
    ventana->menuPtoSegVertical->trigger();
    EXPECT_EQ(ventana->ObtenEstado(), k.esperado);
    EXPECT_TRUE(EsNormalPuntoVertical(p));
    EXPECT_EQ(ObtenPlanoActual()->modificado, k.plano == 'h' ? 1 : 0);
    ventana->ReiniciaHerramienta();
  }

  ObjetivoIluminacion *objetivo = ObtenPlanoActual()->objetivo;
  ASSERT_NE(objetivo, nullptr);
  ASSERT_EQ(IniciaNormalPunto(p, 'h'), 0);
  objetivo->normalPuntosSeguridad[0] = 0.0;
  objetivo->normalPuntosSeguridad[1] = 1.0;
  objetivo->normalPuntosSeguridad[2] = 0.0;
  ventana->IniciaColocacionPunto(PUNTO_SEGURIDAD);
  Click(3, 3);
  ASSERT_EQ(ListaObtenNumElementos(ObtenPlanoActual()->puntosSeguridad), 2);
  auto *nuevo = static_cast<PuntoSeguridad *>(ListaObtenUltimo(ObtenPlanoActual()->puntosSeguridad));
  EXPECT_EQ(ventana->ObtenEstado(), E::OrientacionPuntoEspera);
  EXPECT_EQ(ObtenPuntoSeleccionadoUnico(), nuevo);
  EXPECT_EQ(paneles[5], "Comience a orientar el Punto de Seguridad");
  ventana->ReiniciaHerramienta();

  Escalera *e = Escalera3m(12, 2);
  (void)SeleccionaSoloPunto(p);
  (void)CambiaSeleccionEscalera(e);
  Tecla(Qt::Key_O);
  EXPECT_EQ(ventana->ObtenEstado(), E::OrientacionPuntoEspera);
  ventana->ReiniciaHerramienta();
  (void)CambiaSeleccionEscalera(e);
  Tecla(Qt::Key_O);
  EXPECT_EQ(ventana->ObtenEstado(), E::OrientacionEscaleraBase);
}
} // namespace
