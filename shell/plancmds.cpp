#include "shell/plancmds.h"

#include "shell/shopwind.h"

namespace kb::shell {

void InstallPlanningCommands(TMainWindow& mainWindow) { InstallShoppingListCommands(mainWindow); }

}  // namespace kb::shell
