// InformeRTFKEMRO: the RTF report of the second brand. It answers every chapter it does not
// replace with the base report's.
#pragma once

#include <string>

#include "rtf/informe_rtf.h"

class InformeRTFKEMRO : public InformeRTF {
public:
  explicit InformeRTFKEMRO(const std::filesystem::path &fichero);

  int EscribePaginaLogos() override;

  const std::string &ObtenWeb() const { return web_; }

private:
  std::string web_;
};
