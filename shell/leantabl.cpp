/*
 * Gives the shared about box this edition's picture and three number pairs.
 */
#include "leantabl.h"

namespace kb::shell {

TfrmLeanTable::TfrmLeanTable(QWidget* parent)
    : TAboutBox({":/about/leantabl.png", {216, 35}, {145, 139}, {57, 139}}, parent) {}

}  // namespace kb::shell
