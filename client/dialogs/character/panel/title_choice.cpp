// The titles the user owns (the bit set of the user record) and wears (its
// cTitle): the ownership test, the title's use conditions, the request to
// wear one or none (388) and the worn title's attributes at login.
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/kernel/logger.h"
#include "title_world.h"
#include "zephrin/game_records.h"

namespace client::dialogs {

namespace {
// Where the user record keeps the owned titles: bit (id mod 8) of byte
// (id / 8) for the ids 0 to 254.
constexpr size_t kTitleBitsAt = 329;

uint8_t& titleByte(zephrin::PlayerData& record, uint8_t id) {
  return reinterpret_cast<uint8_t*>(&record)[kTitleBitsAt + id / 8];
}
uint8_t titleByte(const zephrin::PlayerData& record, uint8_t id) {
  return reinterpret_cast<const uint8_t*>(&record)[kTitleBitsAt + id / 8];
}
}  // namespace

bool CDlgEquip::ownsTitle(uint8_t id) const {
  return id < kNoTitle && (titleByte(m_userProperty, id) >> (id % 8) & 1) != 0;
}

void CDlgEquip::setTitleBit(uint8_t id, bool owned) {
  if (id >= kNoTitle) return;
  const auto bit = static_cast<uint8_t>(1u << (id % 8));
  uint8_t& byte = titleByte(m_userProperty, id);
  byte = owned ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

bool CDlgEquip::checkTitle(int32_t id, bool invert) const {
  if (id < 0 || id >= kNoTitle) {
    orvix::kernel::LogError("[CDlgEquip::checkTitle]: cTitleID(%d) over range!", id);
    return false;
  }
  return ownsTitle(static_cast<uint8_t>(id)) != invert;
}

bool CDlgEquip::checkTitleCondition(uint32_t id) {
  const zephrin::TitleInfoClient* title = cvdata::ItemDBClient::instance().getTitleInfo(id);
  if (title == nullptr) {
    orvix::kernel::LogError("[CDlgEquip::checkTitleCondition] no title %u\r\n", id);
    return false;
  }
  CDlgItem* items = CDlgItem::Instance();
  if (items == nullptr) return false;
  for (int i = 0; i < 2; ++i)
    if (!items->testCondition(title->condition[i], title->conditionValue[i], 1, 0,
                              CDlgItem::kUserPlayer, CDlgItem::kTargetSelf, CDlgItem::UseTarget{},
                              nullptr))
      return false;
  return true;
}

void CDlgEquip::selectTitle(uint8_t id) {
  if (id < kNoTitle && !ownsTitle(id)) return;
  if (id == m_userProperty.cTitle) return;
  if (id < kNoTitle && !checkTitleCondition(id)) return;
  cvgame::msg::Bytes request;
  cvgame::msg::encode(cvgame::msg::TitleSelectRequest{.title = id}, request);
  send(request.data(), static_cast<uint32_t>(request.size()));
}

void CDlgEquip::applyTitle() { title_world::UserTitleChanged(kNoTitle, m_userProperty.cTitle); }

}  // namespace client::dialogs
