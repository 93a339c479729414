#include "helpfile.h"

#include "base/messages.h"

namespace kb::controls {

void ShowHelpContext(int) { ShowMessageBox("No help file is installed.", DialogType::Information); }

}  // namespace kb::controls
