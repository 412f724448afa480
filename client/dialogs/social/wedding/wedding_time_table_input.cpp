// The wedding time table's clicks and scrolling, its input and message
// boxes, and the booking requests 517, 519 and 521 they send.
#include <cstdlib>
#include <string>

#include "client/dialogs/social/wedding_services.h"
#include "client/dialogs/social/wedding_time_table.h"
#include "client/hud/common/input_box.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

// Turns clicks on the time table into a selection, a question or a booking request. The ask
// methods open an input or message box, whose answer comes back later through a callback to
// applyWedding(), addGuestMax() or delApply(). The request names the slot by selectedRow_ as it
// stands when the answer comes, which is why these methods check the row again. Nothing in slots_
// changes here; the table is updated only when a message reaches handle().
constexpr int32_t kHandled = 2;
constexpr uint32_t kConfirmStyle = 3;

template <typename Request>
void sendRequest(uint8_t index, uint16_t limit) {
  // The request types used here share the index and limit fields; a cancellation passes 0 as its
  // limit.
  Request request;
  request.index = index;
  request.guestLimit = limit;
  msg::Bytes bytes;
  msg::encode(request, bytes);
  InstalledWeddingServices().send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The input box asking a guest limit, its OK answer going to the table.
void askNumber(const std::string& defaultText,
               void (CDlgWeddingTimeTable::*answer)(const std::string&)) {
  hud::CInputBox* box = hud::CInputBox::Instance();
  if (box == nullptr) return;
  const std::string prompt = InstalledWeddingServices().text("APPLY_WEDDING_INPUT_GUEST_MAX");
  box->show(prompt.c_str(), defaultText.c_str(), orvix::engine::kEditModeNumber,
            CDlgWeddingTimeTable::kMostGuests, false, nullptr, nullptr, nullptr);
  // The member pointer is copied into the callback, but table and box are looked up when OK is
  // pressed, as either can be gone by then.
  box->setOkCallback([answer] {
    CDlgWeddingTimeTable* table = CDlgWeddingTimeTable::existing();
    hud::CInputBox* input = hud::CInputBox::existing();
    if (table != nullptr && input != nullptr) (table->*answer)(input->getText());
  });
  box->setCloseCallback([] {});
  box->bringToFront();
}

void onDelApplyConfirmed(void*) {
  // If the table no longer exists, the confirmation does nothing.
  if (CDlgWeddingTimeTable* table = CDlgWeddingTimeTable::existing()) table->delApply();
}

}  // namespace

int32_t CDlgWeddingTimeTable::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  if (event->type == orvix::engine::kEventScroll && widget != nullptr) {
    orvix::engine::GUI_listbox* limits = column(kGuestLimit);
    // data1 is the bar's position here, while for a click it is the line in the list.
    if (limits != nullptr && widget == limits->getScrollBar())
      syncScroll(static_cast<int32_t>(event->data1));
    return 0;
  }
  if (event->type != orvix::engine::kEventClick) return 0;
  return onClick(widget, static_cast<int32_t>(event->data1));
}

int32_t CDlgWeddingTimeTable::onClick(orvix::engine::Widget* widget, int32_t line) {
  // A missing column or button is held as null, so a null widget must not reach the comparisons.
  if (widget == nullptr) return 0;
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
    return kHandled;
  }
  // A click in any column selects the whole row. A line outside the slots, such as -1, changes
  // nothing but still counts as handled.
  for (int32_t i = 0; i < kColumns; ++i) {
    if (widget != columns_[static_cast<size_t>(i)].get()) continue;
    if (line >= 0 && line < kSlots) selectRow(line);
    return kHandled;
  }
  if (widget == button(kApply)) {
    askApply();
  } else if (widget == button(kChangeGuest)) {
    openGuestList();
  } else if (widget == button(kAddGuestNum)) {
    askAddGuestNum();
  } else if (widget == button(kDelApply)) {
    askDelApply();
  } else {
    return 0;
  }
  return kHandled;
}

void CDlgWeddingTimeTable::syncScroll(int32_t position) {
  // The guest limit column is the source of the position and is left alone.
  for (int32_t i = 0; i < kColumns; ++i)
    if (orvix::engine::GUI_listbox* list = column(static_cast<Column>(i));
        list != nullptr && i != kGuestLimit)
      list->scrollTo(position, false);
}

void CDlgWeddingTimeTable::askApply() {
  if (selectedRow_ < 0 || selectedRow_ >= kSlots) return;
  if (slots_[static_cast<size_t>(selectedRow_)].guestLimit != 0) return;
  const WeddingServices& services = InstalledWeddingServices();
  if (!services.hasUser()) return;
  // With an empty property only the hint is shown and no box opens; applyWedding() tests the
  // property again after OK.
  if (services.userStringProperty55().empty()) {
    services.showHint("APPLY_WEDDING_NOT_ITEM");
    return;
  }
  // The box opens with the smallest limit that applyWedding() accepts.
  askNumber(std::to_string(kLeastGuests), &CDlgWeddingTimeTable::applyWedding);
}

void CDlgWeddingTimeTable::askAddGuestNum() {
  if (selectedRow_ < 0 || selectedRow_ >= kSlots) return;
  if (!InstalledWeddingServices().hasUser() || !isMySlot(selectedRow_)) return;
  // The box opens with the present limit, which addGuestMax() only lets rise, so OK without a
  // change brings the hint.
  askNumber(std::to_string(slots_[static_cast<size_t>(selectedRow_)].guestLimit),
            &CDlgWeddingTimeTable::addGuestMax);
}

void CDlgWeddingTimeTable::askDelApply() {
  // The question doesn't fix the slot: delApply() takes the row selected at the moment of
  // confirmation.
  const std::string text = InstalledWeddingServices().text("CHECK_DEL_WEDDING_APPLY");
  orvix::engine::CMsgBox::Show(text.c_str(), nullptr, kConfirmStyle, &onDelApplyConfirmed, nullptr,
                               nullptr, nullptr, false, 0);
}

void CDlgWeddingTimeTable::applyWedding(const std::string& typed) {
  // Hiding the table resets selectedRow_ to 0, so an answer given after that would book a row the
  // player may not have chosen.
  if (!orvix::engine::CDlgBase::isShow()) return;
  if (selectedRow_ < 0 || selectedRow_ >= kSlots) return;
  // A message can have booked the slot while the box was open, so the check of askApply() is made
  // again.
  if (slots_[static_cast<size_t>(selectedRow_)].guestLimit != 0) return;
  const WeddingServices& services = InstalledWeddingServices();
  if (services.userStringProperty55().empty()) return;
  const auto guests = static_cast<uint16_t>(std::atoi(typed.c_str()));
  // Both bounds are themselves allowed, and the hint names them.
  if (guests < kLeastGuests || guests > kMostGuests) {
    services.showHintNumbers("WEDDING_GUEST_NUM_CONFINE", kLeastGuests, kMostGuests);
    return;
  }
  sendRequest<msg::WeddingBookRequest>(static_cast<uint8_t>(selectedRow_), guests);
}

void CDlgWeddingTimeTable::addGuestMax(const std::string& typed) {
  if (selectedRow_ < 0 || selectedRow_ >= kSlots) return;
  const uint16_t current = slots_[static_cast<size_t>(selectedRow_)].guestLimit;
  // A negative number becomes a very large unsigned one, -5 for instance 4,294,967,291, and fails
  // the upper bound.
  const auto guests = static_cast<uint32_t>(std::atoi(typed.c_str()));
  // The limit can only be raised: at a present limit of 100, typing 100 or less brings the hint.
  if (guests <= current || guests > kMostGuests) {
    InstalledWeddingServices().showHintNumbers("WEDDING_GUEST_ADD_CONFINE", current, kMostGuests);
    return;
  }
  sendRequest<msg::WeddingRaiseLimitRequest>(static_cast<uint8_t>(selectedRow_),
                                             static_cast<uint16_t>(guests));
}

void CDlgWeddingTimeTable::delApply() {
  if (selectedRow_ < 0 || selectedRow_ >= kSlots) return;
  sendRequest<msg::WeddingCancelRequest>(static_cast<uint8_t>(selectedRow_), 0);
}

}  // namespace client::dialogs
