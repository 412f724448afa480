#pragma once
// The particle emitter of the effects: particles leave a box along a random
// direction (or towards a point) with a random speed, size, colour and spin,
// move under gravity and air resistance, change colour, size and alpha as
// they age and die when their life is over. With "collide" (and absolute
// positions) a particle that hits the collision space is removed and spawns
// the "collide_effect" node at the contact. Every frame each living
// particle becomes one textured square of two triangles, facing the camera
// or lying flat in the camera's XY plane ("Planar").
//
// Threads: the main thread (update and collection passes, scripts).
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/engine/effects/particle_attribute_table.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/dynamic_value.h"
#include "orvix/math/vector3f.h"

class TiXmlElement;

namespace orvix::engine {

class Nparticlesys : public Nsebase {
 public:
  class Nparticlesys_ScriptInterface;

  // Fourteen floats, in this order.
  struct Particle {
    float position[3];  // local, or world with IsAbsPosition
    float size;         // half the square's edge
    float velocity[3];
    float colour[4];  // r, g, b, a; clamped only when packed
    float age;
    float angle;
    float spinSpeed;
  };
  static_assert(sizeof(Particle) == 14 * sizeof(float));

  // Particles one node holds at most, whatever CountMax and the density ask.
  static constexpr int32_t kMaxCapacity = 65536;
  // Per particle: two triangles of three vertices.
  static constexpr int kVerticesPerParticle = 6;

  Nparticlesys();
  ~Nparticlesys() override;

  // The particle step (ageing, motion, collisions, colour, size, spin,
  // alpha), then the emission step.
  void updateTime(uint32_t tick, float dt) override;
  // Sizes the streams for the capacity when the rebuild flag is up, then
  // loads the material.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // Only whether updating is on: particles fly on and die out after the
  // effect has finished.
  bool needsUpdate() override { return isUpdateEnabledFlag(); }
  // The effect base's reset, then every particle is removed.
  void reset(int32_t value) override;
  // The camera's placement first; the current transform second unless
  // planar.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  // One square per particle (at most the capacity), queued in pass group 1
  // (camera-facing) or 4 (planar), bucket 4.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Measured with the node's own world matrix: the queued item carries the
  // camera's placement.
  float getViewDistance(const orvix::math::Matrix44f& world,
                        const orvix::math::Matrix44f& cameraWorld) override;

  // The ray shared by every particle system's collision tests, made on
  // first use; the effects' teardown step destroys it before the collision
  // library can close. True while it exists.
  static void releaseSharedRay();
  static bool hasSharedRay();

  // State, for the tests and tools.
  const std::list<Particle>& particles() const { return particles_; }
  int32_t liveCount() const { return liveCount_; }
  int32_t capacity() const { return capacity_; }
  bool rebuildPending() const { return rebuild_; }
  float emissionRemainder() const { return remainder_; }
  const TiXmlElement& collideEffectElement() const { return *collideElement_; }

  // The attributes.
  int32_t getPlanar() const { return planar_ ? 1 : 0; }
  void setPlanar(const int32_t& value) { planar_ = value != 0; }
  int32_t getIsAbsPosition() const { return absPosition_ ? 1 : 0; }
  void setIsAbsPosition(const int32_t& value) { absPosition_ = value != 0; }
  int32_t getCountMax() const { return countMax_; }
  void setCountMax(const int32_t& value);
  float getEmitRate() const { return emitRate_; }
  void setEmitRate(const float& value) { emitRate_ = value; }
  float getEmitTime() const { return emitTime_; }
  void setEmitTime(const float& value);
  orvix::kernel::AttribVec3 getEmitRangeMin() const { return emitRangeMin_; }
  void setEmitRangeMin(const orvix::kernel::AttribVec3& value) { emitRangeMin_ = value; }
  orvix::kernel::AttribVec3 getEmitRangeMax() const { return emitRangeMax_; }
  void setEmitRangeMax(const orvix::kernel::AttribVec3& value) { emitRangeMax_ = value; }
  orvix::kernel::AttribVec3 getEmitDirMin() const { return emitDirMin_; }
  void setEmitDirMin(const orvix::kernel::AttribVec3& value) { emitDirMin_ = value; }
  orvix::kernel::AttribVec3 getEmitDirMax() const { return emitDirMax_; }
  void setEmitDirMax(const orvix::kernel::AttribVec3& value) { emitDirMax_ = value; }
  orvix::kernel::AttribVec3 getMovToPoint() const { return movToPoint_; }
  void setMovToPoint(const orvix::kernel::AttribVec3& value) { movToPoint_ = value; }
  float getEmitSpeedMin() const { return emitSpeedMin_; }
  void setEmitSpeedMin(const float& value) { emitSpeedMin_ = value; }
  float getEmitSpeedMax() const { return emitSpeedMax_; }
  void setEmitSpeedMax(const float& value) { emitSpeedMax_ = value; }
  float getEmitSizeMin() const { return emitSizeMin_; }
  void setEmitSizeMin(const float& value) { emitSizeMin_ = value; }
  float getEmitSizeMax() const { return emitSizeMax_; }
  void setEmitSizeMax(const float& value) { emitSizeMax_ = value; }
  float getSizeChange() const { return sizeChange_; }
  void setSizeChange(const float& value) { sizeChange_ = value; }
  orvix::kernel::AttribVec4 getEmitColorMin() const { return emitColorMin_; }
  void setEmitColorMin(const orvix::kernel::AttribVec4& value) { emitColorMin_ = value; }
  orvix::kernel::AttribVec4 getEmitColorMax() const { return emitColorMax_; }
  void setEmitColorMax(const orvix::kernel::AttribVec4& value) { emitColorMax_ = value; }
  orvix::kernel::AttribVec4 getColorChange() const { return colorChange_; }
  void setColorChange(const orvix::kernel::AttribVec4& value) { colorChange_ = value; }
  std::vector<orvix::kernel::AttribVec2> getAlphaValues() const { return alphaValues_; }
  void setAlphaValues(const std::vector<orvix::kernel::AttribVec2>& values);
  float getLife() const { return life_; }
  void setLife(const float& value) { life_ = value; }
  float getResistance() const { return resistance_; }
  void setResistance(const float& value) { resistance_ = value; }
  orvix::kernel::AttribVec3 getGravity() const { return gravity_; }
  void setGravity(const orvix::kernel::AttribVec3& value) { gravity_ = value; }
  int32_t getIsGlobalEffect() const { return globalEffect_ ? 1 : 0; }
  void setIsGlobalEffect(const int32_t& value) { globalEffect_ = value != 0; }
  float getRotateSpeedMin() const { return rotateSpeedMin_; }
  void setRotateSpeedMin(const float& value) { rotateSpeedMin_ = value; }
  float getRotateSpeedMax() const { return rotateSpeedMax_; }
  void setRotateSpeedMax(const float& value) { rotateSpeedMax_ = value; }
  int32_t getFollowPath() const { return followPath_ ? 1 : 0; }
  void setFollowPath(const int32_t& value) { followPath_ = value != 0; }
  float getFollowAngle() const { return followAngle_; }
  void setFollowAngle(const float& value) { followAngle_ = value; }
  std::string getCollideEffect() const { return collideEffectText_; }
  // A text that parses to an element replaces the element; any other
  // keeps the one held. The text is stored in any case.
  void setCollideEffect(const std::string& text);

  // "collide", kept as a member the file reader writes directly.
  bool collide_ = false;

 private:
  // Recomputes the capacity from CountMax and the density.
  void recomputeCapacity();
  void stepParticles(float dt, void* space);
  void emit(float dt);
  void emitOne();
  // True when the step from the particle hits the space; hit is the contact.
  static bool rayHits(void* space, const float from[3], const float step[3], float length,
                      float hit[3]);
  void spawnCollideEffect(const float at[3]);
  // The squares in the camera's frame, or flat in its XY plane; the number
  // of particles written.
  uint32_t writeFacingSquares(RenderCollector& collector, const Matrix44& camera);
  uint32_t writePlanarSquares();

  std::list<Particle> particles_;
  int32_t particleCount_ = 0;
  int32_t liveCount_ = 0;
  int32_t capacity_ = 40;
  bool rebuild_ = true;
  float remainder_ = 0.0f;
  orvix::math::DynamicValue<float> alphaCurve_;
  std::unique_ptr<TiXmlElement> collideElement_;

  bool planar_ = false;
  bool absPosition_ = false;
  int32_t countMax_ = 40;
  float emitRate_ = 20.0f;
  float emitTime_ = 0.0f;
  orvix::kernel::AttribVec3 emitRangeMin_{};
  orvix::kernel::AttribVec3 emitRangeMax_{};
  orvix::kernel::AttribVec3 emitDirMin_{};
  orvix::kernel::AttribVec3 emitDirMax_{};
  orvix::kernel::AttribVec3 movToPoint_{};
  float emitSpeedMin_ = 2.5f;
  float emitSpeedMax_ = 5.0f;
  float emitSizeMin_ = 0.2f;
  float emitSizeMax_ = 0.2f;
  float sizeChange_ = 0.0f;
  orvix::kernel::AttribVec4 emitColorMin_{};
  orvix::kernel::AttribVec4 emitColorMax_{};
  orvix::kernel::AttribVec4 colorChange_{};
  std::vector<orvix::kernel::AttribVec2> alphaValues_;
  float life_ = 2.0f;
  float resistance_ = 0.0f;
  orvix::kernel::AttribVec3 gravity_{};
  bool globalEffect_ = false;
  float rotateSpeedMin_ = 0.0f;
  float rotateSpeedMax_ = 0.0f;
  bool followPath_ = false;
  float followAngle_ = 1.57f;
  std::string collideEffectText_;
};

// The 29 attributes of the emitter, then Nsebase's.
class Nparticlesys::Nparticlesys_ScriptInterface : public ParticleAttributeTable<Nparticlesys> {
 public:
  static Nparticlesys_ScriptInterface& instance();

 private:
  Nparticlesys_ScriptInterface();
};

// Fills the entries of the particle emitter, the particle ring, the vertex
// emitter, the fire ring, the background image, the ribbon and the lens
// flare in the engine class table.
void registerParticleClasses();

}  // namespace orvix::engine
