// The main of the administration tests: the program's own application object, with its last
// guard, in place of a plain one. Headless unless a platform is chosen explicitly.
#include <cstdlib>

#include <gtest/gtest.h>

#include "Aplicatie.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zav::shell::Aplicatie app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
