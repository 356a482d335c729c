// The two INI objects that live for the whole run: the user INI ({user folder}/Orbel.ini or
// Kemro.ini) and the catalogue INI ({common folder}/Catalogos.ini). The shell creates them after
// CreaCarpetaUsuario and CalculaCarpetaCompartida, and destroys them in its shutdown.
#pragma once

#include "core/gestor_fich_config.h"

// Creates (or re-creates) both objects on the current folders: the user folder of the last
// CreaCarpetaUsuario and the common folder computed again here. Writing a value creates the INI's
// folder when it is still missing.
void CreaInisPrograma();
void DestruyeInisPrograma();
// Null before CreaInisPrograma and after DestruyeInisPrograma.
GestorFichConfig *ObtenIniUsuario();
GestorFichConfig *ObtenIniCatalogos();
