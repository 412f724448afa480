// Any bytes as the server's action-bar list (message 240) on the five bars,
// headless (no layouts: the bars have no controls), over a table whose 40
// entries are all filled beforehand. A list its reader refuses leaves the
// table as it was; an accepted one leaves each entry empty or equal, with
// its other fields 0, to the last record naming its position (a skill of
// a talent origin, 8 to 10, takes the world's talent level as the bars
// draw it), and the records read encode to the bytes read. The list sends
// no request.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/game/messages/action_bar_messages.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/recording_action_bar_world.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace {

using namespace client::hud;

void fail(const char* what, int32_t position) {
  std::fprintf(stderr, "action-bar list invariant broken: %s (position %d)\n", what, position);
  std::abort();
}

bool sameRecord(const zephrin::SpeedBarInfo& a, const zephrin::SpeedBarInfo& b) {
  uint8_t left[zephrin::SpeedBarInfo::kWireSize], right[zephrin::SpeedBarInfo::kWireSize];
  a.write(left);
  b.write(right);
  return std::memcmp(left, right, sizeof left) == 0;
}

ActionBarInfo marker(int32_t position) {
  ActionBarInfo entry;
  entry._cPos = static_cast<uint8_t>(position);
  entry._cType = kBarEmote;
  entry._wSkillId = static_cast<uint16_t>(position + 1);
  entry._nRefPos = 7;
  entry._cSkillMaxLvl = 3;
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static client::hud::test::RecordingActionBarWorld world;
  static const bool ready = [] {
    startHeadlessGui();
    SetActionBarWorld(&world);
    return true;
  }();
  (void)ready;
  world.sent.clear();
  CDlgSpeedBar::Instance();
  ActionBarTable& table = ActionBarTable::instance();
  for (int32_t p = 0; p < ActionBarTable::kEntries; ++p) table.at(p) = marker(p);

  const auto length = static_cast<uint32_t>(size);
  const int32_t answer = CDlgSpeedBar::onSpeedBarList(size == 0 ? nullptr : data, length);
  cvgame::msg::SpeedBarList list;
  const int read = cvgame::msg::decode(size == 0 ? nullptr : data, length, list);
  if ((answer < 0) != (read < 0)) fail("the bars and the reader disagree", -1);
  if (!world.sent.empty()) fail("the list sent a request", -1);

  for (int32_t p = 0; p < ActionBarTable::kEntries; ++p) {
    const ActionBarInfo& entry = table.at(p);
    if (answer < 0) {
      const ActionBarInfo kept = marker(p);
      if (!sameRecord(entry, kept) || entry._nRefPos != kept._nRefPos ||
          entry._cSkillMaxLvl != kept._cSkillMaxLvl)
        fail("a refused list changed an entry", p);
      continue;
    }
    const zephrin::SpeedBarInfo* last = nullptr;
    for (const zephrin::SpeedBarInfo& record : list.entries)
      if (record._cPos == p) last = &record;
    if (last == nullptr) {
      if (!sameRecord(entry, ActionBarInfo{}) || entry._nRefPos != 0 || entry._cSkillMaxLvl != 0)
        fail("a position the list does not name is not empty", p);
      continue;
    }
    zephrin::SpeedBarInfo expected = *last;
    if (expected._cType == kBarSkill && expected._cFrom >= 8 && expected._cFrom <= 10)
      expected._cSkillLvl = world.talent;
    if (!sameRecord(entry, expected) || entry._nRefPos != 0 || entry._cSkillMaxLvl != 0) {
      fail("an entry is not the last record of its position", p);
    }
  }
  if (answer >= 0) {
    cvgame::msg::Bytes again;
    cvgame::msg::encode(list, again);
    if (again.size() != static_cast<size_t>(read) ||
        std::memcmp(again.data(), data, again.size()) != 0)
      fail("the records read do not encode to the bytes read", -1);
  }
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
