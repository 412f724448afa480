#pragma once
// The particle ring: particles that sit on circles. Each is placed at a
// random radius and angle about a random axis and keeps turning about it
// while the circle's centre drifts with its own velocity; a growing radius
// with a steady spin makes a spiral. Emission, ageing, colour, size and
// alpha are the particle emitter's; the ring moves and draws only while it
// plays, and its squares always face the camera.
//
// Threads: the main thread (update and collection passes, scripts).
#include <cstdint>
#include <list>
#include <vector>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/dynamic_value.h"

namespace orvix::engine {

class Nparticlering : public Nsebase {
 public:
  class Nparticlering_ScriptInterface;

  // A flag, then 22 floats.
  struct Particle {
    bool absolute;  // IsAbsPosition at emission; cleared once the centre is in the world
    float centre[3];
    float size;
    float velocity[3];
    float axis[3];
    float radius;
    float angle;
    float angularSpeed;
    float colour[4];
    float age;
    float previous[3];  // camera-space position at the last draw
    float pathAngle;
  };

  Nparticlering();
  ~Nparticlering() override = default;

  // Only while playing: the particle step, the emission window and the
  // emission step.
  void updateTime(uint32_t tick, float dt) override;
  // Sizes the streams for the capacity when the rebuild flag is up, then
  // loads the material.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // While playing, one camera-facing square per particle (at most the
  // capacity) in pass group 1, bucket 4.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // The camera's placement and the current transform.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  // The effect base's reset; the particles, the emission clock and the
  // remainder go.
  void reset(int32_t value) override;

  const std::list<Particle>& particles() const { return particles_; }
  int32_t capacity() const { return capacity_; }
  float emissionClock() const { return clock_; }

  // The attributes. CountMax reads back the capacity.
  int32_t getIsAbsPosition() const { return absPosition_ ? 1 : 0; }
  void setIsAbsPosition(const int32_t& value) { absPosition_ = value != 0; }
  int32_t getCountMax() const { return capacity_; }
  void setCountMax(const int32_t& value);
  float getEmitRate() const { return emitRate_; }
  void setEmitRate(const float& value) { emitRate_ = value; }
  float getEmitTime() const { return emitTime_; }
  void setEmitTime(const float& value) { emitTime_ = value; }
  void setAlphaValues(const std::vector<orvix::kernel::AttribVec2>& values);
  std::vector<orvix::kernel::AttribVec2> getAlphaValues() const { return alphaValues_; }

  // The plain values, by table index (see the table's constructor).
  enum FloatKey {
    kEmitAngelMin,
    kEmitAngelMax,
    kEmitRadiusMin,
    kEmitRadiusMax,
    kRadiusChange,
    kEmitRotSpeedMin,
    kEmitRotSpeedMax,
    kEmitMovSpeedMin,
    kEmitMovSpeedMax,
    kEmitSizeMin,
    kEmitSizeMax,
    kSizeChange,
    kLife,
    kResistance,
    kFollowAngle,
    kFloatKeys
  };
  enum Vec3Key {
    kEmitRotAxisMin,
    kEmitRotAxisMax,
    kEmitMovDirMin,
    kEmitMovDirMax,
    kEmitMovToPoint,
    kGravity,
    kVec3Keys
  };
  enum Vec4Key { kEmitColorMin, kEmitColorMax, kColorChange, kVec4Keys };
  float floats[kFloatKeys];
  orvix::kernel::AttribVec3 vec3s[kVec3Keys];
  orvix::kernel::AttribVec4 vec4s[kVec4Keys];
  bool globalEffect = false;
  bool followPath = false;

 private:
  void stepParticles(float dt);
  void emitOne();

  std::list<Particle> particles_;
  int32_t liveCount_ = 0;
  int32_t countMax_ = 50;
  int32_t capacity_ = 50;
  bool rebuild_ = true;
  float remainder_ = 0.0f;
  float clock_ = 0.0f;
  orvix::math::DynamicValue<float> alphaCurve_;
  std::vector<orvix::kernel::AttribVec2> alphaValues_;
  bool absPosition_ = false;
  float emitRate_ = 20.0f;
  float emitTime_ = 0.0f;
};

// The ring's 31 attributes, then Nsebase's.
class Nparticlering::Nparticlering_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nparticlering_ScriptInterface& instance();

 private:
  Nparticlering_ScriptInterface();
  template <int K>
  void addFloat(const char* name, const char* hint, float value);
};

// Fills the ring's entry of the engine class table.
void registerParticleRing();

}  // namespace orvix::engine
