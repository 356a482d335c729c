// The record of what the windows show (ORBEL_REGISTRO_TEXTOS): every text a user reads in a shown
// window, one line each with the window's title, what is hidden left out, each line once, and
// nothing at all without the variable.
#include "shell/registro_textos_ventanas.h"

#include "comun/entorno_pruebas.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A missing file gives an empty list, the same as a file with no lines, so a test can compare the
// result even when no record was made.
std::vector<std::string> LineasFichero(const std::filesystem::path &ruta) {
  std::vector<std::string> lineas;
  if (!std::filesystem::exists(ruta)) return lineas;
  std::istringstream f(LeeFicheroPrueba(ruta));
  for (std::string l; std::getline(f, l);) lineas.push_back(l);
  return lineas;
}

std::string Juntas(const std::vector<std::string> &lineas) {
  std::string r;
  for (const std::string &l : lineas) r += "\n  " + l;
  return r;
}

// Matches a whole line: title, tab and text must all be equal, and a longer line that merely
// contains the text does not count.
bool Contiene(const std::vector<std::string> &lineas, const std::string &linea) {
  return std::find(lineas.begin(), lineas.end(), linea) != lineas.end();
}

// The show handling runs, then the record's turn of the event loop.
void Procesa() {
  // processEvents does not wait for new events, so the repeated passes give work put off during
  // one pass a later one to run in.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A window with a text of every kind the record reads, a hidden label, a second tab page and a
// window of its own.
class RegistroTextos : public ::testing::Test {
protected:
  void SetUp() override {
    ruta_ = CarpetaPrueba() / "textos.txt";
    // Built directly on a path, so these tests do not depend on the environment variable. The null
    // parent leaves registro_ as the only owner.
    registro_ = std::make_unique<RegistroTextosVentanas>(ruta_.string(), nullptr);
    // A filter on the application object sees the events of every widget in its thread, so it must
    // be in place before a window is shown.
    qApp->installEventFilter(registro_.get());

    ventana_ = std::make_unique<QDialog>();
    ventana_->setWindowTitle(QStringLiteral("Ventana de prueba"));
    auto *capa = new QVBoxLayout(ventana_.get());
    auto *barra = new QMenuBar(ventana_.get());
    QMenu *menu = barra->addMenu(QStringLiteral("&Archivo"));
    menu->addAction(QStringLiteral("&Guardar"));
    QMenu *sub = menu->addMenu(QStringLiteral("Exportar"));
    sub->addAction(QStringLiteral("Presupuesto"));
    capa->setMenuBar(barra);
    capa->addWidget(new QLabel(QStringLiteral("Una etiqueta"), ventana_.get()));
    // QLabel detects the tags and renders them as rich text; the line expected in the file is
    // "Negrita y normal".
    capa->addWidget(new QLabel(QStringLiteral("<b>Negrita</b> y normal"), ventana_.get()));
    capa->addWidget(new QLabel(QStringLiteral("línea uno\nlínea dos"), ventana_.get()));
    auto *aceptar = new QPushButton(QStringLiteral("&Aceptar"), ventana_.get());
    aceptar->setToolTip(QStringLiteral("Guarda los cambios"));
    capa->addWidget(aceptar);
    capa->addWidget(new QPushButton(QStringLiteral("Luz && sombra"), ventana_.get()));
    auto *oculta = new QLabel(QStringLiteral("Oculta"), ventana_.get());
    capa->addWidget(oculta);
    // An explicit hide() lasts when the parent is shown, so this label stays hidden after
    // ventana_->show().
    oculta->hide();
    auto *grupo = new QGroupBox(QStringLiteral("Un grupo"), ventana_.get());
    auto *capaGrupo = new QVBoxLayout(grupo);
    auto *combo = new QComboBox(grupo);
    combo->addItems({QStringLiteral("Opción uno"), QStringLiteral("Opción dos")});
    capaGrupo->addWidget(combo);
    capa->addWidget(grupo);
    auto *tabla = new QTableWidget(2, 2, ventana_.get());
    tabla->setHorizontalHeaderLabels({QStringLiteral("Referencia"), QStringLiteral("Cantidad")});
    capa->addWidget(tabla);
    pestanas_ = new QTabWidget(ventana_.get());
    // The pages are created without a parent because addTab gives them one. The first page added
    // becomes the current one, so the second stays hidden while both tab titles are visible.
    pestanas_->addTab(new QLabel(QStringLiteral("En la primera")), QStringLiteral("Primera"));
    pestanas_->addTab(new QLabel(QStringLiteral("En la segunda")), QStringLiteral("Segunda"));
    capa->addWidget(pestanas_);
    // Owned by ventana_ but still a window in its own right, since it is a QDialog: showing
    // ventana_ does not show it, and its texts belong under its own title.
    otra_ = new QDialog(ventana_.get());
    otra_->setWindowTitle(QStringLiteral("Otra ventana"));
    (new QVBoxLayout(otra_))->addWidget(new QLabel(QStringLiteral("Dentro de la otra"), otra_));
  }
  void TearDown() override {
    // The window goes first, so the events of its closing still meet a live filter. Its children
    // die with it, which leaves pestanas_ and otra_ dangling from here on.
    ventana_.reset();
    registro_.reset();
  }

  std::filesystem::path ruta_;
  std::unique_ptr<RegistroTextosVentanas> registro_;
  std::unique_ptr<QDialog> ventana_;
  QTabWidget *pestanas_ = nullptr;
  QDialog *otra_ = nullptr;
};

} // namespace

TEST_F(RegistroTextos, UnaVentanaMostradaEscribeCadaTextoQueSeLeeConSuTitulo) {
  ventana_->show();
  Procesa();
  const std::vector<std::string> lineas = LineasFichero(ruta_);
  // Every line is title, tab, text. The title is itself a text that is read, so it also appears
  // after the tab, as in "Ventana de prueba\tVentana de prueba".
  const std::string t = "Ventana de prueba\t";
  struct Caso {
    const char *que;
    std::string linea;
  };
  const std::vector<Caso> escritas = {
      {"title", t + "Ventana de prueba"},
      {"label", t + "Una etiqueta"},
      {"rich text, as plain text", t + "Negrita y normal"},
      {"first line of a text of two", t + "línea uno"},
      {"second line", t + "línea dos"},
      {"button, without its accelerator mark", t + "Aceptar"},
      {"its hint", t + "Guarda los cambios"},
      {"doubled mark, a plain ampersand", t + "Luz & sombra"},
      {"group box", t + "Un grupo"},
      {"combo item", t + "Opción uno"},
      {"another combo item", t + "Opción dos"},
      {"table header", t + "Referencia"},
      {"second table header", t + "Cantidad"},
      {"tab", t + "Primera"},
      {"hidden page's tab", t + "Segunda"},
      {"visible page", t + "En la primera"},
      {"menu", t + "Archivo"},
      {"menu action", t + "Guardar"},
      {"submenu", t + "Exportar"},
      {"submenu action", t + "Presupuesto"},
  };
  for (const Caso &c : escritas)
    EXPECT_TRUE(Contiene(lineas, c.linea)) << c.que << ": " << c.linea << "\nwritten:" << Juntas(lineas);
  const std::vector<Caso> omitidas = {
      {"hidden label", t + "Oculta"},
      {"page not shown", t + "En la segunda"},
      {"a window of its own, not shown", "Otra ventana\tOtra ventana"},
      {"its text, not under the owner's title", t + "Dentro de la otra"},
      {"a text of several lines whole", t + "línea uno\nlínea dos"},
  };
  for (const Caso &c : omitidas) EXPECT_FALSE(Contiene(lineas, c.linea)) << c.que << ": " << c.linea;
  // rfind with position 0 can only match at the start: it gives 0 if the line begins with the
  // prefix and npos otherwise. This also catches stray lines that the list above does not name.
  for (const std::string &l : lineas) EXPECT_EQ(l.rfind(t, 0), 0u) << "a line of another window: " << l;
}

TEST_F(RegistroTextos, LoQueSeMuestraDespuesSeAnnadeYNadaSeEscribeDosVeces) {
  ventana_->show();
  Procesa();
  const size_t antes = LineasFichero(ruta_).size();
  // The later check is relative to this count, so the test stops here if the first show recorded
  // next to nothing.
  ASSERT_GT(antes, 10u);
  // The second page, then the owned window, then the whole window hidden and shown again.
  pestanas_->setCurrentIndex(1);
  Procesa();
  otra_->show();
  Procesa();
  ventana_->hide();
  Procesa();
  // Showing the window again must add nothing, because its texts are already in the file.
  ventana_->show();
  Procesa();
  std::vector<std::string> lineas = LineasFichero(ruta_);
  EXPECT_TRUE(Contiene(lineas, "Ventana de prueba\tEn la segunda"));
  EXPECT_TRUE(Contiene(lineas, "Otra ventana\tOtra ventana"));
  EXPECT_TRUE(Contiene(lineas, "Otra ventana\tDentro de la otra"));
  // One line for the second page, whose tab title was already written, plus two for the other
  // window, its title and its label: 1 + 2 = 3.
  EXPECT_EQ(lineas.size(), antes + 3);
  // Sorting puts equal lines side by side, which is what adjacent_find needs to detect any repeat.
  std::sort(lineas.begin(), lineas.end());
  EXPECT_EQ(std::adjacent_find(lineas.begin(), lineas.end()), lineas.end()) << "a line written twice";
}

TEST_F(RegistroTextos, UnMenuDesplegadoSeNombraPorLaVentanaALaQuePertenece) {
  ventana_->show();
  Procesa();
  // The menu is a popup window with no title of its own, so the expected title has to come from
  // its parent, ventana_.
  auto *menu = new QMenu(ventana_.get());
  menu->addAction(QStringLiteral("Copiar"));
  // popup() returns at once, unlike exec(), so the test can go on to run the event loop. It takes
  // screen coordinates, which geometry() gives for a top-level window.
  menu->popup(ventana_->geometry().center());
  Procesa();
  EXPECT_TRUE(Contiene(LineasFichero(ruta_), "Ventana de prueba\tCopiar"));
  menu->hide();
}

TEST(RegistroTextosInstalado, SoloConLaVariableQueNombraElFichero) {
  const std::filesystem::path ruta = CarpetaPrueba() / "registro.txt";
  const char *antes = std::getenv("ORBEL_REGISTRO_TEXTOS");
  // The value is copied because setenv and unsetenv may invalidate the pointer from getenv.
  // Afterwards antes only tells whether the variable was set, which an empty copy could not.
  const std::string guardada = antes ? antes : "";
  struct Caso {
    const char *valor; // null: unset
    bool instalado;
  };
  // An empty value must behave like an unset one: neither installs a record.
  for (const Caso &c : {Caso{nullptr, false}, Caso{"", false}, Caso{ruta.c_str(), true}}) {
    SCOPED_TRACE(c.valor ? c.valor : "(unset)");
    // Clears what an earlier case may have written; removing a file that does not exist is not an
    // error.
    std::filesystem::remove(ruta);
    if (c.valor)
      setenv("ORBEL_REGISTRO_TEXTOS", c.valor, 1);
    else
      unsetenv("ORBEL_REGISTRO_TEXTOS");
    // Ownership is taken here, so each record is destroyed at the end of its turn and cannot
    // listen during the next case.
    std::unique_ptr<RegistroTextosVentanas> registro(InstalaRegistroTextosVentanas(*qApp));
    EXPECT_EQ(registro != nullptr, c.instalado);
    {
      QDialog ventana;
      ventana.setWindowTitle(QStringLiteral("Instalada"));
      ventana.show();
      Procesa();
    }
    // With a record, the file must hold exactly the title line, so the comparison is true. Without
    // one, the missing file reads as an empty list, the comparison is false, and that equals
    // c.instalado.
    EXPECT_EQ(LineasFichero(ruta) == std::vector<std::string>{"Instalada\tInstalada"}, c.instalado);
  }
  // Restores the variable as it was found, set or unset, for whatever runs later in this process.
  if (antes)
    setenv("ORBEL_REGISTRO_TEXTOS", guardada.c_str(), 1);
  else
    unsetenv("ORBEL_REGISTRO_TEXTOS");
}
