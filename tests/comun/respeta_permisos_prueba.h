// Permissions that bind the administrator too, for the tests of files and folders that refuse a write.
#pragma once

#include <cstring>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the permission bits of files and folders hold for this thread even when it runs as the
// administrator (whose capability to override them is set aside, and given back at the end).
// `comoOtraCuenta`: the administrator also reads only what the bits let it, and is refused what an
// account that does not own a file is refused (a hard link to another account's file it cannot read).
class RespetaPermisos {
public:
  explicit RespetaPermisos(bool comoOtraCuenta = false) {
    if (::geteuid() != 0) return;
    if (::syscall(SYS_capget, &cabecera_, previos_) != 0) return;
    __user_cap_data_struct sin[2];
    std::memcpy(sin, previos_, sizeof sin);
    sin[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    if (comoOtraCuenta) sin[0].effective &= ~((1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    activo_ = ::syscall(SYS_capset, &cabecera_, sin) == 0;
  }
  ~RespetaPermisos() {
    if (activo_) (void)::syscall(SYS_capset, &cabecera_, previos_); // given back as it was taken
  }
  RespetaPermisos(const RespetaPermisos &) = delete;
  RespetaPermisos &operator=(const RespetaPermisos &) = delete;

private:
  __user_cap_header_struct cabecera_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct previos_[2]{};
  bool activo_ = false;
};
