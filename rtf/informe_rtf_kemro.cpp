/*
 * Constructs the report, leaving the file to the base and storing its web text.
 */
#include "rtf/informe_rtf_kemro.h"

InformeRTFKEMRO::InformeRTFKEMRO(const std::filesystem::path &fichero)
    : InformeRTF(fichero), web_(kWebKemro) {}
