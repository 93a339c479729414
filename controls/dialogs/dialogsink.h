#pragma once
// The message sink of the running program: typed dialogs and system message boxes shown as
// modal message boxes. A typed dialog carries its type's own caption and icon (a custom one the
// application title and no icon); a system message box carries the caption it is given.
#include <QString>

#include "platform/messagesink.h"

namespace kb::controls {

// "Warning", "Error", "Information", "Confirm", or the application title for a custom dialog.
QString DialogCaption(platform::DialogType type);

class TDialogMessageSink : public platform::MessageSink {
 public:
  // Installs itself for its lifetime.
  TDialogMessageSink();
  ~TDialogMessageSink() override;

  int ShowDialog(platform::DialogType type, std::string_view text, unsigned buttons) override;
  int AlertBox(std::string_view text, std::string_view caption, unsigned style) override;

 private:
  platform::MessageSink* previous_ = nullptr;
};

}  // namespace kb::controls
