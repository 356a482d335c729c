/*
 * Converts the print dialog's choice into device records under one user INI key, which reading and
 * forgetting share; without a user INI each function does nothing.
 */
#include "report/impresora_usuario.h"

#include "core/conf_impresora.h"
#include "core/gestor_fich_config.h"
#include "core/ini_programa.h"

bool LeeImpresoraUsuario(ConfImpresora &guardada) {
  const GestorFichConfig *ini = ObtenIniUsuario();
  return ini && guardada.Lee(kSeccionImpresora, kClaveImpresora, ini->ObtenRuta()) == 0;
}

void GuardaImpresoraUsuario(const EleccionImpresora &eleccion) {
  const GestorFichConfig *ini = ObtenIniUsuario();
  if (!ini) return;
  ModoDispositivo modo;
  // Cut to 31 bytes; the full name stays in nombres.dispositivo, which EligeImpresora reads back.
  modo.nombreDispositivo = eleccion.impresora.substr(0, 31);
  // 2 is landscape, 1 portrait; EligeImpresora tests for 2.
  modo.orientacion = eleccion.apaisado ? 2 : 1;
  modo.anchoPapel = static_cast<int16_t>(eleccion.anchoPapel);
  modo.largoPapel = static_cast<int16_t>(eleccion.altoPapel);
  modo.copias = static_cast<int16_t>(eleccion.copias);
  NombresDispositivo nombres;
  nombres.controlador = "CUPS";
  nombres.dispositivo = eleccion.impresora;
  // Empty when printing to a printer; DocumentoJuntoAlInforme then gives no path.
  nombres.salida = eleccion.fichero.string();
  (void)ConfImpresora::Guarda(kSeccionImpresora, kClaveImpresora, &modo, &nombres,
                              ini->ObtenRuta()); // a convenience for the next time
}

void OlvidaImpresoraUsuario() {
  if (const GestorFichConfig *ini = ObtenIniUsuario())
    (void)ini->EscribeValor(kSeccionImpresora, kClaveImpresora, ""); // the next print asks the same way
}
