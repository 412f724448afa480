// The pet page's GUI events: clicks, right clicks, double clicks, button
// presses, drops and drags out of the list, each turned into the action
// it stands for. The widgets are found by their layout names; the rows
// by their window and icon cell.
#include <cstdio>
#include <cstring>

#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_scripts.h"
#include "client/dialogs/dialog_neighbours.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

using orvix::engine::GUIEvent;
using orvix::engine::Widget;

// Returned when an event was consumed; the handlers return 0 for one they did not take.
constexpr int32_t kHandled = 2;

// The attribute (0..4) of a "pet.button.add%d" or "pet.button.sub%d".
int32_t pointButton(CDlgPet& dialog, Widget* widget, const char* format) {
  // Builds each attribute's control name from the format and compares the control with the widget
  // by address, giving -1 when none matches. The widget must not be null, or it would match the
  // first name that has no control.
  for (int32_t a = 0; a < CDlgPet::kPetAttributes; ++a) {
    char name[32];
    std::snprintf(name, sizeof name, format, a);
    if (widget == dialog.findCtrl(name)) return a;
  }
  return -1;
}

}  // namespace

int32_t CDlgPet::listRowOf(Widget* widget) { return rowOf(widget); }

// Turns a visible row into a pet index through the table. Rows out of range, indexes outside the
// group and empty records all give kPetNone, so callers can pass the negative row of a widget that
// isn't in the list.
int32_t CDlgPet::petAtRow(int32_t row) const {
  if (row < 0 || row >= kPetListRows) return kPetNone;
  const int32_t index = table_.atRow(row);
  if (index < 0 || index >= kPetGroupSize || table_.pet(index) == nullptr) return kPetNone;
  return index;
}

// Names one end of a drag by kind and slot, trying the pet list, then the home's pets, then the
// item widgets. Kind and slot are written only when it returns true.
bool CDlgPet::classifyDropWidget(Widget* widget, int32_t cell, uint8_t& kind, int32_t& slot) {
  if (widget == nullptr) return false;
  const int32_t row = listRowOf(widget);
  if (row >= 0) {
    // The slot of a list row is its position in the scrolled list, not the pet's index: with a
    // scroll of 3, row 2 gives 5.
    const int32_t position = table_.scroll() + row;
    if (position < 0 || position >= kPetRecords) return false;
    kind = kDropPetRow;
    slot = position;
    return true;
  }
  uint8_t code = 0;
  int32_t at = -1;
  DialogNeighbours& neighbours = Neighbours();
  if (neighbours.locateHomePetWidget(widget, cell, code, at)) {
    // A widget that belongs to the home but is neither a pet nor a feed cell ends the search; it
    // is not tried as an item widget.
    if (code != kDropHomePet && code != kDropHomeFeed) return false;
    kind = code;
    slot = at;
    return true;
  }
  if (!neighbours.locateItemWidget(widget, cell, code, at)) return false;
  if (code != kDropStallPet && code != kDropMail) return false;
  kind = code;
  slot = at;
  return true;
}

void CDlgPet::hideRowSelection(int32_t row) {
  if (orvix::engine::GUI_cell* icon = rowIcon(row)) icon->setShowSelect(false);
}

int32_t CDlgPet::ProcessMsg(GUIEvent* event) {
  if (event == nullptr) return 0;
  // The base dialog goes first, and an event it consumes does not reach the pet handlers.
  if (CGroupDialog::ProcessMsg(event) == kHandled) return kHandled;
  switch (event->type) {
    case orvix::engine::kEventMouseEnter: return onPointerOver(*event);
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick: return onRightClick(*event);
    case orvix::engine::kEventDoubleClick: return onDoubleClick(*event);
    case orvix::engine::kEventDrop: return onDrop(*event);
    case orvix::engine::kEventLeftDown: return onLeftDown(*event);
    case orvix::engine::kEventDragNowhere: return onDroppedOutside(*event);
    default: return 0;
  }
}

int32_t CDlgPet::onClick(GUIEvent& event) {
  Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
    return kHandled;
  }
  const int32_t row = listRowOf(widget);
  if (row >= 0) {
    const int32_t index = petAtRow(row);
    // A click on a row without a pet is left unhandled and keeps the present selection.
    if (index == kPetNone) return 0;
    selectPet(index, false);
    // The pet is selected in either case; the chat link is added only with Ctrl held while a chat
    // input has the focus.
    if (pet_actions::CtrlHeld() && pet_actions::ChatFocused()) {
      ClientPetData* record = table_.pet(index);
      if (record == nullptr) {
        orvix::kernel::LogError("[CDlgPet::ProcessMsg] select pet null");
        return kHandled;
      }
      const PetLinkRecord link = MakePetLink(*record);
      PetLinkBytes bytes{};
      // The link travels as the raw bytes of the record. The equal sizes keep the copy from
      // overrunning either side or leaving bytes out.
      static_assert(sizeof link == sizeof bytes);
      std::memcpy(bytes.data(), &link, bytes.size());
      pet_actions::AddPetLink(bytes);
    }
    return kHandled;
  }
  if (auto* stage = control<orvix::engine::GUI_window>("pet.detailwindow.stage")) {
    if (widget == stage->getCloseButton().get()) {
      // The stage cannot be closed.
      stage->setVisible(true);
      return kHandled;
    }
  }
  if (widget == findCtrl("pet.button.namechange")) {
    rename();
  } else if (widget == findCtrl("pet.checkbox.battle")) {
    setBattle(table_.selected());
  } else if (widget == findCtrl("pet.button.show")) {
    setShow();
  } else if (widget == findCtrl("pet.button.discard")) {
    // A pet can't be released while a mail is being written. onDroppedOutside keeps the same rule
    // for a pet dragged out of the list.
    if (Neighbours().mailWritingShown())
      pet_services::ShowHint("STRING_PET_PROBID_ABANDON", {});
    else
      discard(table_.selected());
  } else if (widget == findCtrl("pet.button.addpointok")) {
    confirmPoints();
  } else if (const int32_t add = pointButton(*this, widget, "pet.button.add%d"); add >= 0) {
    addPoint(add);
  } else if (const int32_t sub = pointButton(*this, widget, "pet.button.sub%d"); sub >= 0) {
    takeBackPoint(sub);
  } else if (widget == findCtrl("pet.cell.skill")) {
    // For the skill cells the event carries the cell's number, which serves as the skill slot.
    const auto slot = static_cast<int32_t>(event.data1);
    // Only the left click looks at the mouse mode; a right click goes to useSkillSlot in any mode.
    if (pet_actions::MouseOperation() == 31)
      askForgetSkill(slot);
    else
      useSkillSlot(slot);
  } else if (widget == findCtrl("pet.button.feedpet")) {
    feed();
  } else {
    return 0;
  }
  return kHandled;
}

void CDlgPet::useSkillSlot(int32_t slot) {
  const ClientPetData* record = table_.pet(table_.selected());
  if (record == nullptr || slot < 0 || slot >= kPetSkillSlots) return;
  // Slots count from 0, so a pet with 3 open slots can use 0 to 2, and slot 3 does nothing.
  if (slot >= record->petData.openSkillSlots) return;
  pet_actions::UseSkillEntry(slot);
}

int32_t CDlgPet::onRightClick(GUIEvent& event) {
  Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  if (widget == findCtrl("pet.cell.skill")) {
    useSkillSlot(static_cast<int32_t>(event.data1));
    return kHandled;
  }
  const int32_t index = petAtRow(listRowOf(widget));
  if (index == kPetNone) return 0;
  selectPet(index, true);
  rightClickPet(index);
  return kHandled;
}

// Hands the pet to the first window that wants it, in the order trade, composite box, stall, mail,
// home. A branch that is entered returns, so one click can't put the pet in two places.
void CDlgPet::rightClickPet(int32_t index) {
  DialogNeighbours& neighbours = Neighbours();
  const PetActionTrade trade = pet_actions::Trade();
  // A trade the player has already confirmed takes no more pets, and the click goes on to the
  // windows below. An unconfirmed one ends the click even when trading isn't allowed.
  if (trade.shown && !trade.confirmed) {
    if (pet_actions::Player().tradeAllowed) putPetToTrade(index);
    return;
  }
  if (neighbours.compositeBoxShown()) {
    const ClientPetData* record = table_.pet(index);
    // In mode 6 a pet with a rebirth count other than 0 is turned away with a hint.
    if (neighbours.compositeBoxMode() == 6 && record != nullptr && record->petData._nRebirth != 0) {
      pet_services::ShowHint("ERROR_COMPOSITE_PETREBIRTHMISMATCH", {});
      return;
    }
    neighbours.compositeBoxAddPet(index, 255);
    return;
  }
  if (neighbours.stallShown()) {
    // A right click names no target slot, so -1 is passed here and to the mail and the home below,
    // where onDrop passes the slot under the pointer.
    putPetOnStall(index, -1);
    return;
  }
  if (neighbours.mailWritingShown()) {
    if (!pet_actions::MailItemsEnabled()) {
      pet_services::ShowHint("MAIL_DISABLE_SEND_ITEM", {});
    } else if (table_.mailLocked(index)) {
      pet_services::ShowHint("STRING_MAILSEND_PET_USING", {});
    } else {
      neighbours.mailWritingAddPet(index, -1);
    }
    return;
  }
  if (neighbours.homePetsShown()) neighbours.homeDepositPet(index, -1);
}

int32_t CDlgPet::onDoubleClick(GUIEvent& event) {
  const int32_t index = petAtRow(listRowOf(event.widget.get()));
  if (index == kPetNone) return 0;
  selectPet(index, true);
  // The stage may be absent from the layout; the pet is still selected then.
  if (auto* stage = control<orvix::engine::GUI_window>("pet.detailwindow.stage"))
    stage->setVisible(true);
  return kHandled;
}

int32_t CDlgPet::onLeftDown(GUIEvent& event) {
  Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  const int32_t row = listRowOf(widget);
  if (row >= 0) {
    const int32_t index = petAtRow(row);
    if (index == kPetNone) return 0;
    selectPet(index, false);
    // This call takes the position in the scrolled list, while selectPet takes the pet's index
    // from the table. The two must not be swapped.
    doThings2Pet(table_.scroll() + row, false);
    return kHandled;
  }
  // Pressing in the name field enables the rename button and sets all four colour values of the
  // text to 255.
  if (auto* edit = control<orvix::engine::GUI_edit>("pet.edit.petname"); edit == widget && edit) {
    if (Widget* button = findCtrl("pet.button.namechange")) button->setEnable(true);
    edit->setColor(255, 255, 255, 255);
    return kHandled;
  }
  return 0;
}

int32_t CDlgPet::onDroppedOutside(GUIEvent& event) {
  const int32_t row = listRowOf(event.widget.get());
  if (row < 0) return 0;
  if (Neighbours().mailWritingShown()) {
    pet_services::ShowHint("STRING_PET_PROBID_ABANDON", {});
    return 0;
  }
  Widget* release = findCtrl("pet.button.discard");
  // Dragging a pet out of the list stands for the release button, so it is refused while that
  // button is missing or disabled.
  if (release == nullptr || !release->isEnabled()) return 0;
  hideRowSelection(row);
  // The press that begins a drag has already selected the row's pet in onLeftDown, so the selected
  // pet is the dragged one.
  discard(table_.selected());
  return kHandled;
}

int32_t CDlgPet::onDrop(GUIEvent& event) {
  Widget* target = event.widget.get();
  Widget* source = event.data1Widget.get();
  // Both cells are packed into data2, the source in bits 0 to 7 and the target in bits 16 to 23:
  // 0x00050002 is source cell 2 and target cell 5.
  const auto sourceCell = static_cast<int32_t>(event.data2 & 0xFF);
  const auto targetCell = static_cast<int32_t>((event.data2 >> 16) & 0xFF);
  const int32_t sourceRow = listRowOf(source);
  // The row's selection mark goes away whatever becomes of the drop, including the refusals below.
  if (sourceRow >= 0) hideRowSelection(sourceRow);
  uint8_t sourceKind = 0, targetKind = 0;
  int32_t sourceSlot = -1, targetSlot = -1;
  if (!classifyDropWidget(source, sourceCell, sourceKind, sourceSlot) ||
      !classifyDropWidget(target, targetCell, targetKind, targetSlot))
    return 0;
  // A drag out of the list moves the selected pet.
  const int32_t selected = table_.selected();
  if (sourceKind == kDropPetRow) {
    // A pet already on the stall or in a mail can't leave the list again, whatever the target is.
    if (table_.stallLocked(selected)) {
      pet_services::ShowHint("STRING_STALL_PET_USING", {});
      return kHandled;
    }
    if (table_.mailLocked(selected)) {
      pet_services::ShowHint("STRING_MAILSEND_PET_USING", {});
      return kHandled;
    }
  }
  // While the player's stall is open its pets are fixed, so drags both onto and off the stall are
  // refused.
  if ((sourceKind == kDropStallPet || targetKind == kDropStallPet) &&
      pet_actions::Player().stallOpen) {
    pet_services::ShowHint("STRING_STALL_STATE_CANNOT_CHANGE", {});
    return kHandled;
  }
  DialogNeighbours& neighbours = Neighbours();
  if (sourceKind == kDropPetRow && targetKind == kDropStallPet) {
    putPetOnStall(selected, targetSlot);
  } else if (sourceKind == kDropPetRow && targetKind == kDropMail) {
    neighbours.mailWritingAddPet(selected, targetSlot);
  } else if (sourceKind == kDropPetRow && targetKind == kDropHomePet) {
    // The home slot is checked before the deposit, so a bad slot is logged and nothing is asked of
    // the home.
    if (!neighbours.homePetSlotValid(targetSlot)) {
      orvix::kernel::LogError("[CDlgPet::ProcessMsg] home pet slot %d is not a slot of the home",
                              targetSlot);
      return kHandled;
    }
    neighbours.homeDepositPet(selected, targetSlot);
  } else if (sourceKind == kDropStallPet && targetKind == kDropPetRow) {
    // The slot is sent as a byte. Without this check 256 would be narrowed to 0 and another entry
    // would be returned.
    if (sourceSlot < 0 || sourceSlot > UINT8_MAX) return kHandled;
    neighbours.stallReturnPetEntry(static_cast<uint8_t>(sourceSlot));
    orvix::engine::CDlgPrompt::hidePrompt();
  } else if (sourceKind == kDropMail && targetKind == kDropPetRow) {
    if (sourceSlot < 0 || sourceSlot > UINT8_MAX) return kHandled;
    neighbours.mailWritingRemovePet(static_cast<uint8_t>(sourceSlot));
  } else if (sourceKind == kDropHomePet &&
             (targetKind == kDropPetRow || targetKind == kDropHomePet)) {
    neighbours.homeMovePet(sourceSlot, targetSlot);
  } else {
    // Other pairs, such as one list row dropped on another, move nothing and stay unhandled.
    return 0;
  }
  return kHandled;
}

}  // namespace client::dialogs
