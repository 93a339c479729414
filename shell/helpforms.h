#pragma once
// Which help topic each of the program's forms opens for F1: its help context, by class.
namespace kb::shell {

// Registers the forms' help contexts with the program's help (controls/dialogs/helpfile.h).
void RegisterHelpForms();

}  // namespace kb::shell
