// Identifiers of plans, placed products, stairs and marker-light runs: a 36-character UUID text
// kept in a 38-byte field (the text and two zero bytes).
#pragma once

inline constexpr int kTamIdentificador = 38;

// Fills the field with a new identifier. 0.
int GeneraUuid(char identificador[kTamIdentificador]);
