// InformeRTFKEMRO: the RTF report of the second brand. It answers every chapter it does not
// replace with the base report's.
#pragma once

#include <string>

#include "rtf/informe_rtf.h"

class InformeRTFKEMRO : public InformeRTF {
public:
  explicit InformeRTFKEMRO(const std::filesystem::path &fichero);

  int EscribePortada() override;
  // Without the commissioning note, whatever the options say.
  int EscribeInformacionAdicional() override;
  int EscribeCapituloInformacionAdicional() override;
  int EscribeCatalogoUtilizado(const double caja[4]) override;
  int EscribeObjetivos(const double caja[4]) override;
  // The second brand has no commissioning texts: nothing, 0.
  int EscribeTextoPuestaEnMarcha() override { return 0; }
  int EscribeProductosPlanoFabricante() override;
  int EscribeProductosProyectoFabricante() override;
  int EscribePaginaLogos() override;
  bool HayPaginaLogos() const override;
  int EscribeAntipanico(RejillaCalculo *rejilla, bool tramas, bool isolux) override;
  int EscribePlanoProductos() override;
  // The older shading and isolux chapters with the second brand's layout, formats and notes.
  int EscribeRejillaAltura(RejillaCalculo *rejilla) override;
  int EscribeIsolux(RejillaCalculo *rejilla) override;
  // The older routes and safety points pages: the pictures span the whole text width, the notes
  // are the second brand's own.
  int EscribePlanoRecorridos(RejillaCalculo *rejilla) override;
  int EscribePlanoPuntosSeguridad() override;
  // The second brand reports no anti-panic volume: nothing, 0.
  int EscribeVolumenAntipanico() override { return 0; }
  int EscribeResultadoVolumen() override { return 0; }

  const std::string &ObtenWeb() const { return web_; }

private:
  std::string web_;
};
