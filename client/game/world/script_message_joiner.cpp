/*
 * Joins the fragments of a script payload in one buffer. take() decodes each message, appends its
 * bytes and tells the caller whether more are to come. A fragment that fails decoding or does not
 * fit discards what was joined before it, so the remains of a refused payload cannot mix with the
 * next one.
 */
#include "client/game/world/script_message_joiner.h"

#include "client/game/messages/script_messages.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {

ScriptMessageJoiner::ScriptMessageJoiner(const char* label, uint32_t limit)
    : label_(label),
      buffer_(std::make_unique<LuaMsgBuffer>(cvgame::msg::kScriptFragmentBytes, limit)) {}

// The buffer is replaced, not resized: bytes joined so far are lost.
void ScriptMessageJoiner::setLimit(uint32_t limit) {
  buffer_ = std::make_unique<LuaMsgBuffer>(cvgame::msg::kScriptFragmentBytes, limit);
}

void ScriptMessageJoiner::dropJoined() {
  // With nothing joined there is no loss to report, so no second log line.
  if (buffer_->used() == 0) return;
  orvix::kernel::LogInfo("%s: dropped %d joined bytes of a refused payload. \r\n", label_,
                         buffer_->used());
  buffer_->clear();
}

ScriptMessageJoiner::Step ScriptMessageJoiner::take(const uint8_t* message, uint32_t length) {
  cvgame::msg::ScriptFragment fragment;
  switch (cvgame::msg::decodeScriptFragment(message, length, fragment)) {
    case cvgame::msg::FragmentCheck::TooShort:
      orvix::kernel::LogInfo("%s: pack length error! \r\n", label_);
      dropJoined();
      return Step::Refused;
    case cvgame::msg::FragmentCheck::BadPayloadLength:
      orvix::kernel::LogInfo("%s: pack length check error! \r\r", label_);
      dropJoined();
      return Step::Refused;
    case cvgame::msg::FragmentCheck::Accepted: break;
  }
  // The buffer logs the refusal itself, once for the payload.
  if (!buffer_->append(fragment.payload, fragment.payloadLength)) {
    buffer_->clear();
    return Step::Dropped;
  }
  // After Complete the joined bytes are still in the buffer; take() does not clear them.
  return fragment.more != 0 ? Step::Joined : Step::Complete;
}

}  // namespace cvgame::world
