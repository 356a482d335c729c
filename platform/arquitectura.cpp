#include "platform/arquitectura.h"

#include <cstring>
#include <string_view>

#include <sys/utsname.h>

uint16_t ObtenArquitecturaNativa() {
  struct utsname u{};
  if (uname(&u) != 0) return 0;
  const std::string_view m(u.machine);
  if (m == "x86_64" || m == "amd64") return 0x8664;
  if (m == "aarch64" || m == "arm64") return 0xAA64;
  if (m.size() == 4 && m[0] == 'i' && m.substr(2) == "86") return 0x014C;
  if (m.substr(0, 3) == "arm") return 0x01C0;
  return 0;
}
