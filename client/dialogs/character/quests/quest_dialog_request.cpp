// Request 423, the execute-task request: the task, the executing widget,
// the chosen reward, the pet slot and the inventory slots handed in.
#include <cstring>

#include "client/data/item_db.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

// The requirement types that put something into the request. CollectQuestHandIn passes over
// entries of other types without failing, as they have nothing to hand in.
constexpr uint8_t kItemNeed = 1;
constexpr uint8_t kPetNeed = 2;

// Whether an inventory record matches the needed item, and what it adds
// toward it. A container record stands for the item it keeps.
bool matchToward(const zephrin::Item& item, uint32_t needed, bool neededStacks, uint32_t& adds) {
  if (item.nID == 0) return false;
  const zephrin::ItemInfoClient* own = cvdata::ItemDBClient::instance().getItemInfo(item.nID);
  if ((own->nType & zephrin::ItemInfoBase::kContainer) != 0) {
    // Both numbers are stored low byte first: bytes 0x34 and 0x12 in use[2] and use[3] give item
    // 0x1234, and 5 and 1 in use[4] and use[5] give an amount of 261.
    const uint16_t kept = static_cast<uint16_t>(item.use[2] | (item.use[3] << 8));
    adds = static_cast<uint16_t>(item.use[4] | (item.use[5] << 8));
    return kept == needed;
  }
  if (item.nID != needed) return false;
  // From here the record is the needed item itself. A stack of 20 adds 20, an item counted by uses
  // adds its uses, and anything else adds 1 per slot.
  if (neededStacks)
    adds = item.wCountOrEndure;
  else if ((own->nType & zephrin::ItemInfoBase::kStacksByUses) != 0)
    adds = item.numberOfUses();
  else
    adds = 1;
  return true;
}

// Appends the slots of one item requirement; false with its line when the
// inventory holds too few or the request has no room left.
bool collectItem(const zephrin::TaskNeedEntry& need, std::vector<uint8_t>& slots) {
  if (need.cNeed < 1) {
    orvix::kernel::LogError("[CDlgQuest::sendExecuteTaskMsg()]: Item(%d) need num(%d) < 1! \r\n",
                            need.nID, need.cNeed);
    return false;
  }
  const bool neededStacks = (cvdata::ItemDBClient::instance().getItemInfo(need.nID)->nType &
                             zephrin::ItemInfoBase::kStackable) != 0;
  const CDlgItem* inventory = CDlgItem::existing();
  // The sum is 64 bits wide, so adding 32-bit amounts slot by slot cannot wrap and make a full
  // inventory look too small.
  uint64_t sum = 0;
  // Without an inventory dialog the room is 0, the loop does not run, and the requirement fails
  // below as not enough.
  const int32_t room = inventory != nullptr ? CDlgItem::getInvRoomCount() : 0;
  // The walk stops at the slot that reaches the need, and whole slots are listed without amounts.
  // For a need of 5, stacks of 3 and 4 give two slots and a sum of 7.
  for (int32_t slot = 0; slot < room && sum < need.cNeed; ++slot) {
    const zephrin::Item* item = inventory->GetInvItem(static_cast<uint8_t>(slot));
    if (item == nullptr) continue;
    uint32_t adds = 0;
    if (!matchToward(*item, need.nID, neededStacks, adds)) continue;
    // The list is shared by all item requirements of the task, so the limit applies to their total
    // and not to each one.
    if (slots.size() >= CDlgQuest::kMostSlots) {
      orvix::kernel::LogError("[CDlgQuest::sendExecuteTaskMsg()]: too many slots for Item(%d)\r\n",
                              need.nID);
      return false;
    }
    slots.push_back(static_cast<uint8_t>(slot));
    sum += adds;
  }
  if (sum < need.cNeed) {
    orvix::kernel::LogError(
        "[CDlgQuest::sendExecuteTaskMsg()]: need Item(ID:%d, Num:%d) not enough! only have %d! "
        "\r\n",
        need.nID, need.cNeed, static_cast<int32_t>(sum));
    return false;
  }
  return true;
}

}  // namespace

// All or nothing: ok is set only after the loop has got through the entries, and a failure returns
// a fresh result without the slots gathered so far. The first entry with id 0 ends the list.
QuestHandIn CollectQuestHandIn(const zephrin::TaskNeedEntry (&needs)[zephrin::kTaskNeedEntries]) {
  QuestHandIn out;
  for (const zephrin::TaskNeedEntry& need : needs) {
    if (need.nID == 0) break;
    if (need.cType == kItemNeed) {
      if (!collectItem(need, out.slots)) return {};
    } else if (need.cType == kPetNeed) {
      const int32_t slot = InstalledQuestDialogServices().petSlot(need.nID);
      // The sign is tested before the slot is narrowed to a byte, as -1 would otherwise turn into
      // slot 255.
      if (slot < 0) {
        orvix::kernel::LogError("[CDlgQuest::sendExecuteTaskMsg()]: need Pet(%d) not find!\r\n",
                                need.nID);
        return {};
      }
      out.petSlot = static_cast<uint8_t>(slot);
    }
  }
  out.ok = true;
  return out;
}

// Sends without a preceding show: it stores the arguments in the members and reads the
// requirements from the condition widget itself. The members keep the new values even when it
// returns false.
bool CDlgQuest::sendExecuteTaskMsg(uint32_t mode_, uint16_t taskId_, uint16_t conditionWidgetId_,
                                   uint16_t executeWidgetId_, uint32_t selectedIndex_) {
  mode = mode_;
  taskId = taskId_;
  conditionWidgetId = conditionWidgetId_;
  executeWidgetId = executeWidgetId_;
  selectedIndex = static_cast<int32_t>(selectedIndex_);
  zephrin::LuaWidgetCommon condition;
  if (!zephrin::LuaWidgetCommon::getWidget(taskId, conditionWidgetId, condition)) {
    orvix::kernel::LogError(
        "[CDlgQuest::sendExecuteTaskMsg]: widget(taskid:%d, widgetid:%d) not find!\r\n", taskId,
        conditionWidgetId);
    return false;
  }
  zephrin::TaskNeedInfo info{};
  if (!condition.getTaskInfo(info, true)) {
    orvix::kernel::LogError(
        "[CDlgQuest::sendExecuteTaskMsg]: widget(taskid:%d, widgetid:%d) getTaskInfo error!\r\n",
        taskId, conditionWidgetId);
    return false;
  }
  // The copy comes before the call below, which takes its requirements from this member and not
  // from the widget.
  std::memcpy(needs, info.entries, sizeof(needs));
  return sendExecuteTaskMsg();
}

// Nothing is sent unless the whole hand-in could be collected; false then leaves the logged reason
// to the collecting functions.
bool CDlgQuest::sendExecuteTaskMsg() {
  const QuestHandIn handIn = CollectQuestHandIn(needs);
  if (!handIn.ok) return false;
  // Ten fixed bytes, then one byte per slot: three slots make a request of 13 bytes.
  std::vector<uint8_t> bytes(10 + handIn.slots.size());
  // Two-byte values go low byte first, so request 423 (0x01A7) starts with A7 01.
  bytes[0] = static_cast<uint8_t>(kExecuteTaskRequest);
  bytes[1] = static_cast<uint8_t>(kExecuteTaskRequest >> 8);
  bytes[2] = static_cast<uint8_t>(mode);
  bytes[3] = static_cast<uint8_t>(taskId);
  bytes[4] = static_cast<uint8_t>(taskId >> 8);
  bytes[5] = static_cast<uint8_t>(executeWidgetId);
  bytes[6] = static_cast<uint8_t>(executeWidgetId >> 8);
  // Only the low byte travels, so an index of -1, meaning no choice was made, is sent as 255.
  bytes[7] = static_cast<uint8_t>(selectedIndex);
  bytes[8] = handIn.petSlot;
  bytes[9] = static_cast<uint8_t>(handIn.slots.size());
  // An empty vector may give a null data pointer, which memcpy must not be handed even for a
  // length of 0.
  if (!handIn.slots.empty())
    std::memcpy(bytes.data() + 10, handIn.slots.data(), handIn.slots.size());
  InstalledQuestDialogServices().send(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return true;
}

}  // namespace client::dialogs
