#pragma once
// What the characters' movement takes from the client's subsystems: the
// maps table's record of the map being entered, with its navigation mesh,
// and the reader of the swimming effect values, which runs once the
// scripts have loaded. Main thread only.
#include <cstdint>

namespace cvdata {
class MapInfo;
}
namespace client::scripts {
struct ScriptValueHooks;
}

namespace client::shell {

// The level table's record of the map id; null for a map the table lacks
// (the table's default record stands for no map).
cvdata::MapInfo* MapRecordOf(int32_t mapId);

// Sets the characters' reader of the swimming effect values
// ("Actor.PLAY_EFFECT_INWATER_TIME_MIN" and its companions) in the hooks.
void AddMovementScriptHooks(client::scripts::ScriptValueHooks& hooks);

}  // namespace client::shell
