// The system menu's cut-line message on any bytes, headless: the first
// byte picks the leave waiting before it (none, leaving the game, going
// back to selection), the rest is the message with its id. Only a message
// of exactly 4 bytes opens the count-down box, and every message leaves no
// leave waiting. Reads stay within the message under ASan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/hud/settings/system_menu.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace {

using client::hud::CDlgSystem;
using client::hud::Msgbox_Cancel;

void fail(const char* what) {
  std::fprintf(stderr, "cut-line invariant broken: %s\n", what);
  std::abort();
}

// A player out of battle, whose requests go nowhere.
class QuietWorld : public client::hud::ActionBarWorld {
 public:
  bool hasOwner(int32_t) override { return true; }
  bool ownerInBattle(int32_t) override { return false; }
  void send(const std::vector<uint8_t>&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietWorld world;
  static const bool ready = [] {
    startHeadlessGui();
    client::hud::SetActionBarWorld(&world);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  CDlgSystem* menu = CDlgSystem::Instance();
  if (data[0] % 3 == 1) menu->exitGame();
  if (data[0] % 3 == 2) menu->returnToSelect();
  Msgbox_Cancel::destroy();
  const std::vector<uint8_t> message(data + 1, data + size);
  const int32_t result = menu->onA2CStartCutline(message.empty() ? nullptr : message.data(),
                                                 static_cast<uint32_t>(message.size()));
  const bool fourBytes = message.size() == CDlgSystem::kCutlineLength;
  if (result != (fourBytes ? 0 : -1)) fail("the handler's answer");
  if (Msgbox_Cancel::hasInstance() && !fourBytes) fail("a box for a message of another length");
  const bool boxWanted = fourBytes && (message[3] != 0 || data[0] % 3 != 0);
  if (Msgbox_Cancel::hasInstance() != boxWanted) fail("the box for a 4-byte message");
  if (menu->pendingLeave() != CDlgSystem::kNoLeave) fail("a leave still waiting");
  Msgbox_Cancel::destroy();
  CDlgSystem::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
