/*
 * Holds the address of the one progress view in use; it never deletes a view.
 */
#include "progressview.h"

namespace kb::platform {
namespace {

ProgressView* gView = nullptr;

}  // namespace

ProgressView* InstalledProgressView() { return gView; }

ProgressView* InstallProgressView(ProgressView* view) {
  ProgressView* previous = gView;
  gView = view;
  return previous;
}

}  // namespace kb::platform
