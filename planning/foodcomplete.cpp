#include "planning/foodcomplete.h"

#include "base/amount.h"
#include "base/compare.h"
#include "base/text.h"
#include "controls/egrid.h"
#include "engine/cookbook.h"
#include "engine/ingredients.h"
#include "engine/lineitem.h"
#include "engine/registry.h"
#include "engine/settings.h"

namespace kb::planning {

namespace {

// The day planner's grid has five columns, the menu grid four.
constexpr int kDayPlannerColumns = 5;
constexpr int kFoodTextColumn = 0;

const THCustomStringList* gMenuNames = nullptr;
const THCustomStringList* gMenuFiles = nullptr;
KeyWaitingProbe gKeyWaitingProbe;

FoodCandidate Abandoned() {
  FoodCandidate candidate;
  candidate.abandoned = true;
  return candidate;
}

bool KeyWaiting(const CompletionSources& sources) { return sources.keyWaiting && sources.keyWaiting(); }

int PrefixOrder(const std::string& entry, std::string_view prefix) {
  return lstrcmpi(std::string_view(entry).substr(0, prefix.size()), prefix);
}

}  // namespace

bool FindByPrefix(std::string_view prefix, const THCustomStringList& list, int16_t& index) {
  bool found = false;
  int low = index < 0 ? 0 : index;
  int high = list.Count() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = PrefixOrder(list.Get(middle), prefix);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0) {
        found = true;
        if (list.Duplicates() != TDuplicates::Accept) low = middle;
      }
    }
  }
  if (!found) return false;
  while (low > 0 && PrefixOrder(list.Get(low - 1), prefix) == 0) --low;
  index = static_cast<int16_t>(low);
  return true;
}

FoodCandidate FindFoodCandidate(std::string_view text, const CompletionSources& sources) {
  FoodCandidate best;
  if (text.empty()) return best;

  if (sources.menuNames != nullptr) {
    int16_t k = 0;
    if (FindByPrefix(text, *sources.menuNames, k)) {
      best.name = sources.menuNames->Get(k);
      best.kind = engine::kMenuItem;
      best.file = sources.menuFiles != nullptr && k < sources.menuFiles->Count() ? sources.menuFiles->Get(k) : "";
    }
  }
  if (KeyWaiting(sources)) return Abandoned();

  engine::TMultFileControl& documents = engine::Documents();
  for (int d = 0; d < documents.DocumentCount(); ++d) {
    if (documents.DocumentKind(d) != engine::kCookbookDocument) continue;
    const engine::TCookbook* cookbook = documents.DocumentObject(d);
    if (cookbook == nullptr) continue;
    int number = 0;
    int position = -1;
    cookbook->FindRecipe(text, -1, number, position);
    if (position >= 1 && position <= cookbook->RecipeCount()) {
      const std::string& title = cookbook->Entry(position).title;
      if (StartsWithText(title, text) && NearerMatch(text, title, best.name)) {
        best.name = title;
        best.kind = engine::kRecipeItem;
        best.file = cookbook->FileName();
      }
    }
    if (KeyWaiting(sources)) return Abandoned();
  }

  const engine::IngredientDatabase& foods = engine::Ingredients();
  const engine::FoodSearch search = foods.FindIngredient(text);
  if (search.position >= 1 && search.position <= foods.Count()) {
    const std::string& name = foods.Entry(search.position).name;
    if (StartsWithText(name, text) && NearerMatch(text, name, best.name)) {
      best.name = name;
      best.kind = engine::kFoodItem;
      best.file.clear();
    }
  }
  if (KeyWaiting(sources)) return Abandoned();
  return best;
}

std::string CompletedText(std::string_view text, std::string_view candidate, bool autoTitle, size_t maxLength) {
  std::string result(text);
  if (candidate.size() > text.size()) {
    std::string rest(candidate.substr(text.size()));
    if (text.size() == 1 || !autoTitle) {
      result += rest;
    } else if (!(text[1] >= 'a' && text[1] <= 'z')) {
      for (char& c : rest) c = UpperAZ(c);
      result += rest;
    } else {
      result = ProperCase(result + rest);
    }
  }
  if (result.size() > maxLength) result.resize(maxLength);
  return result;
}

void CompleteFoodName(controls::TCustomEditGrid& grid, std::string& text, uint8_t maxLength) {
  const int row = grid.Row();
  auto* item = static_cast<engine::TLineItemInfo*>(grid.Objects(kFoodTextColumn, row));
  if (item == nullptr) {
    item = new engine::TLineItemInfo;
    grid.SetObjects(kFoodTextColumn, row, item);
  }

  CompletionSources sources;
  if (grid.ColCount() == kDayPlannerColumns) {
    sources.menuNames = gMenuNames;
    sources.menuFiles = gMenuFiles;
  }
  if (gKeyWaitingProbe) sources.keyWaiting = [&grid] { return gKeyWaitingProbe(grid); };

  const FoodCandidate candidate = FindFoodCandidate(text, sources);
  if (candidate.abandoned) return;
  if (candidate.kind != engine::kTextItem)
    text = CompletedText(text, candidate.name, engine::Settings().autoTitle, maxLength);
  item->SetKind(candidate.kind);
  item->SetText(candidate.file);
}

void SetCompletionMenuLists(const THCustomStringList* menuNames, const THCustomStringList* menuFiles) {
  gMenuNames = menuNames;
  gMenuFiles = menuFiles;
}

void SetKeyWaitingProbe(KeyWaitingProbe probe) { gKeyWaitingProbe = std::move(probe); }

}  // namespace kb::planning
