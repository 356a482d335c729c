// Qt's own dialogs (print, page set-up, file and colour choosers) and the standard buttons Qt
// labels by itself speak the program's language: the translations Qt installs beside itself
// (qtbase_xx.qm in its translations folder). English, a language Qt does not translate, or a
// machine without those files leaves them in English, as Qt writes them.
#pragma once

#include <string_view>

// Replaces the translation in use by the one of the program's language code ("ES", "EN" ...).
// True when a translation is now in use. Nothing without a Qt application.
bool PonIdiomaDialogosQt(std::string_view codigo);
