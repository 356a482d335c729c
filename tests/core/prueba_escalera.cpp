/*
 * Builds stairs in memory, copies, transforms and looks them up, and takes them through the
 * chunked DSAL file and back. In the file a stair is an ESCA group inside the ESLS list, with an
 * ESDT record for its own values and an ESCT group for each side. The open, read, write and close
 * calls pass no file handle around, so Escribe and Lee each close their file before another is
 * opened. Some tests spell out the expected or incoming bytes by hand, which checks the format
 * apart from the writer.
 */
#include "core/escalera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"

namespace {

Punto P(double x, double y) { return Punto{x, y}; }

// A stair of one flight and one joint, both sides of three points, and a beacon layout.
Escalera *EscaleraCompleta() {
  Escalera *e = CreaEscalera();
  e->ancho = 1.2;
  e->altura = 3.0;
  e->contrahuella = 0.15;
  e->huella = 0.3;
  e->peldannos = 20;
  e->pendiente = -1;
  e->nombre = "Escalera norte";
  e->lado1 = CreaListaPuntosEscalera();
  e->lado2 = CreaListaPuntosEscalera();
  // The sides run in step: (0, 0), (1, 0), (2, 0) face points with the same x at y = 1.2, the
  // width of the stair.
  for (int i = 0; i < 3; ++i) {
    ListaAnnade(e->lado1, CreaPuntoEscalera(i, 0));
    ListaAnnade(e->lado2, CreaPuntoEscalera(i, 1.2));
  }
  e->tramos = CreaListaTramosEscalera();
  Punto a = P(0, 0), b = P(2, 0), c = P(2, 1.2), d = P(0, 1.2);
  const Punto *esquinas[4] = {&a, &b, &c, &d};
  // The figures agree with the stair: 10 steps of 0.15 make the fixed height of 1.5, and 20 make
  // the total of 3.0.
  ListaAnnade(e->tramos, CreaTramoEscalera(TRAMO_PELDANNOS, esquinas, 1.5, 10, 0.3, 0.15));
  // Four corners in turn, then the middle of the joint as the fifth point.
  Punto j[5] = {P(2, 0), P(3, 0), P(3, 1.2), P(2, 1.2), P(2.5, 0.6)};
  ListaAnnade(e->tramos, CreaTramoEscaleraPuntos(TRAMO_UNION_CURVA, &j[0], &j[1], &j[2], &j[3], &j[4]));
  e->balizas = CreaBaseEscalera();
  e->balizas->codigo = "B-100";
  e->balizas->referencia = "Baliza peldaño";
  e->balizas->numBalizas = 40;
  e->balizas->numBalizasDado = -1;
  e->balizas->separacionMaxima = 0.5;
  e->balizas->balizasPorPeldanno = 2;
  e->balizas->tipoProducto = 4;
  return e;
}

std::vector<Punto> PuntosDe(Lista *l) {
  std::vector<Punto> v;
  // List positions start at 1, so the point at position i ends up at index i - 1 of the vector.
  for (int32_t i = 1; i <= ListaObtenNumElementos(l); ++i)
    v.push_back(*static_cast<Punto *>(ListaObtenElemento(l, i)));
  return v;
}

TramoEscalera *Tramo(Escalera *e, int i) {
  return static_cast<TramoEscalera *>(ListaObtenElemento(e->tramos, i));
}

class EscaleraPrueba : public ::testing::Test {
protected:
  // Writes the list as the only top-level chunk of a DSAL file and returns the file's bytes.
  std::string Escribe(Lista *lista) {
    auto ruta = CarpetaPrueba() / "e.dat";
    // EXPECT rather than ASSERT here and in Lee: a failed ASSERT returns without a value, which
    // does not compile in a function that returns one.
    EXPECT_EQ(AbreFicheroBloquesEscritura("DSAL", ruta), 0);
    BloqueFichero raiz{};
    EXPECT_GE(EscribeListaEscaleras(lista, raiz), 0);
    // raiz starts at zero and its position grows with what the list writes; the size of the form
    // also counts the four letters of DSAL, hence the 4.
    EXPECT_EQ(CierraFicheroBloquesEscritura(4 + raiz.posicion), 0);
    return LeeFicheroPrueba(ruta);
  }
  // Reads the first top-level chunk of a DSAL file of these bytes as a stair list.
  Lista *Lee(const std::string &bytes) {
    auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "l.dat", bytes);
    BloqueFichero raiz{};
    EXPECT_EQ(AbreFicheroBloquesLectura("DSAL", ruta, raiz), 0);
    auto b = LeeCabeceraBloque(raiz);
    EXPECT_TRUE(b);
    // Without a chunk header the result is null, and the file is still closed below.
    Lista *l = b ? LeeListaEscaleras(*b) : nullptr;
    CierraFicheroBloquesLectura();
    return l;
  }
};

TEST_F(EscaleraPrueba, CreaYCopiaDanIdentificadoresDistintosYCopiasIndependientes) {
  Escalera *e = EscaleraCompleta();
  // The fixed part of an ESDT record, without the name: 2 + 36 + 2 + 4 * 8 + 4 + 2 + 20 = 98
  // bytes.
  EXPECT_EQ(e->tamano, 98);
  EXPECT_EQ(std::strlen(e->identificador), 36u);
  Escalera *c = CopiaEscalera(e);
  ASSERT_TRUE(c);
  EXPECT_NE(std::string(c->identificador), std::string(e->identificador));
  EXPECT_EQ(c->nombre, e->nombre);
  EXPECT_EQ(c->pendiente, -1);
  EXPECT_EQ(c->peldannos, 20);
  ASSERT_EQ(ListaObtenNumElementos(c->tramos), 2);
  // The copy needs sections, points and beacons of its own: shared ones would change through both
  // stairs and be freed twice by the two releases at the end.
  EXPECT_NE(Tramo(c, 1), Tramo(e, 1));
  EXPECT_EQ(Tramo(c, 1)->alturaFija, 1.5);
  EXPECT_EQ(Tramo(c, 1)->peldannosFijos, 10);
  EXPECT_EQ(Tramo(c, 1)->huella, 0.3);
  EXPECT_EQ(Tramo(c, 1)->contrahuella, 0.15);
  EXPECT_EQ(Tramo(c, 2)->puntos[4].x, 2.5);
  ASSERT_TRUE(c->balizas);
  EXPECT_NE(c->balizas, e->balizas);
  EXPECT_EQ(c->balizas->referencia, "Baliza peldaño");
  // Changing the copy leaves the source alone.
  Tramo(c, 1)->puntos[0].x = 99;
  static_cast<Punto *>(ListaObtenElemento(c->lado1, 1))->x = 99;
  EXPECT_EQ(Tramo(e, 1)->puntos[0].x, 0.0);
  EXPECT_EQ(static_cast<Punto *>(ListaObtenElemento(e->lado1, 1))->x, 0.0);
  LiberaEscalera(c);
  LiberaEscalera(e);
  EXPECT_EQ(LiberaEscalera(nullptr), 0);
}

TEST_F(EscaleraPrueba, LaCopiaIgualaElLado2AlNumeroDePuntosDelLado1) {
  Escalera *e = EscaleraCompleta();
  // Extracting takes the point out of the list without freeing it, so that is done here. Side 2 is
  // left with two points against three in side 1.
  std::free(ListaExtraeUltimo(e->lado2));
  Escalera *c = CopiaEscalera(e);
  ASSERT_EQ(ListaObtenNumElementos(c->lado2), 3);
  // The third point is a zeroed filler; the one removed had x = 2.
  EXPECT_EQ(PuntosDe(c->lado2)[2].x, 0.0);
  EXPECT_EQ(PuntosDe(c->lado2)[1].y, 1.2);
  LiberaEscalera(c);
  LiberaEscalera(e);
}

TEST_F(EscaleraPrueba, EscalaGiraYTrasladaTodosLosPuntosYNingunaMedida) {
  Escalera *e = EscaleraCompleta();
  EscalaEscalera(e, 2.0);
  // Scaling is about the origin, so (2, 1.2) becomes (4, 2.4).
  EXPECT_EQ(PuntosDe(e->lado2)[2].x, 4.0);
  EXPECT_EQ(PuntosDe(e->lado2)[2].y, 2.4);
  EXPECT_EQ(Tramo(e, 1)->puntos[2].x, 4.0);
  EXPECT_EQ(Tramo(e, 2)->puntos[4].x, 5.0); // the fifth point of a joint too
  EXPECT_EQ(Tramo(e, 1)->alturaFija, 1.5);  // the room of a flight's values is no point
  EXPECT_EQ(e->ancho, 1.2);
  EXPECT_EQ(e->altura, 3.0);
  EXPECT_EQ(e->huella, 0.3);

  TrasladaEscalera(e, 1.0, -1.0);
  // The offset is subtracted, not added: moving by (1, -1) takes (5, 1.2) to (4, 2.2).
  EXPECT_EQ(Tramo(e, 2)->puntos[4].x, 4.0);
  EXPECT_EQ(Tramo(e, 2)->puntos[4].y, 2.2);
  EXPECT_EQ(PuntosDe(e->lado1)[0].x, -1.0);

  // A quarter turn about (-1, 1) takes (1, 1) to (-1, 3).
  GiraEscalera(e, std::numbers::pi / 2, -1.0, 1.0);
  Punto q = PuntosDe(e->lado1)[1]; // (1, 0) scaled and moved to (1, 1)
  EXPECT_NEAR(q.x, -1.0, 1e-9);
  EXPECT_NEAR(q.y, 3.0, 1e-9);
  EXPECT_EQ(Tramo(e, 1)->alturaFija, 1.5);
  LiberaEscalera(e);
}

TEST_F(EscaleraPrueba, BuscaPorLos36CaracteresDelIdentificador) {
  Lista *l = CreaListaEscaleras();
  Escalera *a = CreaEscalera(), *b = CreaEscalera();
  AnnadeEscalera(l, a);
  AnnadeEscalera(l, b);
  char clave[40] = {};
  std::memcpy(clave, b->identificador, 36);
  std::strcpy(clave + 36, "xx"); // only the first 36 characters count
  EXPECT_EQ(BuscaEscalera(l, clave), b);
  EXPECT_EQ(BuscaEscalera(l, "00000000-0000-0000-0000-000000000000"), nullptr);
  DestruyeListaEscaleras(l);
}

TEST_F(EscaleraPrueba, ElBloqueESDTTieneSusDesplazamientos) {
  Escalera *e = CreaEscalera();
  e->ancho = 1.5;
  e->peldannos = 7;
  e->pendiente = -1;
  e->nombre = "E";
  Lista *l = CreaListaEscaleras();
  AnnadeEscalera(l, e);
  std::string id(e->identificador, 36);
  // By offset: size at 0, identifier at 2, four doubles from 40, step count at 72, slope at 76
  // with -1 stored as 0xFFFF, zeros from 78 and the name with its terminator at 98. The stored
  // size is 98 because it leaves the name out.
  std::string esdt = U16LE(98) + id + Ceros(2) + F64LE(1.5) + F64LE(0) + F64LE(0) + F64LE(0) + U32LE(7) +
                     U16LE(0xFFFF) + Ceros(20) + "E" + Ceros(1);
  ASSERT_EQ(esdt.size(), 100u);
  // No layout, no sides, no sections: ESDT alone.
  EXPECT_EQ(Escribe(l), Form("DSAL", Bloque("ESLS", Bloque("ESCA", Bloque("ESDT", esdt)))));
  DestruyeListaEscaleras(l);
}

TEST_F(EscaleraPrueba, SinBalizasNiTramosSeEscribenSoloESDTYLosDosLados) {
  Escalera *e = EscaleraCompleta();
  ListaDestruye(e->tramos);
  // Set to null after the release so that neither the writer nor the destruction of the list
  // touches freed memory.
  e->tramos = nullptr;
  LiberaBaseEscalera(e->balizas);
  e->balizas = nullptr;
  Lista *l = CreaListaEscaleras();
  AnnadeEscalera(l, e);
  std::string f = Escribe(l);
  DestruyeListaEscaleras(l);
  // FORM(8) DSAL(4) ESLS(8) ESCA(8) then ESDT.
  size_t pos = 28;
  std::vector<std::string> etiquetas;
  while (pos + 8 <= f.size()) {
    etiquetas.push_back(f.substr(pos, 4));
    // Only the low two bytes of the length are read, which is enough while each chunk stays below
    // 65536 bytes. The next chunk starts after the 8-byte header and this many bytes.
    uint32_t lon = static_cast<uint8_t>(f[pos + 4]) | static_cast<uint8_t>(f[pos + 5]) << 8;
    pos += 8 + lon;
  }
  EXPECT_EQ(etiquetas, (std::vector<std::string>{"ESDT", "ESCT", "ESCT"}));
}

TEST_F(EscaleraPrueba, UnaEscaleraCompletaVuelveIgualDelFichero) {
  Lista *l = CreaListaEscaleras();
  Escalera *e = EscaleraCompleta();
  AnnadeEscalera(l, e);
  Escalera *sinNombre = CreaEscalera(); // "" is written and reads back as no name
  AnnadeEscalera(l, sinNombre);
  std::string bytes = Escribe(l);
  Lista *leida = Lee(bytes);
  ASSERT_EQ(ListaObtenNumElementos(leida), 2);
  auto *r = static_cast<Escalera *>(ListaObtenElemento(leida, 1));
  EXPECT_STREQ(r->identificador, e->identificador);
  EXPECT_EQ(r->nombre, "Escalera norte");
  EXPECT_EQ(r->pendiente, -1);
  EXPECT_EQ(r->contrahuella, 0.15);
  ASSERT_EQ(ListaObtenNumElementos(r->lado2), 3);
  EXPECT_EQ(PuntosDe(r->lado2)[2].x, 2.0);
  ASSERT_EQ(ListaObtenNumElementos(r->tramos), 2);
  EXPECT_EQ(Tramo(r, 1)->peldannosFijos, 10);
  EXPECT_EQ(Tramo(r, 1)->contrahuella, 0.15);
  EXPECT_EQ(Tramo(r, 2)->tipo, TRAMO_UNION_CURVA);
  EXPECT_EQ(Tramo(r, 2)->puntos[4].y, 0.6);
  EXPECT_EQ(Tramo(r, 2)->alturaFija, 0.0);
  ASSERT_TRUE(r->balizas);
  EXPECT_EQ(r->balizas->codigo, "B-100");
  EXPECT_EQ(r->balizas->referencia, "Baliza peldaño");
  EXPECT_EQ(r->balizas->numBalizasDado, -1);
  EXPECT_EQ(r->balizas->separacionMaxima, 0.5);
  EXPECT_EQ(r->balizas->tipoProducto, 4);
  auto *r2 = static_cast<Escalera *>(ListaObtenElemento(leida, 2));
  EXPECT_FALSE(r2->nombre.has_value());
  // Sides that were never made come back as null, not as an empty list.
  EXPECT_EQ(r2->lado1, nullptr);
  // Written again, the list gives the same bytes.
  EXPECT_EQ(Escribe(leida), bytes);
  DestruyeListaEscaleras(leida);
  DestruyeListaEscaleras(l);
}

TEST_F(EscaleraPrueba, GruposRarosSeLeenComoManda) {
  std::string esdt =
      U16LE(98) + std::string(36, 'a') + Ceros(2) + Ceros(32) + U32LE(3) + U16LE(1) + Ceros(20) + Ceros(1);
  // A side with the single point (x, 0); x tells which of the sides was kept, and where.
  auto lado = [](double x) { return Bloque("ESCT", Bloque("ESPT", F64LE(x) + F64LE(0))); };
  // Three sides: the third is skipped. A foreign chunk between two stairs. A stair without ESDT.
  std::string primera = Bloque("ESCA", Bloque("ESDT", esdt) + lado(1) + lado(2) + lado(3));
  // With no ESDT in its group the whole stair is dropped, so the list ends up with two stairs, not
  // three.
  std::string sinDatos = Bloque("ESCA", lado(9));
  // The unknown chunk stands before ESDT, so the reader has to pass over it to reach the record.
  std::string segunda = Bloque("ESCA", Bloque("XXXX", "zz") + Bloque("ESDT", esdt));
  Lista *l = Lee(Form("DSAL", Bloque("ESLS", primera + Bloque("OTRO", "1234") + sinDatos + segunda)));
  ASSERT_EQ(ListaObtenNumElementos(l), 2);
  auto *e = static_cast<Escalera *>(ListaObtenElemento(l, 1));
  EXPECT_EQ(PuntosDe(e->lado1)[0].x, 1.0);
  EXPECT_EQ(PuntosDe(e->lado2)[0].x, 2.0);
  EXPECT_EQ(e->peldannos, 3);
  EXPECT_FALSE(e->nombre.has_value());
  // This is segunda, which has no sides; had sinDatos been kept, its side would show up here.
  EXPECT_EQ(static_cast<Escalera *>(ListaObtenElemento(l, 2))->lado1, nullptr);
  DestruyeListaEscaleras(l);
}

TEST_F(EscaleraPrueba, UnESDTAntiguoYCortoSeCompletaConCeros) {
  // A 60-byte record: width and height only; the name follows at the stored size.
  std::string esdt =
      U16LE(60) + std::string(36, 'b') + Ceros(2) + F64LE(2.0) + F64LE(4.0) + Ceros(4) + "Vieja" + Ceros(1);
  // The record adds up as 2 + 36 + 2 + 8 + 8 + 4 = 60, so its last four bytes cover only half of
  // the third double. The name has to be looked for at offset 60, the stored size, and not at 98.
  Lista *l = Lee(Form("DSAL", Bloque("ESLS", Bloque("ESCA", Bloque("ESDT", esdt)))));
  ASSERT_EQ(ListaObtenNumElementos(l), 1);
  auto *e = static_cast<Escalera *>(ListaObtenElemento(l, 1));
  EXPECT_EQ(e->tamano, 98);
  EXPECT_EQ(e->altura, 4.0);
  // The step count belongs at offset 72, past the 60 bytes stored, so it comes out as 0, while
  // tamano is raised to the current 98.
  EXPECT_EQ(e->peldannos, 0);
  EXPECT_EQ(e->nombre, "Vieja");
  DestruyeListaEscaleras(l);
}

} // namespace
