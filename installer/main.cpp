#include "installer/main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>
#include <initializer_list>
#include <optional>

#include "base/messages.h"
#include "controls/dialogs/formkit.h"
#include "controls/rotatel.h"
#include "installer/backdrop.h"
#include "installer/folderlist.h"
#include "installer/installtable.h"
#include "platform/qt/qtext.h"

namespace kb::installer {
namespace {

using controls::FormFont;
using controls::PlaceControl;
using controls::SetTextColour;

const QString kProductName = QStringLiteral("Kettlebard");
const QString kCaption = kProductName + QStringLiteral(" Installer");
const QString kChangeHint = QStringLiteral("Click to Change Directory");
const QString kAcceptHint = QStringLiteral("Click to Accept Directory");

std::string FileName(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  return std::string(encoded.constData(), static_cast<size_t>(encoded.size()));
}

QString FromFileName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

void ErrorBox(const QString& text) {
  AlertBox(platform::FromQString(text), kApplicationTitle, platform::MB_OK | platform::MB_ICONHAND);
}

QLabel* MakeTitle(QWidget* parent, const QColor& colour, int left, int top) {
  auto* title = new QLabel(kProductName, parent);
  title->setFont(FormFont("Times New Roman", 64, true));
  SetTextColour(title, colour);
  title->adjustSize();
  title->move(left, top);
  return title;
}

controls::TRotateLabel* MakeAngledCaption(QWidget* parent, const QColor& colour, int centreX, int centreY) {
  auto* label = new controls::TRotateLabel(parent);
  QFont font = FormFont("Times New Roman", 35, true);
  font.setItalic(true);
  label->setFont(font);
  label->setText(kCaption);
  SetTextColour(label, colour);
  label->SetAngle(90);
  const int side = label->SquareSide();
  PlaceControl(label, centreX - side / 2, centreY - side / 2, side, side);
  return label;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, const QColor& colour, int left, int top, int width) {
  auto* label = new QLabel(caption, parent);
  label->setFont(FormFont("Arial", 12, true));
  SetTextColour(label, colour);
  PlaceControl(label, left, top, width, 22);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top) {
  auto* button = new QPushButton(caption, parent);
  button->setFont(FormFont("Arial", 10, true));
  button->setAutoDefault(false);
  PlaceControl(button, left, top, 110, 30);
  return button;
}

}  // namespace

TfrmTitle::TfrmTitle(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FSourceFolder(QCoreApplication::applicationDirPath()) {
  setWindowTitle(kCaption);
  setFixedSize(580, 421);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  setFont(FormFont("Arial", 8));

  BackDrop1 = new TBackDrop(this);
  // The three titles lie on each other a little apart, the black one lowest, as a raised print.
  Label1 = MakeTitle(this, Qt::black, 124, 14);
  lbKetlBdBackDrop = MakeTitle(this, Qt::blue, 121, 11);
  Label2 = MakeTitle(this, QColor(0, 0, 128), 118, 8);

  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Bevel1->setLineWidth(2);
  PlaceControl(Bevel1, 100, 150, 460, 84);

  // The white caption, two pixels off, shows as a highlight beneath the black one.
  RotateLabel1 = MakeAngledCaption(this, Qt::white, 48, 212);
  lbCbkBackDrop = MakeAngledCaption(this, Qt::black, 46, 210);

  lbDirShadow = MakeLabel(this, kProductName + QStringLiteral(" Directory:"), Qt::black, 122, 162, 300);
  lbDirectory = MakeLabel(this, kProductName + QStringLiteral(" Directory:"), Qt::white, 120, 160, 300);
  edDir = new QLineEdit(QDir::homePath() + QStringLiteral("/ketlbard"), this);
  PlaceControl(edDir, 120, 190, 300, 26);
  bnChange = MakeButton(this, QStringLiteral("Change"), 432, 188);
  bnChange->setToolTip(kChangeHint);

  dcbKettlebard = new TDriveList(this);
  PlaceControl(dcbKettlebard, 120, 242, 300, 24);
  dlstKettlebard = new TFolderList(this);
  PlaceControl(dlstKettlebard, 120, 268, 300, 100);
  dcbKettlebard->SetFolderList(dlstKettlebard);
  dcbKettlebard->hide();
  dlstKettlebard->hide();

  bnOK = MakeButton(this, QStringLiteral("Install!"), 312, 380);
  bnOK->setDefault(true);
  bnCancel = MakeButton(this, QStringLiteral("Cancel"), 432, 380);

  lbCopy = MakeLabel(this, QStringLiteral("Copying File: "), Qt::white, 120, 196, 120);
  lbFile = MakeLabel(this, QString(), Qt::white, 240, 196, 320);
  gaInstall = new QProgressBar(this);
  gaInstall->setRange(0, 100);
  gaInstall->setValue(0);
  gaInstall->setTextVisible(true);
  gaInstall->setStyleSheet(QStringLiteral("QProgressBar { background: black; color: white; border: 1px solid gray; }"
                                          "QProgressBar::chunk { background: red; }"));
  PlaceControl(gaInstall, 120, 228, 440, 24);
  for (QWidget* hidden : {static_cast<QWidget*>(lbCopy), static_cast<QWidget*>(lbFile), static_cast<QWidget*>(gaInstall)})
    hidden->hide();

  connect(bnChange, &QPushButton::clicked, this, &TfrmTitle::bnChangeClick);
  connect(bnOK, &QPushButton::clicked, this, &TfrmTitle::bnOKClick);
  connect(bnCancel, &QPushButton::clicked, this, &TfrmTitle::bnCancelClick);

  controls::CentreOnScreen(this);
}

void TfrmTitle::bnChangeClick() {
  if (!dlstKettlebard->isHidden()) {
    edDir->setText(dlstKettlebard->Directory());
    dcbKettlebard->hide();
    dlstKettlebard->hide();
    bnChange->setText(QStringLiteral("Change"));
    bnChange->setToolTip(kChangeHint);
  } else {
    dcbKettlebard->ShowFolder(FromFileName(TargetFolderText(FileName(edDir->text()), FileName(QDir::homePath()),
                                                            FileName(QDir::currentPath()))));
    dcbKettlebard->show();
    dlstKettlebard->show();
    bnChange->setText(QStringLiteral("Accept"));
    bnChange->setToolTip(kAcceptHint);
  }
}

void TfrmTitle::bnCancelClick() { close(); }

void TfrmTitle::bnOKClick() {
  // Nothing of the choosing stays on show once the copying starts.
  for (QWidget* control : std::initializer_list<QWidget*>{Bevel1, lbDirectory, lbDirShadow, bnChange, edDir,
                                                          dcbKettlebard, dlstKettlebard, bnOK, bnCancel})
    control->hide();
  repaint();
  lbCopy->show();
  lbFile->show();
  gaInstall->show();
  repaint();

  QString source = FSourceFolder;
  if (!source.endsWith('/')) source += '/';
  const QString target = FromFileName(
      TargetFolderText(FileName(edDir->text()), FileName(QDir::homePath()), FileName(QDir::currentPath())));
  edDir->setText(target);

  CopyFiles(source, target);
  MakeGroup(target);
  // The menu entries are files, so there is no group window to wait for or to minimise.
  QCoreApplication::processEvents();
  AlertBox("Installation Complete!", kApplicationTitle, platform::MB_OK | platform::MB_ICONASTERISK);
  close();
}

void TfrmTitle::CopyFiles(const QString& sourceFolder, const QString& targetFolder) {
  const std::filesystem::path source = FileName(sourceFolder);
  const std::filesystem::path target = FileName(targetFolder);
  int number = 0;
  for (const TInstallPair& pair : kInstallTable) {
    ++number;
    const QString diskName = QString::fromLatin1(pair.diskName.data(), static_cast<qsizetype>(pair.diskName.size()));
    const QString installedName =
        QString::fromLatin1(pair.installedName.data(), static_cast<qsizetype>(pair.installedName.size()));
    lbFile->setText(diskName);
    const std::optional<std::filesystem::path> diskFile = FindDiskFile(source, pair);
    if (!diskFile) {
      ErrorBox(sourceFolder + diskName + QStringLiteral(" does not exist on installation disk."));
      continue;
    }
    lbFile->setText(installedName);
    lbFile->repaint();
    // A file that cannot be copied is said so, and the others are still copied.
    if (InstallFile(*diskFile, target, pair) < 0)
      ErrorBox(FromFileName(diskFile->string()) + QStringLiteral(" could not be copied to ") + targetFolder +
               installedName + QStringLiteral("."));
    gaInstall->setValue(number * 10);
  }
}

void TfrmTitle::MakeGroup(const QString& targetFolder) {
  if (!DDEClient.OpenLink()) {
    ErrorBox(QStringLiteral("Unable to open a link with program manager."));
    return;
  }
  for (const std::string& macro : GroupMacros(FileName(targetFolder)))
    if (!DDEClient.ExecuteMacro(macro + "\r\n"))
      ErrorBox(QStringLiteral("Error executing Macro: ") + FromFileName(macro));
  DDEClient.CloseLink();
}

}  // namespace kb::installer
