#pragma once
// The interface toolkit's parts as the game calls them through its dialog
// point: the cursor, the tooltip, the popup menu and the timed message
// boxes. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The point's answer ("Cursor": "set" with the cursor type; "Tooltip" and
// "PopupMenu": "hide"; "MessageBoxes": "expire" with the frame time in
// milliseconds, which runs the action of the first timed box that runs
// out and closes it). Each answers 0. False, with answer untouched, for
// any other name or operation.
bool AnswerToolkitRows(std::string_view name, std::string_view operation, int64_t value,
                       int64_t& answer);

}  // namespace client::shell
