#include "common/protected_call.h"
#include "common/trigger_lookup.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/frame_tick.h"
#include "zephrin/function_timer.h"
#include "zephrin/trigger_queues.h"

namespace zephrin {
namespace {

constexpr detail::TriggerPath kTrigList{
    "Event_Time",
    "trigList",
    {"mapEventTime::checkTime - TRIGGER", "mapEventTime::checkTime - Event_Time",
     "mapEventTime::checkTime - trigList"}};

using DueEntries = std::vector<mapEventTime::Entries::node_type>;

// Takes the entries of [first, last) out of the map, in order. The nodes
// move as they are: no script reference is copied.
void takeRange(mapEventTime::Entries& entries, mapEventTime::Entries::iterator first,
               mapEventTime::Entries::iterator last, DueEntries& due) {
  while (first != last) due.push_back(entries.extract(first++));
}

// The due entries, most overdue first. A time t is due when t - now, as a
// signed 32-bit difference, is not above 0: the times from now - 2^31 up
// to now on the circle of the tick. When that arc crosses the wrap, its
// part at the top of the key range is older than its part from 0.
DueEntries takeDue(mapEventTime::Entries& entries, uint32_t now) {
  DueEntries due;
  const uint32_t oldest = now + 0x80000000u;
  if (oldest <= now) {
    takeRange(entries, entries.lower_bound(oldest), entries.upper_bound(now), due);
  } else {
    takeRange(entries, entries.lower_bound(oldest), entries.end(), due);
    takeRange(entries, entries.begin(), entries.upper_bound(now), due);
  }
  return due;
}

}  // namespace

luabind::object mapEventTime::addTime(uint32_t time) {
  auto found = entries_.find(time);
  if (found != entries_.end()) return found->second;
  lua_State* L = LuaManager::getInstance()->getMainState();
  return entries_.emplace(time, luabind::newtable(L)).first->second;
}

luabind::object mapEventTime::getObj(uint32_t time) const {
  auto found = entries_.find(time);
  if (found != entries_.end()) return found->second;
  return detail::nilObject(LuaManager::getInstance()->getMainState());
}

void mapEventTime::checkTime(uint32_t now) {
  if (!_bLoaded) return;
  orvix::script::ScriptCall("[mapEventTime::checkTime]", [&](lua_State* L) {
    if (_bNeedFind && detail::findTriggerFunction(kTrigList, funcTrigList_)) _bNeedFind = false;
    if (_bNeedFind) {
      orvix::kernel::LogError(
          "[mapEventTime::checkTime]: TRIGGER.Event_Time.trigList not find! Please load! \r\n");
      _bLoaded = false;
      return;
    }
    const DueEntries due = takeDue(entries_, now);
    const CFunctionTimer timer("[mapEventTime::checkTime]handle all event", 100);
    for (const auto& entry : due) detail::callProtected(L, 0, funcTrigList_, entry.mapped());
  });
}

mapEventTime& getEventTimeMap() {
  static mapEventTime map;
  return map;
}

uint32_t getTickTime() { return frameTickMs(); }

}  // namespace zephrin
