// The stair editor's fixture: a project with its database, one marker light in PRODUCTOS and a
// straight stair 3 m long, 1.2 m wide and 3 m high, cut at 1.5 m into two flights of steps
// (sections: joint 0, flight 1, joint 2, flight 3, joint 4), in the current plan's list.
#pragma once

#include "comun/proyecto_prueba.h"
#include "core/escalera.h"
#include "core/escalera_calculo.h"
#include "core/escalera_edicion.h"
#include "core/escalera_geometria.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/plano.h"
#include "platform/caja_mensaje.h"

#include <vector>

class EscaleraEditorPrueba : public ProyectoPrueba {
protected:
  void SetUp() override {
    ProyectoPrueba::SetUp();
    InsertaProductosPrueba("('BALIZA', 'B1', 4, 20), ('LUZ', 'K1', 0, 0)");
    Plano *plano = ObtenPlanoActual();
    plano->escala = 0.01;
    plano->vistaIzquierda = 0.0;
    plano->vistaArriba = 2.0;
    plano->origenX = plano->origenY = 0;
    plano->direccionY = 1;
    plano->escaleras = CreaListaEscaleras();
    escalera_ = CreaEscaleraActual();
    for (double x : {0.0, 1.5, 3.0}) ASSERT_EQ(AnnadePuntoEscaleraActual({x, 0}, 1), PUNTO_ESCALERA_OK);
    ASSERT_EQ(GeneraSegundoLadoEscalera(escalera_, {1, 1.2}), SEGUNDO_LADO_OK);
    ASSERT_EQ(RehaceTramosEscalera(escalera_), REHACE_TRAMOS_OK);
    OlvidaEscaleraActual();
    PonDesnivelYPeldanosEscalera(escalera_, 3.0, 10);
    ASSERT_EQ(AnnadeEscalera(plano->escaleras, escalera_), LISTA_OK);
    PonGanchoCajaMensaje([this](const CajaMensajeMostrada &) { return respuesta_; });
  }

  TramoEscalera *Tramo(int32_t i) {
    return static_cast<TramoEscalera *>(ListaObtenElemento(escalera_->tramos, i + 1));
  }
  static std::vector<std::string> Textos() {
    std::vector<std::string> v;
    for (const CajaMensajeMostrada &c : ObtenCajasMostradas()) v.push_back(c.texto);
    return v;
  }

  Escalera *escalera_ = nullptr;
  int respuesta_ = IDYES;
};
