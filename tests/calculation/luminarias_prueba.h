// Fixture of the illuminance tests: a fresh current plan with both grids, a project database whose
// PRODUCTOS and PRODUCTOSUTILIZADOS rows follow the references and placements made here (the
// calculation loads its photometry from them), a reference list built in code and the sample
// photometric files of data/FOTO as the catalogue's photometry folder.
#pragma once

#include "plano_prueba.h"

#include "calculation/calculo_rejillas.h"
#include "calculation/contribucion_luminaria.h"
#include "calculation/enlace_interfaz_calculo.h"
#include "calculation/fotometrias_plano.h"
#include "calculation/iluminancia_puntos.h"
#include "calculation/rejilla_calculo.h"
#include "tools/fotometria/fotometrias_muestra.h"
#include "comun/entorno_pruebas.h"
#include "comun/listas_catalogo_prueba.h"
#include "comun/productos_plano_prueba.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_productos.h"
#include "core/producto_colocado.h"
#include "core/referencia_catalogo.h"
#include "core/referencias_producto.h"
#include "database/modulo_datos_oledb.h"
#include "platform/conexion_base_datos.h"

#include <cstring>

class LuminariasPrueba : public plano_prueba::PlanoPrueba {
protected:
  void SetUp() override {
    PlanoPrueba::SetUp();
    VaciaListaReferenciasPrueba();
    PonCarpetasFotometrias({}, CarpetaFuentes() / "data" / "FOTO");
    Objetivo()->alturaPlano = 0.0;
    Objetivo()->factorMantenimiento = -1.0;
    std::strcpy(Plan()->identificador, "PLANO-DE-PRUEBA");
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba(CarpetaPrueba() / "calculo.mdb"));
  }
  // A catalogue reference, in the list and as a PRODUCTOS row.
  ReferenciaCatalogo *Referencia(const char *nombre, const char *fichero, double lumenes) {
    auto *r = new ReferenciaCatalogo();
    r->CodProd = ListaObtenNumElementos(ObtenListaReferencias()) + 1;
    r->Referencia = nombre;
    if (fichero) r->FichNarel = fichero;
    r->LT = lumenes;
    r->Lumenemerg = lumenes;
    r->FactorFlujoAccNoRotulo = 1.0;
    ListaAnnade(ObtenListaReferencias(), r);
    if (ModuloDatosOLEDB)
      ModuloDatosOLEDB->ConexionMDB.Ejecuta(
          "INSERT INTO PRODUCTOS (CodProd, Referencia, FichNarel, LT, Utilizados) VALUES (?, ?, ?, ?, 0)",
          {r->CodProd, std::string(nombre), fichero ? ValorBaseDatos(std::string(fichero)) : ValorBaseDatos(),
           lumenes});
    return r;
  }
  // A product placed on the current plan, recorded in the database when its reference exists.
  ProductoColocado *Coloca(const char *ref, double x, double y, double z, double alfa = 0.0,
                           double gamma = 0.0) {
    ProductoColocado *p = AnnadeProductoPrueba(Plan(), ref);
    p->x = x;
    p->y = y;
    p->z = z;
    p->alfa = alfa;
    p->gamma = gamma;
    if (ModuloDatosOLEDB && BuscaReferenciaProducto(p)) RegistraProductoPrueba(p, Plan());
    return p;
  }
  // An empty list of sign sheets as the program's own, for the signage tests to fill.
  static void VaciaFichasRotulo() { VaciaListaFichasRotuloPrueba(); }
  // A sign sheet of the code, scope ("EVAC", "FIRE", "INFOR") and lighting kind ("EXT", "INT",
  // "FOT"), 150 × 300 technical size, added to the program's list.
  static void AnnadeFichaRotulo(int32_t codigo, const char *ambito, const char *tipo) {
    FichaRotulo *f = AnnadeFichaRotuloPrueba(codigo, ambito, tipo);
    f->AlturaTecnica = 150;
    f->AnchuraTecnica = 300;
  }
  // The calculation's interface as while a work area exists (the sign and point illuminances need
  // one); every other entry empty.
  static void SimulaAreaTrabajo() {
    FuncionesInterfazCalculo f;
    f.hayAreaTrabajo = [] { return true; };
    PonFuncionesInterfazCalculo(f);
  }
  // The plan calculated on both grids with cells as near that size as they allow; fatal failures
  // unless both grids come out valid.
  static void CalculaConCeldas(double celda) {
    PreparaCalculoPlano();
    PonTamCeldaCercano(ObtenRejillaCalculo(1), celda);
    PonTamCeldaCercano(ObtenRejillaCalculo(2), celda);
    ASSERT_EQ(CalculaPlanoActual(), 0);
    ASSERT_TRUE(SonRejillasValidas());
  }
  static double I0Isotropa() { return IntensidadMuestra(TipoFotometriaMuestra::Isotropa, 0.0, 0.0); }
};
