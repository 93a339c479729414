/*
 * Lets the user pick a folder with a combo box of starting points and a tree rooted at the chosen
 * one. A change in the combo box calls SetDrive on the attached tree, which moves the root and
 * clears the selection. ShowFolder works the other way, from a path to the matching drive and then
 * to the folder.
 */
#include "installer/folderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStorageInfo>

namespace kb::installer {
namespace {

bool Holds(const QString& drive, const QString& folder) {
  // The root is handled apart because adding a slash to it would give "//". For other drives the
  // added slash keeps "/home/al" from holding "/home/alice".
  if (drive == "/") return folder.startsWith('/');
  return folder == drive || folder.startsWith(drive + '/');
}

}  // namespace

TFolderList::TFolderList(QWidget* parent) : QTreeView(parent), FModel(new QFileSystemModel(this)) {
  FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FModel->setReadOnly(true);
  setModel(FModel);
  for (int column = 1; column < FModel->columnCount(); ++column) hideColumn(column);
  setHeaderHidden(true);
  SetDrive(QDir::homePath());
}

void TFolderList::SetDrive(const QString& root) {
  FDrive = QDir::cleanPath(root);
  FModel->setRootPath(FDrive);
  setRootIndex(FModel->index(FDrive));
  // With nothing selected, Directory answers the drive itself.
  setCurrentIndex({});
}

QString TFolderList::Directory() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? FModel->filePath(current) : FDrive;
}

void TFolderList::SetDirectory(const QString& folder) {
  // Climbs to the parent until a folder exists: "/home/al/new/app" becomes "/home/al" when "new"
  // is absent.
  QString existing = QDir::cleanPath(folder);
  while (!QFileInfo(existing).isDir() && existing != "/" && !existing.isEmpty()) existing = QFileInfo(existing).path();
  // The drive is the tree's root and has no row to select, so it is shown by an empty selection,
  // as is a folder outside it.
  if (!Holds(FDrive, existing) || existing == FDrive) {
    setCurrentIndex({});
    return;
  }
  const QModelIndex index = FModel->index(existing);
  setCurrentIndex(index);
  scrollTo(index);
}

TDriveList::TDriveList(QWidget* parent) : QComboBox(parent) {
  QStringList drives = {QDir::homePath(), "/"};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady() && !drives.contains(volume.rootPath())) drives.append(volume.rootPath());
  addItems(drives);
  connect(this, &QComboBox::currentTextChanged, this, [this](const QString& drive) {
    if (FFolderList != nullptr) FFolderList->SetDrive(drive);
  });
}

void TDriveList::SetFolderList(TFolderList* list) {
  FFolderList = list;
  // The list missed earlier drive changes, so it is brought to the current one on attachment.
  if (FFolderList != nullptr) FFolderList->SetDrive(currentText());
}

void TDriveList::ShowFolder(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  // The longest matching drive wins: "/home/al/x" picks "/home/al" over "/".
  int best = -1;
  for (int i = 0; i < count(); ++i)
    if (Holds(itemText(i), clean) && (best < 0 || itemText(i).size() > itemText(best).size())) best = i;
  if (best < 0) return;
  // Choosing the index already current sends no signal, so the tree is then reset directly.
  if (best != currentIndex())
    setCurrentIndex(best);
  else if (FFolderList != nullptr)
    FFolderList->SetDrive(itemText(best));
  // Must follow the drive change, which clears the selection; SetDirectory also refuses folders
  // outside the current drive.
  if (FFolderList != nullptr) FFolderList->SetDirectory(clean);
}

}  // namespace kb::installer
