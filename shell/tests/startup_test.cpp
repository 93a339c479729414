// Start-up and shutdown of the main window on a program folder of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <stdexcept>

#include "engine/ingredients.h"
#include "engine/settings.h"
#include "controls/dialogs/testing/modal.h"
#include "platform/testing/recordingsinks.h"
#include "shell/about.h"
#include "shell/customcolors.h"
#include "shell/docwindow.h"
#include "shell/mainwind.h"
#include "shell/startup.h"
#include "shell/tests/programfixture.h"

namespace kb::shell {
namespace {

using platform::testing::RecordingMessageSink;

// Thrown in place of ending the process, so a fatal stop unwinds to the test, which can then look
// at the messages and the files.
struct FatalStopped : std::runtime_error {
  FatalStopped() : std::runtime_error("fatal stop") {}
};

// Runs the main window against a program folder prepared by the base fixture. Most tests follow
// one path: adjust the files, take a Snapshot, call InitUnits, build the window, paint it and
// compare the folder afterwards. Unlike the document window fixture, this one installs no
// dispatch, so document commands such as Open have no handler.
class StartupTest : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // The previous end handler is kept so that TearDown can put it back; left in place, this one
    // would throw in tests that do not expect it.
    previousEnd_ = SetFatalStopEnd([] { throw FatalStopped(); });
  }
  void TearDown() override {
    SetFatalStopEnd(previousEnd_);
    // The settings and ingredient files belong to the engine rather than to the window, so they
    // are closed here, before the base fixture finishes with the folder.
    engine::CloseSettingsFile();
    engine::Ingredients().CloseIngredientFiles();
    ProgramFolderTest::TearDown();
  }

  RecordingMessageSink messages_;
  std::function<void()> previousEnd_;
};

// A document window that may refuse to close.
class FakeDocument : public QWidget, public DocumentWindow {
 public:
  // The kind decides which close commands apply to the window, and `agrees` is the fixed answer
  // CloseQuery gives; `asked` counts how often it was put.
  FakeDocument(int kind, bool agrees) : kind_(kind), agrees_(agrees) {}
  int Kind() const override { return kind_; }
  bool CloseQuery() override {
    ++asked;
    return agrees_;
  }
  int asked = 0;

 private:
  int kind_;
  bool agrees_;
};

TEST_F(StartupTest, CleanStartAndCloseRewritesOnlyWhatTheProgramOwns) {
  // A leftover that closing the program must delete. It is written before the snapshot, so it has
  // to be erased from `before` when the two are compared.
  WriteFile("KETLBARD.MTF", "page records of the last preview");
  auto before = Snapshot();
  InitUnits();
  {
    TMainWindow window;
    EXPECT_TRUE(window.isMaximized());
    window.show();
    // Called directly instead of waiting for a paint event. The first paint loads the food, store
    // and measure names checked below and clears FirstPaintPending.
    window.FormPaint();
    EXPECT_FALSE(window.FirstPaintPending);
    EXPECT_GE(window.FoodNames.IndexOf("Cheddar Cheese"), 0);
    EXPECT_GE(window.FoodNames.IndexOf("Grandma's Relish"), 0);
    EXPECT_GE(window.StoreLocations.IndexOf("Dairy"), 0);
    EXPECT_GE(window.StoreLocations.IndexOf("Condiments"), 0);
    EXPECT_GE(window.MeasureNames.IndexOf("cup"), 0);
    EXPECT_EQ(window.PreparationMethods->Count(), 2);
    EXPECT_EQ(CustomColors()[0], 0x000000FF);
    EXPECT_EQ(CustomColors()[1], kNoColor);
    // The window started maximised; restoring it before closing makes the saved record differ from
    // the shipped one in startMaximised, which the expected record repeats.
    window.showNormal();
    EXPECT_TRUE(window.close());
  }
  EXPECT_TRUE(messages_.shown.empty());

  const auto after = Snapshot();
  EXPECT_EQ(after.count("KETLBARD.MTF"), 0u);
  before.erase("KETLBARD.MTF");
  // Equal counts together with the lookups by name below show that no file was added or lost,
  // apart from the erased one.
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : before) {
    // These two are rewritten on closing and get exact comparisons of their own; the other files
    // must keep their bytes.
    if (name == "KETLBARD.INI" || name == "KETLBARD.DAT") continue;
    EXPECT_EQ(after.at(name), bytes) << name;
  }
  // The whole text is compared, so the order of the sections, the CRLF line ends and the
  // eight-digit colours are all part of what is checked.
  EXPECT_EQ(after.at("KETLBARD.INI"),
            "[Basic Shopping List]\r\nMilk\t1\tgal\tDairy\r\nApples\t3\teach\tProduce\r\n"
            "[Custom Colors]\r\nColorA=000000FF\r\nColorB=00FFFFFF\r\n"
            "[Common Preparation Methods]\r\nchopped\r\nminced\r\n");
  engine::SettingsRecord expected = ShippedSettings();
  expected.startMaximised = false;
  const auto record = engine::EncodeSettings(expected);
  // The file is an encoded settings record followed by the lookup tables. Saving may change the
  // record but must leave the tables behind it as they were.
  EXPECT_EQ(after.at("KETLBARD.DAT"), std::string(record.begin(), record.end()) + testing::kLookupTables);
}

TEST_F(StartupTest, TheShippedDataFilesStartAndCloseChangingOnlyTheSettings) {
  for (const char* name : {"KETLBARD.DAT", "KETLBARD.ING", "USER.ING", "KETLBARD.INI"}) {
    // copy_file without options fails when the target exists, so the fixture's own file is removed
    // first.
    std::filesystem::remove(Path(name));
    std::filesystem::copy_file(std::filesystem::path(KB_SHIPPED_DATA) / name, Path(name));
  }
  const auto before = Snapshot();
  InitUnits();
  {
    TMainWindow window;
    window.show();
    window.FormPaint();
    EXPECT_GT(window.FoodNames.Count(), 1000);
    EXPECT_GT(window.MeasureNames.Count(), 0);
    EXPECT_TRUE(window.close());
  }
  EXPECT_TRUE(messages_.shown.empty());
  const auto after = Snapshot();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.at("KETLBARD.ING"), before.at("KETLBARD.ING"));
  EXPECT_EQ(after.at("USER.ING"), before.at("USER.ING"));
  // Same size and same bytes from kSettingsRecordSize on: a difference is accepted inside the
  // settings record and nowhere else in this file.
  EXPECT_EQ(after.at("KETLBARD.DAT").size(), before.at("KETLBARD.DAT").size());
  EXPECT_EQ(after.at("KETLBARD.DAT").substr(engine::kSettingsRecordSize),
            before.at("KETLBARD.DAT").substr(engine::kSettingsRecordSize));
}

TEST_F(StartupTest, StartedMinimisedTheFirstPaintStillRunsAndExitKeepsTheState) {
  engine::SettingsRecord settings = ShippedSettings();
  settings.startMinimised = true;
  const auto record = engine::EncodeSettings(settings);
  // The window reads the settings in its constructor, so the changed record must be on disk before
  // it is built.
  WriteFile("KETLBARD.DAT", std::string(record.begin(), record.end()) + testing::kLookupTables);
  InitUnits();
  TMainWindow window;
  window.show();
  EXPECT_TRUE(window.isMinimized());
  // A minimised window may get no paint event, so the first paint has to come through the message
  // loop. Ten rounds at most keep a failure from hanging the test.
  for (int i = 0; i < 10 && window.FirstPaintPending; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(window.FirstPaintPending);
  EXPECT_GE(window.FoodNames.IndexOf("Apples, raw"), 0);
  window.RunCommand(MenuId::ExitItem);
  EXPECT_FALSE(window.isVisible());
  engine::SettingsRecord expected = ShippedSettings();
  // Exit without restoring the window keeps the minimised start, and the maximised flag is written
  // as false.
  expected.startMinimised = true;
  expected.startMaximised = false;
  const auto written = engine::EncodeSettings(expected);
  EXPECT_EQ(ReadFile("KETLBARD.DAT"), std::string(written.begin(), written.end()) + testing::kLookupTables);
}

TEST_F(StartupTest, MissingSettingsFileStopsBeforeAnyWindowAndWritesNothing) {
  std::filesystem::remove(Path("KETLBARD.DAT"));
  const auto before = Snapshot();
  InitUnits();
  // The constructor itself stops, so no window object comes into being; the missing file is found
  // before anything could be shown.
  EXPECT_THROW(TMainWindow window, FatalStopped);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].type, platform::DialogType::Error);
  EXPECT_EQ(messages_.shown[0].text, "Could not Open Setup file: KETLBARD.DAT\r\nProgram will now exit.");
  EXPECT_EQ(messages_.shown[0].buttons, platform::mbAbort);
  // The program-wide pointer must not be left on the window whose construction failed.
  EXPECT_EQ(MainWindow(), nullptr);
  // Also shows that no empty KETLBARD.DAT was created by the attempt to open it.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(StartupTest, UnreadableIngredientFileStopsAfterTheSplashAndWritesNothing) {
  WriteFile("KETLBARD.ING", "too short");
  const auto before = Snapshot();
  InitUnits();
  {
    TMainWindow window;
    window.show();
    // Here construction and showing succeed, and the stop comes with the first paint, when the
    // ingredient file is read.
    EXPECT_THROW(window.FormPaint(), FatalStopped);
    // The exception leaves FormPaint midway, so this checks that the splash did not stay on
    // screen: the main window may be the sole visible top-level widget.
    for (QWidget* top : QApplication::topLevelWidgets())
      EXPECT_FALSE(top->isVisible() && top != &window) << top->metaObject()->className();
  }
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "Could not read ingredient file!");
  EXPECT_EQ(messages_.shown[0].buttons, platform::mbAbort);
  // Taken after the window has been destroyed without closing, so the destructor must not save
  // either.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(StartupTest, RefusingDocumentWindowKeepsTheProgramRunningAndWritesNothing) {
  InitUnits();
  TMainWindow window;
  window.show();
  window.FormPaint();
  // Taken after the first paint, so a difference found later can come from the refused close
  // alone.
  const auto before = Snapshot();
  auto* willing = new FakeDocument(kCookbookWindow, true);
  auto* refusing = new FakeDocument(kRecipeWindow, false);
  window.AddDocumentWindow(willing);
  window.AddDocumentWindow(refusing);
  // One refusal stops the whole close. The willing window stays as well, so agreeing does not
  // close a window before the others have been asked.
  EXPECT_FALSE(window.close());
  EXPECT_EQ(refusing->asked, 1);
  EXPECT_EQ(window.ClientArea()->subWindowList().size(), 2);
  EXPECT_EQ(Snapshot(), before);

  window.CloseAllClick();
  EXPECT_EQ(window.ClientArea()->subWindowList().size(), 2);
  // The refusing window is the single recipe window here, so nothing closes; the cookbook window
  // is outside this command.
  window.CloseAllRecipesClick();
  EXPECT_EQ(window.ClientArea()->subWindowList().size(), 2);
}

TEST_F(StartupTest, CloseAllRecipesClosesOnlyRecipeWindows) {
  InitUnits();
  TMainWindow window;
  window.show();
  window.AddDocumentWindow(new FakeDocument(kCookbookWindow, true));
  window.AddDocumentWindow(new FakeDocument(kRecipeWindow, true));
  window.AddDocumentWindow(new FakeDocument(kRecipeWindow, true));
  EXPECT_TRUE(window.CurrentMenuState().Enabled(MenuId::CloseAllRecipes));
  window.CloseAllRecipesClick();
  ASSERT_EQ(window.ClientArea()->subWindowList().size(), 1);
  EXPECT_EQ(WindowKindOf(window.ClientArea()->subWindowList().front()), kCookbookWindow);
  // A cookbook window is still open, so this command depends on recipe windows rather than on open
  // windows in general.
  EXPECT_FALSE(window.CurrentMenuState().Enabled(MenuId::CloseAllRecipes));
  window.CloseAllClick();
  EXPECT_TRUE(window.ClientArea()->subWindowList().isEmpty());
  EXPECT_FALSE(window.CurrentMenuState().Enabled(MenuId::CloseAll));
}

TEST_F(StartupTest, AWindowCommandRunsOnlyWhileItsKindOfWindowIsActive) {
  InitUnits();
  TMainWindow window;
  window.show();
  QWidget* ran = nullptr;
  int general = 0;
  // Two handlers for one menu item: the general one and one bound to shopping list windows. While
  // a shopping list is active the bound handler runs alone and receives that window.
  window.SetCommand(MenuId::SaveItem, [&general] { ++general; });
  window.SetWindowCommand(MenuId::SaveItem, kShoppingListWindow, [&ran](QWidget* widget) { ran = widget; });
  auto* list = new FakeDocument(kShoppingListWindow, true);
  window.AddDocumentWindow(list);
  window.RunCommand(MenuId::SaveItem);
  EXPECT_EQ(ran, list);
  EXPECT_EQ(general, 0);
  ran = nullptr;
  // The added cookbook window becomes the active one. It has no bound handler, so the same item
  // falls back to the general one, although the shopping list is still open.
  window.AddDocumentWindow(new FakeDocument(kCookbookWindow, true));
  window.RunCommand(MenuId::SaveItem);
  EXPECT_EQ(ran, nullptr);
  EXPECT_EQ(general, 1);
  window.CloseAllClick();
}

TEST_F(StartupTest, MenuBarAndSpeedButtonsArePresentWithOnlyBuiltCommandsEnabled) {
  InitUnits();
  TMainWindow window;
  const QList<QAction*> tops = window.menuBar()->actions();
  ASSERT_EQ(tops.size(), kTopMenuCount);
  const char* captions[] = {"&File", "&Edit", "&Recipe", "&Shopping List", "&Tools", "&Window", "&Help"};
  for (int i = 0; i < kTopMenuCount; ++i) EXPECT_EQ(tops[i]->text(), captions[i]);
  EXPECT_EQ(window.Item(MenuId::Open)->text(), "&Open...");
  EXPECT_EQ(window.Item(MenuId::Open)->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(window.Item(MenuId::ClearItem)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // A doubled ampersand shows as one; the single one marks the shortcut letter.
  EXPECT_EQ(window.Item(MenuId::Gallery)->text(), "Ga&llery (Videos && Pictures)");
  // Nothing has installed handlers for the document commands, so they are disabled, while those
  // the main window handles itself are enabled.
  EXPECT_FALSE(window.Item(MenuId::Open)->isEnabled());
  EXPECT_FALSE(window.Item(MenuId::NewCookbook)->isEnabled());
  EXPECT_TRUE(window.Item(MenuId::ExitItem)->isEnabled());
  EXPECT_TRUE(window.Item(MenuId::AboutKettlebard)->isEnabled());
  EXPECT_TRUE(window.Item(MenuId::HideControlBar)->isEnabled());
  EXPECT_FALSE(window.Item(MenuId::CascadeItem)->isEnabled());
  EXPECT_EQ(window.Item(MenuId::PrintItem)->text(), "&Print ...");

  EXPECT_EQ(window.SpeedPanel()->findChildren<QToolButton*>().size(), kSpeedButtonCount);
  EXPECT_EQ(window.SpeedButton(SpeedId::sbGallery)->toolTip(), "Picture and Video Gallery");
  EXPECT_EQ(window.SpeedButton(SpeedId::sbDelete)->toolTip(), "Delete...");
  EXPECT_EQ(window.SpeedButton(SpeedId::sbOpen)->size(), QSize(28, 28));
  EXPECT_FALSE(window.SpeedButton(SpeedId::sbOpen)->icon().isNull());
  EXPECT_TRUE(window.SpeedButton(SpeedId::sbHelp)->isEnabled());
  EXPECT_FALSE(window.SpeedButton(SpeedId::sbOpen)->isEnabled());

  window.HideControlBarClick();
  // The window is never shown in this test, so isVisible would be false either way; isHidden tells
  // that the panel was hidden explicitly.
  EXPECT_TRUE(window.SpeedPanel()->isHidden());
  EXPECT_EQ(window.Item(MenuId::HideControlBar)->text(), "&Show Control Bar");
  // The same command toggles back, this time through the menu dispatch, and the caption names what
  // the next click will do.
  window.RunCommand(MenuId::HideControlBar);
  EXPECT_EQ(window.Item(MenuId::HideControlBar)->text(), "&Hide Control Bar");
}

TEST_F(StartupTest, WindowMenuListsTheDocumentWindows) {
  InitUnits();
  TMainWindow window;
  window.show();
  auto* document = new FakeDocument(kCookbookWindow, true);
  // The title is set before the window is added; the menu entry puts a numbered shortcut in front
  // of it, "&1 Soups".
  document->setWindowTitle("Soups");
  window.AddDocumentWindow(document);
  QStringList texts;
  for (QAction* action : window.TopMenu(kWindowMenu)->actions()) texts << action->text();
  EXPECT_TRUE(texts.contains("&1 Soups")) << texts.join(", ").toStdString();
  EXPECT_TRUE(window.Item(MenuId::CascadeItem)->isEnabled());
}

TEST_F(StartupTest, ShiftControlClicksInTheCornerStepTheEdition) {
  InitUnits();
  TMainWindow window;
  window.resize(640, 480);
  window.show();
  // The area is a scroll area, so its mouse events arrive at the viewport, and the corner is
  // measured there.
  QWidget* area = window.ClientArea()->viewport();
  auto press = [area](QPoint at, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(area, &event);
  };
  const auto corner = [area] { return QPoint(area->width() - 10, area->height() - 10); };
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  // Each of these misses one condition: the first has the corner without Control, the second both
  // keys but the opposite corner. Edition stays 0.
  press(corner(), Qt::ShiftModifier);
  press(QPoint(10, 10), both);
  EXPECT_EQ(window.Edition, 0);
  press(corner(), both);
  EXPECT_EQ(window.Edition, 1);
  // Registered before the command, because the modal box blocks RunCommand until this callback
  // accepts it.
  controls::testing::WhenModalShows<TAboutBox>([](TAboutBox* about) {
    EXPECT_STREQ(about->metaObject()->className(), "kb::shell::TfrmLeanTable");
    EXPECT_FALSE(about->lbWait->isVisible());
    about->accept();
  });
  window.RunCommand(MenuId::AboutKettlebard);
  // The clicks step Edition from 1 to 2 and then round to 0, so it has three values.
  press(corner(), both);
  EXPECT_EQ(window.Edition, 2);
  press(corner(), both);
  EXPECT_EQ(window.Edition, 0);
}

}  // namespace
}  // namespace kb::shell
