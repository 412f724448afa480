// The last steps of an item use and its request: the cool-down, the
// user's state, the target and its conditions, the functions that end the
// use here, then request 315 (or 317 with the input box's text). Also the
// uses of the pending item on a chosen target.
#include <cstring>
#include <string>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "client/hud/common/input_box.h"
#include "inventory_message_steps.h"
#include "inventory_requests.h"
#include "item_use_scripts.h"
#include "item_use_steps.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item_info.h"

namespace client::dialogs {
namespace {

using inventory_steps::hint;
using namespace use_steps;

// The type bits of the items that keep an endurance.
constexpr uint32_t kEnduringKinds = 0x600FFF;
constexpr uint16_t kNoEnduranceLimit = 65535;
// Where a skill cast by an item comes from.
constexpr int32_t kSkillFromItem = 24;

// The number of UTF-8 characters of the text; -1 when it is no UTF-8.
int32_t utf8Characters(const std::string& text) {
  int32_t characters = 0;
  // The position moves by whole characters while the count goes up once a pass, so an "a" followed
  // by a three-byte character is 4 bytes and gives 2.
  for (size_t at = 0; at < text.size(); ++characters) {
    const auto lead = static_cast<uint8_t>(text[at]);
    // The lead byte's top bits give the length: 0xC3 shifted by 5 is 6, so 2 bytes. A continuation
    // byte such as 0x80 fits no row and gives 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // Has to come before the loop, which would otherwise read past the end of a text cut in the
    // middle of a character.
    if (length == 0 || at + length > text.size()) return -1;
    for (size_t i = 1; i < length; ++i)
      if ((static_cast<uint8_t>(text[at + i]) & 0xC0) != 0x80) return -1;
    at += length;
  }
  return characters;
}

cvgame::msg::Mpid wireMpid(const client::characters::CClientCharBase* character) {
  if (character == nullptr) return {};
  return cvgame::msg::Mpid{{character->MPID.key, character->MPID.index}};
}

}  // namespace

bool CDlgItem::useItemCheckCD(const zephrin::Item& item) const {
  return use_scripts::coolDownAllows(item);
}

// Works on the item in useSlot_, while targetSlot says where the target lies; the dispatch passes
// kBattlePetIndex there for uses on the user or a character. A show of 0 silences the cool-down
// and target hints.
bool CDlgItem::sendUseItemPacket(uint8_t targetKind, client::characters::CClientCharBase* character,
                                 int32_t targetSlot, uint8_t show) {
  // A use slot past the room has no record to ask about.
  const zephrin::Item* item = GetInvItem(useSlot_);
  // Tested again although tryUseItem did so, because a use on a picked target or after a question
  // arrives later.
  if (item != nullptr && !useItemCheckCD(*item)) {
    if (show != 0) hint("STRING_ERROR_COLD_TIME");
    return false;
  }
  if (useSlot_ >= getInvRoomCount()) return true;
  const zephrin::ItemInfoClient* type = usableType(useSlot_);
  if (type == nullptr) return false;
  return sendUse(*type, targetKind, character, targetSlot, show);
}

bool CDlgItem::sendUse(const zephrin::ItemInfoClient& type, uint8_t targetKind,
                       client::characters::CClientCharBase* character, int32_t targetSlot,
                       uint8_t show) {
  // The state asked about is that of the character handed over; a use on the user himself comes
  // with null from the dispatch and passes.
  if (!idleAllows(character, type)) {
    hint("STRING_USE_ITEM_NOT_IDLE");
    return false;
  }
  UseTarget target;
  uint8_t kind = targetKind;
  const auto slotByte = static_cast<uint8_t>(targetSlot & 0xFF);
  if (!resolveUseTarget(character, target, kind, slotByte)) {
    orvix::kernel::LogError("[CDlgItem::sendUseItemPacket]: getUseTarget() return false! \r\n");
    return false;
  }
  if (!checkItemTarget(kind, character, &type)) {
    if (show != 0) hint("USEITEM_INVALID_TARGET");
    return false;
  }
  for (size_t i = 0; i < std::size(type.useCondition); ++i)
    if (!testCondition(type.useCondition[i], type.useConditionValue[i], show, kPhaseTarget,
                       kUserPlayer, kind, target, &type))
      return false;
  cvgame::msg::ItemUseRequest use;
  use.slot = useSlot_;
  use.targetKind = kind;
  use.target = wireMpid(character);
  use.targetSlot = slotByte;
  // The functions are walked in index order, and the first quest, sign or skill function ends the
  // use without the plain request; an empty-slots demand counts only if it stands before that one.
  for (int32_t i = 0; i < 8; ++i) {
    const uint16_t id = type.functionId[i];
    if (id == kQuestScriptFunction) {
      Neighbours().questDoExe(type.valueY[i], type.valueX[i], 1, kind, character, slotByte);
      afterUseRequest(type);
      return true;
    }
    if (id == kSignFunction) return sendUseText(use, type);
    if (id == kEmptySlotsFunction) {
      // The number needed is held by another function of the type: with kEmptySlotsCountFunction
      // holding a valueY of 3, two empty slots are refused and the hint names 3. Without that
      // function needed is 0 and the test passes.
      const int32_t count = functionIndex(type, kEmptySlotsCountFunction);
      const uint32_t needed = count >= 0 ? type.valueY[count] : 0;
      if (getEmptyCount() < needed) {
        inventory_steps::hintWith("LUA_INV_NOT_ENOUGH", needed);
        return false;
      }
    }
    if (id == kUseSkillFunction) {
      // The skill takes the use over: no request is sent here and afterUseRequest is not called,
      // so this path itself neither resets the mouse operation nor plays the pick sound.
      if (client::characters::CClientCharUser* user = inventory_steps::user())
        user->useSkill(static_cast<int32_t>(type.valueX[i]), static_cast<int32_t>(type.valueY[i]),
                       static_cast<int32_t>(type._wNeedTarget), kSkillFromItem, useSlot_,
                       static_cast<int32_t>(type.nID));
      return true;
    }
  }
  sendInventoryRequest(use);
  afterUseRequest(type);
  return true;
}

bool CDlgItem::sendUseText(const cvgame::msg::ItemUseRequest& use,
                           const zephrin::ItemInfoClient& type) {
  client::hud::CInputBox* box = client::hud::CInputBox::existing();
  const std::string text = box != nullptr ? box->getText() : std::string();
  // The field keeps 30 bytes and the zero: a text that is longer in bytes
  // or in characters, or no UTF-8, is refused whole.
  const int32_t characters = utf8Characters(text);
  // The byte test is the one that bounds the copy into the field: ten three-byte characters fill
  // 30 bytes and pass, eleven make 33 and are refused.
  if (characters < 1 || characters > static_cast<int32_t>(kUseTextMax) || text.size() > kUseTextMax)
    return false;
  cvgame::msg::ItemUseTextRequest request;
  static_cast<cvgame::msg::ItemUseFields&>(request) = use;
  std::memcpy(request.text, text.data(), text.size());
  sendInventoryRequest(request);
  afterUseRequest(type);
  return true;
}

void CDlgItem::afterUseRequest(const zephrin::ItemInfoClient& type) {
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->SetMouseOperation(0, true);
  if (type.wSoundPick > 0) inventory_steps::playSound(type.wSoundPick);
}

// Answers false whether or not the request went out, so the result says nothing about the use.
bool CDlgItem::useOnTarget(uint8_t targetKind, int32_t slot) {
  sendUseItemPacket(targetKind, inventory_steps::user(), slot, 1);
  return false;
}

void CDlgItem::useRepairItemOn(int32_t slot) {
  if (!isValidInvSlot(slot)) return;
  const zephrin::ItemInfoClient* type = usableType(static_cast<uint8_t>(slot));
  // The slot holds the item to be repaired, while the repair item is the one in useSlot_. An
  // endurance of 40 out of 100 goes on; 100 out of 100 has nothing to repair and returns.
  if (type == nullptr || (type->nType & kEnduringKinds) == 0 ||
      type->wCountOrEndureMax >= kNoEnduranceLimit ||
      items_[slot].wCountOrEndure == type->wCountOrEndureMax)
    return;
  sendUseItemPacket(kTargetInventoryItem, inventory_steps::user(), slot, 1);
}

bool CDlgItem::useOnSignTarget() {
  const uint8_t slot = pendingSignSlot_;
  // Cleared before the send, so a refused use does not keep the slot pending either.
  pendingSignSlot_ = kNone;
  return sendUseItemPacket(kTargetInventoryItem, inventory_steps::user(), slot, 1);
}

}  // namespace client::dialogs
