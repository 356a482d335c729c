#include "core/caras_rotulo.h"

#include "core/tabla_cadenas.h"
#include "productos_prueba.h"

#include "platform/caja_mensaje.h"

namespace {
using Caras = ProductosPrueba;

TEST(MascarasCaras, BitsIndicesYRecuentos) {
  const uint8_t bits[] = {1, 2, 4, 8, 16, 32, 255};
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(ObtenBitCara(i), bits[i]) << i;
  EXPECT_EQ(ObtenBitCara(-1), 255);
  EXPECT_EQ(ObtenIndiceCara(12), 2);
  EXPECT_EQ(ObtenIndiceCara(0), 5);
  EXPECT_EQ(ObtenIndiceCara(32), 5);
  EXPECT_EQ(CuentaCarasMascara(255), 5);
  EXPECT_EQ(CuentaCarasMascara(0b10110), 3);

  ProductoColocado p;
  p.carasConRotulo = 0b00011;
  p.carasPosibles = 0b00001;
  p.carasObligadasEmergencia = 0b00110;
  EXPECT_TRUE(TieneRotuloCara(1, &p));
  EXPECT_TRUE(TieneRotuloCara(2, &p));
  EXPECT_FALSE(TieneRotuloCara(3, &p)); // two faces at once
  EXPECT_FALSE(TieneRotuloCara(1, nullptr));
  EXPECT_TRUE(HayRotuloEnCaraNoPosible(&p));
  EXPECT_EQ(ObtenCarasObligadasSinRotulo(&p), 0b00100);
  EXPECT_EQ(ObtenCarasObligadasSinRotulo(nullptr), -1);
  EXPECT_TRUE(EsCaraObligadaRotulo(4, &p, 0));
  EXPECT_FALSE(EsCaraObligadaRotulo(4, &p, 1));
}

TEST_F(Caras, PonerYQuitarRotulosMantieneMascarasYTabla) {
  AnnadeFicha(7, "SALIDA");
  ProductoColocado *p = Coloca("A");
  PonRotuloCara(p, 7, 2, 1);
  ASSERT_TRUE(p->tablaRotulos);
  EXPECT_EQ(p->carasConRotulo, 0b00100);
  EXPECT_EQ(p->carasFijas, 0b00100);
  EXPECT_EQ(p->tablaRotulos->caras[2].codigoRotulo, 7);
  EXPECT_EQ(p->tablaRotulos->caras[2].nombreRotulo, "SALIDA");
  EXPECT_TRUE(EsRotuloFijoCara(p, 4));

  PonRotuloCara(p, 8, 0, 0); // a code without a sheet: no name
  EXPECT_EQ(p->carasConRotulo, 0b00101);
  EXPECT_FALSE(p->tablaRotulos->caras[0].nombreRotulo.has_value());
  PonRotuloCara(p, 0, 1, 0); // with a table, a code of 0 does nothing
  EXPECT_EQ(p->carasConRotulo, 0b00101);
  PonRotuloCara(p, 7, 5, 0); // no such face
  EXPECT_EQ(p->carasConRotulo, 0b00101);

  QuitaRotuloCara(p, 2);
  EXPECT_EQ(p->carasFijas, 0);
  EXPECT_EQ(p->tablaRotulos->caras[2].codigoRotulo, 0);
  QuitaRotuloCara(p, 0);
  EXPECT_EQ(p->carasConRotulo, 0);
  EXPECT_EQ(p->tablaRotulos, nullptr); // the last sign took the table with it
}

TEST_F(Caras, ModoRecuento) {
  struct Caso {
    int16_t rotulos;
    uint16_t posibles, obligadas, actuales;
    int resultado;
    uint16_t mascara;
  } casos[] = {
      {2, 0b00110, 0, 0, 0b00110, 0b00110},
      {1, 0b00011, 0b00011, 0, -2, 0b00011}, // cannot shrink below the mandatory faces
      {0, 0b11111, 0b00001, 0b00011, 0, 0},
      {3, 0b00011, 0, 0, -2, 0b00011},            // never adds a face that is not possible
      {1, 0b11111, 0, 0b11000, 0b01000, 0b01000}, // drops from face 4 down
      {2, 0b00011, 0, 0b10100, 0b00011, 0b00011}, // signs on impossible faces are dropped first
  };
  for (const Caso &c : casos) {
    ProductoColocado p;
    p.numRotulos = c.rotulos;
    p.carasPosibles = c.posibles;
    p.carasObligadasEmergencia = c.obligadas;
    p.carasConRotulo = c.actuales;
    EXPECT_EQ(AjustaCarasRotulos(&p), c.resultado) << c.rotulos << " " << c.posibles;
    EXPECT_EQ(p.carasConRotulo, c.mascara);
    EXPECT_EQ(p.tablaRotulos, nullptr);
  }
  EXPECT_EQ(AjustaCarasRotulosNumero(nullptr), -1);
}

TEST_F(Caras, ValoresDeReferencia) {
  ReferenciaCatalogo r;
  EXPECT_EQ(ObtenPosiblePosicionRotulo(&r), 1);
  r.NumRotulos = 1;
  EXPECT_EQ(ObtenPosicionRotuloObligadaEmerg(&r), 1);
  r.NumRotulos = 2;
  EXPECT_EQ(ObtenPosicionRotuloObligadaEmerg(&r), 0);
  EXPECT_FALSE(TienePosicionRotuloObligadaEmerg(&r));
  EXPECT_TRUE(TienePosicionRotuloObligadaEmerg(nullptr));
  r.PosiblePosicionRotulo = 0x10A;
  EXPECT_EQ(ObtenPosiblePosicionRotulo(&r), 0x0A);
  EXPECT_EQ(ObtenNumRotulosReferencia(&r), 2);
  r.NumRotulos = -1;
  EXPECT_EQ(ObtenNumRotulosReferencia(&r), 0);
  EXPECT_EQ(ObtenNumRotulosReferencia(nullptr), -1);

  PonCatalogo("CAT_A", true); // tables mode counts the sign elements
  ReferenciaCatalogo *t = AnnadeReferencia("T", "T-1");
  AnnadeElemento(t, 1, 1, true);
  AnnadeElemento(t, 0, -1, false, "ELTO_SOPORTE");
  AnnadeElemento(t, 2, -1, false, "elto_rotulo");
  EXPECT_EQ(ObtenNumRotulosReferencia(t), 2);
}

// A tables-mode reference: a fixed sign on face 0 and a free sign that may go anywhere possible.
class CarasTablas : public Caras {
protected:
  void SetUp() override {
    Caras::SetUp();
    PonCatalogo("CAT_A", true);
    AnnadeFicha(10, "SALIDA");
    AnnadeFicha(20, "FLECHA");
    AnnadeFicha(30, "EXTINTOR");
    ref = AnnadeReferencia("LUZ", "L-1");
    ref->NumRotulos = 2;
    ref->PosiblePosicionRotulo = 0b01111;
    ref->ObligadaPosicionRotuloEmerg = 0;
  }
  ProductoColocado *Producto(uint16_t obligadas = 0) {
    ProductoColocado *p = Coloca("LUZ", "L-1");
    p->numRotulos = 2;
    p->carasPosibles = 0b01111;
    p->carasObligadasEmergencia = obligadas;
    return p;
  }
  ReferenciaCatalogo *ref = nullptr;
};

TEST_F(CarasTablas, RotulosFijosYLibresEnUnProductoNuevo) {
  AnnadeElemento(ref, 10, 1, true);
  AnnadeElemento(ref, 20, 4, false);
  ProductoColocado *p = Producto();
  EXPECT_EQ(AjustaCarasRotulos(p), 0b00101);
  EXPECT_EQ(p->carasFijas, 0b00001);
  ASSERT_TRUE(p->tablaRotulos);
  EXPECT_EQ(p->tablaRotulos->caras[0].nombreRotulo, "SALIDA");
  EXPECT_EQ(p->tablaRotulos->caras[2].codigoRotulo, 20);
  EXPECT_TRUE(EsConfiguracionRotulosValida(p));
  // Fitting again changes nothing.
  EXPECT_EQ(AjustaCarasRotulos(p), 0b00101);
  EXPECT_EQ(p->carasFijas, 0b00001);
}

TEST_F(CarasTablas, SustituyeRotulosQueNoSonLosDelCatalogo) {
  AnnadeElemento(ref, 10, 1, true);
  AnnadeElemento(ref, 20, -1, false);
  ProductoColocado *p = Producto();
  PonRotuloCara(p, 30, 0, 0); // wrong sign where the fixed one goes
  PonRotuloCara(p, 30, 3, 0); // a free sign the reference does not have
  PonRotuloCara(p, 20, 4, 0); // the right free sign on a face that is not possible
  // The free sign goes to a possible face that carried a sign before: face 3, not face 1.
  EXPECT_EQ(AjustaCarasRotulos(p), 0b01001);
  EXPECT_EQ(p->tablaRotulos->caras[0].codigoRotulo, 10);
  EXPECT_EQ(p->tablaRotulos->caras[3].codigoRotulo, 20);
  EXPECT_EQ(p->tablaRotulos->caras[3].nombreRotulo, "FLECHA");
  EXPECT_EQ(p->tablaRotulos->caras[4].codigoRotulo, 0);
}

TEST_F(CarasTablas, RotuloLibreVuelveASuCaraAnterior) {
  AnnadeElemento(ref, 10, 1, true);
  AnnadeElemento(ref, 20, -1, false);
  ProductoColocado *p = Producto();
  PonRotuloCara(p, 20, 3, 0);
  p->tablaRotulos->caras[3].codigoRotulo = -1; // a face marked empty loses its sign first
  EXPECT_EQ(AjustaCarasRotulos(p), 0b01001);   // but the face that had a sign is preferred
  EXPECT_EQ(p->tablaRotulos->caras[3].codigoRotulo, 20);
}

TEST_F(CarasTablas, RotuloLibrePasaALaCaraObligada) {
  ref->ObligadaPosicionRotuloEmerg = 0b00010;
  ref->NumRotulos = 1;
  AnnadeElemento(ref, 20, -1, false);
  ProductoColocado *p = Producto(0b00010);
  p->numRotulos = 1;
  PonRotuloCara(p, 20, 3, 0);
  EXPECT_EQ(AjustaCarasRotulos(p), 0b00010);
  EXPECT_EQ(p->tablaRotulos->caras[1].codigoRotulo, 20);
  EXPECT_EQ(ObtenCaraRotulo(p, 3)->codigoRotulo, 0);
}

TEST_F(CarasTablas, ConfiguracionesImposibles) {
  // A fixed sign that names no face on a device with several possible faces.
  AnnadeElemento(ref, 10, -1, true);
  AnnadeElemento(ref, 20, -1, false);
  ProductoColocado *p = Producto();
  EXPECT_EQ(AplicaRotulosFijosReferencia(p), -2);
  EXPECT_EQ(AjustaCarasRotulos(p), -2);
  EXPECT_FALSE(EsConfiguracionRotulosValida(p));
  // With exactly one possible face it goes there.
  p->carasPosibles = 0b00100;
  p->carasConRotulo = 0;
  EXPECT_EQ(AplicaRotulosFijosReferencia(p), 0b00100);
  // The reference's count disagrees with its sign elements.
  ref->NumRotulos = 3;
  ProductoColocado *q = Producto();
  const ProductoColocado antes = *q;
  EXPECT_FALSE(EsConfiguracionRotulosValida(q));
  EXPECT_EQ(q->carasConRotulo, antes.carasConRotulo); // checking never changes the product
  EXPECT_EQ(q->tablaRotulos, nullptr);
  EXPECT_EQ(ValidaCarasRotulosTablas(Coloca("NADA")), -1);
}

TEST_F(Caras, MovimientoDeRotulos) {
  AnnadeFicha(1, "S");
  ProductoColocado p;
  p.carasObligadasEmergencia = 0b00001;
  PonRotuloCara(&p, 1, 0, 0); // free, mandatory face
  PonRotuloCara(&p, 1, 1, 0); // free
  PonRotuloCara(&p, 1, 2, 1); // fixed
  // faces 3 and 4 empty
  struct Caso {
    int32_t desde, hasta;
    int resultado;
  } casos[] = {
      {8, 1, 2},  {8, 16, 2}, // from an empty face
      {4, 16, 1}, {4, 2, 1},  // from a fixed sign
      {1, 2, 0},              // mandatory to a free sign
      {1, 4, 1},  {1, 8, 1},  // mandatory to a fixed sign or an empty face
      {2, 8, 0},  {2, 1, 0},  // free to an empty face or a free sign
      {2, 4, 1},              // free to a fixed sign
  };
  for (const Caso &c : casos)
    EXPECT_EQ(ValidaMovimientoRotulo(&p, c.desde, c.hasta), c.resultado) << c.desde << "->" << c.hasta;
  EXPECT_EQ(ValidaMovimientoRotulo(nullptr, 1, 2), -1);
  LiberaTablaCarasRotulo(p.tablaRotulos);
}

TEST_F(Caras, MensajesNombranCadaReferenciaUnaVez) {
  PonCatalogo("CAT_A", false);
  AnnadeReferencia("AB", nullptr, 0, "CAT_B");
  AnnadeReferencia("A", nullptr, 0, "CAT_B");
  AnnadeReferencia("C", nullptr, 0, "CAT_A");
  Lista *lista = ObtenPlanoActual()->productos;
  auto invalido = [&](const char *ref) {
    ProductoColocado *p = Coloca(ref);
    p->numRotulos = 3;
    p->carasPosibles = 1;
    return p;
  };
  invalido("AB");
  invalido("AB");
  invalido("A");
  ProductoColocado *valido = Coloca("C");
  EXPECT_EQ(AvisaConfiguracionRotulos(valido), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());

  EXPECT_EQ(CompruebaRotulosProductos(lista), -1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "Configuración de rótulos incorrecta.\n\nReferencia: "
                                            "AB,A.\n\nPara corregirla debe actualizar los datos "
                                            "de las referencias con el catálogo.");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, "Gestor de Productos");
  EXPECT_EQ(ObtenCajasMostradas()[0].tipo & 0xF0u, MB_ICONEXCLAMATION);

  // One product of the working catalogue turns the message into 1274.
  invalido("C");
  LimpiaCajasMostradas();
  EXPECT_EQ(CompruebaRotulosProductos(lista), -1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_TRUE(ObtenCajasMostradas()[0].texto.starts_with(
      "Configuración de rótulos incorrecta.\n\nReferencia: AB,A,C.\n\n"
      "Esta configuración viene del catálago."));

  LimpiaCajasMostradas();
  EXPECT_EQ(AvisaConfiguracionRotulos(invalido("A")), -1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("Referencia: A.\n\nPara corregirla debe"), std::string::npos);
  EXPECT_EQ(CompruebaRotulosProductos(nullptr), 0);
}

TEST_F(Caras, CompruebaUnaReferenciaAntesDeColocarla) {
  PonCatalogo("CAT_A", false);
  ReferenciaCatalogo *buena = AnnadeReferencia("BUENA");
  buena->NumRotulos = 1;
  ReferenciaCatalogo *mala = AnnadeReferencia("MALA", "M-1");
  mala->NumRotulos = 2;
  mala->PosiblePosicionRotulo = 0b00001;
  EXPECT_EQ(CompruebaRotulosReferencia(nullptr, "BUENA"), 0);
  EXPECT_EQ(CompruebaRotulosReferencia(nullptr, "NO EXISTE"), 0);
  EXPECT_TRUE(ObtenCajasMostradas().empty());
  EXPECT_EQ(CompruebaRotulosReferencia("M-1", "MALA"), -1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_NE(ObtenCajasMostradas()[0].texto.find("Referencia: MALA."), std::string::npos);
}

TEST_F(Caras, SeleccionDeLaMismaReferencia) {
  PonCatalogo("CAT_A", false);
  AnnadeReferencia("A", "X-1");
  AnnadeReferencia("B", "X-2");
  AnnadeReferencia("VIEJA", "X-3", 0, "CAT_OLD");
  Lista *l = ObtenPlanoActual()->productos;
  EXPECT_TRUE(EsSeleccionMismaReferencia(l));
  Coloca("A", "X-1");
  Coloca("A", "x-1");
  EXPECT_TRUE(EsSeleccionEditableRotulos(l));
  Coloca("B", "X-2");
  EXPECT_FALSE(EsSeleccionMismaReferencia(l));

  Lista *otra = CreaListaProductosColocados();
  Coloca("VIEJA", "X-3", nullptr);
  ListaAnnade(otra, ListaBorraElemento(l, ListaObtenUltimo(l)));
  EXPECT_FALSE(EsSeleccionMismaReferencia(otra)); // not of the working catalogue
  ListaDestruye(otra);
}

TEST_F(Caras, FactorDeFlujoYSemidimensiones) {
  ProductoColocado p;
  ReferenciaCatalogo r;
  r.NumRotulos = 1;
  struct Caso {
    int16_t rotulos;
    int32_t numRef;
    double f, esperado;
  } casos[] = {
      {0, 1, 0.7, 1.0}, {1, 1, -1.0, 1.0}, {1, 1, 0.7, 0.7},
      {1, 0, 1.0, 0.5}, {1, 0, -1.0, 0.5}, {1, 0, 0.8, 0.8},
  };
  for (const Caso &c : casos) {
    p.numRotulos = c.rotulos;
    r.NumRotulos = c.numRef;
    r.FactorFlujoAccRotulo = c.f;
    EXPECT_EQ(ObtenFactorFlujoRotulo(&p, &r), c.esperado);
  }
  EXPECT_EQ(ObtenFactorFlujoRotulo(nullptr, &r), -1.0);
  EXPECT_EQ(ObtenFactorFlujoRotulo(&p, nullptr), -1.0);

  AnnadeFicha(1, "S", "EVAC", "F", 200, 100);
  AnnadeFicha(2, "T", "EVAC", "F", 400, 0); // no height: not a size
  AnnadeFicha(3, "U", "EVAC", "F", 300, 150);
  ReferenciaCatalogo *ref = AnnadeReferencia("R");
  AnnadeElemento(ref, 1, 1, false);
  AnnadeElemento(ref, 3, 2, false);
  AnnadeElemento(ref, 2, 4, false);
  AnnadeElemento(ref, 9, 8, false);
  double w = 9, h = 9;
  ObtenSemidimensionesRotulo(Coloca("R"), &w, &h);
  EXPECT_DOUBLE_EQ(w, 0.15); // the last element with both sizes wins
  EXPECT_DOUBLE_EQ(h, 0.075);
  ObtenSemidimensionesRotulo(Coloca("NADA"), &w, &h);
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(h, 0.0);
}
} // namespace
