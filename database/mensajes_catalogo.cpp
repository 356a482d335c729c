/*
 * Gives each catalogue message name a bus number at registration, and turns a received number back
 * into its position in the same table.
 */
#include "database/mensajes_catalogo.h"

#include "platform/bus_mensajes.h"

// The order must follow MensajeCatalogo, since names and numbers share its index.
const char *const NombresMensajesCatalogo[NUM_MENSAJES_CATALOGO] = {
    "ReleeCatalogo",
    "VerFichaCatalogo",
    "ImprimeFichaCatalogo",
    "Orbel_ExportaFichaRTF",
    "CierraQorve",
    "CierraBaseExportacion",
    "Orbel_ImprimePresupuesto",
    "Orbel_ExportaPresupuesto",
    "Orbel_PresupuestoRTF_OK",
    "Orbel_PresupuestoRTF_ERROR",
    "Orbel_ActualizaReferencia",
    "Orbel_BaseActualizada",
    "Orbel_BaseNoActualizada",
    "Orbel_ReferenciaNoActualizada",
    "Orbel_ReferenciaActualizada",
    "Orbel_CierraCatalogo",
    "Orbel_AbreVentanaQorve",
    "Orbel_CierraVentanaQorve",
    "Orbel_ActualizaReferencia_Codigo",
    "Orbel_ReferenciaNoActualizada_Codigo",
    "Orbel_VerFicha_Codigo",
    "Orbel_ImprimeFicha_Codigo",
    "Orbel_ExportaFichaRTF_Codigo",
    "Orbel_DocumentoNoCreado",
};

uint32_t MensajesCatalogo[NUM_MENSAJES_CATALOGO] = {};

void RegistraMensajesCatalogo() {
  for (int i = 0; i < NUM_MENSAJES_CATALOGO; i++)
    MensajesCatalogo[i] = RegistraMensajeBus(NombresMensajesCatalogo[i]);
}

int BuscaMensajeCatalogo(uint32_t numero) {
  // Unregistered entries hold 0, so without this test a 0 looked up before registration would pass
  // for the first message.
  if (numero == 0) return -1;
  for (int i = 0; i < NUM_MENSAJES_CATALOGO; i++)
    if (MensajesCatalogo[i] == numero) return i;
  return -1;
}
