// The toolkit's parts that the game calls through its dialog point.
#include "client/shell/toolkit_rows_wiring.h"

#include "client/shell/cursor_wiring.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/popup_menu_dialog.h"

namespace client::shell {

// Sends four pairs of name and operation from the game's dialog point to the toolkit's cursor,
// tooltip, popup menu and message boxes. Both strings have to match; otherwise false goes back and
// the answer stays untouched.
bool AnswerToolkitRows(std::string_view name, std::string_view operation, int64_t value,
                       int64_t& answer) {
  if (name == "Cursor" && operation == "set") {
    SetClientCursor(static_cast<int32_t>(value));
  } else if (name == "Tooltip" && operation == "hide") {
    orvix::engine::CDlgPrompt::hidePrompt();
  } else if (name == "PopupMenu" && operation == "hide") {
    orvix::engine::CDlgPopMenu::hide();
  } else if (name == "MessageBoxes" && operation == "expire") {
    // The division is done in float to keep the fraction: 1500 goes on as 1.5.
    orvix::engine::CMsgBox::UpdateOpenBoxes(static_cast<float>(value) / 1000.0f);
  } else {
    return false;
  }
  answer = 0;
  return true;
}

}  // namespace client::shell
