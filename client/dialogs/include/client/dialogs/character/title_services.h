#pragma once
// What the equipment dialog's titles and fatigue notices reach of the
// game: each empty function falls back to the running game object and its
// local player (no game: no player, nothing done), the server clock to
// zephrin's. And the fatigue notices' process-wide state. Main thread
// only.
#include <cstdint>
#include <functional>

#include "orvix/kernel/bx_mpid.h"

namespace client::dialogs {

struct TitleServices {
  // The server clock in seconds.
  std::function<int64_t()> serverTime;
  // The local player's fatigue clock reference: the server time at login
  // or at the last property 62. False without a local player.
  std::function<bool(int64_t& reference)> fatigueReference;
  // A string-table hint whose text takes one text argument.
  std::function<void(const char* key, const char* text)> showHintWith;
  // The local player takes off the attributes of one title and takes up
  // another's (255: none); false without a local player.
  std::function<bool(uint8_t removed, uint8_t added)> userTitleChanged;
  // The title shown over the local player's head; false without one.
  std::function<bool(uint8_t title)> setUserHeadTitle;
  // The title over another player's head; false when the game does not
  // know the player.
  std::function<bool(const orvix::kernel::bxMPID& player, uint8_t title)> setOtherHeadTitle;
};
void SetTitleServices(TitleServices services);

// The fatigue notices kept across the checks for the whole run: the
// server time of the last notice, the level last seen (0 to 2), the
// notices given in that level and whether the script indicator waits for
// a renewal.
struct FatigueNotices {
  int64_t lastNotice = 0;
  int32_t lastLevel = 0;
  uint32_t notices = 0;
  bool pending = false;
};
FatigueNotices& fatigueNotices();

}  // namespace client::dialogs
