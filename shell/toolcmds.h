#pragma once
// The commands that open the import, mail, gallery and lookup windows: Import Recipes (File),
// Mail Recipes (Recipe), and the Tools menu's Lookup, Wine List, Gallery, Glossary, Seasonings,
// Substitutions, Video Tips, Utensils and Yields & Equivalents. The windows themselves live in
// frontends/ and planning/; these handlers only choose what to open for the active window.
#include <string>

namespace kb::shell {

class TMainWindow;

// Registers the commands with the main window, and tells its menu-state pass how many utensil
// pictures the gallery lists.
void InstallToolCommands(TMainWindow& mainWindow);

// The lookup kinds of the Tools menu's reference tables.
inline constexpr int kGlossaryLookup = 0;
inline constexpr int kSeasoningsLookup = 1;
inline constexpr int kSubstitutionsLookup = 3;
inline constexpr int kYieldsLookup = 4;
inline constexpr int kAllLookups = 5;

void ImportRecipesClick();
void MailRecipesClick();
void LookupClick();
void WineListClick();
void GalleryClick();
void LookupToolClick(int kind);
void VideoTipsClick();
void UtensilsClick();

// The text the Tools commands look up (Windows-1252): empty without an active window; the
// focused control of the active window gives its selected text, trimmed (a grid's cell editor
// its whole text when nothing is selected; a grid without a showing editor its current cell).
std::string GetWordAtCaret();

// When the gallery's video tips (utensil pictures) hold `word`, opens the viewer on that entry
// and gives true.
bool FindVideoTip(const std::string& word);
bool FindUtensil(const std::string& word);

}  // namespace kb::shell
