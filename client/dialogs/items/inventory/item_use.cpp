// The inventory's item use: the front door (the cool-down, the question
// of an item bound on use, the teleport stones and the experience stores)
// and the check chain before the dispatch by the item's kind.
#include <iterator>

#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/maps/map_info.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "inventory_message_steps.h"
#include "item_use_scripts.h"
#include "item_use_steps.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item_info.h"

namespace client::dialogs {
namespace {

using inventory_steps::hint;
using namespace use_steps;

// The bind state of an item bound when it is used.
constexpr uint8_t kBindOnUse = 2;
// The message box styles of a question and of a yes-or-no choice.
constexpr uint32_t kQuestionStyle = 2;
constexpr uint32_t kChoiceStyle = 3;
// The kinds of experience an experience store adds.
constexpr uint32_t kExperience = 1;
constexpr uint32_t kSoulExperience = 2;
// Where a store record keeps its stored amount.
constexpr size_t kStoredAmountAt = 17;
// The level's "No_Teleport" entries: recording a point, and leaving.
constexpr size_t kNoTeleportRecord = 0;
constexpr size_t kNoTeleportLeave = 1;

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// Whether the current level lets a teleport stone record or leave; a
// level without a record forbids nothing.
bool levelAllows(size_t entry) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const cvdata::MapInfo* level = game != nullptr ? game->levelRecord() : nullptr;
  return level == nullptr || level->noTeleport[entry] == 0;
}

// Gives the index of the first matching function and not its id, because valueX and valueY are
// read at that same index. With kExpFunction at index 2 and none of the four ids before it the
// result is 2; -1 means the type needs no store check.
int32_t firstStoreFunction(const zephrin::ItemInfoBase& type) {
  for (int32_t i = 0; i < 8; ++i) {
    const uint16_t id = type.functionId[i];
    if (id == kExpStoreFunction || id == kExpFunction || id == kSoulExpFunction ||
        id == kTeleportStoneFunction)
      return i;
  }
  return -1;
}

}  // namespace

namespace use_steps {

// A state condition whose value equals the character's current state lets the use through before
// canDoActionInState is asked, so a type can name states in which it works. A null character
// passes.
bool idleAllows(client::characters::CClientCharBase* character, const zephrin::ItemInfoBase& type) {
  if (character == nullptr) return true;
  for (size_t i = 0; i < std::size(type.useCondition); ++i)
    if (type.useCondition[i] == kStateCondition &&
        type.useConditionValue[i] == static_cast<uint32_t>(character->_eState))
      return true;
  return character->canDoActionInState(kUseItemAction) != 1;
}

}  // namespace use_steps

// Null stands for an empty slot, an item id of zero, or a type record whose id differs from the
// item's. Callers index items_ with the slot after a non-null answer, so the GetInvItem test has
// to stay first.
const zephrin::ItemInfoClient* CDlgItem::usableType(uint8_t slot) const {
  const zephrin::Item* item = GetInvItem(slot);
  if (item == nullptr || item->nID == 0) return nullptr;
  const zephrin::ItemInfoClient* type = typeOf(*item);
  return type != nullptr && type->nID == item->nID ? type : nullptr;
}

void CDlgItem::tryUseItem(uint8_t slot) {
  // Set before the checks, so it names this slot even when the use is refused; sendUseItemPacket
  // and dispatchByFunction take their item from it.
  useSlot_ = slot;
  const zephrin::Item* item = GetInvItem(slot);
  if (item == nullptr || item->nID == 0) return;
  if (!useItemCheckCD(*item)) {
    hint("STRING_ERROR_COLD_TIME");
    return;
  }
  if (use_scripts::itemExtraBind(slot) == kBindOnUse) {
    // The answer comes later, so the closure holds the slot number and no item pointer; useItem
    // looks the item up again by then.
    ask(text("ITEM_BIND_USED"), kQuestionStyle, [this, slot] { useItemDeferred(slot); });
    return;
  }
  const zephrin::ItemInfoClient* type = usableType(slot);
  const int32_t store = type != nullptr ? firstStoreFunction(*type) : -1;
  if (store < 0) {
    useItem(slot);
    return;
  }
  tryUseStore(slot, *type, store);
}

void CDlgItem::tryUseStore(uint8_t slot, const zephrin::ItemInfoClient& type, int32_t function) {
  const zephrin::Item& item = items_[slot];
  const uint16_t id = type.functionId[function];
  if (id == kTeleportStoneFunction) {
    // A map id in the stone means a recorded point, so the level's leave entry applies; zero means
    // nothing is recorded yet and the record entry applies.
    if (item.mapId() != 0 && !levelAllows(kNoTeleportLeave)) {
      hint("ERROR_TELEPORT_POINT_OUT");
      return;
    }
    if (item.mapId() == 0 && !levelAllows(kNoTeleportRecord)) {
      hint("ERROR_TELEPORT_POINT_IN");
      return;
    }
  }
  const uint32_t stored = fieldAt<uint32_t>(item, kStoredAmountAt);
  // For a store valueY is the least stored amount that may be used: with 1000 there, a stored 999
  // is refused and 1000 goes on.
  if (id == kExpStoreFunction && stored < type.valueY[function]) {
    hint("ITEM_STORAGE_EMPTY_CANT_USE");
    return;
  }
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (user == nullptr) return;
  const bool isStore = id == kExpStoreFunction;
  // The values change their meaning with the function: a store takes the amount from its record
  // and the kind from valueX, while kExpFunction has its amount in valueX and its kind fixed by
  // the id.
  const uint32_t amount = isStore ? stored : type.valueX[function];
  const uint32_t kind =
      isStore ? type.valueX[function] : (id == kExpFunction ? kExperience : kSoulExperience);
  if (kind != kExperience && kind != kSoulExperience) {
    hint("ITEM_STORAGE_CANT_USE");
    return;
  }
  // A separate variable, so that amount is still there to compare with after the check and fits
  // can be shown in the question.
  uint32_t fits = amount;
  const bool allowed =
      kind == kExperience ? Neighbours().checkAddExp(fits) : Neighbours().checkAddSoulExp(fits);
  if (allowed) {
    useItem(slot);
    return;
  }
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const int64_t maxLevel = game != nullptr ? game->getMaxPlayerLevel() : 0;
  // At the level limit a fits still equal to amount is a plain refusal; in the other cases the
  // player is asked, with fits in the text.
  if (user->getLevel() >= maxLevel && fits == amount) {
    hint("STRING_CACHE_POOL_FULL");
    return;
  }
  const char* key =
      kind == kExperience ? "STRING_ITEM_ADD_EXP_OVERFLOW" : "STRING_ITEM_ADD_SOULEXP_OVERFLOW";
  ask(cvdata::FormatText(text(key), {fits}), kQuestionStyle,
      [this, slot] { useItemDeferred(slot); });
}

bool CDlgItem::useItem(uint8_t slot) {
  // Set again because a yes can arrive after another slot was tried, which moved useSlot_.
  useSlot_ = slot;
  const zephrin::ItemInfoClient* type = usableType(slot);
  if (type == nullptr || inventory_steps::user() == nullptr) return false;
  UseFlags flags;
  bool done = false;
  bool result = false;
  // False is a refusal, true with done set means the use already ran inside the checks, and true
  // without done leaves it to dispatchUse.
  if (!passUseChecks(slot, *type, flags, done, result)) return false;
  if (done) return result;
  return dispatchUse(slot, *type, flags);
}

bool CDlgItem::passUseChecks(uint8_t slot, const zephrin::ItemInfoClient& type, UseFlags& flags,
                             bool& done, bool& result) {
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (!idleAllows(user, type)) {
    hint("STRING_USE_ITEM_NOT_IDLE");
    return false;
  }
  const zephrin::Item& item = items_[slot];
  if (!use_scripts::battlefieldAllows(item)) {
    hint("CANNT_USE_ITEM_BATTLEFIELD");
    return false;
  }
  // The yes asks for the unfreezing and does not use the item, so this use ends here either way.
  if (item.bFreeze && !hasFunction(type, kMercenaryFunction)) {
    ask(text("STRING_ITEM_FREEZE_OK"), kChoiceStyle,
        [this, slot] { requestRemoveFreezeInv(slot); });
    return false;
  }
  constexpr uint8_t kSexCondition = 3;
  const uint8_t sex = use_scripts::itemExtraSex(slot);
  if (sex != 0 &&
      !testCondition(kSexCondition, sex, 1, 0, kUserPlayer, kTargetSelf, UseTarget{}, nullptr))
    return false;
  for (size_t i = 0; i < std::size(type.useCondition); ++i) {
    if (testCondition(type.useCondition[i], type.useConditionValue[i], 1, kPhaseUser, kUserPlayer,
                      kTargetSelf, UseTarget{}, &type))
      continue;
    orvix::kernel::LogInfo("[CDlgItem::useItem]: testCondition() return false! \r\n");
    return false;
  }
  use_scripts::guideItemUse(type);
  if (hasFunction(type, kReturnHomeFunction) && item.mapId() == 0) {
    hint("ITEM_NO_HOME");
    return false;
  }
  for (int32_t i = 0; i < 8; ++i) {
    const uint16_t id = type.functionId[i];
    // A pet skill on a type that needs a pet skips checkFunc here and is left to useNeedingPet in
    // the dispatch.
    if (id == 0 || (id == kPetSkillFunction && (type._wNeedTarget & kNeedsPet) != 0)) continue;
    if (!checkFunc(id, type.valueX[i], type.valueY[i])) return false;
    // Collected over the whole loop, so a flag takes effect only if no later function refuses;
    // dispatchUse then looks at rename first and at bugle next.
    flags.teleport = flags.teleport || id == kTeleportFunction;
    flags.rename = flags.rename || id == kRenameFunction;
    flags.bugle = flags.bugle || id == kBugleFunction;
    if (id == kQuestScriptFunction && (type._nTargetSort & kSortSelfOnly) != 0) {
      Neighbours().questDoExe(type.valueY[i], type.valueX[i], 1, kTargetSelf, nullptr,
                              kBattlePetIndex);
      done = true;
      result = true;
      return true;
    }
    // The user is dereferenced without a test because useItem has already refused a null one.
    const bool full = (id == kCureFunction && user->getHP() >= user->getMaxHP()) ||
                      (id == kAddMpFunction && user->getMP() >= user->getMaxMP()) ||
                      (id == kAddRageFunction && user->getRage() >= user->getMaxRage());
    if (full) {
      hint("NO_NEED_USE");
      return false;
    }
  }
  return true;
}

}  // namespace client::dialogs
