#pragma once
// The ambient sounds of the current level: one sound-emitter node ("Nsnd",
// made by class name) per sound source of the level configuration, held and
// updated by the set itself outside the scene tree. The main view builds it
// on a level change, ticks it every frame, stops it when sound is off and
// clears it with the view. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/node.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

// One sound source of a level, as the level configuration lists it.
struct LevelSoundSource {
  float position[3] = {0, 0, 0};
  float gain = 1.0f;
  float pitch = 1.0f;
  float referenceDistance = 1.0f;
  float maxDistance = 100.0f;
  float rollOff = 1.0f;
  std::string file;
  bool interval = false;
  float intervalStart = 0.0f;
  float intervalEnd = 0.0f;
};

// The level configuration node's list of sound sources.
class LevelSoundSources {
 public:
  virtual ~LevelSoundSources() = default;
  virtual const std::vector<LevelSoundSource>& soundSources() const = 0;
};

// What the set asks of a sound-emitter node beyond its attributes; the
// effects subsystem's "Nsnd" implements it.
class SoundEmitterNode : public Node {
 public:
  virtual void setDirection(const orvix::math::Vector3f& direction) = 0;
  // A random replay interval: the first wait is drawn between the two.
  virtual void setInterval(float from, float to) = 0;
  // Stops and releases the sound source, keeping the node.
  virtual void stop() = 0;
};

class LevelSoundSet {
 public:
  LevelSoundSet() = default;
  // Stops every node and frees the list.
  ~LevelSoundSet();
  LevelSoundSet(const LevelSoundSet&) = delete;
  LevelSoundSet& operator=(const LevelSoundSet&) = delete;

  // Replaces the set with one node per source of the level; a null level
  // keeps the current set. True.
  bool loadFromLevel(const LevelSoundSources* level);
  void updateAll(uint32_t tick, float dt);
  void stopAll();
  // Stops every node and empties the list.
  void clear();

  const std::vector<orvix::utils::AutoRef<SoundEmitterNode>>& nodes() const { return nodes_; }

 private:
  std::vector<orvix::utils::AutoRef<SoundEmitterNode>> nodes_;
};

}  // namespace orvix::engine
