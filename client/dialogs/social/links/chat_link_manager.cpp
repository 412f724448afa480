// The chat link manager (placeholder bodies until it is built).
#include "client/dialogs/social/chat_link_manager.h"

#include <utility>

namespace client::dialogs {

struct ChatLinkManager::Pools {};

ChatLinkManager::ChatLinkManager() : pools_(new Pools) {}
ChatLinkManager::~ChatLinkManager() { delete pools_; }

ChatLinkManager& ChatLinkManager::instance() {
  static ChatLinkManager manager;
  return manager;
}

ChatLinkData* ChatLinkManager::getLinkData(const ChatLink&) { return nullptr; }
void ChatLinkManager::releaseLinkData(const ChatLink&) {}
uint32_t ChatLinkManager::itemPayloadsInUse() const { return 0; }
uint32_t ChatLinkManager::petPayloadsInUse() const { return 0; }

void ChatLinkManager::setFocusedInput(std::function<orvix::engine::GUI_edit*()> focusedInput) {
  focusedInput_ = std::move(focusedInput);
}
orvix::engine::GUI_edit* ChatLinkManager::focusedInput() const {
  return focusedInput_ ? focusedInput_() : nullptr;
}
bool ChatLinkManager::addItemLink(orvix::engine::GUI_edit*, const zephrin::Item&,
                                  const luabind::adl::object&) {
  return false;
}
bool ChatLinkManager::addPetLink(orvix::engine::GUI_edit*, const PetLinkRecord&) { return false; }
bool ChatLinkManager::onEditContentChange(orvix::engine::GUI_edit*) { return true; }
bool ChatLinkManager::onEditMouseDown(orvix::engine::GUI_edit*) { return true; }
bool ChatLinkManager::onEditMouseDrag(orvix::engine::GUI_edit*) { return true; }
bool ChatLinkManager::onEditCaretMoved(orvix::engine::GUI_edit*) { return true; }
bool ChatLinkManager::onEditDeleteKey(orvix::engine::GUI_edit*, bool) { return true; }
void ChatLinkManager::refreshLinkColors(orvix::engine::GUI_edit*) {}
void ChatLinkManager::clearLinks() { editLinks_.clear(); }

void ChatLinkManager::begin(const char* content) {
  if (content == nullptr) return;
  content_ = content;
  active_ = true;
}
void ChatLinkManager::beginReceived(const std::string& text) { begin(text.c_str()); }
bool ChatLinkManager::replaceLinkStr(int32_t) { return active_; }
uint32_t ChatLinkManager::encode(uint8_t*, uint32_t) { return 0; }
uint32_t ChatLinkManager::decode(const uint8_t*, uint32_t, int32_t& lineIndex) {
  lineIndex = -1;
  return 0;
}
void ChatLinkManager::end() {
  content_.clear();
  active_ = false;
}
bool ChatLinkManager::addItemLootLink(const uint8_t*, uint32_t, std::string& text,
                                      int32_t& lineIndex) {
  text.clear();
  lineIndex = -1;
  return false;
}
int32_t ChatLinkManager::decodeReceived(const uint8_t* data, uint32_t size) {
  int32_t line = -1;
  decode(data, size, line);
  return line;
}

void ChatLinkManager::setMaxLinkLine(uint32_t type, int32_t count) {
  if (type < 2) maxLines_[type] = count;
}
void ChatLinkManager::setLinkLineType(int32_t, uint32_t) {}
void ChatLinkManager::addLinkLine(uint32_t) {}
void ChatLinkManager::cleanLinkLine(uint32_t) {}
void ChatLinkManager::addLinkRef(int32_t) {}
void ChatLinkManager::releaseLinkRef(int32_t) {}
int32_t ChatLinkManager::maxLinkLine(uint32_t type) const { return type < 2 ? maxLines_[type] : 0; }
bool ChatLinkManager::processLink(int32_t, bool) { return true; }
void ChatLinkManager::resetForTests() {}

}  // namespace client::dialogs
