/*
 * Runs a rename dialog modally and plays the user from inside it: a callback set up before exec()
 * types and clicks once the dialog shows. The result is then read from exec() and from the
 * dialog's own fields.
 */
#include "controls/dialogs/rename.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "controls/dialogs/testing/modal.h"
#include "platform/testing/recordingsinks.h"

namespace kb::controls {
namespace {

using testing::WhenModalShows;

TEST(TfrmRename, OkGivesTheNameTypedIntoTo) {
  TfrmRename form;
  form.edFrom->setText("Soups");
  // This has to be set up first, because exec() returns only after the click in the callback
  // closes the dialog.
  WhenModalShows<TfrmRename>([](TfrmRename* shown) {
    EXPECT_EQ(QApplication::focusWidget(), shown->edTo);
    shown->edTo->setText("Winter Soups");
    shown->OKBtn->click();
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(form.edTo->text(), "Winter Soups");
  EXPECT_EQ(form.windowTitle(), "Rename");
  EXPECT_EQ(form.width(), 317);
}

TEST(TfrmRename, CancelRejectsAndHelpSaysNoHelpIsInstalled) {
  platform::testing::RecordingMessageSink messages;
  TfrmRename form;
  form.HelpBtn->click();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "No help file is installed.");
  WhenModalShows<TfrmRename>([](TfrmRename* shown) { shown->CancelBtn->click(); });
  EXPECT_EQ(form.exec(), QDialog::Rejected);
}

}  // namespace
}  // namespace kb::controls
