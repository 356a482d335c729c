// Dispatches every event already waiting for the main thread (posted events, timers due, window
// system input) without waiting for more, so that a long operation keeps the windows alive. Any
// handler may run meanwhile: callers must be ready for re-entrance.
#pragma once

// Returns how many dispatch rounds handled something (0 when nothing was pending or there is no
// application object).
int ProcesaMensajesPendientes();
