/*
 * Drives the folder and file choosers without a user, then checks window placement and the
 * progress bar. A function given to PonGanchoDialogo receives each request as a DialogoMostrado
 * and returns the RespuestaDialogo that stands for the user's choice, so it has to be in place
 * before a chooser is called. ObtenDialogosMostrados gives back the requests, in the order they
 * were made, for checks on what was asked. The window tests use real Qt widgets and compare frame
 * positions instead, so they need a running Qt application with a screen.
 */
#include "platform/dialogos_fichero.h"
#include "platform/form_barra_progreso.h"
#include "platform/ventanas.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>

namespace {
class Dialogos : public ::testing::Test {
protected:
};
} // namespace

TEST_F(Dialogos, ElegirDirectorioAceptarOCancelar) {
  PonTextosDialogoDirectorio("Carpeta de proyectos", "Unidades:", "Carpetas:", "Aceptar", "Cancelar");
  PonGanchoDialogo([](const DialogoMostrado &d) {
    // Building the answer from carpetaInicial shows that the third argument of EligeDirectorio
    // reaches the dialog: "/datos" comes back as "/datos/Obras".
    return RespuestaDialogo{true, d.carpetaInicial + "/Obras", ""};
  });
  const char *elegida = EligeDirectorio(nullptr, nullptr, "/datos");
  ASSERT_NE(elegida, nullptr);
  EXPECT_STREQ(elegida, "/datos/Obras");
  ASSERT_EQ(ObtenDialogosMostrados().size(), 1u);
  EXPECT_EQ(ObtenDialogosMostrados()[0].titulo, "Carpeta de proyectos");
  EXPECT_EQ(ObtenDialogosMostrados()[0].tipo, TipoDialogo::Directorio);
  // Cancel gives null even when a folder was selected.
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{false, "/datos/Obras", ""}; });
  EXPECT_EQ(EligeDirectorio(nullptr, nullptr, "/datos"), nullptr);
}

TEST_F(Dialogos, CrearDirectorioAnadeElNombre) {
  PonTextosDialogoCrearDirectorio("Guardar como", "Unidades:", "Carpetas:", "Nombre:", "Nuevo", "Aceptar",
                                  "Cancelar");
  struct Caso {
    std::string nombre, esperado;
  };
  // The typed name is joined to the chosen folder with a slash; an empty name gives the folder
  // itself, with no slash at the end.
  for (const Caso &c : {Caso{"Nuevo", "/Proyectos/Nuevo"}, Caso{"", "/Proyectos"}}) {
    PonGanchoDialogo([&](const DialogoMostrado &d) {
      // The proposed name is the fifth text set above.
      EXPECT_EQ(d.nombrePorDefecto, "Nuevo");
      return RespuestaDialogo{true, "/Proyectos", c.nombre};
    });
    const char *r = EligeCreaDirectorio(nullptr, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r), c.esperado);
  }
}

TEST_F(Dialogos, FicherosConFiltroYCarpetaInicial) {
  EXPECT_EQ(LeeFiltrosFichero("Planos DXF|*.dxf|"), (std::vector<FiltroFichero>{{"Planos DXF", "*.dxf"}}));
  // Five pieces make two filters, so the odd "*.c" at the end does not become a third one.
  EXPECT_EQ(LeeFiltrosFichero("A;*.a;B;*.b;*.c;").size(), 2u);
  EXPECT_TRUE(LeeFiltrosFichero(nullptr).empty());

  DLGFichero dlg;
  PonGanchoDialogo([](const DialogoMostrado &d) {
    return RespuestaDialogo{
        true, d.tipo == TipoDialogo::GuardarFichero ? "/obra/informe.rtf" : "/obra/planos/a.dxf", ""};
  });
  const char *abierto = dlg.Abrir("Importar", "Planos DXF|*.dxf|");
  ASSERT_NE(abierto, nullptr);
  EXPECT_STREQ(abierto, "/obra/planos/a.dxf");
  // The object remembers the folder of the file just accepted: "/obra/planos/a.dxf" leaves
  // "/obra/planos".
  EXPECT_EQ(dlg.ObtenCarpetaInicial(), "/obra/planos");
  EXPECT_EQ(ObtenDialogosMostrados()[0].opciones,
            static_cast<uint32_t>(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP));
  EXPECT_EQ(ObtenDialogosMostrados()[0].filtros[0].patron, "*.dxf");

  const char *guardado = dlg.Guardar(nullptr, "Exportar", "informe.rtf", "RTF|*.rtf|");
  ASSERT_NE(guardado, nullptr);
  EXPECT_STREQ(guardado, "/obra/informe.rtf");
  // Saving with a null first argument starts in the home folder, not in the "/obra/planos"
  // remembered from opening.
  EXPECT_EQ(ObtenDialogosMostrados()[1].carpetaInicial, std::getenv("HOME")); // the user's profile
  EXPECT_EQ(ObtenDialogosMostrados()[1].nombrePorDefecto, "informe.rtf");
  EXPECT_EQ(dlg.ObtenCarpetaInicial(), "/obra");

  // A default RespuestaDialogo counts as cancelled.
  PonGanchoDialogo([](const DialogoMostrado &) { return RespuestaDialogo{}; });
  EXPECT_EQ(dlg.Abrir("Importar", nullptr), nullptr);
}

TEST(Ventanas, CentraSobreOtraVentana) {
  QWidget referencia;
  referencia.setGeometry(10, 20, 301, 200);
  QWidget ventana;
  ventana.setGeometry(0, 0, 300, 100);
  referencia.show();
  ventana.show();
  // Both rectangles are read after showing and before the move, since the expected position is
  // worked out from them.
  const RECT r = ObtenRectanguloVentana(&referencia);
  const RECT v = ObtenRectanguloVentana(&ventana);
  CentraVentana(&ventana, &referencia);
  const RECT c = ObtenRectanguloVentana(&ventana);
  // By the sizes set above, the left offset is (301 - 300) / 2 = 0, the odd pixel being dropped,
  // and the top offset (200 - 100) / 2 = 50.
  EXPECT_EQ(c.left, r.left + ((r.right - r.left) - (v.right - v.left)) / 2);
  EXPECT_EQ(c.top, r.top + ((r.bottom - r.top) - (v.bottom - v.top)) / 2);
  EXPECT_EQ(c.right - c.left, v.right - v.left); // the size is kept
  CentraVentana(nullptr, &referencia);           // nothing to move
}

TEST(Ventanas, VentanaMayorQueLaPantallaEmpiezaEnSuEsquina) {
  QWidget ventana;
  // Plain centring would give a negative corner: on an area 1920 wide, (1920 - 20000) / 2 = -9040.
  ventana.setGeometry(0, 0, 20000, 20000);
  CentraVentana(&ventana, nullptr);
  // The available area leaves out panels, so its corner need not be (0, 0).
  const QRect zona = ventana.screen()->availableGeometry();
  EXPECT_EQ(ObtenRectanguloVentana(&ventana).left, zona.left());
  EXPECT_EQ(ObtenRectanguloVentana(&ventana).top, zona.top());
}

// A dialog built of layouts and not shown yet opens centred on its owner at the size it opens
// with, and wholly on the screen wherever its owner is: low on the screen, in a corner, partly
// off it.
TEST(Ventanas, DialogoSinMostrarSeCentraConSuTamannoYQuedaEnLaPantalla) {
  const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
  struct Caso {
    const char *nombre;
    QRect propietario;
    bool centrado; // there is room to centre it on its owner
  };
  // In the last two cases centring would cross an edge: a dialog at least 300 wide over a 250 wide
  // owner at the right border sticks out by some 25 pixels, and the owner 200 pixels off to the
  // left has its centre off the screen.
  const Caso casos[] = {
      {"low on the screen", QRect(zona.left(), zona.top() + zona.height() / 2, zona.width(), zona.height() / 2),
       true},
      {"in the middle", QRect(zona.left() + 100, zona.top() + 100, zona.width() - 200, zona.height() - 200), true},
      {"bottom right corner", QRect(zona.right() - 250, zona.bottom() - 150, 250, 150), false},
      {"partly off to the left", QRect(zona.left() - 200, zona.top() + 20, 300, 200), false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    QWidget propietario;
    propietario.setGeometry(c.propietario);
    propietario.show();
    // Declared after its owner so that it is destroyed first; a parent still holding it would
    // delete an object on the stack.
    QDialog dialogo(&propietario);
    auto *l = new QVBoxLayout(&dialogo);
    auto *contenido = new QWidget;
    // Half the screen less 40 leaves room for the layout margins and the frame, so the dialog
    // still fits over an owner filling the lower half.
    contenido->setMinimumSize(300, zona.height() / 2 - 40);
    l->addWidget(contenido);
    CentraVentana(&dialogo, &propietario);
    // Taken before show(), so that a move or resize made by showing is noticed.
    const QPoint colocado = dialogo.pos();
    const QSize tamanno = dialogo.size();
    dialogo.show();
    const QRect r = dialogo.frameGeometry();
    EXPECT_EQ(dialogo.pos(), colocado) << "shown where it was centred";
    EXPECT_EQ(dialogo.size(), tamanno) << "shown at the size it was centred with";
    EXPECT_TRUE(zona.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " on "
                                  << zona.width() << "x" << zona.height();
    if (c.centrado) {
      const QRect p = propietario.frameGeometry();
      // One pixel of slack, because QRect::center() rounds when a side is even.
      EXPECT_LE(std::abs(r.center().x() - p.center().x()), 1);
      EXPECT_LE(std::abs(r.center().y() - p.center().y()), 1);
    }
  }
}

TEST(FormBarraProgreso, AvanzaPorPasos) {
  TFormBarraProgeso form;
  EXPECT_EQ(form.windowTitle().toStdString(), "ORBEL");
  form.ProgressBar1->setRange(0, 30);
  form.PonPaso(10);
  form.StepIt();
  form.StepIt();
  // Two steps of 10, short of the maximum of 30.
  EXPECT_EQ(form.ProgressBar1->value(), 20);
}
