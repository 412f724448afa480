// The NPC dialog's input: the close button, a right click, and a clicked
// link decoded into the game's NPC page, the contact again, a service
// choice or a task widget.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "client/bindings/task_callouts.h"
#include "client/dialogs/social/npc_dialog.h"
#include "npc_dialog_world.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Turns input on the NPC window into actions. ProcessMsg closes the dialog on the close button or
// a right click, and passes a clicked link through ReadLinkValue to onLinkValue. There the 32-bit
// value is split into two 16-bit halves, whose combination picks the action. Zero closes the
// dialog, so a link text without a number does the same.
constexpr int32_t kHandled = 2;
constexpr uint32_t kAllOnes = 0xFFFF;

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// Reads blanks, one optional sign and then digits up to the first other character. Null or a text
// without digits gives 0.
int32_t ReadLinkValue(const char* text) {
  if (text == nullptr) return 0;
  while (blank(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // Past the limit of either sign the value stays at it.
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  // 64 bits hold the step past the limit before min cuts it: "2147483650" reaches 214748365 * 10 +
  // 0 and becomes 2147483647.
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    if (value < limit) value = std::min<int64_t>(limit, value * 10 + (*text - '0'));
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t CDlgNPC::ProcessMsg(orvix::engine::GUIEvent* event) {
  // With the widget known to be non-null, the comparisons below can't match a control that was
  // never bound.
  if (event == nullptr || !event->widget) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  orvix::engine::GUI_window* window = getWindow();
  switch (event->type) {
    case orvix::engine::kEventClick:
      if (window == nullptr || widget != window->getCloseButton().get()) return 0;
      closeDialog();
      return kHandled;
    case orvix::engine::kEventRightClick:
      // Accepts widgets owned by this dialog and direct children of its window.
      if (widget->getOwnerDialog() != this && (window == nullptr || widget->getParent() != window))
        return 0;
      closeDialog();
      return kHandled;
    case orvix::engine::kEventHyperLink:
      if (widget != content_.get()) return 0;
      onLinkValue(ReadLinkValue(widget->getHyperText().c_str()));
      return kHandled;
    case orvix::engine::kEventLeftDown: return widget == content_.get() ? kHandled : 0;
    default: return 0;
  }
}

void CDlgNPC::onLinkValue(int32_t value) {
  if (value == 0) {
    closeDialog();
    return;
  }
  // 131077 is 0x20005, so low is 5 and high is 2, which runs the task widget with (5, 2). A plain
  // 11 has high 0 and goes to the menu.
  const uint32_t low = static_cast<uint32_t>(value) & kAllOnes;
  const uint32_t high = static_cast<uint32_t>(value) >> 16;
  if (low != kAllOnes) {
    if (high == 0)
      OnDlgNPCClickMenu(value);
    else
      cvbind::luaTaskWidgetDoExe_c(static_cast<int>(low), static_cast<int16_t>(high), false, false);
    return;
  }
  client::characters::CClientCharUser* user = npc_world::user();
  // The value 65535: the contacted NPC is selected again.
  if (high == 0) {
    // A non-null user implies a game, because npc_world::user() gets it from there, so game()
    // needs no test of its own.
    if (user != nullptr)
      npc_world::game()->clickNPCSelectDialog(user->getCurrContactNPCMPID(), true);
    return;
  }
  // The value -1. The window is hidden with hide(), not closeDialog(), so npcContactOver isn't
  // called before the contact message goes out.
  if (high == kAllOnes) {
    hide();
    if (user != nullptr) user->ChangeSendNPCCOnMSG(user->getCurrContactNPCMPID(), 1);
    return;
  }
  // The high half is logged as a signed number, so 0x8000 appears as -32768.
  orvix::kernel::LogError("[CDlgNPC::ProcessMsg]: hypertext index(-1, %d) error!",
                          static_cast<int>(static_cast<int16_t>(high)));
}

}  // namespace client::dialogs
