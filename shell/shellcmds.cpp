#include "shellcmds.h"

#include "shell/catedit.h"
#include "shell/colorcmd.h"
#include "shell/mainwind.h"
#include "shell/prefs.h"

namespace kb::shell {

void InstallShellCommands(TMainWindow& mainWindow) {
  InstallCategoryEditor();
  mainWindow.SetCommand(MenuId::EditCategories, [] { EditCategoriesClick(); });
  mainWindow.SetCommand(MenuId::Color, [] { ColorClick(); });
  mainWindow.SetCommand(MenuId::Preferences, [] { PreferencesClick(); });
  mainWindow.UpdateMenuState();
}

}  // namespace kb::shell
