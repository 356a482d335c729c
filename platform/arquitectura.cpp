/*
 * Names two machines: the one the running kernel reports through uname, and the one the compiler's
 * predefined macros fix at build time. They can differ, as when a 32-bit x86 program runs on a
 * 64-bit kernel.
 */
#include "platform/arquitectura.h"

#include <cstring>
#include <string_view>

#include <sys/utsname.h>

uint16_t ObtenArquitecturaNativa() {
  struct utsname u {};
  if (uname(&u) != 0) return 0;
  const std::string_view m(u.machine);
  if (m == "x86_64" || m == "amd64") return 0x8664;
  if (m == "aarch64" || m == "arm64") return 0xAA64;
  // The second character is not looked at, so i386 and i686 both match: what is left from position
  // 2 is "86".
  if (m.size() == 4 && m[0] == 'i' && m.substr(2) == "86") return 0x014C;
  // A prefix is enough for names such as armv7l; arm64 has already been answered above.
  if (m.substr(0, 3) == "arm") return 0x01C0;
  return 0;
}

std::string ObtenNombreArquitecturaNativa() {
  struct utsname u {};
  if (uname(&u) != 0) return {};
  return u.machine;
}

std::string ObtenNombreArquitecturaPrograma() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__i386__)
  return "i686";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__arm__)
  return "arm";
#elif defined(__riscv) && __riscv_xlen == 64
  return "riscv64";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return "ppc64le";
#elif defined(__s390x__)
  return "s390x";
#elif defined(__loongarch64)
  return "loongarch64";
#else
  return ORBEL_ARQUITECTURA_COMPILACION;
#endif
}
