// The machine's native processor as a machine-type number: 0x014C x86, 0x01C0 ARM, 0x8664 x64,
// 0xAA64 ARM64; 0 when it cannot be told.
#pragma once

#include <cstdint>

uint16_t ObtenArquitecturaNativa();
