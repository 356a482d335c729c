// The named long texts of the report (notes, angle definitions, the paragraphs of the calculation
// chapter) that every language module carries.
#pragma once

inline constexpr const char *kTextosLargosInforme[] = {
    "NOTATEXTO1",       "NOTATEXTO2",           "NOTATEXTO2KEMRO",
    "TXT_DEF_GAMMA",    "TXT_DEF_ALFA",         "TXT_DEF_BETA",
    "TIT_TCA_PARRAFO1", "TXT_TCA_PARRAFO11",    "TXT_TCA_PARRAFO12",
    "TIT_TCA_PARRAFO2", "TXT_TCA_PARRAFO2",     "TIT_TCA_PARRAFO3",
    "TXT_TCA_PARRAFO3", "NOTA_INFORME_MEDIDAS", "NOTA_INFORME_PTOSEG_SUPERFICIE"};
