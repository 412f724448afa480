// The chat filter's window: its check boxes against the switch word's
// channel bits, OK and Cancel.
#include "client/dialogs/social/chat_filter.h"

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/social/dlg_chat.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs {

namespace {

// Turns the filter window's check boxes into channel bits of the option flags that the equip
// dialog holds. OK writes the bits and, only if the flags changed, moves the chat input off a
// channel now switched off and sends the flags to the server; Cancel just hides the window. The
// system box has no bit there and is kept in m_bSystem.
constexpr int32_t kHandled = 2;
constexpr int32_t kNormalChannel = 0;

// The switch bit of an input channel that the filter can switch off; -1
// for the others.
int32_t channelBit(int32_t channel) {
  switch (channel) {
    case 1: return 8;
    case 2: return 9;
    case 3: return 14;
    case 17: return 13;
    default: return -1;
  }
}

}  // namespace

CDlgChatFilter::CDlgChatFilter() = default;

CDlgChatFilter::~CDlgChatFilter() = default;

bool CDlgChatFilter::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgChatFilter::onInitDlg() {
  m_pOk = findCtrl("chat_filter.button.ok");
  m_pCancel = findCtrl("chat_filter.button.cancel");
  for (size_t i = 0; i < kBoxes.size(); ++i)
    m_boxes[i] = dynamic_cast<orvix::engine::GUI_checkbox*>(findCtrl(kBoxes[i].name));
  m_pSystem = dynamic_cast<orvix::engine::GUI_checkbox*>(findCtrl("chat_filter.checkbox.system"));
  setSystemChecked();
}

orvix::engine::GUI_checkbox* CDlgChatFilter::box(size_t index) const {
  // The cast holds because onInitDlg() stores only check boxes, or null for a control that is
  // missing or of another type. Callers keep index below kBoxes.size().
  return static_cast<orvix::engine::GUI_checkbox*>(m_boxes[index].get());
}

orvix::engine::GUI_checkbox* CDlgChatFilter::systemBox() const {
  return static_cast<orvix::engine::GUI_checkbox*>(m_pSystem.get());
}

void CDlgChatFilter::setSystemChecked() {
  if (orvix::engine::GUI_checkbox* system = systemBox()) system->setChecked(true);
  m_bSystem = 1;
}

int32_t CDlgChatFilter::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick || !event->widget) return 0;
  const orvix::engine::Widget* widget = event->widget.get();
  if (widget == m_pOk.get()) {
    confirm();
    return kHandled;
  }
  if (widget == m_pCancel.get()) {
    Show(false, false);
    return kHandled;
  }
  return 0;
}

void CDlgChatFilter::confirm() {
  const bool changed = writeBits();
  // Read apart from the bits, so a change of this box alone sends nothing.
  if (orvix::engine::GUI_checkbox* system = systemBox()) m_bSystem = system->isChecked() ? 1 : 0;
  if (changed) {
    // Must follow writeBits(), because it looks at the flags just stored.
    moveInputOffDisabledChannel();
    CDlgEquip::Instance()->sendPlayerFlags(0);
  }
  Show(false, false);
}

bool CDlgChatFilter::writeBits() {
  CDlgEquip* equip = CDlgEquip::Instance();
  const uint64_t before = equip->optionFlags();
  uint64_t flags = before;
  for (size_t i = 0; i < kBoxes.size(); ++i) {
    const orvix::engine::GUI_checkbox* shown = box(i);
    if (shown == nullptr) continue;
    const uint64_t bit = uint64_t{1} << kBoxes[i].bit;
    // Some boxes work in reverse: with wantedWhenSet false, an unchecked box sets the bit and a
    // checked one clears it. Bits without a box keep their value.
    const bool set = shown->isChecked() == kBoxes[i].wantedWhenSet;
    flags = set ? flags | bit : flags & ~bit;
  }
  if (flags == before) return false;
  equip->setOptionFlags(flags);
  return true;
}

void CDlgChatFilter::moveInputOffDisabledChannel() {
  CDlgChat* chat = CDlgChat::Instance();
  const int32_t bit = channelBit(chat->chatType());
  // Channels without a switch bit give -1 and are left alone.
  if (bit >= 0 && !CDlgEquip::Instance()->optionBit(static_cast<uint32_t>(bit)))
    chat->setChatType(kNormalChannel);
}

}  // namespace client::dialogs
