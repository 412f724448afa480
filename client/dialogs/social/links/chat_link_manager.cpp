// The chat link manager: the one object, its payload pools and the
// payloads' operations by link, the links added to the chat input, and a
// click on a received link.
#include "client/dialogs/social/chat_link_manager.h"

#include <utility>

#include "chat_link_pools.h"
#include "client/data/string_res.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::kernel::bxMPID;
using orvix::kernel::LogError;

// The manager owns the pools, which hold the payloads; a link carries only its type and a pool id.
ChatLinkManager::ChatLinkManager() : pools_(new Pools) {}

// At program exit the script state may be gone: the payloads still in use
// are left as they are (the pools free their blocks without destroying
// them).
ChatLinkManager::~ChatLinkManager() { delete pools_; }

// Built on the first call and destroyed at program exit.
ChatLinkManager& ChatLinkManager::instance() {
  static ChatLinkManager manager;
  return manager;
}

// ---- the payloads ----

ChatLinkData* ChatLinkManager::getLinkData(const ChatLink& link) {
  if (link.type == 0) return pools_->items[link.data];
  if (link.type == 1) return pools_->pets[link.data];
  LogError("[ChatLinkManager::getLinkData] invalid type<%u>\r\n", link.type);
  return nullptr;
}

// The link keeps its old id, so callers drop or overwrite the link along with this call.
void ChatLinkManager::releaseLinkData(const ChatLink& link) {
  if (link.type == 0)
    pools_->items.release(link.data);
  else if (link.type == 1)
    pools_->pets.release(link.data);
  else
    LogError("[ChatLinkManager::releaseLinkData] invalid type<%u>\r\n", link.type);
}

// The caller sets link.type first, since it picks the pool. On success the link names the new
// payload, which is held until releaseLinkData; on failure the result is null.
ChatLinkData* ChatLinkManager::acquireLinkData(ChatLink& link) {
  // Cleared first, so a failed acquire does not leave an earlier payload's id in the link.
  link.data = bxMPID{};
  if (link.type == 0) {
    ItemChatLinkData* item = nullptr;
    const bxMPID id = pools_->items.allocate(&item);
    if (item != nullptr) link.data = id;
    return item;
  }
  if (link.type == 1) {
    PetChatLinkData* pet = nullptr;
    const bxMPID id = pools_->pets.allocate(&pet);
    if (pet != nullptr) link.data = id;
    return pet;
  }
  return nullptr;
}

uint32_t ChatLinkManager::itemPayloadsInUse() const { return pools_->items.usedCount(); }
uint32_t ChatLinkManager::petPayloadsInUse() const { return pools_->pets.usedCount(); }

// This and the operations below find the payload by the link's type and id and pass the call on.
// When there is no payload they log it and return a value the callers can handle; here null, which
// insertLink refuses and receivedLinkText shows as an empty name.
const char* ChatLinkManager::linkName(const ChatLink& link) {
  if (ChatLinkData* data = getLinkData(link)) return data->getName();
  LogError("[ChatLink::getName] chat link not found! Type<%d> mpid<%d - %d>\r\n", link.type,
           link.data.key, link.data.index);
  return nullptr;
}

uint32_t ChatLinkManager::linkNameColor(const ChatLink& link) {
  if (ChatLinkData* data = getLinkData(link)) return data->getNameColor();
  LogError("[ChatLink::getNameColor] chat link not found! Type<%d> mpid<%d - %d>\r\n", link.type,
           link.data.key, link.data.index);
  return 0xFFFFFFFF;
}

uint32_t ChatLinkManager::encodeLink(const ChatLink& link, uint8_t* buffer, uint32_t size) {
  if (ChatLinkData* data = getLinkData(link)) return data->encode(buffer, size);
  LogError("[ChatLink::encode] chat link not found! Type<%d> mpid<%d - %d>\r\n", link.type,
           link.data.key, link.data.index);
  // encodeOne takes 0 as a link that was not written and leaves it out of the block.
  return 0;
}

uint32_t ChatLinkManager::decodeLink(const ChatLink& link, const uint8_t* buffer, uint32_t size) {
  if (ChatLinkData* data = getLinkData(link)) return data->decode(buffer, size);
  LogError("[ChatLink::decode] chat link not found! Type<%d> mpid<%d - %d>\r\n", link.type,
           link.data.key, link.data.index);
  return 0;
}

void ChatLinkManager::showLink(const ChatLink& link) {
  if (ChatLinkData* data = getLinkData(link)) return data->showLink();
  LogError("[ChatLink::showLink] chat link not found! Type<%d> mpid<%d - %d>\r\n", link.type,
           link.data.key, link.data.index);
}

bool ChatLinkManager::copyLink(const ChatLink& link) {
  if (ChatLinkData* data = getLinkData(link)) return data->copyLink();
  LogError("[ChatLink::copyLink] chat link not found! Type<%d> mpid<%d - %d>\r\n", link.type,
           link.data.key, link.data.index);
  return false;
}

// ---- links added to the chat input ----

void ChatLinkManager::setFocusedInput(std::function<orvix::engine::GUI_edit*()> focusedInput) {
  focusedInput_ = std::move(focusedInput);
}

orvix::engine::GUI_edit* ChatLinkManager::focusedInput() const {
  // Calling an empty std::function would throw, so without a provider there is simply no focused
  // input.
  return focusedInput_ ? focusedInput_() : nullptr;
}

// Gives a payload for a link about to enter the chat input, or null when the input already holds
// kMostEditLinks or the pool has none. link.type must be set before the call.
ChatLinkData* ChatLinkManager::newEditPayload(ChatLink& link, const char* failure) {
  // Tested before a payload is taken, so there is nothing to give back at the limit.
  if (editLinks_.size() >= static_cast<size_t>(kMostEditLinks)) {
    cvdata::StringRes::instance().ShowHint("STRING_CHAT_LINK_MAX");
    return nullptr;
  }
  ChatLinkData* data = acquireLinkData(link);
  if (data == nullptr) LogError("%s", failure);
  return data;
}

bool ChatLinkManager::addItemLink(orvix::engine::GUI_edit* edit, const zephrin::Item& item,
                                  const luabind::adl::object& extra) {
  ChatLink link;
  link.type = 0;
  // The cast holds because type 0 is served from the item pool; addPetLink relies on type 1 in the
  // same way.
  auto* payload = static_cast<ItemChatLinkData*>(
      newEditPayload(link, "[ChatLinkManager::addItemLink] acquire failed!\r\n"));
  if (payload == nullptr) return false;
  // Filled in before insertLink, which reads the name for the placeholder from the payload.
  payload->item = item;
  payload->extra = extra;
  // insertLink owns the payload from here and releases it if the placeholder cannot be placed.
  return insertLink(edit, link);
}

bool ChatLinkManager::addPetLink(orvix::engine::GUI_edit* edit, const PetLinkRecord& record) {
  ChatLink link;
  link.type = 1;
  auto* payload = static_cast<PetChatLinkData*>(
      newEditPayload(link, "[ChatLinkManager::addPetLink] acquire failed!\r\n"));
  if (payload == nullptr) return false;
  payload->record = record;
  return insertLink(edit, link);
}

// Gives back the payloads of the links being edited and forgets the saved cursor and sizes. Links
// already received are not touched.
void ChatLinkManager::clearLinks() {
  for (const ChatLink& link : editLinks_) releaseLinkData(link);
  editLinks_.clear();
  // Zero matches an empty box; onEditContentChange measures the next change from these values.
  lastCursor_ = lastLineLength_ = lastCursorByte_ = lastTextBytes_ = 0;
}

// ---- a click on a received link ----

bool ChatLinkManager::processLink(int32_t id, bool copy) {
  // A text may still show a link whose line has been released; its id is then no longer found, and
  // the click is logged and otherwise ignored.
  const auto found = linkInfos_.find(id);
  if (found == linkInfos_.end()) {
    LogError("[ChatLinkManager::processLink] Link info not found! id<%d>\r\n", id);
    return true;
  }
  // Copying puts the link into the focused input, showing opens its information. The result is
  // true in either case, even when the copy did not succeed.
  if (copy)
    copyLink(found->second);
  else
    showLink(found->second);
  return true;
}

void ChatLinkManager::resetForTests() {
  end();
  clearLinks();
  // Released before the maps are cleared, because they hold the ids by which the payloads are
  // found.
  for (const auto& [id, link] : linkInfos_) releaseLinkData(link);
  linkInfos_.clear();
  linkLines_.clear();
  // Both counters start over, so the next link and the next line get number 1 again.
  lastLinkId_ = 0;
  lastLineIndex_ = 0;
  maxLines_ = {};
  focusedInput_ = nullptr;
}

}  // namespace client::dialogs
