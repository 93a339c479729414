/*
 * Holds one printer and one window-side host for the whole program as plain pointers; the Install
 * functions swap them and delete nothing, so whoever installs an object must keep it alive until
 * it is replaced.
 */
#include "printer.h"

#include "printhost.h"

namespace kb::printing {
namespace {

Printer* installedPrinter = nullptr;
PrintHost* installedHost = nullptr;

}  // namespace

Printer* CurrentPrinter() { return installedPrinter; }

Printer* InstallPrinter(Printer* printer) {
  Printer* previous = installedPrinter;
  installedPrinter = printer;
  return previous;
}

PrintHost* InstalledPrintHost() { return installedHost; }

PrintHost* InstallPrintHost(PrintHost* host) {
  PrintHost* previous = installedHost;
  installedHost = host;
  return previous;
}

bool PrinterAvailable() {
  Printer* printer = CurrentPrinter();
  // The name is tested first, so no canvas is asked for when no device is set up.
  if (printer == nullptr || printer->DeviceName().empty()) return false;
  const FontSpec font{"Arial", 10, 0, 0};
  return printer->PrinterCanvas().TextExtent(font, "A").width > 0;
}

}  // namespace kb::printing
