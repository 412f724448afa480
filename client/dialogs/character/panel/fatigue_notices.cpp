// The play-time notices of an account under fatigue rules: at each change
// of the fatigue level, and within a level each time another spacing of
// the rules has been played (3600 s at level 0, 1800 s at 1 and 900 s at
// 2 by default), never two within 10 s; and the scripts' fatigue
// indicator renewed at each change.
#include <algorithm>
#include <cstdint>
#include <string>

#include "../equip/equip_services.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "orvix/kernel/logger.h"
#include "title_world.h"
#include "zephrin/fatigue_rules.h"

namespace client::dialogs {

namespace {
// The least time between two notices, in seconds.
constexpr int64_t kNoticeGap = 10;
// Where the user record keeps the seconds already played at login (u16).
constexpr size_t kPlayedAtLoginAt = 368;

int64_t playedAtLogin(const zephrin::PlayerData& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  return bytes[kPlayedAtLoginAt] | bytes[kPlayedAtLoginAt + 1] << 8;
}

// The played time as the string table writes durations.
std::string timeText(int64_t seconds) {
  const int64_t bounded = std::clamp<int64_t>(seconds, INT32_MIN + 1, INT32_MAX);
  return cvdata::StringRes::instance().getTimeString(static_cast<int32_t>(bounded));
}

// The notices due within a level: the spacings played since its start;
// none for a spacing the rules leave at 0 or below.
int64_t noticesDue(int64_t played, int64_t levelStart, int64_t spacing) {
  return spacing > 0 ? (played - levelStart) / spacing : 0;
}

// The notices of a level just reached; level 0 has none.
void noticeLevelChange(int32_t level, int64_t played) {
  if (level == zephrin::FATIGUE_TYPE_DE) {
    title_world::ShowHintWith("FATIGUE_DE_LOG1", timeText(played).c_str());
    equip_services::ShowHint("FATIGUE_DE_LOG");
  } else if (level == zephrin::FATIGUE_TYPE_NO) {
    equip_services::ShowHint("FATIGUE_NO_LOG");
  }
}

// A notice once another spacing of the level has been played. The count
// is kept whole: a count that wrapped would find a notice due at every
// check.
void noticeWithinLevel(FatigueNotices& state, int64_t played, int64_t now) {
  const zephrin::FatigueRules& rules = zephrin::fatigueRules();
  int64_t due = 0;
  switch (state.lastLevel) {
    case zephrin::FATIGUE_TYPE_NORMAL: due = noticesDue(played, 0, rules.callNormal); break;
    case zephrin::FATIGUE_TYPE_DE: due = noticesDue(played, rules.timeDE, rules.callDE); break;
    case zephrin::FATIGUE_TYPE_NO: due = noticesDue(played, rules.timeNO, rules.callNO); break;
    default:
      orvix::kernel::LogError("[CDlgEquip::checkFatigue]: nftype(%d) error! \r\n!",
                              state.lastLevel);
      return;
  }
  if (due <= int64_t{state.notices}) return;
  state.notices = static_cast<uint32_t>(std::min<int64_t>(due, UINT32_MAX));
  state.lastNotice = now;
  if (state.lastLevel == zephrin::FATIGUE_TYPE_NORMAL)
    title_world::ShowHintWith("FATIGUE_NORMAL_LOG", timeText(played).c_str());
  else
    equip_services::ShowHint(state.lastLevel == zephrin::FATIGUE_TYPE_DE ? "FATIGUE_DE_LOG"
                                                                         : "FATIGUE_NO_LOG");
}
}  // namespace

FatigueNotices& fatigueNotices() {
  static FatigueNotices notices;
  return notices;
}

bool CDlgEquip::renewGuiFatigue() {
  title_world::CallScript("[CDlgEquip::renewGuiFatigue]:DlgFatigue.changeState",
                          "DlgFatigue.changeState");
  return true;
}

void CDlgEquip::checkFatigue(bool force) {
  FatigueNotices& state = fatigueNotices();
  if (force) {
    state.lastLevel = zephrin::FATIGUE_TYPE_NORMAL;
    state.notices = 0;
    state.pending = true;
  }
  if (state.pending) state.pending = !renewGuiFatigue();
  if (!m_userProperty.bFatigue) return;
  const int64_t now = title_world::ServerTime();
  if (state.lastNotice > now - kNoticeGap) return;
  int64_t reference = 0;
  if (!title_world::FatigueReference(reference)) return;
  const int64_t played = now - reference + playedAtLogin(m_userProperty);
  const int32_t level = zephrin::FatigueType(true, played);
  if (level == state.lastLevel) return noticeWithinLevel(state, played, now);
  noticeLevelChange(level, played);
  if (level != zephrin::FATIGUE_TYPE_NORMAL) state.lastNotice = now;
  state.notices = 0;
  state.lastLevel = level;
  renewGuiFatigue();
}

}  // namespace client::dialogs
