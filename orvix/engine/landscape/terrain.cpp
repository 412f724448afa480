// The tiled terrain resource: the description's reading, the shared height
// field, the light-map and base-map steps and the tile grid.
#include "orvix/engine/landscape/terrain.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/landscape_impl.h"
#include "orvix/engine/landscape/octree.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine::landscape {

namespace {

// A null text gives an empty string, so an absent attribute can be passed straight in. The lambda
// takes unsigned char because std::tolower is undefined for negative values.
std::string lowerCase(const char* text) {
  std::string out = text != nullptr ? text : "";
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Stands in an empty string for an absent element or attribute. The pointer belongs to the XML
// document, so callers copy it into a string while the document lives.
const char* attributeOf(const TiXmlElement* element, const char* name) {
  const char* value = element != nullptr ? element->Attribute(name) : nullptr;
  return value != nullptr ? value : "";
}

// A "detail" element: names lower-cased, tiling 10 and collide 0 unless
// given.
TerrainDetail readDetail(const TiXmlElement& element) {
  // atoi turns text that is not a number into 0, so an attribute that is present but not numeric
  // replaces the default with 0.
  TerrainDetail detail;
  detail.texture = lowerCase(element.Attribute("file"));
  if (const char* collide = element.Attribute("collide")) detail.collide = std::atoi(collide);
  if (const TiXmlElement* tile = element.FirstChildElement("detailtile"))
    if (const char* value = tile->Attribute("value")) detail.tile = std::atoi(value);
  if (const TiXmlElement* alpha = element.FirstChildElement("alpha"))
    detail.alphaFile = lowerCase(alpha->Attribute("file"));
  return detail;
}

// "x,y,z" of the height map's scale; false unless three finite numbers
// with a non-zero x and z (the matrices and constants divide by them).
bool readScale(const TiXmlElement* heightMap, float out[3]) {
  // out is written after all checks have passed, so a refused scale leaves the old one in place.
  // "2,1,2" is accepted; "2,1" yields two numbers and is refused.
  const TiXmlElement* scale = heightMap->FirstChildElement("scale");
  const char* value = scale != nullptr ? scale->Attribute("value") : nullptr;
  float x = 0, y = 0, z = 0;
  if (value == nullptr || std::sscanf(value, "%f,%f,%f", &x, &y, &z) != 3) return false;
  if (!orvix::kernel::AllFiniteFloats({x, y, z}) || x == 0 || z == 0) return false;
  out[0] = x, out[1] = y, out[2] = z;
  return true;
}

// The returned object holds the reference while device is just a raw pointer into it, so the
// caller must keep the object for as long as it uses the device.
orvix::kernel::AutorefObject renderDeviceObject(orvix::glrender::IRenderDevice*& device) {
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  device = dynamic_cast<orvix::glrender::IRenderDevice*>(object.get());
  return object;
}

// Falls back to the name as given when there is no full path or when it would not fit the buffer,
// rather than using a cut path.
std::string fullPath(const std::string& name) {
  char buffer[1024];
  const uint32_t length = q5Kernel_GetFullPath(name.c_str(), buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return name;
  return std::string(buffer);
}

}  // namespace

// Inserts 512 before the extension: "maps/a.dds" becomes "maps/a512.dds". A dot before the last
// slash belongs to a directory, so "v1.2/base" becomes "v1.2/base512".
std::string baseMapFileFor(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + "512";
  return name.substr(0, dot) + "512" + name.substr(dot);
}

Terrain::Terrain() = default;

// A loader holds a reference while it owns the terrain, so none is left
// by the time it dies.
Terrain::~Terrain() { patches.clear(); }

bool Terrain::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  orvix::kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->getBuffer() == nullptr) return false;
  // The length is passed along so that the buffer need not end in a zero.
  return Load(std::string(reinterpret_cast<const char*>(stream->getBuffer()), stream->size()));
}

// The height map, its scale and the light map are required, and so is a count on "allpatch" if
// that element is there; "basemap" and "allpatch" themselves may be absent. Fields are filled as
// they are read, so those before a failing check keep their new values.
bool Terrain::Load(const std::string& text) {
  TiXmlDocument document;
  const TiXmlElement* root = nullptr;
  orvix::kernel::ParseXmlText(document, text, "[Terrain::Load]terrain text");
  root = document.FirstChildElement("terrain");
  if (root == nullptr) {
    orvix::kernel::LogInfo("[Terrain::Load]terrain node not found \n");
    return false;
  }
  const TiXmlElement* heightMap = root->FirstChildElement("heightmap");
  if (heightMap == nullptr) {
    orvix::kernel::LogInfo("[Terrain::Load]no height map \n");
    return false;
  }
  heightMapFile = attributeOf(heightMap, "file");
  if (!readScale(heightMap, scale)) {
    orvix::kernel::LogInfo("[Terrain::Load]bad scale \n");
    return false;
  }
  const TiXmlElement* lightMap = root->FirstChildElement("lightmap");
  if (lightMap == nullptr) {
    orvix::kernel::LogInfo("[Terrain::Load]no light map \n");
    return false;
  }
  lightMapFile = attributeOf(lightMap, "file");
  baseMapFile = attributeOf(root->FirstChildElement("basemap"), "file");
  tileDetails.clear();
  if (const TiXmlElement* all = root->FirstChildElement("allpatch")) {
    // The count just has to be present; the number of tiles comes from the "patch" elements
    // themselves.
    if (all->Attribute("count") == nullptr) {
      orvix::kernel::LogInfo("[Terrain::Load]patch count not found\n");
      return false;
    }
    for (const TiXmlElement* patch = all->FirstChildElement("patch"); patch != nullptr;
         patch = patch->NextSiblingElement("patch")) {
      std::vector<TerrainDetail> details;
      for (const TiXmlElement* detail = patch->FirstChildElement("detail"); detail != nullptr;
           detail = detail->NextSiblingElement("detail"))
        details.push_back(readDetail(*detail));
      // A patch without details still adds an empty list, so that a position in tileDetails stays
      // equal to the tile's index.
      tileDetails.push_back(std::move(details));
    }
  }
  // Comes last because it needs both the file name and the scale read above.
  bindHeightField();
  return true;
}

// Height fields are shared through the kernel under their file name: the first terrain to ask
// creates and loads one, and later ones find it. A field that is found keeps the scale it already
// has.
void Terrain::bindHeightField() {
  // Reading the description again with the same height map keeps the bound field. A bind that
  // produced no field is not skipped, as heightField is tested too.
  if (heightField && boundHeightMap_ == heightMapFile) return;
  heightField = nullptr;
  orvix::kernel::AutorefObject found = q5Kernel_FindObject(heightMapFile.c_str());
  if (auto* shared = dynamic_cast<HeightField*>(found.get())) {
    heightField = orvix::utils::AutoRef<HeightField>(shared);
  } else if (!heightMapFile.empty()) {
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("HeightField", heightMapFile.c_str());
    if (auto* field = dynamic_cast<HeightField*>(made.get())) {
      field->setFileName(heightMapFile.c_str());
      // The file name and scale are set before the load is requested, so they are in place
      // whenever it runs.
      field->setScale(scale[0], scale[1], scale[2]);
      orvix::kernel::ResLoader::instance().load(field, true);
      heightField = orvix::utils::AutoRef<HeightField>(field);
    }
  }
  boundHeightMap_ = heightMapFile;
  // The size may not be known yet at this point; checkLoaded reads it again once the field has
  // loaded.
  width = heightField ? heightField->size : 0;
}

// Meant to be called repeatedly: each call moves the loading on as far as it can, and the result
// is true once the resource, the height field, the light map and the base map are all done.
bool Terrain::checkLoaded() {
  if (!q5Resource::checkLoaded()) return false;
  if (!heightField || !heightField->checkLoaded()) return false;
  // Must come before _InitPatchDetails, which checks the tile size against width and lays the
  // tiles out by it.
  width = heightField->size;
  // A shared field may have loaded earlier and no longer be marked as new, so an empty grid starts
  // the build as well.
  if (heightField->newData || patches.empty()) {
    heightField->newData = false;
    _InitPatchDetails();
  }
  if (!lightMapDone) lightMapStep();
  if (!baseMapDone) baseMapStep();
  return lightMapDone && baseMapDone;
}

// Requests the texture once, then polls it on later calls until it has loaded. Having no device,
// no file name or no texture counts as done, so that a terrain without a light map can still
// finish loading.
void Terrain::lightMapStep() {
  if (!lightMapTexture) {
    orvix::glrender::IRenderDevice* device = nullptr;
    // Not read again, but it keeps the device alive while the raw pointer is in use.
    orvix::kernel::AutorefObject hold = renderDeviceObject(device);
    if (device != nullptr && !lightMapFile.empty()) {
      const std::string path = fullPath(lightMapFile);
      lightMapTexture = device->LoadTextureFile(path.c_str(), path.c_str(), 128, -1,
                                                static_cast<uint32_t>(getPriority()));
    }
    if (!lightMapTexture) {
      lightMapDone = true;
      return;
    }
  }
  if (lightMapTexture->checkLoaded()) lightMapDone = true;
}

void Terrain::baseMapStep() {
  // Set before anything can fail, so the base map gets a single attempt and every early return
  // leaves the step finished. Unlike the light map, its texture is not waited for.
  baseMapDone = true;
  if (baseMapFile.empty()) return;
  const std::string path = fullPath(baseMapFileFor(baseMapFile));
  // The 512 variant is optional: when there is no such file the terrain goes without a base map.
  if (!q5Kernel_IsFileExist(path.c_str())) return;
  orvix::glrender::IRenderDevice* device = nullptr;
  orvix::kernel::AutorefObject hold = renderDeviceObject(device);
  if (device == nullptr) return;
  baseMapTexture = device->LoadTextureFile(path.c_str(), path.c_str(), 146, -1,
                                           static_cast<uint32_t>(getPriority()));
}

bool Terrain::isHidden(int32_t index) const {
  return std::find(hiddenPatches.begin(), hiddenPatches.end(), index) != hiddenPatches.end();
}

// Null for an index outside the grid, and also for a slot whose tile could not be created, so
// callers test the result. An index is row × patchesPerSide + column.
PatchEx* Terrain::patch(int32_t index) const {
  if (index < 0 || index >= patchCount()) return nullptr;
  return patches[static_cast<size_t>(index)].get();
}

// Creates and links the tiles when their number has changed, then runs init on each tile in either
// case. keepData tells init whether the tiles are the ones from before.
bool Terrain::_InitPatchDetails() {
  const size_t count = tileDetails.size();
  bool keepData = true;
  if (patches.size() != count) {
    keepData = false;
    patches.clear();
    patches.resize(count);
    for (auto& slot : patches) {
      orvix::kernel::AutorefObject made = q5Kernel_CreateObject("landscape::PatchEx");
      if (auto* tile = dynamic_cast<PatchEx*>(made.get())) {
        slot = orvix::utils::AutoRef<PatchEx>(tile);
        tile->collisionSpace = collisionSpace;
      }
    }
    // The root is cut to a whole number and squared again to test for a square grid: 16 tiles give
    // 4 and pass, 15 give 3, and 9 is not 15.
    const int32_t n = static_cast<int32_t>(std::sqrt(static_cast<double>(count)));
    if (static_cast<size_t>(n) * static_cast<size_t>(n) != count) {
      orvix::kernel::LogInfo("[Terrain::_InitPatchDetails] Terrain's width != Terrian's height\n");
      return false;
    }
    // With 16 tiles and a field 128 wide, n is 4 and tileSize has to be 32. The test on n avoids
    // dividing by zero when there are no tiles.
    if (n > 0 && width / n != tileSize) {
      orvix::kernel::LogInfo("[Terrain::_InitPatchDetails] Tile's pixel size != Tile Size\n");
      return false;
    }
    patchesPerSide = n;
    // Linking is a second pass because a tile's neighbours must all have been created first. Links
    // that would leave the grid are null.
    for (int32_t r = 0; r < n; ++r) {
      for (int32_t c = 0; c < n; ++c) {
        PatchEx* tile = patch(r * n + c);
        if (tile == nullptr) continue;
        tile->neighbourNextRow = r + 1 < n ? patch((r + 1) * n + c) : nullptr;
        tile->neighbourPrevRow = r > 0 ? patch((r - 1) * n + c) : nullptr;
        tile->neighbourNextCol = c + 1 < n ? patch(r * n + c + 1) : nullptr;
        tile->neighbourPrevCol = c > 0 ? patch(r * n + c - 1) : nullptr;
      }
    }
  }
  // The origins follow the order of the indices, along a row and then on to the next: with
  // tileSize 32 and width 64 they are (0,0), (32,0), (0,32), (32,32). They advance past an empty
  // slot too, so that later tiles keep their places.
  int32_t originX = 0, originY = 0;
  for (size_t i = 0; i < count; ++i) {
    if (PatchEx* tile = patches[i].get())
      tile->init(originX, originY, static_cast<int32_t>(i), tileDetails[i], this, keepData,
                 isHidden(static_cast<int32_t>(i)));
    originX += tileSize;
    if (originX >= width) {
      originX = 0;
      originY += tileSize;
    }
  }
  return true;
}

// Shows the old list's tiles before hiding the new list's, so a tile named in both ends up hidden.
// The list is kept even where no tile exists yet, because _InitPatchDetails consults it through
// isHidden.
void Terrain::setHiddenPatches(const std::vector<int32_t>& list) {
  if (list == hiddenPatches) return;
  for (int32_t index : hiddenPatches)
    if (PatchEx* tile = patch(index)) tile->setHidden(false, collisionSpace);
  hiddenPatches = list;
  for (int32_t index : hiddenPatches)
    if (PatchEx* tile = patch(index)) tile->setHidden(true, collisionSpace);
}

void Terrain::setCollisionSpace(OdeSpaceRef* space) {
  // Remembered as well as passed on, since _InitPatchDetails gives it to the tiles it creates
  // later.
  collisionSpace = space;
  for (auto& tile : patches)
    if (tile) tile->setCollisionSpace(space);
}

// Reaches the tiles that exist now; the colour is not stored in the terrain.
void Terrain::setPatchColor(const Color4& color) {
  for (auto& tile : patches)
    if (tile) tile->setNodeColor(color);
}

void Terrain::setPatchMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) {
  for (auto& tile : patches)
    if (tile) tile->setMatrices(world, inverseWorld, notify);
}

// The tiles by their boxes in the terrain's own space: the loader culls
// them with its collector's camera carried into the landscape node's space,
// wherever the node places the terrain.
void Terrain::initStaticObjects(Octree* octree) {
  // Takes the tiles as they stand at the call; before _InitPatchDetails has made them, the octree
  // is given an empty list.
  if (octree == nullptr) return;
  std::vector<Octree::Object> tiles;
  for (auto& tile : patches)
    if (tile) tiles.push_back({tile.get(), tile->Node::getBoundingBox(true)});
  octree->InitStaticObjects(tiles);
}

// owner is changed before either loader is told, so if one of them calls back with the same
// loader, the test at the top ends the call at once.
void Terrain::setOwner(LandscapeImpl* loader) {
  if (owner == loader) return;
  LandscapeImpl* previous = owner;
  owner = loader;
  // The reference the previous loader held goes last: it may be the one
  // that keeps this terrain alive.
  orvix::utils::AutoRef<Terrain> keep(this);
  // The new loader takes the terrain before the previous one lets it go.
  if (loader != nullptr) loader->takeTerrain(this);
  if (previous != nullptr) previous->loseTerrain(this);
}

// Adds a half and cuts off the fraction, so 2.4 gives 2 and 2.5 gives 3. A value that is refused
// leaves the current setting as it was.
void TerrainTuning::setMinPixelError(float value) {
  const float rounded = value + 0.5f;
  // Casting a float that is NaN, infinite or outside int32_t's range is undefined. Both limits are
  // powers of two and so exact as floats: the upper one, 2 to the 31st, is already too large,
  // while the lower one still fits.
  if (!std::isfinite(rounded) || rounded >= 2147483648.0f || rounded < -2147483648.0f) return;
  minPixelError = static_cast<int32_t>(rounded);
}

void TerrainTuning::setForcedLod(int32_t level) {
  forcedLod = level > maxMipLevel ? maxMipLevel - 1 : level;
}

}  // namespace orvix::engine::landscape
