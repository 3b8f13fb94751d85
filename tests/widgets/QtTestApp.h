#pragma once
// One QApplication for the whole test program, created at first use, on the offscreen platform
// unless another one is asked for.

#include <QApplication>
#include <gtest/gtest.h>

namespace zav::test {

inline QApplication& qtTestApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zav4-tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals are gone before a static application would be.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

/// A fixture whose widgets may be members: the application exists before they are built.
class QtFixture : public ::testing::Test {
 protected:
  QtFixture() { qtTestApp(); }
};

template <typename Param>
class QtFixtureWithParam : public ::testing::TestWithParam<Param> {
 protected:
  QtFixtureWithParam() { qtTestApp(); }
};

}  // namespace zav::test
