#include "shellcmds.h"

#include "shell/catedit.h"
#include "shell/mainwind.h"

namespace kb::shell {

void InstallShellCommands(TMainWindow& mainWindow) {
  InstallCategoryEditor();
  mainWindow.SetCommand(MenuId::EditCategories, [] { EditCategoriesClick(); });
  mainWindow.UpdateMenuState();
}

}  // namespace kb::shell
