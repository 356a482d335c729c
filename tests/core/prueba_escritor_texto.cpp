#include "core/escritor_texto.h"
#include "core/tipo_fuente.h"
#include "platform/destino_registro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {
class EscritorTexto : public ::testing::Test {
protected:
  void SetUp() override {
    RestableceCursorTexto();
    Fuente f;
    f.cara = "Arial";
    f.alto = -20;
    dc.SeleccionaFuente(f);
  }
  int32_t Ancho(const char *t) { return dc.ObtenExtensionTexto(t).cx; }
  std::vector<std::string> Textos() const {
    std::vector<std::string> v;
    for (const auto &l : registro.Llamadas())
      if (l.operacion == "Texto") v.push_back(l.texto);
    return v;
  }

  DestinoRegistro registro;
  ContextoDispositivo dc{registro};
};
} // namespace

TEST_F(EscritorTexto, TresPalabrasConSitioParaDos) {
  const char *texto = "uno dos tres";
  const int32_t derecha = 10 + Ancho("uno dos") + 1;
  const char *resto = EscribeTexto(dc, 10, 100, texto, derecha);
  ASSERT_NE(resto, nullptr);
  EXPECT_STREQ(resto, "tres");
  ASSERT_EQ(registro.Llamadas().size(), 1u);
  EXPECT_EQ(registro.Llamadas()[0].texto, "uno dos");
  EXPECT_EQ(registro.Llamadas()[0].puntos[0], (POINT{10, 100}));
  EXPECT_EQ(registro.Llamadas()[0].estado.alineacionTexto, TA_BASELINE | TA_LEFT);
  // The cursor went to the start of the next line; the context's alignment is back.
  EXPECT_EQ(ObtenXCursorTexto(), 0);
  EXPECT_EQ(ObtenYCursorTexto(), 100 + dc.ObtenExtensionTexto(texto).cy);
  EXPECT_EQ(dc.ObtenAlineacionTexto(), TA_LEFT | TA_TOP);
}

TEST_F(EscritorTexto, PalabraMasAnchaQueElSitioSeCorta) {
  const char *resto = EscribeTexto(dc, 0, 50, "abcdefghij", Ancho("abcd") + 1);
  ASSERT_NE(resto, nullptr);
  EXPECT_STREQ(resto, "efghij");
  EXPECT_EQ(Textos(), (std::vector<std::string>{"abcd"}));
  // With no room at all every call still writes one character and ends.
  const char *t = "xyz";
  int llamadas = 0;
  while (t && llamadas < 10) {
    t = EscribeTexto(dc, 0, 50, t, 0);
    ++llamadas;
  }
  EXPECT_EQ(llamadas, 3);
}

TEST_F(EscritorTexto, TextoQueCabeAvanzaElCursor) {
  EXPECT_EQ(EscribeTexto(dc, 5, 40, "hola", -1), nullptr); // no right margin: no limit
  EXPECT_EQ(ObtenXCursorTexto(), 5 + Ancho("hola"));
  EXPECT_EQ(ObtenYCursorTexto(), 40);
  EXPECT_EQ(EscribeTexto(dc, -1, -1, "mundo", -1), nullptr); // at the cursor
  EXPECT_EQ(registro.Llamadas()[1].puntos[0], (POINT{5 + Ancho("hola"), 40}));
}

TEST_F(EscritorTexto, CuentaLineas) {
  EXPECT_EQ(CuentaLineasTexto(dc, 0, nullptr, 100), 0);
  EXPECT_EQ(CuentaLineasTexto(dc, 0, "hola", 1000), 1);
  EXPECT_EQ(CuentaLineasTexto(dc, 0, "uno dos tres", Ancho("uno dos") + 1), 2);
  // A line after a break starts with the blank, which must fit too.
  const int32_t sitio = std::max({Ancho("uno"), Ancho(" dos"), Ancho(" tres")}) + 1;
  ASSERT_LT(sitio, Ancho("uno dos"));
  EXPECT_EQ(CuentaLineasTexto(dc, 0, "uno dos tres", sitio), 3);
  EXPECT_EQ(CuentaLineasTexto(dc, 0, "abcdefgh", Ancho("abcd") + 1), 2);
  EXPECT_EQ(CuentaLineasTexto(dc, 0, "abc", 0), 3); // one character a line when nothing fits
}

TEST_F(EscritorTexto, AlineadoCentradoDejaElCursorEnLaLineaSiguiente) {
  PonMargenesTexto(30, -1, -1, -1);
  EXPECT_EQ(EscribeTextoAlineado(dc, 100, 200, "centro", 500, TA_CENTER), nullptr);
  EXPECT_EQ(ObtenXCursorTexto(), 30);
  EXPECT_EQ(ObtenYCursorTexto(), 200 + dc.ObtenExtensionTexto("centro").cy);
  EXPECT_EQ(registro.Llamadas()[0].puntos[0], (POINT{300, 200}));
  EXPECT_EQ(registro.Llamadas()[0].estado.alineacionTexto, TA_BASELINE | TA_CENTER);
  EXPECT_EQ(EscribeTextoAlineado(dc, 100, 200, "derecha", 500, TA_RIGHT), nullptr);
  EXPECT_EQ(ObtenXCursorTexto(), 500 - Ancho("derecha"));
}

TEST_F(EscritorTexto, SaltaLineaBajaLaPaginaEnModoMetrico) {
  dc.PonModoMapeo(MM_LOMETRIC);
  PonMargenesTexto(100, 1900, -1, -1);
  EscribeTexto(dc, 200, -300, "texto", -1);
  const int32_t alto = ObtenAltoLineaTexto();
  EXPECT_GT(alto, 0);
  SaltaLinea(dc);
  EXPECT_EQ(ObtenXCursorTexto(), 100);
  EXPECT_EQ(ObtenYCursorTexto(), -300 - alto);
}

TEST_F(EscritorTexto, ParrafoJustificadoMenosLaUltimaLinea) {
  const char *texto = "uno dos tres cuatro cinco seis siete ocho";
  const int32_t derecha = Ancho("uno dos tres") + 5;
  const RECT rect{0, 0, derecha, 1000};
  EXPECT_EQ(EscribeParrafo(dc, texto, rect, 0), nullptr);
  const auto &ll = registro.Llamadas();
  ASSERT_GE(ll.size(), 3u);
  EXPECT_EQ(ll.front().puntos[0].y, dc.ObtenMetricaTexto().alto);
  EXPECT_GT(ll.front().estado.extraJustificacion, 0);
  EXPECT_EQ(ll.back().estado.extraJustificacion, 0);
  std::string junto;
  for (const auto &t : Textos()) junto += (junto.empty() ? "" : " ") + t;
  EXPECT_EQ(junto, texto);
  // A rectangle too low for all the lines gives the rest back.
  registro.Limpia();
  const char *resto = EscribeParrafo(dc, texto, RECT{0, 0, derecha, 2 * dc.ObtenMetricaTexto().alto}, 0);
  ASSERT_NE(resto, nullptr);
  EXPECT_EQ(registro.Llamadas().size(), 1u);
  EXPECT_EQ(EscribeParrafo(dc, nullptr, rect, 0), nullptr);
}

TEST_F(EscritorTexto, ExtensionEmpaquetada) {
  const SIZE s = dc.ObtenExtensionTexto("abc");
  EXPECT_EQ(ObtenExtensionTexto(dc, "abc"),
            static_cast<uint32_t>(s.cx) | (static_cast<uint32_t>(s.cy) << 16));
  EXPECT_EQ(ObtenExtensionTexto(dc, nullptr), 0u);
  EXPECT_EQ(ObtenAnchoTexto(dc, nullptr), 0);
  EXPECT_EQ(ObtenAltoTexto(dc), ObtenAscendenteTexto(dc) + ObtenDescendenteTexto(dc));
}

TEST(TipoFuente, ElPesoRecreaLaFuenteSeleccionada) {
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  {
    TipoFuente fuente("Arial", -30, 0);
    EXPECT_EQ(fuente.ObtenCalidad(), 2);
    fuente.PonPeso(700); // not selected: stored only
    EXPECT_EQ(dc.ObtenFuente().cara, Fuente{}.cara);
    fuente.Selecciona(&dc);
    dc.DibujaTexto(0, 0, "a");
    fuente.PonPeso(400);
    dc.DibujaTexto(0, 0, "b");
    fuente.PonCursiva(1);
    dc.DibujaTexto(0, 0, "c");
    ASSERT_EQ(registro.Llamadas().size(), 3u);
    EXPECT_EQ(registro.Llamadas()[0].estado.fuente.peso, 700);
    EXPECT_EQ(registro.Llamadas()[0].estado.fuente.cara, "Arial");
    EXPECT_EQ(registro.Llamadas()[1].estado.fuente.peso, 400);
    EXPECT_TRUE(registro.Llamadas()[2].estado.fuente.cursiva);
    fuente.PonColores(RGB(1, 2, 3), 0xFFFFFFFF, -1);
    EXPECT_EQ(dc.ObtenColorTexto(), RGB(1, 2, 3));
    EXPECT_EQ(dc.ObtenColorFondo(), RGB(255, 255, 255));
  }
  // The destructor put the context's own font back.
  EXPECT_EQ(dc.ObtenFuente(), Fuente{});
}

TEST(TipoFuente, PesosFueraDeRango) {
  struct Caso {
    int32_t dado, guardado;
  };
  for (const Caso &c : {Caso{1000, 900}, Caso{-5, 900}, Caso{700, 700}, Caso{900, 900}, Caso{0, 0}}) {
    TipoFuente f("Verdana");
    f.PonPeso(c.dado);
    EXPECT_EQ(f.ObtenFuente().peso, c.guardado) << c.dado;
  }
  TipoFuente porDefecto("");
  porDefecto.PonValoresPorDefecto();
  EXPECT_EQ(porDefecto.ObtenFuente().cara, "Times New Roman");
  TipoFuente larga("Una cara con un nombre de mas de treinta y dos letras");
  EXPECT_EQ(larga.ObtenFuente().cara.size(), 31u);
}
