/*
 * Checks the byte frames that carry bus requests and their results. Messages are encoded and read
 * back, one frame is compared byte by byte, and messages or frames that break the format must be
 * refused. The encoder reports a refusal with an empty vector; the reader tells a frame that is
 * only incomplete from one that can never become valid.
 */
#include "platform/trama_bus.h"

#include <gtest/gtest.h>

#include <random>

namespace {

MensajeBus Mensaje(TipoMensajeBus tipo, std::string nombre, int64_t w, int64_t l,
                   std::optional<std::string> texto) {
  MensajeBus m;
  m.tipo = tipo;
  m.nombre = std::move(nombre);
  m.wParam = w;
  m.lParam = l;
  m.texto = std::move(texto);
  return m;
}

// The texts are compared as optionals, so a missing text and an empty one count as different.
void EsperaIguales(const MensajeBus &a, const MensajeBus &b) {
  EXPECT_EQ(a.tipo, b.tipo);
  EXPECT_EQ(a.nombre, b.nombre);
  EXPECT_EQ(a.wParam, b.wParam);
  EXPECT_EQ(a.lParam, b.lParam);
  EXPECT_EQ(a.texto, b.texto);
}

} // namespace

TEST(TramaBus, IdaYVuelta) {
  // Covers the extremes a frame can hold: 255 bytes of name and of text, both ends of the 64-bit
  // integers, and an empty text beside no text at all.
  const MensajeBus casos[] = {
      Mensaje(TipoMensajeBus::MENSAJE, "ReleeCatalogo", 0, 0, std::nullopt),
      Mensaje(TipoMensajeBus::MENSAJE, "Orbel_ActualizaReferencia", 7, -1, std::string("LUM-60 ÑAndú")),
      Mensaje(TipoMensajeBus::MENSAJE, std::string(255, 'n'), INT64_MIN, INT64_MAX, std::string(255, 't')),
      Mensaje(TipoMensajeBus::MENSAJE, "x", 0, 0, std::string()),
      Mensaje(TipoMensajeBus::CIERRA, "", 0, 0, std::nullopt),
      Mensaje(TipoMensajeBus::MINIMIZA, "", 1, 2, std::nullopt),
      Mensaje(TipoMensajeBus::ACTIVA, "", 0, 0, std::string("a")),
  };
  for (const MensajeBus &caso : casos) {
    SCOPED_TRACE(caso.nombre.substr(0, 30));
    const std::vector<uint8_t> bytes = CodificaTramaPeticion(caso);
    ASSERT_FALSE(bytes.empty());
    MensajeBus leido;
    size_t consumidos = 0;
    ASSERT_EQ(LeeTramaPeticion(bytes.data(), bytes.size(), leido, consumidos), EstadoTrama::VALIDA);
    EXPECT_EQ(consumidos, bytes.size());
    EsperaIguales(leido, caso);
    // Every shorter prefix waits for more.
    for (size_t n = 0; n < bytes.size(); n++)
      EXPECT_EQ(LeeTramaPeticion(bytes.data(), n, leido, consumidos), EstadoTrama::INCOMPLETA) << n;
  }
}

TEST(TramaBus, DisposicionDeBytes) {
  const std::vector<uint8_t> bytes =
      CodificaTramaPeticion(Mensaje(TipoMensajeBus::MENSAJE, "AB", 0x0102, -2, std::string("z")));
  // After the four-byte mark comes the body's length, low byte first: kind 1, name length 1, name
  // 2, integers 8 + 8, text flag 1, text length 1 and text 1 make 23. The integers are low byte
  // first too, so 0x0102 becomes 2, 1 and -2 starts with 0xFE.
  const std::vector<uint8_t> esperado = {'O',  'B',  'P',  '1',  23,   0,    1, 2, 'A',  'B',
                                         2,    1,    0,    0,    0,    0,    0, 0, 0xFE, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 'z'};
  EXPECT_EQ(bytes, esperado);
  EXPECT_EQ(CodificaResultado(-1),
            (std::vector<uint8_t>{'O', 'B', 'R', '1', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(TramaBus, MensajesQueNoPuedenViajar) {
  // Lengths travel in one byte, so 256 does not fit. The strings with a zero byte are given their
  // length of 3, as the constructor would otherwise stop at the zero.
  const MensajeBus casos[] = {
      Mensaje(TipoMensajeBus::MENSAJE, "", 0, 0, std::nullopt),
      Mensaje(TipoMensajeBus::MENSAJE, std::string(256, 'n'), 0, 0, std::nullopt),
      Mensaje(TipoMensajeBus::MENSAJE, "Ver", 0, 0, std::string(256, 't')),
      Mensaje(TipoMensajeBus::MENSAJE, std::string("a\0b", 3), 0, 0, std::nullopt),
      Mensaje(TipoMensajeBus::MENSAJE, "Ver", 0, 0, std::string("a\0b", 3)),
      Mensaje(TipoMensajeBus::CIERRA, "Ver", 0, 0, std::nullopt),
      Mensaje(static_cast<TipoMensajeBus>(9), "", 0, 0, std::nullopt),
  };
  for (const MensajeBus &caso : casos) EXPECT_TRUE(CodificaTramaPeticion(caso).empty());
}

TEST(TramaBus, TramasMalFormadasSeRechazan) {
  const std::vector<uint8_t> buena =
      CodificaTramaPeticion(Mensaje(TipoMensajeBus::MENSAJE, "Ver", 1, 2, std::string("ref")));
  // Offsets in this frame: kind 6, name length 7, "Ver" 8-10, integers 11-26, text flag 27, text
  // length 28, "ref" 29-31.
  auto cambia = [&](size_t i, uint8_t v) {
    std::vector<uint8_t> b = buena;
    b[i] = v;
    return b;
  };
  // The first three are cut short yet must be rejected, not reported as incomplete: what has
  // arrived already rules out a valid frame, and waiting for more would be useless.
  const std::vector<uint8_t> casos[] = {
      {'X'},
      {'O', 'B', 'P', '2'},
      {'O', 'B', 'P', '1', 0xFF, 0xFF},          // longer than any request
      {'O', 'B', 'P', '1', 5, 0, 1, 0, 0, 0, 0}, // shorter than any request
      cambia(6, 0),                              // unknown kind
      cambia(6, 2),                              // a close request carrying a name
      cambia(7, 200),                            // name longer than the body
      cambia(7, 0),                              // named message without a name
      cambia(27, 2),                             // bad text flag
      cambia(28, 9),                             // text length beyond the body
      cambia(29, 0),                             // zero byte inside the text
  };
  for (const auto &caso : casos) {
    MensajeBus m;
    size_t consumidos = 0;
    EXPECT_EQ(LeeTramaPeticion(caso.data(), caso.size(), m, consumidos), EstadoTrama::RECHAZADA)
        << "bytes " << caso.size();
  }
}

// Random and mutated bytes: never a crash, and whatever is accepted is exactly what the encoder
// makes of the message read (no second way of writing one request).
TEST(TramaBus, BytesAlAzar) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 azar(20240611);
  const std::vector<uint8_t> base = CodificaTramaPeticion(
      Mensaje(TipoMensajeBus::MENSAJE, "Orbel_VerFicha_Codigo", 3, 4, std::string("C-1")));
  int validas = 0;
  for (int vuelta = 0; vuelta < 20000; vuelta++) {
    std::vector<uint8_t> b;
    if (vuelta % 2 == 0) {
      b = base;
      const int cambios = 1 + static_cast<int>(azar() % 3);
      for (int c = 0; c < cambios; c++) b[azar() % b.size()] = static_cast<uint8_t>(azar());
      // One time in four the length changes too, from nothing up to 7 bytes more than the frame,
      // the added ones zero.
      if (azar() % 4 == 0) b.resize(azar() % (b.size() + 8), 0);
    } else {
      // The right mark is kept so that the random bytes reach the checks behind it.
      b = {'O', 'B', 'P', '1'};
      const size_t n = azar() % 600;
      for (size_t i = 0; i < n; i++) b.push_back(static_cast<uint8_t>(azar()));
    }
    MensajeBus m;
    size_t consumidos = 0;
    if (LeeTramaPeticion(b.data(), b.size(), m, consumidos) == EstadoTrama::VALIDA) {
      validas++;
      ASSERT_LE(consumidos, b.size());
      // Only the bytes consumed are compared, since a valid frame may be followed by others.
      EXPECT_EQ(CodificaTramaPeticion(m),
                std::vector<uint8_t>(b.begin(), b.begin() + static_cast<long>(consumidos)));
    }
  }
  EXPECT_GT(validas, 0); // mutations of the integers keep the request valid
}
