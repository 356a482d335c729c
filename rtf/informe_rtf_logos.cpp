// The logos page that closes a report written for the brand itself: certification marks, the
// brand's logo and its web address, centred on a landscape page of their own. The pictures are
// the language module's; the built-in ones are drawn by the program (rtf/logos_muestra.*).
#include <optional>
#include <string>

#include "core/gestor_proyectos.h"
#include "core/idioma.h"
#include "core/proyecto.h"
#include "platform/mayusculas.h"
#include "platform/modulo_idioma.h"
#include "rtf/informe_rtf.h"
#include "rtf/informe_rtf_kemro.h"
#include "rtf/texto_rtf.h"

int InformeRTF::EscribeLogoRecurso(const char *recurso, double izquierda, double derecha, double arriba,
                                   double abajo) {
  // A language module without the brand's pictures takes the built-in ones: logos are the same
  // in every language.
  const ModuloIdioma *modulo = ObtenModuloIdioma();
  std::optional<std::string> bytes = modulo ? modulo->LeeImagen(recurso) : std::nullopt;
  if (!bytes && modulo != ModuloIdioma::Programa()) bytes = ModuloIdioma::Programa()->LeeImagen(recurso);
  if (!bytes) return kErrorRecursoNoEncontrado;
  const std::optional<MetarchivoRTF> imagen = LeeMetarchivoRTF(*bytes);
  if (!imagen) return RTF_ERROR_LECTURA_IMAGEN;
  return EscribeFormaMetarchivo(*imagen, izquierda, derecha, arriba, abajo, 0, 0, 0, 0, false, true);
}

namespace {
// The open project's designer company is that one (any letter case).
bool EsEmpresaProyectista(const char *empresa) {
  const Proyecto *proyecto = ObtenProyecto();
  return proyecto && proyecto->proyectista && IgualSinMayusculas(proyecto->proyectista->empresa, empresa);
}
} // namespace

bool InformeRTF::HayPaginaLogos() const { return EsEmpresaProyectista("TRAVENIO"); }
bool InformeRTFKEMRO::HayPaginaLogos() const { return EsEmpresaProyectista("KEMRO"); }

int InformeRTF::EscribePaginaLogosMarca(const char *empresa, const LogoPagina *logos, int numLogos,
                                        const LogoPagina &marco, const char *web) {
  if (!EsEmpresaProyectista(empresa)) return 0;
  int r = AbreSeccion('H', false, 1, -1.0, false);
  const double H = (ObtenAnchoPagina() - ObtenMargenIzquierdo() - ObtenMargenDerecho()) * 0.5;
  if (FuenteRTF *f = ObtenFuenteActual()) {
    f->PonTamanno(8);
    f->PonNegrita(false);
    f->PonSubrayadoPalabras(false);
  }
  if (EscribeParrafo("", 0, 0, 0, 0, "Centro") != RTF_OK) r = RTF_ERROR_ESCRITURA;
  for (int i = 0; i < numLogos; ++i) {
    const LogoPagina &l = logos[i];
    const int e = EscribeLogoRecurso(l.recurso, H + l.izquierda, H + l.derecha, l.arriba, l.abajo);
    if (e != 0) r = e;
  }
  if (EscribeMarco(H + marco.izquierda, marco.arriba, H + marco.derecha, marco.abajo, "Centro",
                   EscapaTextoRTF(web).c_str()) != RTF_OK)
    r = RTF_ERROR_ESCRITURA;
  return r;
}

int InformeRTF::EscribePaginaLogos() {
  // The marks' row starts 4 cm left of the middle; the logo 1 cm below it, the address 1 cm lower.
  static const LogoPagina kLogos[] = {
      {"AENOR_NEGRO", -4.0, -3.0, 8.0, 10.0}, {"AENOR_AMBIENTE_NEGRO", -2.6, -1.6, 8.0, 10.0},
      {"IQNET_NEGRO", -1.2, 0.3, 8.0, 10.0},  {"LINEA_TRAVENIO_NEGRO", 0.7, 2.2, 8.0, 10.0},
      {"EUROPA_NEGRO", 2.6, 4.1, 8.0, 10.0},  {"TRAVENIO_NEGRO", -1.75, 1.75, 11.0, 11.5},
  };
  static const LogoPagina kMarco{nullptr, -4.0, 4.0, 12.5, 15.5};
  return EscribePaginaLogosMarca("TRAVENIO", kLogos, 6, kMarco, kWebTravenio);
}

int InformeRTFKEMRO::EscribePaginaLogos() {
  static const LogoPagina kLogos[] = {
      {"LINEA_KEMRO_NEGRO", -1.75, -0.25, 8.0, 10.0},
      {"EUROPA_NEGRO", 0.15, 1.65, 8.0, 10.0},
      {"KEMRO_NEGRO", -2.5, 2.5, 11.0, 12.5},
  };
  static const LogoPagina kMarco{nullptr, -4.0, 4.0, 13.5, 16.5};
  return EscribePaginaLogosMarca("KEMRO", kLogos, 3, kMarco, web_.c_str());
}
