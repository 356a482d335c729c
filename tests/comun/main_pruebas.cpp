// Entry point of every test program: a headless Qt application (so that drawing, dialogs and the
// message bus work offscreen), the C locale for numbers, and the per-test environment.
#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>

void InstalaEntornoPruebas();

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  InstalaEntornoPruebas();
  return RUN_ALL_TESTS();
}
