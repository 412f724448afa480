#pragma once
// The vertex emitter of the effects: every particle starts at a random
// vertex of a source model and flies off along that vertex's normal, then
// moves, ages and is drawn as a camera-facing square like the particle
// emitter's. The node loads its source itself from "file": a keyframe
// model ("Nkeyframe", with "IsDynamicModel"), whose moving vertices the
// particles follow and which animates even while it is not drawn, or a
// polygon soup ("Npolygonsoup"), read through the soup's vertex source
// (vertex_source.h); "ShowModel" draws the source too. CountMax is the
// capacity as it is (no effect density), at most 65,536; below 1 the node
// sizes no streams and emits nothing. The source is loaded at once, the
// loader's background setting put back as it was.
//
// Threads: the main thread (update and collection passes, scripts).
#include <cstdint>
#include <list>
#include <string>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/engine/effects/particle_attribute_table.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Nkeyframe;
namespace particles {
struct FacingFrame;
}

class Nparticlevertexsys : public Nsebase {
 public:
  class Nparticlevertexsys_ScriptInterface;

  // The flag, then fourteen floats in this order.
  struct Particle {
    bool absolute;      // IsAbsPosition at emission, until the first draw
    float position[3];  // the source model's frame until made a world one
    float size;
    float velocity[3];
    float colour[4];  // r, g, b, a; clamped only when packed
    float age;
    float angle;
    float spinSpeed;
  };

  // Particles one node holds at most, whatever CountMax asks.
  static constexpr int32_t kMaxCapacity = 65536;

  Nparticlevertexsys();
  ~Nparticlevertexsys() override;

  // The effect base's step and the keyframe source's own; while playing the
  // particle step, then the emission from the source's vertices.
  void updateTime(uint32_t tick, float dt) override;
  // The first call makes the source model; the streams are sized for the
  // capacity when the rebuild flag is up; then the material.
  bool load(orvix::glrender::IRenderDevice* device, const char* skinName) override;
  // The effect base's reset, then every particle is removed.
  void reset(int32_t value) override;
  // The camera's placement and the collector's current transform.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  // While playing: the source model (drawn with ShowModel, else only
  // brought to this frame's pose), then one square per particle, at most
  // the capacity, queued in pass group 1, bucket 4, skin or not.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Measured with the node's own world matrix: the queued item carries the
  // camera's placement.
  float getViewDistance(const orvix::math::Matrix44f& world,
                        const orvix::math::Matrix44f& cameraWorld) override;

  // State, for the tests and tools.
  const std::list<Particle>& particles() const { return particles_; }
  int32_t liveCount() const { return liveCount_; }
  // CountMax held within 0 and kMaxCapacity.
  int32_t capacity() const { return capacity_; }
  bool rebuildPending() const { return rebuild_; }
  bool modelChangePending() const { return modelChanged_; }
  float emissionRemainder() const { return remainder_; }
  Nkeyframe* keyframeSource() const { return keyframe_.get(); }
  Node* soupSource() const { return soup_.get(); }

  // The attributes.
  int32_t getIsAbsPosition() const { return absPosition_ ? 1 : 0; }
  void setIsAbsPosition(const int32_t& value) { absPosition_ = value != 0; }
  int32_t getCountMax() const { return countMax_; }
  void setCountMax(const int32_t& value);
  float getEmitRate() const { return emitRate_; }
  void setEmitRate(const float& value) { emitRate_ = value; }
  float getEmitTime() const { return emitTime_; }
  void setEmitTime(const float& value);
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
  std::string getFile() const { return file_; }
  // Stores the name; the source is made anew at the next draw.
  void setFile(const std::string& name);
  int32_t getShowModel() const { return showModel_ ? 1 : 0; }
  void setShowModel(const int32_t& value) { showModel_ = value != 0; }
  int32_t getIsDynamicModel() const { return dynamicModel_ ? 1 : 0; }
  void setIsDynamicModel(const int32_t& value) { dynamicModel_ = value != 0; }
  float getModelUpdateSpeed() const { return modelUpdateSpeed_; }
  // Also the keyframe source's update speed, when there is one.
  void setModelUpdateSpeed(const float& value);

 private:
  // Loads the source of the kind IsDynamicModel selects from the file.
  void createSourceModel(orvix::glrender::IRenderDevice* device, const char* skinName);
  // The source's render data: their count and entry i.
  size_t sourceDataCount() const;
  RenderDatas* sourceData(size_t index) const;
  // A random vertex of the source; false when there is none.
  bool pickVertex(orvix::math::Vector3f& position, orvix::math::Vector3f& normal) const;
  void stepParticles(float dt);
  void emit(float dt);
  void emitOne(const orvix::math::Vector3f& position, const orvix::math::Vector3f& normal);
  // The squares in the camera's frame; the number of particles written.
  uint32_t writeSquares(const particles::FacingFrame& frame);

  std::list<Particle> particles_;
  int32_t particleCount_ = 0;
  int32_t liveCount_ = 0;
  int32_t capacity_ = 50;
  bool rebuild_ = true;
  bool loadedOnce_ = false;
  float remainder_ = 0.0f;
  bool modelChanged_ = true;
  orvix::utils::AutoRef<Nkeyframe> keyframe_;
  orvix::utils::AutoRef<Node> soup_;

  bool absPosition_ = false;
  int32_t countMax_ = 50;
  float emitRate_ = 20.0f;
  float emitTime_ = 0.0f;
  float emitSpeedMin_ = 2.5f;
  float emitSpeedMax_ = 5.0f;
  float emitSizeMin_ = 0.2f;
  float emitSizeMax_ = 0.2f;
  float sizeChange_ = 0.0f;
  orvix::kernel::AttribVec4 emitColorMin_{};
  orvix::kernel::AttribVec4 emitColorMax_{};
  orvix::kernel::AttribVec4 colorChange_{};
  float life_ = 2.0f;
  float resistance_ = 0.0f;
  orvix::kernel::AttribVec3 gravity_{};
  bool globalEffect_ = false;
  float rotateSpeedMin_ = 0.0f;
  float rotateSpeedMax_ = 0.0f;
  bool followPath_ = false;
  float followAngle_ = 1.57f;
  std::string file_;
  bool showModel_ = true;
  bool dynamicModel_ = false;
  float modelUpdateSpeed_ = 1.0f;
};

// The 24 attributes of the vertex emitter, then Nsebase's.
class Nparticlevertexsys::Nparticlevertexsys_ScriptInterface
    : public ParticleAttributeTable<Nparticlevertexsys> {
 public:
  static Nparticlevertexsys_ScriptInterface& instance();

 private:
  Nparticlevertexsys_ScriptInterface();
};

// Fills the vertex emitter's entry in the engine class table.
void registerVertexEmitter();

}  // namespace orvix::engine
