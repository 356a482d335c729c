// The set-up of the objective frames' tests: the main window's program state, the four definition
// files in the test's folder (none written yet), the configuration block read from them, the two
// calculation grids, a project with a current plan and the message boxes answered by a script.
#pragma once

#include "../shell/ventana_principal_prueba.h"

#include "calculation/rejilla_calculo.h"
#include "core/configuracion_general.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "platform/caja_mensaje.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <deque>
#include <filesystem>
#include <string>

class ObjetivosPrueba : public VentanaPrincipalPrueba {
protected:
  void SetUp() override {
    VentanaPrincipalPrueba::SetUp();
    IniciaIdiomaPrueba();
    defecto_ = CarpetaPrueba() / "OBJET_V5.DEF";
    lista_ = CarpetaPrueba() / "LSTNORM_V5.DEF";
    defectoSennal_ = CarpetaPrueba() / "OBJETSEN_V1.DEF";
    listaSennal_ = CarpetaPrueba() / "LSTNORMSEN_V1.DEF";
    PonFicheroObjetivosDefecto(defecto_);
    PonFicheroListaNormativas(lista_);
    PonFicheroObjetivoSennalizacion(defectoSennal_);
    PonFicheroListaNormativasSennalizacion(listaSennal_);
    CreaConfiguracionGeneralPorDefecto();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    Proyecto *p = ObtenProyecto();
    p->nombre = "Hospital";
    if (!p->objetivo) p->objetivo = CreaObjetivoIluminacionPorDefecto();
    p->objetivo->nombre = "Propio";
    ObtenPlanoActual()->nombre = "Planta baja";
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &c) {
      if (respuestas_.empty()) return BotonPorDefectoCaja(c.tipo);
      const int r = respuestas_.front();
      respuestas_.pop_front();
      return r;
    });
    LimpiaCajasMostradas();
  }
  void TearDown() override {
    PonGanchoCajaMensaje(nullptr);
    LimpiaCajasMostradas();
    VentanaPrincipalPrueba::TearDown();
  }

  // A standard in the configuration's lighting list (and its file).
  static ObjetivoIluminacion *AnnadeNormativa(const char *nombre, double plano, double altura = 0.0) {
    auto *o = CreaObjetivoIluminacionPorDefecto();
    o->nombre = nombre;
    o->iluminanciaPlano = plano;
    o->alturaPlano = altura;
    EXPECT_EQ(AnnadeObjetivoIluminacionLista(ObtenConfiguracionGeneral()->normativas, o), 0);
    return o;
  }
  static ObjetivoSennalizacion *AnnadeNormativaSennal(const char *nombre, uint32_t regla) {
    auto *o = CreaObjetivoSennalizacionPorDefecto();
    o->nombre = nombre;
    o->regla = regla;
    EXPECT_EQ(AnnadeObjetivoSennalizacionLista(ObtenConfiguracionGeneral()->normativasSennalizacion, o), 0);
    return o;
  }
  // The project has signage (its switch on, its catalogue with signage tables).
  static void ActivaSennalizacion() {
    Proyecto *p = ObtenProyecto();
    if (!p->sennalizacion) p->sennalizacion = new IndicadorSennalizacion;
    p->sennalizacion->activo = 1;
    if (!p->catalogo) p->catalogo = CreaInfoCatalogo("EUR_710", "Catálogo", "EUR", 2, 1, 0);
    p->catalogo->usaTablasSennalizacion = 1;
  }
  static void Escribe(QLineEdit *e, const char *texto) {
    e->clear();
    QTest::keyClicks(e, QString::fromUtf8(texto));
  }
  static std::string UltimaCaja() {
    const auto &cajas = ObtenCajasMostradas();
    return cajas.empty() ? std::string() : cajas.back().texto;
  }

  std::deque<int> respuestas_;
  std::filesystem::path defecto_, lista_, defectoSennal_, listaSennal_;
};
