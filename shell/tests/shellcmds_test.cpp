// The shell's small commands: the gallery's picture pop-up and the About box's redraw.
#include <gtest/gtest.h>

#include <QLabel>

#include "controls/dialogs/testing/modal.h"
#include "frontends/gallform.h"
#include "shell/about.h"
#include "shell/pict.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

// Checks two links between the shell and its windows: that the gallery's installed factory makes
// the shell's own picture window, and that closing the About box refreshes an open recipe window
// exactly once.
class ShellCommandsTest : public testing::DocumentWindowTest {};

TEST_F(ShellCommandsTest, TheGalleryShowsItsPicturesInThePicturePopUp) {
  // Installing a factory hands back the previous one, so it is swapped out to get hold of it and
  // put back at once; otherwise the empty one would remain installed.
  const frontends::PictureWindowFactory installed = frontends::InstallPictureWindowFactory({});
  frontends::InstallPictureWindowFactory(installed);
  ASSERT_TRUE(installed);
  const frontends::PictureWindow made = installed();
  auto* popUp = dynamic_cast<TfrmPict*>(made.window);
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(made.image, popUp->Image);
  EXPECT_EQ(popUp->size(), QSize(324, 244));
  delete popUp;
}

TEST_F(ShellCommandsTest, AboutRedrawsTheRecipeWindowsWhenItCloses) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Chowder"});
  engine::TCookbook* book = OpenCookbookFile(PathOf("SOUPS.KWB"), true);
  ASSERT_TRUE(OpenRecipeInWindow(book, 1, 1));
  ASSERT_EQ(recipeWindows_.size(), 1u);
  const int before = recipeWindows_[0]->refreshes;
  // Set up before the click, since the modal box holds up the code that opened it until it closes.
  controls::testing::WhenModalShows<TAboutBox>([](TAboutBox* about) { about->close(); });
  window_->AboutKettlebardClick();
  EXPECT_EQ(recipeWindows_[0]->refreshes, before + 1);
}

}  // namespace
}  // namespace kb::shell
