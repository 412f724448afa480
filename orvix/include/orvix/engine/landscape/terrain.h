#pragma once
// The tiled terrain resource: a ".landscape" description (height map, light
// map, optional base map and the detail layers of every tile) read on a
// loader thread, the height field it shares by name, and the grid of
// level-of-detail tiles it builds on the main thread once the height field
// is ready. The landscape loader creates it and forwards the node's colour,
// matrices, collision space and hidden tiles to it.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/landscape/terrain_tuning.h"
#include "orvix/engine/node.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine {
class HeightField;
}

namespace orvix::engine::landscape {

class LandscapeImpl;
class Octree;
class PatchEx;

// One "detail" element of a tile: its texture and alpha-map names (lower
// case), how often the texture repeats across the tile, its collide value.
struct TerrainDetail {
  std::string texture;
  std::string alphaFile;
  int32_t tile = 10;
  int32_t collide = 0;
};

class Terrain : public orvix::kernel::q5Resource, public TerrainTuning {
 public:
  // The load priority the landscape loader gives it.
  static constexpr int32_t kLoadPriority = 12288;

  Terrain();
  ~Terrain() override;

  bool canLoadAsync() override { return true; }
  // The base read, then Load of the text.
  bool loadFromSource() override;
  // The base check and the height field's, then the tiles (when the field
  // is new or none exist) and the light-map and base-map steps; true once
  // both texture steps are done.
  bool checkLoaded() override;

  // Reads a description text into the fields and binds the height field;
  // false with an Info line for a text without its required elements.
  bool Load(const std::string& text);
  // Shares the height field named by heightMapFile, or makes and loads it
  // at once; width becomes its size.
  void bindHeightField();
  // Makes and links the tile grid when the entry count changed, then
  // initialises every tile; false with an Info line for a grid that is not
  // square or whose tiles are not tileSize cells wide.
  bool _InitPatchDetails();

  // Hides the listed tiles and shows the ones no longer listed.
  void setHiddenPatches(const std::vector<int32_t>& list);
  void setCollisionSpace(OdeSpaceRef* space);
  void setPatchColor(const Color4& color);
  void setPatchMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify);
  // Every tile to the octree, by its box in the terrain's own space.
  void initStaticObjects(Octree* octree);
  // Links the terrain and the loader both ways; a loader that held it
  // before loses it.
  void setOwner(LandscapeImpl* loader);
  LandscapeImpl* getOwner() const { return owner; }

  HeightField* getHeightField() const { return heightField.get(); }
  PatchEx* patch(int32_t index) const;
  int32_t patchCount() const { return static_cast<int32_t>(patches.size()); }

  OdeSpaceRef* collisionSpace = nullptr;
  float scale[3] = {1.0f, 0.0f, 0.0f};
  std::vector<std::vector<TerrainDetail>> tileDetails;
  std::vector<int32_t> hiddenPatches;
  std::string heightMapFile;
  std::string lightMapFile;
  std::string baseMapFile;
  orvix::utils::AutoRef<HeightField> heightField;
  orvix::utils::AutoRef<orvix::glrender::ITexture> lightMapTexture;
  orvix::utils::AutoRef<orvix::glrender::ITexture> baseMapTexture;
  bool lightMapDone = false;
  // The tiles said once that a white light map stands in for a missing one.
  bool noLightMapReported = false;
  bool baseMapDone = false;
  std::vector<orvix::utils::AutoRef<PatchEx>> patches;
  LandscapeImpl* owner = nullptr;

 private:
  void lightMapStep();
  void baseMapStep();
  bool isHidden(int32_t index) const;

  // The height-map name the held field was bound under (the field's own
  // file name becomes its full path once it opens).
  std::string boundHeightMap_;
};

// The base-map file looked for: "512" before the name's last "."; a name
// without one gets "512" at its end.
std::string baseMapFileFor(const std::string& name);

}  // namespace orvix::engine::landscape
