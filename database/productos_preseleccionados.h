// The preselection databases: "proyecto.mdb" of a folder named after a catalogue in the user
// folder, holding the products chosen for that catalogue without any plan; the starting database
// of new projects. Catalogue names come from INI files and become folder names, so only a bare
// name (no separators, not "." or "..") is accepted: anything else fails without touching a file.
#pragma once

// Points the module at the preselection database of the configured working catalogue (copying the
// template there when it has none) and brings its schema up to date: 0, -1.
int AbreBaseProductosPreseleccionados();
// Makes the configured working catalogue's preselection folder (seeding it from the catalogue's
// own database when it has none), opens it and copies it over the exchange database: 0, -1.
int CargaBaseProductosPreseleccionados();
// Writes a copy of the exchange database without plans into the folder of the link's catalogue in
// the user folder: 0, -1.
int GuardaProductosPreseleccionados();
// The cached path of the configured working catalogue's folder in the user folder, rebuilt on each
// call; empty when there is no usable catalogue name or user folder.
const char *ObtenDirCatalogoTrabajo();
void LiberaDirCatalogoTrabajo();
