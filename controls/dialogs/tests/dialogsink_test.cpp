/*
 * Checks how the dialog sink words its boxes and which number each way out returns. Every test
 * makes a sink first, so Messages() leads to it, then arms an action for the next modal box and
 * makes the blocking call. The action inspects the box and ends it, and the returned number is
 * compared afterwards.
 */
#include "controls/dialogs/dialogsink.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "controls/dialogs/testing/modal.h"

namespace kb::controls {
namespace {

using namespace platform;
using testing::WhenModalShows;

// The caption must match in full, with its "&" mark; null when no button has it.
QAbstractButton* ButtonCaptioned(QMessageBox* box, const QString& caption) {
  for (QAbstractButton* button : box->buttons())
    if (button->text() == caption) return button;
  return nullptr;
}

QStringList Captions(QMessageBox* box) {
  QStringList captions;
  for (QAbstractButton* button : box->buttons()) captions << button->text();
  // Sorted because the order of the buttons is not under test; "&" sorts before letters, which
  // gives the order expected below.
  captions.sort();
  return captions;
}

TEST(TDialogMessageSink, TypedDialogsCarryTheirTypesCaptionAndIcon) {
  TDialogMessageSink sink;
  struct Case {
    DialogType type;
    const char* caption;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {DialogType::Warning, "Warning", QMessageBox::Warning},
      {DialogType::Error, "Error", QMessageBox::Critical},
      {DialogType::Information, "Information", QMessageBox::Information},
      {DialogType::Confirmation, "Confirm", QMessageBox::Question},
      {DialogType::Custom, "Kettlebard", QMessageBox::NoIcon},
  };
  for (const Case& c : cases) {
    // Capturing the case by reference holds because ShowDialog runs the action before this turn of
    // the loop ends.
    WhenModalShows<QMessageBox>([&c](QMessageBox* box) {
      EXPECT_EQ(box->windowTitle(), c.caption);
      EXPECT_EQ(box->icon(), c.icon);
      // The tags must appear as typed and the "\r\n" as one line break.
      EXPECT_EQ(box->text(), "Disk error!\nCould not <b>save</b> cookbook.");
      EXPECT_EQ(Captions(box), QStringList{"OK"});
      box->buttons().front()->click();
    });
    EXPECT_EQ(Messages().ShowDialog(c.type, "Disk error!\r\nCould not <b>save</b> cookbook.", mbOK), mrOk);
  }
}

TEST(TDialogMessageSink, TypedDialogAnswersTheButtonPressedAndItsCancelButtonWhenClosed) {
  TDialogMessageSink sink;
  struct Case {
    unsigned buttons;
    const char* press;  // nullptr: close the box
    int result;
  };
  // The last two rows close the box: with Cancel present it answers mrCancel, and with just Yes
  // and No it falls to mrNo. The lone Abort row shows that no OK is added when an answering button
  // is asked for.
  const Case cases[] = {
      {mbYes | mbNo | mbCancel, "&No", mrNo},
      {mbYes | mbNo | mbCancel, "&Yes", mrYes},
      {mbOK | mbCancel, "Cancel", mrCancel},
      {mbAbort, "&Abort", mrAbort},
      {mbAbort | mbRetry | mbIgnore, "&Ignore", mrIgnore},
      {mbYes | mbAll, "&All", mrAll},
      {mbYes | mbNo | mbCancel, nullptr, mrCancel},
      {mbYes | mbNo, nullptr, mrNo},
  };
  for (const Case& c : cases) {
    WhenModalShows<QMessageBox>([&c](QMessageBox* box) {
      if (c.press == nullptr) {
        box->close();
        return;
      }
      QAbstractButton* button = ButtonCaptioned(box, c.press);
      ASSERT_NE(button, nullptr) << c.press;
      button->click();
    });
    EXPECT_EQ(Messages().ShowDialog(DialogType::Confirmation, "Save?", c.buttons), c.result);
  }
}

TEST(TDialogMessageSink, SystemBoxCarriesItsCaptionButtonsAndDefault) {
  TDialogMessageSink sink;
  WhenModalShows<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), "Kettlebard");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(Captions(box), (QStringList{"&No", "&Yes", "Cancel"}));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), "&No");
    box->defaultButton()->click();
  });
  // The buttons are laid out as Yes, No, Cancel; MB_DEFBUTTON2 picks index 1, so the default is No
  // and pressing it answers IDNO.
  EXPECT_EQ(Messages().AlertBox("Replace?", "Kettlebard", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
}

TEST(TDialogMessageSink, SystemBoxClosedAnswersCancelOrItsOnlyButton) {
  TDialogMessageSink sink;
  struct Case {
    unsigned style;
    int answer;
  };
  // One row for each way of choosing the escape button: Cancel where there is one, the lone OK,
  // and No when there is just Yes and No.
  const Case cases[] = {{MB_OKCANCEL, IDCANCEL}, {MB_OK | MB_ICONHAND, IDOK}, {MB_YESNO, IDNO}};
  for (const Case& c : cases) {
    WhenModalShows<QMessageBox>([](QMessageBox* box) { box->close(); });
    EXPECT_EQ(Messages().AlertBox("Text", "Caption", c.style), c.answer) << c.style;
  }
}

}  // namespace
}  // namespace kb::controls
