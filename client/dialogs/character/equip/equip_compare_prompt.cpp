// What other dialogs read of the worn items: the comparison lines of an
// item tooltip, and the scripts' search of the records ("FindEquip").
#include "../../items/inventory/item_manager_calls.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/game/world/game.h"
#include "equip_rules.h"
#include "equip_world.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

// Answers questions about the worn items without changing any record. For a tooltip,
// addEquipComparePrompt settles on a position and writes one block for the item there, or two for
// the holy positions. For scripts, findEquip_RareLevel walks the records of both sets and stops at
// the first that fits.
constexpr uint32_t kQualityMode = 0;
constexpr uint32_t kRareMode = 1;

void addText(cvdata::IPromptLines& prompt, const char* key) {
  prompt.AddLine("%s", cvdata::StringRes::instance().getString(key));
}

}  // namespace

void CDlgEquip::addEquipComparePrompt(uint32_t itemId, int32_t position,
                                      cvdata::IPromptLines& prompt) {
  if (itemId == 0 && position < 0) return;
  const zephrin::ItemInfoClient& type = equip_rules::typeOf(itemId);
  if (position < 0 && !equip_rules::isEquipment(type.nType)) return;
  // A position given by the caller wins; a negative one means that the item's own type decides,
  // which is why only equipment gets past the test above.
  const int32_t first = position >= 0 ? position : equip_rules::naturalPosition(type.nType);
  if (first < 0 || first >= static_cast<int32_t>(kEquipPositions)) return;
  auto addBlock = [&](uint32_t at) {
    addText(prompt, "EQUIP_CURRENT");
    prompt.AddLine("%s", "");
    const zephrin::Item& record = m_aEquip[at];
    if (record.nID == 0) {
      addText(prompt, "EQUIP_NONE");
      return;
    }
    // The order matters: the enchant lines are prepared before the item's tooltip is built, and
    // the game's extra prompt is cleared after it, so that nothing carries over into the next
    // block.
    equip_world::enchantPromptLines("CDlgEquip::addEquipComparePrompt", at);
    cvdata::ItemDBClient::instance().createItemPrompt(&record, &prompt, 0, nullptr, 0);
    if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->clearItemExtraPrompt();
  };
  addBlock(static_cast<uint32_t>(first));
  // An item of this type fits either holy position, so both are listed. A request for the second
  // lists only that one.
  if (first == equip_rules::kFirstHolyPosition) addBlock(equip_rules::kSecondHolyPosition);
}

// A mode that is neither quality nor rare asks only whether the item is worn, and the level is
// ignored.
bool CDlgEquip::findEquip_RareLevel(uint32_t itemId, uint32_t mode, uint32_t level) const {
  if (itemId == 0) return false;
  for (const zephrin::Item& record : m_aEquip) {
    if (record.nID != itemId) continue;
    if (mode != kQualityMode && mode != kRareMode) return true;
    const bool rare = mode == kRareMode;
    const int32_t found = itemExtraLevel(
        rare ? "[CDlgEquip::findEquip_RareLevel]" : "[CDlgEquip::findEquip_QualityLevel]",
        record.cSlot, rare);
    // A wrong level does not end the search, as another copy may fit: with copies at levels 2 and
    // 5, a search for 5 succeeds on the second.
    if (found == static_cast<int32_t>(level)) return true;
  }
  return false;
}

}  // namespace client::dialogs
