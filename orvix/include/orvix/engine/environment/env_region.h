#pragma once
// Environment parameters and the regions that carry them. A parameter set
// holds fog, ambient and sun light, wind, sky box, environment texture and
// the fog and particles shown under water; sets blend towards one another
// as the viewer crosses from region to region. An environment region is a
// box of the region tree (narrowed by a mesh when it names a model) with
// one stored description and the sky, texture and particle resources made
// from it on first need. Main thread.
#include <string>

#include "orvix/engine/environment/region_collision.h"
#include "orvix/engine/nconstpos.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/region.h"
#include "orvix/math/vector3f.h"

class TiXmlElement;

namespace orvix::engine {

using orvix::math::Vector3f;

// The water particle a region shows under water unless it names its own:
// one inline scene node.
extern const char* const kDefaultWaterParticle;

struct EnvParam {
  float fogNear = 50.0f;
  float fogFar = 150.0f;
  Vector3f fogColor{0.7f, 0.7f, 0.7f};
  Vector3f ambient{0.5f, 0.5f, 0.5f};
  Vector3f sunDiffuse{1.0f, 1.0f, 1.0f};
  Vector3f sunSpecular{1.0f, 1.0f, 1.0f};
  Vector3f sunDir{0.0f, -1.0f, 0.0f};
  Vector3f windDir{1.0f, 0.0f, 0.0f};
  float windStrength = 0.5f;
  float windFrequency = 1.0f;
  std::string skybox;
  std::string texEnv;
  Vector3f waterFogColor{0.2f, 0.7f, 0.8f};
  float waterFogNear = 0.0f;
  float waterFogFar = 25.0f;
  std::string waterParticle = kDefaultWaterParticle;

  // Moves the numbers towards the target's by t (0 keeps these, 1 gives
  // the target's). A target without fog (far at 0 or less) blends towards
  // fog from 100 to 200; the wind frequency jumps to the target's past
  // half way; the sun direction is not renormalised; the texts stay.
  void lerp(const EnvParam& target, float t);
  // The "fog", "wind", "light" and "water" children of the element; what
  // is missing keeps its value. A vector text holding a number that is
  // not finite keeps the value too (Info line).
  void readXml(const TiXmlElement* element);
  // Appends the four children; an empty water particle is written empty.
  void writeXml(TiXmlElement* element) const;
};

// One region as a level file stores it: its parameters, the range box
// (centre and half-extents), the placement of the mesh that shapes it and
// the mesh's model file.
struct EnvRegionDesc {
  EnvRegionDesc();

  EnvParam param;
  float rangeCentre[3] = {0.0f, 0.0f, 0.0f};
  float rangeHalfExtent[3] = {9999.0f, 9999.0f, 9999.0f};
  float matrix[16];
  std::string modelFile;
  bool modelChanged = true;

  // An "env" element (or a level element read as its one region). A range
  // text holding a number that is not finite, and a placement that is not
  // 128 lower-case hexadecimal digits of finite numbers, leave the defaults
  // (Info line).
  void readXml(const TiXmlElement* element);
  void writeXml(TiXmlElement* element) const;
};

class RegionEnv : public CRegionCollision {
 public:
  RegionEnv(orvix::kernel::CRegionManager* manager, orvix::kernel::CRegion* parent, int index);
  ~RegionEnv() override;

  // Syncs a changed model first, then tests as a collision region does.
  bool getDistance(const float point[3], float* distance) const override;

  // Makes the sky node, the environment texture and the water-particle
  // node that are still missing; without a mesh the box becomes the range
  // box.
  void loadResources(orvix::glrender::IRenderDevice* device);
  // Lets go of the sky, the particles and the texture; the next
  // loadResources makes them again.
  void releaseResources();
  // Hands a changed model file and placement to the collision model and
  // takes its box, or the range box without a mesh.
  void syncCollisionModel();

  EnvRegionDesc& desc() { return desc_; }
  const EnvRegionDesc& desc() const { return desc_; }
  Nconstpos* sky() const { return sky_.get(); }
  Nconstpos* waterParticle() const { return particle_.get(); }
  orvix::glrender::ITexture* texture() const { return texture_.get(); }

 private:
  void takeRangeBox();

  EnvRegionDesc desc_;
  orvix::utils::AutoRef<Nconstpos> sky_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture_;
  orvix::utils::AutoRef<Nconstpos> particle_;
};

class RegionEvnMgr : public orvix::kernel::CRegionManager {
 public:
  // A new environment region under the parent (the root when null) with
  // the index after the largest one entered, or 1; the caller enters it.
  orvix::kernel::CRegion* createRegion(orvix::kernel::CRegion* parent) override;
  // Destroys every region.
  void clearRegions() { initRegions(nullptr); }
  RegionEnv* region(int index) const { return static_cast<RegionEnv*>(getRegion(index)); }
};

}  // namespace orvix::engine
