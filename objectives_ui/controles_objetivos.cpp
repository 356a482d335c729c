/*
 * Shared widget handling for the objective windows: field colours, sorted filling and searching of
 * combos and lists, the editing border, the delete confirmation and the painting of list items.
 * The free functions keep no state and act on the widgets they receive. Sorting ignores case
 * through ComparaSinCaso.
 */
#include "objectives_ui/controles_objetivos.h"

#include "core/tabla_cadenas.h"
#include "objectives_ui/valores_objetivos.h"
#include "platform/caja_mensaje.h"
#include "platform/formato.h"
#include "platform/texto_sin_caso.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

QString TextoQ(int numero) { return QString::fromUtf8(TextoCadena(numero)); }

void PonColorCampo(QWidget *campo, bool editable) {
  QPalette p = campo->palette();
  p.setColor(QPalette::Base, editable ? kColorCampoEditable : kColorCampoSoloLectura);
  campo->setPalette(p);
}

void PonTextoCampo(QLineEdit *campo, const std::string &texto) {
  campo->setText(QString::fromStdString(texto));
}

// Sorts a copy and appends it after the items already in the combo. Names that differ only in case
// keep their given order, and the number travels as the item's data.
void AnnadeItemsOrdenados(QComboBox *combo, const std::vector<std::pair<std::string, int>> &items) {
  std::vector<std::pair<std::string, int>> ordenados = items;
  std::stable_sort(ordenados.begin(), ordenados.end(),
                   [](const auto &a, const auto &b) { return ComparaSinCaso(a.first, b.first) < 0; });
  for (const auto &[nombre, propio] : ordenados) combo->addItem(QString::fromStdString(nombre), propio);
}

// Case matters here, unlike in BuscaItemSinCaso; both return -1 when nothing matches.
int BuscaItemExacto(QComboBox *combo, const std::string &nombre) {
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i).toStdString() == nombre) return i;
  return -1;
}

int BuscaItemSinCaso(QListWidget *lista, const std::string &nombre) {
  for (int i = 0; i < lista->count(); ++i)
    if (ComparaSinCaso(lista->item(i)->text().toStdString(), nombre) == 0) return i;
  return -1;
}

// Expects a list already in order. It steps past equal names, so "Beta" added to Alfa, beta, Delta
// goes in at row 2, after beta.
void AnnadeItemOrdenado(QListWidget *lista, const std::string &nombre) {
  int i = 0;
  while (i < lista->count() && ComparaSinCaso(lista->item(i)->text().toStdString(), nombre) <= 0) ++i;
  auto *item = new QListWidgetItem(QString::fromStdString(nombre));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  lista->insertItem(i, item);
}

void MarcaYSelecciona(QListWidget *lista, const std::string &nombre, const std::string &defecto) {
  // Clearing the row first keeps an old selection from surviving when the name is not found; the
  // loop below then falls back to row 0.
  lista->setCurrentRow(-1);
  const int elegido = BuscaItemSinCaso(lista, nombre);
  if (elegido >= 0) lista->setCurrentRow(elegido);
  for (int i = 0; i < lista->count(); ++i) {
    QListWidgetItem *item = lista->item(i);
    // The check mark needs an exact match with defecto, while the selection above ignores case.
    item->setCheckState(item->text().toStdString() == defecto ? Qt::Checked : Qt::Unchecked);
    if (lista->currentRow() < 0) lista->setCurrentRow(i);
  }
}

QWidget *CreaBordeEdicion(QWidget *padre) {
  auto *b = new QWidget(padre);
  b->setAutoFillBackground(true);
  QPalette p = b->palette();
  p.setColor(QPalette::Window, kColorBordeEdicion);
  b->setPalette(p);
  b->setVisible(false);
  return b;
}

void MuestraBordeEdicion(QWidget *borde, const QWidget *marco) {
  // Three pixels larger on each side: a 100 x 50 frame gets a 106 x 56 border. Both widgets need
  // the same parent, since geometry is relative to it.
  borde->setGeometry(marco->geometry().adjusted(-3, -3, 3, 3));
  borde->setVisible(true);
  // Sent behind its siblings, so that only the rim shows round the frame.
  borde->lower();
}

void PonTextosSeleccionar(QPushButton *boton, uint8_t modo) {
  boton->setText(TextoQ(961));
  const int hint = modo == MODO_OBJETIVO_PLANO ? 963 : modo == MODO_OBJETIVO_PROYECTO ? 962 : 964;
  // The new-projects mode gets an empty tooltip, whatever number was chosen above.
  boton->setToolTip(modo == MODO_OBJETIVO_NUEVOS ? QString() : TextoQ(hint));
}

void EnfocaListaNormativas(QListWidget *lista) {
  if (lista->currentRow() < 0 && lista->count() > 0) {
    // Selecting the row emits no list signals, so connected handlers do not run; the block ends
    // before the focus moves.
    const QSignalBlocker bloqueo(lista);
    lista->setCurrentRow(0);
  }
  lista->setFocus();
}

bool ConfirmaBorraNormativa(QWidget *padre, const QListWidgetItem *item) {
  const std::string texto = item->text().toStdString();
  // A checked item is never deleted: the user gets a notice and the answer is false. Otherwise
  // only Yes returns true.
  if (item->checkState() == Qt::Checked) {
    (void)MuestraCajaMensaje(padre, FormateaC(TextoCadena(972), texto.c_str()), "ORBEL",
                             MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return MuestraCajaMensaje(padre, FormateaC(TextoCadena(971), texto.c_str()), "ORBEL",
                            MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void DelegadoItemNormativa::paint(QPainter *pintor, const QStyleOptionViewItem &opcion,
                                  const QModelIndex &indice) const {
  const bool enfocado = opcion.state & (QStyle::State_Selected | QStyle::State_HasFocus);
  // The view uses the same painter for other items, so its pen and font must be restored at the
  // end.
  pintor->save();
  pintor->fillRect(opcion.rect, enfocado ? opcion.palette.highlight() : opcion.palette.base());
  // Without a colour function the text is black. The base painting is not called, so only the
  // background and the text appear.
  pintor->setPen(color_ ? color_(indice.row(), enfocado) : QColor(Qt::black));
  pintor->setFont(opcion.font);
  pintor->drawText(opcion.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   indice.data(Qt::DisplayRole).toString());
  pintor->restore();
}

TBarraPestanasObjetivos::TBarraPestanasObjetivos(QWidget *padre) : TBarraPestanas(padre) {
  PonAnchoPestana(0);
  PonTamanoLetra(8);
  PonMargenAlto(10);
}
