// The plan that the externally lit signs' tests of both reports print: four sign sheets (an
// externally lit and a photoluminescent evacuation sign, an internally lit evacuation sign and an
// externally lit fire sign), a luminaire reference "ISO" and a non-luminaire "CAJA", plan and
// project names, a signage objective without a required illuminance, and the plan's view. Message
// boxes take their default button.
#pragma once

#include "calculation/luminarias_prueba.h"

#include "core/ficha_rotulo.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "platform/caja_mensaje.h"

#include <map>

class RotulosExternosPrueba : public LuminariasPrueba {
protected:
  void SetUp() override {
    LuminariasPrueba::SetUp();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &c) { return BotonPorDefectoCaja(c.tipo); });
    VaciaFichasRotulo();
    const struct {
      int32_t codigo;
      const char *ambito, *iluminacion;
    } fichas[] = {{31, "EVAC", "EXT"}, {32, "evac", "fot"}, {33, "EVAC", "INT"}, {34, "FIRE", "EXT"}};
    for (const auto &f : fichas) AnnadeFichaRotulo(f.codigo, f.ambito, f.iluminacion);
    Referencia("ISO", "ISOTROPA.NRL", 100.0);
    Referencia("CAJA", nullptr, 0.0)->TipoDpOrbel = 1; // not a luminaire
    Plan()->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital comarcal";
    Plan()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
    Plan()->objetivoSennalizacion->iluminanciaRotuloExterno = -1.0;
    Plan()->vistaIzquierda = -1, Plan()->vistaArriba = 11, Plan()->vistaDerecha = 41, Plan()->vistaAbajo = -1;
  }
  // A product of the reference with the signs {face: sign code}, each face looking towards -y,
  // recorded in the project database with its type (4: a marker light).
  ProductoColocado *ColocaRotulos(const char *ref, double x, double y, const std::map<int, int32_t> &caras,
                                  uint16_t tipo = 0, double alfa = 0.0, double gamma = 0.0) {
    ProductoColocado *p = CreaProductoColocado();
    p->referencia = ref;
    p->x = x, p->y = y, p->z = 2.5;
    p->alfa = alfa, p->gamma = gamma;
    p->tipo = tipo;
    p->tablaRotulos = CreaTablaCarasRotulo();
    for (const auto &[cara, codigo] : caras) {
      CaraRotulo &c = p->tablaRotulos->caras[cara];
      c.codigoRotulo = codigo;
      c.normal[1] = -1.0;
      c.centro[0] = x;
      c.centro[1] = y;
      p->carasConRotulo = static_cast<uint16_t>(p->carasConRotulo | (1u << cara));
    }
    GeneraUuidProductoColocado(Plan()->productos, p);
    ListaAnnade(Plan()->productos, p);
    EXPECT_EQ(ModuloDatosOLEDB->InsertaLuminariaColocada(p, Plan()), 0) << ref;
    return p;
  }
};
