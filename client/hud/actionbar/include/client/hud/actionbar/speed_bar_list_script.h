#pragma once
// The scripts' reach into the bars' entries: an entry stored into the
// cell of the bar a widget belongs to, and the table's entries read and
// resent by index. Each is a plain function its registration binds as a
// method. Main thread only.
#include <cstdint>

#include "orvix/engine/gui/gui_script.h"

namespace client::hud {

class ActionBarInfo;
class CDlgSpeedBar;

// "UpdateToSpeedBar" of "ActionBarInfo" (entry, cell grid or the bar's
// window, cell): the first bar whose grid or window the widget is, main
// bar first, takes the entry into the cell (CDlgSpeedBar::setEntry); any
// other widget changes nothing.
void scriptUpdateToSpeedBar(const ActionBarInfo& entry, orvix::engine::GUIWidget widget,
                            int32_t cell);
// "getActionBarInfo" of "CDlgSpeedBar": the table's entry for an index
// that, taken as unsigned, is at most 39; null (nil) otherwise.
ActionBarInfo* scriptActionBarInfo(CDlgSpeedBar& bar, int32_t index);
// "updateActionBarInfoToServer" of "CDlgSpeedBar": request 241 with the
// stored entry for such an index; nothing for another.
void scriptUpdateActionBarInfoToServer(CDlgSpeedBar& bar, int32_t index);

}  // namespace client::hud
