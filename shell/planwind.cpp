#include "shell/planwind.h"

#include <QPushButton>
#include <memory>
#include <new>

#include "base/text.h"
#include "engine/filekinds.h"
#include "shell/filecmds.h"
#include "shell/filectls.h"
#include "shell/mainwind.h"
#include "shell/opensave.h"

namespace kb::shell {
namespace {

constexpr int kSaveAsHelp = 45;
constexpr size_t kMaxFileName = 255;

}  // namespace

bool PlanningSaveAs(const char* caption, int filterIndex, const char* extension, const std::string& fileName,
                    const std::string& longName, const ChosenName& chosen) {
  std::unique_ptr<TFileCtrls> dialog;
  try {
    dialog = std::make_unique<TFileCtrls>(MainWindow());
  } catch (const std::bad_alloc&) {
    LowResourcesMessage();
    return false;
  }
  dialog->HelpContext = kSaveAsHelp;
  dialog->setWindowTitle(QString::fromLatin1(caption));
  dialog->bnOk->setText(QStringLiteral("&Save"));
  dialog->ResetFileDialog();
  dialog->Mode = kSaveMode;
  dialog->FilterComboBox1->SetItemIndex(filterIndex);
  dialog->SetDosName(engine::FileNameOnly(fileName));
  dialog->SetFullName(longName);
  for (;;) {
    if (dialog->exec() != QDialog::Accepted) return false;
    std::string name = DialogFileName(TrimStr(dialog->DosName()), dialog->Folder(), extension);
    if (!ValidDosFileName(name, kMaxFileName, extension, true)) continue;
    if (chosen(name, TrimStr(dialog->FullName()))) return true;
  }
}

}  // namespace kb::shell
