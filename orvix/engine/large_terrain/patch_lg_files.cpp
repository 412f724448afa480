// The large-format patch's files: the packed file and the folder form, the
// details with their alpha maps, the surface table, the attached objects,
// the upload and saving.
#include <ode/ode.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/tree_limits.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"

#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orvix::engine::landscape {

namespace {

// Loads a patch from its packed file or its folder, finishes it for the device and saves its
// details and objects as XML. loadFromSource picks the form by terrainFormat, and both loaders
// fill the vertices, collision data, details, splat layers, collide grid and a container of child
// objects. loadToDevice then fetches the light map, makes the collision mesh and moves the
// contained children to the patch. PatchLg::setup must come first, since the loaders use its
// folder, resource name and scale.
constexpr size_t kVertexCount = 33 * 33;

// Builds the value lowest byte first, whatever the host's byte order or alignment: bytes 00 04 00
// 00 give 1024. The caller makes sure that four bytes are there.
uint32_t wordAt(const uint8_t* bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

const char* attributeOr(const TiXmlElement* element, const char* name, const char* fallback) {
  const char* value = element->Attribute(name);
  return value != nullptr ? value : fallback;
}

// The one-byte pixels of a 32 × 32 image, null for any other image.
const uint8_t* alphaPixels(const orvix::basic::q5Image* image) {
  if (image == nullptr || image->getData() == nullptr) return nullptr;
  if (image->getWidth() != 32 || image->getHeight() != 32) return nullptr;
  if (image->getFormat() != orvix::basic::PF_A8) return nullptr;
  // Rows without padding let the collide grid index the pixels directly as row * 32 + column.
  if (image->GetRowBytes() != 32) return nullptr;
  return image->getData();
}

std::string formatted(const char* format, const std::string& text, int32_t a, int32_t b,
                      int32_t c) {
  const int length = std::snprintf(nullptr, 0, format, text.c_str(), a, b, c);
  std::string out(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, text.c_str(), a, b, c);
  out.pop_back();
  return out;
}

// The cell a vertex coordinate lies in; 0 for one a file gives that is not
// finite or does not fit 32 bits.
int32_t cellOf(float value) {
  // Casting a float outside the int32_t range is undefined, so the test precedes the cast. The
  // upper limit is 2147483648 itself because a float cannot hold 2147483647 exactly.
  if (!std::isfinite(value) || value >= 2147483648.0f || value < -2147483648.0f) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

// Finds the grid cell under a world point and returns its detail's bits together with
// COLLIDE_BARRIER; a point off the grid gets the barrier alone. With originX 100 and cells 2 wide,
// x 107 gives fx 3.5 and so column 3.
uint32_t CollidePropertyPatchLg::getCollideMask(const orvix::math::Vector3f& point) const {
  if (surface.empty()) return COLLIDE_BARRIER;
  const float fx = (point.x - originX) * invCellX;
  const float fz = (point.z - originZ) * invCellZ;
  // The comparisons are negated so that a NaN coordinate also takes the barrier branch and never
  // reaches the casts below.
  if (!(fx >= 0.0f && fx < static_cast<float>(size)) ||
      !(fz >= 0.0f && fz < static_cast<float>(size)))
    return COLLIDE_BARRIER;
  const uint32_t cx = static_cast<uint32_t>(fx), cz = static_cast<uint32_t>(fz);
  return surface[cz * size + cx] | COLLIDE_BARRIER;
}

bool PatchLg::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  orvix::kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->getBuffer() == nullptr || terrain == nullptr) return false;
  const auto* bytes = static_cast<const uint8_t*>(stream->getBuffer());
  const size_t size = stream->size();
  const bool read = terrainFormat == 1 ? loadPacked(bytes, size) : loadFolder(bytes, size);
  if (!read) return false;
  // Both steps need the finished read: the distances come from the vertices and patchBox, the
  // splatting from the layers just filled.
  computeLodDistances();
  initSplatting();
  return true;
}

void PatchLg::takeVertexBlock(const uint8_t* block) {
  releaseBuffers();
  _streamFlags |= kPositionFlag | kNormalFlag;
  _positionDirty = _normalDirty = true;
  _positions.resize(kVertexCount);
  _normals.resize(kVertexCount);
  // The block is 33 × 33 positions, as many normals, then the box, with three floats per vector:
  // the parts start at bytes 0, 13068 and 26136. The box is a centre followed by half extents.
  std::memcpy(_positions.data(), block, kVertexCount * 12);
  std::memcpy(_normals.data(), block + kVertexCount * 12, kVertexCount * 12);
  std::memcpy(patchBox, block + kVertexCount * 24, sizeof patchBox);
  // The first vertex's place in whole cells. The added half absorbs small float errors: with a
  // scale of 2, x 63.9 gives 31.95, then 32.45, and so cell 32. shaderConstant multiplies the
  // result by the scale again.
  originCellX = cellOf(_positions[0].x / scale[0] + 0.5f);
  originCellZ = cellOf(_positions[0].z / scale[2] + 0.5f);
}

void PatchLg::readDetails(const TiXmlElement* root) {
  details.clear();
  const TiXmlElement* list = root != nullptr ? root->FirstChildElement("details") : nullptr;
  int32_t tile = 0, collide = 0;
  for (const TiXmlElement* element = list != nullptr ? list->FirstChildElement("detail") : nullptr;
       element != nullptr; element = element->NextSiblingElement("detail")) {
    // A missing value is the previous detail element's, textured or not.
    if (const char* value = element->Attribute("tile")) tile = std::atoi(value);
    if (const char* value = element->Attribute("collide")) collide = std::atoi(value);
    const char* texture = element->Attribute("texture");
    if (texture == nullptr) continue;
    TerrainDetail detail;
    detail.texture = texture;
    detail.tile = tile;
    detail.collide = collide;
    // The size before the push is the new detail's index, so the second textured detail gets
    // alpha1.png. The first one is the base and has no alpha map. Elements skipped for lack of a
    // texture use up no number.
    if (!details.empty())
      detail.alphaFile = folder + "alpha" + std::to_string(details.size()) + ".png";
    details.push_back(detail);
  }
}

bool PatchLg::loadPacked(const uint8_t* bytes, size_t size) {
  const char* name = resourceFile.c_str();
  // Every field the file names must lie inside it.
  uint64_t end = kPackedTextOffset;
  if (size >= kPackedTextOffset) {
    // The text length is at byte 8 and the four alpha map sizes at bytes 12, 16, 20 and 24. The
    // sum is 64 bits wide because five 32-bit sizes could wrap a 32-bit one and slip past the
    // check.
    end += wordAt(bytes, 8);
    for (int i = 0; i < 4; ++i) end += wordAt(bytes, 12 + 4 * i);
  }
  if (size < kPackedTextOffset || end > size) {
    orvix::kernel::LogError("[PatchLg::loadFromSource]bad packed file %s\r\n", name);
    return false;
  }
  takeVertexBlock(bytes + kPackedBlockOffset);
  buildCollisionMeshData();
  const std::string_view text(reinterpret_cast<const char*>(bytes + kPackedTextOffset),
                              wordAt(bytes, 8));
  TiXmlDocument document;
  // Text nested deeper than kMaxTreeDepth is not parsed. The root is then null, which leaves the
  // patch without details and child objects, but the vertices stand and the load still succeeds.
  if (xmlNestingDepth(text) <= kMaxTreeDepth) orvix::kernel::ParseXmlText(document, text);
  TiXmlElement* root = document.FirstChildElement("patch");
  readDetails(root);
  if (details.empty())
    orvix::kernel::LogError("[PatchLg::loadFromSource]no patch detail info in file %s\r\n", name);
  // The alpha maps of details 1 to 4 follow the text, each as long as its
  // size word; only a map of 32 × 32 bytes becomes an image.
  const uint8_t* alpha[3] = {nullptr, nullptr, nullptr};
  size_t position = kPackedTextOffset + wordAt(bytes, 8);
  splatting.layers.clear();
  for (size_t i = 0; i < details.size(); ++i) {
    SplatLayer layer;
    layer.texture = details[i].texture;
    layer.tile = details[i].tile;
    layer.collide = details[i].collide;
    // Only details 1 to 4 have a size word in the header; detail 2, for example, has its word at
    // byte 16. Later details get a layer without an alpha map.
    if (i >= 1 && i <= 4) {
      const uint32_t word = wordAt(bytes, 12 + 4 * (i - 1));
      if (word == kAlphaBytes) {
        const std::string imageName = formatted("%sp%d_%d_detail%d_alpha", terrainDirectory, column,
                                                row, static_cast<int32_t>(i));
        bool existed = false;
        orvix::kernel::AutorefObject made =
            q5Kernel_CreateObject("q5Image", imageName.c_str(), &existed);
        layer.alphaImage = orvix::utils::AutoRef<orvix::basic::q5Image>(
            dynamic_cast<orvix::basic::q5Image*>(made.get()));
        // An image that already existed under this name is used as it is; only a new one is filled
        // from the file.
        if (layer.alphaImage && !existed) {
          layer.alphaImage->Init(32, 32, orvix::basic::PF_A8, bytes + position);
          layer.alphaImage->setState(orvix::kernel::RES_STATE_ON_DEVICE);
        }
        // The collide grid looks at three maps, so a fourth serves the splat layer alone. The bare
        // pixel pointer stays usable because the layer moved into splatting.layers keeps its
        // reference to the image.
        if (i <= 3) alpha[i - 1] = alphaPixels(layer.alphaImage.get());
      } else if (word != 0) {
        orvix::kernel::LogError(
            "[PatchLg::loadFromSource]alpha map %d of %s has %u bytes, not 1024; no image\r\n",
            static_cast<int>(i), name, word);
      }
      // The position moves on by the stored size even when the map was refused, or the maps after
      // it would be read from the wrong place. Sizes 1024, 0 and 1024 put the maps at 0, 1024 and
      // 1024 bytes past the text.
      position += word;
    }
    splatting.layers.push_back(std::move(layer));
  }
  buildCollideGrid(alpha);
  readChildObjects(root);
  return true;
}

bool PatchLg::loadFolder(const uint8_t* bytes, size_t size) {
  // The vertex file first, into scratch: a short one changes nothing.
  std::vector<uint8_t> block(kVertexBlockSize + 1);
  const std::string vertexFile = folder + "patch.hm";
  orvix::kernel::q5File* file = q5Kernel_OpenFile(vertexFile.c_str(), 1);
  if (file == nullptr) return false;
  const uint32_t count = q5Kernel_ReadFile(file, block.data(), static_cast<uint32_t>(block.size()));
  q5Kernel_CloseFile(file);
  // The scratch block has one byte to spare, so a file that is too long reads as kVertexBlockSize
  // + 1 bytes and is refused just like a short one.
  if (count != kVertexBlockSize) {
    orvix::kernel::LogError("[PatchLg::loadFromSource]%s holds %u bytes, not %zu\r\n",
                            vertexFile.c_str(), count, kVertexBlockSize);
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  TiXmlDocument document;
  if (xmlNestingDepth(text) <= kMaxTreeDepth) orvix::kernel::ParseXmlText(document, text);
  TiXmlElement* root = document.FirstChildElement("patch");
  readDetails(root);
  takeVertexBlock(block.data());
  buildCollisionMeshData();
  const uint8_t* alpha[3] = {nullptr, nullptr, nullptr};
  splatting.layers.clear();
  for (size_t i = 0; i < details.size(); ++i) {
    SplatLayer layer;
    layer.texture = details[i].texture;
    layer.alphaFile = details[i].alphaFile;
    layer.tile = details[i].tile;
    layer.collide = details[i].collide;
    if (i >= 1 && !layer.alphaFile.empty()) {
      auto resource = orvix::kernel::ResLoader::instance().Load(
          "q5Image", "", layer.alphaFile.c_str(), true, 0, true);
      layer.alphaImage = orvix::utils::AutoRef<orvix::basic::q5Image>(
          dynamic_cast<orvix::basic::q5Image*>(resource.get()));
      // alphaPixels takes only PF_A8, so a PF_L8 image has to be cast before its pixels are asked
      // for.
      if (layer.alphaImage && layer.alphaImage->getFormat() == orvix::basic::PF_L8)
        layer.alphaImage->CastFormat(orvix::basic::PF_A8);
      if (i <= 3) alpha[i - 1] = alphaPixels(layer.alphaImage.get());
    }
    splatting.layers.push_back(std::move(layer));
  }
  buildCollideGrid(alpha);
  readChildObjects(root);
  return true;
}

void PatchLg::buildCollideGrid(const uint8_t* const alpha[3]) {
  // The grid is built once and then kept, because the collision geometry holds a pointer to it.
  // The test for empty details also keeps details.size() - 1 below from wrapping.
  if (collideProperty || details.empty() || _positions.empty()) return;
  auto property = std::make_unique<CollidePropertyPatchLg>();
  property->originX = _positions[0].x;
  property->originZ = _positions[0].z;
  property->invCellX = 1.0f / scale[0];
  property->invCellZ = 1.0f / scale[2];
  property->surface.assign(kAlphaBytes, 0);
  for (size_t k = 0; k < kAlphaBytes; ++k) {
    size_t chosen = 0;
    // The highest detail whose alpha is above 127 wins, and detail 0 is left when none is. Alphas
    // of 200, 50 and 90 for details 1, 2 and 3 choose detail 1. With a single detail j starts at 0
    // and the loop is skipped.
    for (size_t j = std::min<size_t>(3, details.size() - 1); j >= 1; --j)
      if (alpha[j - 1] != nullptr && alpha[j - 1][k] > 127) {
        chosen = j;
        break;
      }
    // The grid has one byte per cell, so only the low eight bits of the collide value count: 257
    // becomes 1.
    property->surface[k] = static_cast<uint8_t>(details[chosen].collide & 0xFF);
  }
  collideProperty = std::move(property);
}

void PatchLg::readChildObjects(TiXmlElement* root) {
  TiXmlElement* objects = root != nullptr ? root->FirstChildElement("childobjs") : nullptr;
  if (objects == nullptr) return;
  // The load can run on a loader thread, so the objects are gathered under a separate node;
  // loadToDevice hands them to the patch.
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Ntransform");
  childContainer = orvix::utils::AutoRef<Ntransform>(dynamic_cast<Ntransform*>(made.get()));
  if (!childContainer) return;
  // The container takes the patch's matrices before the children are read, so they load under the
  // same placement they will have in the patch.
  childContainer->setMatrices(getWorldMatrix(), getInverseWorldMatrix(), false);
  // Without a device: the objects' own loads wait for the main thread.
  SceneIO::instance().loadChildren(nullptr, objects, resourceFile.c_str(), childContainer.get());
}

bool PatchLg::loadToDevice() {
  orvix::kernel::AutorefObject holder;
  orvix::glrender::IRenderDevice* device = publishedRenderDevice(holder);
  if (device != nullptr && !lightMapFile.empty()) {
    // The file name is also the texture's name, so a light map that is already loaded is found and
    // shared.
    orvix::utils::AutoRef<orvix::glrender::ITexture> texture =
        device->FindTexture(lightMapFile.c_str());
    if (!texture)
      texture = device->LoadTextureFile(lightMapFile.c_str(), lightMapFile.c_str(), 128, -1,
                                        static_cast<uint32_t>(ownPriority()));
    splatting.lightMap = texture;
  }
  // A mesh that exists is kept. If ODE refuses the data, the patch still loads, without collision.
  if (meshData_ != nullptr && collisionMesh_ == nullptr) {
    try {
      collisionMesh_ = dCreateTriMesh(nullptr, meshData_, nullptr, nullptr, nullptr);
    } catch (const OdeCheckFailed&) {
      collisionMesh_ = nullptr;
    }
  }
  const bool synchronous = !orvix::kernel::ResLoader::instance().isAsyncLoad();
  // In the background the material is made by a later collection.
  if (synchronous && device != nullptr) splatting.getSkin(device);
  if (childContainer) {
    // The children must move before the subtree loads below, which walk the patch's own child
    // list.
    childContainer->transferChildrenTo(this);
    childContainer = nullptr;
  }
  if (synchronous && device != nullptr)
    for (const NodeRef& child : children()) Group::loadSubtree(device, child.get());
  return q5Resource::loadToDevice();
}

bool PatchLg::save() {
  // Before loadToDevice the child objects may still sit in childContainer, and a save would write
  // an empty list over them.
  if (getState() != orvix::kernel::RES_STATE_ON_DEVICE) return false;
  TiXmlElement root("patch");
  TiXmlElement list("details");
  for (const TerrainDetail& detail : details) {
    TiXmlElement element("detail");
    // Each element gets its own tile and collide values, so a saved file does not depend on
    // readDetails carrying them over from the previous element.
    element.SetAttribute("tile", detail.tile);
    element.SetAttribute("texture", detail.texture.c_str());
    element.SetAttribute("collide", detail.collide);
    list.InsertEndChild(element);
  }
  root.InsertEndChild(list);
  TiXmlElement objects("childobjs");
  for (const NodeRef& child : children()) SceneIO::instance().saveNode(child.get(), &objects, true);
  root.InsertEndChild(objects);
  TiXmlPrinter printer;
  root.Accept(&printer);
  const std::string text = printer.Str();
  const std::string path = folder + "patch.xml";
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path.c_str(), 2);
  if (file == nullptr) return false;
  const uint32_t written =
      q5Kernel_WriteFile(file, text.data(), static_cast<uint32_t>(text.size()));
  q5Kernel_CloseFile(file);
  return written == text.size();
}

}  // namespace orvix::engine::landscape
