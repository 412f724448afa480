// The footprints of the characters' steps on soft ground: ground decals of
// the effect manager.
#include "client/shell/footprint_decal.h"

#include <set>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/footprint_rule.h"
#include "client/data/effect_res.h"
#include "orvix/engine/effects/npolygon.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

namespace {

using client::characters::FootprintDecal;
using client::characters::kFootprintKeys;
using orvix::kernel::AttribVec2;
using orvix::kernel::AttribVec4;

// One Info line per reason and run.
void noteOnce(const char* reason) {
  // Kept for the whole run. insert reports true only for a reason not seen before, so a repeated
  // one adds no line to the log.
  static std::set<std::string, std::less<>> noted;
  if (noted.insert(reason).second) orvix::kernel::LogInfo("[footprint] %s\r\n", reason);
}

}  // namespace

// Builds the polygon for one footprint, or returns null after an Error line.
orvix::utils::AutoRef<orvix::engine::Npolygon> MakeFootprintNode(const FootprintDecal& decal) {
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Npolygon");
  // The cast gives null both when nothing was created and when the object is of another type, so
  // the one test below covers both. made holds the object until polygon has it.
  orvix::utils::AutoRef<orvix::engine::Npolygon> polygon(
      dynamic_cast<orvix::engine::Npolygon*>(made.get()));
  if (polygon == nullptr) {
    orvix::kernel::LogError("[footprint] no ground decal can be made\r\n");
    return polygon;
  }
  polygon->setIsProjection(1);
  polygon->setWidth(decal.width);
  // The footprint's length becomes the polygon's height.
  polygon->setHeight(decal.length);
  AttribVec4 colour;
  // The first key sets the whole colour. From the later keys only the time and the alpha are used,
  // so their red, green and blue have no effect here.
  const client::characters::FootprintKey& first = kFootprintKeys[0];
  colour.v[0] = first.r, colour.v[1] = first.g, colour.v[2] = first.b, colour.v[3] = first.a;
  polygon->setColor(colour);
  std::vector<AttribVec2> alphas;
  for (const client::characters::FootprintKey& key : kFootprintKeys) {
    AttribVec2 at;
    // Each pair is the time in seconds, then the alpha at that time.
    at.v[0] = key.seconds, at.v[1] = key.a;
    alphas.push_back(at);
  }
  polygon->setAlphaValues(alphas);
  polygon->setSkin(decal.skin);
  return polygon;
}

// Lays one footprint and returns its effect id, or 0 whenever none was laid. The polygon is built
// last, once the look, the decal and the manager are known to be there.
int32_t LayFootprint(client::characters::CClientCharBase& character, int32_t kind,
                     const orvix::math::Matrix44f& world) {
  const client::characters::CharModelConfig* look = FootLook(character);
  if (look == nullptr) return 0;
  // The effect case comes from the look, which may be the mount's, while the box is the
  // character's own. An empty result means this step leaves no print.
  const std::optional<FootprintDecal> decal =
      client::characters::FootprintOf(look->_pEffectCase, kind, character._modelBox);
  if (!decal) return 0;
  cvdata::EffectManager* manager = cvdata::GetEffectManager();
  if (manager == nullptr) {
    // Steps repeat constantly, so the missing manager is noted once and not at each step.
    noteOnce("no effects manager takes the footprints yet");
    return 0;
  }
  orvix::utils::AutoRef<orvix::engine::Npolygon> polygon = MakeFootprintNode(*decal);
  if (polygon == nullptr) return 0;
  const int32_t id = manager->insertEffect(polygon.get(), world, client::characters::kFootprintLife,
                                           nullptr, nullptr, 0.0f);
  // Shared by all characters: only the first successful footprint of the run is logged.
  static bool firstLaid = false;
  if (id > 0 && !firstLaid) {
    firstLaid = true;
    orvix::kernel::LogInfo("[footprint] the first footprint: %s, %g x %g, effect %d\r\n",
                           decal->skin.c_str(), static_cast<double>(decal->width),
                           static_cast<double>(decal->length), static_cast<int>(id));
  }
  // Folds negative ids into 0, so callers have a single value for failure.
  return id > 0 ? id : 0;
}

// Picks the config whose feet touch the ground. The mount's needs both the flag and a config;
// otherwise the character's own is returned, which may be null and must be tested.
const client::characters::CharModelConfig* FootLook(
    const client::characters::CClientCharBase& character) {
  if (character._bUseMountNode != 0 && character._pMountModelConfig != nullptr)
    return character._pMountModelConfig;
  return character._pModelConfig;
}

}  // namespace client::shell
