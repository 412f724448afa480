// The renderer of an avatar by its core's render type: the split atlas
// renderer for the types below 1, the single-batch one for the others.
#include "orvix/engine/character/atlas_character_render.h"
#include "orvix/engine/character/character_player.h"

namespace orvix::engine {

CharacterRender* CreatePlayerRenderer(Character* owner, int32_t renderType) {
  if (renderType < 1) return new CharacterRenderS2(owner);
  return new CharacterRenderCv(owner);
}

}  // namespace orvix::engine
