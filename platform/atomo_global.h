// Global atoms as the catalogue protocol uses them: a number that stands for a text of at most 255
// bytes. On the message bus the text travels with the message that carries the number, so the
// table is this process's own; the sender keeps each atom until it deletes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A new atom for the text (an existing one when the text is there already, counted once more);
// 0 for an empty text, a text longer than 255 bytes or holding a zero byte, or a full table.
uint16_t AnnadeAtomoGlobal(const std::string &texto);
// Drops one count of the atom; the atom goes when none is left. 0 is ignored.
void BorraAtomoGlobal(uint16_t atomo);
// The atom's text; nothing for 0 or an unknown atom.
std::optional<std::string> ObtenNombreAtomoGlobal(uint16_t atomo);
// How many atoms the table holds (tests).
int CuentaAtomosGlobales();
