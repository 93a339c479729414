#pragma once
// The about box of the LeanTable edition.
#include "shell/about.h"

namespace kb::shell {

class TfrmLeanTable : public TAboutBox {
  Q_OBJECT

 public:
  explicit TfrmLeanTable(QWidget* parent = nullptr);
};

}  // namespace kb::shell
