// The one wrapper through which every user-interface handler runs: the slots connected to
// controls, the event handlers of forms and plan windows, the menu actions. Qt gives no guarantee
// for an exception thrown through its event loop (the program ends), so no exception may leave a
// handler; the operations of the logic folders report their expected failures as status codes,
// and anything that is still thrown is shown here and stops the handler, not the program.
//
// Contract of ProtegeManejador(propietario, manejador):
// - manejador runs once, on the caller's thread; the result is true when it returned normally.
// - A database failure (ErrorBaseDatos) or any other std::exception leaving it is caught: its
//   message is shown in a modal box owned by `propietario` (null: no owner) with title string 21
//   "ERROR", an OK button and the error icon, and the result is false.
// - Any other thrown object, or an exception with an empty message, is caught the same way with
//   the fixed text "Error inesperado".
// - While its box is up, a handler that fails again (the box runs an event loop: paints, timers)
//   is stopped the same way but shows no second box.
// - While it runs, the user's input to the windows open when it began is dropped (ComandoEnCurso):
//   a box or pump in its middle starts no other handler from them.
// - Nothing escapes it, not even a failure to show the box. What the handler did before the throw
//   stays done: handlers keep their own state consistent. An empty manejador does nothing (true).
// Being plain C++, it lives here so that it may take its title from the string table; the user
// interface folders call it, the logic folders never do.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/caja_mensaje.h"

bool ProtegeManejador(HVentana propietario, const std::function<void()> &manejador);

// The same guard as a handler to connect: the returned callable runs `manejador` through
// ProtegeManejador, with the signal's arguments when it takes them and without them when it takes
// none (as Qt drops the arguments a slot does not take). For the lambdas the forms connect to their
// controls: connect(boton, &QPushButton::clicked, this, ManejadorProtegido(this, [this] { ... })).
// Calls the handler with the signal's arguments when it takes them, else without any.
template <typename F, typename... A>
void LlamaManejadorConArgumentos(const F &manejador, A &&...argumentos) {
  if constexpr (std::is_invocable_v<const F &, A...>)
    manejador(std::forward<A>(argumentos)...);
  else
    manejador();
}

template <typename F>
auto ManejadorProtegido(HVentana propietario, F manejador) {
  return [ propietario, manejador = std::move(manejador) ]<typename... A>(A && ...argumentos) requires(
      std::is_invocable_v<const F &, A...> || std::is_invocable_v<const F &>) {
    (void)ProtegeManejador(propietario,
                           [&] { LlamaManejadorConArgumentos(manejador, std::forward<A>(argumentos)...); });
  };
}
