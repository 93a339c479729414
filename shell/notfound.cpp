/*
 * Builds a small fixed-size modal box that lists file names under a message and runs it until it
 * closes. The constructor turns each name into a list row, so the box no longer needs the caller's
 * list once it is built.
 */
#include "notfound.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "base/lists.h"
#include "controls/dialogs/formkit.h"
#include "platform/qt/qtext.h"

namespace kb::shell {

TfrmNotFound::TfrmNotFound(std::string_view text, const THStrings& names, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmNotFound"));
  setWindowTitle(QStringLiteral("Not Found"));
  setFixedSize(345, 250);
  setFont(controls::FormFont("Arial", 8));
  controls::SetTextColour(this, Qt::black);

  Label1 = new QLabel(controls::DisplayText(text), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  controls::PlaceControl(Label1, 8, 8, 329, 42);
  FileList = new QListWidget(this);
  FileList->setObjectName(QStringLiteral("FileList"));
  controls::PlaceControl(FileList, 8, 54, 329, 150);
  for (int i = 0; i < names.Count(); ++i) FileList->addItem(platform::ToQString(names.Get(i)));
  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  controls::PlaceControl(OKBtn, 134, 214, 77, 27);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  controls::CentreOnScreen(this);
}

void ShowMissingFiles(std::string_view text, const THStrings& names) {
  // The box lives on the stack: exec blocks until it is closed, then its destructor deletes the
  // child controls. With no active window the parent is null and the box stands on its own.
  TfrmNotFound dialog(text, names, QApplication::activeWindow());
  dialog.exec();
}

}  // namespace kb::shell
