/*
 * Supplies the picture and geometry; the box's behaviour comes from TAboutBox.
 */
#include "zestra.h"

namespace kb::shell {

TfrmZestra::TfrmZestra(QWidget* parent)
    : TAboutBox({":/about/zestra.png", {260, 129}, {137, 91}, {49, 91}}, parent) {}

}  // namespace kb::shell
