// The chat input's events, keys and pointer moves: the emoticon button,
// the link rules around the caret and the history keys.
#include "client/dialogs/social/chat_input_port.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_face.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs {

namespace {

// The engine's key codes.
constexpr uint32_t kKeyBackspace = 1;
constexpr uint32_t kKeyDelete = 70;
constexpr uint32_t kKeyUp = 88;
constexpr uint32_t kKeyDown = 89;
constexpr uint32_t kKeyLeft = 90;
constexpr uint32_t kKeyRight = 91;
constexpr int32_t kHandled = 2;

}  // namespace

int32_t CDlgChat::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  // Each click counts as handled, whichever widget it hit; only the emoticon button does anything
  // more, switching the panel between shown and hidden.
  if (event->type == orvix::engine::kEventClick) {
    if (widget != nullptr && widget == faceButton_.get())
      CDlgChatFace::Instance()->showFor(m_pEdit, !CDlgChatFace::isShow());
    return kHandled;
  }
  const bool press =
      event->type == orvix::engine::kEventRightDown || event->type == orvix::engine::kEventLeftDown;
  if (press && widget != nullptr && widget == edit_.get()) {
    ChatLinkManager::instance().onEditMouseDown(m_pEdit);
    return kHandled;
  }
  return 0;
}

// History moves on the key's release. The test for an empty history is needed because
// showHistoryEntry divides by the number of entries and reads one of them.
int32_t CDlgChat::ProcessKeyUp(uint32_t key) {
  if ((key == kKeyUp || key == kKeyDown) && haveFocus() && !m_history.empty())
    showHistoryEntry(key);
  return 0;
}

bool CDlgChat::preKeyDown(uint32_t key) {
  if (key < kKeyBackspace || key > kKeyRight || !haveFocus()) return false;
  ChatLinkManager& links = ChatLinkManager::instance();
  switch (key) {
    case kKeyBackspace:
    case kKeyDelete:
      // The link manager is told before the view handles the key, while the text about to be
      // deleted is still in the box.
      links.onEditDeleteKey(m_pEdit, key == kKeyBackspace);
      return chatViewKeyDown(key);
    case kKeyLeft:
    case kKeyRight:
      // The other way round from deletion: the view moves the caret first, and only if it took the
      // key does the link manager look at the new position.
      if (!chatViewKeyDown(key)) return false;
      links.onEditCaretMoved(m_pEdit);
      return true;
    default: return false;
  }
}

bool CDlgChat::onMouseMove() {
  // Pointer moves matter to the links only while the input has the focus.
  if (!haveFocus()) return false;
  return ChatLinkManager::instance().onEditMouseDrag(m_pEdit);
}

}  // namespace client::dialogs
