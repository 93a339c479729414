// The cookbook installer: one window that installs the program from the disk it sits on.
#include <QApplication>

#include "controls/dialogs/dialogsink.h"
#include "installer/installtable.h"
#include "installer/main.h"
#include "platform/qt/qtext.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(kb::platform::ToQString(kb::installer::kApplicationTitle));
  kb::controls::TDialogMessageSink messages;
  kb::installer::TfrmTitle frmTitle;
  frmTitle.show();
  return application.exec();
}
