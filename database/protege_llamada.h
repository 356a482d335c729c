// Database calls raise on provider failures; where the caller's contract is a status code, such a
// failure counts as the step's failure code.
#pragma once

template <typename F>
int Protege(F f, int fallo) {
  try {
    return f();
  } catch (...) {
    return fallo;
  }
}
