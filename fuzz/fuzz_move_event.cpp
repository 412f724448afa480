// The NPC move-event file from outside: any text reads without trouble;
// every configuration is filed under its own npcid with a known or unknown
// check type, every action under its own order, and the area test answers
// for every configuration (an unknown shape with false).
#include <cstddef>
#include <cstdint>
#include <string>

#include "quiet_log.h"
#include "zephrin/move_event.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  zephrin::MoveEventConfigMgr manager("/none/playermoveevent.xml");
  manager.readEvents(text.c_str());
  const float center[3] = {0, 0, 0};
  const float pos[3] = {1, 2, 3};
  for (const auto& [npcid, event] : manager.events()) {
    if (event.npcid != npcid || manager.getMoveEventConfig(npcid) != &event) __builtin_trap();
    for (const auto* actions : {&event.executein, &event.executeout})
      for (const auto& [order, action] : *actions)
        if (action.order != order) __builtin_trap();
    const bool inside = event.checkPosInArea(center, pos, 0.5f);
    if (inside && (event._nCheckType < 1 || event._nCheckType > 3)) __builtin_trap();
    event.hasInSaExecuteIn();
    event.hasInSaExecuteOut();
  }
  return 0;
}
