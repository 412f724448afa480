#pragma once
// The landscape loader: what a landscape node holds to show a ".landscape"
// terrain. It keeps the node's file name, finds or makes the terrain
// resource of that key, queues it with the resource loader, and once the
// terrain is ready culls its tiles through an octree built at the first
// collection. A terrain has one loader: a later loader of the same key
// takes it over. Main thread only.
#include <string>
#include <vector>

#include "orvix/engine/render_datas.h"
#include "orvix/kernel/autoref.h"

class TiXmlElement;

namespace orvix::engine {
class Group;
class RenderCollector;
}  // namespace orvix::engine

namespace orvix::engine::landscape {

class Octree;
class Terrain;

class LandscapeImpl {
 public:
  // The owner node and its render-data part.
  LandscapeImpl(Group* owner, RenderDatas* ownerRenderData);
  // Lets the terrain go (setOwner(null)) and gives the octree back.
  virtual ~LandscapeImpl();
  LandscapeImpl(const LandscapeImpl&) = delete;
  LandscapeImpl& operator=(const LandscapeImpl&) = delete;

  // Reads "file"; false with an Info line without the element or the
  // attribute (file then stays empty).
  virtual bool loadAttribute(TiXmlElement* element);
  // Writes "file"; true.
  virtual bool saveAttribute(TiXmlElement* element);

  // Finds or makes the terrain of the key (the file, or the node name after
  // "$N#"), queues a new one and takes it; true at once with a held
  // terrain; false with an Info line without a key.
  bool load(orvix::glrender::IRenderDevice* device, const char* skin, const char* name,
            const std::vector<int32_t>& hiddenPatches);
  // Builds the octree the first time, culls the tiles and lets each that
  // the collector's test passes collect itself. Nothing before the terrain
  // is ready.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device, RenderCollector* collector);
  // The terrain's height-field box (centre, then half extents) once ready,
  // else null.
  const float* getTerrainBox();

  const std::string& getFile() const { return file_; }
  void setFile(const char* file) { file_ = file != nullptr ? file : ""; }
  void clearFile() { file_.clear(); }
  Terrain* getTerrain() const { return terrain_.get(); }
  Octree* getOctree() const { return octree_; }

  // Tuning, on the terrain; getters answer the defaults and setters do
  // nothing while none is held.
  bool isForcedLodOn() const;
  void setForcedLodOn(bool on);
  int32_t getForcedLod() const;
  void setForcedLod(int32_t level);
  bool getUseBasemap() const;
  void setUseBasemap(bool on);
  float getBasemapDistance() const;
  void setBasemapDistance(float distance);
  float getMinPixelError() const;
  void setMinPixelError(float value);

  // Called by the terrain's setOwner: this loader now holds it, or lost it
  // to another (logged once).
  void takeTerrain(Terrain* terrain);
  void loseTerrain(Terrain* terrain);

 private:
  orvix::utils::AutoRef<Terrain> terrain_;
  Octree* octree_ = nullptr;
  Group* owner_ = nullptr;
  RenderDatas* ownerRenderData_ = nullptr;
  std::string file_;
};

}  // namespace orvix::engine::landscape
