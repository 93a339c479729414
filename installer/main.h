#pragma once
// TfrmTitle: the installer's one window. It shows the target folder with a folder chooser
// behind Change, and Install! copies the disk files from the installer's own folder into the
// target folder, then makes the program group with its three items.
#include <QDialog>
#include <QString>

#include "platform/progman.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kb::controls {
class TRotateLabel;
}

namespace kb::installer {

class TBackDrop;
class TDriveList;
class TFolderList;

class TfrmTitle : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmTitle(QWidget* parent = nullptr);

  // The folder that holds the disk files; the installer's own folder unless set.
  QString SourceFolder() const { return FSourceFolder; }
  void SetSourceFolder(const QString& folder) { FSourceFolder = folder; }

  TBackDrop* BackDrop1;
  QLabel* Label1;
  QLabel* lbKetlBdBackDrop;
  QLabel* Label2;
  QFrame* Bevel1;
  controls::TRotateLabel* RotateLabel1;
  controls::TRotateLabel* lbCbkBackDrop;
  QLabel* lbDirShadow;
  QLabel* lbDirectory;
  QLineEdit* edDir;
  QPushButton* bnChange;
  QPushButton* bnOK;
  QPushButton* bnCancel;
  TDriveList* dcbKettlebard;
  TFolderList* dlstKettlebard;
  QLabel* lbCopy;
  QLabel* lbFile;
  QProgressBar* gaInstall;
  platform::ProgramManager DDEClient;

  void bnChangeClick();
  void bnCancelClick();
  void bnOKClick();

 private:
  void CopyFiles(const QString& sourceFolder, const QString& targetFolder);
  void MakeGroup(const QString& targetFolder);

  QString FSourceFolder;
};

}  // namespace kb::installer
