/*
 * Runs a dialog with two linked lists, cookbooks on the left and the recipes of the current one on
 * the right. Showing it calls FillCookbookList, which merges the registry's open cookbooks with
 * those found on disk and ends in LoadRecipes; a recipe click then fills the Chosen fields. List
 * rows carry their data as "title TAB path" text plus a small integer in the object slot, and
 * cookbook pointers are looked up again by path. A cookbook opened just for listing is held in
 * dialogCookbook_; reject closes it, while OK leaves it open for the caller.
 */
#include "openrec.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <memory>
#include <new>

#include "base/compare.h"
#include "base/guards.h"
#include "base/progress.h"
#include "base/text.h"
#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/registry.h"
#include "platform/qt/qtext.h"
#include "shell/bitmaps.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"

namespace kb::shell {
namespace {

using platform::ToQString;

constexpr int kItemHeight = 16;
// Limits what is drawn of a cookbook title, counted in bytes; the row text itself keeps its full
// length.
constexpr size_t kMaxTitle = 80;

// The whole path after the TAB: a path cut short would name another file.
std::string FileOfLine(std::string_view line) {
  // "Soups TAB /books/soups.kwb" gives "/books/soups.kwb". A line without a TAB gives an empty
  // string, not the title.
  const size_t tab = line.find('\t');
  return tab == std::string_view::npos ? std::string() : std::string(line.substr(tab + 1));
}

// Returns null when the registry has no open document under this file. The call also reports a
// kind, which is not needed here.
engine::TCookbook* OpenOne(const std::string& file) {
  int kind = 0;
  engine::TCookbook* cookbook = nullptr;
  return engine::Documents().FindOpenDocument(file, kind, cookbook) ? cookbook : nullptr;
}

}  // namespace

// Static, so the setting outlives each dialog object and the next one starts with it.
bool TOpenRecipeDlg::IncludeUnopened = false;

// Starts from a copy of the open lines and appends to it, so the open ones stay first and keep
// their order.
std::vector<CookbookLine> CookbookLines(const std::vector<CookbookLine>& openOnes, const std::vector<std::string>& found,
                                        bool includeUnopened, const std::function<bool(const std::string&)>& isOpen) {
  std::vector<CookbookLine> lines = openOnes;
  if (!includeUnopened) return lines;
  for (const std::string& item : found) {
    const size_t tab = item.find('\t');
    // Without a TAB there is no path to open later, so such an item is left out.
    if (tab == std::string::npos) continue;
    bool listed = false;
    // Compares against the growing result, not just the open lines, so an item that occurs twice
    // in `found` is added once.
    for (const CookbookLine& line : lines) listed = listed || SameText(line.text, item);
    // The text comparison misses an open cookbook whose title or path is written differently;
    // asking by path catches it.
    if (listed || isOpen(item.substr(tab + 1))) continue;
    lines.push_back({item, false});
  }
  return lines;
}

TOpenRecipeDlg::TOpenRecipeDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OpenRecipeDlg"));
  setWindowTitle(QStringLiteral("Open Recipe"));
  setFont(controls::FormFont("Arial", 8));
  controls::SetTextColour(this, Qt::black);
  setFixedSize(580, 377);

  Label1 = new QLabel(QStringLiteral("&Cookbooks:"), this);
  Label1->setFont(controls::FormFont("Arial", 8, true));
  controls::PlaceControl(Label1, 8, 8, 120, 16);
  Label2 = new QLabel(QStringLiteral("&Recipes:"), this);
  Label2->setFont(controls::FormFont("Arial", 8, true));
  controls::PlaceControl(Label2, 260, 8, 54, 16);
  NumRecipes = new QLabel(QStringLiteral("0"), this);
  NumRecipes->setObjectName(QStringLiteral("NumRecipes"));
  controls::PlaceControl(NumRecipes, 316, 8, 80, 16);
  CookbookFileNameEd = new QLineEdit(this);
  CookbookFileNameEd->setObjectName(QStringLiteral("CookbookFileNameEd"));
  CookbookFileNameEd->setReadOnly(true);
  CookbookFileNameEd->setEnabled(false);
  CookbookFileNameEd->setFocusPolicy(Qt::NoFocus);
  controls::PlaceControl(CookbookFileNameEd, 8, 28, 245, 21);

  CookbooksBox = new controls::THListBox(this);
  CookbooksBox->setObjectName(QStringLiteral("CookbooksBox"));
  RecipesBox = new controls::THListBox(this);
  RecipesBox->setObjectName(QStringLiteral("RecipesBox"));
  // Both lists are owner-drawn with a fixed row height, which leaves the icon and title of each
  // row to the OnDrawItem handlers set below.
  for (controls::THListBox* list : {CookbooksBox, RecipesBox}) {
    list->SetStyle(controls::lbOwnerDrawFixed);
    list->SetItemHeight(kItemHeight);
  }
  controls::PlaceControl(CookbooksBox, 8, 56, 245, 258);
  controls::PlaceControl(RecipesBox, 260, 56, 305, 258);
  Label1->setBuddy(CookbooksBox);
  RecipeNameEd = new controls::THFFEdit(this);
  RecipeNameEd->setObjectName(QStringLiteral("RecipeNameEd"));
  RecipeNameEd->SetListBox(RecipesBox);
  RecipeNameEd->SetReturn2Tab(false);
  controls::PlaceControl(RecipeNameEd, 260, 28, 305, 21);
  Label2->setBuddy(RecipeNameEd);

  IncludeUnopenedBtn = new QCheckBox(QStringLiteral("&Include Unopened Cookbooks"), this);
  IncludeUnopenedBtn->setObjectName(QStringLiteral("IncludeUnopenedBtn"));
  controls::PlaceControl(IncludeUnopenedBtn, 8, 320, 240, 20);
  bnOk = new QPushButton(QStringLiteral("&Open"), this);
  bnOk->setObjectName(QStringLiteral("bnOk"));
  bnOk->setDefault(true);
  controls::PlaceControl(bnOk, 300, 319, 89, 33);
  CancelBtn = new QPushButton(QStringLiteral("Cance&l"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  controls::PlaceControl(CancelBtn, 395, 318, 89, 33);
  BitBtn1 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  controls::PlaceControl(BitBtn1, 487, 318, 77, 33);
  // In a dialog, a Qt push button with auto-default becomes the default one while it has the
  // focus. Turning that off keeps Enter tied to bnOk.
  for (QPushButton* button : {CancelBtn, BitBtn1}) button->setAutoDefault(false);

  CookbooksBox->OnDrawItem = [this](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                                    unsigned state) { CookbooksBoxDrawItem(sender, canvas, index, rect, state); };
  RecipesBox->OnDrawItem = [this](controls::TCustomHListBox& sender, QPainter& canvas, int index, const QRect& rect,
                                  unsigned state) { RecipesBoxDrawItem(sender, canvas, index, rect, state); };
  connect(CookbooksBox, &controls::TCustomHListBox::Click, this, &TOpenRecipeDlg::CookbooksBoxClick);
  connect(RecipesBox, &controls::TCustomHListBox::Click, this, &TOpenRecipeDlg::RecipesBoxClick);
  // A double click counts as Open only while a valid recipe is chosen; LoadRecipes disables bnOk
  // and RecipesBoxClick enables it.
  connect(RecipesBox, &controls::TCustomHListBox::DblClick, this, [this] {
    if (bnOk->isEnabled()) accept();
  });
  connect(RecipeNameEd, &controls::TCustomFindEdit::Change, this, &TOpenRecipeDlg::RecipeNameEdChange);
  connect(IncludeUnopenedBtn, &QCheckBox::clicked, this, &TOpenRecipeDlg::IncludeUnopenedBtnClick);
  connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &TOpenRecipeDlg::CancelBtnClick);
  connect(BitBtn1, &QPushButton::clicked, this, [] { controls::ShowHelpContext(kHelpContext); });

  openBitmap_ = LoadListBitmap("BSM_OPCBK");
  closedBitmap_ = LoadListBitmap("BSM_CBK");
  recipeBitmap_ = LoadListBitmap("B4");
  pictureBitmap_ = LoadListBitmap("B5");
  controls::CentreOnScreen(this);
}

// Does not close dialogCookbook_: after OK the caller may still be using it through
// ChosenCookbook. Closing on cancel is done in reject.
TOpenRecipeDlg::~TOpenRecipeDlg() = default;

// Call this before the dialog is shown: showEvent and FillCookbookList read addingRecipes_ to
// leave out unopened cookbooks and to pick the control that gets the focus.
void TOpenRecipeDlg::UseForAddingRecipes() {
  addingRecipes_ = true;
  setWindowTitle(QStringLiteral("Add Recipes"));
  bnOk->setText(QStringLiteral("&Add"));
  IncludeUnopenedBtn->hide();
  RecipesBox->SetMultiSelect(true);
  RecipesBox->SetExtendedSelect(true);
  const QRect list = RecipesBox->geometry();
  // QRect::bottom is top + height - 1, hence the + 1. With the list at top 56 and height 258,
  // bottom is 313; moved up to 28 it becomes 313 - 28 + 1 = 286 high, and its lower edge stays
  // put.
  RecipesBox->setGeometry(list.left(), RecipeNameEd->y(), list.width(), list.bottom() - RecipeNameEd->y() + 1);
  RecipeNameEd->hide();
}

void TOpenRecipeDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimised window.
  // Refilling then would throw away the user's choice.
  if (event->spontaneous()) return;
  // setChecked does not emit clicked, so IncludeUnopenedBtnClick does not run and the static flag
  // keeps its value, even in add mode where the box is unchecked.
  IncludeUnopenedBtn->setChecked(IncludeUnopened && !addingRecipes_);
  FillCookbookList();
  if (RecipeNameEd->isVisible())
    RecipeNameEd->setFocus();
  else
    RecipesBox->setFocus();
}

void TOpenRecipeDlg::FillCookbookList() {
  const bool unopened = IncludeUnopened && !addingRecipes_;
  // Must come before FoundCookbooks is read further down. In add mode the search is skipped even
  // if the flag is set.
  if (unopened) SearchForCookbooks(true);
  // The current line is remembered by its text, since Clear drops the selection and the row
  // numbers may shift when the list is rebuilt.
  const std::string remembered =
      CookbooksBox->ItemIndex() >= 0 ? CookbooksBox->Items().Get(CookbooksBox->ItemIndex()) : std::string();
  std::vector<CookbookLine> openOnes;
  engine::TMultFileControl& registry = engine::Documents();
  for (int i = 0; i < registry.DocumentCount(); ++i)
    if (registry.DocumentKind(i) == engine::kCookbookDocument)
      openOnes.push_back({registry.DocumentTitle(i) + "\t" + registry.DocumentFileName(i), true});
  std::vector<std::string> found;
  if (TMainWindow* main = MainWindow())
    for (int i = 0; i < main->FoundCookbooks.Count(); ++i) found.push_back(main->FoundCookbooks.Get(i));
  const std::vector<CookbookLine> lines =
      CookbookLines(openOnes, found, unopened, [](const std::string& file) { return OpenOne(file) != nullptr; });
  CookbooksBox->Items().BeginUpdate();
  CookbooksBox->Clear();
  // The object slot holds 1 for open and 0 for unopened, not a real pointer; CookbooksBoxDrawItem
  // reads it back to choose the icon.
  for (const CookbookLine& line : lines)
    CookbooksBox->Items().AddObject(line.text, reinterpret_cast<void*>(static_cast<intptr_t>(line.open ? 1 : 0)));
  CookbooksBox->Items().EndUpdate();
  // If the remembered line is gone, or there was none, the first row becomes current; an empty
  // list keeps -1, which LoadRecipes shows as zero recipes.
  int current = remembered.empty() ? -1 : CookbooksBox->Items().IndexOf(remembered);
  if (current < 0 && CookbooksBox->Items().Count() > 0) current = 0;
  CookbooksBox->SetItemIndex(current);
  LoadRecipes();
}

// Looks the cookbook up by path on each call instead of keeping a pointer, so one that has been
// closed in the meantime gives null rather than a dangling pointer.
engine::TCookbook* TOpenRecipeDlg::CurrentCookbook() const {
  const int item = CookbooksBox->ItemIndex();
  if (item < 0 || item >= CookbooksBox->Items().Count()) return nullptr;
  return OpenOne(FileOfLine(CookbooksBox->Items().Get(item)));
}

void TOpenRecipeDlg::CloseDialogCookbook() {
  if (dialogCookbook_ == nullptr) return;
  // A cookbook that has gained an owner window is in use outside the dialog, so it is left open
  // and only the dialog's reference to it is dropped.
  if (dialogCookbook_->ownerWindow == nullptr) engine::Documents().CloseDocument(dialogCookbook_);
  dialogCookbook_ = nullptr;
}

void TOpenRecipeDlg::LoadRecipes() {
  ShowHourglass();
  // The list is emptied before the name edit. If clearing the edit raises Change,
  // RecipeNameEdChange then finds no rows and chooses nothing.
  RecipesBox->Clear();
  RecipeNameEd->clear();
  const int item = CookbooksBox->ItemIndex();
  engine::TCookbook* cookbook = nullptr;
  if (item < 0 || item >= CookbooksBox->Items().Count()) {
    NumRecipes->setText(QStringLiteral("0"));
    CookbookFileNameEd->clear();
  } else {
    const std::string file = FileOfLine(CookbooksBox->Items().Get(item));
    CookbookFileNameEd->setText(ToQString(LowerStr(file)));
    cookbook = OpenOne(file);
    // A cookbook opened by an earlier visit to this line is found here too and is reused, not
    // opened a second time.
    if (cookbook == nullptr) {
      // A cookbook found on disk: opened for the listing, unless it is open already.
      CloseDialogCookbook();
      int state = 0;
      cookbook = engine::Documents().OpenCookbook(file, state, true);
      // Closing the previous one first means the dialog holds at most one cookbook of its own. A
      // failed open stores null, so there is nothing to close later.
      dialogCookbook_ = cookbook;
      if (cookbook == nullptr) {
        // A file that cannot be opened loses its line, so it cannot be picked again until the list
        // is refilled.
        CookbooksBox->Items().Delete(item);
        NumRecipes->setText(QStringLiteral("0"));
      }
    }
  }
  if (cookbook != nullptr) {
    NumRecipes->setText(QString::number(cookbook->RecipeCount()));
    RecipesBox->Items().BeginUpdate();
    // Recipe positions run from 1 to RecipeCount. The position goes into the object slot, so a row
    // leads back to its entry without relying on the row number.
    for (int position = 1; position <= cookbook->RecipeCount(); ++position)
      RecipesBox->Items().AddObject(cookbook->Entry(position).title,
                                    reinterpret_cast<void*>(static_cast<intptr_t>(position)));
    RecipesBox->Items().EndUpdate();
  }
  // New rows make the old choice meaningless, so Open stays disabled until a recipe is picked.
  ChosenCookbook = nullptr;
  bnOk->setEnabled(false);
  RestoreCursor();
}

void TOpenRecipeDlg::CookbooksBoxClick() { LoadRecipes(); }

void TOpenRecipeDlg::RecipesBoxClick() {
  // Enabled first, then disabled again on each path below that finds no valid recipe; those paths
  // also reset ChosenCookbook to null, which callers test.
  bnOk->setEnabled(true);
  int item = RecipesBox->ItemIndex();
  // With several chosen the choice stands for the first of them when there is no current one.
  for (int i = 0; item < 0 && RecipesBox->MultiSelect() && i < RecipesBox->Items().Count(); ++i)
    if (RecipesBox->Selected(i)) item = i;
  ChosenCookbook = CurrentCookbook();
  if (ChosenCookbook == nullptr || item < 0 || item >= RecipesBox->Items().Count()) {
    ChosenCookbook = nullptr;
    bnOk->setEnabled(false);
    return;
  }
  ChosenPosition = static_cast<int>(reinterpret_cast<intptr_t>(RecipesBox->Items().GetObject(item)));
  // The position was stored when the list was filled, while the count is read now, so it is
  // checked before Entry is called. 0 is out of range as well.
  if (ChosenPosition < 1 || ChosenPosition > ChosenCookbook->RecipeCount()) {
    ChosenCookbook = nullptr;
    bnOk->setEnabled(false);
    return;
  }
  ChosenRecipeNumber = ChosenCookbook->Entry(ChosenPosition).recipeNumber;
}

// Typing in the edit can move the list's current row, so the choice is taken from that row just as
// for a click. With no current row Open is disabled.
void TOpenRecipeDlg::RecipeNameEdChange() {
  const bool chosen = RecipesBox->Items().Count() > 0 && RecipesBox->ItemIndex() >= 0;
  bnOk->setEnabled(chosen);
  if (chosen) RecipesBoxClick();
}

void TOpenRecipeDlg::IncludeUnopenedBtnClick() {
  // Nothing to do when the box already agrees with the flag; otherwise the flag is flipped and
  // both lists are rebuilt.
  if (IncludeUnopenedBtn->isChecked() == IncludeUnopened) return;
  IncludeUnopened = !IncludeUnopened;
  // Closed before the refill: FillCookbookList takes its open lines from the registry, where the
  // dialog's own cookbook would still count as open.
  CloseDialogCookbook();
  FillCookbookList();
}

void TOpenRecipeDlg::CancelBtnClick() { reject(); }

// Qt also routes Esc and the window's close button through reject, so the cleanup is here rather
// than in CancelBtnClick. The rows go first because painting a recipe row looks up its cookbook.
void TOpenRecipeDlg::reject() {
  RecipesBox->Clear();
  CookbooksBox->Clear();
  CloseDialogCookbook();
  QDialog::reject();
}

std::vector<std::string> TOpenRecipeDlg::SelectedTitles() const {
  std::vector<std::string> titles;
  for (int i = 0; i < RecipesBox->Items().Count(); ++i)
    if (RecipesBox->Selected(i)) titles.push_back(RecipesBox->Items().Get(i));
  return titles;
}

std::string TOpenRecipeDlg::CookbookLineText() const {
  const int item = CookbooksBox->ItemIndex();
  return item >= 0 && item < CookbooksBox->Items().Count() ? CookbooksBox->Items().Get(item) : std::string();
}

void TOpenRecipeDlg::CookbooksBoxDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index,
                                          const QRect& rect, unsigned) {
  canvas.fillRect(rect, canvas.brush());
  if (index < 0 || index >= sender.Items().Count()) return;
  // An index past the end gets just the background painted; a valid row's slot is compared with
  // the 1 stored by FillCookbookList.
  const bool open = reinterpret_cast<intptr_t>(sender.Items().GetObject(index)) == 1;
  const int width = DrawListBitmap(canvas, rect.left() + 2, rect.top() + 1, open ? openBitmap_ : closedBitmap_);
  const std::string line = sender.Items().Get(index);
  // Draws the part before the TAB, at most 80 bytes: a TAB at 5 gives 5 bytes, and one at 120
  // gives 80. Without a TAB, find returns npos and the limit alone applies.
  canvas.drawText(rect.adjusted(width + 8, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                  ToQString(line.substr(0, std::min<size_t>(line.find('\t'), kMaxTitle))));
}

void TOpenRecipeDlg::RecipesBoxDrawItem(controls::TCustomHListBox& sender, QPainter& canvas, int index,
                                        const QRect& rect, unsigned) {
  canvas.fillRect(rect, canvas.brush());
  engine::TCookbook* cookbook = CurrentCookbook();
  if (cookbook == nullptr || index < 0 || index >= sender.Items().Count()) return;
  // Title and picture flag come from the cookbook's entry, reached through the stored position;
  // the row text is not used for drawing.
  const int position = static_cast<int>(reinterpret_cast<intptr_t>(sender.Items().GetObject(index)));
  if (position < 1 || position > cookbook->RecipeCount()) return;
  const engine::RecipeIndexEntry& entry = cookbook->Entry(position);
  const int width =
      DrawListBitmap(canvas, rect.left() + 2, rect.top() + 1, entry.hasPicture != 0 ? pictureBitmap_ : recipeBitmap_);
  canvas.drawText(rect.adjusted(width + 8, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQString(entry.title));
}

void OpenRecipeClick() {
  // CheckMemory returning true means stop, the opposite sense of CheckProgramDisk.
  if (!CheckProgramDisk() || CheckMemory(0)) return;
  std::unique_ptr<TOpenRecipeDlg> dialog;
  try {
    dialog = std::make_unique<TOpenRecipeDlg>(MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return;
  }
  // OK alone is not enough: the choice may be null. Accepting does not close the dialog's
  // cookbook, so the pointer still holds when the recipe window is opened.
  if (dialog->exec() == QDialog::Accepted && dialog->ChosenCookbook != nullptr)
    OpenRecipeInWindow(dialog->ChosenCookbook, dialog->ChosenRecipeNumber, dialog->ChosenPosition);
}

}  // namespace kb::shell
