#pragma once
// TfrmTitle: the installer's one window. It shows the target folder with a folder chooser
// behind Change, and Install! copies the disk files from the installer's own folder into the
// target folder, then makes the program group with its three items. Before anything is copied
// it refuses an unusable folder or disk, and asks before replacing the user's own files; the
// group is made only when every required file is in place.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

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
  QPushButton* bnNewFolder;  // with the chooser: makes a folder in the chosen one
  QPushButton* bnOK;
  QPushButton* bnCancel;
  TDriveList* dcbKettlebard;
  TFolderList* dlstKettlebard;
  QLabel* lbTarget;  // during the copy: the folder being installed into
  QLabel* lbCopy;
  QLabel* lbFile;
  QProgressBar* gaInstall;
  platform::ProgramManager DDEClient;

  // Asks the name of a new folder; a dialog unless set (tests answer here).
  std::function<bool(QString& name)> AskFolderName;

  void bnChangeClick();
  void bnNewFolderClick();
  void bnCancelClick();
  void bnOKClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // The names of the required files that could not be installed.
  QStringList CopyFiles(const QString& sourceFolder, const QString& targetFolder);
  void MakeGroup(const QString& targetFolder);
  // Nothing of the choosing stays on show once the copying starts.
  void ShowCopying();

  QString FSourceFolder;
  QString FChooserStart;  // the chooser's folder as Change opened it
  QStringList FKept;  // installed names of the user's files that stay as they are
  bool FInstalling = false;
};

}  // namespace kb::installer
