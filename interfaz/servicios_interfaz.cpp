/*
 * Passes the windows' requests on to the functions registered in one table shared by the whole
 * process. Each wrapper tests its entry before the call, because calling an empty std::function
 * throws, and otherwise answers a neutral value. The table has no lock.
 */
#include "interfaz/servicios_interfaz.h"

#include <utility>

namespace {
// Made on first use, so it does not depend on the order in which static objects are initialised.
ServiciosInterfaz &TablaServiciosInterfaz() {
  static ServiciosInterfaz servicios;
  return servicios;
}
} // namespace

void PonServiciosInterfaz(ServiciosInterfaz servicios) { TablaServiciosInterfaz() = std::move(servicios); }
// The reference stays valid after a later PonServiciosInterfaz, but then shows the new entries.
const ServiciosInterfaz &ObtenServiciosInterfaz() { return TablaServiciosInterfaz(); }

QWidget *VentanaPrincipal() {
  return TablaServiciosInterfaz().ventanaPrincipal ? TablaServiciosInterfaz().ventanaPrincipal() : nullptr;
}
void ActualizaGridsPrincipal() {
  if (TablaServiciosInterfaz().actualizaGrids) TablaServiciosInterfaz().actualizaGrids();
}
int PestanaActivaPrincipal() {
  return TablaServiciosInterfaz().pestanaActiva ? TablaServiciosInterfaz().pestanaActiva() : -1;
}
// False means either that the entry is empty or that the tab did not change.
bool CambiaPestanaPrincipal(int indice) {
  return TablaServiciosInterfaz().cambiaPestana && TablaServiciosInterfaz().cambiaPestana(indice);
}
void MuestraPaginaPlanosPrincipal() {
  if (TablaServiciosInterfaz().muestraPaginaPlanos) TablaServiciosInterfaz().muestraPaginaPlanos();
}
void ImprimePlanoPrincipal() {
  if (TablaServiciosInterfaz().imprimePlano) TablaServiciosInterfaz().imprimePlano();
}
void ExportaInformePlanoRTFPrincipal() {
  if (TablaServiciosInterfaz().exportaInformePlanoRTF) TablaServiciosInterfaz().exportaInformePlanoRTF();
}
int8_t EligeFormatoPresupuesto(QWidget *padre) {
  return TablaServiciosInterfaz().eligeFormatoPresupuesto
             ? TablaServiciosInterfaz().eligeFormatoPresupuesto(padre)
             : int8_t{-1};
}
