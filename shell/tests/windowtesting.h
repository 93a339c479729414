#pragma once
// The document windows under test: a program folder that is also the current folder, the main
// window (its first paint done) with the dispatch installed, recorded messages and a machine
// with room on its disk; stand-ins for the recipe and planning windows; cookbooks made there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cookbook.h"
#include "engine/ingredients.h"
#include "engine/registry.h"
#include "engine/settings.h"
#include "engine/tests/cookbooktesting.h"
#include "platform/testing/recordingsinks.h"
#include "shell/cbkwind.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/startup.h"
#include "shell/tests/programfixture.h"

namespace kb::shell::testing {

namespace fs = std::filesystem;

// A recipe window that shows one recipe and counts what the dispatch asks of it.
class FakeRecipeWindow : public QWidget, public RecipeWindowLink {
 public:
  FakeRecipeWindow(engine::TCookbook& cookbook, TCookbookWindow* cookbookWindow, engine::Recipe record, int number)
      : cookbook_(&cookbook), cookbookWindow_(cookbookWindow), record_(std::move(record)), number_(number) {}
  // A recipe window may look at its cookbook to the end, so the cookbook must outlive it.
  ~FakeRecipeWindow() override { lastCookbookTitle = cookbook_->Title(); }
  static inline std::string lastCookbookTitle;

  engine::TCookbook* Cookbook() const override { return cookbook_; }
  TCookbookWindow* CookbookWindow() const override { return cookbookWindow_; }
  int RecipeNumber() const override { return number_; }
  void SetRecipeNumber(int number) override { number_ = number; }
  engine::Recipe& RecipeRecord() override { return record_; }
  void TransferHeader(int direction) override {
    if (direction == 1 && !editedTitle.empty()) record_.title = editedTitle;
    ++headerTransfers;
  }
  void TransferLines(int, int, int) override { ++lineTransfers; }
  void SetColor(int32_t newColor) override { color = newColor; }
  void MarkUnmodified() override { agrees = true; }
  void RefreshViews() override { ++refreshes; }
  bool CloseQuery() override {
    ++asked;
    return agrees;
  }

  std::string editedTitle;  // what the title edit holds
  bool agrees = true;
  int asked = 0;
  int headerTransfers = 0;
  int lineTransfers = 0;
  int refreshes = 0;
  int32_t color = 0;

 private:
  engine::TCookbook* cookbook_;
  TCookbookWindow* cookbookWindow_;
  engine::Recipe record_;
  int number_;
};

// A planning window whose file holds its references, one a line: "C name" a cookbook,
// "M name" a menu. A missing file cannot be read.
class FakePlanningWindow : public QWidget, public PlanningDocumentLink {
 public:
  explicit FakePlanningWindow(int kind) : kind_(kind) {}
  int Kind() const override { return kind_; }
  bool ReadDocument(const std::string& fileName) override {
    std::ifstream in(fileName);
    if (!in) return false;
    read = fileName;
    std::string line;
    while (std::getline(in, line)) {
      if (line.size() < 3) continue;
      (line[0] == 'C' ? cookbooks_ : menus_).push_back(line.substr(2));
    }
    return true;
  }
  std::vector<std::string> ReferencedCookbooks() const override { return cookbooks_; }
  std::vector<std::string> ReferencedMenus() const override { return menus_; }
  std::string read;

 private:
  int kind_;
  std::vector<std::string> cookbooks_;
  std::vector<std::string> menus_;
};

class DocumentWindowTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    resources_.diskFree[folder_] = int64_t{1} << 30;
    previousFolder_ = fs::current_path();
    fs::current_path(folder_);
    InitUnits();
    window_ = std::make_unique<TMainWindow>();
    window_->FirstPaintPending = false;
    window_->resize(900, 700);
    window_->setWindowState(Qt::WindowNoState);
    dispatch_ = std::make_unique<TDocumentDispatch>(*window_);
    window_->show();
    previousRecipeFactory_ =
        SetRecipeWindowFactory([this](engine::TCookbook& cookbook, TCookbookWindow* cookbookWindow,
                                      std::unique_ptr<engine::Recipe> record, int number) -> QWidget* {
          auto* window = new FakeRecipeWindow(cookbook, cookbookWindow, std::move(*record), number);
          recipeWindows_.push_back(window);
          return window;
        });
    for (const int kind : {kMenuWindow, kMealPlanWindow, kShoppingListWindow})
      SetPlanningWindowFactory(kind, [kind] { return new FakePlanningWindow(kind); });
  }

  void TearDown() override {
    FlushDeletes();
    for (QMdiSubWindow* window : window_->ClientArea()->subWindowList())
      if (WindowKindOf(window) != kCookbookWindow) delete window;
    for (QMdiSubWindow* window : window_->ClientArea()->subWindowList()) delete window;
    while (engine::Documents().DocumentCount() > 0)
      engine::Documents().CloseDocument(engine::Documents().DocumentObject(0));
    SetRecipeWindowFactory(previousRecipeFactory_);
    for (const int kind : {kMenuWindow, kMealPlanWindow, kShoppingListWindow}) SetPlanningWindowFactory(kind, {});
    dispatch_.reset();
    window_.reset();
    engine::CloseSettingsFile();
    engine::Ingredients().CloseIngredientFiles();
    fs::current_path(previousFolder_);
    ProgramFolderTest::TearDown();
  }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // A cookbook titled `title` with one recipe per title (in categories by name when given
  // as "Title|Category|Category").
  void MakeCookbook(const std::string& name, const std::string& title, const std::vector<std::string>& recipes = {}) {
    fs::create_directories((folder_ / name).parent_path());
    resources_.diskFree[(folder_ / name).parent_path()] = int64_t{1} << 30;
    engine::TCookbook book;
    ASSERT_EQ(book.CreateFile(PathOf(name), title), engine::kCreateOk);
    for (const std::string& spec : recipes) {
      std::vector<std::string> parts;
      std::stringstream in(spec);
      for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
      engine::Recipe record = engine::testing::SampleRecipe(parts[0]);
      for (size_t i = 1; i < parts.size(); ++i) {
        int position = 0;
        ASSERT_TRUE(book.AddCategory(parts[i], position));
        record.categoryIds[i - 1] = book.categories[static_cast<size_t>(position)].id;
      }
      int number = 0;
      ASSERT_EQ(book.SaveRecipe(record, number, false), engine::kRecipeOk);
    }
  }

  std::vector<TCookbookWindow*> CookbookWindows() const {
    std::vector<TCookbookWindow*> windows;
    for (QWidget* widget : DocumentWidgets())
      if (auto* window = dynamic_cast<TCookbookWindow*>(widget)) windows.push_back(window);
    return windows;
  }

  TCookbookWindow* OpenWindow(const std::string& name) {
    engine::TCookbook* cookbook = OpenCookbookFile(PathOf(name), true);
    return cookbook != nullptr ? FindCookbookWindow(kCookbookWindow, cookbook) : nullptr;
  }

  // Windows closed go at the next turn of the message loop.
  static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  int WindowCount() const { return static_cast<int>(window_->ClientArea()->subWindowList().size()); }

  platform::testing::SettableSystemResources resources_;
  platform::testing::RecordingMessageSink messages_;
  std::unique_ptr<TMainWindow> window_;
  std::unique_ptr<TDocumentDispatch> dispatch_;
  std::vector<FakeRecipeWindow*> recipeWindows_;

 private:
  fs::path previousFolder_;
  RecipeWindowFactory previousRecipeFactory_;
};

}  // namespace kb::shell::testing
