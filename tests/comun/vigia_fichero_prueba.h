// How a program uses one file: how many times it was opened and how many times a new copy was
// renamed over it (each write of a file replaced whole), seen through the kernel's notices on its
// folder. The closes are watched too, though not counted: the kernel merges a notice with the same
// one still unread, and a close between two opens keeps them apart.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

class VigilaFichero {
public:
  explicit VigilaFichero(const std::filesystem::path &fichero) : nombre_(fichero.filename().string()) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0)
      (void)inotify_add_watch(fd_, fichero.parent_path().c_str(), IN_OPEN | IN_CLOSE | IN_MOVED_TO);
  }
  ~VigilaFichero() {
    if (fd_ >= 0) close(fd_);
  }
  VigilaFichero(const VigilaFichero &) = delete;
  VigilaFichero &operator=(const VigilaFichero &) = delete;
  bool Vigila() const { return fd_ >= 0; }
  // Opens and writes since the last call.
  std::pair<int, int> Cuenta() {
    int aperturas = 0, escrituras = 0;
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) {
      for (char *p = buf; p < buf + n;) {
        const auto *e = reinterpret_cast<const inotify_event *>(p);
        if (e->len && nombre_ == e->name) {
          aperturas += (e->mask & IN_OPEN) != 0;
          escrituras += (e->mask & IN_MOVED_TO) != 0;
        }
        p += sizeof(inotify_event) + e->len;
      }
    }
    return {aperturas, escrituras};
  }

private:
  std::string nombre_;
  int fd_ = -1;
};
