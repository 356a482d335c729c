/*
 * Checks how lighting and signalling objectives are stored in chunk files, byte by byte, and how
 * the default objective and the saved lists behave. Each test works in the test folder, to which
 * the fixture points the modules' file paths. Expected files are put together from little-endian
 * pieces and compared with what is written, or written first and then loaded. Adding to or
 * removing from a list saves it at once, so the tests reload the file to see the result. Ownership
 * matters throughout: lists free what they hold, while objectives that are refused or unlinked
 * stay with the caller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"

namespace fs = std::filesystem;

namespace {

// The file paths are global to the modules, so they are set before each test; otherwise a test
// would read or overwrite files outside its folder.
class Objetivos : public ::testing::Test {
protected:
  void SetUp() override {
    PonFicheroObjetivosDefecto(CarpetaPrueba() / "OBJET_V5.DEF");
    PonFicheroListaNormativas(CarpetaPrueba() / "LSTNORM_V5.DEF");
    PonFicheroObjetivoSennalizacion(CarpetaPrueba() / "OBJETSEN_V1.DEF");
    PonFicheroListaNormativasSennalizacion(CarpetaPrueba() / "LSTNORMSEN_V1.DEF");
  }
  // The first DOBJ of a NORM file holding these bytes as its only chunk.
  ObjetivoIluminacion *LeeDobj(const std::string &datos) {
    auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "x.def", Form("NORM", Bloque("DOBJ", datos)));
    Lista *l = LeeListaObjetivosIluminacion(ruta);
    // Taken out of the list before the list is destroyed, so the objective survives and the caller
    // has to free it.
    auto *o = static_cast<ObjetivoIluminacion *>(ListaExtraePrimero(l));
    ListaDestruye(l);
    return o;
  }
};

// The functions of one kind of objective's list, for the rules both kinds share.
template <typename Objetivo>
struct FuncionesListaObjetivos {
  Objetivo *(*creaPorDefecto)();
  // Returns 0 when added and saved, and 1 when the name is already in the list.
  int (*annade)(Lista *, Objetivo *);
  void (*libera)(Objetivo *);
  // Reads the list again from its file; the caller destroys the result.
  Lista *(*cargaGuardada)();
};

// `primero` added to the list, then another objective of the same name but for letter case: the
// second is refused, and the list as saved holds the first alone.
template <typename Objetivo>
void AnnadeYRechazaNombreRepetido(const FuncionesListaObjetivos<Objetivo> &f, Lista *l, const char *primero,
                                  const char *repetido) {
  Objetivo *a = f.creaPorDefecto();
  a->nombre = primero;
  EXPECT_EQ(f.annade(l, a), 0);
  Objetivo *b = f.creaPorDefecto();
  b->nombre = repetido;
  EXPECT_EQ(f.annade(l, b), 1) << repetido;
  EXPECT_EQ(ListaObtenNumElementos(l), 1);
  // A refused objective is still the caller's, while the accepted one now belongs to the list.
  f.libera(b);
  Lista *leida = f.cargaGuardada();
  ASSERT_EQ(ListaObtenNumElementos(leida), 1);
  EXPECT_EQ(static_cast<Objetivo *>(ListaObtenElemento(leida, 1))->nombre, primero);
  ListaDestruye(leida);
}

const FuncionesListaObjetivos<ObjetivoIluminacion> kListaIluminacion{
    CreaObjetivoIluminacionPorDefecto, AnnadeObjetivoIluminacionLista, LiberaObjetivoIluminacion,
    CargaListaNormativas};
const FuncionesListaObjetivos<ObjetivoSennalizacion> kListaSennalizacion{
    CreaObjetivoSennalizacionPorDefecto, AnnadeObjetivoSennalizacionLista, LiberaObjetivoSennalizacion,
    CargaListaNormativasSennalizacion};

// The 120-byte fixed part of a DOBJ with distinct recognisable values.
std::string ImagenDobj(uint16_t tam) {
  // Offsets: 4 bytes of zeros, six doubles up to 52, the reserved word up to 54, the label up to
  // 62, the size up to 64 and seven doubles up to 120. The argument only changes the stored size;
  // callers cut the image themselves for shorter layouts.
  std::string s = Ceros(4);
  for (double v : {1.5, 6.0, 2.0, 30.0, 7.0, 0.8}) s += F64LE(v);
  s += U16LE(9) + std::string("ObjDef\0\0", 8) + U16LE(tam);
  for (double v : {1.7, 0.9, 25.0, 0.0, 1.0, 0.0, 3.5}) s += F64LE(v);
  return s;
}

TEST_F(Objetivos, DobjSeEscribeConSuDisposicionExacta) {
  ObjetivoIluminacion o;
  o.nombre = "EN 1838";
  o.iluminanciaPlano = 1.5;
  o.iluminanciaPuntosSeguridad = 6.0;
  o.minimoRecorridos = 2.0;
  o.uniformidadPlano = 30.0;
  o.lumenesM2 = 7.0;
  o.alturaPlano = 0.8;
  o.reservado = 9;
  o.alturaSegundoPlano = 1.7;
  o.factorMantenimiento = 0.9;
  o.uniformidadRecorridos = 25.0;
  o.normalPuntosSeguridad[0] = 0.0;
  o.normalPuntosSeguridad[1] = 1.0;
  o.normalPuntosSeguridad[2] = 0.0;
  o.mediaRecorridos = 3.5;
  o.tamano = 7; // always stored as 120
  auto ruta = CarpetaPrueba() / "o.def";
  ASSERT_EQ(AbreFicheroBloquesEscritura("FOBJ", ruta), 0);
  BloqueFichero raiz{};
  // 8 bytes of chunk header, 120 fixed bytes plus the name's final zero, and the 7 characters of
  // the name: 136 in all.
  EXPECT_EQ(EscribeObjetivoIluminacion(raiz, o), 8 + 121 + 7);
  ASSERT_EQ(CierraFicheroBloquesEscritura(4 + raiz.posicion), 0);
  EXPECT_EQ(LeeFicheroPrueba(ruta), Form("FOBJ", Bloque("DOBJ", ImagenDobj(120) + "EN 1838" + Ceros(1))));
  ObjetivoIluminacion *l = LeeDobj(ImagenDobj(120) + "EN 1838" + Ceros(1));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->nombre, "EN 1838");
  // The comparison returns 1 for equal and 0 for different, the reverse of strcmp.
  EXPECT_EQ(ComparaObjetivosIluminacion(l, &o), 1);
  EXPECT_EQ(l->reservado, 9);
  EXPECT_EQ(l->tamano, 120);
  LiberaObjetivoIluminacion(l);
}

TEST_F(Objetivos, DisposicionesAntiguasDeDobj) {
  // Sizes one byte short of a field's end show that a partly stored field is ignored. The normal
  // takes bytes 88 to 111, so size 111 falls back to the default normal and 112 uses the stored
  // one. The last double ends at 120, so 119 still gives its default.
  struct Caso {
    const char *nombre;
    std::string datos;
    // Values expected when the layout lacks the field: -1 for the second plane height and the
    // route average, a vertical normal (0, 0, 1), and for the route uniformity the plane's own 30.
    double segunda, uniformidadRec, normalZ, normalY, media;
  } casos[] = {
      // Oldest layout: 54 bytes of values, the name at 54 up to the end of the chunk.
      {"mas antigua", ImagenDobj(120).substr(0, 54) + "Vieja" + Ceros(1), -1.0, 30.0, 1.0, 0.0, -1.0},
      // 64-byte layout: the name after the stored size.
      {"64 bytes", ImagenDobj(64).substr(0, 64) + "N64" + Ceros(1), -1.0, 30.0, 1.0, 0.0, -1.0},
      {"88 bytes", ImagenDobj(88).substr(0, 88) + "N88" + Ceros(1), 1.7, 25.0, 1.0, 0.0, -1.0},
      {"111 bytes", ImagenDobj(111).substr(0, 111) + "N111" + Ceros(1), 1.7, 25.0, 1.0, 0.0, -1.0},
      {"112 bytes", ImagenDobj(112).substr(0, 112) + "N112" + Ceros(1), 1.7, 25.0, 0.0, 1.0, -1.0},
      {"119 bytes", ImagenDobj(119).substr(0, 119) + "N119" + Ceros(1), 1.7, 25.0, 0.0, 1.0, -1.0},
      {"120 bytes", ImagenDobj(120) + "N120" + Ceros(1), 1.7, 25.0, 0.0, 1.0, 3.5},
  };
  const char *nombres[] = {"Vieja", "N64", "N88", "N111", "N112", "N119", "N120"};
  int i = 0;
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    ObjetivoIluminacion *o = LeeDobj(c.datos);
    ASSERT_TRUE(o);
    // This array runs parallel to the cases, so both must keep the same order.
    EXPECT_EQ(o->nombre, nombres[i++]);
    EXPECT_EQ(o->iluminanciaPlano, 1.5);
    EXPECT_EQ(o->alturaPlano, 0.8);
    EXPECT_EQ(o->alturaSegundoPlano, c.segunda);
    EXPECT_EQ(o->uniformidadRecorridos, c.uniformidadRec);
    EXPECT_EQ(o->normalPuntosSeguridad[1], c.normalY);
    EXPECT_EQ(o->normalPuntosSeguridad[2], c.normalZ);
    EXPECT_EQ(o->mediaRecorridos, c.media);
    // The size in memory is brought up to 120 whatever the file said.
    EXPECT_EQ(o->tamano, 120);
    // The oldest layout stops at byte 54, before the label, so there the loader has to supply it.
    EXPECT_STREQ(o->etiqueta, "ObjDef");
    LiberaObjetivoIluminacion(o);
  }
}

TEST_F(Objetivos, ComparacionRedondeadaAlMilesimo) {
  ObjetivoIluminacion a, b;
  a.iluminanciaPlano = 0.5;
  // Both values round to 0.500 and count as equal; 0.502 further down differs in the third
  // decimal.
  b.iluminanciaPlano = 0.5004;
  // The name takes no part in the comparison.
  b.nombre = "otro";
  EXPECT_EQ(ComparaObjetivosIluminacion(&a, &b), 1);
  b.iluminanciaPlano = 0.502;
  EXPECT_EQ(ComparaObjetivosIluminacion(&a, &b), 0);
  // Starts again from an exact copy, so that the normal is the only difference left.
  b = a;
  b.normalPuntosSeguridad[0] = 0.01;
  EXPECT_EQ(ComparaObjetivosIluminacion(&a, &b), 0);
}

TEST_F(Objetivos, ListaNormConOtroBloqueEnMedio) {
  auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "LSTNORM_V5.DEF",
                                   Form("NORM", Bloque("DOBJ", ImagenDobj(120) + "A" + Ceros(1)) +
                                                    Bloque("ZZZZ", "??") +
                                                    Bloque("DOBJ", ImagenDobj(120) + "B" + Ceros(1))));
  Lista *l = CargaListaNormativas();
  // The unknown chunk is skipped without ending the read, so the objective after it is also
  // loaded.
  ASSERT_EQ(ListaObtenNumElementos(l), 2);
  EXPECT_EQ(static_cast<ObjetivoIluminacion *>(ListaObtenElemento(l, 1))->nombre, "A");
  EXPECT_EQ(static_cast<ObjetivoIluminacion *>(ListaObtenElemento(l, 2))->nombre, "B");
  ListaDestruye(l);
  // A missing file gives an empty list, not none.
  l = LeeListaObjetivosIluminacion(CarpetaPrueba() / "no-existe");
  ASSERT_TRUE(l);
  EXPECT_EQ(ListaObtenNumElementos(l), 0);
  ListaDestruye(l);
  (void)ruta;
}

TEST_F(Objetivos, AnnadirYBorrarGuardanLaLista) {
  Lista *l = CreaListaObjetivosIluminacion();
  // The names differ in the case of a non-ASCII letter too, so folding only A to Z would not find
  // the repetition. The macro is needed because a failed ASSERT in the helper returns from the
  // helper alone, not from this test.
  ASSERT_NO_FATAL_FAILURE(AnnadeYRechazaNombreRepetido(kListaIluminacion, l, "Señal", "SEÑAL"));
  // Fetched before the removal, which takes a name and returns only a status; afterwards the list
  // can no longer give this pointer.
  auto *a = static_cast<ObjetivoIluminacion *>(ListaObtenElemento(l, 1));

  // 1 means that no objective has that name; 0 means removed and saved.
  EXPECT_EQ(BorraObjetivoIluminacionLista(l, "nadie"), 1);
  EXPECT_EQ(BorraObjetivoIluminacionLista(l, "señal"), 0);
  LiberaObjetivoIluminacion(a); // unlinked, handed back to the caller
  EXPECT_EQ(ListaObtenNumElementos(l), 0);
  Lista *leida = CargaListaNormativas();
  EXPECT_EQ(ListaObtenNumElementos(leida), 0);
  ListaDestruye(leida);
  ListaDestruye(l);
}

TEST_F(Objetivos, GuardadoFallidoDejaElFicheroAnteriorIntacto) {
  const fs::path ruta = CarpetaPrueba() / "LSTNORM_V5.DEF";
  const std::string antiguo = Form("NORM", Bloque("DOBJ", ImagenDobj(120) + "Antiguo" + Ceros(1)));
  EscribeFicheroPrueba(ruta, antiguo);
  Lista *l = CargaListaNormativas();
  auto *n = CreaObjetivoIluminacionPorDefecto();
  n->nombre = "Nuevo";
  SimulaFalloEscrituraBloques(2);
  // 2 tells a failed save from a repeated name (1): the objective was added in memory but did not
  // reach the file.
  EXPECT_EQ(AnnadeObjetivoIluminacionLista(l, n), 2);
  // The simulated failure is global and stays on until it is set to 0, so it is switched off
  // before anything else is written.
  SimulaFalloEscrituraBloques(0);
  EXPECT_EQ(ListaObtenNumElementos(l), 2); // the record stays in the list
  EXPECT_EQ(LeeFicheroPrueba(ruta), antiguo);
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "LSTNORM_V5.DEF.tmp"));
  // Counting every regular file also catches a leftover temporary under another name.
  size_t ficheros = 0;
  for (const auto &e : fs::directory_iterator(CarpetaPrueba())) ficheros += e.is_regular_file();
  EXPECT_EQ(ficheros, 1u);

  // Removing with a failing save puts the objective back at the end.
  SimulaFalloEscrituraBloques(1);
  // -1 is the failed save, as opposed to 1 for a name that is not found.
  EXPECT_EQ(BorraObjetivoIluminacionLista(l, "Antiguo"), -1);
  SimulaFalloEscrituraBloques(0);
  // It was first before the attempt and \"Nuevo\" second; taking it out and appending it again
  // swaps them.
  EXPECT_EQ(static_cast<ObjetivoIluminacion *>(ListaObtenElemento(l, 2))->nombre, "Antiguo");
  EXPECT_EQ(LeeFicheroPrueba(ruta), antiguo);
  // Both objectives are in the list again, so unlike after a successful removal nothing is freed
  // separately.
  ListaDestruye(l);
}

TEST_F(Objetivos, DefectoDeIluminacionDesdeFobjLegadoOValoresPropios) {
  // No file: the built-in values.
  ObjetivoIluminacion *o = CargaObjetivoIluminacionDefecto();
  ASSERT_TRUE(o);
  EXPECT_EQ(o->iluminanciaPlano, 0.2);
  EXPECT_EQ(o->uniformidadRecorridos, 40.0);
  LiberaObjetivoIluminacion(o);

  // The plain layout of old versions: a 256-byte name and the values of fields 2 to 8.
  std::string nombre = "Antigua\xf1"; // Windows-1252 byte
  // Pads the name with zeros to its fixed width; the values must start exactly at byte 256.
  nombre.resize(256, '\0');
  std::string valores;
  for (double v : {1.0, 5.0, 1.0, 20.0, -1.0, 0.0}) valores += F64LE(v);
  valores += U16LE(0);
  EscribeFicheroPrueba(CarpetaPrueba() / "OBJET_V5.DEF", nombre + valores);
  o = CargaObjetivoIluminacionDefecto();
  ASSERT_TRUE(o);
  EXPECT_EQ(o->nombre, "Antiguañ");
  EXPECT_EQ(o->iluminanciaPlano, 1.0);
  // This layout has no route uniformity, so it takes the plane's value, the fourth double (20).
  EXPECT_EQ(o->uniformidadRecorridos, 20.0);
  EXPECT_EQ(o->alturaSegundoPlano, -1.0);
  EXPECT_EQ(ObtenObjetivoIluminacionDefecto()->nombre, "Antiguañ");
  // The module keeps its own copy of the default, so freeing the loaded objective does not affect
  // it.
  EXPECT_NE(ObtenObjetivoIluminacionDefecto(), o);

  // Saving writes a FOBJ that the next load reads back.
  o->nombre = "Guardado";
  EXPECT_EQ(GuardaObjetivoIluminacionDefecto(o), 0);
  LiberaObjetivoIluminacion(o);
  o = CargaObjetivoIluminacionDefecto();
  EXPECT_EQ(o->nombre, "Guardado");
  // The value now comes from its own stored field, no longer from the fallback.
  EXPECT_EQ(o->uniformidadRecorridos, 20.0);
  LiberaObjetivoIluminacion(o);
}

TEST_F(Objetivos, ObseIdaYVueltaYDefectoDeSennalizacion) {
  ObjetivoSennalizacion o;
  o.nombre = "CTE  ";
  o.regla = REGLA_CTE;
  o.sennalizarNoSalidas = 0;
  o.alturaMaximaRotulo = 2.5;
  EXPECT_EQ(GuardaObjetivoSennalizacionDefecto(&o), 0);
  // 2 + 4 + 4 + 6 bytes and nine doubles make the 88 stored at the front. The 3 is the rule, and
  // the fifth double is the maximum sign height of 2.5.
  std::string esperado = U16LE(88) + Ceros(4) + U32LE(3) + std::string("\1\1\1\1\0\0", 6);
  for (double v : {-1.0, -1.0, 0.0, 0.0, 2.5, -1.0, -1.0, -1.0, 0.7853981633972059}) esperado += F64LE(v);
  // The name is written with its trailing blanks; they are removed on loading.
  esperado += std::string("CTE  ") + Ceros(1);
  EXPECT_EQ(LeeFicheroPrueba(CarpetaPrueba() / "OBJETSEN_V1.DEF"), Form("FOSE", Bloque("OBSE", esperado)));
  ObjetivoSennalizacion *leido = CargaObjetivoSennalizacionDefecto();
  ASSERT_TRUE(leido);
  EXPECT_EQ(leido->nombre, "CTE"); // trailing blanks removed
  EXPECT_EQ(leido->regla, REGLA_CTE);
  EXPECT_EQ(leido->sennalizarNoSalidas, 0);
  EXPECT_EQ(leido->alturaMaximaRotulo, 2.5);

  // No default: saving deletes the file.
  EXPECT_EQ(GuardaObjetivoSennalizacionDefecto(nullptr), 0);
  EXPECT_FALSE(fs::exists(CarpetaPrueba() / "OBJETSEN_V1.DEF"));
  // Saving null also clears the default held in memory, not just the file.
  EXPECT_EQ(ObtenObjetivoSennalizacionDefecto(), nullptr);
  EXPECT_EQ(CargaObjetivoSennalizacionDefecto(), nullptr);
}

TEST_F(Objetivos, ListaDeSennalizacionNose) {
  Lista *l = CreaListaObjetivosSennalizacion();
  // Runs the same helper as the lighting list, so both kinds must refuse repeated names and save
  // alike.
  ASSERT_NO_FATAL_FAILURE(AnnadeYRechazaNombreRepetido(kListaSennalizacion, l, "FRANCIA", "francia"));
  ListaDestruye(l);
}

} // namespace
