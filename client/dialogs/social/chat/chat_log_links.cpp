// The chat log's link-line operations: the chat link manager's unless a
// test installed its own.
#include "client/dialogs/social/chat_link_manager.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "client/dialogs/social/link_manager.h"

namespace client::dialogs {

namespace {

// Passes the link operations on to the chat link manager, and the handling of link text to
// LinkManager. Callers reach them through CurrentChatLogLinks, which prefers an installed object
// and otherwise returns one shared default.
ChatLogLinks*& installedLinks() {
  static ChatLogLinks* links = nullptr;
  return links;
}

}  // namespace

void ChatLogLinks::addRef(int32_t index) { ChatLinkManager::instance().addLinkRef(index); }

void ChatLogLinks::releaseRef(int32_t index) { ChatLinkManager::instance().releaseLinkRef(index); }

void ChatLogLinks::setLineType(int32_t index, uint32_t type) {
  ChatLinkManager::instance().setLinkLineType(index, type);
}

void ChatLogLinks::countLine(uint32_t type) { ChatLinkManager::instance().addLinkLine(type); }

void ChatLogLinks::cleanLines(uint32_t type) { ChatLinkManager::instance().cleanLinkLine(type); }

void ChatLogLinks::setMaxLines(uint32_t type, int32_t count) {
  ChatLinkManager::instance().setMaxLinkLine(type, count);
}

bool ChatLogLinks::processLinkText(const char* para, const orvix::engine::GUIEvent& event,
                                   bool ctrlDown) {
  return LinkManager::processLinkText(para, event, ctrlDown);
}

ChatLogLinks& CurrentChatLogLinks() {
  static ChatLogLinks managers;
  ChatLogLinks* installed = installedLinks();
  return installed != nullptr ? *installed : managers;
}

// Null brings back the default. The object is not owned and must outlive its installation. Stored
// lines release their references through whichever object is current at that time, so a swap while
// lines are held would give them back to the wrong one.
void SetChatLogLinks(ChatLogLinks* links) { installedLinks() = links; }

}  // namespace client::dialogs
