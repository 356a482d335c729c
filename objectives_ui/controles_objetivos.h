// The small pieces of user interface that the objective frames, lists and dialogs share: texts of
// the string table as QString, the white (editing) and light grey (read-only) field colours, the
// owner-drawn items of the standards combos, the sorted item lists and the owner-drawn tab strip
// whose font size the host chooses.
#pragma once

#include "interfaz/barra_pestanas.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

inline constexpr QColor kColorCampoEditable(255, 255, 255);
inline constexpr QColor kColorCampoSoloLectura(238, 238, 238);
// The border shape around the frame being edited (colour value 1988351: RGB 255, 86, 30).
inline constexpr QColor kColorBordeEdicion(255, 86, 30);

QString TextoQ(int numero);
// White when editable, light grey otherwise, as the field's base colour.
void PonColorCampo(QWidget *campo, bool editable);
void PonTextoCampo(QLineEdit *campo, const std::string &texto);

// Items of a combo (name, item data: 0 a standard, 1 the shown objective that is no standard, 2 the placeholder), in the order a sorted
// combo keeps them: ignoring letter case.
void AnnadeItemsOrdenados(QComboBox *combo, const std::vector<std::pair<std::string, int>> &items);
// Index of the item whose text is exactly that name; -1 when none.
int BuscaItemExacto(QComboBox *combo, const std::string &nombre);
// Index of the item whose text equals the name ignoring letter case; -1 when none.
int BuscaItemSinCaso(QListWidget *lista, const std::string &nombre);
// A check list of standards being refilled: an unticked item of that name added where a list
// sorted ignoring letter case keeps it.
void AnnadeItemOrdenado(QListWidget *lista, const std::string &nombre);
// A refilled check list of standards: the item of that name (ignoring letter case) selected, the
// first one when there is none; the item whose text is exactly `defecto` ticked, the others not.
void MarcaYSelecciona(QListWidget *lista, const std::string &nombre, const std::string &defecto);
// The border shape (kColorBordeEdicion) shown around a frame being edited; hidden until then.
QWidget *CreaBordeEdicion(QWidget *padre);
// The border shown around the frame (3 pixels larger on every side), below it.
void MuestraBordeEdicion(QWidget *borde, const QWidget *marco);
// A list's Seleccionar button (string 961) with the hint of whose objective it sets (strings 962
// to 964 for the project, the plan and, with no hint, new projects).
void PonTextosSeleccionar(QPushButton *boton, uint8_t modo);
// A list of standards takes the focus back after an edit was cancelled: with its first entry
// selected (no selection signal) when none was.
void EnfocaListaNormativas(QListWidget *lista);
// Asks whether the standard of the list's item is to be deleted (string 971): true for Sí. A
// checked item (the standard in use as the default) is never deleted: string 972, false.
bool ConfirmaBorraNormativa(QWidget *padre, const QListWidgetItem *item);

// Draws each item of a standards combo in the colour its frame chooses, from the item's left
// edge, centred vertically.
class DelegadoItemNormativa : public QStyledItemDelegate {
public:
  using ColorItem = std::function<QColor(int indice, bool enfocado)>;
  DelegadoItemNormativa(QObject *padre, ColorItem color)
      : QStyledItemDelegate(padre), color_(std::move(color)) {}
  void paint(QPainter *pintor, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override;

private:
  ColorItem color_;
};

// The objective frames' tab strip: the program's owner-drawn tabs with their veto, each tab as
// wide as its caption, 8 points unless the host chooses another size (PonTamanoLetra), lower than
// the main window's.
class TBarraPestanasObjetivos : public TBarraPestanas {
  Q_OBJECT

public:
  explicit TBarraPestanasObjetivos(QWidget *padre = nullptr);
};
