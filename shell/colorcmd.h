#pragma once
// File > Color: the colour dialog with the sixteen custom colours. The chosen colour becomes the
// colour of the active cookbook window (or of the active recipe window's cookbook window) and is
// kept in the cookbook's header; the custom colours go back to section "Custom Colors" of
// KETLBARD.INI in the form start-up reads them.
namespace kb::shell {

void ColorClick();

}  // namespace kb::shell
