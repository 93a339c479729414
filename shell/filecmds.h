#pragma once
// The commands of the File menu that open, create, close and delete documents through the
// dispatch and the file dialog (New Cookbook, Open, Close, Save As of a cookbook, Delete and the
// Delete speed button), and the cookbook window's part of the Edit and Recipe commands (Select
// All, Paste, Delete Selected Recipes, Categorize).
#include <string>
#include <vector>

namespace kb::shell {

class TMainWindow;

// Registers the commands with the main window.
void InstallFileCommands(TMainWindow& mainWindow);

// The filter index the Open dialog had when it last closed; the next one starts with it.
int LastOpenFilter();

void NewCookbookClick();
void OpenClick();
void CloseItemClick();
void SaveAsClick();
void DeleteClick();
void sbDeleteClick();

// The name a file dialog's DOS name stands for: in the dialog's folder when it names none, with
// `extension` in place of its own.
// The files the Open dialog stands for: those selected in its list, or, with none selected, the
// name typed in its name field (a full path, or a name in the dialog's folder).
std::vector<std::string> OpenDialogFiles(const std::vector<std::string>& selected, const std::string& typedName,
                                         const std::string& folder);

std::string DialogFileName(const std::string& dosName, const std::string& folder, const std::string& extension);

}  // namespace kb::shell
