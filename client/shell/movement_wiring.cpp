// The characters' movement and the client's subsystems.
#include "client/shell/movement_wiring.h"

#include "client/characters/actor_move.h"
#include "client/data/maps/level_res.h"
#include "client/scripts/load_const_values.h"

namespace client::shell {

cvdata::MapInfo* MapRecordOf(int32_t mapId) {
  cvdata::CLevelRes& table = cvdata::CLevelRes::instance();
  // Waits for the load thread; an unknown id gives the default record.
  cvdata::MapInfo& level = table.GetLevel(mapId);
  const auto found = table.levels().find(mapId);
  if (found == table.levels().end() || found->second.get() != &level) return nullptr;
  return &level;
}

void AddMovementScriptHooks(client::scripts::ScriptValueHooks& hooks) {
  hooks.readSwimEffectValues = &client::characters::ActorMove::loadWaterEffectConfig;
}

}  // namespace client::shell
