// The chat input's sending of a typed line and its history of sent lines.
#include <algorithm>

#include "client/dialogs/social/chat_input_port.h"
#include "client/dialogs/social/chat_text.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/world_speak_hint.h"

namespace client::dialogs {

namespace {

// Sends the typed line and keeps a history to browse. sendInput offers the line to the console
// check first; a line not taken there is prepared, has its links replaced and goes out through
// chatRequest. The history runs from newest to oldest without duplicates, and m_nHistoryCursor is
// the entry being shown, or -1 when nothing is browsed.
constexpr uint16_t kEnter = 13;
// What the game's console check answers for a line it took.
constexpr int32_t kConsoleTookLine = 0;

}  // namespace

void CDlgChat::sendInput(bool confirmed) {
  // Without the focus the first call only activates the input. A confirmed call comes from the
  // world-speech box, where the focus may be elsewhere, so it goes straight on to send.
  if (!haveFocus() && !confirmed) {
    activateInput();
    return;
  }
  std::string line = editText();
  ChatLinkManager& links = ChatLinkManager::instance();
  if (chatConsoleLine(line.c_str()) == kConsoleTookLine) {
    addHistory(line.c_str());
  } else {
    const OutgoingLine out = prepareOutgoingLine(line, kMostSentBytes, m_nChatType);
    // A target named in the line is stored first, because the request below is given
    // m_sWhisperTarget.
    if (out.targetSet) setWhisperTarget(out.target.c_str());
    links.begin(line.c_str());
    links.replaceLinkStr(out.prefixBytes);
    chatRequest(out.channel, line.c_str(), m_sWhisperTarget.c_str(), confirmed);
  }
  links.end();
  // The world-speech box keeps the line in the edit box for its yes.
  if (!CWorldSpeakHint::isShow()) clearInput();
}

bool CDlgChat::onEnterKey(uint16_t character, uint16_t repeat) {
  if (character != kEnter || repeat != kEnter) return false;
  sendInput(false);
  return true;
}

void CDlgChat::addHistory(const char* line) {
  m_nHistoryCursor = -1;
  const std::string entry = line != nullptr ? line : "";
  const auto same = std::find(m_history.begin(), m_history.end(), entry);
  if (same != m_history.end()) {
    // A repeated line moves to the front: entering a when the list is b, a gives a, b. The length
    // does not change, so no trimming is needed.
    m_history.splice(m_history.begin(), m_history, same);
    return;
  }
  m_history.push_front(entry);
  while (m_history.size() > kMostHistory) m_history.pop_back();
}

void CDlgChat::showHistoryEntry(uint32_t key) {
  constexpr uint32_t kUp = 88;
  const auto count = static_cast<int32_t>(m_history.size());
  // With three entries, a first Up shows 0, the newest, and a first Down shows 2, the oldest.
  // After that both wrap: Up from 2 gives 3 % 3 = 0, and Down from 0 gives (0 + 3 - 1) % 3 = 2.
  // The list must not be empty.
  const bool browsing = m_nHistoryCursor >= 0 && m_nHistoryCursor < count;
  if (key == kUp)
    m_nHistoryCursor = browsing ? (m_nHistoryCursor + 1) % count : 0;
  else
    m_nHistoryCursor = browsing ? (m_nHistoryCursor + count - 1) % count : count - 1;
  // The links belonged to the text that is about to be replaced.
  ChatLinkManager::instance().clearLinks();
  setEditText(*std::next(m_history.begin(), m_nHistoryCursor));
}

}  // namespace client::dialogs
