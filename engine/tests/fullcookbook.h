#pragma once
// Cookbooks at the format's limits, made by the engine once per test program and copied for each
// test that asks: one holding 16,000 recipes, and one whose block area has no run of free blocks
// left for an ordinary recipe.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/cookbook.h"
#include "engine/cookbookformat.h"
#include "engine/recipe.h"
#include "platform/testing/recordingsinks.h"

namespace kb::engine::testing {

enum class FullCookbook { AllRecipes, AllBlocks };

namespace full_detail {

// The recipe of the given size: a title alone (one block), or the longest directions and notes.
inline Recipe FillingRecipe(const std::string& title, bool large) {
  Recipe record = EmptyRecipe();
  record.title = title;
  if (large) {
    record.directions = std::string(kMaxDirections, 'd');
    record.notes = std::string(kMaxNotes, 'n');
  }
  return record;
}

inline std::string Made(FullCookbook kind) {
  namespace fs = std::filesystem;
  static std::map<FullCookbook, std::string> made;
  if (const auto found = made.find(kind); found != made.end()) return found->second;
  const fs::path folder = fs::temp_directory_path() / ("kbfull-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  platform::testing::SettableSystemResources resources;
  resources.diskFree[folder] = int64_t{1} << 40;
  const bool large = kind == FullCookbook::AllBlocks;
  const std::string path = (folder / (large ? "BLOCKS.KWB" : "RECIPES.KWB")).string();
  {
    TCookbook book;
    if (book.CreateFile(path, large ? "Full Blocks" : "Full Recipes") != kCreateOk) return {};
    // Large recipes first, then one-block ones into what is left between them.
    bool filling = large;
    for (int i = 1;; ++i) {
      char title[16];
      std::snprintf(title, sizeof title, "Recipe %05d", i);
      Recipe record = FillingRecipe(title, filling);
      int number = 0;
      if (book.SaveRecipe(record, number, true) == kRecipeOk) continue;
      if (!filling) break;
      filling = false;
    }
    book.WriteIndex(1, book.RecipeCount());
    book.WriteHeader();
  }
  made[kind] = path;
  return path;
}

}  // namespace full_detail

// Copies the full cookbook of that kind to `path` (its picture file is not made); false when it
// could not be made.
inline bool CopyFullCookbook(FullCookbook kind, const std::string& path) {
  const std::string master = full_detail::Made(kind);
  std::error_code error;
  return !master.empty() &&
         std::filesystem::copy_file(master, path, std::filesystem::copy_options::overwrite_existing, error);
}

}  // namespace kb::engine::testing
