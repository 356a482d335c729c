// Texts of the windows that carry no string number: the program shows its own Spanish wording,
// and the module of the current language may give its own under a name of its [textos] section
// (a name it lacks shows the Spanish wording). Switching the language switches them too. A text
// the program formats keeps the Spanish wording when the module's takes other printf arguments.
#pragma once

// The current language's text of that name, else the Spanish wording given. The returned text
// stays valid while the current module stays loaded (until the modules are released).
const char *TextoNombrado(const char *nombre, const char *espannol);

class ModuloIdioma;
// The same from a given module (null: the Spanish wording): a program that speaks the language of
// another one's choice (the stand-in catalogue speaks the program's).
const char *TextoNombrado(const ModuloIdioma *modulo, const char *nombre, const char *espannol);
