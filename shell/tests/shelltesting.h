#pragma once
// What the tests of the document windows share: a scratch folder that is the current folder
// while the test runs (the file dialog and the dispatch work in the current folder), with room
// on its disk, recorded messages, and small cookbooks stored in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/cookbook.h"
#include "engine/tests/cookbooktesting.h"

namespace kb::shell::testing {

namespace fs = std::filesystem;

class ScratchFolderTest : public engine::testing::CookbookTest {
 protected:
  ScratchFolderTest() {
    std::error_code error;
    previousFolder_ = fs::current_path(error);
    fs::current_path(folder);
  }
  ~ScratchFolderTest() override {
    std::error_code error;
    fs::current_path(previousFolder_, error);
  }

  // A cookbook file titled `title` holding one recipe per title, closed again.
  void MakeCookbook(const std::string& name, const std::string& title, const std::vector<std::string>& recipes = {}) {
    engine::TCookbook book;
    ASSERT_EQ(book.CreateFile(PathOf(name), title), engine::kCreateOk);
    for (const std::string& recipe : recipes) {
      engine::Recipe record = engine::testing::SampleRecipe(recipe);
      int number = 0;
      ASSERT_EQ(book.SaveRecipe(record, number, false), engine::kRecipeOk);
    }
  }

  void WriteText(const std::string& name, const std::string& text) const {
    engine::testing::WriteFileBytes(PathOf(name), Bytes(text.begin(), text.end()));
  }

  bool Exists(const std::string& name) const { return fs::exists(folder / name); }

 private:
  fs::path previousFolder_;
};

}  // namespace kb::shell::testing
