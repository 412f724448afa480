// The pet page's detail panel: the selection with the working copy, its
// name, experience, skills, attributes and point editing, the skill cell,
// the buttons, the derived values and the portrait's battle pet.
#include <lua.h>

#include <cmath>
#include <cstdio>
#include <luabind/luabind.hpp>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_scripts.h"
#include "client/dialogs/character/pet_view_services.h"
#include "client/dialogs/character/skill_book.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {
namespace {

using orvix::engine::GUI_cell;
using orvix::engine::Widget;
using orvix::kernel::LogError;

// A null widget is skipped, so callers can pass the result of a control lookup such as
// showButton() or quality_.get() straight in without testing it.
void setText(Widget* widget, const std::string& text) {
  if (widget != nullptr) widget->setCaptionString(text);
}
void enable(Widget* widget, bool on) {
  if (widget != nullptr) widget->setEnable(on);
}

// The skill's client record; null for the table's default record.
const SkillInfoClient* skillRecord(uint16_t id, uint8_t level) {
  // Without a skill book the answer is null as well, so callers have a single value to test for
  // "no usable record".
  CDlgSkill* book = CDlgSkill::Instance();
  if (book == nullptr) return nullptr;
  const SkillInfoClient* record = book->GetSkillInfoClient(id, level);
  return record == nullptr || book->tables().isDefault(record) ? nullptr : record;
}

// The attribute number runs 0 to 4 in the order strength, vitality, agility, intelligence,
// stamina. rateOf, kEffective, attributes_ and rates_ are indexed with the same number, so a
// change of order has to be made in all of them. The index is not checked; callers loop over 0 to
// 4.
uint16_t baseOf(const zephrin::PetData& record, int32_t attribute) {
  const uint16_t bases[5] = {record._wStr, record._wVit, record._wAgi, record._wInt, record._wSta};
  return bases[attribute];
}
uint16_t rateOf(const zephrin::PetData& record, int32_t attribute) {
  const uint16_t rates[5] = {record._wStrRate, record._wVitRate, record._wAgiRate, record._wIntRate,
                             record._wStaRate};
  return rates[attribute];
}

// The script attributes of group "EXTRA" shown beside strength, vitality,
// agility, intelligence and stamina (vitality has none).
constexpr const char* kEffective[5] = {"_nStr", nullptr, "_nAgi", "_nInt", "_nSta"};

}  // namespace

// ---- the selection ----

// With scroll: scrolled to the pet with the list refreshed. Without: the
// list stays where it is, and the pet's row, when in view, is highlighted.
void CDlgPet::selectPet(int32_t index, bool scroll) {
  if (scroll) {
    select(index, true, true);
    return;
  }
  // select() scrolls to a row outside the window when asked to scroll, so it is asked to only when
  // the row is already in view. With a scroll of 4, the positions from 4 up to but not including 4
  // + kPetListRows count as in view.
  const int32_t position = table_.positionOf(index);
  const bool inView = position != kPetNone && position >= table_.scroll() &&
                      position < table_.scroll() + kPetListRows;
  select(index, inView, false);
}

void CDlgPet::selectByPosition(int32_t position, bool refreshList) {
  // A position is a place in the displayed list, not a pet index; atPosition converts it once it
  // has passed the range check. A bad position or an empty slot leaves the current selection as it
  // was.
  if (!IsPetIndex(position)) return;
  const int32_t index = table_.atPosition(position);
  if (table_.pet(index) == nullptr) return;
  select(index, true, refreshList);
}

void CDlgPet::select(int32_t index, bool scroll, bool refreshList) {
  ClientPetData* record = table_.pet(index);
  if (record == nullptr) return;
  // The selection is stored before anything is drawn, because calPetExtDataGUI, buildSkillEntries,
  // refreshSkill and refreshButtons take no index and read table_.selected() themselves.
  table_.setSelected(index);
  if (scroll) {
    const int32_t position = table_.positionOf(index);
    if (position == kPetNone || PetGroup(table_.atPosition(position)) != PetGroup(index)) return;
    // The list moves only when the row lies outside the window, so clicking a visible row does not
    // shift the list under the pointer.
    if (position < table_.scroll() || position >= table_.scroll() + kPetListRows)
      table_.scrollTo(position);
    if (refreshList) refreshPetList(table_.scroll());
    // The highlight wants a row within the window, so the scroll is read again after a possible
    // scrollTo: position 7 with a scroll of 5 is row 2.
    highlightRow(position - table_.scroll());
  }
  ClientPetData& working = table_.workingCopy();
  // The working copy is rebuilt in this order: cleared, given the raw pet data, then given its
  // script data from the record. drawDerived reads both parts, so calPetExtDataGUI has to come
  // after them.
  working.init();
  working.petData = record->petData;
  PetLuaInitData(working, record);
  calPetExtDataGUI();
  if (Widget* edit = nameEdit()) {
    edit->setEnable(true);
    edit->setCaptionString(table_.petName(index));
  }
  // Experience above the level's ceiling is lowered in the table's own record, not just in the
  // text: 1200 with a ceiling of 1000 is stored as 1000 and shown as 1000/1000. A ceiling of 0 or
  // less switches the limit off.
  const int64_t ceiling = expCeiling(record->petData._cLevel, record->petData._nMobID);
  if (ceiling > 0 && record->petData._nExp > ceiling)
    record->petData._nExp = static_cast<int32_t>(ceiling);
  // The working copy took its data before the limit was applied, so it needs the possibly lowered
  // value again.
  working.petData._nExp = record->petData._nExp;
  char text[64];
  std::snprintf(text, sizeof text, "%d/%lld", static_cast<int32_t>(record->petData._nExp),
                static_cast<long long>(ceiling));
  setText(expText(), text);
  if (GUI_cell* cell = skillCell())
    cell->setItemCount(std::min<int32_t>(record->petData.openSkillSlots, kPetSkillSlots));
  for (int32_t a = 0; a < 5; ++a)
    setText(rates_[static_cast<size_t>(a)].get(), std::to_string(rateOf(record->petData, a)));
  // The point editing starts from the pet's own values.
  beginPointEditing();
  // The entries must be built before refreshSkill, which draws from them and not from the pet's
  // learned skills.
  buildSkillEntries();
  refreshSkill();
  refreshButtons();
  char number[32];
  std::snprintf(number, sizeof number, "%d/%d", table_.petCount(), capacity());
  setText(petNumber(), number);
}

void CDlgPet::buildSkillEntries() {
  std::array<hud::ActionBarInfo, kPetSkillSlots>& entries = table_.skillEntries();
  const ClientPetData* record = table_.pet(table_.selected());
  for (int32_t slot = 0; slot < kPetSkillSlots; ++slot) {
    hud::ActionBarInfo& entry = entries[static_cast<size_t>(slot)];
    // Each entry is reset before the tests, so a slot the new pet leaves empty cannot keep a skill
    // of the pet selected before. With no pet selected, all entries end up in this default state.
    entry = hud::ActionBarInfo{};
    if (record == nullptr || record->petData.learnedSkillId[slot] == 0) continue;
    entry._cType = hud::kBarPetSkill;
    entry._wSkillId = record->petData.learnedSkillId[slot];
    entry._cSkillLvl = record->petData.learnedSkillLevel[slot];
    entry._cPos = static_cast<uint8_t>(slot);
  }
}

// ---- the skill cell ----

void CDlgPet::refreshSkill() {
  const int32_t selected = table_.selected();
  if (!IsPetIndex(selected)) {
    LogError("[CDlgPet::refreshSkill]: !checkPetIndex( _nSelect )\r\n");
    return;
  }
  const ClientPetData* pet = table_.pet(selected);
  if (pet == nullptr) {
    LogError("[CDlgPet::refreshSkill]: _Pet[_nSelect].empty()\r\n");
    return;
  }
  GUI_cell* cell = skillCell();
  // The cell is emptied first because the loop skips slots without a skill and would otherwise
  // leave the previous pet's icons in them.
  if (cell != nullptr) cell->clearItems();
  const int32_t open = std::min<int32_t>(pet->petData.openSkillSlots, kPetSkillSlots);
  // There are two battle places, and the pet may hold either. A pet in neither gets its skills
  // drawn but locked, whatever Validate finds.
  const bool battlePet = selected == table_.battle() || selected == table_.battleLansquenet();
  for (int32_t slot = 0; slot < open; ++slot) {
    hud::ActionBarInfo& entry = table_.skillEntries()[static_cast<size_t>(slot)];
    if (entry._cType != hud::kBarPetSkill || entry._wSkillId == 0) continue;
    const SkillInfoClient* record = skillRecord(entry._wSkillId, entry._cSkillLvl);
    if (record == nullptr) break;
    // The lock decision below reads _nInvalid, so the entry is validated before it.
    entry.Validate(nullptr, nullptr);
    if (cell == nullptr) continue;
    const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(record->_nIcon);
    const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
    const int32_t noImage[4] = {-1, -1, -1, -1};
    cell->setItem(icon.file.c_str(), iconRect, 0, false, slot, noImage, 0);
    if (entry._nInvalid != 0 || !battlePet)
      cell->lockItem(slot, false);
    else
      cell->unlockItem(slot);
  }
}

// Lighter than refreshSkill: the icons stay in place, and for each filled slot the entry is
// validated again and its lock set to match.
void CDlgPet::checkSkillCell() {
  const ClientPetData* pet = table_.pet(table_.selected());
  if (pet == nullptr) return;
  GUI_cell* cell = skillCell();
  const int32_t open = std::min<int32_t>(pet->petData.openSkillSlots, kPetSkillSlots);
  for (int32_t slot = 0; slot < open; ++slot) {
    hud::ActionBarInfo& entry = table_.skillEntries()[static_cast<size_t>(slot)];
    if (entry._cType != hud::kBarPetSkill || entry._wSkillId == 0) continue;
    entry.Validate(nullptr, nullptr);
    // Validation still happens without a cell or a drawn item; only the lock change needs them.
    if (cell == nullptr || cell->getItemAt(slot) == nullptr) continue;
    if (entry._nInvalid != 0)
      cell->lockItem(slot, false);
    else
      cell->unlockItem(slot);
  }
}

// The caller's entry is written only on success, so it keeps its old content when this returns
// false for a bad slot, a missing pet or an empty entry.
bool CDlgPet::copySkillEntry(int32_t slot, hud::ActionBarInfo& entry) {
  if (slot < 0 || slot >= kPetSkillSlots || table_.pet(table_.selected()) == nullptr) return false;
  const hud::ActionBarInfo& source = table_.skillEntries()[static_cast<size_t>(slot)];
  if (source._cType != hud::kBarPetSkill || source._wSkillId == 0) return false;
  entry = source;
  return true;
}

// ---- the buttons ----

bool CDlgPet::canFight(int32_t index) {
  const ClientPetData* pet = table_.pet(index);
  if (pet == nullptr) return false;
  const int32_t level = pet_view::PlayerLevel();
  // The level rule is tested first, so the script is not asked about a pet that still needs a
  // higher player level.
  if (table_.needsHigherLevel(index, level)) return false;
  const int32_t petLevel = pet->petData._cLevel;
  const int32_t classNumber = pet_view::PlayerClass();
  return orvix::script::ScriptCallResult("CanPutPetToBattle", true, [&](lua_State* L) {
    const luabind::object function = luabind::globals(L)["CanPutPetToBattle"];
    // A missing script function does not forbid the fight.
    if (luabind::type(function) != LUA_TFUNCTION) return true;
    const luabind::object answer =
        luabind::call_function<luabind::object>(function, petLevel, level, classNumber);
    // A boolean answer is taken as it is, and another kind of value counts as yes unless it is
    // nil. A script that returns 0 therefore allows the fight, in line with Lua, where 0 is true.
    if (luabind::type(answer) == LUA_TBOOLEAN) return luabind::object_cast<bool>(answer);
    return luabind::type(answer) != LUA_TNIL;
  });
}

void CDlgPet::refreshButtons() {
  const int32_t selected = table_.selected();
  const char* showFalse = cvdata::StringRes::instance().getString("PET_BUTTON_SHOW_FALSE");
  orvix::engine::GUI_checkbox* box = battleBox();
  // A busy table, an invalid selection and an empty slot share one state: the box is cleared and
  // disabled, the three buttons are disabled, and the show button has its "not shown" caption.
  if (table_.busy() || !IsPetIndex(selected) || table_.pet(selected) == nullptr) {
    if (box != nullptr) {
      box->setChecked(false);
      box->setEnable(false);
    }
    enable(showButton(), false);
    setText(showButton(), showFalse);
    enable(discardButton(), false);
    enable(feedButton(), false);
    return;
  }
  enable(discardButton(), true);
  enable(feedButton(), true);
  const bool fight = canFight(selected);
  if (box != nullptr) {
    // The check mark needs canFight as well as a battle place, so a pet in battle that fails the
    // test is drawn unchecked and disabled.
    box->setEnable(fight);
    box->setChecked(fight &&
                    (selected == table_.battle() || selected == table_.battleLansquenet()));
  }
  enable(showButton(), true);
  const bool shown = selected == table_.shown() || selected == table_.shownLansquenet();
  setText(showButton(), cvdata::StringRes::instance().getString(shown ? "PET_BUTTON_SHOW_TRUE"
                                                                      : "PET_BUTTON_SHOW_FALSE"));
}

// ---- the derived values ----

void CDlgPet::calPetExtDataGUI() {
  ClientPetData& working = table_.workingCopy();
  // The table's record is only tested for existence; the values drawn come from the working copy,
  // which select() has filled by then.
  if (table_.pet(table_.selected()) == nullptr) return;
  drawDerived(working);
}

void CDlgPet::drawDerived(const ClientPetData& pet) {
  const zephrin::PetData& record = pet.petData;
  for (int32_t a = 0; a < 5; ++a) {
    Widget* label = attributes_[static_cast<size_t>(a)].get();
    if (label == nullptr) continue;
    // Two values are compared per attribute: one computed from base, rate and level, and the
    // script's value rounded up, so 41.2 counts as 42. The result sets the label's colour, not its
    // caption. Vitality has no script name and compares against 0.
    const double computed =
        PetComputedAttribute(baseOf(record, a), rateOf(record, a), record._cLevel);
    const double shown =
        kEffective[a] != nullptr ? std::ceil(pet.getAttribute("EXTRA", kEffective[a], 0.0)) : 0.0;
    const uint32_t colour = PetAttributeColour(computed, shown);
    // The colour is split byte by byte, the shift binding tighter than the mask: 0xFF8040 gives
    // 255, 128 and 64.
    label->setColor(static_cast<int32_t>(colour >> 16 & 0xFF),
                    static_cast<int32_t>(colour >> 8 & 0xFF), static_cast<int32_t>(colour & 0xFF),
                    255);
  }
  setText(quality_.get(), PetQualityText(PetClassExtValue(pet, "QUA")));
  setText(starLevel_.get(), std::to_string(PetClassExtValue(pet, "STARLEVEL")));
  setText(fuse_.get(), std::to_string(PetClassExtValue(pet, "FUSE")));
  setText(totalRate_.get(), std::to_string(PetTotalRate(record)));
}

void CDlgPet::recomputeValues(int32_t index) {
  if (table_.pet(index) == nullptr) {
    LogError(
        "[CDlgPet::calPetExtData]: !checkPetIndex(nInteralIndex) || "
        "_Pet[nInteralIndex].empty()\r\n");
    return;
  }
  // Only the selected pet has values on display, so for another pet there is nothing to do. Going
  // through select() also rebuilds the working copy and starts the point editing afresh, while the
  // list keeps its scroll and highlight.
  if (index == table_.selected()) select(index, false, false);
}

void CDlgPet::propertyShown(int32_t index, int32_t /*type*/) {
  // The two tests are independent: the battle pet's portrait is updated even when another pet is
  // selected, and one pet can meet both.
  if (index == table_.battle()) updatePortraitPetInfo();
  if (index == table_.selected()) recomputeValues(index);
}

// ---- the portrait ----

void CDlgPet::updatePortraitPetInfo() {
  const int32_t battle = table_.battle();
  // An index from kPetGroupSize up is passed on as a null pet together with the faith style and is
  // no error. An empty slot below that limit is logged, and the portrait is left alone.
  if (battle >= kPetGroupSize) {
    pet_services::UpdatePortraitPet(nullptr, table_.battleFaithStyle());
    return;
  }
  const ClientPetData* pet = table_.pet(battle);
  if (pet == nullptr) {
    LogError("[CDlgPet::updatePortraitPetInfo]: _Pet[_nBattle].empty() == true\r\n");
    return;
  }
  pet_services::UpdatePortraitPet(pet, table_.battleFaithStyle());
}

// The faith style travels in the same call as the pet, so a changed style needs the whole portrait
// update.
void CDlgPet::updateFaithStyle() { updatePortraitPetInfo(); }

void CDlgPet::hidePortraitPet() { pet_services::HidePortraitPet(); }

}  // namespace client::dialogs
