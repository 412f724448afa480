// How an action-bar entry shows in a cell: icon, count or star text, lock,
// cool-down sweep, and the press notes.
#include <cmath>
#include <string>

#include "client/hud/actionbar/action_bar_info.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_tooltip.h"

namespace client::hud {

namespace {

// Shared by every entry and null until setHighlightRefresher is called, hence the test before each
// use.
void (*g_highlightRefresher)() = nullptr;

// Keeps NaN and infinity out of the sweep arithmetic; as 0 they read as no cool-down.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// Both in milliseconds, since updateCellCD divides by 1000 for the grid. A total of 0 stands for
// no cool-down.
struct CooldownPair {
  double total = 0;
  double remaining = 0;
};

CooldownPair readCooldown(ActionBarWorld& world, int32_t owner, int32_t id) {
  CooldownPair pair;
  // An id of 0 or less means there is no cool-down to ask for, and the pair stays zero.
  if (id <= 0) return pair;
  double total = 0, remaining = 0;
  if (!world.cooldownTimes(owner, id, total, remaining)) return pair;
  pair.total = finiteOrZero(total);
  pair.remaining = finiteOrZero(remaining);
  return pair;
}

}  // namespace

// The entry's fields change meaning with its type: itemId() is an item for item cells but a list
// index for actions, and _wSkillId carries the emote in its low byte. A type without a case gives
// icon 0.
uint32_t ActionBarInfo::GetIcon() const {
  ActionBarWorld& world = actionBarWorld();
  switch (_cType) {
    case kBarSkill:
    case kBarPetSkill: return world.skillIcon(_wSkillId, _cSkillLvl);
    case kBarItem:
    case kBarEquipped: return world.itemIcon(itemId());
    case kBarAction: {
      // An index outside the list reads nothing.
      const uint32_t index = itemId();
      return index < world.actionCount() ? world.actionIcon(index) : 0;
    }
    case kBarRecipe: return world.recipeIcon(recipeId(), _wSkillId);
    case kBarEmote: return world.emoteIcon(static_cast<uint8_t>(_wSkillId & 0xFF));
    case kBarProfession: return world.professionIcon(_wSkillId);
    default: return 0;
  }
}

// Redraws one cell from the entry: picture and count first, then corner text, lock and cool-down
// sweep. An index outside the grid is ignored.
void ActionBarInfo::UpdateToCell(orvix::engine::GUI_cell* grid, int32_t index) {
  if (grid == nullptr || index < 0 || index >= grid->getItemCount()) return;
  ActionBarWorld& world = actionBarWorld();
  if (_cType == kBarEmpty) {
    grid->unlockItem(index);
    grid->removeItem(index);
    return;
  }
  std::string texture;
  int32_t iconRect[4] = {0, 0, 0, 0};
  world.iconPicture(GetIcon(), texture, iconRect);
  int32_t count = 0;
  bool showCount = false;
  std::string cornerText;
  if (_cType == kBarItem || _cType == kBarEquipped) {
    ActionBarItem item;
    // An equipped entry needs no record. For an item entry the record's type bits decide, and an
    // item without a record counts as ordinary and shows its count.
    const bool equipment = _cType == kBarEquipped || (world.itemRecord(itemId(), item) &&
                                                      (item.typeBits & kEquipmentTypes) != 0);
    if (equipment) {
      cornerText = world.starText();
    } else {
      count = world.itemCount(itemId());
      showCount = true;
    }
  }
  const int32_t defaultColour[4] = {-1, -1, -1, -1};
  grid->setItem(texture.c_str(), iconRect, count, showCount, index, defaultColour, 0);
  grid->setItemTextRT(index, cornerText.c_str());
  int32_t mainId = 0, sharedId = 0;
  // Supplies the two cool-down ids for the sweep, so it must run before updateCellCD. Ids left at
  // 0 mean no cool-down.
  Validate(&mainId, &sharedId);
  if (_nInvalid != 0)
    grid->lockItem(index, true);
  else
    grid->unlockItem(index);
  world.validSkillCell(_nInvalid != 0, _wSkillId);
  if (_cType == kBarSkill) {
    // The owner's automatic skill gets no sweep. The test for 0 keeps "no automatic skill" from
    // matching an entry whose skill id is 0.
    const uint16_t automatic = world.autoSkillId(getOwnerType());
    if (automatic != 0 && automatic == _wSkillId) return;
  }
  updateCellCD(mainId, sharedId, grid, index);
}

void ActionBarInfo::updateCellCD(int32_t mainId, int32_t sharedId, orvix::engine::GUI_cell* grid,
                                 int32_t index) {
  if (grid == nullptr) return;
  ActionBarWorld& world = actionBarWorld();
  const int32_t owner = getOwnerType();
  if (!world.hasOwner(owner)) return;
  const CooldownPair main = readCooldown(world, owner, mainId);
  const CooldownPair shared = readCooldown(world, owner, sharedId);
  // Shows whichever cool-down ends later, the shared one on a tie. With main 10000 total and 2000
  // remaining against shared 1500 and 1000, main wins and the grid gets 10 seconds with 8 passed;
  // a shared remaining of 3000 would win instead.
  const bool useShared =
      main.total == 0 || (shared.total != 0 && !(main.remaining > shared.remaining));
  const CooldownPair& chosen = useShared ? shared : main;
  // Neither pair has a running time, so the cell is left without a new sweep.
  if (!(chosen.total > 0)) return;
  double passed = chosen.total - chosen.remaining;
  // The clamps keep the sweep within its length: total 5000 with 6000 remaining gives -1000, taken
  // as 0, and with -500 remaining gives 5500, taken as 5000.
  if (passed < 0) passed = 0;
  if (passed > chosen.total) passed = chosen.total;
  grid->cooldownStart(index, static_cast<float>(chosen.total / 1000.0),
                      static_cast<float>(passed / 1000.0));
}

bool ActionBarInfo::Prompt(int32_t /*flag*/, orvix::engine::SuPrompt* content) {
  if (content == nullptr) return false;
  ActionBarWorld& world = actionBarWorld();
  switch (_cType) {
    case kBarSkill: {
      const bool nextLevel = getOwnerType() != 8 || _cSkillLvl > 0;
      world.createSkillPrompt(_wSkillId, _cSkillLvl, _cFrom, *content, nextLevel, 0, 0, 1);
      return true;
    }
    case kBarPetSkill:
      world.createSkillPrompt(_wSkillId, _cSkillLvl, _cFrom, *content, true, 0, 1, 1);
      return true;
    case kBarItem: {
      const uint32_t id = itemId();
      int32_t slot = world.findItemSlot(id, false);
      // A unique id overrides the search by item id, even when it finds no slot. The wider search
      // with true is then the last try before the prompt falls back to the item's type.
      if (_nItemUID != 0) slot = world.slotOfUid(_nItemUID);
      if (slot < 0) slot = world.findItemSlot(id, true);
      if (slot >= 0) {
        world.createSlotItemPrompt(slot, *content);
        return true;
      }
      ActionBarItem item;
      if (!world.itemRecord(id, item)) return false;
      world.createItemTypePrompt(id, *content);
      return true;
    }
    case kBarEquipped:
      content->addString(world.text("SPEEDBAR_UNEQUIP").c_str());
      content->addString("");
      // The heading is already in the prompt, so a failure only adds the "none" line and the
      // result is still true.
      if (!world.createEquipPrompt(itemId(), *content))
        content->addString(world.text("SPEEDBAR_UNEQUIP_NONE").c_str());
      return true;
    case kBarAction: {
      content->addString(world.text("SPEEDBAR_ACTION").c_str());
      const uint32_t index = itemId();
      // An index beyond the list leaves just the heading.
      if (index < world.actionCount()) content->addString(world.actionName(index).c_str());
      return true;
    }
    case kBarEmote:
      return world.createEmotePrompt(static_cast<uint8_t>(_wSkillId & 0xFF), *content);
    case kBarRecipe: return world.createRecipePrompt(recipeId(), _wSkillId, *content);
    default: return false;
  }
}

// Opens the prompt dialog itself, anchored to a 1 by 1 rectangle at the point. Unlike Prompt, it
// describes an item by type only, without looking for its slot, and types without a case return
// before anything is shown.
void ActionBarInfo::showPrompt(int32_t x, int32_t y) {
  ActionBarWorld& world = actionBarWorld();
  orvix::engine::SuPrompt content;
  content.rect[0] = x;
  content.rect[1] = y;
  content.rect[2] = 1;
  content.rect[3] = 1;
  switch (_cType) {
    case kBarItem: world.createItemTypePrompt(itemId(), content); break;
    case kBarSkill:
    case kBarPetSkill:
      world.createSkillPrompt(_wSkillId, _cSkillLvl, _cFrom, content, true, 0, 0, 1);
      break;
    case kBarRecipe: world.createRecipePrompt(recipeId(), _wSkillId, content); break;
    default: return;
  }
  orvix::engine::CDlgPrompt::showPrompt(content, 0.0f);
}

bool ActionBarInfo::testIsCD() const {
  ActionBarWorld& world = actionBarWorld();
  const int32_t owner = getOwnerType();
  // Without an owner nothing can be cooling down, so the answer is false.
  if (!world.hasOwner(owner)) return false;
  return world.testSkillInCD(owner, _wSkillId, _cSkillLvl);
}

bool ActionBarInfo::pressByKey() {
  // Bit 1 notes the key and bit 2 the mouse. Or-ing keeps the other's note, so both together give
  // 3.
  _cPress |= 1;
  if (g_highlightRefresher != nullptr) g_highlightRefresher();
  return true;
}

bool ActionBarInfo::pressByMouse() {
  _cPress |= 2;
  if (g_highlightRefresher != nullptr) g_highlightRefresher();
  return true;
}

// Covers eight cells: firstPosition 8 maps them to table positions 8 to 15. An autoSkill of 0
// removes the highlight from all the filled ones.
void ApplyAutoSkillHighlight(orvix::engine::GUI_cell& grid, int32_t firstPosition,
                             uint16_t autoSkill) {
  ActionBarTable& table = ActionBarTable::instance();
  for (int32_t cell = 0; cell < 8; ++cell) {
    orvix::engine::GUI_cell_data* item = grid.getItemAt(cell);
    if (item == nullptr) continue;
    const int32_t position = firstPosition + cell;
    bool highlighted = false;
    // The range test comes before table.at, so a cell beyond the table is just not highlighted.
    if (autoSkill != 0 && position >= 0 && position < ActionBarTable::kEntries) {
      const ActionBarInfo& entry = table.at(position);
      highlighted = entry._cType == kBarSkill && entry._wSkillId == autoSkill;
    }
    // Null is set on purpose for the others, to take off a highlight left from an earlier
    // automatic skill.
    item->setShader(highlighted ? kAutoSkillShader : nullptr);
  }
}

// Replaces any earlier callback; null turns the refresh off while presses are still noted.
void ActionBarInfo::setHighlightRefresher(void (*refresh)()) { g_highlightRefresher = refresh; }

}  // namespace client::hud
