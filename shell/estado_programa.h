// The release of the program's whole program-wide state: every module that keeps a single instance
// (grids, catalogue link, configuration block, languages, currency table, hidden message window,
// INI objects, project manager, product manager's lists, signage manager, data module, defaults,
// selections, caches and readouts) back to how it stands before start-up. The shutdown routine
// calls it; so does the test environment after every test, so that each test starts clean.
#pragma once

// Releases every program-wide module in the documented shutdown order, then what the shutdown
// order leaves to the forms and to the process's end. Safe to call twice, and when nothing was
// ever started. Main thread only; the message loop and the windows must already be gone.
void LiberaEstadoPrograma();
