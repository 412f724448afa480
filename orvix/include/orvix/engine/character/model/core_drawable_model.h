#pragma once
// The static model resource behind the scene's CoreDrawable, made by the
// resource loader under the class name "CoreDrawable": one render data per
// sub-mesh (all faces of the model's meshes with that group), the sub-meshes'
// skin references, and an ODE triangle mesh per sub-mesh when the options
// ask for collision.
//
// The file is recognised by its first bytes: "OPT_PGS" and a version word
// begin the optimised form (finished lists, no welding); anything else is
// read as a SimpleModel. A model of fewer than 21845 faces is welded into
// indexed vertices (16-bit indices); a larger one is drawn as a plain
// triangle list.
//
// The optimised form, little-endian: "OPT_PGS", u32 version (1; the bytes
// "EXT0" in the old variant with embedded skins), the box as centre x, size
// x, centre y, size y, centre z, size z, u32 N and N skin references, u32 M
// and M blocks: five presence bytes (positions, normals, first and second
// texture coordinates, indices), then each present list as a u32 count and
// its values (3 floats, 3 floats, 2 floats, 2 floats, u16).
//
// Every count read is checked against the bytes left and every face index
// against its list before anything is made from it: a file that does not
// fit is refused with an Error line, a face that points outside its lists is
// left out with an Error line.
#include <cstdint>
#include <memory>
#include <vector>

#include "orvix/engine/character/model/simple_model.h"
#include "orvix/engine/core_drawable.h"
#include "orvix/engine/material/skin.h"

namespace orvix::kernel {
class StreamBuffer;
}

namespace orvix::glrender {
class IRenderDevice;
}

namespace orvix::engine {

class CoreDrawableModel : public CoreDrawable {
 public:
  // 21845 faces of three corners would need index 65535 and more.
  static constexpr uint32_t kTriangleListFaces = 21845;
  // Options bit 0: build the collision meshes after loading from the source.
  static constexpr uint32_t kCollisionOption = 1;
  static constexpr uint32_t kVersionOptimised = 1;
  // The version word of the old variant: the bytes "EXT0".
  static constexpr uint32_t kVersionExt0 = 0x30545845u;

  CoreDrawableModel();
  ~CoreDrawableModel() override;

  bool canLoadAsync() override { return true; }
  // Reads the source stream in either form; builds the collision meshes
  // when the options ask. False only when the base read fails or the file
  // is refused.
  bool loadFromSource() override;

  size_t renderDataCount() const override { return renderDatas_.size(); }
  RenderDatas* renderData(size_t index) override;
  void* collisionGeometry(size_t index) override;
  void getBox(math::Vector3f& centre, math::Vector3f& size) override;
  bool isOptimisedForm() override { return isOptimised(); }
  // The optimised form of the render data with primitives and positions,
  // each with its skin reference; the version word becomes 1. False (Error
  // line, nothing written) without a file or for a name too long for its
  // length field, and false when the file takes fewer bytes.
  bool writeOptimised(kernel::q5File* file) override;

  // Builds the render data from a model's meshes; false (nothing built)
  // for a model without skin references.
  virtual bool load(const SimpleModel& model);
  // Reads a whole file in either form (no collision meshes); false for a
  // file that is refused.
  virtual bool loadFromStream(kernel::q5File* file);

  // Everything after the 11 header bytes of the optimised form, into this
  // resource; false (Error line, the resource as it was) when it does not
  // fit.
  bool readOptimised(kernel::StreamBuffer* buffer);
  bool isOptimised() const { return version_ == kVersionOptimised; }
  uint32_t version() const { return version_; }
  uint32_t options() const { return options_; }
  void setOptions(uint32_t options) { options_ = options; }
  const std::vector<MeshSkinRef>& skinRefs() const { return skinRefs_; }

  static uint32_t countFaces(const std::vector<SimpleMesh>& meshes);

  // The skin of sub-mesh `index` in slot `slot`, made on first use from the
  // slot's skin name (relative to the resource's folder unless it begins
  // with "/"); null past the sub-meshes or the sub-mesh's skin names.
  Skin::Ref getSkin(glrender::IRenderDevice* device, size_t index, size_t slot);
  // Asks for tangent frames: nothing when the first render data carries
  // them; otherwise every later load from the source ends with the tangent
  // pass, and a resource already on the device is read again by the
  // resource loader with only that pass.
  void requestTangents();
  bool tangentsRequested() const { return tangentsRequested_; }
  // The tangent pass on one render data: per-vertex tangents and
  // bitangents in the first free pair of 3-component coordinate sets.
  static bool buildTangents(RenderDatas& data, bool enabled);
  static bool hasTangentFrames(const RenderDatas& data);

  // One ODE triangle mesh per render data with positions, in place of the
  // ones built before; null entries for the others. A triangle list that
  // 16-bit indices can hold is made indexed with the identity list.
  void buildCollisionMeshes();

 protected:
  void clearBuilt();
  // Either form of a whole file in memory; false when refused.
  bool readBytes(kernel::StreamBuffer* buffer, const char* fileName);
  // The old variant's trailer: a u32 that is ignored, then one embedded
  // skin per sub-mesh, each kept as the sub-mesh's first skin (dropped for
  // a sub-mesh without skin names). False when a skin does not fit.
  bool readEmbeddedSkins(kernel::StreamBuffer* buffer);
  // One empty skin list per skin reference, one entry per skin name.
  void sizeSkins();

  math::Vector3f boxCentre_;
  math::Vector3f boxSize_;
  std::vector<MeshSkinRef> skinRefs_;
  std::vector<std::unique_ptr<RenderDatas>> renderDatas_;
  uint32_t version_ = 0;
  uint32_t options_ = kCollisionOption;
  std::vector<std::vector<Skin::Ref>> skins_;
  bool tangentsRequested_ = false;
  bool reprocessOnly_ = false;

 private:
  struct Collision;
  std::vector<std::unique_ptr<Collision>> collisions_;
};

// Builds sub-mesh `group` of the meshes into the render data: welded and
// indexed, or as a plain triangle list. Faces whose indices lie outside
// their lists are left out with an Error line; the count of faces taken is
// the primitive count.
void BuildIndexedSubMesh(const std::vector<SimpleMesh>& meshes, uint16_t group, RenderDatas& out);
void BuildTriangleListSubMesh(const std::vector<SimpleMesh>& meshes, uint16_t group,
                              RenderDatas& out);

}  // namespace orvix::engine
