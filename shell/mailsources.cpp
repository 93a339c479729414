/*
 * Turns rows of the cookbook windows and the recipe clipboard into mail entries: the kind of
 * window, a title and a cookbook file. Selections are gathered from the open document windows,
 * drags from the one list that started them, and the picker hands back plain titles.
 * IsRecipeDragSource and DraggedRecipes apply the same test to the source, so a foreign one gives
 * false and an empty list.
 */
#include "mailsources.h"

#include <QDialog>
#include <memory>
#include <new>

#include "controls/hlistbox.h"
#include "engine/cookbook.h"
#include "frontends/email.h"
#include "shell/cbkwind.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/openrec.h"
#include "shell/rclipbrd.h"

namespace kb::shell {
namespace {

using frontends::RecipeEntry;

void AddCookbookRecipes(const TCookbookWindow& window, bool all, std::vector<RecipeEntry>& entries) {
  const engine::TCookbook& cookbook = *window.Cookbook();
  for (int i = 0; i < window.RecipeBox->Items().Count(); ++i) {
    if (!all && !window.RecipeBox->Selected(i)) continue;
    // A list row is not a recipe number: SlotOf translates it, and slots count from 1. In a
    // cookbook of 5 recipes a slot of 0 or 6 is skipped, so Entry is not asked for it.
    const int slot = window.SlotOf(i);
    if (slot >= 1 && slot <= cookbook.RecipeCount())
      entries.push_back({RecipeEntry::From::CookbookWindow, cookbook.Entry(slot).title, cookbook.FileName()});
  }
}

void AddClipboardRecipes(const TRecipeClipboard& window, std::vector<RecipeEntry>& entries) {
  // An item with a negative number gives no entry even when selected; number 0 counts.
  for (const ClipboardItem& item : window.SelectedItems())
    if (item.number >= 0) entries.push_back({RecipeEntry::From::RecipeClipboard, item.entry, item.cookbookFile});
}

class MailSources : public frontends::MailRecipeSources {
 public:
  std::vector<RecipeEntry> SelectedRecipes() override {
    std::vector<RecipeEntry> entries;
    for (QWidget* widget : DocumentWidgets()) {
      if (const auto* cookbookWindow = dynamic_cast<const TCookbookWindow*>(widget))
        AddCookbookRecipes(*cookbookWindow, false, entries);
      else if (const auto* clipboard = dynamic_cast<const TRecipeClipboard*>(widget))
        AddClipboardRecipes(*clipboard, entries);
    }
    return entries;
  }

  bool IsRecipeDragSource(const QObject* source) override {
    if (const TCookbookWindow* owner = CookbookWindowOf(source))
      return source == owner->RecipeBox || source == owner->CategoryBox;
    const TRecipeClipboard* clipboard = RecipeClipboardWindow();
    return clipboard != nullptr && source == clipboard->RecipeBox;
  }

  std::vector<RecipeEntry> DraggedRecipes(const QObject* source) override {
    std::vector<RecipeEntry> entries;
    if (const TCookbookWindow* owner = CookbookWindowOf(source)) {
      // A drag of the category list stands for every recipe listed.
      if (source == owner->RecipeBox || source == owner->CategoryBox)
        AddCookbookRecipes(*owner, source == owner->CategoryBox, entries);
    } else if (const TRecipeClipboard* clipboard = RecipeClipboardWindow(); clipboard != nullptr &&
                                                                            source == clipboard->RecipeBox) {
      AddClipboardRecipes(*clipboard, entries);
    }
    return entries;
  }

  bool ChooseRecipes(QWidget* parent, std::string& cookbookLine, std::vector<std::string>& titles) override {
    std::unique_ptr<TOpenRecipeDlg> dialog;
    try {
      dialog = std::make_unique<TOpenRecipeDlg>(parent != nullptr ? parent : MainWindow());
    } catch (const std::bad_alloc&) {
      LowResourcesMessage();
      return false;
    }
    dialog->UseForAddingRecipes();
    // Acceptance without a cookbook counts as a cancel. Both output arguments keep their old
    // values on every false return.
    if (dialog->exec() != QDialog::Accepted || dialog->ChosenCookbook == nullptr) return false;
    cookbookLine = dialog->CookbookLineText();
    titles = dialog->SelectedTitles();
    return true;
  }
};

}  // namespace

void InstallMailSources() {
  // Static, because the installed pointer is still needed after this function has returned.
  static MailSources sources;
  frontends::InstallMailRecipeSources(&sources);
}

}  // namespace kb::shell
