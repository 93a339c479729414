#include "translator/lexer.h"

#include <cstring>
#include <new>

#include "translator/impkwx.h"
#include "translator/translator.h"

namespace impkwx {

CLexer::CLexer(CTranslator* translator)
    : fTranslator(translator), fTextBuffer(new (std::nothrow) char[kTextBufferSize]) {
  if (fTextBuffer) fTextBuffer[0] = '\0';
}

CLexer::~CLexer() { DestroyScanner(); }

void CLexer::RestartLexer() { DestroyScanner(); }

void CLexer::PushState(int16_t nextState) { fStateStack[fStackPointer++] = nextState; }

int16_t CLexer::PopState() {
  if (fStackPointer != 0) --fStackPointer;
  return fStateStack[fStackPointer];
}

void CLexer::NextLine() {
  ++fLineCount;
  fLinePosition = 0;
  fLineStart = fCharacterCount;
}

void CLexer::SetRecipeLength() {
  fRecipeEnd = fLineStart;
  fTranslator->SetRecipeLength(fLineStart - fRecipeStart);
}

int64_t CLexer::GetRecipeLength() const { return fTranslator->GetRecipeLength(); }

bool CLexer::WasEndReached(int64_t offset) const {
  return fCharacterCount >= GetRecipeLength() + offset;
}

void CLexer::AddToBuffer(const char* theText, size_t length) {
  if (!fTextBuffer || fBufferLength + length >= kTextBufferSize) return;
  std::memcpy(fTextBuffer.get() + fBufferLength, theText, length);
  fBufferLength = static_cast<uint16_t>(fBufferLength + length);
  fTextBuffer[fBufferLength] = '\0';
}

void CLexer::ClearTextBuffer() {
  fBufferLength = 0;
  if (fTextBuffer) fTextBuffer[0] = '\0';
}

const char* CLexer::GetTextBuffer() const { return fTextBuffer ? fTextBuffer.get() : ""; }

uint16_t CLexer::GetPercentageRead() const {
  if (fFileSize <= 0) return 0;
  const int64_t percent = fCharacterCount * 100 / fFileSize;
  return static_cast<uint16_t>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

size_t CLexer::ReadInput(char* buffer, size_t maxItems, size_t tokenInProgress) {
  if (tokenInProgress > kMaxTokenLength) {
    fInputCut = true;
    return 0;
  }
  const size_t count = fTranslator->Read(buffer, maxItems);
  if (count == 0) return 0;
  // A LF is a line end of its own unless it follows a CR; the scanner sees it as a CR. A CR
  // made here from a LF is no CR for the LF after it.
  char* end = buffer + count;
  char* madeCR = nullptr;
  for (char* lineFeed = static_cast<char*>(std::memchr(buffer, '\n', count)); lineFeed != nullptr;
       lineFeed = lineFeed + 1 == end ? nullptr
                  : static_cast<char*>(std::memchr(lineFeed + 1, '\n', end - lineFeed - 1))) {
    const bool afterCR =
        lineFeed == buffer ? fLastWasCR : lineFeed[-1] == '\r' && lineFeed - 1 != madeCR;
    if (!afterCR) {
      *lineFeed = '\r';
      madeCR = lineFeed;
    }
  }
  fLastWasCR = end[-1] == '\r' && end - 1 != madeCR;
  return count;
}

int16_t CLexer::GetRecipeType() const { return fTranslator->GetRecipeType(); }

void CLexer::RecordUnexpectedCharacter() {
  fTranslator->GetParser()->SetImportStatus(kErrorBadImportFormat);
}

}  // namespace impkwx
