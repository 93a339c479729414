#pragma once
// The printing commands of the File menu: Printer Setup, Page Setup, Print (its parts for the
// cookbook window and the recipe window), Print Cookbook and Modify Recipe Designs, each followed
// by applying the print settings again; and what the print engine and the print dialogs need of
// the program: the preview window, the PDF printer's question for its file, the dialogs' Setup
// and Help buttons. The other windows' parts of Print (menus, meal plans, shopping lists) are
// registered by those windows.
namespace kb::shell {

class TMainWindow;

// Registers the commands with the main window and installs the print engine's window side for
// the main window's lifetime.
void InstallPrintCommands(TMainWindow& mainWindow);

// Without a printer: numbered message 32 and false.
bool CheckPrinter();

void PrinterSetupClick();
void PageSetupClick();
void PrintCookbookItemClick();
void ModifyRecipeDesignClick();

}  // namespace kb::shell
