#pragma once
// The main tool bar, the experience bar and the background inside the
// client: the tool bar's buttons reach the game object, the game's calls
// to those dialogs are answered, and the experience bar reads the client's
// user record. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The game's dialog point rows of "CDlgMainToolbar" ("systemButtonState":
// the system button's state, 0 without it; "systemButtonSound": its click
// sound played; "onBattleStart": the battle's disabled buttons; "show"
// and "hide": the tool bar with the experience bar, which entering the
// game refreshes) and "CDlgBackground" ("show", "hide"). False for any
// other name or operation; answer is what the point hands back.
bool ToolbarDialogCall(std::string_view name, std::string_view operation, int64_t value,
                       int64_t& answer);

// The experience bar refreshed from a level and an experience (the
// scripts' "updataExpProgress"), and from the client's user record.
void RefreshExpProgress(int32_t level, int64_t experience);
void RefreshExpProgressFromRecord();

// The tool bar's buttons on the game object.
void WireToolbars();

}  // namespace client::shell
