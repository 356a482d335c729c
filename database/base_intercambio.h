// The exchange database: "proyecto.mdb" of the temporary folder, the file the data module works
// on while a project is open and the catalogue program writes references into. Deleted at the
// start of every opening, rebuilt from the working copy.
#pragma once

// Points the module at the exchange database; when the file exists, opens and closes it and
// deletes it; reloads the references. Every step runs; 0, or -1 when any failed.
int BorraBaseIntercambio();
// Points the module at the exchange database, opens it and reloads the references: 0, -1.
int AbreBaseIntercambio();
// Closes the catalogue program's export base, deletes the exchange database, copies the working
// copy over it, reopens it and broadcasts "ReleeCatalogo". Every step runs; 0, or -1 when any of
// the deletion, copy and reopening failed.
int RegeneraBaseIntercambio();
