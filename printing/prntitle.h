#pragma once
// The title page a print job can put on a page of its own before everything else: a text of up
// to 1000 characters, centred across and down the page in a larger bold font. The print dialog
// keeps one text for the whole run (TitlePageText); the print-cookbook dialog keeps its own.
// The dialog that edits either text is in printing/prntitledlg.h.
#include <cstddef>
#include <string>
#include <string_view>

#include "printing/xprinter.h"

namespace kb::printing {

inline constexpr size_t kMaxTitlePageText = 1000;

// The print dialog's title page text: empty at start, kept until the program ends. Paragraphs
// are separated by CR LF.
std::string& TitlePageText();
void InitTitlePageText();

// Prints `text` as a title page: no page number, the base font bold and 4 points larger, the
// block in the middle of the page, each paragraph centred and word-wrapped, then a new page;
// with half-page booklets a blank back page follows. The base font is current afterwards.
void PrintTitleSheet(TXPrinter& printer, std::string_view text);
inline void PrintTitleSheet(TXPrinter& printer) { PrintTitleSheet(printer, TitlePageText()); }

}  // namespace kb::printing
