// The use conditions of an item type that the local player must meet: its
// level, class, sex and race, and a profession's experience.
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"
#include "zephrin/item_info.h"

namespace client::characters {
namespace {

enum ConditionKind : uint8_t {
  kLevel = 1,
  kClass = 2,
  kSex = 3,
  kRace = 4,
  kProfessionExp = 8,
};

// The profession type is bits 23-30 of the value and the experience
// bits 0-22.
bool professionExpReached(uint32_t value) {
  const int32_t type = static_cast<int32_t>((value >> 23) & 0xFFu);
  const uint32_t exp = value & 0x7FFFFFu;
  const ProfessionRecord* record = userDialogs().profession(type);
  return record != nullptr && record->exp >= exp;
}

}  // namespace

bool CClientCharUser::checkItemConditions(uint32_t itemId) {
  const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(itemId);
  if (info == nullptr) return false;
  for (int i = 0; i < 3; ++i) {
    const uint32_t value = info->useConditionValue[i];
    bool holds = true;
    switch (info->useCondition[i]) {
      case kLevel: holds = getLevel() >= 0 && static_cast<uint32_t>(getLevel()) >= value; break;
      case kClass: holds = (value & static_cast<uint32_t>(getClasses())) != 0; break;
      case kSex: holds = (value & static_cast<uint32_t>(getSex())) != 0; break;
      case kRace: holds = (value & getRace()) != 0; break;
      case kProfessionExp: holds = professionExpReached(value); break;
      default: break;
    }
    if (!holds) return false;
  }
  return true;
}

}  // namespace client::characters
