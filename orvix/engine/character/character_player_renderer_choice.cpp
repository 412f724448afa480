// The renderer of an avatar by its core's render type. Every type draws
// with the common renderer until the atlas renderers take the types over.
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/character_render.h"

namespace orvix::engine {

CharacterRender* CreatePlayerRenderer(Character* owner, int32_t /*renderType*/) {
  return new CharacterRenderCommon(owner);
}

}  // namespace orvix::engine
