#pragma once
// The about box, in the edition the main window's Edition value picks: the standard box
// (TAboutForm), the LeanTable edition (TfrmLeanTable, leantabl.h) and the Zestra edition
// (TfrmZestra, zestra.h). Each shows its picture with the version, the free memory and the
// free resources over it; as the start-up splash it also says that the ingredient file is
// being read. A mouse press on the picture or any key closes it.
#include <QDialog>
#include <QString>
#include <memory>

class QLabel;

namespace kb::shell {

// "Version 3.01" for the program's version word 0300 hexadecimal.
QString VersionText(int versionWord);

struct AboutLayout {
  const char* picture;  // resource path of the 380 x 280 picture
  QPoint version;
  QPoint memory;
  QPoint resources;
};

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  TAboutBox(const AboutLayout& layout, QWidget* parent = nullptr);

  QLabel* AboutImage;
  QLabel* lbVersion;
  QLabel* lbMemory;
  QLabel* lbResources;
  QLabel* lbWait;
  bool Splash = false;

  // Fills the labels; with the splash flag set lbWait shows too.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TAboutForm : public TAboutBox {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* parent = nullptr);
};

// The about box of an edition (0 standard, 1 LeanTable, 2 Zestra), not yet shown.
std::unique_ptr<TAboutBox> CreateAboutBox(int edition, bool splash);

}  // namespace kb::shell
