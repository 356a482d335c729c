// The event pump of a long calculation on the main thread. While one exists, the user can do
// nothing but press Esc: every keyboard, mouse, wheel, touch, shortcut and close event is held back
// (Esc key presses are noted), while repaints go through, so the status bar and the rows drawn stay
// visible. Socket notifications wait too, so no message from the catalogue program is handled in
// the middle. A modal window shown while it exists (a message box of the calculation) takes the
// user's input as usual, and blocks the other windows itself. The mouse cursor is the hourglass meanwhile. Without an application object it
// does nothing and never sees Esc. Main thread only; one at a time.
#pragma once

#include <chrono>
#include <memory>

class FiltroBombaCalculo;

class BombaCalculo {
public:
  BombaCalculo();
  ~BombaCalculo();
  BombaCalculo(const BombaCalculo &) = delete;
  BombaCalculo &operator=(const BombaCalculo &) = delete;

  // Handles the pending events (at most every few milliseconds: callers may ask once per node)
  // and tells whether Esc was pressed since the last call that answered true.
  bool TomaTeclaEscape();
  // Handles the pending events now (a repaint asked for must show at once).
  void Procesa();
  // Lets input through again while the calculation asks the user something (a modal box runs
  // its own loop), and holds it back again afterwards.
  void Suspende();
  void Reanuda();

private:
  std::unique_ptr<FiltroBombaCalculo> filtro_;
  std::chrono::steady_clock::time_point ultima_{};
  bool cursorPuesto_ = false;
};
