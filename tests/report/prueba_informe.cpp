#include "informe_prueba.h"

#include "core/gestor_proyectos.h"
#include "core/proyecto.h"
#include "core/tabla_cadenas.h"
#include "database/modulo_datos_oledb.h"
#include "platform/contexto_dispositivo.h"
#include "platform/mapa_bits.h"
#include "report/informe_indice_pagina.h"
#include "rtf/imagen_wmf.h"

#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The body rectangle follows the device's size and the orientation asked for.
TEST(Informe, CuerpoSegunPapelYOrientacion) {
  const struct {
    int32_t ancho, alto;
    char orientacion;
    RECT cuerpo;
  } casos[] = {
      {2870, 2000, 'X', {150, -270, 2770, -1900}}, // a printable area of 287 × 200 mm, left as it is
      {2100, 2970, 'H', {150, -270, 2870, -2000}}, // A4 landscape
      {2100, 2970, 'V', {150, -270, 2000, -2870}}, // A4 portrait
  };
  for (const auto &c : casos) {
    TrabajoImpresion trabajo;
    trabajo.PonPapel(c.ancho, c.alto, false);
    Informe informe(trabajo);
    informe.CambiaOrientacion(c.orientacion);
    EXPECT_EQ((RECT{informe.CuerpoIzquierda(), informe.CuerpoArriba(), informe.CuerpoDerecha(),
                    informe.CuerpoAbajo()}),
              c.cuerpo)
        << c.orientacion;
    EXPECT_EQ(informe.Dc().ObtenModoMapeo(), MM_LOMETRIC);
  }
  // Landscape then portrait again: the body goes back.
  TrabajoImpresion trabajo;
  Informe informe(trabajo);
  informe.CambiaOrientacion('H');
  informe.CambiaOrientacion('V');
  EXPECT_EQ(informe.CuerpoDerecha(), 2000);
  EXPECT_EQ(informe.ObtenNumPagina(), 1);
}

TEST(Informe, AjusteDeImagenEnCaja) {
  const struct {
    double ancho, alto;
    bool centra;
    RECT esperado;
  } casos[] = {
      // The logo box {L + 130, B + 15, L + 290, B - 15} with L = 150 and B = -2000.
      {200, 100, true, {330, -1985, 390, -2015}},  // twice as wide as high: the full height, centred
      {200, 100, false, {280, -1985, 340, -2015}}, // at the box's left
      {1000, 10, true, {280, -1999, 440, -2000}},  // very wide: the full width, centred in height
      {0, 0, true, {280, -1985, 440, -2015}},      // no size: the whole box
  };
  for (const auto &c : casos)
    EXPECT_EQ(Informe::AjustaImagenCaja(280, -1985, 440, -2015, c.ancho, c.alto, c.centra), c.esperado)
        << c.ancho << "x" << c.alto;
}

class PaginasInforme : public InformePdf {
protected:
  void SetUp() override {
    InformePdf::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbreBaseProyectoPrueba());
    IniciaProyectoPrueba();
    ObtenProyecto()->nombre = "Hospital comarcal";
    ObtenProyecto()->descripcion = "Reforma de la planta baja";
  }
  void Proyectista(const char *nombre, const char *direccion, const char *fax) {
    Proyecto *p = ObtenProyecto();
    delete p->proyectista;
    p->proyectista = CreaProyectista(nombre, "", direccion, "", "", fax, "");
  }
};

TEST_F(PaginasInforme, DatosDelProyectoCrecenDesdeElPie) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  Proyectista("Ana Ruiz",
              "Calle de la Ribera del Manzanares número 123, escalera izquierda, sexto piso, puerta B, "
              "polígono industrial",
              "");
  ASSERT_TRUE(trabajo_->IniciaDocumento("Datos"));
  Informe informe(*trabajo_);
  informe.ImprimeDatosProyecto();
  EXPECT_EQ(informe.ObtenNumPagina(), 1); // unnumbered
  ASSERT_TRUE(trabajo_->TerminaDocumento());

  const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
  const std::string texto = TextoPdf(w);
  EXPECT_NE(texto.find("Proyecto de iluminación de emergencia"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Proyecto : Hospital comarcal"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Fax:"), std::string::npos); // empty fields take no room
  EXPECT_EQ(texto.find("Teléfono:"), std::string::npos);
  const PalabraPdf *proyecto = BuscaPalabra(w, "Proyecto:");
  const PalabraPdf *descripcion = BuscaPalabra(w, "Descripción:");
  const PalabraPdf *proyectista = BuscaPalabra(w, "Proyectista:");
  const PalabraPdf *direccion = BuscaPalabra(w, "Dirección:");
  ASSERT_TRUE(proyecto && descripcion && proyectista && direccion) << texto;
  // From the bottom up: address, designer, description, project; right-aligned at R - 50 (282 mm).
  EXPECT_LT(proyecto->yMax, descripcion->yMin);
  EXPECT_LT(descripcion->yMax, proyectista->yMin);
  EXPECT_LT(proyectista->yMax, direccion->yMin);
  for (const PalabraPdf *p : {proyecto, descripcion, proyectista, direccion})
    EXPECT_NEAR(p->xMax, 282.0, 0.6);
  // The address wraps in the 75 mm column and its last line stands on B + 50 (195 mm down).
  const PalabraPdf *ultima = BuscaPalabra(w, "industrial");
  const PalabraPdf *primera = BuscaPalabra(w, "Calle");
  ASSERT_TRUE(ultima && primera);
  EXPECT_GT(ultima->yMin, primera->yMax);
  EXPECT_NEAR(ultima->yMax, 195.0, 1.2);
  for (const PalabraPdf &p : w) {
    if (p.yMin > 30 && p.xMin > 150) {
      EXPECT_GE(p.xMin, 207.0 - 0.1) << p.texto; // the column is 75 mm wide
    }
  }
}

// The kind of project in the title: lighting and signage only with signage on and at least one
// sign on the placed luminaires.
TEST_F(PaginasInforme, TituloSegunSennalizacion) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const struct {
    bool sennalizacion;
    int rotulos;
    const char *titulo;
  } casos[] = {{false, 2, "emergencia"}, {true, 0, "emergencia"}, {true, 2, "señalización"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.rotulos);
    Proyecto *p = ObtenProyecto();
    delete p->sennalizacion;
    p->sennalizacion = new IndicadorSennalizacion{4, static_cast<uint16_t>(c.sennalizacion ? 1 : 0)};
    LiberaInfoCatalogo(p->catalogo);
    p->catalogo = CreaInfoCatalogo("CAT", "", "EUR", 2, 1, 1);
    (void)ModuloDatosOLEDB->ConexionMDB.Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS"); // rows removed
    (void)ModuloDatosOLEDB->ConexionMDB.Ejecuta(                                    // one row
        "INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, Rotulo) VALUES ('1', 'P', ?)", {c.rotulos});
    trabajo_ = std::make_unique<TrabajoImpresion>();
    trabajo_->PonFicheroSalida(pdf_);
    ASSERT_TRUE(trabajo_->IniciaDocumento("Titulo"));
    {
      Informe informe(*trabajo_);
      informe.ImprimeDatosProyecto();
    }
    ASSERT_TRUE(trabajo_->TerminaDocumento());
    const std::string texto = TextoSeguidoPdf(pdf_);
    const size_t fin = texto.find("Proyecto:");
    EXPECT_NE(texto.substr(0, fin).find(c.titulo), std::string::npos) << texto;
    if (std::string(c.titulo) == "emergencia") {
      EXPECT_EQ(texto.find("señalización"), std::string::npos) << texto;
    }
  }
}

// Numbered pages: frame, project and plan names, the page number in the bottom strip, the title
// block with its section number.
TEST_F(PaginasInforme, PaginasNumeradasConCabeceraYTitulo) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  ASSERT_TRUE(trabajo_->IniciaDocumento("Numeradas"));
  Informe informe(*trabajo_);
  for (int i = 0; i < 2; ++i) {
    informe.CambiaOrientacion(i == 0 ? 'H' : 'V');
    informe.FuentePequenna()->Selecciona(&informe.Dc());
    informe.EmpiezaPagina();
    const int32_t n = informe.TomaNumPagina();
    informe.ImprimeCabeceraPlano("Hospital comarcal", "Planta baja", n);
    const int32_t R = informe.CuerpoDerecha(), T = informe.CuerpoArriba();
    TipoFuente titulo("Arial", -50, 0);
    titulo.Selecciona(&informe.Dc());
    informe.ImprimeTituloPagina("Situación de luminarias", R - 850, T + 150, R, T, 5.0, i == 0 ? 3 : -1);
    titulo.Restaura();
    informe.AcabaPagina();
  }
  EXPECT_EQ(informe.ObtenNumPagina(), 3);
  ASSERT_TRUE(trabajo_->TerminaDocumento());
  const std::vector<PalabraPdf> w = LeePalabrasPdf(pdf_);
  ASSERT_EQ(NumPaginasPdf(w, pdf_), 2);
  for (int pagina : {1, 2}) {
    const double ancho = pagina == 1 ? 297 : 210, alto = pagina == 1 ? 210 : 297;
    const PalabraPdf *plano = BuscaPalabra(w, "Plano", pagina);
    const PalabraPdf *nombre = BuscaPalabra(w, "baja", pagina);
    ASSERT_TRUE(plano && nombre) << TextoPdf(w);
    EXPECT_NEAR(plano->xMin, 20.0, 0.8); // L + 50
    EXPECT_NEAR(plano->yMax, 31.0, 1.5); // baseline 4 mm inside the frame's top line
    const PalabraPdf *numero = BuscaPalabra(w, std::to_string(pagina), pagina);
    ASSERT_TRUE(numero) << pagina;
    EXPECT_NEAR(numero->xMax, ancho - 15.0, 0.6);                     // R - 50
    EXPECT_NEAR((numero->yMin + numero->yMax) / 2, alto - 12.5, 1.5); // centred in the bottom strip
    const PalabraPdf *titulo = BuscaPalabra(w, "luminarias", pagina);
    ASSERT_TRUE(titulo);
    EXPECT_NEAR(titulo->yMax, 27.0, 1.5); // the title's line stands on the frame's top line
  }
  // The section number: a big "3" right of the title on the first page only.
  const PalabraPdf *tres = BuscaPalabra(w, "3", 1);
  ASSERT_TRUE(tres);
  EXPECT_GT(tres->yMax - tres->yMin, 10.0);
  EXPECT_GT(tres->xMin, BuscaPalabra(w, "luminarias", 1)->xMax + 5.0);
  EXPECT_EQ(BuscaPalabra(w, "3", 2), nullptr);
}

class IndiceInforme : public PaginasInforme {
protected:
  std::vector<PalabraPdf> Imprime(const std::function<void(InformeIndice &)> &entradas) {
    EXPECT_TRUE(trabajo_->IniciaDocumento("Indice"));
    {
      Informe informe(*trabajo_);
      entradas(informe.Indice());
      ImprimeIndice(informe);
      EXPECT_EQ(informe.ObtenNumPagina(), 1); // unnumbered
    }
    EXPECT_TRUE(trabajo_->TerminaDocumento());
    return LeePalabrasPdf(pdf_);
  }
};

TEST_F(IndiceInforme, AgrupaCapitulosResumenYPlanos) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const std::vector<PalabraPdf> w = Imprime([](InformeIndice &i) {
    (void)i.AnnadeEntrada("Sotano", "Iluminación antipánico", 3);
    (void)i.AnnadeEntrada("Cubierta", "Lista de productos usados en el plano", 5);
    (void)i.AnnadeEntrada("sótano", "Recorridos", 7); // not the same plan: accents count
    (void)i.AnnadeEntrada("SOTANO", "Puntos de seguridad", 8);
    (void)i.AnnadeEntrada(nullptr, TextoCadena(1785), 9);
    (void)i.AnnadeEntrada(nullptr, TextoCadena(1508), -1);
    (void)i.AnnadeEntrada(nullptr, TextoCadena(1509), -1);
    (void)i.AnnadeEntrada(nullptr, nullptr, 0);
  });
  const std::string texto = TextoSeguidoPdf(pdf_);
  EXPECT_NE(texto.find("Índice"), std::string::npos) << texto;
  EXPECT_NE(texto.find("página nº"), std::string::npos);
  // "Plano" once for Sotano (its entries are not contiguous, letter case aside), once each for
  // Cubierta and sótano.
  int planos = 0;
  for (const PalabraPdf &p : w) planos += p.texto == "Plano";
  EXPECT_EQ(planos, 3) << texto;
  EXPECT_NE(texto.find("Plano Sotano Iluminación antipánico 3 Plano Cubierta Lista de productos usados en el "
                       "plano 5 Plano sótano Recorridos 7 Puntos de seguridad 8 Resultados lumínicos 9"),
            std::string::npos)
      << texto;
  // A top-level chapter at x 0; the "Resumen" heading just before the annex, whose entries carry
  // no page.
  const PalabraPdf *capitulo = BuscaPalabra(w, "Resultados");
  const PalabraPdf *resumen = BuscaPalabra(w, "Resumen");
  const PalabraPdf *anexo = BuscaPalabra(w, "ANEXO");
  ASSERT_TRUE(capitulo && resumen && anexo) << texto;
  EXPECT_NEAR(capitulo->xMin, 20.0, 0.8); // L + 50
  EXPECT_NEAR(resumen->xMin, 20.0, 0.8);
  EXPECT_NEAR(anexo->xMin, 30.0, 0.8); // x 10 mm
  EXPECT_LT(resumen->yMax, anexo->yMin);
  EXPECT_NE(texto.find("Resumen ANEXO Fichas Técnicas"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("-1"), std::string::npos);
}

// The annex after the product list, in a report whose "Resumen" group opened at its start (the
// additional information): the group's heading comes again over the annex, which is not listed
// under the product list.
TEST_F(IndiceInforme, AnexoEnElGrupoResumenTrasLaListaDeProductos) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const std::vector<PalabraPdf> w = Imprime([](InformeIndice &i) {
    (void)i.AnnadeEntrada(nullptr, "Notas", 2);
    (void)i.AnnadeEntrada(nullptr, "Mantenimiento", 3);
    (void)i.AnnadeEntrada("Sotano", "Recorridos", 4);
    (void)i.AnnadeEntrada(nullptr, TextoCadena(129), 5);
    (void)i.AnnadeEntrada(nullptr, TextoCadena(1508), -1);
    (void)i.AnnadeEntrada(nullptr, TextoCadena(1509), -1);
  });
  const std::string texto = TextoSeguidoPdf(pdf_);
  EXPECT_NE(
      texto.find("Resumen Notas 2 Mantenimiento 3 Plano Sotano Recorridos 4 Lista de productos usados en "
                 "el proyecto 5 Resumen ANEXO Fichas Técnicas"),
      std::string::npos)
      << texto;
  std::vector<const PalabraPdf *> resumenes;
  for (const PalabraPdf &p : w)
    if (p.texto == "Resumen") resumenes.push_back(&p);
  ASSERT_EQ(resumenes.size(), 2u) << texto;
  const PalabraPdf *lista = BuscaPalabra(w, "Lista");
  const PalabraPdf *anexo = BuscaPalabra(w, "ANEXO");
  ASSERT_TRUE(lista && anexo);
  // The heading at x 0 between the product list and the annex, the annex at x 10 under it.
  EXPECT_NEAR(resumenes[1]->xMin, 20.0, 0.8);
  EXPECT_GT(resumenes[1]->yMin, lista->yMax);
  EXPECT_LT(resumenes[1]->yMax, anexo->yMin);
  EXPECT_NEAR(anexo->xMin, 30.0, 0.8);
}

TEST_F(IndiceInforme, ColumnaDerechaYPaginaNueva) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  const std::vector<PalabraPdf> w = Imprime([](InformeIndice &i) {
    for (int n = 1; n <= 100; ++n)
      (void)i.AnnadeEntrada("Planta", ("Apartado " + std::to_string(n)).c_str(), n);
  });
  EXPECT_EQ(NumPaginasPdf(w, pdf_), 3);
  // Every entry: its title's number and its page number on one line; read by page, column and
  // height they come in the order added.
  struct Fila {
    int pagina;
    bool derecha;
    double y;
    int titulo, numero;
  };
  std::vector<Fila> filas;
  for (size_t i = 0; i + 2 < w.size(); ++i) {
    if (w[i].texto != "Apartado") continue;
    const PalabraPdf *titulo = nullptr, *numero = nullptr;
    for (const PalabraPdf &p : w) {
      if (p.pagina != w[i].pagina || std::fabs(p.yMax - w[i].yMax) > 0.5 || p.xMin < w[i].xMax) continue;
      if (p.xMin - w[i].xMax < 3.0)
        titulo = &p;
      else if (p.xMin - w[i].xMax < 100.0 && (!numero || p.xMin < numero->xMin))
        numero = &p;
    }
    ASSERT_TRUE(titulo && numero) << i;
    filas.push_back(
        {w[i].pagina, w[i].xMin > 148.5, w[i].yMin, std::stoi(titulo->texto), std::stoi(numero->texto)});
  }
  std::sort(filas.begin(), filas.end(), [](const Fila &a, const Fila &b) {
    return std::tie(a.pagina, a.derecha, a.y) < std::tie(b.pagina, b.derecha, b.y);
  });
  ASSERT_EQ(filas.size(), 100u);
  int derecha = 0;
  for (int n = 1; n <= 100; ++n) {
    EXPECT_EQ(filas[n - 1].titulo, n);
    EXPECT_EQ(filas[n - 1].numero, n);
    derecha += filas[n - 1].pagina == 1 && filas[n - 1].derecha;
  }
  EXPECT_GT(derecha, 5); // the first page's right column is used
  // The right column's header and the separator at the page's middle on the full pages.
  int cabeceras = 0;
  for (const PalabraPdf &p : w) cabeceras += p.texto == "nº" && p.pagina == 2;
  EXPECT_EQ(cabeceras, 2);
  const PaginaGris pagina = LeePaginaPdf(pdf_, 1);
  EXPECT_TRUE(pagina.Oscuro(1510, 1200)); // M = (150 + 2870) / 2
  EXPECT_FALSE(LeePaginaPdf(pdf_, 3).Oscuro(1510, 1200));

  // The empty index: one page with its header and the title block.
  const std::vector<PalabraPdf> vacio = Imprime([](InformeIndice &) {});
  EXPECT_EQ(NumPaginasPdf(vacio, pdf_), 1);
  EXPECT_NE(TextoSeguidoPdf(pdf_).find("página nº"), std::string::npos);
}

// The designer's logo in each format, twice as wide as high, fitted into the 16 × 3 mm box: the
// full height, 6 mm wide, centred at L + 180 to L + 240.
TEST_F(PaginasInforme, LogoDelProyectistaEnCadaFormato) {
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  const fs::path carpeta = ObtenDirTrabajo();
  fs::create_directories(carpeta);
  for (const char *formato : {"jpg", "bmp", "wmf", "emf"}) {
    SCOPED_TRACE(formato);
    for (const auto &e : fs::directory_iterator(carpeta)) fs::remove(e.path());
    const fs::path logo = carpeta / (std::string("proyectista.") + formato);
    if (std::string(formato) == "jpg" || std::string(formato) == "bmp") {
      MapaBits mapa(200, 100);
      mapa.Rellena(0x000000);
      ASSERT_TRUE(mapa.GuardaFichero(logo));
    } else {
      const bool emf = std::string(formato) == "emf";
      const RECT limites{0, 0, 200, 100};
      ImagenWMF *imagen = CreaImagenWMF(emf ? 2 : 1, &limites, logo.c_str(), nullptr);
      ASSERT_NE(imagen, nullptr);
      ContextoDispositivo *dc = ObtenDCImagenWMF(imagen);
      dc->SeleccionaBrocha(CreaBrochaSolida(0x000000));
      dc->SeleccionaPluma(CreaPluma(PS_SOLID, 0, 0x000000));
      dc->Rectangulo(0, 0, 200, 100);
      const ImagenWMF *cerrada = CierraImagenWMF(imagen);
      if (!emf)
        LiberaImagenWMF(imagen);
      else
        LiberaImagenWMF(const_cast<ImagenWMF *>(cerrada));
      ASSERT_TRUE(fs::exists(logo));
    }
    trabajo_ = std::make_unique<TrabajoImpresion>();
    trabajo_->PonFicheroSalida(pdf_);
    ASSERT_TRUE(trabajo_->IniciaDocumento("Logo"));
    {
      Informe informe(*trabajo_);
      informe.ImprimeDatosProyecto();
    }
    ASSERT_TRUE(trabajo_->TerminaDocumento());
    const PaginaGris pagina = LeePaginaPdf(pdf_, 1);
    ASSERT_NEAR(pagina.ancho, 2970, 2);
    // Within the white gap of the bottom line (L + 100 to L + 320, 200 mm down): the logo only.
    const auto [desde, hasta] = pagina.ExtensionOscura(255, 1990, 465, 2010);
    EXPECT_NEAR(desde, 330, 4);
    EXPECT_NEAR(hasta, 390, 4);
    // The frame's thin bottom line is broken there and runs on after the gap.
    auto linea = [&pagina](int x) {
      int gris = 255;
      for (int y = 1996; y <= 2004; ++y) gris = std::min<int>(gris, pagina.pixeles[y * pagina.ancho + x]);
      return gris < 220;
    };
    EXPECT_FALSE(linea(300));
    EXPECT_TRUE(linea(600));
  }
}

} // namespace
