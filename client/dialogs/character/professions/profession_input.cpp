// The profession dialog's input: the group's tabs first, then clicks on
// the close, make and forget buttons and on the rows, and a button down on
// a row; the forget question and its confirmation with request 416.
#include <string>

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/messages/craft_messages.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {
// Turns events into row selection, opening of the manufacture window and the forget request. A
// left button down on a row selects it, while a click on the row opens its manufacture window if
// the type has one. Forgetting takes several steps: onClick asks the question, the message box
// calls onForgetConfirmed, and onForgetConfirm sends the request. The record itself stays in
// m_list until the server's removal message arrives.
constexpr int32_t kHandled = 2;
}  // namespace

int32_t CDlgProfession::ProcessMsg(orvix::engine::GUIEvent* event) {
  // Only the answer 2 ends the work here. Any other answer lets the dialog look at the event
  // itself.
  if (client::hud::CGroupDialog::ProcessMsg(event) == kHandled) return kHandled;
  if (event == nullptr || !event->widget) return 0;
  if (event->type == orvix::engine::kEventClick) return onClick(*event);
  if (event->type == orvix::engine::kEventLeftDown) {
    const int32_t row = rowOfWidget(event->widget.get());
    if (row < 0) return 0;
    onBarClick(row);
    return kHandled;
  }
  return 0;
}

int32_t CDlgProfession::onClick(orvix::engine::GUIEvent& event) {
  orvix::engine::Widget* widget = event.widget.get();
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
    return kHandled;
  }
  // ProcessMsg has ruled out a null widget, so a button that was not bound cannot match here.
  if (widget == m_pMake.get()) {
    openManufacture(m_nSelected);
    return kHandled;
  }
  if (widget == m_pForget.get()) {
    if (m_nSelected < 0 || m_nSelected >= m_list.count()) return 0;
    // The question carries the type, not the row, because rows can shift while the box is open.
    const uint16_t type = m_list.at(m_nSelected).wProfessionType;
    const std::string text =
        cvdata::FormatText(cvdata::StringRes::instance().getString("STRING_PROFESSION_FORGET"),
                           {ProfessionDB::getInstance().getProfessionName(type, 0)});
    profession_services::AskForget(text, type);
    return kHandled;
  }
  const int32_t row = rowOfWidget(widget);
  if (row < 0) return 0;
  openManufacture(row);
  return kHandled;
}

void CDlgProfession::openManufacture(int32_t row) {
  if (row < 0 || row >= m_list.count()) return;
  const uint16_t type = m_list.at(row).wProfessionType;
  if (isManufactureType(type)) Neighbours().openManufacture(type);
}

// For a profession not learned, find answers -1, which openManufacture turns away.
void CDlgProfession::openManufactureByType(uint16_t type) { openManufacture(m_list.find(type)); }

void CDlgProfession::onForgetConfirm(uint16_t type) {
  // The manufacture window is closed only when it shows the profession being forgotten; one open
  // for another type stays.
  if (Neighbours().manufactureProfession() == type) Neighbours().closeManufacture();
  Neighbours().hideDisenchant();
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::ProfessionForget{.profession = type}, bytes);
  profession_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The pointer holds the type number itself, packed by AskForget, and must not be dereferenced. The
// dialog is looked up again because it may be gone by the time the answer comes.
void CDlgProfession::onForgetConfirmed(void* type) {
  CDlgProfession* dialog = CDlgProfession::existing();
  if (dialog != nullptr)
    dialog->onForgetConfirm(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(type)));
}

}  // namespace client::dialogs
