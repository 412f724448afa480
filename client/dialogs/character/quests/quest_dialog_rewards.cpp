// The quest dialog's three reward grids: the items to choose from with
// their covers, the fixed items and the pet.
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/logger.h"
#include "quest_dialog_texts.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

constexpr uint32_t kStarBits = 0x20000FFF;
constexpr int32_t kUseIconRect[4] = {-1, -1, -1, -1};

// The cast is unchecked, so the widget passed in must really be a cell grid. A null widget stays
// null, and the callers test for that.
orvix::engine::GUI_cell* grid(const orvix::utils::AutoRef<orvix::engine::Widget>& widget) {
  return static_cast<orvix::engine::GUI_cell*>(widget.get());
}

void putIcon(orvix::engine::GUI_cell& cell, int32_t icon, int32_t slot, int32_t count,
             bool showCount) {
  std::string texture;
  int32_t rect[4] = {0, 0, 0, 0};
  client::hud::actionBarWorld().iconPicture(static_cast<uint32_t>(icon), texture, rect);
  cell.setItem(texture.c_str(), rect, count, showCount, slot, kUseIconRect, 0);
}

}  // namespace

void QuestPutRewardItem(orvix::engine::GUI_cell& cell, int32_t slot, uint32_t id, int32_t count) {
  const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(id);
  const uint32_t kind = info->nType;
  // For an item that does not stack only the low four bits are the count: 35 (0x23) becomes 3.
  if ((kind & zephrin::ItemInfoBase::kStackable) == 0) count &= 0xF;
  // An item counted by uses shows its number only when it can hold more than one use; a single-use
  // item looks like a plain one.
  const bool stacks =
      (kind & zephrin::ItemInfoBase::kStackable) != 0 ||
      ((kind & zephrin::ItemInfoBase::kStacksByUses) != 0 && info->wCountOrEndureMax > 1);
  putIcon(cell, CQuestManage::getConditionIconId(1, id), slot, count, stacks);
  cell.setItemTextRT(
      slot, (kind & kStarBits) != 0 ? cvdata::StringRes::instance().getStarString(kind) : "");
}

uint32_t QuestFillRewardPet(orvix::engine::GUI_cell* cell, const zephrin::LuaWidgetCommon& widget) {
  if (cell != nullptr) cell->clearItems();
  int32_t petId = 0;
  int32_t second = 0;
  widget.getPrizePet(petId, second);
  if (petId == 0) return 0;
  // Without a cell only the icon is skipped. The id is still returned, so the caller can keep it
  // for the tooltip.
  if (cell != nullptr) {
    putIcon(*cell, CQuestManage::getConditionIconId(2, static_cast<uint32_t>(petId)), 0, 0, false);
    cell->setItemCount(1);
  }
  return static_cast<uint32_t>(petId);
}

// Fills slots from the front and stops at the first id of 0: ids 10, 0, 30, 0 give one slot. The
// caller must have cleared the kept ids, the cell and the covers, as unused slots are not touched
// here. The result is 1 when at least one slot was filled, else 0.
uint8_t CDlgQuest::fillItemGrid(orvix::engine::GUI_cell* cell, const int32_t ids[4],
                                const int32_t counts[4], std::array<uint32_t, kGrids>& kept,
                                bool covers) {
  int32_t filled = 0;
  for (int32_t i = 0; i < kGrids && ids[i] != 0; ++i) {
    const uint32_t id = static_cast<uint32_t>(ids[i]);
    kept[static_cast<size_t>(i)] = id;
    if (cell != nullptr) QuestPutRewardItem(*cell, i, id, counts[i]);
    // A cover is shown over a reward the player cannot use and hidden over the others; a missing
    // cover widget is skipped.
    if (covers && m_covers[static_cast<size_t>(i)])
      m_covers[static_cast<size_t>(i)]->setVisible(!InstalledQuestDialogServices().canUseItem(id));
    filled = i + 1;
  }
  if (filled > 0 && cell != nullptr) cell->setItemCount(filled);
  return filled > 0 ? 1 : 0;
}

// Returns false only when the completing widget is missing. Rewards that the task keeps hidden are
// no error: the three flags stay 0 and the result is true.
bool CDlgQuest::fillRewards(const zephrin::LuaTaskCommon& task,
                            const zephrin::LuaWidgetCommon& execute) {
  const bool rewardsShow = isAcceptMode(mode)   ? task.getPrizeShow_Accept()
                           : isFinishMode(mode) ? task.getPrizeShow_Complete()
                                                : true;
  showChoose = showGet = showPet = 0;
  if (!rewardsShow) return true;
  zephrin::LuaWidgetCommon widget = execute;
  // When a task is being accepted, its rewards are read from the widget that completes it and not
  // from the one being executed now.
  if (isAcceptMode(mode)) {
    widget = zephrin::LuaWidgetCommon(task.getCompleteExeWidget());
    if (!widget.isValid()) {
      orvix::kernel::LogError("[CDlgQuest::show]: widget not find!\r\n");
      return false;
    }
  }
  // Zeroed so that entries the widget does not write end the fill loop.
  int32_t ids[4] = {};
  int32_t counts[4] = {};
  selectItemIds.fill(0);
  if (orvix::engine::GUI_cell* cell = grid(m_pSelect)) cell->clearItems();
  hideCovers();
  widget.getSelectItem(ids, counts);
  showChoose = fillItemGrid(grid(m_pSelect), ids, counts, selectItemIds, true);
  if (showChoose != 0) {
    // Drops a choice made for an earlier quest, so that OK in ProcessMsg asks for a new one.
    // Without a choice grid the index is left as it is.
    selectedIndex = -1;
    if (isFinishMode(mode)) QuestCallGuide("onTaskSelectItem", nullptr);
  }

  int32_t prizeIds[4] = {};
  int32_t prizeCounts[4] = {};
  prizeItemIds.fill(0);
  if (orvix::engine::GUI_cell* cell = grid(m_pGet)) cell->clearItems();
  widget.getPrizeItem(prizeIds, prizeCounts);
  showGet = fillItemGrid(grid(m_pGet), prizeIds, prizeCounts, prizeItemIds, false);

  prizePetId = QuestFillRewardPet(grid(m_pPet), widget);
  if (prizePetId != 0) showPet = 1;
  return true;
}

}  // namespace client::dialogs
