// The printed report's drivers: the project report and the report of one plan, and the steps
// they share. Each asks for the report's contents (the report options dialog) and the printer
// (the print dialog, starting from the printer kept in the user INI, section QORVE, key
// IMPRESORA), builds the report (Informe, or the second brand's), opens the print document, calls
// the report's pages in their fixed order and closes the document, or aborts it after a failure.
// To print a plan's pages it makes the plan current, switches the work area's modes and
// calculates the plan. The project report also hands the broken-down budget and the products'
// data sheets to the catalogue program (started minimised when it does not run), which prints
// them as documents of their own, and restores the user's plan and mode at the end.
//
// Any exception or database failure in the middle of a document aborts it, releases the report,
// restores the work area and shows string 108.
#pragma once

#include <cstdint>
#include <string>

class Informe;
class TFormTrabajo;
struct Plano;

enum ResultadoInforme : int {
  INFORME_HECHO = 0,
  INFORME_ERROR = -1,
  INFORME_CANCELADO = -2,
};

// The project report. INFORME_ERROR after a failure (nothing or an aborted document printed),
// INFORME_CANCELADO when the user cancels the options dialog or the references question.
int ImprimeInformeProyecto(TFormTrabajo *trabajo);
// The report of the given plan (the current one). The same results: a plan whose calculation
// fails or is cancelled prints nothing (the document is aborted).
int ImprimeInformePlano(TFormTrabajo *trabajo, Plano *plano);
// One plan's pages: the plan made current, calculated and its results added to the per-plan
// results list, then its sections. 0 done or nothing to print; -1 the plan cannot be opened or its
// calculation leaves no valid grids.
int ImprimeApartadosPlano(TFormTrabajo *trabajo, Informe &informe, const char *ficheroPlano);
// Asks the catalogue program to print the budget starting at the report's page number (which
// then advances by one): 0 printed, -1 not sent, ENVIO_CATALOGO_DOCUMENTO_NO_CREADO not printed
// whole (TextoDocumentoNoCreadoCatalogo says why).
int ImprimePresupuestoCatalogo(Informe &informe);
// Asks the catalogue program to print the products' data sheets; string 146 when it cannot, or
// they were not made whole, with the file and the reason.
void ImprimeFichasTecnicas(TFormTrabajo *trabajo);
// Sections that have no page: one beep each.
void ImprimeCortes(Informe &informe);
void ImprimeApartadoReservado(Informe &informe);

// The document's name: string 91 followed by the name, 31 characters at most.
std::string NombreDocumentoInforme(const char *nombre);
