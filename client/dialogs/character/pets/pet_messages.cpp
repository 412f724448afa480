// The pet table's server messages: the list and the pets added, released
// and sent to battle, skills learned, faith, the composite box's pet
// results, the home's unlock, and the property, name and shown-index
// changes that the game passes on.
#include <cstring>

#include "client/dialogs/character/pet_message_handlers.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

namespace msg = cvgame::msg;
using orvix::kernel::LogError;

// Decodes the pet messages, applies them to table_ and reports the results through port_. handle
// picks the handler by id; the composite box's results share onComposite. Each handler decodes and
// checks its indices before it writes to a record, and the record is written before the displays
// that read it are refreshed. A result of -1 stands for a message that was unknown, unreadable or
// refused, 0 for one that was dealt with, even where it changed nothing.
constexpr int32_t kEffectSuccess = 203;
constexpr int32_t kEffectFailure = 207;
constexpr int32_t kInventorySlots = 150;
// Marks that the slot held another skill before, so there is no old level to replace on the action
// bar.
constexpr uint8_t kNoOldLevel = 255;

template <typename Message>
bool read(const uint8_t* message, uint32_t length, Message& out) {
  // A negative result of decode means failure; a null message is caught before decode sees it.
  return message != nullptr && msg::decode(message, length, out) >= 0;
}

// An index of the table or the line of its handler.
bool indexOk(int32_t index, const char* handler) {
  if (IsPetIndex(index)) return true;
  LogError("[CDlgPet::%s]: pet index %d out of range\r\n", handler, index);
  return false;
}
bool slotOk(int32_t slot, const char* handler) {
  if (slot >= 0 && slot < kPetSkillSlots) return true;
  LogError("[CDlgPet::%s]: skill slot %d out of range\r\n", handler, slot);
  return false;
}

}  // namespace

// The named cases are matched first; the default then takes the composite ids as one range. This
// relies on those ids lying between kPetExtract and kPetSkillForgetFailed. An id in the range that
// onComposite does not know still ends in -1.
int32_t PetMessageHandlers::handle(uint16_t id, const uint8_t* message, uint32_t length) {
  switch (id) {
    case msg::kPetList: return onPetList(message, length);
    case msg::kPetAdd: return onPetAdd(message, length);
    case msg::kPetFree: return onPetFree(message, length);
    case msg::kPetJoinBattle: return onJoinBattle(message, length);
    case msg::kPetLearnSkill: return onLearnSkill(message, length);
    case msg::kPetUpdateFaith: return onUpdateFaith(message, length);
    case msg::kHomeUnlockPet: return onHomeUnlock(message, length);
    default:
      if (id >= msg::kPetExtract && id <= msg::kPetSkillForgetFailed)
        return onComposite(id, message, length);
      return -1;
  }
}

int32_t PetMessageHandlers::onPetList(const uint8_t* message, uint32_t length) {
  msg::PetList list;
  if (!read(message, length, list)) return -1;
  for (const zephrin::PetData& record : list.pets) {
    // One record with a bad index is skipped and the rest of the list is still stored.
    if (!indexOk(record._cPos, "OnA2CPetList")) continue;
    table_.slot(record._cPos)->petData = record;
  }
  // The extension data is handed over only after the records are in their slots, and the list is
  // redrawn after both.
  port_.acceptPetList(list.extension);
  table_.scrollTo(0);
  table_.rebuildPetOrder();
  table_.dropEmptyFromOrder();
  port_.refreshList();
  return 0;
}

// Refuses a bad index or a pet without a monster type before touching the table. After that the
// pet is stored, named, announced and selected.
int32_t PetMessageHandlers::onPetAdd(const uint8_t* message, uint32_t length) {
  msg::PetAdd add;
  if (!read(message, length, add)) return -1;
  const int32_t index = add.pet._cPos;
  if (!IsPetIndex(index)) {
    LogError("[CDlgPet::OnA2CPetAdd]: !checkPetIndex(pMsg->pet._cPos)\r\n");
    return -1;
  }
  if (add.pet._nMobID == 0) {
    LogError("[CDlgPet::OnA2CPetAdd]: pet(pos:%d) has no monster type\r\n", index);
    return -1;
  }
  // The task is asked for before the record is stored and checked once the pet is in the table.
  // Only group 1 has one; -1 means there is none to check.
  const int32_t task = PetGroup(index) == 1 ? port_.petTask(add.pet._nMobID) : -1;
  // Clearing first keeps data of an earlier pet at this index from lingering beside the new
  // record.
  table_.clearRecord(index);
  table_.slot(index)->petData = add.pet;
  // Bad extension data is only logged; the pet itself stays in the table and the rest of the
  // handler runs.
  const int32_t accepted = port_.initAddedPet(index, add.extension);
  if (accepted == 1)
    LogError(
        "[CDlgPet::OnA2CPetAdd]:pMsg->stream2LuaTable() return false!pet(pos:%d) extdata error! "
        "\r\n",
        index);
  else if (accepted == 2)
    LogError(
        "[CDlgPet::OnA2CPetAdd]:pet->acceptClassExt() return false!pet(pos:%d) extdata error! "
        "\r\n",
        index);
  table_.appendToOrder(index);
  if (table_.selected() == index) port_.recomputeValues(index);
  std::string name = PetRecordName(add.pet);
  // A name in the record wins. Without one, a pet with a title gets its initial name, cut to
  // kPetNameBytes, and that name is also sent as a rename; any other pet is announced under the
  // name the table gives.
  if (name.empty() && port_.petTitle(index) > 0) {
    name = port_.initialName(index).substr(0, kPetNameBytes);
    port_.sendRename(index, name);
  } else if (name.empty()) {
    name = table_.petName(index);
  }
  port_.showHint("STRING_PET_GET", {name});
  if (task >= 0) port_.checkTask(task);
  // The index was appended to the order further up, so positionOf can find it and the list scrolls
  // to the new pet.
  table_.setSelected(index);
  table_.scrollTo(table_.positionOf(index));
  port_.selectPet(index, true);
  port_.compositeClear();
  if (port_.compositeShown()) port_.showHook(1, 1);
  port_.refreshQuestMarks();
  port_.queueEvent(33, index);
  return 0;
}

int32_t PetMessageHandlers::onPetFree(const uint8_t* message, uint32_t length) {
  msg::PetFree free;
  // Asks for exactly 3 bytes, so a longer message is refused even if it would decode.
  if (message == nullptr || length != 3 || msg::decode(message, length, free) < 0) {
    LogError("[CDlgPet::OnA2CPetDiscard]: sizeof(GMA2C_Pet_Free) != nLength\r\n");
    return -1;
  }
  if (!IsPetIndex(free.index)) {
    LogError("[CDlgPet::OnA2CPetDiscard]: !checkPetIndex(pMsg->cPetIndex)\r\n");
    return -1;
  }
  port_.stallRemovePet(free.index);
  // The name is fetched before removePet, which clears the record it comes from.
  port_.showHint("STRING_PET_LOSE", {table_.petName(free.index)});
  removePet(free.index);
  return 0;
}

// Takes a pet out of the table and moves the selection to the place that cutFromOrder proposes. It
// also closes or blanks the display when the last of a group has gone.
void PetMessageHandlers::removePet(int32_t index) {
  if (!IsPetIndex(index)) return;
  // Read before clearRecord, so the answer does not depend on what clearing does to the battle
  // index.
  const bool wasBattle = table_.battle() == index;
  table_.clearRecord(index);
  if (wasBattle) port_.hidePortraitPet();
  const PetListCut cut = table_.cutFromOrder(index);
  table_.dropEmptyFromOrder();
  port_.refreshList();
  // cut.select is a list position and not an index. It is looked up after the empty entries have
  // been dropped and the list redrawn, so it refers to the shortened order.
  const int32_t next = cut.select >= 0 ? table_.atPosition(cut.select) : kPetNone;
  if (table_.pet(next) != nullptr) {
    table_.setSelected(next);
    port_.selectPet(next, false);
  }
  port_.compositeClear();
  // The group follows from the index alone, so it can still be asked after the record is cleared.
  // The last lansquenet hides the display, the last pet blanks the detail.
  if (PetGroup(index) == 2 && table_.lansquenetCount() == 0) port_.showHook(0, 1);
  if (PetGroup(index) == 1 && table_.petCount() == 0) port_.clearDetail();
  port_.refreshQuestMarks();
  port_.queueEvent(34, index);
}

int32_t PetMessageHandlers::onJoinBattle(const uint8_t* message, uint32_t length) {
  msg::PetJoinBattle battle;
  if (!read(message, length, battle)) return -1;
  // A message for a pet rather than a lansquenet is accepted and changes nothing here.
  if (battle.lansquenet == 0) return 0;
  // kPetNone is let through on purpose: it means that no lansquenet is in battle any more.
  if (battle.index != kPetNone && !indexOk(battle.index, "OnA2CPetJoinBattle")) return -1;
  // The old index is kept before it is overwritten because both sides need the callback. When one
  // lansquenet replaces another, it runs for the old and then for the new one; starting from none,
  // only for the new one.
  const int32_t old = table_.battleLansquenet();
  table_.setBattleLansquenet(battle.index);
  if (old != kPetNone) port_.joinBattleCallback(old, battle.lansquenet);
  if (battle.index != kPetNone) port_.joinBattleCallback(battle.index, battle.lansquenet);
  port_.selectPet(table_.selected(), false);
  port_.pointSkillPanel(table_.battle());
  port_.refreshActionBar();
  port_.refreshQuestMarks();
  return 0;
}

int32_t PetMessageHandlers::onLearnSkill(const uint8_t* message, uint32_t length) {
  msg::PetLearnSkill learn;
  if (!read(message, length, learn)) return -1;
  if (!indexOk(learn.index, "OnA2CPetLearnSkill") || !slotOk(learn.slot, "OnA2CPetLearnSkill"))
    return -1;
  zephrin::PetData& record = table_.slot(learn.index)->petData;
  // Has to be read before the slot is overwritten. If the slot held skill 40 at level 2 and the
  // message brings skill 40 at level 3, old is 2; if it held skill 41, old is 255.
  const uint8_t old = record.learnedSkillId[learn.slot] == learn.skillId
                          ? record.learnedSkillLevel[learn.slot]
                          : kNoOldLevel;
  record.learnedSkillId[learn.slot] = learn.skillId;
  record.learnedSkillLevel[learn.slot] = learn.level;
  port_.guideEvent("PET_LEARN_SKILL");
  if (port_.skillPanelShowsPet(learn.index)) {
    port_.pointSkillPanel(learn.index);
    // The bar is updated only when the same skill changed level and the skill panel shows this
    // pet.
    if (old != kNoOldLevel) port_.updateBarSkillLevel(learn.skillId, old, learn.level);
  }
  port_.selectPet(table_.selected(), false);
  port_.showHint("SUCCESS_PET_SKILL", {PetRecordName(record), port_.skillName(learn.skillId)});
  port_.compositeResultPet(learn.index);
  return 0;
}

int32_t PetMessageHandlers::onUpdateFaith(const uint8_t* message, uint32_t length) {
  msg::PetUpdateFaith faith;
  if (!read(message, length, faith)) return -1;
  // Without a local player the faith is not stored, yet the message counts as handled.
  if (!port_.hasUser()) {
    LogError("[CDlgPet::OnA2CUpdatePetFaith]: g_View.GetGame()->GetUser() is NULL!");
    return 0;
  }
  setPetFaith(faith.index, faith.faith);
  return 0;
}

// Stores the new faith, then updates the characters in the world, the faith style, the list and
// the computed values, in that order.
void PetMessageHandlers::setPetFaith(int32_t index, uint16_t faith) {
  ClientPetData* pet = table_.pet(index);
  if (pet == nullptr) {
    LogError(
        "[CDlgPet::setPetFaith]: !checkPetIndex(nIndexInternal) || "
        "_Pet[nIndexInternal].empty()\r\n");
    return;
  }
  const uint16_t old = pet->petData._wFaith;
  pet->petData._wFaith = faith;
  // Fires on a rise only: 500 to 520 does, 520 to 500 or an unchanged value does not.
  if (faith > old) port_.guideEvent("PET_ADD_FAITH");
  // If the shown character is missing, the new faith stays in the record but the refreshes below
  // are skipped.
  if (index == table_.shown() && !port_.setShownCharacterFaith(false, faith)) {
    LogError("[CDlgPet::setPetFaith]: GetPetShow() is NULL!");
    return;
  }
  if (index == table_.shownLansquenet() && !port_.setShownCharacterFaith(true, faith)) {
    LogError("[CDlgPet::setPetFaith]: GetLansquenetShow() is NULL!");
    return;
  }
  if (index == table_.selected() && index < kPetGroupSize) port_.updateFaithStyle();
  port_.refreshList();
  port_.recomputeValues(index);
}

int32_t PetMessageHandlers::onComposite(uint16_t id, const uint8_t* message, uint32_t length) {
  // Shared by all failure messages; the empty record passed in gives the type to decode. The
  // effect plays for whichever player the message names, while the box and the hint react only for
  // the local one.
  const auto failed = [&](auto record, const char* hint) {
    if (!read(message, length, record)) return -1;
    port_.playEffect(record.player, kEffectFailure);
    if (!port_.isLocalPlayer(record.player)) return 0;
    port_.compositeResultFailed();
    port_.showHint(hint, {});
    return 0;
  };
  switch (id) {
    case msg::kPetExtractFailed: return failed(msg::PetExtractFailed{}, "FAILED_PET_EXTRACT");
    case msg::kPetDomesticateFailed:
      return failed(msg::PetDomesticateFailed{}, "FAILED_PET_DOMESTICATE");
    case msg::kPetSkillCardFailed: return failed(msg::PetSkillCardFailed{}, "FAILED_PET_SKILL");
    case msg::kPetSkillMaxNumFailed:
      return failed(msg::PetSkillMaxNumFailed{}, "FAILED_PET_SKILL_MAXNUM");
    case msg::kPetSkillForgetFailed:
      return failed(msg::PetSkillForgetFailed{}, "FAILED_PET_SKILL_FORGET");
    default: break;
  }
  // The successes and the failed compound.
  const auto begin = [&](auto& record, int32_t effect) {
    if (!read(message, length, record)) return -1;
    port_.playEffect(record.player, effect);
    return port_.isLocalPlayer(record.player) ? 1 : 0;
  };
  switch (id) {
    case msg::kPetExtract: {
      msg::PetExtract extract;
      const int32_t go = begin(extract, kEffectSuccess);
      if (go <= 0) return go;
      // Slots 0 to 149 pass; 150 and above are refused before the card is made.
      if (extract.inventorySlot >= kInventorySlots) {
        LogError("[CDlgPet::OnA2CPetExtract]: inventory slot %d out of range\r\n",
                 extract.inventorySlot);
        return -1;
      }
      // If no card could be made, neither hint nor result is shown, though the message still
      // counts as handled.
      if (!port_.makeSkillCard(extract.inventorySlot, extract.skillId, extract.skillLevel))
        return 0;
      port_.showHint("SUCCESS_PET_EXTRACT", {});
      port_.compositeResultItem(extract.inventorySlot);
      return 0;
    }
    case msg::kPetCompound: {
      msg::PetCompound compound;
      const int32_t go = begin(compound, kEffectSuccess);
      if (go <= 0) return go;
      port_.showHint("SUCCESS_PET_COMPOUND", {});
      port_.compositeResultPet(compound.index);
      return 0;
    }
    case msg::kPetCompoundFailed: {
      msg::PetCompoundFailed compound;
      const int32_t go = begin(compound, kEffectFailure);
      if (go <= 0) return go;
      port_.showHint("FAILED_PET_COMPOUND", {});
      // A failed compound names two pets: value is the index of the second one, not an amount.
      port_.compositeResultPet(compound.index);
      port_.compositeResultPet(compound.value);
      return 0;
    }
    case msg::kPetDomesticate: {
      msg::PetDomesticate tame;
      const int32_t go = begin(tame, kEffectSuccess);
      if (go <= 0) return go;
      if (!indexOk(tame.index, "OnA2CPetDomesticate")) return -1;
      port_.compositeResultPet(tame.index);
      port_.showHint("SUCCESS_PET_DOMESTICATE", {});
      // The pet starts again at level 1 with no experience or rebirths and 5 points to spend. The
      // four values are strength, vitality, agility and intelligence in that order, and they must
      // be in place before recomputeValues runs.
      zephrin::PetData& record = table_.slot(tame.index)->petData;
      record._cLevel = 1;
      record._nRebirth = 0;
      record._nExp = 0;
      record._wStr = tame.values[0];
      record._wVit = tame.values[1];
      record._wAgi = tame.values[2];
      record._wInt = tame.values[3];
      record._bFromLv1 = true;
      record._wAddPoint = 5;
      port_.recomputeValues(tame.index);
      port_.selectPet(tame.index, false);
      return 0;
    }
    case msg::kPetSkillCard: {
      msg::PetSkillCard card;
      const int32_t go = begin(card, kEffectSuccess);
      if (go <= 0) return go;
      // The box is emptied before the result goes in; the other way round, the result would be
      // wiped.
      port_.compositeClear();
      port_.compositeResultPet(card.index);
      return 0;
    }
    case msg::kPetSkillMaxNum: {
      msg::PetSkillMaxNum slots;
      const int32_t go = begin(slots, kEffectSuccess);
      if (go <= 0) return go;
      if (!indexOk(slots.index, "OnA2CPetSkillMaxNum")) return -1;
      // The open slot count later bounds access to the skill arrays, so it may not exceed their
      // size; a count equal to kPetSkillSlots is still accepted.
      if (slots.value > kPetSkillSlots) {
        LogError("[CDlgPet::OnA2CPetSkillMaxNum]: %d skill slots, at most 10\r\n", slots.value);
        return -1;
      }
      table_.slot(slots.index)->petData.openSkillSlots = slots.value;
      port_.compositeResultPet(slots.index);
      port_.showHint("SUCCESS_PET_SKILL_MAXNUM", {});
      port_.selectPet(slots.index, false);
      return 0;
    }
    case msg::kPetSkillForget: {
      msg::PetSkillForget forget;
      const int32_t go = begin(forget, kEffectSuccess);
      if (go <= 0) return go;
      // Here value is a skill slot. Both numbers are checked before they are used to reach the
      // record.
      if (!indexOk(forget.index, "OnA2CPetSkillForget") ||
          !slotOk(forget.value, "OnA2CPetSkillForget"))
        return -1;
      port_.showHint("SUCCESS_PET_SKILL_FORGET", {});
      ForgetPetSkill(table_.slot(forget.index)->petData, forget.value);
      port_.selectPet(forget.index, false);
      return 0;
    }
    default: return -1;
  }
}

// Nothing in the message is used beyond its being valid and 3 bytes long; its arrival alone takes
// the lock marks off the rows.
int32_t PetMessageHandlers::onHomeUnlock(const uint8_t* message, uint32_t length) {
  msg::HomeUnlockPet unlock;
  if (message == nullptr || length != 3 || msg::decode(message, length, unlock) < 0) return -1;
  port_.removeRowLockMarks();
  return 0;
}

}  // namespace client::dialogs
