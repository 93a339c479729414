// File > Color: the chosen colour on the cookbook window and in its header, the custom colours
// in KETLBARD.INI as start-up reads them.
#include <gtest/gtest.h>

#include <QColorDialog>

#include "controls/dialogs/testing/modal.h"
#include "shell/colorcmd.h"
#include "shell/customcolors.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

using controls::testing::WhenModalShows;

class ColorCommandTest : public testing::DocumentWindowTest {};

TEST_F(ColorCommandTest, TheChosenColourGoesToTheCookbookAndTheCustomColoursToTheIniFile) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Chowder"});
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  ASSERT_NE(window, nullptr);
  // The colour command works on the active window, so the cookbook's subwindow is made active
  // before ColorClick.
  window_->ClientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
  LoadCustomColors();
  // The handler is set before ColorClick, because the dialog is modal and the click returns only
  // after the dialog has closed.
  WhenModalShows<QColorDialog>([](QColorDialog* dialog) {
    EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 0, 0));    // ColorA of the INI file
    EXPECT_EQ(QColorDialog::customColor(1), QColor(Qt::white));    // white at its end: no colour
    EXPECT_EQ(QColorDialog::customColor(2), QColor(0, 255, 255));  // aqua, a default
    dialog->setCurrentColor(QColor(0, 128, 0));
    // White in every place but the first makes the whole tail count as empty, so the INI file must
    // show ColorA with a value and ColorB with none.
    for (int place = 0; place < kCustomColorCount; ++place) QColorDialog::setCustomColor(place, Qt::white);
    QColorDialog::setCustomColor(0, QColor(0, 0, 255));
    dialog->accept();
  });
  ColorClick();
  // Red is the lowest byte of a stored colour and blue the third, so QColor(0, 128, 0) becomes
  // 0x008000 and the blue of place 0 is written as 00FF0000.
  EXPECT_EQ(window->Color(), 0x008000);
  EXPECT_EQ(window->Cookbook()->header.WindowColor(), 0x008000);
  {
    // A second cookbook object reads the file from disk, which proves the colour was saved and not
    // just set in the open window's header.
    engine::TCookbook stored(true);
    ASSERT_EQ(stored.Open(PathOf("SOUPS.KWB"), false), 0);
    EXPECT_EQ(stored.header.WindowColor(), 0x008000);
  }
  const std::string ini = ReadFile("KETLBARD.INI");
  EXPECT_NE(ini.find("[Custom Colors]\r\nColorA=00FF0000\r\nColorB=\r\n"), std::string::npos) << ini;
  // Writing the colours must leave the other sections of the INI file in place.
  EXPECT_NE(ini.find("[Common Preparation Methods]"), std::string::npos);
  // Start-up reads back what the command wrote.
  const CustomColorTable chosen = CustomColors();
  LoadCustomColors();
  EXPECT_EQ(CustomColors(), chosen);
  EXPECT_EQ(CustomColors()[0], 0x00FF0000);
  EXPECT_EQ(CustomColors()[1], kNoColor);
}

TEST_F(ColorCommandTest, CancelChangesNothing) {
  MakeCookbook("SOUPS.KWB", "Soups");
  TCookbookWindow* window = OpenWindow("SOUPS.KWB");
  const int32_t before = window->Color();
  const std::string ini = ReadFile("KETLBARD.INI");
  WhenModalShows<QColorDialog>([](QColorDialog* dialog) {
    dialog->setCurrentColor(QColor(0, 128, 0));
    dialog->reject();
  });
  // The file is compared as a whole, so even a rewrite that altered only its layout would fail
  // here.
  ColorClick();
  EXPECT_EQ(window->Color(), before);
  EXPECT_EQ(ReadFile("KETLBARD.INI"), ini);
}

}  // namespace
}  // namespace kb::shell
