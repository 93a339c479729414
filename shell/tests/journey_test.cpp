// The program started on a program folder laid out from the shipped data files.
#include "shell/tests/journey.h"

#include <QMdiArea>

#include "controls/hlistbox.h"
#include "shell/opensave.h"

namespace kb::shell {
namespace {

using testing::JourneyTest;

TEST_F(JourneyTest, TheSampleCookbookOpensFromTheCommandLineAndTheProgramEndsCleanly) {
  StartProgram();
  TCookbookWindow* window = ActiveCookbookWindow();
  ASSERT_NE(window, nullptr);
  // A lower bound, so recipes may be added to the sample without breaking the test.
  EXPECT_GE(window->RecipeBox->Items().GetCount(), 18);
  EXPECT_TRUE(IsEnabled("File", "Close Cookbook"));
  Trigger("File", "Close Cookbook");
  // The closed window is deleted later, so the pending deletes are run before the active document
  // is asked for.
  FlushDeletes();
  EXPECT_EQ(ActiveDocument(), nullptr);
  EXPECT_TRUE(ExitProgram());
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(JourneyTest, WithoutDocumentsTheFirstPaintOffersTheOpenDialogOnTheProgramFolder) {
  bool offered = false;
  // Set before the start, because the dialog blocks inside the first paint. It takes any modal
  // window, so a wrong one is closed and fails the check instead of hanging.
  WhenModal([&offered](QWidget* dialog) {
    offered = dynamic_cast<TFileCtrls*>(dialog) != nullptr;
    dialog->close();
  });
  StartProgram({});
  EXPECT_TRUE(offered);
  EXPECT_EQ(ActiveDocument(), nullptr);
}

}  // namespace
}  // namespace kb::shell
