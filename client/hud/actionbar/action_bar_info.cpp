// The action-bar entry's check and use, and the entry table.
#include "client/hud/actionbar/action_bar_info.h"

#include <cmath>
#include <vector>

#include "zephrin/item.h"

namespace client::hud {

namespace {

constexpr int32_t kOwnerVehicle = 8;
constexpr int32_t kBusyAction = 5;
constexpr int32_t kStateIdle = 2;
constexpr int32_t kNoBattlePet = 127;
constexpr uint8_t kFromHoly1 = 9;
constexpr uint8_t kFromHoly2 = 10;
constexpr uint16_t kRunFunctionEffect = 139;

// One shared bit is enough: type bits 6 meet mask 2. A mask of 0 is never met, so a caller for
// whom 0 means no demand has to test for that first, as the weapon check does.
bool meets(uint32_t typeBits, uint32_t mask) { return (typeBits & mask) != 0; }

bool fillsBag(uint16_t effect) { return effect == 34 || effect == 35 || effect == 36; }

}  // namespace

const char* RefusalKey(uint32_t code, int32_t ownerType) {
  // The index is the code a check stores in _nInvalid, so an entry inserted in the middle would
  // shift the text of every later code. A null entry makes Use refuse without a hint, as with 1,
  // 19 and 22.
  static const char* const keys[kLastRefusalCode + 1] = {
      nullptr,
      nullptr,
      "SKILL_PASSIVE",
      "INVALID_USABLEITEM",
      "SITUATION_NO_BATTLE",
      "SITUATION_NO_NORMAL",
      "INVALID_NOBATTLEPET",
      "INVALID_NOBATTLEPET",
      nullptr,  // 8: only for a vehicle
      "SKILL_USE_NOTUSECMD",
      "SKILL_USE_NOTPETCMD",
      "SKILL_NOT_ENOUGH_MP",
      "SKILL_NOT_ENOUGH_RAGE",
      "SKILL_NEEDWEAPON",
      "SKILL_NO_ITEM",
      "INVALID_NOT_NOW_IN_BATTLE",
      "INVALID_NOT_EQUIPED",
      "SITUATION_CHAR_BUSY",
      "STRING_ITEM_FULL",
      nullptr,
      "SITUATION_SKILL_CD",
      "SITUATION_SKILL_HP_OVERTOP",
      nullptr,
      "SITUATION_DEATH_ONLY",
      "INVALID_PROFESSION",
  };
  // Code 8 is also set for other owners, when a soul skill is inactive or not owned; they get no
  // text.
  if (code == 8) return ownerType == kOwnerVehicle ? "VEHICLE_ERROR_NO_SKILL" : nullptr;
  return code <= kLastRefusalCode ? keys[code] : nullptr;
}

// ---- the check ----

void ActionBarInfo::Validate(int32_t* cooldownId, int32_t* sharedCooldownId) {
  // Zero means usable, so each early return that sets no code, such as the one for a missing owner
  // or an unknown type, leaves the entry usable. _nRefPos is not reset here and keeps its earlier
  // value on paths that don't assign it.
  _nInvalid = 0;
  _nNeed = 0;
  _cPress = 0;
  ActionBarWorld& world = actionBarWorld();
  const int32_t owner = getOwnerType();
  if (!world.hasOwner(owner)) return;
  switch (_cType) {
    case kBarSkill:
    case kBarPetSkill: validateSkill(world, cooldownId, sharedCooldownId); return;
    case kBarItem: validateItem(world, cooldownId, sharedCooldownId); return;
    case kBarEquipped: {
      if (world.ownerState(owner) != kStateIdle) {
        _nInvalid = 17;
        return;
      }
      if (world.equipSlotOfUid(_nItemUID) < 0) {
        _nInvalid = 3;
        return;
      }
      ActionBarItem item;
      if (!world.itemRecord(itemId(), item) || item.id == 0) {
        _nInvalid = 16;
        return;
      }
      if (cooldownId != nullptr) *cooldownId = item.cooldownId;
      // Both outputs are optional, and items have no shared cool-down, so 0 is written instead of
      // leaving the caller's old value.
      if (sharedCooldownId != nullptr) *sharedCooldownId = 0;
      return;
    }
    case kBarAction:
    case kBarEmote:
      if (world.ownerState(owner) != kStateIdle) _nInvalid = 17;
      return;
    case kBarRecipe:
      if (world.ownerState(owner) != kStateIdle)
        _nInvalid = 17;
      else if (!world.isRecipeLearned(_wSkillId, recipeId()))
        _nInvalid = 19;
      return;
    case kBarProfession:
      // Both ends belong to the range: 213 passes this part of the test, 214 gives 24. Use repeats
      // the same test before it opens anything.
      if (!world.isProfessionUsable(_wSkillId) || _wSkillId < 201 || _wSkillId > 213)
        _nInvalid = 24;
      return;
    default: return;
  }
}

// The first failing check sets the code and returns, so the order decides which hint the player
// sees: a passive skill that is also cooling down reports 2, not 20.
void ActionBarInfo::validateSkill(ActionBarWorld& world, int32_t* cooldownId,
                                  int32_t* sharedCooldownId) {
  const int32_t owner = getOwnerType();
  if (owner == kOwnerVehicle && _cSkillLvl == 0) {
    _nInvalid = 8;
    return;
  }
  ActionBarSkill skill;
  if (!world.skillRecord(_wSkillId, _cSkillLvl, skill)) {
    _nInvalid = 1;
    return;
  }
  // The ids are written ahead of the refusals below, so a caller gets them for a passive or
  // cooling skill too.
  if (cooldownId != nullptr) *cooldownId = world.skillCooldownId(owner, _wSkillId, _cSkillLvl);
  if (sharedCooldownId != nullptr)
    *sharedCooldownId = world.skillSharedCooldownId(_wSkillId, _cSkillLvl);
  if (skill.passive) {
    _nInvalid = 2;
    return;
  }
  const ScriptAnswer cooldown = world.checkSkillCooldown(_wSkillId);
  // A script that raised (kFailed) does not block the skill; only a clear no or a missing check
  // function does.
  if (cooldown == ScriptAnswer::kFalse || cooldown == ScriptAnswer::kMissing) {
    _nInvalid = 20;
    return;
  }
  if (!world.hasSameSkillOnSoulEquip(_cFrom, _wSkillId, _cSkillLvl)) {
    _nInvalid = 22;
    return;
  }
  if (!world.isSoulSkillActive(_cFrom, _wSkillId)) {
    // The two holy origins stand in for each other; the origin that
    // answered stays in the entry.
    bool active = false;
    if (_cFrom == kFromHoly1 || _cFrom == kFromHoly2) {
      // Origin 9 is asked again as 10, and 10 as 9. Other origins get no second question and are
      // refused with 8.
      _cFrom = _cFrom == kFromHoly1 ? kFromHoly2 : kFromHoly1;
      active = world.isSoulSkillActive(_cFrom, _wSkillId);
    }
    if (!active) {
      _nInvalid = 8;
      return;
    }
  }
  const bool inBattle = world.ownerInBattle(owner);
  if (!skill.usableInBattle && inBattle) {
    _nInvalid = 4;
    return;
  }
  if (!skill.usableOutOfBattle && !inBattle) {
    _nInvalid = 5;
    return;
  }
  // These skills are decided here either way; the checks for a busy owner, item, weapon and cost
  // below are not run for them.
  if (skill.onlyWhileDead) {
    if (!world.ownerDead(owner)) _nInvalid = 23;
    return;
  }
  if (world.ownerStateRefuses(owner, kBusyAction)) {
    _nInvalid = 17;
    return;
  }
  if (skill.useItem != 0 && world.findItemSlot(static_cast<uint32_t>(skill.useItem), false) < 0) {
    _nInvalid = 14;
    // _nNeed holds an item id with code 14, which Use passes to the hint, a weapon mask with 13,
    // and the required amount with 11 and 12.
    _nNeed = static_cast<uint32_t>(skill.useItem);
    return;
  }
  if (skill.weaponMask != 0) {
    uint32_t typeBits = 0, durability = 0;
    // The call comes first because it fills both values. A fitting weapon with durability 0 counts
    // as no weapon.
    if (!world.weapon(typeBits, durability) || !meets(typeBits, skill.weaponMask) ||
        durability == 0) {
      _nInvalid = 13;
      _nNeed = skill.weaponMask;
      return;
    }
  }
  if (_cType == kBarSkill) {
    if (owner == 1) {
      _nRefPos = world.findSkillIndex(_wSkillId, _cSkillLvl);
      // The skill is not in the player's own list, so the scripts are asked whether a soul skill
      // provides it. Yes gives position 0 and no refuses; with a missing or failing script the
      // checks go on and _nRefPos stays negative.
      if (_nRefPos < 0) {
        switch (world.haveSoulSkill(owner, _wSkillId, _cSkillLvl, _cFrom)) {
          case ScriptAnswer::kTrue: _nRefPos = 0; break;
          case ScriptAnswer::kFalse: _nInvalid = 8; return;
          case ScriptAnswer::kMissing:
          case ScriptAnswer::kFailed: break;
        }
      }
    }
    if (skill.mpCost > 0 && world.userMP() < skill.mpCost) {
      _nInvalid = 11;
      _nNeed = skill.mpCost;
      return;
    }
    if (skill.rageCost > 0) {
      const double rage = world.ownerRage(owner);
      // Only whole points count: 29.9 becomes 29 and does not pay a cost of 30. An infinite or NaN
      // value counts as 0, so it can't slip through the comparison.
      const double whole = std::isfinite(rage) ? std::trunc(rage) : 0.0;
      if (whole < static_cast<double>(skill.rageCost)) {
        _nInvalid = 12;
        _nNeed = skill.rageCost;
        return;
      }
    }
  } else {
    if (world.battlePetIndex() == kNoBattlePet) {
      _nInvalid = 6;
      return;
    }
    // A pet is out but its data is not there: the entry stays usable, and its skill index and
    // costs go unchecked.
    if (!world.hasPetData()) return;
    _nRefPos = world.petSkillIndex(_wSkillId, _cSkillLvl);
    if (_nRefPos < 0) {
      _nRefPos = -1;
      _nInvalid = 7;
      return;
    }
    if (skill.mpCost > world.petMP()) {
      _nInvalid = 11;
      _nNeed = skill.mpCost;
      return;
    }
    if (skill.rageCost > world.petRage()) {
      _nInvalid = 12;
      _nNeed = skill.rageCost;
      return;
    }
  }
  for (uint16_t effect : skill.effect) {
    if (fillsBag(effect) && !world.hasFreeSlot()) {
      _nInvalid = 18;
      return;
    }
  }  // A usable pending skill fires after the checks that found it usable.
  // The skill is only marked here, not used; fireDue does that once the caller has finished its
  // check. Clearing the pending position first keeps one queued press from firing twice.
  ActionBarTable& table = ActionBarTable::instance();
  if (_cType == kBarSkill && table.pending() == _cPos) {
    table.setPending(ActionBarTable::kNone);
    table.markDue(_cPos);
  }
}

void ActionBarInfo::validateItem(ActionBarWorld& world, int32_t* cooldownId,
                                 int32_t* sharedCooldownId) {
  const uint32_t id = itemId();
  ActionBarItem item;
  if (!world.itemRecord(id, item)) {
    _nInvalid = 1;
    return;
  }
  if (cooldownId != nullptr) *cooldownId = item.cooldownId;
  if (sharedCooldownId != nullptr) *sharedCooldownId = 0;
  // A used-up unique copy: any copy of a usable item stands in for it.
  if (_nItemUID != 0 && world.slotOfUid(_nItemUID) < 0 && !meets(item.typeBits, kUsableItemTypes)) {
    // Reached only for an item outside the usable types whose own copy is gone. A _nItemUID of 0
    // ties the entry to no particular copy and skips this test.
    _nInvalid = 1;
    return;
  }
  const int32_t slot = world.findItemSlot(id, item.usesLockedSlot);
  if (slot < 0) {
    _nInvalid = 14;
    _nNeed = id;
    return;
  }
  if (!meets(item.typeBits, kUsableItemTypes)) {
    _nInvalid = 3;
    return;
  }
  // Equipment is usable at this point and leaves before _nRefPos is assigned.
  if (meets(item.typeBits, kEquipmentTypes)) return;
  if (item.onlyWhileDead) {
    if (!world.ownerDead(getOwnerType())) _nInvalid = 23;
    return;
  }
  _nRefPos = slot;
}

// ---- the use ----

bool ActionBarInfo::Use() {
  // Use trusts the code left by the last Validate and does not check again, so Validate has to run
  // first.
  _cPress = 0;
  ActionBarWorld& world = actionBarWorld();
  const int32_t owner = getOwnerType();
  if (_nInvalid != 0) {
    if (const char* key = RefusalKey(_nInvalid, owner)) {
      if (_nInvalid == 14)
        world.showHintItem(key, _nNeed);
      else
        world.showHint(key);
    }
    // A press made while the owner is busy or the skill is cooling is remembered; a later Validate
    // of this position that passes marks it due. Only one position is held, so a newer press
    // replaces the older.
    if ((_nInvalid == 17 || _nInvalid == 20) && _cType == kBarSkill)
      ActionBarTable::instance().setPending(_cPos);
    // Too little MP or rage shows its hint but still goes on to the use below; every other refusal
    // ends here.
    if (_nInvalid != 11 && _nInvalid != 12) return false;
  }
  switch (_cType) {
    case kBarItem: return useItem(world);
    case kBarSkill: return useSkill(world);
    case kBarPetSkill: return usePetSkill(world);
    case kBarEquipped: {
      ActionBarItem item;
      const uint32_t typeBits = world.itemRecord(itemId(), item) ? item.typeBits : 0;
      world.unequip(zephrin::getEquipSlot(typeBits), 255, true);
      return true;
    }
    // Only the low byte is passed on: an id of 300 would arrive as 44.
    case kBarAction: world.performAction(static_cast<uint8_t>(_wSkillId & 0xFF)); return true;
    case kBarEmote: world.playEmote(static_cast<uint8_t>(_wSkillId & 0xFF)); return true;
    case kBarRecipe: world.setProfession(recipeId(), _wSkillId); return true;
    case kBarProfession:
      if (world.isProfessionUsable(_wSkillId) && _wSkillId >= 201 && _wSkillId <= 213)
        world.openManufacture(_wSkillId);
      return true;
    default: return true;
  }
}

bool ActionBarInfo::useItem(ActionBarWorld& world) {
  const uint32_t id = itemId();
  ActionBarItem item;
  const bool known = world.itemRecord(id, item);
  const bool lockedToo = known && item.usesLockedSlot;
  int32_t slot = world.findItemSlot(id, lockedToo);
  if (_nItemUID != 0) {
    // The entry's own copy takes precedence over the slot found by id. The slot is looked up now
    // instead of read from _nRefPos, because the item may have moved since the check.
    slot = world.slotOfUid(_nItemUID);
    if (slot < 0 && known && meets(item.typeBits, kUsableItemTypes))
      slot = world.findItemSlot(id, lockedToo);
  }
  if (slot < 0) return true;
  // A locked slot is never used directly. An unfrozen item that allows locked slots sends a
  // request of three bytes, the request number with its low byte first and then the slot;
  // otherwise nothing happens.
  if (world.slotLocked(slot)) {
    if (known && !item.frozen && item.usesLockedSlot)
      world.send({static_cast<uint8_t>(kLockedItemRequest & 0xFF),
                  static_cast<uint8_t>(kLockedItemRequest >> 8), static_cast<uint8_t>(slot)});
    return true;
  }
  world.tryUseItem(slot);
  return true;
}

bool ActionBarInfo::useSkill(ActionBarWorld& world) {
  // For these origins the level is fetched anew and stored in the entry, because the record lookup
  // and the use below depend on it. A missing or failing script gives level 0.
  if (_cFrom == 8 || _cFrom == kFromHoly1 || _cFrom == kFromHoly2)
    _cSkillLvl = world.talentLevel(_cFrom, _wSkillId);
  ActionBarSkill skill;
  if (!world.skillRecord(_wSkillId, _cSkillLvl, skill)) return false;
  if (!world.testSkillCondition(skill, false)) return false;
  const int32_t owner = getOwnerType();
  for (int i = 0; i < 3; ++i) {
    if (skill.effect[i] != kRunFunctionEffect) continue;
    switch (world.runSkillFunction(owner, skill.effectY[i], skill.effectX[i], _nRefPos)) {
      case ScriptAnswer::kTrue: return true;
      case ScriptAnswer::kFalse:
      case ScriptAnswer::kMissing: return false;
      // This leaves the switch, not the loop: after a failed script the remaining effects are
      // tried, then the ordinary use.
      case ScriptAnswer::kFailed: break;
    }
  }
  if (!world.hasOwner(owner)) return true;
  if (!world.useSkill(owner, skill.id, skill.level, skill.targetWord, _cFrom, _nRefPos))
    return true;
  // Positions run through bars of eight cells, with bars counted from 1 and cells from 0: position
  // 19 is bar 3, cell 3.
  if (world.isSkillChangeState(_wSkillId, _cSkillLvl)) world.selectCell(_cPos / 8 + 1, _cPos % 8);
  return true;
}

bool ActionBarInfo::usePetSkill(ActionBarWorld& world) {
  const int32_t pet = world.battlePetIndex();
  if (pet == kNoBattlePet) return true;
  ActionBarSkill skill;
  if (!world.skillRecord(_wSkillId, _cSkillLvl, skill)) return false;
  if (_cSkillLvl == 0) {
    world.showHintText("PETSKILL_NEED_BREAKTHROUGH", kHintScrollFlag);
    return false;
  }
  if (!world.testSkillCondition(skill, true)) return false;
  world.beginRegionSelect(3, _nRefPos, _cSkillLvl, skill.areaRadius, pet, 6);
  return true;
}

// ---- the table ----

ActionBarTable& ActionBarTable::instance() {
  static ActionBarTable table;
  return table;
}

void ActionBarTable::clear() {
  entries_.fill(ActionBarInfo());
  // Both are positions in the entries just replaced, so keeping them could fire whatever is placed
  // there next.
  pending_ = kNone;
  due_ = kNone;
}

void ActionBarTable::setPending(int32_t position) {
  // A position outside the table is ignored and the earlier one stays; kNone cancels it.
  if (position == kNone || (position >= 0 && position < kEntries)) pending_ = position;
}

void ActionBarTable::markDue(int32_t position) {
  // This range test is what lets fireDue index the entries without testing again.
  if (position >= 0 && position < kEntries) due_ = position;
}

bool ActionBarTable::fireDue() {
  // Use can run scripts, and a script's Validate calls fireDue again; the flag makes that nested
  // call do nothing.
  if (firing_ || due_ == kNone) return false;
  const int32_t position = due_;
  // Cleared before the check and the use, so a mark set while they run survives for the next call.
  due_ = kNone;
  firing_ = true;
  // Checked again: the check that marked it may have run on a copy.
  ActionBarInfo& entry = entries_[static_cast<size_t>(position)];
  entry.Validate(nullptr, nullptr);
  // Stricter than a direct press: a skill short of MP or rage (11 or 12) is not fired. The result
  // tells that Use was called, not that it succeeded.
  const bool fired = entry._nInvalid == 0;
  if (fired) entry.Use();
  firing_ = false;
  return fired;
}

}  // namespace client::hud
