#pragma once
// The installer's folder chooser: TDriveList offers the places to start from (the home folder,
// the root and every mounted volume) and TFolderList shows the folders below the chosen one.
// The folder list's Directory is its selected folder, or its drive when none is selected.
#include <QComboBox>
#include <QString>
#include <QTreeView>

class QFileSystemModel;

namespace kb::installer {

class TFolderList : public QTreeView {
  Q_OBJECT

 public:
  explicit TFolderList(QWidget* parent = nullptr);

  QString Drive() const { return FDrive; }
  void SetDrive(const QString& root);
  QString Directory() const;
  // Selects `folder`, or the nearest folder above it that exists, within the present drive.
  void SetDirectory(const QString& folder);

 private:
  QFileSystemModel* FModel;
  QString FDrive;
};

class TDriveList : public QComboBox {
  Q_OBJECT

 public:
  explicit TDriveList(QWidget* parent = nullptr);

  // The folder list that follows the drive chosen here.
  void SetFolderList(TFolderList* list);
  // Chooses the drive that holds `folder` and lets the folder list select it.
  void ShowFolder(const QString& folder);

 private:
  TFolderList* FFolderList = nullptr;
};

}  // namespace kb::installer
