#pragma once
// What the print engine asks of the window side: the preview window of a recorded job and a
// repaint of the open recipe windows after side 1 of a booklet. The program installs its
// windows here at start-up; tests install their own. With none installed a preview closes at
// once without printing.
namespace kb::printing {

class TXPrinter;

class PrintHost {
 public:
  virtual ~PrintHost() = default;
  // Shows the preview of `engine` modally over the main window; returns its modal result
  // (1 print, 2 close).
  virtual int ShowPreview(TXPrinter& engine) = 0;
  virtual void RepaintRecipeWindows() = 0;
};

// The installed host, or nullptr.
PrintHost* InstalledPrintHost();

// Installs `host` (nullptr removes it); returns the one it replaces.
PrintHost* InstallPrintHost(PrintHost* host);

}  // namespace kb::printing
