// Fixture of the marker-light run tests: a project database with the full schema and a few
// products, the current plan drawn at 100 pixels per metre with (0, 10) m at pixel (0, 0) and y
// growing down the screen, and a bus endpoint that counts the "ReleeCatalogo" broadcasts (and
// whether the hidden window was listening at each).
#pragma once

#include "comun/vista_plano_prueba.h"
#include "core/gestor_productos.h"
#include "core/gestor_proyectos.h"
#include "core/plano.h"
#include "core/punto.h"
#include "core/tramos_producto.h"
#include "database/enlace_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "database/modulo_datos_oledb.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "platform/bus_mensajes.h"
#include "platform/caja_mensaje.h"
#include "platform/consulta_base_datos.h"
#include "platform/fallo_base_datos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TramosPrueba : public ProyectoPrueba {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProyectoPrueba::SetUp());
    ASSERT_NO_FATAL_FAILURE(
        InsertaProductosPrueba("('BALIZA', 'KB', 4, 0), ('LUM', 'KL', 0, 0), ('SINCOD', NULL, 0, 0)"));
    Plano *p = ObtenPlanoActual();
    PonEscalaPlanoPrueba(p, 0.01, 0, 10);
    p->vistaDerecha = 10;
    p->vistaAbajo = 0;
    RegistraMensajesCatalogo();
    PonAtiendeMensajesCatalogo(1);
    const uint32_t relee = RegistraMensajeBus("ReleeCatalogo");
    oyente_ = std::make_unique<ExtremoBus>("PruebaTramos", "Oyente",
                                           [this, relee](uint32_t numero, const MensajeBus &) {
                                             if (numero == relee)
                                               atiende_.push_back(ObtenAtiendeMensajesCatalogo());
                                             return int64_t{0};
                                           });
    ASSERT_TRUE(oyente_->EstaRegistrado());
  }
  void TearDown() override { oyente_.reset(); }

  const char *plano() { return ObtenPlanoActual()->identificador; }
  // Broadcasts of "ReleeCatalogo" seen so far.
  int Difusiones() const { return static_cast<int>(atiende_.size()); }

  // A run of the current plan (or another) with the given vertices; its code.
  std::string Tramo(std::initializer_list<Punto> puntos, const char *idPlano = nullptr,
                    const char *codRef = "KB", const char *nombreRef = "BALIZA") {
    char codigo[kTamCodigoTramoProducto];
    EXPECT_EQ(CreaTramoProducto(codigo, idPlano ? idPlano : plano(), codRef, nombreRef, 4, 3, nullptr, 2.5),
              0);
    for (const Punto &p : puntos) EXPECT_EQ(m().InsertaVerticeTramo(codigo, -1, p.x, p.y), 0);
    return codigo;
  }
  // A run inserted under a chosen code (to fix the code order).
  void TramoConCodigo(const char *codigo, std::initializer_list<Punto> puntos) {
    ASSERT_EQ(m().InsertaTramo(codigo, plano(), "KB", "BALIZA", 4, 1, nullptr, 2.5), 0);
    for (const Punto &p : puntos) ASSERT_EQ(m().InsertaVerticeTramo(codigo, -1, p.x, p.y), 0);
  }
  // "x,y;…" of the run's vertices in Orden order.
  std::string Vertices(const std::string &codigo) {
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL("SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? ORDER BY Orden");
    q.AnnadeParametro(codigo);
    std::string r;
    for (q.Abre(); !q.EsFin(); q.Siguiente())
      r += q.Campo("X").ComoTexto() + "," + q.Campo("Y").ComoTexto() + ";";
    return r;
  }
  int32_t Entero(const std::string &sql, const std::vector<ValorBaseDatos> &p = {}) {
    ConsultaBaseDatos q(m().ConexionMDB);
    q.PonSQL(sql);
    for (const auto &v : p) q.AnnadeParametro(v);
    q.Abre();
    return q.EsFin() ? -999 : q.CampoEn(0).ComoEntero();
  }

  std::vector<int32_t> atiende_;

private:
  std::unique_ptr<ExtremoBus> oyente_;
};
