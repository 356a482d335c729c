/*
 * Saves a printer's mode and device names as one text value in an ini file and reads them back.
 * Guarda and ComponeValor need no object, while Lee fills a ConfImpresora whose getters give
 * pointers to what was read, null when the value was rejected. Guarda and Lee return 0 on success
 * and 1 on failure.
 */
#include "core/conf_impresora.h"
#include "platform/perfil_privado.h"

#include "comun/entorno_pruebas.h"

#include <gtest/gtest.h>

namespace {
ModoDispositivo ModoDeEjemplo() {
  ModoDispositivo m;
  m.nombreDispositivo = "Impresora de la oficina";
  m.versionEspecificacion = 0x401;
  m.versionControlador = 3;
  m.tamano = 156;
  m.extraControlador = 12;
  m.campos = 0x0001FF13;
  m.orientacion = 2;
  m.tamanoPapel = 9;
  m.largoPapel = 2970;
  m.anchoPapel = 2100;
  m.escala = 100;
  m.copias = 2;
  m.fuentePorDefecto = 7;
  m.calidadImpresion = -3;
  m.color = 2;
  m.duplex = 1;
  m.resolucionY = 600;
  m.opcionTrueType = 3;
  m.intercalar = 1;
  m.nombreFormulario = "A4";
  m.pixelesLogicos = 96;
  m.bitsPorPixel = 24;
  m.anchoPixeles = 4960;
  m.altoPixeles = 7016;
  m.indicadoresPantalla = 1;
  m.frecuenciaPantalla = 60;
  m.metodoICM = 1;
  m.intencionICM = 2;
  m.tipoSoporte = 3;
  m.tipoTramado = 4;
  m.reservado1 = 5;
  m.reservado2 = 6;
  m.anchoPanoramica = 77; // not stored
  m.bytesControlador = {1, 2, 3};
  return m;
}
const NombresDispositivo kNombres{"winspool", "Impresora de la oficina", "IP_10.0.0.5", 0};
} // namespace

TEST(ConfImpresora, IdaYVueltaDelValorImpresora) {
  const auto ini = CarpetaPrueba() / "Orbel.ini";
  const ModoDispositivo modo = ModoDeEjemplo();
  ASSERT_EQ(ConfImpresora::Guarda("QORVE", "IMPRESORA", &modo, &kNombres, ini), 0);
  ConfImpresora conf;
  ASSERT_EQ(conf.Lee("QORVE", "IMPRESORA", ini), 0);
  ASSERT_NE(conf.ObtenDevMode(), nullptr);
  ModoDispositivo esperado = modo;
  esperado.anchoPanoramica = 0;
  // The driver bytes are not stored, only their count: extraControlador is 12, so 12 zeros come
  // back in place of {1, 2, 3}.
  esperado.bytesControlador.assign(12, 0);
  EXPECT_EQ(*conf.ObtenDevMode(), esperado);
  EXPECT_EQ(*conf.ObtenDevNames(), kNombres);
  EXPECT_EQ(conf.ObtenSalida(), "IP_10.0.0.5");
}

TEST(ConfImpresora, NombreDeCuarentaLetrasVuelveCortadoATreintaYDos) {
  const auto ini = CarpetaPrueba() / "Orbel.ini";
  ModoDispositivo modo = ModoDeEjemplo();
  modo.nombreDispositivo = std::string(40, 'N');
  ASSERT_EQ(ConfImpresora::Guarda("QORVE", "IMPRESORA", &modo, &kNombres, ini), 0);
  // The file keeps all 40 letters; the cut to 32 shows only in the mode that Lee fills.
  EXPECT_NE(LeeValorPerfil(ini, "QORVE", "IMPRESORA").find("[" + std::string(40, 'N') + "]"),
            std::string::npos);
  ConfImpresora conf;
  ASSERT_EQ(conf.Lee("QORVE", "IMPRESORA", ini), 0);
  EXPECT_EQ(conf.ObtenDevMode()->nombreDispositivo, std::string(32, 'N'));
}

TEST(ConfImpresora, ValoresMalFormados) {
  const auto ini = CarpetaPrueba() / "Orbel.ini";
  const std::string bueno = ConfImpresora::ComponeValor(ModoDeEjemplo(), kNombres);
  // Only 17 numbers in the first list.
  std::string diecisiete = bueno;
  // The numbers stand between the bracketed device name and the next bracket. In a text like
  // "...,a,b,[" the search from nombre - 2 starts on the last digit of b, so it passes over the
  // comma next to the bracket and finds the one before b; erasing from there leaves "...,a,[".
  const size_t inicio = diecisiete.find("],", diecisiete.find("[Impresora de la oficina],"));
  const size_t nombre = diecisiete.find('[', inicio + 2);
  const size_t ultimaComa = diecisiete.rfind(',', nombre - 2);
  diecisiete.erase(ultimaComa, nombre - 1 - ultimaComa);
  // In turn: empty, too few groups, one number short, the last 12 characters cut off, and no
  // structure at all.
  const std::string casos[] = {"", "[a],[b]", diecisiete, bueno.substr(0, bueno.size() - 12), "basura"};
  for (const std::string &valor : casos) {
    ASSERT_TRUE(EscribeValorPerfil(ini, "QORVE", "IMPRESORA", valor));
    ConfImpresora conf;
    EXPECT_EQ(conf.Lee("QORVE", "IMPRESORA", ini), 1) << valor;
    EXPECT_EQ(conf.ObtenDevMode(), nullptr) << valor;
    EXPECT_EQ(conf.ObtenDevNames(), nullptr) << valor;
  }
  EXPECT_EQ(ConfImpresora::Guarda("QORVE", "IMPRESORA", nullptr, &kNombres, ini), 1);
}
