// The wrapper of the user-interface handlers: what a handler throws is shown with title string 21
// and swallowed, on a direct call and inside a Qt slot; a handler that returns runs as it is.
#include "core/protege_manejador.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tabla_cadenas.h"
#include "platform/caja_mensaje.h"
#include "platform/error_base_datos.h"

namespace {

class ProtegeManejadorPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    RestableceTablasTexto();
    PonGanchoCajaMensaje([](const CajaMensajeMostrada &) { return IDOK; });
    LimpiaCajasMostradas();
  }
  void TearDown() override { LimpiaCajasMostradas(); }
};

struct CasoExcepcion {
  const char *nombre;
  void (*lanza)();
  const char *texto;
};

const CasoExcepcion kCasos[] = {
    {"base_datos", [] { throw ErrorBaseDatos("no se puede abrir proyecto.mdb", 14); },
     "no se puede abrir proyecto.mdb"},
    {"runtime_error", [] { throw std::runtime_error("rejilla sin celdas"); }, "rejilla sin celdas"},
    {"sin_memoria", [] { throw std::bad_alloc(); }, nullptr}, // the library's own text
    {"entero", [] { throw 7; }, "Error inesperado"},
    {"mensaje_vacio", [] { throw std::runtime_error(""); }, "Error inesperado"},
};

TEST_F(ProtegeManejadorPrueba, LoLanzadoSeMuestraConTituloErrorYNoSale) {
  for (const CasoExcepcion &c : kCasos) {
    SCOPED_TRACE(c.nombre);
    LimpiaCajasMostradas();
    bool resultado = true;
    EXPECT_NO_THROW(resultado = ProtegeManejador(nullptr, c.lanza));
    EXPECT_FALSE(resultado);
    ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
    const CajaMensajeMostrada &caja = ObtenCajasMostradas()[0];
    EXPECT_EQ(caja.titulo, "ERROR");
    EXPECT_EQ(caja.tipo, MB_OK | MB_ICONERROR);
    if (c.texto)
      EXPECT_EQ(caja.texto, c.texto);
    else
      EXPECT_FALSE(caja.texto.empty());
  }
}

TEST_F(ProtegeManejadorPrueba, UnManejadorNormalCorreSinCaja) {
  int veces = 0;
  EXPECT_TRUE(ProtegeManejador(nullptr, [&] { ++veces; }));
  EXPECT_EQ(veces, 1);
  EXPECT_TRUE(ProtegeManejador(nullptr, {}));
  EXPECT_TRUE(ObtenCajasMostradas().empty());
}

// What the handler did before the throw stays done; the box belongs to the handler's window.
TEST_F(ProtegeManejadorPrueba, LoHechoAntesDelFalloQueda) {
  int pasos = 0;
  int propietario = 0;
  EXPECT_FALSE(ProtegeManejador(&propietario, [&] {
    ++pasos;
    throw ErrorBaseDatos("fallo al escribir PRODUCTOS");
  }));
  EXPECT_EQ(pasos, 1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "fallo al escribir PRODUCTOS");
}

// The box runs an event loop; a handler failing meanwhile (a repaint) stops without a second box.
TEST_F(ProtegeManejadorPrueba, UnFalloMientrasSeMuestraLaCajaNoApilaOtra) {
  bool internoDevuelve = true;
  PonGanchoCajaMensaje([&](const CajaMensajeMostrada &) {
    internoDevuelve = ProtegeManejador(nullptr, [] { throw std::runtime_error("repintado fallido"); });
    return IDOK;
  });
  EXPECT_FALSE(ProtegeManejador(nullptr, [] { throw std::runtime_error("primer fallo"); }));
  EXPECT_FALSE(internoDevuelve);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "primer fallo");

  // Once the box is gone, the next failure is shown again.
  EXPECT_FALSE(ProtegeManejador(nullptr, [] { throw std::runtime_error("segundo fallo"); }));
  EXPECT_EQ(ObtenCajasMostradas().size(), 2u);
}

// A slot of a button: the click's exception is shown and the event loop goes on, so a second
// click reaches the slot again.
TEST_F(ProtegeManejadorPrueba, EnUnSlotDeBotonSeMuestraYSeTraga) {
  QPushButton boton("Aceptar");
  int clics = 0;
  QObject::connect(&boton, &QPushButton::clicked, &boton, [&] {
    ProtegeManejador(&boton, [&] {
      ++clics;
      if (clics == 1) throw ErrorBaseDatos("la base de datos está bloqueada", 5);
    });
  });
  boton.click();
  EXPECT_EQ(clics, 1);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "la base de datos está bloqueada");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));

  boton.click();
  EXPECT_EQ(clics, 2);
  EXPECT_EQ(ObtenCajasMostradas().size(), 1u);
}

// The connectable form: a slot that takes the signal's argument gets it, one that takes none runs
// without it, and a throw in either is shown and swallowed like the plain guard's.
TEST_F(ProtegeManejadorPrueba, ManejadorProtegidoConYSinLosArgumentosDeLaSennal) {
  QPushButton boton("Aceptar");
  boton.setCheckable(true);
  std::vector<bool> marcados;
  int sinArgumentos = 0;
  QObject::connect(&boton, &QPushButton::clicked, &boton, ManejadorProtegido(&boton, [&](bool marcado) {
    marcados.push_back(marcado);
    if (marcados.size() == 1) throw std::runtime_error("el plano no se puede guardar");
  }));
  QObject::connect(&boton, &QPushButton::clicked, &boton,
                   ManejadorProtegido(&boton, [&] { ++sinArgumentos; }));
  boton.click();
  boton.click();
  EXPECT_EQ(marcados, (std::vector<bool>{true, false}));
  EXPECT_EQ(sinArgumentos, 2);
  ASSERT_EQ(ObtenCajasMostradas().size(), 1u);
  EXPECT_EQ(ObtenCajasMostradas()[0].texto, "el plano no se puede guardar");
  EXPECT_EQ(ObtenCajasMostradas()[0].titulo, TextoCadena(21));
}

} // namespace
