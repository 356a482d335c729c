#include "database/enlace_catalogo.h"

#include "comun/carpetas_programa_prueba.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"
#include "core/lista.h"
#include "database/configuracion_catalogo.h"
#include "database/mensajes_catalogo.h"
#include "platform/bus_mensajes.h"
#include "platform/trama_bus.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

TEST(EnlaceCatalogo, CatalogosAntiguos) {
  struct Caso {
    const char *nombre;
    bool nuevo;
  } casos[] = {{nullptr, false},  {"XXX_000", false}, {"esp_000", false}, {"Eur_000", false},
               {"EUR_001", true}, {"", true},         {"CAT_A", true}};
  for (const Caso &c : casos) EXPECT_EQ(EsCatalogoNuevo(c.nombre), c.nuevo) << (c.nombre ? c.nombre : "null");
}

// A catalogue program that starts but never shows its window is waited for as long as the link
// says for a user, and a test run's factor (ORBEL_FACTOR_ESPERAS) stretches that wait.
TEST(EnlaceCatalogo, LaEsperaAlProgramaLaEstiraElFactorDeLaPrueba) {
  ASSERT_NO_FATAL_FAILURE(PreparaCarpetasPrograma());
  InstalaCatalogosPrueba({{"EUR_701", "A"}});
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_701", "PROGCATALOGO", "/bin/true"));
  TiemposEnlaceCatalogo t;
  t.msEsperaVentana = 300;
  t.msTrasVentana = 0;
  PonTiemposEnlaceCatalogo(t);
  const char *antes = std::getenv("ORBEL_FACTOR_ESPERAS");
  const std::string factorRun = antes ? antes : "";
  for (const int factor : {1, 4}) {
    SCOPED_TRACE(factor);
    setenv("ORBEL_FACTOR_ESPERAS", std::to_string(factor).c_str(), 1);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(LanzaCatalogoMinimizado("EUR_701"));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio)
            .count();
    EXPECT_GE(ms, 300 * factor);
  }
  if (antes)
    setenv("ORBEL_FACTOR_ESPERAS", factorRun.c_str(), 1);
  else
    unsetenv("ORBEL_FACTOR_ESPERAS");
}

// The data-sheet requests (the annex of a report, printed or in RTF) wait for a busy catalogue
// program as long as the link's long requests, stretched by a test run's factor as every other
// catalogue wait is.
TEST(EnlaceCatalogo, LasFichasTecnicasEsperanLoQueEstiraElFactor) {
  ASSERT_NO_FATAL_FAILURE(PreparaCarpetasPrograma());
  RegistraMensajesCatalogo();
  InstalaCatalogosPrueba({{"EUR_702", "A"}});
  ASSERT_TRUE(ObtenIniUsuario()->EscribeValor("QORVE_EUR_702", "PROGCATALOGO", "/bin/true"));
  Lista *lista = ObtenListaCatalogos();
  DatosCatalogo *d = BuscaCatalogoEnLista(lista, "EUR_702");
  ASSERT_NE(d, nullptr);
  IniciaEnlaceCatalogo(d->catalogo, d->programa.c_str(), d->dirFotometrias.c_str(), d->dirPictogramas.c_str(),
                       d->versionPrograma);
  ListaDestruye(lista);
  // The catalogue's window: it takes every request and never answers (it is busy printing).
  const std::filesystem::path carpeta = ObtenCarpetaBus();
  ASSERT_FALSE(carpeta.empty());
  QLocalServer ocupado;
  ASSERT_TRUE(ocupado.listen(QString::fromStdString((carpeta / "e-ocupado").string())));
  QObject::connect(&ocupado, &QLocalServer::newConnection, &ocupado, [&ocupado] {
    while (QLocalSocket *s = ocupado.nextPendingConnection()) {
      const std::vector<uint8_t> acuse = CodificaAcuse();
      s->write(reinterpret_cast<const char *>(acuse.data()), static_cast<qint64>(acuse.size()));
      s->flush();
    }
  });
  {
    std::ofstream f(carpeta / "e-ocupado.ventana");
    f << "TCatalogoTravenio\nEUR_702\n" << getpid() << "\n";
  }
  TiemposEnlaceCatalogo t;
  t.msLargo = 200;
  PonTiemposEnlaceCatalogo(t);
  const char *antes = std::getenv("ORBEL_FACTOR_ESPERAS");
  const std::string factorRun = antes ? antes : "";
  for (const auto &[nombre, envia] :
       {std::pair{"printed", &EnviaImprimeFichasTecnicas}, std::pair{"RTF", &EnviaExportaFichasRTF}}) {
    for (const int factor : {1, 4}) {
      SCOPED_TRACE(std::string(nombre) + " x" + std::to_string(factor));
      setenv("ORBEL_FACTOR_ESPERAS", std::to_string(factor).c_str(), 1);
      const auto inicio = std::chrono::steady_clock::now();
      // No answer within the wait: no document is made.
      EXPECT_EQ(envia(), ENVIO_CATALOGO_DOCUMENTO_NO_CREADO);
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio)
              .count();
      // The bus's timer may fire up to 5 % early (a coarse timer); the factor's wait is far beyond.
      EXPECT_GE(ms, 200 * factor * 9 / 10);
    }
  }
  if (antes)
    setenv("ORBEL_FACTOR_ESPERAS", factorRun.c_str(), 1);
  else
    unsetenv("ORBEL_FACTOR_ESPERAS");
  PonTiemposEnlaceCatalogo({});
  FinalizaEnlaceCatalogo();
  std::filesystem::remove(carpeta / "e-ocupado.ventana");
}
