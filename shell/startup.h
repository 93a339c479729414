#pragma once
// What the program does once as it starts and once as it ends, apart from its windows: the
// unit initialisations in their order, the fatal stop of a start that cannot go on, the
// lists built from the engine's tables, and the state written back at exit.
#include <functional>
#include <string_view>

namespace kb {
class THStrings;
}

namespace kb::shell {

// The program's unit initialisations, in order: the page cache, the registry of open
// documents, the data engine (program folder, lists from KETLBARD.INI), the gallery's lists,
// the shared state of the utility unit.
void InitUnits();

// Shows `text` in an error box whose only button is Abort, then ends the process at once
// (status 1): nothing more runs and nothing is written.
[[noreturn]] void FatalStop(std::string_view text);

// Replaces what ends the process after the box (tests install one that throws); returns the one
// it replaces. If the replacement returns, the process still ends.
std::function<void()> SetFatalStopEnd(std::function<void()> end);

// The measure names offered in recipe grids: each measure of the settings record's measurement
// system, as "abbreviation=name" with the use-abbreviations preference, else its name.
void BuildMeasureNames(THStrings& names);

// Rewrites section "Common Preparation Methods" of KETLBARD.INI at the end of the file from
// the preparation-method list; false when the section rewriter refused or the file could not
// be written (the old file then stays).
bool WritePreparationMethods();

// Writes the settings record over the first 514 bytes of KETLBARD.DAT by way of a temporary
// file renamed over it, so the lookup tables behind it never get lost; then reopens the file.
bool SaveSettingsRecord();

}  // namespace kb::shell
