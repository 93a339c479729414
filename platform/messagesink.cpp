/*
 * Keeps the current message sink and a default one that prints to standard error and answers
 * without asking. gSink is never null, so Messages() dereferences it unchecked. Sinks aren't owned
 * here: an installed one has to stay alive until it is replaced.
 */
#include "messagesink.h"

#include <cstdio>

namespace kb::platform {
namespace {

// The table's order decides, not the bit values: mbNo | mbOK gives mrOk. mbHelp alone isn't listed
// and gives mrOk too.
int FirstButtonResult(unsigned buttons) {
  static constexpr std::pair<unsigned, int> kOrder[] = {
      {mbYes, mrYes}, {mbOK, mrOk}, {mbNo, mrNo}, {mbCancel, mrCancel}, {mbAbort, mrAbort},
      {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll},
  };
  for (const auto& [button, result] : kOrder)
    if (buttons & button) return result;
  return mrOk;
}

int FirstAlertAnswer(unsigned style) {
  // Masks off icon and default-button bits: 0x24 leaves 4, so IDYES.
  switch (style & 0x0F) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

class StandardErrorSink final : public MessageSink {
 public:
  int ShowDialog(DialogType, std::string_view text, unsigned buttons) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return FirstButtonResult(buttons);
  }
  int AlertBox(std::string_view text, std::string_view caption, unsigned style) override {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    return FirstAlertAnswer(style);
  }
};

StandardErrorSink gStandardError;
MessageSink* gSink = &gStandardError;

}  // namespace

MessageSink& Messages() { return *gSink; }

MessageSink* InstallMessageSink(MessageSink* sink) {
  MessageSink* previous = gSink;
  gSink = sink != nullptr ? sink : &gStandardError;
  return previous;
}

}  // namespace kb::platform
