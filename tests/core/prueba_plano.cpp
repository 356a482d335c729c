/*
 * Checks the plan object and what hangs from it: targets, exits, safety points, identifiers and
 * the list that mixes plan headers with full plans. Blocks are compared with byte images spelled
 * out by hand, so a reader and a writer that share the same mistake would still be caught. The
 * fixture wraps such an image in a DSAL file and hands its first block to a reader. Two cases also
 * go through the global project, and the last one through the current plan; both are shared state,
 * so they are reset before use.
 */
#include "core/plano.h"

#include <gtest/gtest.h>

#include <cstring>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/fichero_bloques.h"
#include "core/gestor_proyectos.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/proyecto.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"

namespace {

class PlanoPrueba : public ::testing::Test {
protected:
  // Reads the first chunk of a DSAL file made of `cuerpo`.
  template <class F>
  auto LeePrimero(const std::string &cuerpo, F lector) {
    auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "p.dat", Form("DSAL", cuerpo));
    BloqueFichero raiz{};
    EXPECT_EQ(AbreFicheroBloquesLectura("DSAL", ruta, raiz), 0);
    auto b = LeeCabeceraBloque(raiz);
    // The result outlives the open file, which is closed before returning, so what `lector` gives
    // back must own its data and not refer to the block.
    auto r = lector(*b);
    CierraFicheroBloquesLectura();
    return r;
  }
};

// Runs IniciaPlano twice on one plan. Without a project it falls back to the program's values;
// with one it takes the project's, and the objective the plan already held gives way, 0.2 becoming
// 3.0.
TEST_F(PlanoPrueba, IniciaPlanoTomaLosObjetivosDelProyectoODelPrograma) {
  PonNombresPorDefecto("Sin Nombre", "Sin Nombre");
  Plano *p = CreaPlano();
  ASSERT_EQ(std::strlen(p->identificador), 36u);
  EXPECT_EQ(IniciaPlano(nullptr, p), 0);
  EXPECT_EQ(p->nombre, "Sin Nombre");
  ASSERT_TRUE(p->objetivo);
  EXPECT_EQ(p->objetivo->iluminanciaPlano, 0.2);
  EXPECT_EQ(p->objetivoSennalizacion, nullptr); // no program-wide default
  EXPECT_EQ(p->escala, 0.02);
  EXPECT_EQ(p->vistaArriba, 19.0);
  EXPECT_EQ(p->alturaPuntos, 1.2);
  EXPECT_EQ(p->sigueObjetivoProyecto, 1);
  EXPECT_EQ(p->salidas, nullptr);
  EXPECT_EQ(p->escaleras, nullptr);

  ReiniciaProyecto();
  ObtenProyecto()->objetivo->iluminanciaPlano = 3.0;
  ObtenProyecto()->objetivoSennalizacion = CreaObjetivoSennalizacionPorDefecto();
  IniciaPlano(ObtenProyecto(), p);
  EXPECT_EQ(p->objetivo->iluminanciaPlano, 3.0);
  // Same value at a different address: the plan holds its own copy, so editing or freeing it
  // leaves the project's objective alone.
  EXPECT_NE(p->objetivo, ObtenProyecto()->objetivo);
  ASSERT_TRUE(p->objetivoSennalizacion);
  LiberaPlano(p);
}

TEST_F(PlanoPrueba, ListaDePlanosDistingueCabecerasYPlanos) {
  Lista *l = CreaListaCabecerasPlano();
  CabeceraPlano *c = CreaCabeceraPlano();
  c->nombre = "Planta 1";
  Plano *p = CreaPlano();
  p->nombre = "Planta 2";
  ListaAnnade(l, c);
  ListaAnnade(l, p);
  EXPECT_TRUE(EsCabeceraPlano(c));
  EXPECT_FALSE(EsCabeceraPlano(p));
  EXPECT_EQ(ListaBusca(l, "Planta 2"), p);
  EXPECT_EQ(ListaBusca(l, "planta 2"), nullptr); // names compare with case
  ListaDestruye(l);                              // frees each kind as what it is (checked by the sanitizers)
}

TEST_F(PlanoPrueba, IdentificadorRepetidoSeRenueva) {
  const char *id = "11111111-2222-3333-4444-555555555555";
  Lista *l = CreaListaCabecerasPlano();
  CabeceraPlano *a = CreaCabeceraPlano(), *b = CreaCabeceraPlano();
  std::strcpy(a->identificador, id);
  std::strcpy(b->identificador, "99999999-2222-3333-4444-555555555555");
  ListaAnnade(l, a);
  ListaAnnade(l, b);
  Plano plano;
  // A single entry with this identifier counts as the plan itself and not as a clash, so the plan
  // takes the identifier and stays unmodified.
  EXPECT_EQ(CompruebaUuidPlanoUnico(l, &plano, id), 0);
  EXPECT_STREQ(plano.identificador, id);
  EXPECT_EQ(plano.modificado, 0);

  std::strcpy(b->identificador, id); // two plan files with one identifier
  // Puts the list cursor on position 1, counting from 1, so that the position check further down
  // can tell whether the search put it back.
  ListaObtenElemento(l, 1);
  EXPECT_EQ(CompruebaUuidPlanoUnico(l, &plano, id), -1);
  EXPECT_STRNE(plano.identificador, id);
  // The new identifier is not yet in the plan's file, so the plan has to be marked for saving.
  EXPECT_EQ(plano.modificado, 1);
  EXPECT_STREQ(a->identificador, id);                  // the first match keeps it
  EXPECT_STREQ(b->identificador, plano.identificador); // the second takes the new one
  EXPECT_EQ(ListaObtenPosicion(l), 1);                 // cursor restored
  // A first match whose file name changed is the one renamed.
  std::strcpy(b->identificador, id);
  // Both entries hold `id` again. Without this flag `b` would be renamed, as above; with it the
  // choice is reversed.
  a->indicadores = CABECERA_NOMBRE_CAMBIADO;
  EXPECT_EQ(CompruebaUuidPlanoUnico(l, &plano, id), -1);
  EXPECT_STREQ(a->identificador, plano.identificador);
  EXPECT_STREQ(b->identificador, id);
  // `plano` lives on the stack, so its contents are released here and not the object itself.
  LiberaContenidoPlano(&plano);
  ListaDestruye(l);
}

TEST_F(PlanoPrueba, SalidasDelPlano) {
  Plano p;
  Salida *s = CreaSalida(SALIDA_EMERGENCIA, 1.0, 2.0);
  EXPECT_EQ(AnnadeSalidaPlano(&p, s), 0);
  ASSERT_TRUE(p.salidas);
  EXPECT_EQ(BorraSalidaPlano(&p, s), 0);
  EXPECT_EQ(p.salidas, nullptr); // the emptied list is gone
  EXPECT_EQ(BorraSalidaPlano(&p, s), -1);
  // The previous deletion left `salidas` null, so adding has to create the list anew.
  EXPECT_EQ(AnnadeSalidaPlano(&p, CreaSalida(SALIDA_HABITUAL, 0, 0)), 0);
  EXPECT_EQ(ListaObtenNumElementos(p.salidas), 1);
  EXPECT_EQ(AnnadeSalidaPlano(&p, nullptr), -1);
  LiberaContenidoPlano(&p);

  // The payload is 2 + 2 + 8 + 8 = 20 bytes, the number stored in its first field. The second
  // field, 2, is the exit type, and the last double is `y`.
  Salida *leida = LeePrimero(Bloque("EXIT", U16LE(20) + U16LE(2) + F64LE(1.5) + F64LE(-2.5)),
                             [](BloqueFichero &b) { return LeeSalida(b); });
  ASSERT_TRUE(leida);
  EXPECT_EQ(leida->tipo, SALIDA_NO_ES_SALIDA);
  EXPECT_EQ(leida->y, -2.5);
  LiberaSalida(leida);
}

TEST_F(PlanoPrueba, PuntoDeSeguridadDptsActualYAntiguo) {
  double normal[3] = {0, 1, 0};
  PuntoSeguridad *p = CreaPuntoSeguridad(PUNTO_EXTINTOR, 1.0, 2.0, 1.5, normal);
  p->etiqueta = "Extintor A";
  p->iluminanciaCalculada = 7.0;
  p->orientacion = 0.5;
  auto ruta = CarpetaPrueba() / "p.dat";
  ASSERT_EQ(AbreFicheroBloquesEscritura("DSAL", ruta), 0);
  BloqueFichero raiz{};
  // 8 bytes of block header, 80 of fixed fields plus the label's closing zero, and 10 for the
  // letters of the label.
  EXPECT_EQ(EscribePuntoSeguridad(raiz, *p), 8 + 81 + 10);
  ASSERT_EQ(CierraFicheroBloquesEscritura(4 + raiz.posicion), 0);
  // Fixed part of the block: after two 16-bit fields, the position and height start at offsets 4,
  // 12 and 20, the computed illuminance is at 36, the orientation at 48 and the normal at 56,
  // ending at 80.
  const std::string imagen = U16LE(80) + U16LE(1) + F64LE(1.0) + F64LE(2.0) + F64LE(1.5) + F64LE(-1.0) +
                             F64LE(7.0) + Ceros(4) + F64LE(0.5) + F64LE(0) + F64LE(1) + F64LE(0);
  EXPECT_EQ(LeeFicheroPrueba(ruta), Form("DSAL", Bloque("DPTS", imagen + "Extintor A" + Ceros(1))));

  PuntoSeguridad *c = CopiaPuntoSeguridad(p);
  EXPECT_FALSE(c->etiqueta);
  // A copy drops the label and the computed result: -1.0 replaces the 7.0 calculated for the
  // original.
  EXPECT_EQ(c->iluminanciaCalculada, -1.0);
  LiberaPuntoSeguridad(c);
  LiberaPuntoSeguridad(p);

  // An older chunk without the label text: no label, orientation and normal cleared.
  PuntoSeguridad *v =
      LeePrimero(Bloque("DPTS", imagen), [](BloqueFichero &b) { return LeePuntoSeguridad(b); });
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->etiqueta);
  // The image does hold 0.5 at offset 48 and 1.0 at 64, yet both read as zero. The same 80 bytes
  // followed by a label keep them, as the next read shows, so those fields count only when the
  // text is there.
  EXPECT_EQ(v->orientacion, 0.0);
  EXPECT_EQ(v->normal[1], 0.0);
  EXPECT_EQ(v->alturaUso, 1.5);
  LiberaPuntoSeguridad(v);
  PuntoSeguridad *n = LeePrimero(Bloque("DPTS", imagen + "Extintor A" + Ceros(1)),
                                 [](BloqueFichero &b) { return LeePuntoSeguridad(b); });
  EXPECT_EQ(n->etiqueta, "Extintor A");
  EXPECT_EQ(n->normal[1], 1.0);
  LiberaPuntoSeguridad(n);
}

TEST_F(PlanoPrueba, AccesosAlPlanoActual) {
  ReiniciaProyecto();
  ReiniciaPlanoActual();
  EXPECT_EQ(ObtenObjetivoPlanoActual(), ObtenPlanoActual()->objetivo);
  EXPECT_EQ(ObtenNumRecintosPlano(), 0);
  double x, y, z;
  EXPECT_EQ(ObtenNormalPuntosSeguridadPlanoActual(&x, &y, &z), 0);
  EXPECT_EQ(z, 1.0);
  // All three coordinates are required; one null pointer makes the call fail.
  EXPECT_EQ(ObtenNormalPuntosSeguridadPlanoActual(nullptr, &y, &z), -1);
  EXPECT_EQ(InsertaSalidaPlanoActual(CreaSalida(0, 1, 1)), 0);
  EXPECT_EQ(InsertaPuntoSeguridadPlanoActual(CreaPuntoSeguridad(0, 0, 0, 1, nullptr)), 0);
  double resultados[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  PonResultadosPlanoActual(reinterpret_cast<ResultadosCalculo *>(resultados));
  // Compares contents, 10 doubles or 80 bytes, and not addresses.
  EXPECT_EQ(std::memcmp(ObtenResultadosPlanoActual(), resultados, sizeof resultados), 0);
  EXPECT_EQ(ObtenProyecto()->proyectista->empresa, "");
}

} // namespace
