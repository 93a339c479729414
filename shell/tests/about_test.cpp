/*
 * Checks the about box in its three editions, both as the start-up splash and as the About command
 * shows it. CreateAboutBox takes the edition number and a splash flag; the cases compare picture,
 * label places and texts, then close the box by key and by mouse. Memory and resource figures come
 * from a settable source, so the texts do not depend on the machine.
 */
#include "shell/about.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "controls/dialogs/testing/modal.h"
#include "platform/testing/recordingsinks.h"

namespace kb::shell {
namespace {

// The word 0x0300 holds 3 in its high byte and 0 in its low byte; the final 1 of 3.01 is not part
// of it.
TEST(VersionText, ReadsTheVersionWordWithItsOne) { EXPECT_EQ(VersionText(0x0300), "Version 3.01"); }

TEST(AboutBox, EachEditionShowsItsPictureAndPlacesItsLabels) {
  struct Case {
    int edition;
    const char* className;
    QPoint version;
    QPoint memory;
    QPoint resources;
  };
  const Case cases[] = {
      {0, "kb::shell::TAboutForm", {50, 91}, {245, 91}, {145, 91}},
      {1, "kb::shell::TfrmLeanTable", {216, 35}, {145, 139}, {57, 139}},
      {2, "kb::shell::TfrmZestra", {260, 129}, {137, 91}, {49, 91}},
  };
  for (const Case& c : cases) {
    auto box = CreateAboutBox(c.edition, false);
    EXPECT_STREQ(box->metaObject()->className(), c.className);
    EXPECT_EQ(box->size(), QSize(380, 280));
    EXPECT_EQ(box->AboutImage->pixmap().size(), QSize(380, 280)) << c.edition;
    EXPECT_EQ(box->lbVersion->pos(), c.version);
    EXPECT_EQ(box->lbMemory->pos(), c.memory);
    EXPECT_EQ(box->lbResources->pos(), c.resources);
  }
}

TEST(AboutBox, SplashSaysTheIngredientFileIsReadAndTheAboutCommandDoesNot) {
  platform::testing::SettableSystemResources resources;
  resources.freeMemory = 2048 * 1024;
  // Of the two percentages the label shows the lower one, 64.
  resources.graphicsPercent = 71;
  resources.userPercent = 64;
  auto splash = CreateAboutBox(0, true);
  splash->show();
  EXPECT_TRUE(splash->lbWait->isVisible());
  EXPECT_EQ(splash->lbWait->text(), "Reading Ingredient File, Please Wait...");
  EXPECT_EQ(splash->lbVersion->text(), "Version 3.01");
  EXPECT_EQ(splash->lbMemory->text(), "Memory: 2048 K");
  EXPECT_EQ(splash->lbResources->text(), "Resources: 64%");
  auto about = CreateAboutBox(0, false);
  about->show();
  EXPECT_FALSE(about->lbWait->isVisible());
}

TEST(AboutBox, AKeyOrAPressOnThePictureClosesIt) {
  auto about = CreateAboutBox(1, false);
  // exec blocks until the box closes, so the key press has to be arranged before it is called.
  controls::testing::WhenModalShows<TAboutBox>([](TAboutBox* box) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(box, &key);
  });
  EXPECT_EQ(about->exec(), QDialog::Accepted);
  controls::testing::WhenModalShows<TAboutBox>([](TAboutBox* box) {
    const QPointF at(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->AboutImage->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press goes to the picture, not to the box, since the picture is the widget under the
    // mouse.
    QApplication::sendEvent(box->AboutImage, &press);
  });
  EXPECT_EQ(about->exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace kb::shell
