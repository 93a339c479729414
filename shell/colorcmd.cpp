#include "colorcmd.h"

#include <QColorDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "base/messages.h"
#include "engine/cookbook.h"
#include "shell/cbkwind.h"
#include "shell/customcolors.h"
#include "shell/dispatch.h"
#include "shell/mainwind.h"
#include "shell/wincolor.h"

namespace kb::shell {
namespace {

constexpr int32_t kWhite = 0x00FFFFFF;

// The cookbook window the colour is for: the active one, or the active recipe window's.
TCookbookWindow* ColoredCookbookWindow() {
  TMainWindow* main = MainWindow();
  QMdiSubWindow* active = main != nullptr ? main->ClientArea()->activeSubWindow() : nullptr;
  if (active == nullptr) return nullptr;
  if (auto* window = dynamic_cast<TCookbookWindow*>(active->widget())) return window;
  if (auto* recipe = dynamic_cast<RecipeWindowLink*>(active->widget())) return recipe->CookbookWindow();
  return nullptr;
}

}  // namespace

void ColorClick() {
  TCookbookWindow* window = ColoredCookbookWindow();
  QColorDialog dialog(MainWindow());
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const CustomColorTable& colors = CustomColors();
  for (int place = 0; place < kCustomColorCount; ++place) {
    const int32_t color = colors[static_cast<size_t>(place)];
    QColorDialog::setCustomColor(place, ToQColor(color == kNoColor ? kWhite : color));
  }
  if (window != nullptr) dialog.setCurrentColor(ToQColor(window->Color()));
  if (dialog.exec() != QDialog::Accepted) return;

  if (window != nullptr) {
    const int32_t chosen = NearestScreenColor(FromQColor(dialog.selectedColor()));
    window->SetCookbookColor(chosen);
    engine::TCookbook* cookbook = window->Cookbook();
    cookbook->header.SetWindowColor(chosen);
    if (cookbook->IsReadOnly() || !cookbook->WriteHeader()) ShowMessageCode(29);
  }

  CustomColorTable fromDialog;
  for (int place = 0; place < kCustomColorCount; ++place)
    fromDialog[static_cast<size_t>(place)] = FromQColor(QColorDialog::customColor(place));
  TakeBackCustomColors(fromDialog, CustomColors());
  WriteCustomColors();
}

}  // namespace kb::shell
