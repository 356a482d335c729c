// The project's budget: asked of the catalogue program in FIEBDC, plain text or RTF (the request
// texts are made by the catalogue link), or, with a catalogue program older than 7.03, written by
// this program as a simple RTF product list. RutaDocumentoRTF names the RTF document being
// written; the hidden message window appends the catalogue program's budget and the back cover
// to it.
#pragma once

#include <cstdint>
#include <string>

const std::string &RutaDocumentoRTF();
void PonRutaDocumentoRTF(const std::string &ruta);

// The checks and messages around the request (legacy catalogue, references of other catalogues).
void ExportaPresupuestoCatalogo(uint8_t formato, uint8_t completaInforme);
// RTF budget: by the catalogue program from version 7.03, else this program's own.
void ExportaPresupuestoRTF();
