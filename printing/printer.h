#pragma once
// The printer object: the one printer the program prints on, as the print engine needs it.
// The program installs its system printer (printing/qtprinter.h); tests install a fake one.
#include <string>
#include <string_view>

#include "printing/device.h"

namespace kb::printing {

enum Orientation : int { poPortrait = 0, poLandscape = 1 };

class Printer {
 public:
  virtual ~Printer() = default;
  // The selected device; empty when none is set up.
  virtual std::string DeviceName() const = 0;
  // Measures at any time; draws while a job runs. Its NewPage starts a new sheet.
  virtual Surface& PrinterCanvas() = 0;
  // Starts a job named `title`; false when it could not start. `part` 2 is the second job of
  // one print (side 2 of a booklet): output to a file goes to a second file beside the first.
  virtual bool StartJob(std::string_view title, int part = 1) = 0;
  virtual void EndJob() = 0;
  virtual void AbortJob() = 0;
  virtual bool JobRunning() const = 0;
  virtual int GetOrientation() const = 0;
  virtual void SetOrientation(int orientation) = 0;
};

// The installed printer, or nullptr.
Printer* CurrentPrinter();

// Installs `printer` (nullptr removes it); returns the one it replaces.
Printer* InstallPrinter(Printer* printer);

// A printer is installed, names a device and can measure the text "A".
bool PrinterAvailable();

}  // namespace kb::printing
