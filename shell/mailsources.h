#pragma once
// Where the mail form takes its recipes from: the cookbook windows' and the recipe clipboard's
// selections, recipes dragged from either, and the Open Recipe dialog as its Add Recipes picker.
namespace kb::shell {

// Installs the mail form's recipe sources for the rest of the run.
void InstallMailSources();

}  // namespace kb::shell
