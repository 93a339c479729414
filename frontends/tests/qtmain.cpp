// GoogleTest's main with a QApplication for the widget tests, on Qt's offscreen platform unless
// another one is asked for.
#include <gtest/gtest.h>

#include <QApplication>

// The sound system that Qt Multimedia's audio output opens keeps its context until the process
// ends; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpulse.so\n"; }

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
