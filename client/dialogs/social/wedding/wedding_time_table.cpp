// The wedding time table: its controls, the board and single-slot
// messages, the rows with their texts and colours, the selection and the
// buttons, showing and hiding.
#include "client/dialogs/social/wedding_time_table.h"

#include <cstdio>
#include <ctime>
#include <type_traits>

#include "client/dialogs/social/wedding_guest_list.h"
#include "client/dialogs/social/wedding_services.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

#include "wedding_texts.inc"

// Keeps the board of wedding slots and shows it in five list boxes that act as the columns of one
// table. Messages arrive through handle(), change slots_ and redraw through refreshTable();
// selectRow() follows where a single slot has changed. Row numbers equal slot indexes, and a guest
// limit of 0 marks a free slot. selectedRow_ decides the highlighted row and, together with the
// ids in the slot, which buttons are enabled. The way to the guest list, by button or by gift, is
// open only while slot 0 belongs to the player.
constexpr const char* kColumnNames[CDlgWeddingTimeTable::kColumns] = {
    "weddingtimetable.listbox.time", "weddingtimetable.listbox.bridegroom",
    "weddingtimetable.listbox.bride", "weddingtimetable.listbox.state",
    "weddingtimetable.listbox.guestmax"};
// Widths and names stand in the order of the Column values, because column() uses the value as the
// index.
constexpr int32_t kColumnWidths[CDlgWeddingTimeTable::kColumns] = {154, 80, 80, 60, 47};
constexpr int32_t kRowHeight = 25;
constexpr const char* kButtonNames[CDlgWeddingTimeTable::kButtons] = {
    "weddingtimetable.button.apply", "weddingtimetable.button.changeguest",
    "weddingtimetable.button.addguestnum", "weddingtimetable.button.delapply"};

template <typename Message>
bool read(const uint8_t* message, uint32_t length, Message& out) {
  return message != nullptr && msg::decode(message, length, out) >= 0;
}

// The limit is the only mark: ids and names aren't looked at, so clearing a booking must set the
// limit to 0.
bool isFree(const msg::WeddingSlot& slot) { return slot.guestLimit == 0; }

std::string nameOf(const char* field) { return msg::fieldText(field, msg::kWeddingNameBytes); }

}  // namespace

CDlgWeddingTimeTable::CDlgWeddingTimeTable() = default;
CDlgWeddingTimeTable::~CDlgWeddingTimeTable() = default;

bool CDlgWeddingTimeTable::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgWeddingTimeTable::onInitDlg() {
  for (int32_t i = 0; i < kColumns; ++i) {
    orvix::utils::AutoRef<orvix::engine::Widget> widget(findCtrl(kColumnNames[i]));
    auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(widget.get());
    // A control of another type is left empty like a missing one, because column() casts without a
    // check of its own.
    columns_[static_cast<size_t>(i)] = list != nullptr ? widget : nullptr;
    if (list == nullptr) continue;
    list->setItemSize(kColumnWidths[i], kRowHeight);
    // The table colours its rows itself.
    list->setAutoChangeSelColor(false);
    list->setSelect(0, false);
  }
  for (int32_t i = 0; i < kButtons; ++i) {
    orvix::utils::AutoRef<orvix::engine::Widget> widget(findCtrl(kButtonNames[i]));
    buttons_[static_cast<size_t>(i)] =
        dynamic_cast<orvix::engine::GUI_button*>(widget.get()) != nullptr ? widget : nullptr;
  }
  // This is the bar that ProcessMsg() follows; syncScroll() moves the other columns with it.
  if (orvix::engine::GUI_listbox* limits = column(kGuestLimit)) limits->showScrollBar(true);
}

orvix::engine::GUI_listbox* CDlgWeddingTimeTable::column(Column which) const {
  return static_cast<orvix::engine::GUI_listbox*>(columns_[static_cast<size_t>(which)].get());
}

orvix::engine::Widget* CDlgWeddingTimeTable::button(Button which) const {
  return buttons_[static_cast<size_t>(which)].get();
}

// Hiding puts the selection back on row 0, which the next refreshTable() then highlights, and ends
// the NPC contact unless dialogReset() holds.
void CDlgWeddingTimeTable::Show(bool show, bool withSound) {
  if (!show) {
    selectedRow_ = 0;
    const WeddingServices& services = InstalledWeddingServices();
    if (!services.dialogReset()) services.endContact();
  }
  orvix::engine::CDlgBase::Show(show, withSound);
}

void CDlgWeddingTimeTable::hideDialog() {
  if (CDlgWeddingTimeTable* dialog = existing()) dialog->Show(false, true);
}

// ---- messages ----

int32_t CDlgWeddingTimeTable::handle(uint16_t id, const uint8_t* message, uint32_t length) {
  // A result of -1 means that the id is unknown, the message can't be decoded or its single slot
  // index is out of range; slots_ is then unchanged.
  switch (id) {
    case msg::kWeddingBoard: return onBoard(message, length);
    case msg::kWeddingBooked: return onBooked(message, length);
    case msg::kWeddingGuestLimit: return onGuestLimit(message, length);
    case msg::kWeddingCancelled: return onCancelled(message, length);
    default: return -1;
  }
}

// Has to pass before an index from a message is used on slots_; a failure is logged under the
// handler's name.
bool CDlgWeddingTimeTable::indexOk(uint8_t index, const char* handler) const {
  if (index < kSlots) return true;
  orvix::kernel::LogError("[CDlgWeddingTimeTable::%s]: slot index %d out of range\r\n", handler,
                          index);
  return false;
}

// Gives the slots from position up to, but not including, end consecutive times and moves position
// to end. Only the times are written. After a slot ending at 17,200 the next one starts there, has
// its middle at 20,800 and ends at 24,400.
void CDlgWeddingTimeTable::fillSlots(int32_t& position, int32_t end, uint32_t firstStart) {
  for (int32_t i = position; i < end; ++i) {
    msg::WeddingSlot& slot = slots_[static_cast<size_t>(i)];
    // Slot i - 1 must already have its times, which holds because slots are filled in ascending
    // order. Slot 0 has none before it and takes firstStart.
    slot.startTime = i == 0 ? firstStart : slots_[static_cast<size_t>(i - 1)].endTime;
    slot.middleTime = slot.startTime + 3600;
    slot.endTime = slot.middleTime + 3600;
  }
  if (position < end) position = end;
}

int32_t CDlgWeddingTimeTable::onBoard(const uint8_t* message, uint32_t length) {
  msg::WeddingBoard board;
  if (!read(message, length, board)) return -1;
  // Cleared only after a successful decode, so a broken message leaves the old board standing.
  slots_ = {};
  // A board without a record for slot 0 starts it as many slots before the
  // first record as that record's index (at 0 without any record).
  uint32_t firstStart = 0;
  for (const msg::WeddingBoardEntry& entry : board.entries) {
    if (entry.index >= kSlots) continue;
    const uint32_t before = uint32_t{entry.index} * kSlotSeconds;
    // The times are unsigned, so a start smaller than the offset would wrap to a huge value; it
    // becomes 0 instead.
    firstStart = entry.slot.startTime > before ? entry.slot.startTime - before : 0;
    break;
  }
  int32_t position = 0;
  size_t dropped = 0;
  // With records for slots 2 and 5, slots 0 and 1 are filled and the first record is stored at 2;
  // then 3 and 4 are filled and the second is stored at 5. The call after the loop fills 6 to 11.
  for (const msg::WeddingBoardEntry& entry : board.entries) {
    if (!indexOk(entry.index, "OnA2CApplyWedding")) continue;
    // Reached only when indexes repeat or run backwards: with ascending ones, position is never
    // above the next index.
    if (position >= kSlots) {
      ++dropped;
      continue;
    }
    if (position < entry.index) fillSlots(position, entry.index, firstStart);
    // A record whose index lies behind position takes the next position, so it doesn't overwrite a
    // stored one.
    slots_[static_cast<size_t>(position)] = entry.slot;
    ++position;
  }
  if (dropped != 0)
    orvix::kernel::LogError(
        "[CDlgWeddingTimeTable::OnA2CApplyWedding]: %zu entries beyond the 12 slots dropped\r\n",
        dropped);
  // Covers the slots after the last record, or the whole board when there was none.
  fillSlots(position, kSlots, firstStart);
  refreshTable();
  const WeddingServices& services = InstalledWeddingServices();
  if (services.questDialogShown()) services.hideQuestDialog();
  return 0;
}

int32_t CDlgWeddingTimeTable::onBooked(const uint8_t* message, uint32_t length) {
  msg::WeddingBooked booked;
  if (!read(message, length, booked)) return -1;
  if (!indexOk(booked.index, "OnA2CApplyWeddingTime")) return -1;
  slots_[booked.index] = booked.slot;
  // The rows are rebuilt first, since refreshTable() empties the lists in which selectRow() then
  // marks the row.
  refreshTable();
  selectRow(booked.index);
  return 0;
}

int32_t CDlgWeddingTimeTable::onGuestLimit(const uint8_t* message, uint32_t length) {
  msg::WeddingGuestLimit limit;
  if (!read(message, length, limit)) return -1;
  if (!indexOk(limit.index, "OnA2CAddWeddingGuestMax")) return -1;
  // Only the limit changes; names, ids and times stay.
  slots_[limit.index].guestLimit = limit.guestLimit;
  refreshTable();
  selectRow(limit.index);
  return 0;
}

int32_t CDlgWeddingTimeTable::onCancelled(const uint8_t* message, uint32_t length) {
  msg::WeddingCancelled cancelled;
  if (!read(message, length, cancelled)) return -1;
  if (!indexOk(cancelled.index, "OnA2CDelWeddingApply")) return -1;
  msg::WeddingSlot& slot = slots_[cancelled.index];
  // The times are kept, so the row still shows its hours. Clearing the ids takes the slot away
  // from its former owners in isMySlot(), and the zero limit below makes it free.
  slot.firstId = 0;
  slot.secondId = 0;
  std::fill(std::begin(slot.bridegroom), std::end(slot.bridegroom), '\0');
  std::fill(std::begin(slot.bride), std::end(slot.bride), '\0');
  slot.guestLimit = 0;
  refreshTable();
  selectRow(cancelled.index);
  return 0;
}

// ---- rows ----

std::string CDlgWeddingTimeTable::slotTimeText(uint32_t startTime) {
  const time_t when = static_cast<time_t>(startTime);
  std::tm local{};
  // The time is shown in the computer's local zone; if it can't be converted, the cell stays
  // empty.
  if (localtime_r(&when, &local) == nullptr) return {};
  int32_t endHour = local.tm_hour + 2;
  // A start at 23 gives 25 and so 1, and one at 22 gives 24 and so 0. The date in the text is that
  // of the start.
  if (endHour > 23) endHour -= 24;
  char text[96];
  std::snprintf(text, sizeof text, kSlotTimeFormat, local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, endHour);
  return text;
}

void CDlgWeddingTimeTable::refreshTable() {
  for (int32_t i = 0; i < kColumns; ++i)
    if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i))) list->clearItems();
  // Each slot gets a row, booked or not, which keeps row numbers equal to slot indexes.
  for (int32_t row = 0; row < kSlots; ++row) {
    const msg::WeddingSlot& slot = slots_[static_cast<size_t>(row)];
    const bool booked = !isFree(slot);
    // The texts must stand in the order of the Column values, as the loop below uses one index for
    // both.
    const std::string texts[kColumns] = {
        slotTimeText(slot.startTime), booked ? nameOf(slot.bridegroom) : kFreeName,
        booked ? nameOf(slot.bride) : kFreeName, booked ? kBookedState : kFreeState,
        booked ? std::to_string(slot.guestLimit) : kFreeLimit};
    for (int32_t i = 0; i < kColumns; ++i)
      if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i)))
        list->addItem(texts[i].c_str());
    // Comes after the items are added, because the colour is set on an existing row.
    colorRow(row);
  }
  updateButtons();
  Show(true, true);
}

WeddingRowColour CDlgWeddingTimeTable::rowColour(int32_t row) const {
  // The selection goes before the free or booked colour, so the state of the selected row shows
  // only in its text.
  if (row == selectedRow_) return kSelectedColour;
  return isFree(slots_[static_cast<size_t>(row)]) ? kFreeColour : kBookedColour;
}

void CDlgWeddingTimeTable::colorRow(int32_t row) {
  if (row < 0 || row >= kSlots) return;
  const WeddingRowColour colour = rowColour(row);
  for (int32_t i = 0; i < kColumns; ++i)
    if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i)))
      list->setItemColor(row, colour[0], colour[1], colour[2], colour[3]);
}

// The row isn't checked here; onClick() and the message handlers pass indexes they have already
// tested.
void CDlgWeddingTimeTable::selectRow(int32_t row) {
  for (int32_t i = 0; i < kColumns; ++i)
    if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i)))
      list->setSelect(row, false);
  // Has to be set before the colouring, which compares with it. The whole table is coloured again
  // because the row selected before needs its own colour back.
  selectedRow_ = row;
  for (int32_t i = 0; i < kSlots; ++i) colorRow(i);
  updateButtons();
}

bool CDlgWeddingTimeTable::isMySlot(int32_t index) const {
  if (index < 0 || index >= kSlots) return false;
  const WeddingServices& services = InstalledWeddingServices();
  // The default userId() gives 0 without a user, which would equal the cleared ids of a cancelled
  // slot.
  if (!services.hasUser()) return false;
  const uint32_t own = services.userId();
  const msg::WeddingSlot& slot = slots_[static_cast<size_t>(index)];
  return slot.firstId == own || slot.secondId == own;
}

void CDlgWeddingTimeTable::updateButtons() {
  if (selectedRow_ < 0 || selectedRow_ >= kSlots) return;
  auto enable = [this](Button which, bool enabled) {
    if (orvix::engine::Widget* widget = button(which)) widget->setEnable(enabled);
  };
  enable(kApply, isFree(slots_[static_cast<size_t>(selectedRow_)]));
  // The three owner buttons start off and are switched on below only for a slot of the player's
  // own.
  enable(kChangeGuest, false);
  enable(kAddGuestNum, false);
  enable(kDelApply, false);
  if (!isMySlot(selectedRow_)) return;
  enable(kAddGuestNum, true);
  enable(kDelApply, true);
  // The guest list opens for slot 0 alone: a player owning slots 0 and 3 can open it from either
  // row, one owning only slot 3 from neither.
  enable(kChangeGuest, selectedRow_ == 0 || isMySlot(0));
}

void CDlgWeddingTimeTable::openGuestList() {
  if (!isMySlot(0)) return;
  // The base Show() hides the table without ending the NPC contact or resetting selectedRow_, as
  // the override would.
  orvix::engine::CDlgBase::Show(false, true);
  CDlgWeddingGuest::Instance()->open(slots_[0].guestLimit);
}

void CDlgWeddingTimeTable::onWeddingGift(const std::string& name, uint8_t kind) {
  // The guest list is opened for slot 0, so a gift is passed on only if that slot is the player's.
  if (!isMySlot(0)) return;
  CDlgWeddingGuest::Instance()->setGuestGift(name, kind);
}

}  // namespace client::dialogs
