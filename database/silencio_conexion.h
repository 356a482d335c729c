// While one lives, a connection of the data module that fails shows no box of the module's own:
// the caller reports the failure in its own words (opening a project whose database is damaged
// gives the program's message only, in the program's language). Nested ones are fine.
#pragma once

class SilenciaErrorConexion {
public:
  SilenciaErrorConexion();
  ~SilenciaErrorConexion();
  SilenciaErrorConexion(const SilenciaErrorConexion &) = delete;
  SilenciaErrorConexion &operator=(const SilenciaErrorConexion &) = delete;
};
