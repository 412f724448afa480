// The battle bonus offer (735) on any bytes and length through the message
// table's handler, headless: the first byte picks the choice pointed at
// before it (0 to 3, or none) and whether an earlier offer is open. An
// offer of another length than 6 bytes, or with a position outside 1 to 4,
// changes no selection, bonus, offer or shown flag; a taken one opens the
// offer with nothing selected. A click then sends the choice, whose 736
// re-encodes to its own bytes. Reads stay within the message under ASan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/battle_bonus_messages.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/portraits/battle_bonus.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace {

using client::hud::CDlgBattleBonuds;

void fail(const char* what) {
  std::fprintf(stderr, "battle bonus invariant broken: %s\n", what);
  std::abort();
}

class RecordingWorld : public client::hud::ActionBarWorld {
 public:
  void send(const std::vector<uint8_t>& bytes) override { sent.push_back(bytes); }
  std::vector<std::vector<uint8_t>> sent;
};

struct Flags {
  int32_t selected;
  uint32_t bonusIndex;
  bool offerOpen, shown;
  bool operator==(const Flags&) const = default;
};

Flags flagsOf(const CDlgBattleBonuds& d) {
  return {d.selected(), d.bonusIndex(), d.offerOpen(), d.isShow()};
}

void checkChoice(const std::vector<uint8_t>& bytes, int32_t selected) {
  cvgame::msg::BattleBonusChoice choice;
  if (cvgame::msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), choice) != 3)
    fail("the choice does not decode whole");
  if (choice.position != selected + 1) fail("the choice's position");
  cvgame::msg::Bytes again;
  cvgame::msg::encode(choice, again);
  if (again != bytes) fail("the choice does not re-encode to its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static RecordingWorld world;
  static const cvgame::handlers::MessageRow* row = [] {
    startHeadlessGui();
    client::hud::SetActionBarWorld(&world);
    client::hud::linkBattleBonusMessages(true);
    // No script listens: every offer reaches the dialog.
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    return cvgame::handlers::findRow(cvgame::msg::kBattleBonus);
  }();
  if (row == nullptr) fail("no row of 735");
  if (size == 0) return 0;
  world.sent.clear();
  CDlgBattleBonuds* d = CDlgBattleBonuds::Instance();
  // An earlier offer of position 3, left open or closed.
  const uint8_t earlier[6] = {0xDF, 0x02, 3, 0, 0, 0};
  if (d->onBattleBonus(earlier, sizeof earlier) != 0) fail("the earlier offer");
  if ((data[0] & 0x10) == 0) d->Show(false, false);
  d->selectAt(0, 0, data[0] % 5 == 4 ? -1 : data[0] % 5);
  const Flags before = flagsOf(*d);
  std::vector<uint8_t> message(data + 1, data + size);
  const bool taken = message.size() == cvgame::msg::BattleBonus::kLength && message[0] == 0xDF &&
                     message[1] == 0x02 && message[3] == 0 && message[4] == 0 && message[5] == 0 &&
                     message[2] >= 1 && message[2] <= 4;
  // The handler takes every 735, whatever its form.
  if (!cvgame::handlers::processRow(*row, nullptr, message.empty() ? nullptr : message.data(),
                                    static_cast<uint32_t>(message.size())))
    fail("the offer was not handled");
  const Flags after = flagsOf(*d);
  if (!taken && !(after == before)) fail("a refused offer changed the dialog");
  // Without its layout the dialog never shows; the offer is open all the same.
  if (taken && !(after == Flags{-1, static_cast<uint32_t>(message[2] - 1), true, after.shown}))
    fail("a taken offer's flags");
  if (!world.sent.empty()) fail("the offer sent something");
  // A click sends the selected choice while an offer is open.
  const int32_t selected = d->selected();
  const bool open = d->offerOpen();
  d->confirm();
  if (open && selected >= 0) {
    if (world.sent.size() != 1) fail("no choice sent");
    checkChoice(world.sent[0], selected);
  } else if (!world.sent.empty()) {
    fail("a choice without a selection or an offer");
  }
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
