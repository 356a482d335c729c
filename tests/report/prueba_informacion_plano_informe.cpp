// The plan information page read back from the PDF: the data block anchored on its bottom line
// (growing upwards with the observations, description and maintenance factor it holds), and the
// plan's name above the numbered sections whose last rule lies on the bottom line.
#include "informe_prueba.h"

#include "calculation/rejilla_calculo.h"
#include "comun/entorno_pruebas.h"
#include "comun/proyecto_prueba.h"
#include "core/gestor_proyectos.h"
#include "core/objetivo_iluminacion.h"
#include "core/plano.h"
#include "core/proyecto.h"
#include "platform/trabajo_impresion.h"
#include "report/informe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class InformacionPlano : public ProyectoPrueba {
protected:
  void SetUp() override {
    ProyectoPrueba::SetUp();
    ASSERT_EQ(IniciaRejillasCalculo(), 0);
    Plano *p = ObtenPlanoActual();
    std::strcpy(p->identificador, "P1");
    p->nombre = "Planta baja";
    ObtenProyecto()->nombre = "Hospital comarcal";
    ObtenRejillaCalculo(1)->tamCelda = 0.25;
    pdf_ = CarpetaPrueba() / "informacion.pdf";
  }
  void TearDown() override {
    LiberaRejillasCalculo();
    ProyectoPrueba::TearDown();
  }
  std::vector<PalabraPdf> Imprime(int secciones) {
    return ImprimePdf(pdf_, "Informacion", [&](Informe &informe) {
      for (int i = 0; i < secciones; ++i)
        informe.Apartados().AnnadeApartado(("Apartado" + std::to_string(i + 1)).c_str());
      informe.ImprimeInformacionPlano();
      EXPECT_EQ(informe.ObtenNumPagina(), 2);
      EXPECT_TRUE(informe.Indice().Entradas().empty()) << "the page adds no index entry";
    });
  }
  std::filesystem::path pdf_;
};

// A4 landscape: the body's bottom is 200 mm from the top, so both blocks end 185 mm from the top;
// a line is 5 mm. The baseline of a 3 mm word lies about 0.6 mm above the bottom of its box.
TEST_F(InformacionPlano, BloqueDeDatosAnclado) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  struct Caso {
    const char *nombre;
    const char *observaciones, *descripcion;
    double factor;
    int lineasPorEncima; // lines above the bottom line where the block starts
    const char *primera; // the first word of the block
  };
  std::string tresLineas;
  for (int i = 0; i < 14; ++i) tresLineas += "observacion ";
  for (const Caso &c :
       {Caso{"only the resolution", nullptr, "", -1.0, 0, "Resolución"},
        Caso{"description and factor", nullptr, "Planta de hospitalización", 0.8, 2, "Descripción:"},
        Caso{"three lines of observations, description, factor", tresLineas.c_str(),
             "Planta de hospitalización", 0.8, 5, "Cálculos"}}) {
    SCOPED_TRACE(c.nombre);
    Ejecuta("DELETE FROM PLANOS", {});
    if (c.observaciones)
      Ejecuta("INSERT INTO PLANOS (IdPlano, Observaciones) VALUES ('P1', ?)", {c.observaciones});
    ObtenPlanoActual()->descripcion = c.descripcion;
    ObtenObjetivoPlanoActual()->factorMantenimiento = c.factor;
    const std::vector<PalabraPdf> w = Imprime(1);
    const PalabraPdf *primera = BuscaPalabra(w, c.primera);
    const PalabraPdf *resolucion = BuscaPalabra(w, "Resolución");
    ASSERT_TRUE(primera && resolucion);
    EXPECT_NEAR(resolucion->yMax - 0.6, 185.0, 0.8) << "the last line on the bottom line";
    EXPECT_NEAR(primera->yMax - 0.6, 185.0 - 5.0 * c.lineasPorEncima, 0.8);
    EXPECT_NEAR(primera->xMin, 25.0, 0.5) << "from the body's left + 10 mm";
    const std::string t = TextoSeguidoPdf(pdf_);
    EXPECT_NE(t.find("Resolución del cálculo: 0.25 m."), std::string::npos) << t;
    EXPECT_EQ(t.find("Factor de mantenimiento: 0.800") != std::string::npos, c.factor > 0) << t;
    const PalabraPdf *titulo = BuscaPalabra(w, "Información");
    ASSERT_TRUE(titulo);
    EXPECT_GT(titulo->xMin, 287.0 - 45.0) << "in the 45 mm title block";
  }
}

// Five sections: the first entry's baseline 43 mm above the bottom line, the last rule on it; the
// plan's name above the first entry.
TEST_F(InformacionPlano, NombreYApartadosNumerados) {
  EXIGE_HERRAMIENTA_PDF("pdftotext");
  EXIGE_HERRAMIENTA_PDF("pdftoppm");
  const std::vector<PalabraPdf> w = Imprime(5);
  const PalabraPdf *primero = BuscaPalabra(w, "Apartado1");
  const PalabraPdf *ultimo = BuscaPalabra(w, "Apartado5");
  const PalabraPdf *nombre = nullptr; // the big one, not the header's
  for (const PalabraPdf &p : w)
    if (p.texto == "baja" && (!nombre || p.xMax > nombre->xMax)) nombre = &p;
  ASSERT_TRUE(primero && ultimo && nombre);
  EXPECT_NEAR(ultimo->yMax - 0.8, 185.0 - 3.0, 1.0) << "3 mm above the last rule";
  EXPECT_NEAR(primero->yMax - 0.8, 185.0 - 43.0, 1.0);
  EXPECT_NEAR(ultimo->xMax, 287.0 - 5.0 - 10.0, 0.8) << "titles end 10 mm left of the block's right edge";
  EXPECT_LT(nombre->yMax, primero->yMax - 15.0) << "the name stands above the list";
  EXPECT_NEAR(nombre->xMax, 287.0 - 5.0, 0.8);
  // The last rule: grey, 90 mm long, on the bottom line.
  const PaginaGris g = LeePaginaPdf(pdf_, 1);
  int gris = 0;
  for (int x = 1930; x < 2810; x += 10)
    for (int y = 1848; y <= 1852; ++y)
      if (g.pixeles[y * g.ancho + x] < 230) {
        ++gris;
        break;
      }
  EXPECT_GT(gris, 80);
}

} // namespace
