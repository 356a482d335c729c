// The metafile library: recognition and checks of the three kinds, fitting and turned anchors,
// recording and playing back against the drawing made directly, the placeable checksum, the
// resources drawn by the generator, a replay of damaged files, and LibreOffice reading our files.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>

#include "comun/conversion_documentos.h"
#include "comun/entorno_pruebas.h"
#include "comun/herramientas_prueba.h"
#include "platform/contexto_dispositivo.h"
#include "platform/destino_registro.h"
#include "platform/mapa_bits.h"
#include "platform/modulo_idioma.h"
#include "rtf/imagen_wmf.h"
#include "rtf/metarchivo_rtf.h"
#include "rtf/pictogramas_muestra.h"
#include "rtf/rtf.h"

namespace fs = std::filesystem;

namespace {
struct Libera {
  void operator()(ImagenWMF *i) const { LiberaImagenWMF(i); }
};
using Imagen = std::unique_ptr<ImagenWMF, Libera>;

void Pon32At(std::string &s, size_t pos, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The drawing used for the recording checks, in pixels of a 200 × 120 picture.
void DibujoConocido(ContextoDispositivo &dc) {
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, RGB(0, 0, 0)));
  dc.SeleccionaBrocha(CreaBrochaSolida(RGB(255, 255, 255)));
  dc.Rectangulo(0, 0, 200, 120);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 3, RGB(200, 0, 0)));
  dc.SeleccionaBrocha(CreaBrochaSolida(RGB(0, 160, 0)));
  dc.Rectangulo(10, 10, 90, 60);
  dc.SeleccionaBrocha(CreaBrochaSolida(RGB(0, 0, 220)));
  dc.Elipse(110, 10, 190, 70);
  const POINT tri[] = {{20, 110}, {60, 70}, {100, 110}};
  dc.Poligono(tri, 3);
  dc.SeleccionaPluma(CreaPluma(PS_SOLID, 0, RGB(255, 128, 0)));
  dc.MueveA(120, 80);
  dc.LineaA(190, 115);
  dc.Arco(RECT{120, 75, 180, 115}, {180, 95}, {150, 75}, TipoArco::Tarta);
  dc.RellenaRectangulo(RECT{150, 100, 170, 118}, CreaBrochaSolida(RGB(128, 0, 128)));
  dc.PonPixel(5, 115, RGB(255, 0, 255));
}

Imagen Graba(int tipo, const RECT &limites, const std::function<void(ContextoDispositivo &)> &dibuja) {
  // Empty bounds stand for none: a plain recording.
  Imagen imagen(CreaImagenWMF(tipo, limites == RECT{} ? nullptr : &limites, nullptr, nullptr));
  if (!imagen) return imagen;
  dibuja(*ObtenDCImagenWMF(imagen.get()));
  CierraImagenWMF(imagen.get());
  return imagen;
}

int PixelesDistintos(const MapaBits &a, const MapaBits &b, int tolerancia) {
  int n = 0;
  for (int y = 0; y < a.Alto(); ++y)
    for (int x = 0; x < a.Ancho(); ++x) {
      const COLORREF p = a.LeePixel(x, y), q = b.LeePixel(x, y);
      if (std::abs(GetRValue(p) - GetRValue(q)) > tolerancia ||
          std::abs(GetGValue(p) - GetGValue(q)) > tolerancia ||
          std::abs(GetBValue(p) - GetBValue(q)) > tolerancia)
        ++n;
    }
  return n;
}

} // namespace

// ---------------------------------------------------------------- loading and recognition

TEST(ImagenWMF, ReconoceLosTresTiposConSusLimitesYBits) {
  const Imagen colocable = Graba(1, {0, 0, 1000, 500}, DibujoConocido);
  const Imagen plano = Graba(0, {}, DibujoConocido);
  Imagen plano2(CreaImagenWMF(3, nullptr, nullptr, nullptr));
  const Imagen emf = Graba(2, {0, 0, 200, 120}, DibujoConocido);
  ASSERT_TRUE(colocable && plano && plano2 && emf);
  EXPECT_EQ(plano2->tipo, IMAGEN_WMF) << "without bounds the recording is plain, whatever tipo says";

  const fs::path fWMF =
      EscribeFicheroPrueba(CarpetaPrueba() / "colocable.wmf", ObtenFicheroImagenWMF(colocable.get()));
  const fs::path fPlano =
      EscribeFicheroPrueba(CarpetaPrueba() / "plano.wmf", ObtenFicheroImagenWMF(plano.get()));
  const fs::path fEMF =
      EscribeFicheroPrueba(CarpetaPrueba() / "dibujo.emf", ObtenFicheroImagenWMF(emf.get()));

  Imagen a(CargaImagenWMFFichero(fWMF));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->tipo, IMAGEN_WMF_COLOCABLE);
  RECT r;
  ASSERT_EQ(ObtenLimitesImagenWMF(a.get(), &r), 1);
  EXPECT_EQ(r, (RECT{0, 0, 1000, 500}));
  EXPECT_EQ(a->desplazamientoBits, 22);
  EXPECT_EQ(a->tamannoBits, static_cast<int32_t>(fs::file_size(fWMF)) - 22);
  EXPECT_EQ(std::string(ObtenBitsImagenWMF(a.get()), 4), std::string("\xD7\xCD\xC6\x9A", 4));

  Imagen b(CargaImagenWMFFichero(fPlano));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->tipo, IMAGEN_WMF);
  EXPECT_EQ(ObtenLimitesImagenWMF(b.get(), &r), 0);
  EXPECT_EQ(b->desplazamientoBits, 0);
  EXPECT_EQ(b->tamannoBits, static_cast<int32_t>(fs::file_size(fPlano)));

  Imagen c(CargaImagenWMFFichero(fEMF));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->tipo, IMAGEN_EMF);
  ASSERT_EQ(ObtenLimitesImagenWMF(c.get(), &r), 1);
  // 200 × 120 pixels of the 96 dpi reference, in hundredths of a millimetre, cut to integers.
  EXPECT_EQ(r, (RECT{0, 0, 5291, 3175}));
  EXPECT_EQ(c->tamannoBits, static_cast<int32_t>(fs::file_size(fEMF)));

  // The RTF writer's reader gives the same kinds and bits.
  const std::optional<MetarchivoRTF> m = LeeMetarchivoRTF(ObtenFicheroImagenWMF(colocable.get()));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->tipo, MetarchivoRTF::Tipo::WMF);
  EXPECT_EQ(m->bits, ObtenFicheroImagenWMF(colocable.get()).substr(22));
  EXPECT_EQ(LeeMetarchivoRTF(ObtenFicheroImagenWMF(emf.get()))->tipo, MetarchivoRTF::Tipo::EMF);
}

TEST(ImagenWMF, RechazaCabecerasYTamannosQueMienten) {
  const std::string wmf = ObtenFicheroImagenWMF(Graba(0, {}, DibujoConocido).get());
  const std::string emf = ObtenFicheroImagenWMF(Graba(2, {0, 0, 200, 120}, DibujoConocido).get());
  struct Caso {
    const char *nombre;
    std::string bytes;
  };
  std::vector<Caso> casos;
  std::string enDisco = wmf;
  enDisco[0] = 2; // a metafile header marked as on disk
  casos.push_back({"type 2", enDisco});
  std::string largo = wmf;
  Pon32At(largo, 6, 0x7FFFFFFF); // header size beyond the file
  casos.push_back({"WMF size", largo});
  std::string registroLargo = wmf;
  Pon32At(registroLargo, 18, 0x00100000); // first record beyond the file
  casos.push_back({"WMF record", registroLargo});
  std::string registroCero = wmf;
  Pon32At(registroCero, 18, 0); // a record of no size would never end
  casos.push_back({"WMF empty record", registroCero});
  std::string emfLargo = emf;
  Pon32At(emfLargo, 48, static_cast<uint32_t>(emf.size() + 4)); // total size beyond the file
  casos.push_back({"EMF size", emfLargo});
  std::string emfRegistro = emf;
  Pon32At(emfRegistro, 108 + 4, 0x7FFFFFF0); // second record beyond the file
  casos.push_back({"EMF record", emfRegistro});
  casos.push_back({"empty", ""});
  casos.push_back({"text", "esto no es un metarchivo, solo texto corriente de un fichero"});
  for (const Caso &c : casos) {
    EXPECT_EQ(CreaImagenWMFDatos(c.bytes), nullptr) << c.nombre;
    EXPECT_FALSE(LeeMetarchivoRTF(c.bytes)) << c.nombre;
  }
  EXPECT_EQ(CargaImagenWMFFichero(CarpetaPrueba() / "no-existe.wmf"), nullptr);
  EXPECT_EQ(CargaImagenWMFRecurso(nullptr, nullptr), nullptr);
  EXPECT_EQ(CargaImagenWMFRecurso(nullptr, "NO_EXISTE"), nullptr);
}

TEST(ImagenWMF, LasFuncionesAceptanUnaImagenNula) {
  RECT r{};
  MapaBits mapa(10, 10);
  EXPECT_EQ(ObtenLimitesImagenWMF(nullptr, &r), 0);
  EXPECT_EQ(ObtenBitsImagenWMF(nullptr), nullptr);
  EXPECT_EQ(DibujaImagenWMF(nullptr, &mapa.Contexto(), &r, 1), 0);
  EXPECT_EQ(DibujaImagenWMFGirada(nullptr, &mapa.Contexto(), 0, 0, 5, 5, 1, 0, 1.0), 0);
  EXPECT_EQ(ObtenDCImagenWMF(nullptr), nullptr);
  EXPECT_EQ(CierraImagenWMF(nullptr), nullptr);
  LiberaImagenWMF(nullptr);
  EXPECT_EQ(CreaImagenWMF(5, &r, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreaImagenWMF(-1, &r, nullptr, nullptr), nullptr);
  EXPECT_EQ(ObtenMargenDibujoWMF(), 1);
}

// ---------------------------------------------------------------- fitting and turning

namespace {
// A picture twice as wide as high that fills its bounds with one rectangle.
Imagen Apaisada() {
  return Graba(1, {0, 0, 1000, 500}, [](ContextoDispositivo &dc) { dc.Rectangulo(0, 0, 1000, 500); });
}
std::vector<LlamadaDibujo> Reproduce(const std::function<void(ContextoDispositivo &)> &juega) {
  DestinoRegistro registro;
  ContextoDispositivo dc(registro);
  juega(dc);
  return registro.Llamadas();
}
} // namespace

TEST(ImagenWMF, AjustaConSuProporcionYElMargenDeUnPixel) {
  const Imagen imagen = Apaisada();
  const RECT caja{0, 0, 102, 102};
  struct Caso {
    int modo;
    RECT esperado; // device rectangle of the played picture
  };
  const Caso casos[] = {
      {0, {1, 1, 100, 100}},  // stretched
      {1, {1, 26, 100, 75}},  // origin (1, 26), extent (99, 49)
      {2, {1, 1, 100, 50}},   // top
      {5, {1, 51, 100, 100}}, // bottom
  };
  for (const Caso &c : casos) {
    const auto llamadas =
        Reproduce([&](ContextoDispositivo &dc) { DibujaImagenWMF(imagen.get(), &dc, &caja, c.modo); });
    ASSERT_EQ(llamadas.size(), 1u) << c.modo;
    EXPECT_EQ(llamadas[0].operacion, "Rectangulo");
    EXPECT_EQ(llamadas[0].puntos,
              (std::vector<POINT>{{c.esperado.left, c.esperado.top}, {c.esperado.right, c.esperado.bottom}}))
        << "modo " << c.modo;
  }
  // A tall box: modes 3 and 4 put the picture at the left and right.
  const RECT alta{0, 0, 102, 302};
  auto izquierda = Reproduce([&](ContextoDispositivo &dc) { DibujaImagenWMF(imagen.get(), &dc, &alta, 3); });
  auto centro = Reproduce([&](ContextoDispositivo &dc) { DibujaImagenWMF(imagen.get(), &dc, &alta, 1); });
  ASSERT_EQ(izquierda.size(), 1u);
  EXPECT_EQ(izquierda[0].puntos, (std::vector<POINT>{{1, 126}, {100, 175}}));
  EXPECT_EQ(centro[0].puntos, izquierda[0].puntos) << "a box as wide as the picture leaves no room across";
}

TEST(ImagenWMF, GiraAlrededorDeCadaAnclaje) {
  const Imagen cuadrada =
      Graba(1, {0, 0, 100, 100}, [](ContextoDispositivo &dc) { dc.Rectangulo(0, 0, 100, 100); });
  const double g = std::numbers::pi / 2;
  // A quarter turn about (ax, ay) in pixels (y down): (x, y) -> (ax - (y - ay), ay + (x - ax)).
  auto gira = [](POINT p, double ax, double ay) {
    return POINT{static_cast<int32_t>(std::lround(ax - (p.y - ay))),
                 static_cast<int32_t>(std::lround(ay + (p.x - ax)))};
  };
  const std::pair<double, double> anclas[] = {{60, 60}, {10, 10}, {110, 10}, {110, 110}, {10, 110}};
  for (int anclaje = 0; anclaje <= 4; ++anclaje) {
    const auto llamadas = Reproduce([&](ContextoDispositivo &dc) {
      DibujaImagenWMFGirada(cuadrada.get(), &dc, 10, 10, 100, 100, 0, anclaje, g);
    });
    ASSERT_EQ(llamadas.size(), 1u) << anclaje;
    ASSERT_EQ(llamadas[0].operacion, "Poligono") << "a turned rectangle is a polygon";
    const auto [ax, ay] = anclas[anclaje];
    const std::vector<POINT> esperado = {gira({10, 10}, ax, ay), gira({110, 10}, ax, ay),
                                         gira({110, 110}, ax, ay), gira({10, 110}, ax, ay)};
    EXPECT_EQ(llamadas[0].puntos, esperado) << "anclaje " << anclaje;
  }
  // Out-of-range anchors and modes are clamped.
  auto juega = [&](int modo, int anclaje) {
    return Reproduce([&](ContextoDispositivo &dc) {
      DibujaImagenWMFGirada(cuadrada.get(), &dc, 10, 10, 100, 50, modo, anclaje, 0.3);
    });
  };
  EXPECT_EQ(juega(0, 7)[0].puntos, juega(0, 4)[0].puntos);
  EXPECT_EQ(juega(-1, 1)[0].puntos, juega(0, 1)[0].puntos);
  EXPECT_NE(juega(1, 1)[0].puntos, juega(0, 1)[0].puntos);
}

// ---------------------------------------------------------------- recording and playing

TEST(ImagenWMF, LoGrabadoSeReproduceComoElDibujoDirecto) {
  MapaBits directo(200, 120);
  DibujoConocido(directo.Contexto());
  for (int tipo : {2, 1}) {
    const Imagen imagen =
        tipo == 2 ? Graba(2, {0, 0, 200, 120}, DibujoConocido) : Graba(1, {0, 0, 200, 120}, DibujoConocido);
    ASSERT_TRUE(imagen);
    // Played back from the loaded bytes, into the box whose inset area is exactly the picture.
    const Imagen cargada(CreaImagenWMFDatos(ObtenFicheroImagenWMF(imagen.get())));
    ASSERT_TRUE(cargada) << tipo;
    MapaBits jugado(200, 120);
    const RECT caja{-1, -1, 202, 122};
    DibujaImagenWMF(cargada.get(), &jugado.Contexto(), &caja, 0);
    const int distintos = PixelesDistintos(directo, jugado, 8);
    EXPECT_LT(distintos, 200 * 120 / 100) << "tipo " << tipo << ": " << distintos << " pixels differ";
    EXPECT_EQ(jugado.LeePixel(40, 30), RGB(0, 160, 0)) << tipo;
    EXPECT_EQ(jugado.LeePixel(150, 40), RGB(0, 0, 220)) << tipo;
    EXPECT_EQ(jugado.LeePixel(160, 110), RGB(128, 0, 128)) << tipo;
  }
}

TEST(ImagenWMF, ElContextoQuedaComoEstaba) {
  const Imagen imagen = Graba(2, {0, 0, 200, 120}, DibujoConocido);
  MapaBits mapa(100, 100);
  ContextoDispositivo &dc = mapa.Contexto();
  dc.PonModoMapeo(MM_LOMETRIC);
  dc.SeleccionaPluma(CreaPluma(PS_DASH, 5, RGB(1, 2, 3)));
  const EstadoContexto antes = dc.Estado();
  const RECT caja{0, 0, 200, -200};
  DibujaImagenWMF(imagen.get(), &dc, &caja, 1);
  EXPECT_EQ(dc.ObtenModoMapeo(), MM_LOMETRIC);
  EXPECT_EQ(dc.ObtenPluma(), antes.pluma);
  EXPECT_EQ(dc.ObtenExtensionVista(), antes.extensionVista);
  EXPECT_FALSE(dc.HayRecorte());
}

TEST(ImagenWMF, LaCabeceraColocableLlevaSuSumaDeControl) {
  const Imagen imagen = Graba(1, {-10, 20, 3000, 1500}, DibujoConocido);
  const std::string f = ObtenFicheroImagenWMF(imagen.get());
  ASSERT_GE(f.size(), 22u);
  auto palabra = [&](int i) {
    return static_cast<uint16_t>(static_cast<uint8_t>(f[2 * i]) | static_cast<uint8_t>(f[2 * i + 1]) << 8);
  };
  uint16_t suma = 0;
  for (int i = 0; i < 10; ++i) suma ^= palabra(i);
  EXPECT_EQ(palabra(10), suma);
  EXPECT_EQ(palabra(7), 1270) << "units per inch";
  EXPECT_EQ(static_cast<int16_t>(palabra(3)), -10);
  EXPECT_EQ(palabra(6), 1500);
  EXPECT_EQ(CalculaSumaControlWMF(reinterpret_cast<const uint8_t *>(f.data())), suma);
}

TEST(ImagenWMF, GrabaEnElFicheroPedido) {
  const fs::path ruta = CarpetaPrueba() / "grabado.emf";
  const RECT l{0, 0, 50, 40};
  ImagenWMF *imagen = CreaImagenWMF(2, &l, ruta.c_str(), "ORBEL\0Plano\0", 12);
  ASSERT_NE(imagen, nullptr);
  ObtenDCImagenWMF(imagen)->Rectangulo(5, 5, 45, 35);
  EXPECT_EQ(CierraImagenWMF(imagen), imagen) << "an enhanced metafile gives its handle";
  EXPECT_EQ(ObtenDCImagenWMF(imagen), nullptr);
  Imagen leida(CargaImagenWMFFichero(ruta));
  ASSERT_TRUE(leida);
  EXPECT_EQ(leida->datos, imagen->datos);
  LiberaImagenWMF(imagen);
}

// ---------------------------------------------------------------- resources

TEST(ImagenWMF, LosRecursosSonLosQueDibujaElGenerador) {
  const bool regenera = std::getenv("ORBEL_REGENERA_PICTOGRAMAS") != nullptr;
  auto dibujos = DibujaPictogramasMuestra();
  for (auto &logo : DibujaLogosMuestra()) dibujos.push_back(std::move(logo));
  for (const auto &[ruta, bytes] : dibujos) {
    const fs::path fichero = CarpetaFuentes() / ruta;
    if (regenera) {
      fs::create_directories(fichero.parent_path());
      std::ofstream(fichero, std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_TRUE(LeeFicheroPrueba(fichero) == bytes) << ruta << " differs from what the generator draws now "
                                                    << "(ORBEL_REGENERA_PICTOGRAMAS=1 rewrites it)";
    Imagen imagen(CreaImagenWMFDatos(bytes));
    ASSERT_TRUE(imagen) << ruta;
    EXPECT_EQ(imagen->tipo, IMAGEN_WMF_COLOCABLE) << ruta;
  }
  // The language module finds the three pictures by name; the axes picture keeps its scale.
  for (const char *nombre : {"PICTOGRAMA_ROT_NO_ENCONTRADO", "PICTOGRAMA_ROT_GENERICO", "METAEJES",
                             "AENOR_NEGRO", "AENOR_AMBIENTE_NEGRO", "IQNET_NEGRO", "LINEA_TRAVENIO_NEGRO",
                             "LINEA_KEMRO_NEGRO", "EUROPA_NEGRO", "TRAVENIO_NEGRO", "KEMRO_NEGRO",
                             "TRAVENIO_DOZ_URED", "KEMRO_DOZ_URED"}) {
    Imagen imagen(CargaImagenWMFRecurso(ModuloIdioma::Programa(), nombre));
    ASSERT_TRUE(imagen) << nombre;
  }
  Imagen ejes(CargaImagenWMFRecurso(nullptr, "METAEJES"));
  RECT r;
  ASSERT_EQ(ObtenLimitesImagenWMF(ejes.get(), &r), 1);
  EXPECT_EQ(r, (RECT{0, 0, 7352, 10241}));
  EXPECT_EQ(ejes->cabeceraColocable[14] | ejes->cabeceraColocable[15] << 8, 1200);
  // Played, the exit sign is mostly green.
  Imagen salida(CargaImagenWMFFichero(CarpetaFuentes() / "data/PICTOGRAMAS/SALIDA.WMF"));
  ASSERT_TRUE(salida);
  MapaBits mapa(200, 100);
  const RECT caja{0, 0, 200, 100};
  DibujaImagenWMF(salida.get(), &mapa.Contexto(), &caja, 1);
  int verdes = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) verdes += mapa.LeePixel(x, y) == RGB(0, 145, 70);
  EXPECT_GT(verdes, 200 * 100 / 3);
}

// ---------------------------------------------------------------- damaged files

TEST(ImagenWMF, ArchivosCortadosYAlteradosNoRompenNada) {
  std::vector<std::string> semillas = {
      ObtenFicheroImagenWMF(Graba(2, {0, 0, 200, 120}, DibujoConocido).get()),
      ObtenFicheroImagenWMF(Graba(1, {0, 0, 200, 120}, DibujoConocido).get())};
  for (const auto &[ruta, bytes] : DibujaPictogramasMuestra()) semillas.push_back(bytes);
  MapaBits mapa(64, 64);
  const RECT caja{0, 0, 64, 64};
  uint32_t azar = 12345;
  auto siguiente = [&] { return azar = azar * 1103515245u + 12345u; };
  int jugadas = 0;
  for (const std::string &semilla : semillas) {
    // Every cut shorter than the metafile is refused: the sizes of its header no longer fit.
    for (size_t n = 0; n < semilla.size(); n += 1 + semilla.size() / 97) {
      Imagen cortada(CreaImagenWMFDatos(semilla.substr(0, n)));
      EXPECT_FALSE(cortada) << "cut at " << n << " of " << semilla.size();
    }
    // Altered bytes: refused, or played without reading outside the data (the sanitizers watch).
    for (int i = 0; i < 80; ++i) {
      std::string alterado = semilla;
      for (int k = 0; k < 1 + i % 4; ++k)
        alterado[siguiente() % alterado.size()] = static_cast<char>(siguiente() >> 16);
      Imagen imagen(CreaImagenWMFDatos(alterado));
      if (!imagen) continue;
      ++jugadas;
      DibujaImagenWMF(imagen.get(), &mapa.Contexto(), &caja, i % 6);
      DibujaImagenWMFGirada(imagen.get(), &mapa.Contexto(), 5, 5, 50, 40, 1, i % 5, 0.5);
    }
  }
  EXPECT_GT(jugadas, 0) << "some altered files still load and play";
}

// ---------------------------------------------------------------- a real reader

TEST(ImagenWMF, LibreOfficeLeeNuestrosEMFYWMF) {
  EXIGE_PROGRAMAS("soffice", "pdftoppm");
  // Our recorded EMF (green rectangle, blue ellipse …) and a placeable WMF of two halves, green and
  // blue, embedded in a document as the report embeds them (the word processor here reads
  // pictures inside documents).
  const Imagen emf = Graba(2, {0, 0, 200, 120}, DibujoConocido);
  const Imagen wmf = Graba(1, {0, 0, 2000, 1200}, [](ContextoDispositivo &dc) {
    dc.SeleccionaPluma(CreaPluma(PS_NULL, 0, 0));
    dc.SeleccionaBrocha(CreaBrochaSolida(RGB(0, 160, 0)));
    dc.Rectangulo(0, 0, 1000, 1200);
    dc.SeleccionaBrocha(CreaBrochaSolida(RGB(0, 0, 220)));
    dc.Rectangulo(1000, 0, 2000, 1200);
  });
  const fs::path rtf = CarpetaPrueba() / "metarchivos.rtf";
  {
    RTF r(rtf);
    r.AnnadeFuente("swiss", "Arial");
    r.IniciaDocumento(1.0, "ANSI");
    r.DefinePagina(21, 29.7, 2.5, 2.5, 2.5, 2.5, 1.2, 1.2, false, false, 1, false, false, false, false, 0, 0,
                   0, 0, 0, 0, 0, 0);
    const MetarchivoRTF m1 = ObtenMetarchivoRTF(*emf), m2 = ObtenMetarchivoRTF(*wmf);
    r.EscribeImagenEMF(&m1, 0, 5, 1, 4);  // 5 × 3 cm
    r.EscribeImagenWMF(&m2, 8, 13, 1, 4); // 5 × 3 cm
    r.EscribeParrafo("Metarchivos", 0, 0, 0, 0, "Izquierda");
    r.CierraGrupo();
    ASSERT_EQ(r.ObtenEstado(), 0);
  }
  const fs::path pdf = ConvierteDocumentos({rtf}, CarpetaPrueba() / "pdf").front();
  EjecutaOrden("pdftoppm -r 100 -f 1 -l 1 -png " + pdf.string() + " " + (CarpetaPrueba() / "p").string());
  const QImage pagina(QString::fromStdString((CarpetaPrueba() / "p-1.png").string()));
  ASSERT_FALSE(pagina.isNull());
  // Each picture is 5 × 3 cm: about 197 × 118 pixels at 100 dpi, side by side.
  auto cuenta = [&](int x0, int x1, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < pagina.height(); ++y)
      for (int x = x0; x < x1; ++x) {
        const QRgb p = pagina.pixel(x, y);
        n += std::abs(qRed(p) - r) < 50 && std::abs(qGreen(p) - g) < 50 && std::abs(qBlue(p) - b) < 50;
      }
    return n;
  };
  const int mitad = pagina.width() / 2;
  // EMF: the green rectangle is 80 × 50 of 200 × 120 (a sixth), the blue ellipse about a seventh.
  EXPECT_GT(cuenta(0, mitad, 0, 160, 0), 197 * 118 / 8) << "EMF rectangle";
  EXPECT_GT(cuenta(0, mitad, 0, 0, 220), 197 * 118 / 12) << "EMF ellipse";
  // WMF: half green, half blue, at the size of its frame.
  EXPECT_GT(cuenta(mitad, pagina.width(), 0, 160, 0), 197 * 118 / 3) << "WMF left half";
  EXPECT_GT(cuenta(mitad, pagina.width(), 0, 0, 220), 197 * 118 / 3) << "WMF right half";
}

// The axes picture of both languages as the word processor shows it in a document: the thin red
// projection of the longitudinal axis runs from under the device's normal axis down to the floor,
// and its labels stand apart, inside the picture (the reader cuts what runs out of it).
TEST(ImagenWMF, LibreOfficeMuestraLaProyeccionDeLosEjes) {
  EXIGE_PROGRAMAS("soffice", "pdftoppm");
  const char *const rutas[] = {"resources/imagenes/METAEJES.WMF", "languages/imagenes/METAEJES.WMF"};
  std::vector<fs::path> rtfs;
  for (const char *ruta : rutas) {
    const Imagen ejes(CargaImagenWMFFichero(CarpetaFuentes() / ruta));
    ASSERT_TRUE(ejes) << ruta;
    rtfs.push_back(CarpetaPrueba() / (std::to_string(rtfs.size()) + ".rtf"));
    RTF r(rtfs.back());
    r.IniciaDocumento(1.0, "ANSI");
    r.DefinePagina(21, 29.7, 2.5, 2.5, 2.5, 2.5, 1.2, 1.2, false, false, 1, false, false, false, false, 0, 0,
                   0, 0, 0, 0, 0, 0);
    const MetarchivoRTF m = ObtenMetarchivoRTF(*ejes);
    // 5 cm wide at the picture's own shape (7352 × 10241), 1 cm below the top margin.
    r.EscribeImagenWMF(&m, 0, 5, 1, 1 + 5.0 * 10241 / 7352);
    r.EscribeParrafo("Ejes", 0, 0, 0, 0, "Izquierda");
    r.CierraGrupo();
    ASSERT_EQ(r.ObtenEstado(), 0);
  }
  const std::vector<fs::path> pdfs = ConvierteDocumentos(rtfs, CarpetaPrueba() / "pdf");
  for (size_t i = 0; i < pdfs.size(); ++i) {
    SCOPED_TRACE(rutas[i]);
    const fs::path png = CarpetaPrueba() / ("ejes-" + std::to_string(i));
    EjecutaOrden("pdftoppm -r 100 -f 1 -l 1 -png -singlefile " + pdfs[i].string() + " " + png.string());
    const QImage pagina(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(pagina.isNull());
    // The picture's point (u, v) on the page, at 100 pixels an inch.
    const auto X = [](double u) { return static_cast<int>((2.5 + 5.0 * u / 7352) / 2.54 * 100); };
    const auto Y = [](double v) { return static_cast<int>((2.5 + 1 + 5.0 * v / 7352) / 2.54 * 100); };
    // The line stands at u = 3600; below the normal axis' arrow (v 5600) and above the floor
    // (v 6700), each row holds red beside it.
    int filas = 0, rojas = 0;
    for (int y = Y(5750); y <= Y(6550); ++y, ++filas) {
      bool roja = false;
      for (int x = X(3600) - 3; x <= X(3600) + 3; ++x) {
        const QRgb p = pagina.pixel(x, y);
        roja = roja || (qRed(p) > 150 && qGreen(p) < 120 && qBlue(p) < 120);
      }
      rojas += roja;
    }
    EXPECT_GE(rojas * 10, filas * 9) << rojas << " of " << filas << " rows hold the red line";
    const std::vector<PalabraPDF> palabras = PalabrasPDF(pdfs[i], 1);
    const double derecha = (2.5 + 5.0) / 2.54 * 72; // the picture's right edge, in points
    for (size_t a = 0; a < palabras.size(); ++a) {
      const PalabraPDF &w = palabras[a];
      if (w.texto == "Ejes") continue; // the paragraph under the picture
      EXPECT_LE(w.x1, derecha) << w.texto << " runs out of the picture";
      for (size_t b = a + 1; b < palabras.size(); ++b) {
        const PalabraPDF &v = palabras[b];
        const double solape = std::max(0.0, std::min(w.x1, v.x1) - std::max(w.x0, v.x0)) *
                              std::max(0.0, std::min(w.y1, v.y1) - std::max(w.y0, v.y0));
        EXPECT_LT(solape, 0.1 * std::min((w.x1 - w.x0) * (w.y1 - w.y0), (v.x1 - v.x0) * (v.y1 - v.y0)))
            << w.texto << " over " << v.texto;
      }
    }
  }
}
