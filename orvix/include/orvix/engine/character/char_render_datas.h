#pragma once
// The drawable batch of an animated character: some of the character's
// submeshes laid into one render data with one Skin2 material.
//
// Two geometry paths. When the first pass of the chosen technique runs a
// vertex program, the submeshes are packed first-fit into bone patches of
// at most 74 bones, their vertices written once into the 28-byte skinned
// stream, and every frame only the palettes (3 rows of 4 floats a bone, in
// the engine's axes) are computed; each patch is one draw with its palette
// in "mPalette". Otherwise the character library skins the vertices on the
// processor every frame and the batch is one draw.
//
// Palettes come in two sets: collection writes the set the view's frame
// parity designates and drawing reads the other, so the render thread never
// reads a set being written.
//
// Batches are pooled (CharRenderDatasPool): up to 8 returned ones wait for
// reuse with their arrays.
#include <array>
#include <bitset>
#include <cstdint>
#include <set>
#include <vector>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_datas.h"

class CalCoreMesh;
class CalModel;

namespace orvix::engine {

class Character;

// Palette slots of one patch, and the bone ids the tables cover.
constexpr int32_t kPatchBones = 74;
constexpr int32_t kPatchBoneIds = 256;

// One submesh of the batch: the mesh's place in the model when the
// reference was made, the submesh, and the core mesh that identifies it.
struct SubmeshRef {
  int32_t mesh = 0;
  int32_t submesh = 0;
  CalCoreMesh* coreMesh = nullptr;
  bool operator==(const SubmeshRef& other) const = default;
};

struct BonePatch {
  std::array<int32_t, kPatchBones> slotToBone{};
  std::array<int32_t, kPatchBoneIds> boneToSlot{};
  int32_t boneCount = 0;
  int32_t firstIndex = 0;
  int32_t indexCount = 0;
  int32_t firstVertex = 0;
  int32_t vertexCount = 0;
  int32_t indexFill = 0;
  std::bitset<kPatchBoneIds> bones;
};

struct PatchPalette {
  int32_t boneCount = 0;
  // Row by row: slot i's rows at 12 * i.
  std::array<float, kPatchBones * 12> palette{};
  int32_t firstIndex = 0;
  int32_t indexCount = 0;
  int32_t firstVertex = 0;
  int32_t vertexCount = 0;
};

class CharRenderDatas : public RenderDatas {
 public:
  CharRenderDatas();
  ~CharRenderDatas() override;

  void bindOwner(Character* owner, bool twoSets);
  void reset();
  // Appends the reference unless an equal one is there; marks the list
  // changed either way.
  void addSubmesh(int32_t mesh, int32_t submesh, CalCoreMesh* coreMesh);
  // Replaces the list (the material stays) and marks it changed.
  void setSubmeshes(const std::vector<SubmeshRef>& list);
  void setMaterial(Skin2* material) { material_ = Skin2::Ref(material); }
  Skin2* getMaterial() const { return material_.get(); }

  // The material factories: each makes a new "Skin2", makes it the batch's
  // material and calls its script function with the load table's "node"
  // (the owner) and "skin2" (the material); a material still of type 0
  // becomes 6. A missing function changes nothing.
  void CreateSkinNormal(const char* texture);
  void CreateSkinTexmap(const char* texMap);
  void CreateSkinEffect(const char* texture0, const char* texture1, int32_t type);
  void createSkin2_CharacterCvEx(const char* texture0, const char* texture1, const char* texture2,
                                 bool flag);

  // The collector's call with the chosen technique: the vertex-program path
  // when its first pass has a vertex program, else the processor path.
  // Always true.
  bool prepare(Technique2* technique);
  bool setTechnique(Technique2* technique) override { return prepare(technique); }
  // Draws with the pass: one draw per patch with its palette when the pass
  // runs a vertex program, else the whole batch.
  void renderRaw(orvix::glrender::IRenderDevice* device, Pass2* pass) override;
  // "mPalette": the first patch's rows of the drawing set.
  void setShaderConstants(orvix::glrender::IRenderDevice* device,
                          orvix::glrender::GPUProgram2* program,
                          orvix::glrender::GPUProgramConstant* constant) override;

  void setRebuildAll() { rebuildAll_ = true; }
  bool rebuildAll() const { return rebuildAll_; }
  bool submeshListChanged() const { return submeshListChanged_; }
  Character* owner() const { return owner_; }
  const std::vector<SubmeshRef>& submeshes() const { return submeshes_; }
  int32_t texCoordRequest() const { return texCoordRequest_; }
  void setTexCoordRequest(int32_t request) { texCoordRequest_ = request; }
  bool usesSkinnedStream() const { return skinned_; }
  int32_t patchCount() const { return patchCount_; }
  const BonePatch& patch(int32_t index) const { return patches_[static_cast<size_t>(index)]; }
  // The palettes of a set (0 or 1) and its count.
  const std::vector<PatchPalette>& palettes(int set) const { return palettes_[set & 1]; }
  int32_t paletteCount(int set) const { return paletteCounts_[set & 1]; }
  // The set prepare writes in this frame, and the one drawing reads.
  static int writeSet();
  static int drawSet() { return 1 - writeSet(); }
  // The stages of the tangent and binormal sets when built, else -1.
  int32_t tangentStage() const { return tangentStage_; }

 private:
  struct SubmeshRecord;

  void switchToSkinned();
  void switchToPlain();
  // Switches the tangent and binormal sets off and empties them.
  void dropTangentSets();
  void buildSkinnedGeometry(bool tangents, bool force);
  void buildProcessorGeometry();
  void writePalettes();
  void callFactory(const char* label, const char* function, int argc, const char* const* texts,
                   const bool* flag);
  void setTexSet1(bool on, size_t vertices);
  // The model the owner draws, or null.
  CalModel* model() const;

  Character* owner_ = nullptr;
  std::vector<SubmeshRef> submeshes_;
  int32_t texCoordRequest_ = 0;
  std::vector<BonePatch> patches_;
  int32_t patchCount_ = 0;
  std::vector<PatchPalette> palettes_[2];
  int32_t paletteCounts_[2] = {0, 0};
  bool rebuildAll_ = false;
  bool submeshListChanged_ = false;
  Skin2::Ref material_;
  bool skinned_ = false;
  int32_t tangentStage_ = -1;
  // The processor path's skinned positions and normals, interleaved.
  std::vector<float> skinnedBuffer_;
};

// The process-wide pool of character batches.
class CharRenderDatasPool {
 public:
  static constexpr size_t kMaxFree = 8;
  static CharRenderDatasPool& instance();

  CharRenderDatas* acquire(Character* owner, bool twoSets);
  void release(CharRenderDatas* renderDatas);
  void clear();
  // "Character RenderDatasPool total %d, free %d \r\n" at Info level.
  void dump() const;
  size_t totalCount() const { return all_.size(); }
  size_t freeCount() const { return free_.size(); }

 private:
  CharRenderDatasPool() = default;
  ~CharRenderDatasPool();

  std::set<CharRenderDatas*> all_;
  std::vector<CharRenderDatas*> free_;
};

}  // namespace orvix::engine
