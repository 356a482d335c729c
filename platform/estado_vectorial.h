// The processor's vector state between the user interface and the calculation. Qt's painting
// runs 256-bit vector code and may return with the upper halves of the vector registers in use;
// until they are cleared every plain (128-bit) floating-point instruction that follows pays for a
// merge with them, and the calculation's trigonometry (atan2 at every node and luminaire) runs
// many times slower. The calculation clears the state when its loop starts and after every call
// up into the interface (status bar, row drawing, event pump).
#pragma once

// Clears the upper halves of the vector registers (vzeroupper) on processors that have them;
// nothing elsewhere. Cheap enough to call once per node.
void LimpiaEstadoVectorial();
