#pragma once
// The main window: the MDI frame with the program's only menu bar and its bar of speed
// buttons, the state the whole program shares (the food, measure, store-location and
// preparation-method lists, the lists of missing and found documents), its first paint (the
// splash while the ingredient databases are read) and the program's orderly end (the close
// query of every document window, then the files written back).
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "base/lists.h"
#include "shell/menustate.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;

namespace kb::shell {

// The registered clipboard format of recipe references.
inline constexpr char kRecipeClipboardFormat[] = "application/x-kwiiirecipes";

class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the window (FormCreate): reads the settings record, restores the window state and
  // builds the shared lists. `documents` are opened after the first paint. A settings file that
  // cannot be opened stops the program (FatalStop).
  explicit TMainWindow(QStringList documents = {}, QWidget* parent = nullptr);
  ~TMainWindow() override;

  // Shared state.
  THStringList MissingCookbooks;  // sorted, duplicates ignored
  THStringList MissingMenus;      // sorted, duplicates ignored
  THStringList FoundCookbooks;    // sorted: title, TAB, path
  uint8_t Edition = 0;            // which about box: 0 standard, 1 LeanTable, 2 Zestra
  bool MenuUpdateSuspended = false;
  std::string LastSearchFolder;
  std::string LastExportFile;
  std::string LastExportName;
  THEStringList FoodNames;               // every food name of the ingredient index, sorted
  THEStringList* PreparationMethods = nullptr;  // the data engine's list, written back at exit
  THEStringList StoreLocations;          // a sorted copy of the data engine's store locations
  THEStringList MeasureNames;            // sorted
  bool FirstPaintPending = false;

  QMdiArea* ClientArea() const { return clientArea_; }
  QWidget* SpeedPanel() const { return speedPanel_; }
  QAction* Item(MenuId id) const { return items_[static_cast<size_t>(id)]; }
  QMenu* TopMenu(int index) const { return menus_[static_cast<size_t>(index)]; }
  QToolButton* SpeedButton(SpeedId id) const { return speedButtons_[static_cast<size_t>(id)]; }
  const MenuState& CurrentMenuState() const { return menuState_; }

  // The command behind a menu item (its "...Click" handler). An item without a command is
  // never enabled. A speed button runs its item's command unless it is given its own.
  void SetCommand(MenuId id, std::function<void()> command);
  void SetSpeedCommand(SpeedId id, std::function<void()> command);
  // A command's part for one window kind: while a document window of that kind is active it
  // runs, with that window's widget, in place of the item's general command; the item counts as
  // having a command then. Each window kind registers its own parts, so no command needs to know
  // every kind of window.
  void SetWindowCommand(MenuId id, int kind, std::function<void(QWidget* window)> command);
  void RunCommand(MenuId id);

  // How many utensil pictures the gallery lists, for the menu-state pass.
  std::function<int()> utensilPictureCount;
  // The open-document dispatch, by which the command line's documents are opened.
  std::function<void(const std::string& fileName)> openDocumentFile;

  // Puts a document window (a DocumentWindow widget) into the client area and shows it.
  QMdiSubWindow* AddDocumentWindow(QWidget* window);

  // The menu-state pass for the active window and its focused control.
  void UpdateMenuState();

  // The first paint's work, once: the splash, the ingredient databases and their index, the
  // lists built from them, then the documents of the command line (or the Open command).
  void FormPaint();
  // Asked once every document window agreed to close: lets go of the recipe clipboard.
  bool FormCloseQuery();
  // Writes back what the run changed: the preparation methods, the window state in the settings
  // record; closes the data files and deletes the page record file. Runs once, when the window
  // closes at the end of the program.
  void FormDestroy();

  // Applies the printer font of the settings record and makes `designName` the current design.
  void ApplyPrintSettings(std::string_view designName);

  // Window menu commands.
  void CascadeItemClick();
  void ArrangeIconsItemClick();
  void CloseAllClick();
  void CloseAllRecipesClick();
  void HideControlBarClick();
  void AboutKettlebardClick();
  void ExitItemClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void BuildMenus();
  void BuildSpeedPanel();
  void ApplyMenuState();
  void RefreshWindowList();
  MenuContext GatherMenuContext() const;
  // Asks the sub-windows (of one kind, or all with kAnyWindow) whether they may close, stopping
  // at the first refusal; when none refused they all close.
  bool CloseDocumentWindows(int kind);
  // Close All and Close All Recipes: the menu-state pass waits until the windows are gone.
  void CloseAllOfKind(int kind);
  void FormMouseDown(QMouseEvent* event);
  void OpenDocuments();
  void CreateRecipeClipboard();
  void FreeRecipeClipboard();

  QStringList documents_;
  QMdiArea* clientArea_ = nullptr;
  QWidget* speedPanel_ = nullptr;
  std::array<QMenu*, kTopMenuCount> menus_{};
  std::array<QAction*, kMenuItemCount> items_{};
  std::array<QToolButton*, kSpeedButtonCount> speedButtons_{};
  std::array<std::function<void()>, kMenuItemCount> commands_{};
  std::array<std::function<void()>, kSpeedButtonCount> speedCommands_{};
  std::map<std::pair<MenuId, int>, std::function<void(QWidget*)>> windowCommands_;
  QList<QAction*> windowListActions_;
  MenuState menuState_;
  bool firstPaintQueued_ = false;
  bool destroyed_ = false;
};

// The one main window while it exists, else nullptr.
TMainWindow* MainWindow();

// "Windows' Resources are low. ...": what a command says when the window or dialog it creates
// cannot be made; the command then ends.
void LowResourcesMessage();

}  // namespace kb::shell
