// The Search button of the search dialog: the walk over the chosen cookbooks, the test of every
// recipe and the change of the recipe clipboard.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "base/messages.h"
#include "base/progress.h"
#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "engine/registry.h"
#include "shell/mainwind.h"
#include "shell/rclipbrd.h"
#include "shell/searchrules.h"
#include "shell/srchrec.h"

namespace kb::shell {
namespace {

// Within a cookbook, the gauge moves and a cancel is noticed only at every 16th recipe and at the
// last one.
constexpr int kGaugeStep = 16;
constexpr char kNothingFound[] = "No new recipes found that satisfied this search criteria.";

// Takes the registered cookbook of `file`, or opens it as the one the search opened.
engine::TCookbook* TakeOrOpen(const std::string& file, engine::TCookbook*& opened) {
  // `opened` is set only when the search itself opens the file. A cookbook that was already
  // registered leaves it alone, so CloseOpened cannot close a document that is in use elsewhere.
  engine::TMultFileControl& registry = engine::Documents();
  int kind = 0;
  engine::TCookbook* cookbook = nullptr;
  if (registry.FindOpenDocument(file, kind, cookbook) && cookbook != nullptr) return cookbook;
  int state = 0;
  opened = registry.OpenCookbook(file, state, true);
  return opened;
}

// Clearing the pointer makes a second call harmless. NextSearchCookbook closes the previous
// cookbook here, and SearchBtClick calls it once more after its loop, since a cancelled walk can
// leave one open.
void CloseOpened(engine::TCookbook*& opened) {
  if (opened != nullptr) engine::Documents().CloseDocument(opened);
  opened = nullptr;
}

}  // namespace

// Each call goes on from `position` and gives one cookbook, or null at the end of the walk. What
// `position` counts depends on the choice in the box (registry documents, found cookbooks or box
// items), so it must start at 0 and be kept between calls. The next call may close the cookbook
// given before, so its pointer must not be used after that.
engine::TCookbook* TSearchRecipes::NextSearchCookbook(int& position, engine::TCookbook*& opened) {
  engine::TMultFileControl& registry = engine::Documents();
  const int choice = CookbookBox->currentIndex();
  if (choice == kAllOpenCookbooks) {
    for (; position < registry.DocumentCount(); ++position)
      if (registry.DocumentKind(position) == engine::kCookbookDocument && registry.DocumentObject(position) != nullptr)
        return registry.DocumentObject(position++);
    return nullptr;
  }
  CloseOpened(opened);
  if (choice == kAllAvailableCookbooks) {
    TMainWindow* main = MainWindow();
    // A cookbook that cannot be opened is passed over (the open says why); the others are searched.
    while (main != nullptr && position < main->FoundCookbooks.Count()) {
      const std::string item = main->FoundCookbooks.Get(position++);
      const size_t tab = item.find('\t');
      if (tab == std::string::npos) continue;
      if (engine::TCookbook* cookbook = TakeOrOpen(item.substr(tab + 1), opened)) return cookbook;
    }
    return nullptr;
  }
  // Box items from kFirstCookbookItem on match cookbookFiles_ from 0, so the walk starts behind
  // the choices ahead of them.
  if (position == 0) position = kFirstCookbookItem;
  for (; position < CookbookBox->count(); ++position) {
    const QString text = CookbookBox->itemText(position);
    const size_t file = static_cast<size_t>(position - kFirstCookbookItem);
    if (text.isEmpty() || text[0] == QLatin1Char(' ') || file >= cookbookFiles_.size()) continue;
    ++position;
    if (engine::TCookbook* cookbook = TakeOrOpen(cookbookFiles_[file], opened)) return cookbook;
  }
  return nullptr;
}

void TSearchRecipes::SearchBtClick() {
  if (AddLineBt->isEnabled()) AddLineBtClick();
  if (SearchList->Items().Count() == 0) return;
  TRecipeClipboard* clipboard = GetRecipeClipboardWindow();
  if (clipboard == nullptr) return;
  TRClipboardData& data = clipboard->Data();
  RecipeMatcher matcher(ReadCriteria(Lines()), AllOfThese->isChecked());
  bool changed = false;
  engine::TCookbook* opened = nullptr;
  ShowProgress(MainWindow(), "", true, true);
  int position = 0;
  bool cancelled = false;
  while (!cancelled) {
    engine::TCookbook* cookbook = NextSearchCookbook(position, opened);
    // A search within the clipboard only removes entries, so a cookbook whose file is not in the
    // clipboard is passed over before its recipes are tested.
    while (cookbook != nullptr && SearchClip->isChecked() && !data.HasCookbookFile(cookbook->FileName()))
      cookbook = NextSearchCookbook(position, opened);
    if (cookbook == nullptr || (cancelled = ProgressCancelled())) break;
    SetProgressText("Searching Cookbook\r\n" + cookbook->Title());
    SetProgressPercent(0);
    const int count = cookbook->RecipeCount();
    std::vector<bool> marks(static_cast<size_t>(count) + 1, false);
    int marked = 0;
    int last = 0;
    for (int i = 1; i <= count; ++i) {
      const std::string& title = cookbook->Entry(i).title;
      bool mark = false;
      int entry = -1;
      if (AddToClip->isChecked()) {
        // A recipe already in the clipboard is not tested, so it is not added twice.
        mark = !data.FindEntry(title, cookbook->FileName(), entry) && matcher.RecipeMatches(*cookbook, i);
      } else if (SearchClip->isChecked()) {
        if (data.FindEntry(title, cookbook->FileName(), entry) && !matcher.RecipeMatches(*cookbook, i)) {
          data.DeleteEntry(entry);
          changed = true;
        }
      } else {
        mark = matcher.RecipeMatches(*cookbook, i);
        // The old entries go only at the first match of the whole search, so a search that finds
        // nothing leaves the clipboard as it was.
        if (mark && !changed) clipboard->ClearAll();
      }
      changed = changed || mark;
      marks[static_cast<size_t>(i)] = mark;
      marked += mark ? 1 : 0;
      last = i;
      if (i % kGaugeStep == 0 || i == count) {
        // Rounded to the nearest percent: recipe 16 of 24 gives (1600 + 12) / 24 = 67.
        SetProgressPercent((i * 100 + count / 2) / count);
        if ((cancelled = ProgressCancelled())) break;
      }
    }
    // Matches are added after the cookbook's walk because BeginAdd takes their number. A cancelled
    // walk still adds those found up to `last`.
    if (marked > 0) {
      data.BeginAdd(marked, cookbook->Title(), cookbook->FileName());
      for (int i = 1; i <= last; ++i)
        if (marks[static_cast<size_t>(i)] && !data.AddRecipe(cookbook->Entry(i).title)) break;
    }
  }
  HideProgress();
  CloseOpened(opened);
  if (changed) {
    clipboard->FillList();
    RefreshCookbookRecipeLists();
    accept();
  } else {
    platform::Messages().ShowDialog(platform::DialogType::Information, kNothingFound, platform::mbOK);
  }
}

}  // namespace kb::shell
