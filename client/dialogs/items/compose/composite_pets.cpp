// The composite box's pet side: placing pets with the compound checks,
// the evolution items' rates, the pet checks before the request, and the
// script's fusion window.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <lua.h>
#include "client/bindings/item_functions.h"
#include "client/characters/client_pet_data.h"
#include "client/data/goods.h"

#include <luabind/luabind.hpp>

#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/skill_info_client.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/items/composite_box.h"
#include "client/scripts/table_function.h"
#include "items/inventory/inventory_message_steps.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/formula_manager.h"
#include "zephrin/item.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

constexpr int32_t kCompoundPriceFormula = 27;
constexpr int32_t kLeastCompoundLevel = 30;
constexpr int32_t kTopCordGrade = 4;

// Either item id fits the row; the hint is shown when the extra slot is empty or holds some other
// item.
struct EvolutionRow {
  uint32_t first;
  uint32_t second;
  const char* hint;
};
// The evolution items that a pet's "EVOLUTION" value 0, 1 or 2 takes.
constexpr EvolutionRow kEvolutionRows[3] = {
    {16290, 16291, "ERROR_COMPOSITE_PETITEM1MISMATCH"},
    {16286, 16288, "ERROR_COMPOSITE_PETITEM2MISMATCH"},
    {16287, 16289, "ERROR_COMPOSITE_PETITEM3MISMATCH"},
};

// The carry level that a cord of the grade takes; -1 for no limit, -2
// for a grade that takes none.
int32_t cordLimit(uint32_t grade) {
  if (grade == kTopCordGrade) return -1;
  // Grade 1 gives 3 and grade 2 gives 6; grade 3 has its own value, and grade 0 or 5 falls through
  // to -2.
  if (grade >= 1 && grade <= 2) return static_cast<int32_t>(grade) * 3;
  if (grade == 3) return 10;
  return -2;
}

}  // namespace

int32_t CDlgCompositeBox::evolutionOf(const client::characters::ClientPetData& pet) {
  int32_t value = 0;
  // A failed lookup counts as 0, so such a pet pairs with pets of value 0 and needs item 16290 or
  // 16291.
  if (!cvdata::getClassExtXValue(pet._Actor, "EVOLUTION", value)) return 0;
  return value;
}

// Settles the cell first, then whether the mode takes a pet there, then the pair's own checks.
// Placing comes last, so a refusal leaves both cells as they were.
bool CDlgCompositeBox::addPet(uint8_t pet, uint8_t cell) {
  if (cell == kEmpty) {
    if (mode_ == kCompoundMode) {
      cell = kEmpty;
      // Takes the first empty cell. With pet 5 in cell 0, adding pet 5 again is refused, while pet
      // 6 goes on to cell 1.
      for (uint8_t c = 0; c < 2; ++c) {
        if (cellSlot_[c] == kEmpty) {
          cell = c;
          break;
        }
        // Already placed in a cell met before an empty one.
        if (cellKind_[c] == kPetKind && cellSlot_[c] == pet) return false;
      }
      if (cell == kEmpty) return false;
    } else {
      cell = 0;
    }
  }
  // Cells from drops: only cells 0 and 1 take pets.
  if (cell > 1) return false;
  // Even the mode that takes anything takes only pets the list holds.
  if (petOf(pet) == nullptr) return false;
  // Without a mode either cell will do. Modes 0, 1, 2 and 4 take no pets, compound mode takes them
  // in both cells, and the remaining modes only in cell 0.
  if (mode_ != kNoMode) {
    if (mode_ == 0 || mode_ == 1 || mode_ == 2 || mode_ == 4) return false;
    if (mode_ != kCompoundMode && cell != 0) return false;
  }
  const uint8_t other = cell == 0 ? 1 : 0;
  // The pet already lies in the other cell and is only changing sides; the pair checks are passed
  // over, as they would compare it with itself.
  const bool swap = cellKind_[other] == kPetKind && cellSlot_[other] == pet;
  if (mode_ == kCompoundMode && !swap && cellSlot_[other] != kEmpty &&
      cellKind_[other] == kPetKind) {
    if (!compoundChecks(cellSlot_[other], pet)) return false;
  } else if (mode_ == 7) {
    showRateText(100);
  }
  placeInCell(pet, kPetKind, cell);
  return true;
}

// The first failing check shows its hint and ends the method. Price and rate are written only
// after the last check, so a refused pet leaves the shown figures alone.
bool CDlgCompositeBox::compoundChecks(uint8_t placed, uint8_t added) {
  const client::characters::ClientPetData* a = petOf(placed);
  const client::characters::ClientPetData* b = petOf(added);
  if (a == nullptr || b == nullptr) return false;
  if (evolutionOf(*a) != evolutionOf(*b)) {
    hint("ERROR_COMPOSITE_PETEVOLUTIONMISMATCH");
    return false;
  }
  if (!cvdata::CMobDB::instance().isPetCompoundPair(a->petData._nMobID, b->petData._nMobID)) {
    hint("ERROR_COMPOSITE_PETTYPEMISMATCH");
    return false;
  }
  if (a->petData._cLevel != b->petData._cLevel) {
    hint("ERROR_COMPOSITE_PETLEVELMISMATCH");
    return false;
  }
  if (a->petData._cLevel < kLeastCompoundLevel || b->petData._cLevel < kLeastCompoundLevel) {
    hint("ERROR_COMPOSITE_PETLEVELLESSMISMATCH");
    return false;
  }
  if (a->petData._nRebirth != 0 || b->petData._nRebirth != 0) {
    hint("ERROR_COMPOSITE_PETREBIRTHMISMATCH");
    return false;
  }
  double price = 0;
  double* const results[1] = {&price};
  // The levels are known to be equal here, so one level stands for both pets.
  const double level[1] = {static_cast<double>(a->petData._cLevel)};
  zephrin::FormulaManager::getInstance().getResult(kCompoundPriceFormula, level, results);
  // A negative result is raised to 0 before the cast; -1 would otherwise become 4294967295.
  price_ = static_cast<uint32_t>(std::max(0, cvbind::compositeGoldOf(price)));
  showPrice();
  // The rate depends on the extra item too, so without one the text is left as it is.
  if (const zephrin::Item* extra = itemOf(extraSlot_))
    showRateText(evolutionRate(extra->nID, a->petData._cLevel));
  return true;
}

void CDlgCompositeBox::showEvolutionRate() {
  if (cellSlot_[0] == kEmpty && cellSlot_[1] == kEmpty) return;
  const zephrin::Item* extra = itemOf(extraSlot_);
  if (extra == nullptr) return;
  // Cell 0 is preferred when it holds a pet, else cell 1 is tried, whose kind is tested below
  // because it may hold an item. Without a pet the rate is asked for level 0.
  const uint8_t cell = cellKind_[0] == kPetKind && cellSlot_[0] != kEmpty ? 0 : 1;
  const client::characters::ClientPetData* pet =
      cellKind_[cell] == kPetKind ? petOf(cellSlot_[cell]) : nullptr;
  showRateText(evolutionRate(extra->nID, pet != nullptr ? pet->petData._cLevel : 0));
}

bool CDlgCompositeBox::petRequestChecks(uint32_t& larger, uint32_t& smaller) {
  const client::characters::ClientPetData* pet =
      cellKind_[0] == kPetKind ? petOf(cellSlot_[0]) : nullptr;
  const zephrin::Item* material = cellKind_[1] == kItemKind ? itemOf(cellSlot_[1]) : nullptr;
  switch (mode_) {
    case 8: {
      if (pet == nullptr || material == nullptr) return false;
      CDlgSkill* skills = CDlgSkill::Instance();
      const cvdata::SkillInfoClient* skill =
          skills != nullptr
              ? skills->GetSkillInfoClient(material->skillId(), material->skillLevel())
              : nullptr;
      if (skill == nullptr) return true;
      // A limit of kind 1 is a pet level: with a limit of 20, level 19 is refused with the hint
      // and level 20 passes.
      for (int i = 0; i < 3; ++i) {
        const uint32_t level = skill->learnLimitParameter(i);
        if (skill->learnLimitKind(i) == 1 && level > pet->petData._cLevel) {
          inventory_steps::hintWith("FAILED_PET_SKILL_LEARNLEVEL", static_cast<int32_t>(level));
          return false;
        }
      }
      return true;
    }
    case kCompoundMode: {
      if (pet == nullptr) return false;
      const int32_t evolution = evolutionOf(*pet);
      if (evolution > 2) return false;
      // Values 0 to 2 index kEvolutionRows. A higher one was refused above without a hint, and a
      // negative one skips the table and needs no evolution item.
      if (evolution >= 0) {
        const EvolutionRow& row = kEvolutionRows[evolution];
        const zephrin::Item* extra = itemOf(extraSlot_);
        if (extra == nullptr || (extra->nID != row.first && extra->nID != row.second)) {
          hint(row.hint);
          return false;
        }
      }
      const client::characters::ClientPetData* second =
          cellKind_[1] == kPetKind ? petOf(cellSlot_[1]) : nullptr;
      if (second == nullptr || !cvdata::CMobDB::instance().isPetCompoundPair(
                                   pet->petData._nMobID, second->petData._nMobID)) {
        hint("ERROR_COMPOSITE_NOEFFECT");
        return false;
      }
      const auto first = static_cast<uint32_t>(pet->petData._nMobID);
      const auto other = static_cast<uint32_t>(second->petData._nMobID);
      // Ordered by id, so the cells' order does not matter: 700 and 650 give larger 700 and
      // smaller 650 either way. The other modes leave both outputs untouched.
      larger = std::max(first, other);
      smaller = std::min(first, other);
      return true;
    }
    case 7: {
      if (pet == nullptr) return false;
      if (pet->petData._cLevel == 1) {
        hint("ERROR_LEVEL1_CAN_NOT_DOMESTICATE");
        return false;
      }
      if (cvdata::IsVipPetType(pet->petData._nMobID)) {
        hint("ERROR_VIP_CAN_NOT_DOMESTICATE");
        return false;
      }
      const zephrin::ItemInfoBase* cord = infoOf(material);
      // A missing or unknown cord counts as a grade that takes no pet. Grade 2 gives a limit of 6,
      // so carry level 6 passes and 7 does not. The -1 has to be tested before that comparison,
      // which a carry level of 0 would fail.
      const int32_t limit = cord != nullptr ? cordLimit(cord->valueX[0]) : -2;
      if (limit == -1) return true;
      if (limit == -2 || cvdata::PetCarryLevel(pet->petData._nMobID) > limit) {
        hint("ERROR_COMPOSITE_CORDLEVELLOW");
        return false;
      }
      return true;
    }
    default: return true;
  }
}

void CDlgCompositeBox::luaOpenFuseWin() {
  if (LuaManager::getInstance()->getCurrentState() == nullptr) return;
  orvix::script::ScriptCall("CDlgCompositeBox::luaOpenFuseWin", [](lua_State* L) {
    if (!client::scripts::pushTableFunction(L, "pet_fuse", "openFuseWin")) return;
    // The protected call turns a script error into a return code, which is thrown on as
    // luabind::error inside ScriptCall.
    if (lua_pcall(L, 0, 0, 0) != 0) throw luabind::error(L);
  });
}

}  // namespace client::dialogs
