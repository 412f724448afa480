// A stored line of the chat log's tabs and the link-line reference it
// holds while it exists.
#include <utility>

#include "client/dialogs/social/dlg_chat_log.h"

namespace client::dialogs {

// Each line owns one reference on its link index for as long as it holds that index: construction
// and copying take one, a move carries it over and leaves -1 behind, and assignment or destruction
// gives it back. Copies share the text instead of duplicating it. Indices below 1 are not counted.
ChatLogLine::ChatLogLine(int32_t linkIndex, std::shared_ptr<const std::string> text)
    : linkIndex_(linkIndex), text_(std::move(text)) {
  take();
}

ChatLogLine::ChatLogLine(const ChatLogLine& other)
    : linkIndex_(other.linkIndex_), text_(other.text_) {
  take();
}

ChatLogLine::ChatLogLine(ChatLogLine&& other) noexcept
    : linkIndex_(std::exchange(other.linkIndex_, -1)), text_(std::move(other.text_)) {}

ChatLogLine& ChatLogLine::operator=(const ChatLogLine& other) {
  if (this == &other) return *this;
  // Taking before giving back means the count does not dip when both lines hold the same index.
  other.take();
  giveBack();
  linkIndex_ = other.linkIndex_;
  text_ = other.text_;
  return *this;
}

ChatLogLine& ChatLogLine::operator=(ChatLogLine&& other) noexcept {
  if (this == &other) return *this;
  giveBack();
  linkIndex_ = std::exchange(other.linkIndex_, -1);
  text_ = std::move(other.text_);
  return *this;
}

ChatLogLine::~ChatLogLine() { giveBack(); }

const std::string& ChatLogLine::text() const {
  static const std::string kEmpty;
  return text_ ? *text_ : kEmpty;
}

void ChatLogLine::take() const {
  if (linkIndex_ >= 1) CurrentChatLogLinks().addRef(linkIndex_);
}

void ChatLogLine::giveBack() const {
  if (linkIndex_ >= 1) CurrentChatLogLinks().releaseRef(linkIndex_);
}

}  // namespace client::dialogs
