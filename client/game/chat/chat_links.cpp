// The chat links' default: a looted item named in brackets, and the
// process's current links.
#include "client/game/chat/chat_links.h"

#include "client/data/item_db.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item.h"

namespace cvgame::chat {

namespace {

ChatLinks* g_links = nullptr;

}  // namespace

bool ChatLinks::addItemLootLink(const uint8_t* data, uint32_t size, std::string& text,
                                int32_t& linkLine) {
  text.clear();
  linkLine = -1;
  zephrin::Item item;
  item.clear();
  if (data == nullptr || size == 0 || item.decode(data, static_cast<int32_t>(size), false) <= 0) {
    orvix::kernel::LogInfo("[ChatLinks] the loot notice's %u bytes hold no item\r\n", size);
    return false;
  }
  text = "[" + cvdata::ItemDBClient::instance().getItemInfo(item.nID)->sName + "]";
  return true;
}

ChatLinks& chatLinks() {
  static ChatLinks passing;
  return g_links != nullptr ? *g_links : passing;
}

void setChatLinks(ChatLinks* links) { g_links = links; }

bool chatLinksSet() { return g_links != nullptr; }

}  // namespace cvgame::chat
