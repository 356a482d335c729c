// The machine's native processor as a machine-type number: 0x014C x86, 0x01C0 ARM, 0x8664 x64,
// 0xAA64 ARM64; 0 when it cannot be told.
#pragma once

#include <cstdint>
#include <string>

uint16_t ObtenArquitecturaNativa();

// The machine name the system gives ("x86_64", "aarch64", "riscv64" …); empty when it gives none.
std::string ObtenNombreArquitecturaNativa();
// The machine this program was built for, in the same terms.
std::string ObtenNombreArquitecturaPrograma();
