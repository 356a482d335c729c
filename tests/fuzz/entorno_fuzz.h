// What every fuzz target shares: a private folder for the files a reader must open by name, the
// program's folders pointed inside it, message boxes answered at once (a reader's message must
// never wait for a user) and a headless Qt application for the readers that draw or show text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// Called at the start of every input; cheap after the first call.
void PreparaEntornoFuzz();
// The private folder (created on the first call).
std::filesystem::path CarpetaFuzz();
// Writes the input to a file of that name in the private folder and returns its path.
std::filesystem::path EscribeEntradaFuzz(std::string_view nombre, const uint8_t *datos, size_t tamano);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano);
