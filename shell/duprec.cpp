/*
 * Builds the whole prompt in its constructor, with fixed positions in a fixed-size window. OK
 * accepts the dialog, while Escape rejects it and leaves the radio buttons as they stood, so the
 * result of exec() is what tells the two apart.
 */
#include "duprec.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "controls/dialogs/formkit.h"

namespace kb::shell {

using controls::FormFont;
using controls::PlaceControl;

TDuplicateRecPrompt::TDuplicateRecPrompt(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Kettlebard"));
  setFixedSize(317, 168);
  setFont(FormFont("Arial", 8));
  Bevel1 = new QFrame(this);
  PlaceControl(Bevel1, 8, 8, 301, 117);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Label1 = new QLabel(QStringLiteral("What should I do with recipes whose names are already in the current cookbook?"),
                      this);
  PlaceControl(Label1, 16, 14, 285, 32);
  Label1->setWordWrap(true);
  Label1->setFont(FormFont("Arial", 8, true));
  // The three buttons share one parent, which is what makes Qt keep them mutually exclusive.
  NewNameBtn = new QRadioButton(QStringLiteral("&Prompt for new name"), this);
  PlaceControl(NewNameBtn, 24, 50, 269, 20);
  ReplaceBtn = new QRadioButton(QStringLiteral("&Replace old recipe with new one"), this);
  PlaceControl(ReplaceBtn, 24, 72, 269, 20);
  SkipBtn = new QRadioButton(QStringLiteral("&Skip duplicate recipes"), this);
  PlaceControl(SkipBtn, 24, 94, 269, 20);
  for (QRadioButton* button : {NewNameBtn, ReplaceBtn, SkipBtn}) button->setFont(FormFont("Arial", 8, true));
  // Checked before the dialog is shown, so pressing OK at once still yields a choice.
  NewNameBtn->setChecked(true);
  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  PlaceControl(OKBtn, 120, 134, 77, 27);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  controls::CentreOnScreen(this);
}

}  // namespace kb::shell
