// The shell's own pictures, drawn by our code (no picture file of another program): the tool bar
// glyphs used when the desktop theme has no icon of that name, the OK and Cancel glyphs of the
// dialogs, the delete glyph of the menus, the fold button's two arrows ("HIRUKIEZKER" folds, "HIRUKIESKUBI" unfolds), the
// product logos of both brands and the maker's picture of the about box.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

enum class GlifoInterfaz {
  NuevoProyecto,
  AbrirProyecto,
  GuardarProyecto,
  ImprimirInforme,
  ExportarRTF,
  ExportarPresupuesto,
  Aceptar,
  Cancelar,
  Borrar, // the delete items of the plan windows' menus
};

// The desktop theme's icon of that name, else our glyph.
QIcon IconoInterfaz(GlifoInterfaz glifo);
// Our own glyph alone, at any size.
QPixmap DibujaGlifoInterfaz(GlifoInterfaz glifo, int lado);

// "HIRUKIEZKER" (an arrow to the left: fold the panel) or "HIRUKIESKUBI" (to the right: unfold).
QPixmap ImagenBotonPliegue(const char *nombre, QSize tam);

// The product logo: "ORBEL" or "KEMRO" lettering with the running-figure mark, at that size.
QPixmap LogoProducto(bool kemro, QSize tam);
// The maker's picture of its information box.
QPixmap ImagenFabricante(QSize tam);

// The picture beside a signage category's box ("EVAC", "FIRE", "INFOR"): a small sign in the
// category's drawing colour with the category's white mark (arrow, flame, "i"), of that size.
QPixmap ImagenCategoriaSennalizacion(const char *categoria, QSize tam = QSize(22, 14));
