#pragma once
// The about box of the Zestra edition.
#include "shell/about.h"

namespace kb::shell {

class TfrmZestra : public TAboutBox {
  Q_OBJECT

 public:
  explicit TfrmZestra(QWidget* parent = nullptr);
};

}  // namespace kb::shell
