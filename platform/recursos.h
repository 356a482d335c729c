// Built-in resources: the files under resources/ embedded in the program at build time, found by
// their path relative to that folder ("textos/cadenas-es.tsv"). Read-only, valid for the whole run.
#pragma once

#include <string_view>
#include <vector>
#include <string>

// Bytes of a built-in resource; an empty view when there is none of that name. Names compare
// exactly (they are our own).
std::string_view ObtenRecursoIncorporado(std::string_view nombre);
bool ExisteRecursoIncorporado(std::string_view nombre);
// Names of every built-in resource, in build order.
std::vector<std::string> ListaRecursosIncorporados();
