// How long a hint stays shown (the application's hint hide pause): 5000 ms, raised to 10000 ms
// by the report options dialog while it exists. A value not above 0 sets the 5000 ms again.
#pragma once

void PonTiempoPistas(int milisegundos);
int ObtenTiempoPistas();
