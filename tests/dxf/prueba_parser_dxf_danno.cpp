// Replay of damaged drawings: truncated and byte-flipped copies of real fixtures run through the
// reader (under the sanitizers in the test build). Every run must end, must not crash, must give
// a failure state or success consistently, and must hand over only UTF-8 texts and finite numbers.
#include "dxf/parser_dxf.h"

#include "comun/entorno_pruebas.h"
#include "lector_registro_dxf.h"
#include "platform/codificacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// Reads one damaged copy and checks what every run must keep; returns the state.
int LeeDannado(const std::string &contenido) {
  const auto ruta = EscribeFicheroPrueba(CarpetaPrueba() / "dannado.dxf", contenido);
  LectorRegistroDXF l(ruta);
  const int procesa = l.Procesa();
  const int estado = l.ObtenEstado();
  EXPECT_TRUE(estado == 0 || estado == -1 || estado == -2) << estado;
  EXPECT_EQ(procesa == 0, estado == 0) << procesa << " " << estado;
  for (const auto &c : l.capas) EXPECT_TRUE(EsUtf8Valido(c.Nombre) && EsUtf8Valido(c.TipoLinea));
  for (const auto &[n, v] : l.variables) EXPECT_TRUE(EsUtf8Valido(v));
  for (const auto &d : l.lineas)
    EXPECT_TRUE(EsUtf8Valido(d.Capa) && std::isfinite(d.XInicio) && std::isfinite(d.YFin) &&
                std::isfinite(d.ZFin));
  for (const auto &d : l.arcos) EXPECT_TRUE(std::isfinite(d.Radio) && std::isfinite(d.AnguloFin));
  for (const auto &d : l.vertices) EXPECT_TRUE(std::isfinite(d.X) && std::isfinite(d.Y));
  for (const auto &d : l.puntos_lw) EXPECT_TRUE(std::isfinite(d.X) && std::isfinite(d.Comba));
  for (const auto &[d, n] : l.lwpolylines) EXPECT_GE(n, 0);
  return estado;
}

std::string Fixture(const char *nombre) { return LeeFicheroPrueba(CarpetaFixtures() / "dxf" / nombre); }

std::string Muta(std::string s, std::mt19937 &azar) {
  static const char kBytes[] = {'\0', '\n', '\r', ' ', '0', '9', '-', '.', 'e', '\\', '\x80', '\xff', 'A'};
  const int cambios = std::uniform_int_distribution<int>(1, 8)(azar);
  for (int i = 0; i < cambios && !s.empty(); ++i) {
    const size_t pos = std::uniform_int_distribution<size_t>(0, s.size() - 1)(azar);
    const char byte = std::uniform_int_distribution<int>(0, 1)(azar)
                          ? kBytes[std::uniform_int_distribution<size_t>(0, sizeof kBytes - 1)(azar)]
                          : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(azar));
    switch (std::uniform_int_distribution<int>(0, 4)(azar)) {
    case 0: s.erase(pos, 1); break;
    case 1: s.insert(pos, 1, byte); break;
    case 2: s.insert(pos, 5000, 'X'); break; // an over-long line
    default: s[pos] = byte; break;
    }
  }
  return s;
}

} // namespace

// A copy cut anywhere before its final "0"/"EOF" pair is a failure, never success.
TEST(ParserDXFDanno, CopiasCortadas) {
  for (const char *nombre : {"jscad__sample-files__emptyR12.dxf", "jscad__sample-files__2Dpolylines.dxf",
                             "mozman__ezdxf__ASCII_R12.dxf"}) {
    SCOPED_TRACE(nombre);
    const std::string completo = Fixture(nombre);
    const size_t eof = completo.rfind("EOF");
    ASSERT_NE(eof, std::string::npos);
    const size_t paso = completo.size() / 400 + 1;
    for (size_t corte = 0; corte < completo.size(); corte += (corte + 80 > eof ? 1 : paso)) {
      SCOPED_TRACE(corte);
      const int estado = LeeDannado(completo.substr(0, corte));
      if (corte < eof + 3) {
        EXPECT_NE(estado, 0);
      }
    }
    EXPECT_EQ(LeeDannado(completo), 0);
  }
}

TEST(ParserDXFDanno, CopiasConBytesCambiados) {
  std::mt19937 azar(20);
  for (const char *nombre : {"jscad__sample-files__emptyR12.dxf", "jscad__sample-files__2Dpolylines.dxf",
                             "mozman__ezdxf__small_r13.dxf", "jscad__sample-files__heart.dxf"}) {
    SCOPED_TRACE(nombre);
    const std::string completo = Fixture(nombre);
    const int copias = completo.size() > 200000 ? 20 : 150;
    for (int i = 0; i < copias; ++i) {
      SCOPED_TRACE(i);
      LeeDannado(Muta(completo, azar));
    }
  }
}
