/*
 * Shows a picture of the axes above three paragraphs, one per angle, and repeats each paragraph as
 * the hint of an invisible square laid over the picture. Painting starts in the inner widget,
 * which calls back to the dialog; the dialog composes the picture in a bitmap and then copies it
 * to the widget. The constructor and the paint method each compute the drawing size, 500 by 666,
 * and the two must agree. The button and the release of Enter or Escape all close with result 1.
 */
#include "products_ui/form_info_angulos.h"

#include "core/idioma.h"
#include "core/protege_manejador.h"
#include "core/tabla_cadenas.h"
#include "platform/contexto_dispositivo.h"
#include "platform/datos_mapa_bits.h"
#include "platform/mapa_bits.h"
#include "platform/objetos_graficos.h"
#include "rtf/imagen_wmf.h"
#include "interfaz/estilo_interfaz.h"
#include "interfaz/textos_interfaz.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The paint box: paints through its dialog.
class CajaDibujoAngulos : public QWidget {
public:
  // The dialog is passed apart from the parent because the parent is the panel; the pointer is not
  // owned and stays valid because the dialog owns the panel and, through it, this widget.
  CajaDibujoAngulos(QWidget *padre, TFormInfoAngulos *dialogo) : QWidget(padre), dialogo_(dialogo) {}

protected:
  void paintEvent(QPaintEvent *) override {
    ProtegeManejador(this, [this] { dialogo_->pbDibujoPaint(); });
  }

private:
  TFormInfoAngulos *dialogo_;
};

// A transparent square marking the place of one angle on the drawing.
QWidget *CreaMarca(QWidget *padre, int izquierda, int arriba) {
  auto *marca = new QWidget(padre);
  marca->setGeometry(izquierda, arriba, 57, 57);
  marca->setAttribute(Qt::WA_TranslucentBackground);
  marca->setCursor(Qt::WhatsThisCursor);
  return marca;
}

} // namespace

TFormInfoAngulos::TFormInfoAngulos(QWidget *propietario) : QDialog(propietario) {
  QFont fuente(QStringLiteral("MS Sans Serif"));
  fuente.setPointSize(8);
  setFont(fuente);
  // Background colour 14145234 (BGR): RGB 210, 214, 215.
  PonFondoPanel(this, QColor(210, 214, 215));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Panel1 = new QFrame(this);
  // Panel1 is declared as a plain QWidget, so the cast is needed to reach the frame style; it
  // holds because a QFrame was just created.
  static_cast<QFrame *>(Panel1)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PonFondoPanel(Panel1, Qt::white);
  // 500 * 1.3325 is 666.25, cut to 666.
  const int ancho = 500, alto = static_cast<int>(500 * 1.3325);
  Panel1->setFixedSize(ancho, alto);
  pbDibujo = new CajaDibujoAngulos(Panel1, this);
  pbDibujo->setGeometry(0, 0, ancho, alto);
  // The marks use the drawing's coordinates and must move with the picture. Each is 57 wide and
  // high, so the beta mark ends at x 497 of 500 and the gamma mark at y 665 of 666.
  shAlfa = CreaMarca(pbDibujo, 280, 328);
  shBeta = CreaMarca(pbDibujo, 440, 352);
  shGamma = CreaMarca(pbDibujo, 3, 608);

  QFont griega = font();
  griega.setBold(true);
  // Takes the addresses of the label members so that it can create and store them; they must exist
  // before TraduceTextos() fills them.
  const auto fila = [&](QGridLayout *rejilla, int n, QLabel **titulo, QLabel **texto, const QString &letra) {
    *titulo = new QLabel(letra, this);
    (*titulo)->setFont(griega);
    *texto = new QLabel(this);
    (*texto)->setWordWrap(true);
    (*texto)->setFixedWidth(441);
    rejilla->addWidget(*titulo, n, 0, Qt::AlignTop);
    rejilla->addWidget(*texto, n, 1, Qt::AlignTop);
  };
  auto *textos = new QGridLayout;
  // Greek letters alpha, beta and gamma.
  fila(textos, 0, &lbTitAlfa, &lbAlfa, QStringLiteral("α:"));
  fila(textos, 1, &lbTitBeta, &lbBeta, QStringLiteral("β:"));
  fila(textos, 2, &lbTitGamma, &lbGamma, QStringLiteral("γ:"));
  bitbtCerrar = new QPushButton(this);
  QFont negrita = font();
  negrita.setBold(true);
  bitbtCerrar->setFont(negrita);
  // A focused auto-default button would click as soon as Enter is pressed, ahead of the release
  // that keyReleaseEvent waits for.
  bitbtCerrar->setAutoDefault(false);
  auto *botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(bitbtCerrar);
  auto *todo = new QVBoxLayout(this);
  todo->setContentsMargins(8, 8, 8, 8);
  todo->addWidget(Panel1, 0, Qt::AlignHCenter);
  todo->addLayout(textos);
  todo->addLayout(botones);
  setFixedSize(516, 888);
  TraduceTextos();
  connect(bitbtCerrar, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { bitbtCerrarClick(); }));
}

void TFormInfoAngulos::TraduceTextos() {
  setWindowTitle(Texto(150));
  lbAlfa->setText(QString::fromUtf8(TextoRecurso("TXT_DEF_ALFA")));
  lbBeta->setText(QString::fromUtf8(TextoRecurso("TXT_DEF_BETA")));
  lbGamma->setText(QString::fromUtf8(TextoRecurso("TXT_DEF_GAMMA")));
  // The hints are copied from the labels, so the labels have to receive their new texts first.
  shAlfa->setToolTip(lbAlfa->text());
  shBeta->setToolTip(lbBeta->text());
  shGamma->setToolTip(lbGamma->text());
  bitbtCerrar->setText(Texto(487));
  bitbtCerrar->setToolTip(Texto(487));
}

void TFormInfoAngulos::pbDibujoPaint() {
  const int ancho = 500, alto = static_cast<int>(500 * 1.3325);
  // Both sizes repeat those of the constructor, so they change nothing; a different size here
  // would resize the widget in the middle of its own painting.
  pbDibujo->resize(ancho, alto);
  Panel1->setFixedSize(ancho, alto);
  MapaBits mapa(ancho, alto);
  ContextoDispositivo &dc = mapa.Contexto();
  // The white base is what shows when the picture resource cannot be loaded.
  dc.RellenaRectangulo(RECT{0, 0, ancho, alto}, CreaBrochaSolida(0x00FFFFFF));
  // Loaded again at every paint, so that a language switch shows its own picture.
  if (ImagenWMF *imagen = CargaImagenWMFRecurso(ObtenModuloIdioma(), "METAEJES")) {
    const RECT caja{0, 0, ancho, alto};
    (void)DibujaImagenWMF(imagen, &dc, &caja, 0); // a picture that does not play leaves white
    // Reached whether or not the picture played, so each loaded picture is released once per
    // paint.
    LiberaImagenWMF(imagen);
  }
  // A QPainter may open on a widget only during its paint event, so this method must be called
  // from there alone.
  QPainter pintor(pbDibujo);
  pintor.drawImage(0, 0, mapa.Datos().imagen);
}

void TFormInfoAngulos::keyPressEvent(QKeyEvent *evento) {
  // Left to QDialog, Escape would reject at once with result 0.
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Escape)
    return; // closed on release
  QDialog::keyPressEvent(evento);
}

void TFormInfoAngulos::keyReleaseEvent(QKeyEvent *evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Escape) {
    ProtegeManejador(this, [this] { bitbtCerrarClick(); });
    return;
  }
  QDialog::keyReleaseEvent(evento);
}
