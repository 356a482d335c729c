// The events waiting for the main thread, and which of them a command lets through.
//
// One command at a time. Whatever a user's click, key or menu item starts runs as a command (every
// handler of the user interface holds a ComandoEnCurso: ProtegeManejador makes it), and so does
// every pump of pending events. While a command runs, the user's input (clicks, keys, shortcuts,
// wheel, context menus, touches, drops, the window frame's close) that reaches a window already
// open when the command began is dropped: no menu, tool bar, button or shortcut of the main window,
// or of any other window open then, can start a second command from a box's event loop, from a pump,
// or in the instant between a box's closing and the end of its loop. The windows shown since (the
// command's own boxes and dialogs, their popups) take input as usual. Paints, timers and the
// catalogue's messages flow. Dropped input is not served later: a click on a busy window does
// nothing, as with the calculation. Input the window system still holds when the command ends (the
// program was busy without any loop running) is served then, on what the screen shows.
//
// No Qt in this header; without a graphical application object a mark does nothing. Main thread
// only; marks nest (each adds the windows open when it began).
#pragma once

#include <functional>

class ComandoEnCurso {
public:
  // `bombeo`: the mark of a pump of pending events, which runs no command of its own (a close
  // that reaches a window meanwhile is the window system's).
  explicit ComandoEnCurso(bool bombeo = false);
  ~ComandoEnCurso();
  ComandoEnCurso(const ComandoEnCurso &) = delete;
  ComandoEnCurso &operator=(const ComandoEnCurso &) = delete;
};

// Whether a command is under way.
bool HayComandoEnCurso();

// Runs `accion` once no command is under way, from the event loop: at its next turn when no command
// runs, else at the turn after the outermost command has ended; should a command have started
// again meanwhile, after that one. Never in a command's middle, never dropped (without an
// application object nothing runs it). For what comes from outside the user's input and must wait
// for the command: a close asked for by a signal or by the desktop session.
void TrasComandoEnCurso(std::function<void()> accion);

// How many of the user's input events were dropped so far (for the tests).
int ObtenNumEntradasDescartadas();

// Dispatches every event already waiting for the main thread (posted events, timers due, the
// catalogue's messages, paints) without waiting for more, so that a long operation keeps the
// windows alive. It is a command itself: the user's input to the windows open meanwhile is
// dropped, so a pump never starts a second command. Other handlers may run meanwhile (a message of
// the catalogue's, a timer): callers must be ready for re-entrance. Returns how many dispatch
// rounds handled something (0 when nothing was pending or there is no application object).
int ProcesaMensajesPendientes();
