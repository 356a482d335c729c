// Entry point of every test program: a headless Qt application (so that drawing, dialogs and the
// message bus work offscreen), the C locale for numbers, and the per-test environment.
#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>

void InstalaEntornoPruebas();

// The sanitizers' options, built into every test program: they must hold however the program is
// started (by ctest, by hand from a shell) and for tests that end their own process (death tests).
extern "C" const char *__lsan_default_options() {
  return "suppressions=" ORBEL_DIR_FUENTES "/tests/lsan.supp:print_suppressions=0";
}
extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// The leak check at exit walks every thread's dynamic TLS as recorded by the sanitizer's own
// interception of __tls_get_addr; after a picture plugin with thread-local storage was loaded, that
// record holds garbage on this C library and the check itself crashes ("Tracer caught signal 11").
// Without the interception the static TLS is still scanned.
extern "C" const char *__asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  InstalaEntornoPruebas();
  return RUN_ALL_TESTS();
}
