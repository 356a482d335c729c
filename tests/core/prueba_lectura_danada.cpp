// Damaged chunk files: every truncation and every single-byte change of a file holding each kind of
// record must read without a crash or a sanitizer report, giving either a refusal or records.
#include <gtest/gtest.h>

#include <string>

#include "comun/entorno_pruebas.h"
#include "core/bloques_prueba.h"
#include "core/fichero_bloques.h"
#include "core/lista.h"
#include "core/objetivo_iluminacion.h"
#include "core/objetivo_sennalizacion.h"
#include "core/producto_colocado.h"
#include "core/punto_seguridad.h"
#include "core/salida.h"
#include "core/version_fichero.h"

namespace {

std::string EscribeMuestra() {
  auto ruta = CarpetaPrueba() / "muestra.dat";
  EXPECT_EQ(AbreFicheroBloquesEscritura("DSAL", ruta), 0);
  BloqueFichero raiz{};
  VersionFichero v = ObtenVersionPrograma();
  EscribeVersionFichero(raiz, v);
  ObjetivoIluminacion oi;
  oi.nombre = "Objetivo";
  EscribeObjetivoIluminacion(raiz, oi);
  ObjetivoSennalizacion os;
  os.nombre = "Señales";
  EscribeObjetivoSennalizacion(raiz, os);
  Lista *l = CreaListaProductosColocados();
  ProductoColocado *p = CreaProductoColocado();
  p->referencia = "REF";
  p->codigoReferencia = "COD";
  p->tablaRotulos = CreaTablaCarasRotulo();
  p->tablaRotulos->caras[3].codigoRotulo = 5;
  p->tablaRotulos->caras[3].nombreRotulo = "EVAC";
  ListaAnnade(l, p);
  ListaAnnade(l, CreaProductoColocado());
  EscribeListaProductosColocados(l, raiz);
  EscribeListaProductosCompatible(l, raiz);
  ListaDestruye(l);
  PuntoSeguridad ps;
  ps.etiqueta = "P1";
  EscribePuntoSeguridad(raiz, ps);
  EscribeSalida(raiz, Salida{});
  EXPECT_EQ(CierraFicheroBloquesEscritura(4 + raiz.posicion), 0);
  return LeeFicheroPrueba(ruta);
}

// Reads every record the file holds; returns the number of records obtained, -1 when refused.
int LeeTodo(const std::string &bytes) {
  auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "danado.dat", bytes);
  BloqueFichero raiz{};
  if (AbreFicheroBloquesLectura("DSAL", ruta, raiz) != 0) return -1;
  int registros = 0;
  Lista *productos = CreaListaProductosColocados();
  while (auto b = LeeCabeceraBloque(raiz)) {
    if (EsEtiqueta(*b, "VERS")) {
      registros += LeeVersionFichero(*b) != nullptr;
    } else if (EsEtiqueta(*b, "DOBJ")) {
      ObjetivoIluminacion *o = LeeObjetivoIluminacion(*b);
      registros += o != nullptr;
      LiberaObjetivoIluminacion(o);
    } else if (EsEtiqueta(*b, "OBSE")) {
      ObjetivoSennalizacion *o = LeeObjetivoSennalizacion(*b);
      registros += o != nullptr;
      LiberaObjetivoSennalizacion(o);
    } else if (EsEtiqueta(*b, "LUMS")) {
      (void)LeeListaProductosColocados(productos, *b); // only that it does not crash counts here
    } else if (EsEtiqueta(*b, "SLLU")) {
      (void)LeeListaProductosCompatible(productos, *b); // only that it does not crash counts here
    } else if (EsEtiqueta(*b, "DPTS")) {
      PuntoSeguridad *p = LeePuntoSeguridad(*b);
      registros += p != nullptr;
      LiberaPuntoSeguridad(p);
    } else if (EsEtiqueta(*b, "EXIT")) {
      Salida *s = LeeSalida(*b);
      registros += s != nullptr;
      LiberaSalida(s);
    } else {
      SaltaBloque(*b);
    }
  }
  EXPECT_EQ(CierraFicheroBloquesLectura(), 0);
  registros += ListaObtenNumElementos(productos);
  ListaDestruye(productos);
  return registros;
}

TEST(LecturaDanada, MuestraIntactaDaTodosSusRegistros) {
  EXPECT_EQ(LeeTodo(EscribeMuestra()), 5 + 4); // VERS DOBJ OBSE DPTS EXIT + 2 products twice
}

TEST(LecturaDanada, CortesEnCadaByte) {
  const std::string muestra = EscribeMuestra();
  for (size_t n = 0; n < muestra.size(); ++n) {
    SCOPED_TRACE(n);
    std::string cortado = muestra.substr(0, n);
    EXPECT_EQ(LeeTodo(cortado), -1); // the form length no longer matches
    if (n >= 12) {
      // The same cut with a form length that matches: the readers meet chunks that end early.
      cortado.replace(4, 4, U32LE(static_cast<uint32_t>(n - 8)));
      EXPECT_GE(LeeTodo(cortado), 0);
    }
  }
}

TEST(LecturaDanada, CadaByteAlterado) {
  const std::string muestra = EscribeMuestra();
  for (size_t i = 0; i < muestra.size(); ++i) {
    for (unsigned char x : {0xFFu, 0x80u, 0x01u}) {
      std::string danado = muestra;
      danado[i] = static_cast<char>(danado[i] ^ x);
      SCOPED_TRACE(i);
      int r = LeeTodo(danado);
      if (i < 12)
        EXPECT_EQ(r, -1); // magic, form length or type
      else
        EXPECT_TRUE(r >= 0 && r <= 9) << r; // opens; never more records than were written
    }
  }
}

} // namespace
