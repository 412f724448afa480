// The composite box's input: OK with its steps and request 488, the
// clicks, the drops on the cells and the tooltips.
#include <cstdint>

#include "client/characters/client_pet_data.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/composite_box.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

// This bit is tested in an item's flags. kMountBit in composite_items.cpp has the same value but
// is tested in nType, so the two can't be shared.
constexpr uint32_t kNoFixFlag = 0x800;
constexpr uint32_t kConfirmStyle = 2;

// The message box passes no pointer back, so the box is looked up again when the answer arrives.
// If it no longer exists, the answer does nothing.
void confirmed(void*) {
  if (CDlgCompositeBox* box = CDlgCompositeBox::existing()) box->confirmOk();
}

// A drag that ends nowhere carries its cell in the low byte of data2, while other events carry it
// in data1. A data2 of 0x00010002 gives cell 2.
int32_t eventCell(const orvix::engine::GUIEvent& event) {
  if (event.type == orvix::engine::kEventDragNowhere)
    return static_cast<int32_t>(event.data2 & 0xFF);
  return static_cast<int32_t>(event.data1);
}

}  // namespace

// Only compound mode asks first; its request then goes out from confirmed(), not from here.
void CDlgCompositeBox::onOk() {
  if (mode_ == kCompoundMode) {
    orvix::engine::CMsgBox::Show(cvdata::StringRes::instance().getString("STRING_COMPOSITE_SURE"),
                                 nullptr, kConfirmStyle, &confirmed, nullptr, nullptr, nullptr,
                                 false, 0);
    return;
  }
  confirmOk();
}

// The early returns leave both cells as they were. Once the mode's match checks begin, the
// material is taken out whatever their result. The return value tells whether the request was
// sent.
bool CDlgCompositeBox::confirmOk() {
  // Mode 3 has no material (its entry in kMaterialOf is 0), so cell 0 alone is enough there.
  const bool filled = mode_ == 3 ? cellSlot_[0] != kEmpty : bothFilled();
  if (!filled) {
    if (okButton_) okButton_->setEnable(false);
    return false;
  }
  // Money is tested only while a price is on view. Without the item dialog the money can't be
  // checked, which counts as a shortage.
  if (priceText_ && priceText_->isVisible()) {
    const CDlgItem* items = CDlgItem::existing();
    if (items == nullptr || !items->checkMoneyEnough(price_, 3)) {
      hint("ERROR_MONEY_SHORTAGE");
      return false;
    }
  }
  // The kind comes first because pets and items share the same byte: pet index 5 would otherwise
  // be looked up as inventory slot 5.
  const zephrin::ItemInfoBase* main =
      cellKind_[0] == kItemKind ? infoOf(itemOf(cellSlot_[0])) : nullptr;
  if (mode_ == 4 && main != nullptr && (main->flags & kNoFixFlag) != 0) {
    cvdata::StringRes& strings = cvdata::StringRes::instance();
    strings.showHintText(strings.getString("ITEM_CAN_NOT_FIX"), cvdata::StringRes::kMessageBox, 0,
                         nullptr, nullptr, 0, 0, 0);
    return false;
  }
  uint32_t larger = 0, smaller = 0;
  bool passed = true;
  // Modes outside these two groups go on with passed still true and both mob values 0.
  if (mode_ == 0 || mode_ == 1 || mode_ == 11)
    passed = checkEquipMatch();
  else if (mode_ == kCompoundMode || mode_ == 7 || mode_ == 8)
    passed = petRequestChecks(larger, smaller);
  bool sent = false;
  if (passed) {
    // With one cell filled, the second slot is sent as 0 instead of kEmpty. Mode 3 with an object
    // in cell 0 gives a count of 1 and a second of 0.
    const uint8_t count =
        static_cast<uint8_t>((cellSlot_[0] != kEmpty ? 1 : 0) + (cellSlot_[1] != kEmpty ? 1 : 0));
    cvgame::msg::CompositeRequest request;
    request.mode = static_cast<uint8_t>(mode_);
    request.filled = count;
    request.first = cellSlot_[0];
    request.second = count == 1 ? 0 : cellSlot_[1];
    request.extra = extraSlot_;
    request.largerMob = larger;
    request.smallerMob = smaller;
    sent = sendInventoryRequest(request);
  }
  // The material leaves the box whether or not the request went out.
  if (cellSlot_[1] != kEmpty) removeFromCell(1);
  return sent;
}

// Answers 2 when the event was used here and 0 when it concerns some other widget or type.
int32_t CDlgCompositeBox::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick:
    case orvix::engine::kEventDragNowhere: {
      const int32_t cell = eventCell(*event);
      // The range is tested before the cast to a byte, where a cell of 256 would turn into cell 0.
      if (!itemCell_ || widget != itemCell_.get() || cell < 0 || cell > 2) return 0;
      removeFromCell(static_cast<uint8_t>(cell));
      return 2;
    }
    case orvix::engine::kEventDrop: return onDrop(*event);
    default: return 0;
  }
}

int32_t CDlgCompositeBox::onClick(const orvix::engine::GUIEvent& event) {
  orvix::engine::Widget* widget = event.widget.get();
  const orvix::engine::GUI_window* window = getWindow();
  if (widget == nullptr) return 0;
  if (window != nullptr && widget == window->getCloseButton().get()) {
    Show(false, true);
    return 2;
  }
  if (okButton_ && widget == okButton_.get()) {
    onOk();
    return 2;
  }
  // Cancel empties the box but leaves the window open; only the close button hides it.
  if (cancelButton_ && widget == cancelButton_.get()) {
    clearAll();
    refreshComposite();
    return 2;
  }
  return 0;
}

// The source widget decides what is placed. Once the target is the item cell the answer is 2, even
// if addItem or addPet refuses.
int32_t CDlgCompositeBox::onDrop(const orvix::engine::GUIEvent& event) {
  if (!itemCell_ || event.widget.get() != itemCell_.get()) return 0;
  orvix::engine::Widget* source = event.data1Widget.get();
  // Bits 16 to 23 hold the target cell and the low byte the source cell: 0x00010005 means from
  // cell 5 to cell 1.
  const auto target = static_cast<uint8_t>((event.data2 >> 16) & 0xFF);
  const auto from = static_cast<uint8_t>(event.data2 & 0xFF);
  const CDlgItem* items = CDlgItem::existing();
  if (items != nullptr && source != nullptr && source == items->getCellGrid()) {
    // The grid reports a cell within the visible page, so the page offset is added: cell 5 on page
    // 1 is slot kPageCells + 5.
    addItem(static_cast<uint8_t>(items->currentPage() * CDlgItem::kPageCells + from), target);
    return 2;
  }
  if (resultCell_ && source == resultCell_.get()) {
    if (resultKind_ == kPetKind)
      addPet(resultSlot_, target);
    else
      addItem(resultSlot_, target);
    return 2;
  }
  if (source == itemCell_.get()) {
    // Moving between the box's own cells works only while no mode is set. The test from < 2 keeps
    // the extra cell out, as it isn't part of cellSlot_.
    if (mode_ == kNoMode && from < 2 && cellSlot_[from] != kEmpty) {
      if (cellKind_[from] == kPetKind)
        addPet(cellSlot_[from], target);
      else
        addItem(cellSlot_[from], target);
    }
    return 2;
  }
  if (Neighbours().tradePetListRow(source)) {
    CDlgPet* pets = CDlgPet::existing();
    const int32_t selected = pets != nullptr ? pets->table().selected() : 127;
    // The selection must fit below 255 before it is narrowed to a byte; a negative value means no
    // pet here.
    const client::characters::ClientPetData* pet =
        selected >= 0 && selected < 255 ? petOf(static_cast<uint8_t>(selected)) : nullptr;
    if (pet == nullptr) return 2;
    if (mode_ == kCompoundMode && pet->petData._nRebirth != 0) {
      hint("ERROR_COMPOSITE_PETREBIRTHMISMATCH");
      return 2;
    }
    addPet(static_cast<uint8_t>(selected), target);
    return 2;
  }
  hint("COMPOSITEBOX_CELL_SOURCE");
  return 2;
}

// The hovered cell is first resolved to a slot and a kind, then the pet dialog or the item
// database writes the text. The extra cell and unknown indexes keep kItemKind.
bool CDlgCompositeBox::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  const int32_t index = promptData1();
  cvdata::SuPromptLines lines(*content);
  uint8_t slot = kEmpty;
  uint8_t kind = kItemKind;
  if (itemCell_ && control == itemCell_.get()) {
    if (index == 0 || index == 1) {
      slot = cellSlot_[index];
      kind = cellKind_[index];
    } else if (index == 2) {
      slot = extraSlot_;
    }
  } else if (resultCell_ && control == resultCell_.get()) {
    slot = resultSlot_;
    kind = resultKind_;
  }
  // Covers an empty cell, an index above 2 and a control that is neither of the two cells.
  if (slot == kEmpty) return false;
  if (kind == kPetKind) {
    CDlgPet* pets = CDlgPet::existing();
    client::characters::ClientPetData* pet = petOf(slot);
    return pets != nullptr && pet != nullptr && pets->getPetPrompt(*pet, *content, 0);
  }
  const zephrin::Item* item = itemOf(slot);
  if (item == nullptr) return false;
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->setItemExtraPrompt(slot);
  return cvdata::ItemDBClient::instance().createItemPrompt(item, &lines, 0, nullptr, 0);
}

}  // namespace client::dialogs
