// The threads of a long calculation: how many the user allows, and a loop split over them. The
// work is spread by a task scheduler library; the caller's thread takes part in it and gets back
// only when every piece is done, so calls into the user interface stay on the caller's thread,
// before or after a split loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// The environment variable ORBEL_HILOS when it holds a whole number from 1 on (1: everything on
// the calling thread); else, or when it is not a number, every core of the machine.
int32_t ObtenHilosCalculo();

class HilosCalculo {
public:
  // Up to `hilos` threads at once (1 or less: the calling thread alone, no scheduler started).
  explicit HilosCalculo(int32_t hilos);
  ~HilosCalculo();
  HilosCalculo(const HilosCalculo &) = delete;
  HilosCalculo &operator=(const HilosCalculo &) = delete;

  int32_t Hilos() const { return hilos_; }
  // Calls cuerpo(desde, hasta) over ranges that together cover [inicio, fin) once each, on up to
  // Hilos() threads at once, and returns when all are done. An exception thrown by one call is
  // thrown here once the others have ended. cuerpo must not touch what another range touches.
  void Reparte(int64_t inicio, int64_t fin, const std::function<void(int64_t, int64_t)> &cuerpo);

private:
  struct Arena;
  int32_t hilos_ = 1;
  std::unique_ptr<Arena> arena_;
};
