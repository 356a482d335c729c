// The catalogue link's view of the working catalogue: the catalogue of the open project, which
// the link is set up for whenever a project is opened or created and whenever its catalogue
// changes. Until the link keeps its own copy of the catalogue record, the working catalogue is
// read from the open project's record.
#pragma once

// True for a current catalogue; false for null and for the legacy names "XXX_000", "ESP_000" and
// "EUR_000" (any letter case).
bool EsCatalogoNuevo(const char *nombre);

// The working catalogue's name; null when the open project has no catalogue record. The text
// belongs to the record and is valid until the catalogue changes.
const char *ObtenNombreCatalogoTrabajo();
