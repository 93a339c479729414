/*
 * Keeps references to recipes gathered from cookbooks and shows them in a list window, where they
 * can be opened, removed from the list or deleted from their cookbooks. The entries live in gData,
 * from CreateRecipeClipboardData to FreeRecipeClipboardData, and outlast the window, which is made
 * on demand and found through gWindow. The list box holds one blank row per entry and painting
 * fetches the text by row index, so rows and entries must change together. Cookbook windows reach
 * the data through the ClipboardSide adapter. Adding starts with BeginAdd, followed by AddRecipe
 * for each title.
 */
#include "rclipbrd.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <filesystem>
#include <map>
#include <memory>

#include "base/bits.h"
#include "base/compare.h"
#include "base/guards.h"
#include "base/messages.h"
#include "base/progress.h"
#include "controls/dialogs/formkit.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "platform/filelookup.h"
#include "platform/progfolder.h"
#include "platform/qt/qtext.h"
#include "shell/bitmaps.h"
#include "shell/cbkwind.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/rclipside.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;
using platform::ToQString;

constexpr int kClientWidth = 495;
constexpr int kClientHeight = 332;
constexpr int kItemHeight = 16;
// A stored width or height counts only when it is greater than this.
constexpr int kMinimumStoredSize = 100;
// The upper bound given to WriteIndex, the largest signed 16-bit value.
constexpr int kWholeIndex = 32767;

// The one clipboard window, or null. Closing, destroying or freeing the window clears it, so it
// must be tested before each use.
TRecipeClipboard* gWindow = nullptr;

// The side the cookbook windows see.
class ClipboardSide : public RecipeClipboardSide {
 public:
  explicit ClipboardSide(TRClipboardData& data) : data_(data) {}

  // Asks the data directly, so it also answers while no clipboard window is open.
  bool HoldsRecipe(std::string_view title, const std::string& cookbookFile) override {
    int index = 0;
    return data_.FindEntry(title, cookbookFile, index);
  }

  // Opens or raises the clipboard window and adds the recipes at these positions, which count from
  // 1. The loop stops at the first position out of range or the first title refused; those added
  // before it stay.
  void AddRecipes(engine::TCookbook& cookbook, const std::vector<int>& positions) override {
    TRecipeClipboard* window = ShowRecipeClipboardWindow();
    if (window == nullptr) return;
    window->BeginAdd(static_cast<int>(positions.size()), cookbook);
    for (const int position : positions)
      if (position < 1 || position > cookbook.RecipeCount() || !window->AddRecipe(cookbook.Entry(position).title))
        break;
    // AddRecipe refills the list only when no additions are pending, so this call covers a loop
    // that stopped early.
    window->FillList();
    RefreshCookbookRecipeLists();
  }

  bool IsClipboardList(const QObject* source) override {
    return gWindow != nullptr && source == static_cast<const QObject*>(gWindow->RecipeBox);
  }

  // Groups the lines by cookbook number, in the order in which each number first appears. Lines
  // with numbers 3, 1, 3 give two groups: 3 with two titles, then 1 with one.
  std::vector<CookbookLines> LinesToCopy(bool all) override {
    std::vector<CookbookLines> groups;
    if (gWindow == nullptr) return groups;
    std::map<int, size_t> byNumber;
    for (int line = 0; line < gWindow->RecipeBox->Items().Count(); ++line) {
      if (!all && !gWindow->RecipeBox->Selected(line)) continue;
      const ClipboardItem item = gWindow->GetItem(line);
      if (item.number < 0) continue;
      // groups.size() is read before the new group is appended, so it is exactly the index that
      // group will get. For a number already known, the stored index is kept.
      auto [place, added] = byNumber.try_emplace(item.number, groups.size());
      if (added) groups.push_back({item.number, item.cookbookTitle, item.cookbookFile, {}});
      groups[place->second].recipeTitles.push_back(item.title);
    }
    return groups;
  }

  void UpdateCookbook(int number, const std::string& title, const std::string& file) override {
    data_.UpdateCookbook(number, title, file);
  }

 private:
  TRClipboardData& data_;
};

// gSide refers to the object gData owns, so it is created after it and released before it.
std::unique_ptr<TRClipboardData> gData;
std::unique_ptr<ClipboardSide> gSide;

// Prefers a file already there under any letter case, so that on a case-sensitive file system
// saving replaces it and does not create a second file beside it.
fs::path ClipboardFile() {
  const fs::path folder = platform::ProgramFolder();
  const fs::path existing = platform::FindFileNoCase(folder, kRecipeClipboardFile);
  return existing.empty() ? folder / kRecipeClipboardFile : existing;
}

// Discards the window showing this recipe, if there is one, without saving its edits. Deleting the
// sub-window also deletes the widget inside it, so only one of the two may be deleted.
void CloseRecipeWindowOf(engine::TCookbook& cookbook, int number) {
  RecipeWindowLink* window = FindRecipeWindow(&cookbook, number);
  if (window == nullptr) return;
  window->MarkUnmodified();
  auto* widget = dynamic_cast<QWidget*>(window);
  if (auto* subWindow = qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
    delete subWindow;
  else
    delete widget;
}

}  // namespace

// --- Plain decisions --------------------------------------------------------------------------

std::string ClipboardStatus(int selected, int listed) {
  return std::to_string(selected) + " recipes selected of " + std::to_string(listed) + " listed";
}

// Works from the right edge inwards. A width of 495 puts Open at 495 - 81 - 4 = 410 and Remove at
// 410 - 101 - 4 = 305, leaving 305 - 6 - 4 = 295 for the bevel and 287 for the label. The list is
// measured from the outer width: 507 gives 507 - 5 - 12 = 490. The bevel never gets narrower than
// 50, even where the buttons then overlap it.
ClipboardLayout LayOutRecipeClipboard(int width, int height, int outerWidth) {
  constexpr int kOpenWidth = 81;
  constexpr int kRemoveWidth = 101;
  constexpr int kBevelLeft = 6;
  constexpr int kListLeft = 5;
  constexpr int kListTop = 37;
  ClipboardLayout layout;
  layout.openLeft = width - kOpenWidth - 4;
  layout.removeLeft = layout.openLeft - kRemoveWidth - 4;
  layout.bevelWidth = std::max(50, layout.removeLeft - kBevelLeft - 4);
  layout.labelWidth = layout.bevelWidth - 8;
  layout.listWidth = outerWidth - kListLeft - 12;
  layout.listHeight = height - kListTop - 4;
  return layout;
}

// An open or existing cookbook keeps its recorded path. Otherwise the cookbooks found by a search
// are consulted, and moved is set only when one of them is taken. On false, path must not be used.
bool ResolveRecordedCookbook(const std::string& file, bool isOpen, bool exists, const THStrings& found,
                             std::string& path, bool& moved) {
  moved = false;
  if (isOpen || exists) {
    path = file;
    return true;
  }
  // Only a cookbook of the recorded file name stands for it, never one that merely shares its title.
  if (!FindMovedCookbook(found, {}, file, path)) return false;
  moved = true;
  return true;
}

// --- The window -------------------------------------------------------------------------------

TRecipeClipboard::TRecipeClipboard(TRClipboardData& data, QWidget* parent) : QWidget(parent), data_(data) {
  setObjectName(QStringLiteral("RecipeClipboard"));
  setWindowTitle(QStringLiteral("Recipe Clipboard"));
  setFont(controls::FormFont("Arial", 8));
  controls::SetTextColour(this, Qt::black);
  resize(kClientWidth, kClientHeight);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  controls::PlaceControl(Bevel1, 6, 4, 233, 30);
  lbListed = new QLabel(this);
  lbListed->setObjectName(QStringLiteral("lbListed"));
  lbListed->setFont(controls::FormFont("Arial", 8, true));
  controls::PlaceControl(lbListed, 10, 9, 225, 13);
  RemoveBtn = new QPushButton(QStringLiteral("&Remove"), this);
  RemoveBtn->setObjectName(QStringLiteral("RemoveBtn"));
  controls::PlaceControl(RemoveBtn, 300, 4, 101, 30);
  OpenBtn = new QPushButton(QStringLiteral("&Open"), this);
  OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
  controls::PlaceControl(OpenBtn, 408, 4, 81, 30);
  for (QPushButton* button : {RemoveBtn, OpenBtn}) button->setAutoDefault(false);

  RecipeBox = new controls::THListBox(this);
  RecipeBox->setObjectName(QStringLiteral("RecipeBox"));
  RecipeBox->SetStyle(controls::lbOwnerDrawFixed);
  RecipeBox->SetItemHeight(kItemHeight);
  RecipeBox->SetMultiSelect(true);
  RecipeBox->SetExtendedSelect(true);
  RecipeBox->SetDragMode(controls::dmAutomatic);
  // Both objects are watched because key events reach the list box itself, while mouse events
  // reach its viewport.
  RecipeBox->installEventFilter(this);
  RecipeBox->viewport()->installEventFilter(this);
  controls::PlaceControl(RecipeBox, 5, 37, 485, 289);

  RecipeBox->OnDrawItem = [this](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                                 unsigned state) { RecipeBoxDrawItem(sender, canvas, index, rect, state); };
  // Accepts only drags that start in the recipe list of a cookbook window, not those from another
  // control of that window.
  RecipeBox->OnDragOver = [](controls::TCustomHListBox&, QObject* source, int, int, controls::TDragState,
                             bool& accept) {
    const TCookbookWindow* owner = CookbookWindowOf(source);
    accept = owner != nullptr && source == owner->RecipeBox;
  };
  RecipeBox->SetOnDragDrop([this](controls::TCustomHListBox& sender, QObject* source, int x, int y) {
    RecipeBoxDragDrop(sender, source, x, y);
  });
  connect(RecipeBox, &controls::TCustomHListBox::Click, this, &TRecipeClipboard::ShowStatus);
  connect(RecipeBox, &controls::TCustomHListBox::DblClick, this, &TRecipeClipboard::OpenBtnClick);
  connect(OpenBtn, &QPushButton::clicked, this, &TRecipeClipboard::OpenBtnClick);
  connect(RemoveBtn, &QPushButton::clicked, this, &TRecipeClipboard::RemoveBtnClick);
  // Comes last because it fills the list and updates the label and both buttons, which must exist
  // by then.
  FormCreate();
}

// Covers a window that is destroyed without having been closed; gWindow is cleared only if it
// still points here.
TRecipeClipboard::~TRecipeClipboard() {
  closing_ = true;
  if (gWindow == this) gWindow = nullptr;
}

void TRecipeClipboard::FormCreate() {
  itemBitmap_ = LoadListBitmap("B8");
  closing_ = false;
  FillList();
}

// Restores the stored place on the first show only. Events from the window system, such as
// restoring a minimized program, do not count as that first show.
void TRecipeClipboard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_ || event->spontaneous()) return;
  placed_ = true;
  auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (subWindow == nullptr) return;
  const engine::SettingsRecord& settings = engine::Settings();
  // The size needs both values above the minimum, the position only the width. A stored 495 by 90
  // therefore keeps the default size but still moves the window.
  if (settings.clipboardWidth > kMinimumStoredSize && settings.clipboardHeight > kMinimumStoredSize)
    subWindow->resize(settings.clipboardWidth, settings.clipboardHeight);
  if (settings.clipboardWidth > kMinimumStoredSize) subWindow->move(settings.clipboardLeft, settings.clipboardTop);
}

void TRecipeClipboard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TRecipeClipboard::FormResize() {
  const auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
  // Without a sub-window the frame is taken as 12 wider than the content, the same 12 the layout
  // subtracts again for the list.
  const int outerWidth = subWindow != nullptr ? subWindow->width() : width() + 12;
  const ClipboardLayout layout = LayOutRecipeClipboard(width(), height(), outerWidth);
  OpenBtn->move(layout.openLeft, OpenBtn->y());
  RemoveBtn->move(layout.removeLeft, RemoveBtn->y());
  Bevel1->resize(layout.bevelWidth, Bevel1->height());
  lbListed->resize(layout.labelWidth, lbListed->height());
  RecipeBox->resize(std::max(layout.listWidth, 20), std::max(layout.listHeight, 20));
}

// Saves the place into the settings record in memory; nothing is written to disk here. A minimized
// or maximized window is skipped, so the last normal size and position remain.
void TRecipeClipboard::StorePlace() {
  const auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (subWindow == nullptr || subWindow->isMinimized() || subWindow->isMaximized()) return;
  engine::SettingsRecord& settings = engine::Settings();
  settings.clipboardWidth = static_cast<int16_t>(subWindow->width());
  settings.clipboardHeight = static_cast<int16_t>(subWindow->height());
  settings.clipboardLeft = static_cast<int16_t>(subWindow->x());
  settings.clipboardTop = static_cast<int16_t>(subWindow->y());
}

void TRecipeClipboard::closeEvent(QCloseEvent* event) {
  // Set first so that any repaint during closing draws nothing.
  closing_ = true;
  StorePlace();
  if (gWindow == this) gWindow = nullptr;
  event->accept();
  // Queued, so the menu pass runs from the event loop after this close event has been handled, not
  // in the middle of it.
  if (TMainWindow* main = MainWindow()) QMetaObject::invokeMethod(main, &TMainWindow::UpdateMenuState, Qt::QueuedConnection);
}

void TRecipeClipboard::FillMenuContext(MenuContext& context) const {
  context.listNotEmpty = RecipeBox->Items().Count() > 0;
  context.hasSelection = RecipeBox->SelCount() > 0;
}

// A line out of range gives a default item, and an entry without a tab gives only its raw text.
// Callers test for a negative number before they use the other fields.
ClipboardItem TRecipeClipboard::GetItem(int line) const {
  ClipboardItem item;
  if (line < 0 || line >= data_.Entries.Count()) return item;
  item.entry = data_.Entries.Get(line);
  if (item.entry.find('\t') == std::string::npos) return item;
  item.number = EntryCookbookNumber(item.entry);
  item.title = EntryTitle(item.entry);
  item.cookbookTitle = data_.GetCookbookTitle(item.number);
  item.cookbookFile = data_.GetCookbookFile(item.number);
  return item;
}

// Returns the selected lines in ascending order. The smaller of the two counts bounds the loop, so
// each line returned is valid in both the list and the entries.
std::vector<int> TRecipeClipboard::SelectedLines() const {
  std::vector<int> lines;
  const int count = std::min(RecipeBox->Items().Count(), data_.Entries.Count());
  for (int line = 0; line < count; ++line)
    if (RecipeBox->Selected(line)) lines.push_back(line);
  return lines;
}

std::vector<ClipboardItem> TRecipeClipboard::SelectedItems() const {
  std::vector<ClipboardItem> items;
  for (const int line : SelectedLines()) items.push_back(GetItem(line));
  return items;
}

void TRecipeClipboard::BeginAdd(int count, const engine::TCookbook& cookbook) {
  data_.BeginAdd(count, cookbook.Title(), cookbook.FileName());
}

// Refills the list once no additions are pending, not after each recipe. BeginAdd must come first,
// since it gives the data the count and the cookbook that the titles belong to.
bool TRecipeClipboard::AddRecipe(std::string_view title) {
  const bool added = data_.AddRecipe(title);
  if (data_.PendingCount == 0) FillList();
  return added;
}

// Adds empty rows on purpose: RecipeBoxDrawItem takes the text from the entries. Rebuilding the
// rows drops the selection, hence the status update at the end.
void TRecipeClipboard::FillList() {
  RecipeBox->Items().BeginUpdate();
  RecipeBox->Clear();
  for (int i = 0; i < data_.Entries.Count(); ++i) RecipeBox->Items().Add(std::string_view());
  RecipeBox->Items().EndUpdate();
  ShowStatus();
}

// Does more than show the count: it enables the buttons, lets the data forget its cookbooks when
// the list has no rows, and runs the menu pass. Call it only when rows and entries agree, not
// halfway through a refill.
void TRecipeClipboard::ShowStatus() {
  const int selected = RecipeBox->SelCount();
  lbListed->setText(ToQString(ClipboardStatus(selected, RecipeBox->Items().Count())));
  OpenBtn->setEnabled(selected > 0);
  RemoveBtn->setEnabled(selected > 0);
  if (RecipeBox->Items().Count() == 0) data_.ForgetCookbooksWhenEmpty();
  if (TMainWindow* main = MainWindow()) main->UpdateMenuState();
}

void TRecipeClipboard::SelectAll() {
  const int count = RecipeBox->Items().Count();
  for (int i = 0; i < count; ++i) RecipeBox->SetSelected(i, true);
  ShowStatus();
}

void TRecipeClipboard::ClearAll() {
  data_.ClearAll();
  FillList();
}

void TRecipeClipboard::RecipeBoxDrawItem(controls::TCustomHListBox&, QPainter& canvas, int index, const QRect& rect,
                                         unsigned) {
  // A repaint can arrive during closing or while the row count is ahead of the entries; such rows
  // are not drawn.
  if (closing_ || index < 0 || index >= data_.Entries.Count()) return;
  canvas.fillRect(rect, canvas.brush());
  const std::string entry = data_.Entries.Get(index);
  // An entry without a tab has no title or cookbook to show, so its row stays blank.
  if (entry.find('\t') == std::string::npos) return;
  const int width = DrawListBitmap(canvas, rect.left() + 2, rect.top() + 1, itemBitmap_);
  const std::string text =
      EntryTitle(entry) + "  (" + data_.GetCookbookTitle(EntryCookbookNumber(entry)) + ")";
  canvas.drawText(rect.adjusted(width + 6, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQString(text));
}

// Repeats the test made while dragging, then follows the same steps as ClipboardSide::AddRecipes:
// announce the count, add until one is refused, refill, and repaint the cookbook lists.
void TRecipeClipboard::RecipeBoxDragDrop(controls::TCustomHListBox&, QObject* source, int, int) {
  TCookbookWindow* owner = CookbookWindowOf(source);
  if (owner == nullptr || source != owner->RecipeBox) return;
  engine::TCookbook& cookbook = *owner->Cookbook();
  const std::vector<int> recipeSlots = owner->SelectedSlots();
  BeginAdd(static_cast<int>(recipeSlots.size()), cookbook);
  for (const int slot : recipeSlots)
    if (!AddRecipe(cookbook.Entry(slot).title)) break;
  FillList();
  RefreshCookbookRecipeLists();
}

bool TRecipeClipboard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RecipeBox && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      DeleteClipboardRecipes();
      // Returning true keeps the Delete key from the list box.
      return true;
    }
  } else if (watched == RecipeBox && event->type() == QEvent::KeyRelease) {
    // Keys can move or extend the selection, so the count and the buttons are brought up to date
    // on release.
    ShowStatus();
  } else if (watched == RecipeBox->viewport()) {
    // The filter sees the press before the list does. With the multiple-drag preference on,
    // automatic dragging is off while the button is down, so moving the mouse can extend the
    // selection; the release turns it on again.
    if (event->type() == QEvent::MouseButtonPress)
      RecipeBox->SetDragMode(engine::Settings().multipleDrag ? controls::dmManual : controls::dmAutomatic);
    else if (event->type() == QEvent::MouseButtonRelease)
      RecipeBox->SetDragMode(controls::dmAutomatic);
  }
  return QWidget::eventFilter(watched, event);
}

// --- Commands ---------------------------------------------------------------------------------

void TRecipeClipboard::OpenBtnClick() {
  for (const ClipboardItem& item : SelectedItems()) {
    if (item.number < 0) continue;
    engine::TCookbook* cookbook = LocateAndOpenCookbook(item.cookbookTitle, item.cookbookFile, true, true);
    // A cookbook that cannot be opened skips just this recipe, whereas a recipe that fails to open
    // ends the whole loop.
    if (cookbook == nullptr) continue;
    // The cookbook may have been found at another path. Recording it first makes the lookup on the
    // next line return the current file.
    data_.UpdateCookbook(item.number, cookbook->Title(), cookbook->FileName());
    if (!OpenRecipeByTitle(item.title, data_.GetCookbookFile(item.number))) break;
  }
}

// Takes the recipes off the clipboard only; their cookbooks are not changed.
void TRecipeClipboard::RemoveBtnClick() {
  ShowHourglass();
  const std::vector<int> lines = SelectedLines();
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    data_.DeleteEntry(*line);
    RecipeBox->Items().Delete(*line);
  }
  RefreshCookbookRecipeLists();
  RestoreCursor();
  ShowStatus();
  RecipeBox->setFocus();
}

// Deletes the selected recipes from the cookbooks themselves, unlike RemoveBtnClick. It first
// locates the files, then asks once, then works through the cookbooks, and removes the handled
// clipboard entries at the end.
void TRecipeClipboard::DeleteClipboardRecipes() {
  const std::vector<int> lines = SelectedLines();
  const int count = static_cast<int>(lines.size());
  if (count == 0) return;

  // Each recorded cookbook file is looked for before anything is asked or deleted.
  struct Target {
    std::string path;
    bool found = false;
    bool moved = false;
  };
  // Keyed by the recorded file name, so a cookbook with several selected recipes is looked for
  // once.
  std::map<std::string, Target> targets;
  std::string movedNotes;
  TMainWindow* main = MainWindow();
  engine::TMultFileControl& registry = engine::Documents();
  for (const int line : lines) {
    const ClipboardItem item = GetItem(line);
    if (item.number < 0 || targets.contains(item.cookbookFile)) continue;
    int kind = 0;
    engine::TCookbook* open = nullptr;
    const bool isOpen = registry.FindOpenDocument(item.cookbookFile, kind, open);
    std::error_code error;
    // The error code overload makes an unreadable path count as missing and does not throw.
    const bool exists = !isOpen && !item.cookbookFile.empty() &&
                        fs::is_regular_file(platform::FindPathNoCase(item.cookbookFile), error);
    // The search runs only for a file neither open nor on disk, before the found cookbooks are
    // consulted below.
    if (!isOpen && !exists) SearchForCookbooks(true);
    Target target;
    static const THStringList kNone;
    target.found = ResolveRecordedCookbook(item.cookbookFile, isOpen, exists,
                                           main != nullptr ? static_cast<const THStrings&>(main->FoundCookbooks) : kNone,
                                           target.path, target.moved);
    if (target.moved) movedNotes += "\r\n" + item.cookbookFile + " was found as " + target.path + ".";
    targets.emplace(item.cookbookFile, target);
  }

  const std::string selected = std::to_string(count) + " recipe(s)";
  // Any answer but Yes, including closing the box, returns before a cookbook or an entry has been
  // changed.
  if (platform::Messages().ShowDialog(platform::DialogType::Confirmation,
                                      "You have selected " + selected + "\r\n" +
                                          "to be PERMANENTLY delete from cookbook(s)." + movedNotes + "\r\n" +
                                          "Do you wish to proceed?",
                                      platform::mbYes | platform::mbNo) != platform::mrYes)
    return;

  ShowProgress(MainWindow(), "Deleting " + selected + "...", true, true);
  // One bit per clipboard entry, set once its line has been dealt with. The entries themselves
  // stay until after the loops, because removing them earlier would shift the line numbers still
  // in use.
  TBits done;
  done.SetSize(data_.Entries.Count());
  int doneCount = 0;
  bool cancelled = false;
  for (auto i = lines.rbegin(); i != lines.rend() && !cancelled; ++i) {
    if (done.GetBit(*i)) continue;
    const ClipboardItem first = GetItem(*i);
    const auto target = targets.find(first.cookbookFile);
    engine::TCookbook* cookbook = nullptr;
    bool opened = false;
    if (target != targets.end() && target->second.found) {
      int kind = 0;
      if (!registry.FindOpenDocument(target->second.path, kind, cookbook)) {
        int state = 0;
        cookbook = registry.OpenCookbook(target->second.path, state, true);
        // Remembers that this method opened the cookbook, so that one the user already had open is
        // not closed afterwards.
        opened = cookbook != nullptr;
      }
    }
    for (auto j = i; j != lines.rend(); ++j) {
      if (done.GetBit(*j)) continue;
      const ClipboardItem item = GetItem(*j);
      if (!SameText(item.cookbookFile, first.cookbookFile)) continue;
      if (cookbook != nullptr && item.number >= 0) {
        data_.UpdateCookbook(item.number, cookbook->Title(), cookbook->FileName());
        int number = 0;
        int position = -1;
        if (cookbook->FindRecipe(item.entry, -1, number, position)) {
          // The window goes first, so none is left showing a recipe that no longer exists.
          CloseRecipeWindowOf(*cookbook, number);
          cookbook->DeleteRecipe(0, position, true);
        }
      }
      done.SetBit(*j, true);
      // Adding half the count rounds to the nearest percent: with 3 recipes the steps are 101 / 3
      // = 33, 201 / 3 = 67 and 301 / 3 = 100.
      SetProgressPercent((++doneCount * 100 + count / 2) / count);
      if (ProgressCancelled()) {
        // Stops both loops, but the current cookbook still gets its index written below and the
        // lines already handled still leave the clipboard.
        cancelled = true;
        break;
      }
    }
    if (cookbook != nullptr) {
      // Written once per group of recipes, and before the cookbook may be closed.
      cookbook->WriteIndex(1, kWholeIndex);
      if (TCookbookWindow* window = FindCookbookWindow(kCookbookWindow, cookbook)) window->RefreshCookbookWindow();
      if (opened) registry.CloseDocument(cookbook);
    }
  }
  // Runs downwards so that a deletion does not move entries not yet visited, and deletes row and
  // entry as a pair.
  for (int line = data_.Entries.Count() - 1; line >= 0; --line) {
    if (!done.GetBit(line)) continue;
    data_.DeleteEntry(line);
    RecipeBox->Items().Delete(line);
  }
  HideProgress();
  RefreshCookbookRecipeLists();
  ShowStatus();
}

// --- The one clipboard ------------------------------------------------------------------------

void CreateRecipeClipboardData() {
  gData = std::make_unique<TRClipboardData>();
  gData->Read(ClipboardFile());
  gSide = std::make_unique<ClipboardSide>(*gData);
  // Installed last, when the data has been read and the adapter is complete.
  InstallRecipeClipboard(gSide.get());
}

// The window must go before the data, because it holds a reference to it. Without any data there
// is nothing more to do, so a second call is harmless.
void FreeRecipeClipboardData() {
  if (gWindow != nullptr) {
    // Closing the window clears gWindow, so the pointer is kept here for the deletion. The close
    // is still needed, as it stores the window's place.
    TRecipeClipboard* window = gWindow;
    window->close();
    gWindow = nullptr;
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
      delete subWindow;
    else
      delete window;
  }
  if (!gData) return;
  // An adapter installed by someone else is left alone.
  if (InstalledRecipeClipboard() == gSide.get()) InstallRecipeClipboard(nullptr);
  // The file is written only if the clipboard changed and the program disk check succeeds.
  if (gData->Modified && CheckProgramDisk()) gData->Write(ClipboardFile());
  gSide.reset();
  gData.reset();
}

TRClipboardData* RecipeClipboardData() { return gData.get(); }

// Null while no window is open; unlike GetRecipeClipboardWindow it does not create one.
TRecipeClipboard* RecipeClipboardWindow() { return gWindow; }

// Returns the existing window or makes one. Null when the data has not been created, there is no
// main window, or memory runs out.
TRecipeClipboard* GetRecipeClipboardWindow() {
  if (gWindow != nullptr) return gWindow;
  TMainWindow* main = MainWindow();
  if (!gData || main == nullptr) return nullptr;
  try {
    auto* window = new TRecipeClipboard(*gData);
    // Set before the window is added, so code that asks for the clipboard window during that call
    // finds this one and does not make a second.
    gWindow = window;
    main->AddDocumentWindow(window);
  } catch (const std::bad_alloc&) {
    gWindow = nullptr;
    LowResourcesMessage();
  }
  return gWindow;
}

// Also restores a minimized window and brings it to the front; null has the same causes as in
// GetRecipeClipboardWindow.
TRecipeClipboard* ShowRecipeClipboardWindow() {
  TRecipeClipboard* window = GetRecipeClipboardWindow();
  if (window == nullptr) return nullptr;
  if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    if (subWindow->isMinimized()) subWindow->showNormal();
    if (TMainWindow* main = MainWindow()) main->ClientArea()->setActiveSubWindow(subWindow);
    subWindow->raise();
  }
  return window;
}

// Only repaints the recipe lists of the open cookbook windows; their rows and selection stay as
// they are.
void RefreshCookbookRecipeLists() {
  for (QWidget* widget : DocumentWidgets())
    if (auto* window = dynamic_cast<TCookbookWindow*>(widget)) window->RecipeBox->viewport()->update();
}

}  // namespace kb::shell
