// The server's answer to a move inside the inventory (313): the records
// rearranged by the kinds of the two items, the scripts' per-item data
// following every change, then the cells and the dependent dialogs.
#include <algorithm>

#include "client/data/item_db.h"
#include "client/data/sound_db.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "inventory_refresh.h"
#include "item_kinds.h"
#include "item_manager_calls.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

// Reads a move message and applies it directly to the two records in the inventory. applyMove
// chooses the case: an empty target takes the whole item, a split or a container's content; a
// target with the same id is merged or swapped; a different one is poured into or swapped. A step
// that returns false has changed no record, and the handler then returns -1 without refreshing
// anything. After a change, afterMove first rebinds the container dialog, then redraws both cells
// and the dependent dialogs.
constexpr const char* kLabel = "CDlgItem::OnA2CItemMove";

ScriptAnswer moveExtra(uint8_t from, uint8_t to) {
  return callItemManager("moveItemExtra", kLabel, from, to);
}
ScriptAnswer copyExtra(uint8_t from, uint8_t to) {
  return callItemManager("copyANewItem", kLabel, from, to);
}
ScriptAnswer deleteExtra(uint8_t slot) { return callItemManager("delItemExtra", kLabel, slot); }

void clearRecord(zephrin::Item& item) { item = zephrin::Item{}; }

// The move's records and how they end.
struct Move {
  // References into items_, so every step edits the inventory itself.
  zephrin::Item& source;
  zephrin::Item& target;
  uint8_t from;
  uint8_t to;
  uint16_t count;
  bool swapped = false;
};

bool refuseLarger(const Move& move, uint32_t held) {
  // Keeps the splits from wrapping below zero: 5 out of 3 is refused, while 3 out of 3 passes and
  // empties the source.
  if (move.count <= held) return false;
  orvix::kernel::LogError("[CDlgItem::OnA2CItemMove] move of %d from slot %d, which holds %d\r\n",
                          static_cast<int32_t>(move.count), static_cast<int32_t>(move.from),
                          static_cast<int32_t>(held));
  return true;
}

void wholeMove(Move& move) {
  moveExtra(move.from, move.to);
  move.target = move.source;
  // The copied record still carries the old slot number.
  move.target.cSlot = move.to;
  clearRecord(move.source);
}

void swapRecords(Move& move) {
  moveExtra(move.from, move.to);
  std::swap(move.source, move.target);
  // std::swap exchanges the slot numbers too, so both are set back to where the records now lie.
  move.source.cSlot = move.from;
  move.target.cSlot = move.to;
  move.swapped = true;
}

// An emptied source goes, and so does its script data.
void dropEmptySource(Move& move, bool emptied) {
  // The caller works out emptied, because a stack is judged by its count and a charged item by its
  // uses.
  if (!emptied) return;
  clearRecord(move.source);
  deleteExtra(move.from);
}

void splitStack(Move& move) {
  move.target = move.source;
  move.target.cSlot = move.to;
  // The unique id stays with the source; the new stack starts with 0.
  move.target.nUID = 0;
  move.target.wCountOrEndure = move.count;
  // With 20 held and a count of 5, the target gets 5 and the source keeps 15.
  move.source.wCountOrEndure = static_cast<uint16_t>(move.source.wCountOrEndure - move.count);
  // Must come before dropEmptySource, which deletes the script data being copied.
  copyExtra(move.from, move.to);
  dropEmptySource(move, move.source.wCountOrEndure == 0);
}

// When the scripts refuse the copy, the records stay as the server gave
// them, but nothing more is told to the scripts.
void splitCharges(Move& move) {
  move.target = move.source;
  move.target.cSlot = move.to;
  move.target.setNumberOfUses(move.count);
  move.source.setNumberOfUses(move.source.numberOfUses() - move.count);
  const bool emptied = move.source.numberOfUses() == 0;
  // Only kFalse counts as a refusal; any other answer goes on to the normal clean-up.
  if (copyExtra(move.from, move.to) == ScriptAnswer::kFalse) {
    if (emptied) clearRecord(move.source);
    return;
  }
  dropEmptySource(move, emptied);
}

// false when the content's type is unknown (nothing changed).
bool takeOutContent(Move& move) {
  const zephrin::ItemInfoClient& content =
      *cvdata::ItemDBClient::instance().getItemInfo(storedKey(move.source));
  if (content.nID == 0) return false;
  // The smallest of three limits: asking for 50 of 30 stored pieces that stack to 20 takes out 20
  // and leaves 10.
  const uint16_t taken =
      std::min<uint16_t>({move.count, content.wCountOrEndureMax, storedCount(move.source)});
  clearRecord(move.target);
  move.target.nID = content.nID;
  move.target.wCountOrEndure = taken;
  move.target.wCurrEndureMax = content.wCountOrEndureMax;
  move.target.cSlot = move.to;
  setStoredCount(move.source, static_cast<uint16_t>(storedCount(move.source) - taken));
  // A key of 0 lets pours accept a different item next time. The emptied container itself stays in
  // its slot.
  if (storedCount(move.source) == 0) setStoredKey(move.source, 0);
  copyExtra(move.from, move.to);
  return true;
}

void mergeStacks(Move& move, const zephrin::ItemInfoBase& type) {
  // Added in 32 bits so that two 16-bit counts cannot overflow. With a maximum of 99, 60 and 70
  // become 99 in the target and 31 left in the source.
  const uint32_t sum = uint32_t{move.source.wCountOrEndure} + move.target.wCountOrEndure;
  move.target.wCountOrEndure =
      static_cast<uint16_t>(std::min<uint32_t>(sum, type.wCountOrEndureMax));
  move.source.wCountOrEndure = static_cast<uint16_t>(sum - move.target.wCountOrEndure);
  dropEmptySource(move, move.source.wCountOrEndure == 0);
}

void mergeCharges(Move& move) {
  const int32_t a = move.source.nTime, b = move.target.nTime;
  // A positive nTime does not mix with a zero or negative one, so such a pair changes places and
  // is not merged.
  if ((a > 0) != (b > 0)) {
    swapRecords(move);
    return;
  }
  const uint64_t sum = uint64_t{move.source.numberOfUses()} + move.target.numberOfUses();
  // The cap is the target record's own maximum, not the type's as for stacks.
  const uint64_t kept = std::min<uint64_t>(sum, move.target.wCurrEndureMax);
  move.target.setNumberOfUses(static_cast<uint32_t>(kept));
  move.source.setNumberOfUses(static_cast<uint32_t>(sum - kept));
  // Of two negative times the one nearer zero is kept, of two positive ones the smaller: -500 and
  // -300 give -300, 500 and 300 give 300.
  if (a < 0 && b < 0) move.target.nTime = std::max(a, b);
  if (a > 0 && b > 0) move.target.nTime = std::min(a, b);
  dropEmptySource(move, move.source.numberOfUses() == 0);
}

bool pours(const Move& move, const zephrin::ItemInfoBase& source,
           const zephrin::ItemInfoBase& target) {
  // source and target are the types here; the records are read from move. The first function word
  // has to match in both.
  if (!isContainerKind(target) || target.functionId[0] != source.functionId[0]) return false;
  if (move.target.bFreeze) return false;
  const uint16_t key = storedKey(move.target);
  return key == 0 || key == static_cast<uint16_t>(move.source.nID);
}

void pourIn(Move& move, const zephrin::ItemInfoBase& target) {
  // An empty container takes on the item's id before the count is written.
  if (storedKey(move.target) == 0)
    setStoredKey(move.target, static_cast<uint16_t>(move.source.nID));
  const uint32_t sum = uint32_t{storedCount(move.target)} + move.source.wCountOrEndure;
  // The container's room is its second function word.
  const uint16_t kept = static_cast<uint16_t>(std::min<uint32_t>(sum, target.functionId[1]));
  setStoredCount(move.target, kept);
  move.source.wCountOrEndure = static_cast<uint16_t>(sum - kept);
  dropEmptySource(move, move.source.wCountOrEndure == 0);
}

bool moveIntoEmpty(Move& move, const zephrin::ItemInfoBase& type) {
  // A count of 0 asks for the whole item, whatever its kind.
  if (move.count == 0) {
    wholeMove(move);
    return true;
  }
  if (isStackableKind(type)) {
    if (refuseLarger(move, move.source.wCountOrEndure)) return false;
    splitStack(move);
    return true;
  }
  if (isChargedKind(type)) {
    if (refuseLarger(move, move.source.numberOfUses())) return false;
    splitCharges(move);
    return true;
  }
  // With a count given, a filled container stays where it is and its content is taken out.
  if (isContainerKind(type) && holdsContent(move.source)) return takeOutContent(move);
  wholeMove(move);
  return true;
}

// false: the message changes nothing.
bool applyMove(Move& move, const zephrin::ItemInfoBase& type) {
  if (move.target.nID == 0) return moveIntoEmpty(move, type);
  if (move.target.nID == move.source.nID) {
    if (isStackableKind(type))
      mergeStacks(move, type);
    else if (isChargedKind(type))
      mergeCharges(move);
    else
      swapRecords(move);
    // Two items of the same id that neither stack nor have charges, containers among them, change
    // places.
    return true;
  }
  const zephrin::ItemInfoClient& target =
      *cvdata::ItemDBClient::instance().getItemInfo(move.target.nID);
  if (target.nID == 0) return false;
  if (pours(move, type, target))
    pourIn(move, target);
  else
    swapRecords(move);
  return true;
}

}  // namespace

int32_t CDlgItem::OnA2CItemMove(const uint8_t* message, uint32_t length) {
  if (message == nullptr || length < 6) return -1;
  const uint8_t from = message[2];
  const uint8_t to = message[3];
  // The count is little-endian: bytes 0x2C and 0x01 give 300.
  const uint16_t count = static_cast<uint16_t>(message[4] | (message[5] << 8));
  // Equal slots must be refused, because wholeMove would copy the record onto itself and then
  // clear it.
  if (!isValidInvSlot(from) || !isValidInvSlot(to) || from == to || items_[from].nID == 0)
    return -1;
  const zephrin::ItemInfoClient& type = *typeOf(items_[from]);
  cvdata::SoundDB::instance().playSoundByID(type.wSoundPick, true, {0.0f, 0.0f, 0.0f}, false);
  Move move{items_[from], items_[to], from, to, count};
  if (!applyMove(move, type)) return -1;
  afterMove(from, to, move.swapped);
  return 0;
}

void CDlgItem::afterMove(uint8_t from, uint8_t to, bool swapped) {
  followInContainerDialog(from, to, swapped);
  refreshSlotCell(from);
  refreshSlotCell(to);
  refreshDependentDialogs(from, to);
}

// The item container dialog keeps showing the record it was bound to.
void CDlgItem::followInContainerDialog(uint8_t from, uint8_t to, bool swapped) {
  DialogNeighbours& neighbours = Neighbours();
  if (!neighbours.containerShown()) return;
  const uint8_t bound = neighbours.containerBoundSlot();
  // Guards the array access below.
  if (bound >= kSlotCount) return;
  // The bound record was emptied by the move, so the dialog goes on to the target slot.
  if (items_[bound].nID == 0)
    neighbours.setContainerItem(to);
  else if (bound == from || bound == to)
    neighbours.setContainerItem(swapped ? (bound == from ? to : from) : bound);
}

}  // namespace client::dialogs
