/*
 * Runs the main window from reading the settings to writing them back. Menus and speed buttons are
 * built from tables, and a click ends in RunCommand, which prefers a command registered for the
 * active window's kind over the general one. Focus and activation changes lead to UpdateMenuState,
 * which gathers the state, applies it to menus and buttons and rebuilds the window list. Start-up
 * has two stages: FormCreate inside the constructor, then FormPaint from the message loop once the
 * window is shown. Closing asks the documents first, then deletes them, then lets FormDestroy save
 * and release the shared data.
 */
#include "mainwind.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <new>

#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "engine/dataengine.h"
#include "engine/ingredients.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "platform/qt/qtext.h"
#include "printing/pagerecords.h"
#include "printing/printer.h"
#include "printing/scalepic.h"
#include "printing/template.h"
#include "shell/about.h"
#include "shell/customcolors.h"
#include "shell/dispatch.h"
#include "shell/docwindow.h"
#include "shell/mdichild.h"
#include "shell/rclipbrd.h"
#include "shell/startup.h"

namespace kb::shell {
namespace {

using platform::ToQString;

constexpr char kNoSettingsFile[] = "Could not Open Setup file: KETLBARD.DAT\r\nProgram will now exit.";
constexpr char kNoIngredientFile[] = "Could not read ingredient file!";
constexpr size_t kDesignNameMax = 30;
constexpr int kSpeedButtonSize = 28;
constexpr int kGlyphSize = 20;
constexpr int kPanelHeight = 32;
constexpr int kEditionCorner = 50;
constexpr int kWindowListMax = 9;
constexpr int kEditionCount = 3;

// Speed buttons after which a small gap separates the groups.
constexpr SpeedId kGroupEnds[] = {SpeedId::sbHelp, SpeedId::sbPrint, SpeedId::sbNewMealPlan, SpeedId::sbLookup,
                                  SpeedId::sbScaleRecipe};
constexpr int kGroupGap = 6;

// Set as the constructor's last step, so MainWindow() still returns nullptr while FormCreate runs.
// The destructor clears it again.
TMainWindow* gMainWindow = nullptr;

// Cookbook windows go last: closing one closes its cookbook, which the other windows may show.
void DeleteDocumentWindows(QList<QMdiSubWindow*> windows) {
  // The partition is stable, so windows keep their order within each of the two groups. The list
  // is a copy, so the caller's own order does not change.
  std::stable_partition(windows.begin(), windows.end(),
                        [](QMdiSubWindow* window) { return WindowKindOf(window) != kCookbookWindow; });
  // Deleting skips the close event, so no window is asked again here; callers must have had every
  // CloseQuery answered before.
  for (QMdiSubWindow* window : windows) delete window;
}

template <typename List>
void MakeSorted(List& list) {
  list.SetSorted(true);
  list.SetDuplicates(TDuplicates::Ignore);
}

}  // namespace

TMainWindow* MainWindow() { return gMainWindow; }

void LowResourcesMessage() {
  ShowMessageBox("Windows' Resources are low.\r\nPlease close some windows before attempting to open any more.",
                 platform::DialogType::Error);
}

TMainWindow::TMainWindow(QStringList documents, QWidget* parent)
    : QMainWindow(parent), documents_(std::move(documents)) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("Kettlebard"));
  resize(800, 600);

  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  speedPanel_ = new QWidget(centre);
  speedPanel_->setObjectName(QStringLiteral("SpeedPanel"));
  speedPanel_->setFixedHeight(kPanelHeight);
  clientArea_ = new QMdiArea(centre);
  KeepMdiChildren(clientArea_);
  clientArea_->setObjectName(QStringLiteral("ClientArea"));
  // Mouse presses on the empty client area arrive at the viewport, not at this window, so
  // eventFilter has to watch it there.
  clientArea_->viewport()->installEventFilter(this);
  layout->addWidget(speedPanel_);
  layout->addWidget(clientArea_, 1);
  setCentralWidget(centre);

  BuildMenus();
  BuildSpeedPanel();

  SetCommand(MenuId::ExitItem, [this] { ExitItemClick(); });
  SetCommand(MenuId::CascadeItem, [this] { CascadeItemClick(); });
  SetCommand(MenuId::ArrangeIconsItem, [this] { ArrangeIconsItemClick(); });
  SetCommand(MenuId::CloseAll, [this] { CloseAllClick(); });
  SetCommand(MenuId::CloseAllRecipes, [this] { CloseAllRecipesClick(); });
  SetCommand(MenuId::HideControlBar, [this] { HideControlBarClick(); });
  SetCommand(MenuId::AboutKettlebard, [this] { AboutKettlebardClick(); });

  // FormCreate ends with UpdateMenuState, which reads the actions, the buttons and the command
  // table. All of them must therefore be in place by now.
  FormCreate();
  gMainWindow = this;
}

// Files are written back only by the orderly end (closeEvent); a window torn down otherwise,
// after a fatal stop say, writes nothing.
TMainWindow::~TMainWindow() {
  // From here on UpdateMenuState returns at once, so a late call cannot touch half-deleted
  // children.
  destroyed_ = true;
  // The notifications must not reach the window while its children are torn down.
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(clientArea_, nullptr, this, nullptr);
  if (gMainWindow == this) gMainWindow = nullptr;
}

void TMainWindow::FormCreate() {
  MakeSorted(MissingCookbooks);
  MakeSorted(MissingMenus);
  MakeSorted(FoundCookbooks);
  Edition = 0;

  // The settings come first because the window state and the print settings below are taken from
  // them.
  if (!engine::ReadSettings()) FatalStop(kNoSettingsFile);

  const engine::SettingsRecord& settings = engine::Settings();
  if (settings.startMaximised) setWindowState(windowState() | Qt::WindowMaximized);
  if (settings.startMinimised) setWindowState(windowState() | Qt::WindowMinimized);

  FirstPaintPending = true;
  menuState_.lastMenuKind = 0;
  connect(qApp, &QApplication::focusChanged, this, &TMainWindow::UpdateMenuState);
  connect(clientArea_, &QMdiArea::subWindowActivated, this, &TMainWindow::UpdateMenuState);
  MenuUpdateSuspended = false;
  LastSearchFolder.clear();
  LastExportFile.clear();
  LastExportName.clear();

  printing::SetScreenPixelsPerInch(logicalDpiX(), logicalDpiY());
  printing::LoadTemplateNames();
  ApplyPrintSettings(settings.designName);

  MakeSorted(MeasureNames);
  BuildMeasureNames(MeasureNames);
  // Points at the engine's own list, which this window does not own. FormDestroy therefore only
  // drops the pointer, where it clears the other lists.
  PreparationMethods = &engine::PreparationMethodList();
  LoadCustomColors();

  UpdateMenuState();
}

void TMainWindow::BuildMenus() {
  const auto& tops = TopMenus();
  for (size_t i = 0; i < tops.size(); ++i) {
    menus_[i] = menuBar()->addMenu(QString::fromLatin1(tops[i].caption));
    menus_[i]->setObjectName(QString::fromLatin1(tops[i].name));
    // A window's state (a grid's selection, say) may have changed since the last pass.
    connect(menus_[i], &QMenu::aboutToShow, this, [this] { UpdateMenuState(); });
  }
  for (const MenuItemInfo& info : MenuItems()) {
    // The menu value of an item is used as an index, so TopMenus must list the menus in the order
    // of that enumeration.
    QMenu* menu = menus_[static_cast<size_t>(info.menu)];
    // A group that starts an empty menu gets no separator, which would otherwise be the menu's
    // first line.
    if (info.groupStart && !menu->isEmpty()) menu->addSeparator();
    QAction* action = menu->addAction(QString::fromLatin1(info.caption));
    action->setObjectName(QString::fromLatin1(info.name));
    if (*info.shortcut != '\0') action->setShortcut(QKeySequence(QString::fromLatin1(info.shortcut)));
    const MenuId id = info.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    items_[static_cast<size_t>(id)] = action;
  }
}

void TMainWindow::BuildSpeedPanel() {
  // Buttons are placed by hand from left to right: the first at 4, the next at 32, or at 38 when
  // the first one ends a group (4 + 28 + 6). The vertical position is (32 - 28) / 2 = 2.
  int left = 4;
  for (const SpeedButtonInfo& info : SpeedButtons()) {
    auto* button = new QToolButton(speedPanel_);
    button->setObjectName(QString::fromLatin1(info.name));
    button->setGeometry(left, (kPanelHeight - kSpeedButtonSize) / 2, kSpeedButtonSize, kSpeedButtonSize);
    button->setIcon(QIcon(QStringLiteral(":/speedbuttons/%1.png").arg(QString::fromLatin1(info.glyph))));
    button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    button->setToolTip(QString::fromLatin1(info.hint));
    // A button that took the focus would draw it out of the document window on each click and set
    // off another focusChanged update.
    button->setFocusPolicy(Qt::NoFocus);
    const SpeedId id = info.id;
    const MenuId command = info.command;
    connect(button, &QToolButton::clicked, this, [this, id, command] {
      // The button's own command is looked up at the click, not now, so SetSpeedCommand may be
      // called after the panel is built. Without one the button acts as its menu item.
      if (const auto& own = speedCommands_[static_cast<size_t>(id)])
        own();
      else
        RunCommand(command);
    });
    speedButtons_[static_cast<size_t>(id)] = button;
    left += kSpeedButtonSize;
    if (std::find(std::begin(kGroupEnds), std::end(kGroupEnds), id) != std::end(kGroupEnds)) left += kGroupGap;
  }
}

void TMainWindow::SetCommand(MenuId id, std::function<void()> command) {
  commands_[static_cast<size_t>(id)] = std::move(command);
}

void TMainWindow::SetSpeedCommand(SpeedId id, std::function<void()> command) {
  speedCommands_[static_cast<size_t>(id)] = std::move(command);
}

void TMainWindow::SetWindowCommand(MenuId id, int kind, std::function<void(QWidget* window)> command) {
  // An empty function removes the entry instead of storing it. GatherMenuContext counts every
  // stored key as an available command, so an empty one would enable an item that cannot run.
  if (command)
    windowCommands_[{id, kind}] = std::move(command);
  else
    windowCommands_.erase({id, kind});
}

void TMainWindow::RunCommand(MenuId id) {
  QMdiSubWindow* active = clientArea_->activeSubWindow();
  // The pair of item and active window kind is tried first. With no match the general command
  // runs, and with neither the click does nothing.
  const auto own = windowCommands_.find({id, WindowKindOf(active)});
  if (own != windowCommands_.end()) {
    own->second(active->widget());
    return;
  }
  if (const auto& command = commands_[static_cast<size_t>(id)]) command();
}

QMdiSubWindow* TMainWindow::AddDocumentWindow(QWidget* window) {
  QMdiSubWindow* subWindow = clientArea_->addSubWindow(window);
  // Closing the window then deletes it instead of hiding it, so the returned pointer must not be
  // used after the close.
  subWindow->setAttribute(Qt::WA_DeleteOnClose);
  subWindow->show();
  UpdateMenuState();
  return subWindow;
}

MenuContext TMainWindow::GatherMenuContext() const {
  MenuContext context;
  const QList<QMdiSubWindow*> windows = clientArea_->subWindowList();
  QMdiSubWindow* active = clientArea_->activeSubWindow();
  context.windowKind = WindowKindOf(active);
  context.mdiChildCount = static_cast<int>(windows.size());
  context.activeChild = active != nullptr;
  context.recipeWindowCount =
      static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                     [](QMdiSubWindow* window) { return WindowKindOf(window) == kRecipeWindow; }));
  const engine::TMultFileControl& registry = engine::Documents();
  context.registeredDocuments = registry.DocumentCount();
  context.registeredCookbooks = registry.CountDocumentsOfKind(engine::kCookbookDocument);
  context.utensilPictureCount = utensilPictureCount ? utensilPictureCount() : 0;
  // isHidden tells whether the panel itself was switched off. isVisible would also be false while
  // the main window is not yet on the screen, as in the update at the end of FormCreate.
  context.speedPanelVisible = !speedPanel_->isHidden();
  for (size_t i = 0; i < commands_.size(); ++i) context.commands[i] = static_cast<bool>(commands_[i]);
  // A command for the active window's kind makes its item available even when there is no general
  // one.
  for (const auto& [key, command] : windowCommands_)
    if (key.second == context.windowKind) context.commands[static_cast<size_t>(key.first)] = true;
  // The active document comes last, so it sees the values gathered above and can replace them.
  if (const DocumentWindow* document = DocumentOf(active)) document->FillMenuContext(context);
  return context;
}

void TMainWindow::UpdateMenuState() {
  if (MenuUpdateSuspended || destroyed_) return;
  // The qualified name is needed: inside the class a plain UpdateMenuState would find this method,
  // not the free function that works out the state.
  kb::shell::UpdateMenuState(menuState_, GatherMenuContext());
  ApplyMenuState();
  RefreshWindowList();
}

void TMainWindow::ApplyMenuState() {
  for (const MenuItemInfo& info : MenuItems()) {
    QAction* action = Item(info.id);
    const QString caption = ToQString(menuState_.Caption(info.id));
    // This runs at every focus change, so only real differences are written; each write would make
    // the action signal a change and the menu update.
    if (action->text() != caption) action->setText(caption);
    if (action->isEnabled() != menuState_.Enabled(info.id)) action->setEnabled(menuState_.Enabled(info.id));
  }
  for (const SpeedButtonInfo& info : SpeedButtons()) {
    QToolButton* button = SpeedButton(info.id);
    const QString hint = ToQString(menuState_.Hint(info.id));
    if (button->toolTip() != hint) button->setToolTip(hint);
    if (button->isEnabled() != menuState_.SpeedEnabled(info.id)) button->setEnabled(menuState_.SpeedEnabled(info.id));
  }
}

void TMainWindow::RefreshWindowList() {
  QMenu* menu = TopMenu(kWindowMenu);
  for (QAction* action : windowListActions_) {
    menu->removeAction(action);
    // The action may be the one just clicked: its handler activates a window, and that activation
    // leads back here. Deleting it at once would destroy it while its signal is still running.
    action->deleteLater();
  }
  windowListActions_.clear();
  const QList<QMdiSubWindow*> windows = clientArea_->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  windowListActions_.append(menu->addSeparator());
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    // Each number is also the item's access key, from &1 to &9, so the list stops before a tenth
    // window.
    if (++number > kWindowListMax) break;
    QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle()));
    action->setCheckable(true);
    action->setChecked(window == clientArea_->activeSubWindow());
    connect(action, &QAction::triggered, this, [this, window] { clientArea_->setActiveSubWindow(window); });
    windowListActions_.append(action);
  }
}

void TMainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The first paint's work runs once the window is on the screen, minimised or not, from the
  // message loop rather than inside a paint.
  if (FirstPaintPending && !firstPaintQueued_) {
    firstPaintQueued_ = true;
    QTimer::singleShot(0, this, &TMainWindow::FormPaint);
  }
}

void TMainWindow::FormPaint() {
  if (!FirstPaintPending) return;
  std::unique_ptr<TAboutBox> splash = CreateAboutBox(Edition, true);
  splash->show();
  // Loading blocks the message loop, so the splash is painted at once instead of waiting for a
  // paint event.
  splash->repaint();

  ShowHourglass();
  engine::IngredientDatabase& ingredients = engine::Ingredients();
  // A failure is only remembered here. It is reported after the splash is gone and the cursor
  // restored, so neither is left over the message.
  const bool loaded = ingredients.LoadIngredientFiles();
  MakeSorted(FoodNames);
  FoodNames.BeginUpdate();
  // Ingredient positions count from 1 up to and including Count().
  for (int position = 1; position <= ingredients.Count(); ++position) FoodNames.Add(ingredients.Entry(position).name);
  FoodNames.EndUpdate();
  MakeSorted(StoreLocations);
  StoreLocations.Assign(engine::StoreLocationList());
  CreateRecipeClipboard();

  splash->close();
  splash.reset();
  FirstPaintPending = false;
  RestoreCursor();
  if (!loaded) FatalStop(kNoIngredientFile);
  OpenDocuments();
}

void TMainWindow::OpenDocuments() {
  // Without file names on the command line the Open command runs, just as from the menu. Otherwise
  // each name goes to openDocumentFile in the order given, encoded as the file system expects it;
  // if no such function is set, none is opened.
  if (documents_.isEmpty()) {
    RunCommand(MenuId::Open);
  } else if (openDocumentFile) {
    for (const QString& document : documents_) openDocumentFile(QFile::encodeName(document).toStdString());
  }
  UpdateMenuState();
}

// The recipe clipboard's collection (RCLIPBRD.DAT) lives from the first paint to the close query;
// it joins the program with the recipe clipboard.
void TMainWindow::CreateRecipeClipboard() { CreateRecipeClipboardData(); }
void TMainWindow::FreeRecipeClipboard() { FreeRecipeClipboardData(); }

bool TMainWindow::FormCloseQuery() {
  FreeRecipeClipboard();
  return true;
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (destroyed_) {
    event->accept();
    return;
  }
  // All documents are asked before one is deleted, so a refusal by the third window still leaves
  // the first two open.
  for (QMdiSubWindow* window : clientArea_->subWindowList()) {
    DocumentWindow* document = DocumentOf(window);
    if (document != nullptr && !document->CloseQuery()) {
      event->ignore();
      return;
    }
  }
  // Asked after the documents, because FormCloseQuery frees the recipe clipboard's data and a
  // refusal after that would leave the program running without it.
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // Each deletion can activate another window and call for a menu update. The flag stays set, as
  // the window is ending.
  MenuUpdateSuspended = true;
  DeleteDocumentWindows(clientArea_->subWindowList());
  FormDestroy();
  event->accept();
}

void TMainWindow::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  disconnect(clientArea_, &QMdiArea::subWindowActivated, this, nullptr);
  // The preparation methods and the settings record are saved before the settings file is closed,
  // and the lists are cleared after that.
  WritePreparationMethods();
  engine::SettingsRecord& settings = engine::Settings();
  settings.startMinimised = isMinimized();
  // At most one of the two flags is saved as true: a window minimised from the maximised state
  // stores minimised only.
  settings.startMaximised = !settings.startMinimised && isMaximized();
  SaveSettingsRecord();
  engine::CloseSettingsFile();
  engine::Ingredients().CloseIngredientFiles();
  MeasureNames.Clear();
  StoreLocations.Clear();
  PreparationMethods = nullptr;
  FoodNames.Clear();
  MissingCookbooks.Clear();
  MissingMenus.Clear();
  FoundCookbooks.Clear();
  printing::DeletePageRecordFile();
}

void TMainWindow::ApplyPrintSettings(std::string_view designName) {
  engine::SettingsRecord& settings = engine::Settings();
  if (printing::PrinterAvailable()) {
    printing::FontSpec font;
    font.name = settings.fontName;
    font.size = settings.fontSize;
    font.colour = settings.fontColor;
    printing::Surface& canvas = printing::CurrentPrinter()->PrinterCanvas();
    canvas.SetFont(font);
    canvas.TextExtent(font, "Hello");
  }
  printing::ClearPageCache();
  // The shortened name has to be stored before LoadCurrentTemplate runs, and the recipe windows
  // are refreshed last, when the new template is loaded.
  settings.designName = CutTo(designName, kDesignNameMax);
  printing::LoadCurrentTemplate();
  RefreshWindowsOfKind(kRecipeWindow);
}

bool TMainWindow::CloseDocumentWindows(int kind) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : clientArea_->subWindowList())
    if (kind == kAnyWindow || WindowKindOf(window) == kind) windows.append(window);
  // As in closeEvent, one refusal returns false with no window deleted, though the windows asked
  // earlier have already answered.
  for (QMdiSubWindow* window : windows) {
    DocumentWindow* document = DocumentOf(window);
    if (document != nullptr && !document->CloseQuery()) return false;
  }
  DeleteDocumentWindows(windows);
  return true;
}

void TMainWindow::CloseAllOfKind(int kind) {
  // Without the suspension every deleted window could cause a menu update. Pending messages are
  // handled while it still holds, then one update covers everything, also when a document refused
  // to close.
  MenuUpdateSuspended = true;
  CloseDocumentWindows(kind);
  PumpMessages();
  MenuUpdateSuspended = false;
  UpdateMenuState();
}

void TMainWindow::CloseAllClick() { CloseAllOfKind(kAnyWindow); }

void TMainWindow::CloseAllRecipesClick() { CloseAllOfKind(kRecipeWindow); }

void TMainWindow::CascadeItemClick() {
  QMdiSubWindow* remembered = clientArea_->activeSubWindow();
  const engine::SettingsRecord& settings = engine::Settings();
  const int dx = FrameButtonWidth;
  const int dy = CaptionFrameHeight;
  const int clientWidth = clientArea_->viewport()->width();
  const int clientHeight = clientArea_->viewport()->height();
  int cookbooks = 0;
  int recipes = 0;
  // Bottom of the stack first, so the active window ends on top of its cascade.
  for (QMdiSubWindow* window : clientArea_->subWindowList(QMdiArea::StackingOrder)) {
    const int kind = WindowKindOf(window);
    if (kind == kCookbookWindow) {
      if (settings.cookbookWindowWidth > 0 && settings.cookbookWindowHeight > 0)
        window->resize(settings.cookbookWindowWidth, settings.cookbookWindowHeight);
      // Each cookbook window goes one step right and down from the last. With dx 10 and dy 20 the
      // third lands at (20, 40); if it is 400 wide its right edge is 419, and 419 + 15 exceeds a
      // client width of 430, so it restarts at (0, 0). The test for cookbooks > 0 ends the loop
      // for a window too large to fit even there.
      for (;;) {
        window->move(dx * cookbooks, dy * cookbooks);
        if (cookbooks > 0 && (window->geometry().right() + 1.5 * dx > clientWidth ||
                              window->geometry().bottom() + 1.5 * dy > clientHeight)) {
          cookbooks = 0;
          continue;
        }
        ++cookbooks;
        break;
      }
    } else if (kind == kRecipeWindow) {
      // Copied before the resize, since settings refers to the live record and the split must go
      // to the value it held before.
      const int divider = settings.recipeWindowDivider;
      if (settings.recipeWindowWidth > 0 && settings.recipeWindowHeight > 0)
        window->resize(settings.recipeWindowWidth, settings.recipeWindowHeight);
      if (auto* recipe = dynamic_cast<RecipeWindowLink*>(window->widget()))
        recipe->MoveSplitTo(divider);
      // Recipe windows mirror this from the top right corner, stepping left and down. In a client
      // width of 800, windows 300 wide with dx 10 start at x 500, 490 and 480. The cascade
      // restarts when x falls below 1.5 steps or the bottom edge comes too low.
      for (;;) {
        window->move(clientWidth - window->width() - dx * recipes, dy * recipes);
        if (recipes > 0 && (1.5 * dx > window->x() || window->geometry().bottom() + 1.5 * dy > clientHeight)) {
          recipes = 0;
          continue;
        }
        ++recipes;
        break;
      }
    }
  }
  if (remembered != nullptr) {
    clientArea_->setActiveSubWindow(remembered);
    remembered->setFocus();
  }
}

void TMainWindow::ArrangeIconsItemClick() {
  const int clientHeight = clientArea_->viewport()->height();
  // Minimised windows stand side by side along the bottom edge in creation order: three of width
  // 160 go to 0, 160 and 320. The row does not wrap.
  int left = 0;
  for (QMdiSubWindow* window : clientArea_->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    window->move(left, clientHeight - window->height());
    left += window->width();
  }
}

void TMainWindow::HideControlBarClick() {
  // Showing the panel exactly when it is hidden makes this a toggle; the menu update then passes
  // on the new state.
  speedPanel_->setVisible(speedPanel_->isHidden());
  UpdateMenuState();
}

void TMainWindow::AboutKettlebardClick() {
  std::unique_ptr<TAboutBox> about;
  try {
    about = CreateAboutBox(Edition, false);
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  about->exec();
  RefreshWindowsOfKind(kRecipeWindow);
}

// Goes through closeEvent, so the documents are asked here too.
void TMainWindow::ExitItemClick() { close(); }

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == clientArea_->viewport() && event->type() == QEvent::MouseButtonPress)
    FormMouseDown(static_cast<QMouseEvent*>(event));
  // The press is only observed; the area still gets it.
  return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::FormMouseDown(QMouseEvent* event) {
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  const QWidget* area = clientArea_->viewport();
  const QPoint place = event->position().toPoint();
  // A press with Shift and Ctrl held in the bottom right corner moves Edition on from 0 to 1, 2
  // and back to 0, which changes the next about box. In an area of 800 by 600 it must lie beyond x
  // 750 and y 550.
  if ((event->modifiers() & both) == both && place.x() > area->width() - kEditionCorner &&
      place.y() > area->height() - kEditionCorner)
    Edition = static_cast<uint8_t>((Edition + 1) % kEditionCount);
}

}  // namespace kb::shell
