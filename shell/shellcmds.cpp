/*
 * Connects menu items of the shell to what they open: editors, preferences and help.
 * InstallShellCommands first puts the category editor, the help window and the picture window
 * factory in place, then sets a handler for each menu id and has the menu state worked out anew.
 * The help items either show a context number directly or go through the help window, which may be
 * null.
 */
#include "shellcmds.h"

#include "controls/dialogs/helpfile.h"
#include "frontends/gallform.h"
#include "printing/prntdlg.h"
#include "shell/catedit.h"
#include "shell/colorcmd.h"
#include "shell/helpwin.h"
#include "shell/mainwind.h"
#include "shell/pict.h"
#include "shell/prefs.h"

namespace kb::shell {
namespace {

// The Help menu's topics.
constexpr int kContentsHelp = 0;
constexpr int kHowToHelp = 4;
constexpr int kIntroductionHelp = 5;
constexpr int kCommandsHelp = 6;
constexpr int kKeyboardShortcutsHelp = 8;

void HelpIndexClick() {
  THelpWindow* window = HelpWindow();
  if (window == nullptr) return;
  window->ShowContext(kContentsHelp);
  window->ShowIndex();
  window->Present();
}

void UsingHelpClick() {
  THelpWindow* window = HelpWindow();
  if (window == nullptr) return;
  window->ShowTopic(kUsingHelpIdentifier);
  window->Present();
}

}  // namespace

void InstallShellCommands(TMainWindow& mainWindow) {
  InstallCategoryEditor();
  InstallHelpWindow();
  // A help hook set before this call is kept; only an empty one is filled.
  if (!printing::PrintHooks().showHelp) printing::PrintHooks().showHelp = controls::ShowHelpContext;
  frontends::InstallPictureWindowFactory([] {
    auto* window = new TfrmPict();
    return frontends::PictureWindow{window, window->Image};
  });
  mainWindow.SetCommand(MenuId::EditCategories, [] { EditCategoriesClick(); });
  mainWindow.SetCommand(MenuId::Color, [] { ColorClick(); });
  mainWindow.SetCommand(MenuId::Preferences, [] { PreferencesClick(); });
  mainWindow.SetCommand(MenuId::HelpIndex, [] { HelpIndexClick(); });
  mainWindow.SetCommand(MenuId::HelpIntroduction, [] { controls::ShowHelpContext(kIntroductionHelp); });
  mainWindow.SetCommand(MenuId::HelpHowTo, [] { controls::ShowHelpContext(kHowToHelp); });
  mainWindow.SetCommand(MenuId::HelpCommands, [] { controls::ShowHelpContext(kCommandsHelp); });
  mainWindow.SetCommand(MenuId::KeyboardShortcuts, [] { controls::ShowHelpContext(kKeyboardShortcutsHelp); });
  mainWindow.SetCommand(MenuId::UsingHelp, [] { UsingHelpClick(); });
  // Comes after the SetCommand calls so that the menu state takes in the new handlers.
  mainWindow.UpdateMenuState();
}

}  // namespace kb::shell
