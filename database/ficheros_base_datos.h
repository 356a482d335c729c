// The project database files ("proyecto.mdb"): the installed template ({program folder}/DATOS),
// the exchange database of the temporary folder, the working copy (PROYTMP), the project's own
// copy and the preselection databases of the user folder. These functions copy, rename and
// prepare them and point the data module at them.
#pragma once

// The folder holds "proyecto.mdb".
bool ExisteBaseDatos(const char *carpeta);
// Copies "proyecto.mdb" of the source folder (null: the installed template) into the target
// folder: 0 done, 1 the copy failed (also a missing template).
int CopiaBaseDatos(const char *origen, const char *destino);
// Prepares the database of a project's working folder: "proyectoOrbel.mdb" takes the name
// "proyecto.mdb" (or the template is copied when there is neither), a legacy "LUMPRES.DBF" is
// opened for the import, the schema is brought up to date and the project synchronised; the
// legacy table is then deleted. The synchronisation's result, or -1.
int PreparaBaseDatosProyecto(const char *carpeta);
// Copies {origen}/XXX_DEFAULT/proyecto.mdb into {destino}/XXX_DEFAULT when that folder holds none
// (never overwriting). Copy failures are ignored: always 0.
int CopiaBaseIntercambioPorDefecto(const char *origen, const char *destino);
