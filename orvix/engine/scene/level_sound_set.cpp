// The level's ambient sound set: the level's sound sources mapped onto
// sound-emitter nodes, attribute by attribute.
#include "orvix/engine/level_sound_set.h"

#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::kernel::AttribValue;

namespace {

// Turns a level's sound sources into emitter nodes made by the object factory, then updates and
// stops them as one set. Values go in as named attributes, and one that is refused is logged
// without giving up the node.
void setAttribute(Node* node, const char* name, const AttribValue& value) {
  if (!q5Kernel_SetObjectAttrib(node, name, value))
    orvix::kernel::LogError("[LevelSoundSet::loadFromLevel] Nsnd attribute <%s> not set\n", name);
}

}  // namespace

LevelSoundSet::~LevelSoundSet() { clear(); }

bool LevelSoundSet::loadFromLevel(const LevelSoundSources* level) {
  // No level counts as success and leaves the current set playing, because clear() comes only
  // after this test.
  if (level == nullptr) return true;
  clear();
  for (const LevelSoundSource& source : level->soundSources()) {
    orvix::kernel::AutorefObject created = q5Kernel_CreateObject("Nsnd", nullptr);
    orvix::utils::AutoRef<SoundEmitterNode> node(dynamic_cast<SoundEmitterNode*>(created.get()));
    if (!node) {
      orvix::kernel::LogError("[LevelSoundSet::loadFromLevel] no sound node for <%s>\n",
                              source.file.c_str());
      // A source without a node is skipped; the rest still load and the result stays true.
      continue;
    }
    setAttribute(node.get(), "file", AttribValue(source.file));
    setAttribute(node.get(), "gain", AttribValue(source.gain));
    setAttribute(node.get(), "pitch", AttribValue(source.pitch));
    Matrix44 world;
    float* e = world.data();
    e[3] = source.position[0];
    e[7] = source.position[1];
    e[11] = source.position[2];
    // The matrix holds only a translation, so negating it gives the inverse: a position of (5, 0,
    // -2) gives (-5, 0, 2).
    Matrix44 inverse = world;
    e = inverse.data();
    e[3] = -source.position[0];
    e[7] = -source.position[1];
    e[11] = -source.position[2];
    node->setMatrices(world, inverse, false);
    node->setDirection(orvix::math::Vector3f(0, 0, 1));
    setAttribute(node.get(), "posrelative", AttribValue(int32_t{0}));
    setAttribute(node.get(), "refdis", AttribValue(source.referenceDistance));
    setAttribute(node.get(), "maxdis", AttribValue(source.maxDistance));
    setAttribute(node.get(), "rolloff", AttribValue(source.rollOff));
    // A source either repeats within its interval range or loops; loop is set only without an
    // interval.
    if (source.interval)
      node->setInterval(source.intervalStart, source.intervalEnd);
    else
      setAttribute(node.get(), "loop", AttribValue(int32_t{1}));
    node->load(nullptr, nullptr);
    nodes_.push_back(node);
  }
  return true;
}

void LevelSoundSet::updateAll(uint32_t tick, float dt) {
  for (auto& node : nodes_) node->updateTime(tick, dt);
}

void LevelSoundSet::stopAll() {
  for (auto& node : nodes_) node->stop();
}

void LevelSoundSet::clear() {
  // Stops the nodes first, as one still referenced elsewhere would outlive the list.
  stopAll();
  nodes_.clear();
}

}  // namespace orvix::engine
