// The chat input (placeholder bodies until the dialog is built).
#include "client/dialogs/social/dlg_chat.h"

namespace client::dialogs {

CDlgChat::CDlgChat() = default;
CDlgChat::~CDlgChat() = default;

ChannelColor CDlgChat::getChannelColor(int32_t) { return {}; }

bool CDlgChat::setChatType(int32_t channel) {
  m_nChatType = channel;
  return channel >= 0 && channel <= 4;
}

void CDlgChat::setWhisperTarget(const char* name) {
  m_sWhisperTarget = name != nullptr ? name : "";
}

void CDlgChat::activateInput() {}

bool CDlgChat::haveFocus() const { return false; }

void CDlgChat::clearInput() {}

}  // namespace client::dialogs
