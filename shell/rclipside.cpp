/*
 * Keeps one pointer that it never deletes, null until the first install; each install hands back
 * the previous one.
 */
#include "rclipside.h"

#include <utility>

namespace kb::shell {
namespace {
RecipeClipboardSide* gRecipeClipboard = nullptr;
}  // namespace

RecipeClipboardSide* InstalledRecipeClipboard() { return gRecipeClipboard; }

RecipeClipboardSide* InstallRecipeClipboard(RecipeClipboardSide* side) { return std::exchange(gRecipeClipboard, side); }

}  // namespace kb::shell
