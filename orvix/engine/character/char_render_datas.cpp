// Character batches: construction, the pool, the material factories,
// palettes and drawing. The geometry of both paths is in
// char_render_geometry.cpp.
#include "orvix/engine/character/char_render_datas.h"

#include <luabind/luabind.hpp>

#include <algorithm>

#include "cal3d/bone.h"
#include "cal3d/model.h"
#include "cal3d/skeleton.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/engine/prepare_load.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;

CharRenderDatas::CharRenderDatas() {
  _indexed = true;
  _usage = 1;
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  // A technique name other than "default" starts the batch on the skinned path; a null name starts
  // it on the plain one. prepare can still switch it later.
  const char* name = Skin2Config::getInstance().GetTechName(6);
  skinned_ = name != nullptr && std::string(name) != "default";
  // The position flag has to agree with skinned_; switchToSkinned and switchToPlain change both
  // together.
  _streamFlags = (skinned_ ? kWeightedFlag : kPositionFlag) | kNormalFlag | stageBits(0, 2);
}

CharRenderDatas::~CharRenderDatas() = default;

CalModel* CharRenderDatas::model() const {
  return owner_ != nullptr ? owner_->getModel() : nullptr;
}

// Switching off touches stage 1 only when it holds a two-component set. With one texture set the
// tangents live in stage 1 with three components, and those must stay.
void CharRenderDatas::setTexSet1(bool on, size_t vertices) {
  if (on) {
    _texCoordSize[1] = 2;
    _streamFlags = (_streamFlags & ~stageMask(1)) | stageBits(1, 2);
    _texCoords2[1].resize(vertices);
    _texCoordDirty[1] = true;
  } else if ((_streamFlags & stageMask(1)) == stageBits(1, 2)) {
    _streamFlags &= ~stageMask(1);
    _texCoords2[1].clear();
    _texCoordDirty[1] = true;
  }
}

void CharRenderDatas::bindOwner(Character* owner, bool twoSets) {
  owner_ = owner;
  _pNode = owner;
  _primitiveCount = 0;
  const size_t vertices = skinned_ ? _weightedVertices.size() : _positions.size();
  // 2 demands a second texture set; 0 lets buildSkinnedGeometry decide from the submeshes.
  texCoordRequest_ = twoSets ? 2 : 0;
  setTexSet1(twoSets, vertices);
}

// Clears counts, lists and the material but leaves the stream vectors, whose storage the next
// owner can reuse. Both palette counts go to 0, so renderRaw finds no patch of the former owner in
// either set.
void CharRenderDatas::reset() {
  patchCount_ = 0;
  paletteCounts_[0] = paletteCounts_[1] = 0;
  submeshes_.clear();
  rebuildAll_ = false;
  submeshListChanged_ = false;
  _primitiveCount = 0;
  material_.reset();
}

void CharRenderDatas::addSubmesh(int32_t mesh, int32_t submesh, CalCoreMesh* coreMesh) {
  const SubmeshRef ref{mesh, submesh, coreMesh};
  if (std::find(submeshes_.begin(), submeshes_.end(), ref) == submeshes_.end())
    submeshes_.push_back(ref);
  // Set for a duplicate too, so adding a known submesh still causes a rebuild.
  submeshListChanged_ = true;
}

void CharRenderDatas::setSubmeshes(const std::vector<SubmeshRef>& list) {
  submeshes_ = list;
  submeshListChanged_ = true;
}

// The target set flips with the frame parity, so the palettes of one parity are not overwritten
// while the other is being written.
int CharRenderDatas::writeSet() { return g_FrameParity ? 0 : 1; }

// Chooses the path by the first pass: without a vertex program the processor skins the vertices,
// otherwise the streams are built for the program. The palettes are written on each call, since
// bones move while the streams stay the same.
bool CharRenderDatas::prepare(Technique2* technique) {
  Pass2* first = technique != nullptr ? technique->getPass(0) : nullptr;
  if (first == nullptr || !first->_vertexProgram) {
    buildProcessorGeometry();
    return true;
  }
  const bool tangents = technique->_bEnableTangents;
  // Plain streams must be rebuilt in the skinned layout, and so must streams without tangents once
  // the technique asks for them. Otherwise buildSkinnedGeometry returns early unless the submesh
  // list changed.
  const bool force = !skinned_ || (tangents && tangentStage_ < 0);
  buildSkinnedGeometry(tangents, force);
  writePalettes();
  return true;
}

void CharRenderDatas::writePalettes() {
  const int set = writeSet();
  std::vector<PatchPalette>& palettes = palettes_[set];
  paletteCounts_[set] = patchCount_;
  // The vector grows but does not shrink; paletteCounts_ tells how many entries are valid.
  if (palettes.size() < static_cast<size_t>(patchCount_))
    palettes.resize(static_cast<size_t>(patchCount_));
  CalModel* calModel = model();
  CalSkeleton* skeleton = calModel != nullptr ? calModel->getSkeleton() : nullptr;
  const int boneTotal =
      skeleton != nullptr ? static_cast<int>(skeleton->getVectorBone().size()) : 0;
  for (int32_t p = 0; p < patchCount_; ++p) {
    const BonePatch& patch = patches_[static_cast<size_t>(p)];
    PatchPalette& out = palettes[static_cast<size_t>(p)];
    // The ranges are copied next to the matrices because patches_ may be rebuilt before this set
    // is drawn.
    out.boneCount = patch.boneCount;
    out.firstIndex = patch.firstIndex;
    out.indexCount = patch.indexCount;
    out.firstVertex = patch.firstVertex;
    out.vertexCount = patch.vertexCount;
    for (int32_t i = 0; i < patch.boneCount; ++i) {
      // Three rows of four floats per slot, so slot 2 starts at float 24.
      float* rows = out.palette.data() + 12 * i;
      const int32_t boneId = patch.slotToBone[static_cast<size_t>(i)];
      // Without a model or skeleton boneTotal is 0 and each slot gets identity rows.
      if (boneId < 0 || boneId >= boneTotal) {
        std::fill(rows, rows + 12, 0.0f);
        rows[0] = rows[5] = rows[10] = 1.0f;
        continue;
      }
      CalBone* bone = skeleton->getVectorBone()[static_cast<size_t>(boneId)];
      const CalMatrix& r = bone->getTransformMatrix();
      const CalVector& t = bone->getTranslationBoneSpace();
      // The rows come in the order x, z, negated y, which turns the library's axes into the
      // engine's within the matrix. A translation of (1, 2, 3) gives the last column 1, 3, -2.
      const float values[12] = {r.dxdx, r.dxdy, r.dxdz,  t.x,     r.dzdx,  r.dzdy,
                                r.dzdz, t.z,    -r.dydx, -r.dydy, -r.dydz, -t.y};
      std::copy(values, values + 12, rows);
    }
  }
}

namespace {

const glrender::GPUProgramConstant* paletteConstant(Pass2* pass) {
  if (pass == nullptr || !pass->_vertexProgram) return nullptr;
  return pass->_vertexProgram->getConstant("mPalette");
}

}  // namespace

// Draws patch by patch from the palette set chosen by drawSet. Without a vertex program the
// positions are already skinned and the base class draws them in one go.
void CharRenderDatas::renderRaw(IRenderDevice* device, Pass2* pass) {
  if (device == nullptr) return;
  if (pass == nullptr || !pass->_vertexProgram) {
    RenderDatas::renderRaw(device, pass);
    return;
  }
  if (_indexArray == nullptr) return;
  const int set = drawSet();
  const glrender::GPUProgramConstant* constant = paletteConstant(pass);
  const int32_t indexTotal = static_cast<int32_t>(_indices.size());
  const int32_t vertexTotal = static_cast<int32_t>(_weightedVertices.size());
  for (int32_t p = 0; p < paletteCounts_[set]; ++p) {
    const PatchPalette& palette = palettes_[set][static_cast<size_t>(p)];
    // The drawn set was computed a frame earlier: a patch that no longer
    // lies inside the streams is not drawn.
    if (palette.indexCount < 3 || palette.firstIndex + palette.indexCount > indexTotal ||
        palette.firstVertex + palette.vertexCount > vertexTotal)
      continue;
    // Every patch gives its own palette, the first one too: the queue's
    // pass does not fill per-batch constants before the draw.
    if (constant != nullptr && palette.boneCount > 0) {
      // Each bone takes three four-float registers, so 20 bones send 60. The commit has to come
      // before the draw that uses them.
      device->SetShaderConstantF(0, constant->registerIndex, palette.palette.data(),
                                 3 * palette.boneCount);
      device->CommitShaderConstants(0);
    }
    // The indices are stored relative to the patch's first vertex, so firstVertex must go with the
    // draw.
    device->RenderStreamsIndexed(_indexArray, orvix::glrender::PRIMITIVE_TRIANGLES,
                                 palette.indexCount / 3, palette.firstIndex, palette.firstVertex,
                                 palette.vertexCount);
  }
}

// Supplies the first patch's palette when asked for "mPalette" and ignores other constants;
// renderRaw sends the palette of each patch itself.
void CharRenderDatas::setShaderConstants(IRenderDevice* device, glrender::GPUProgram2* program,
                                         glrender::GPUProgramConstant* constant) {
  if (device == nullptr || program == nullptr || constant == nullptr) return;
  if (constant->name != "mPalette") return;
  const int set = drawSet();
  if (paletteCounts_[set] < 1) return;
  const PatchPalette& palette = palettes_[set][0];
  if (palette.boneCount < 1) return;
  device->SetShaderConstantF(program->type == 0 ? 0 : 1, constant->registerIndex,
                             palette.palette.data(), 3 * palette.boneCount);
}

// Creates a material, hands it to a global script function through the table from PrepareLoad, and
// keeps it in material_. A missing function leaves the old material in place. texts must hold argc
// entries, and three for an argc other than 1 or 2.
void CharRenderDatas::callFactory(const char* label, const char* function, int argc,
                                  const char* const* texts, const bool* flag) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    luabind::object factory = luabind::globals(L)[function];
    if (luabind::type(factory) != LUA_TFUNCTION) return;
    Skin2::Ref made(q5Kernel_CreateObject("Skin2"));
    // Assigned before the test, so a failed creation also releases the old material.
    material_ = made;
    if (!made) return;
    luabind::object load = PrepareLoad();
    if (!load.is_valid()) return;
    if (owner_ != nullptr) load["node"] = static_cast<orvix::kernel::q5Object*>(owner_);
    // A plain pointer: the reference type has no script form here, and
    // material_ keeps the material alive through the call.
    load["skin2"] = made.get();
    auto text = [L](const char* value) {
      return value != nullptr ? luabind::object(L, value) : luabind::object();
    };
    switch (argc) {
      case 1: factory(text(texts[0])); break;
      case 2: factory(text(texts[0]), text(texts[1])); break;
      default:
        factory(text(texts[0]), text(texts[1]), text(texts[2]), flag != nullptr && *flag);
        break;
    }
    // The table held plain pointers, so they are taken out once the factory returns; later scripts
    // must not find this material or node there.
    load["skin2"] = luabind::object();
    load["node"] = luabind::object();
  });
  // A type that the script has set stays; just 0 is replaced.
  if (material_ && material_->_nType == 0) material_->_nType = 6;
}

void CharRenderDatas::CreateSkinNormal(const char* texture) {
  const char* texts[] = {texture};
  callFactory("CharRenderDatas::CreateSkinNormal", "createSkin2_CharacterNormal", 1, texts,
              nullptr);
}

void CharRenderDatas::CreateSkinTexmap(const char* texMap) {
  const char* texts[] = {texMap};
  callFactory("CharRenderDatas::CreateSkinTexmap", "createSkin2_CharacterTexmap", 1, texts,
              nullptr);
}

void CharRenderDatas::CreateSkinEffect(const char* texture0, const char* texture1, int32_t type) {
  // Checked before the factory runs, so an invalid type keeps the current material.
  if (type != 0 && type != 1) {
    orvix::kernel::LogError("[CreateSkinEffect] Invalid nType = %d.!", type);
    return;
  }
  const char* texts[] = {texture0, texture1};
  callFactory(
      "CharRenderDatas::CreateSkinEffect",
      type == 0 ? "createSkin2_CharacterEffectFlow" : "createSkin2_CharacterEffectNormalMap", 2,
      texts, nullptr);
}

void CharRenderDatas::createSkin2_CharacterCvEx(const char* texture0, const char* texture1,
                                                const char* texture2, bool flag) {
  const char* texts[] = {texture0, texture1, texture2};
  callFactory("CharRenderDatas::createSkin2_CharacterCvEx", "createSkin2_CharacterCvEx", 3, texts,
              &flag);
}

CharRenderDatasPool& CharRenderDatasPool::instance() {
  static CharRenderDatasPool pool;
  return pool;
}

// Deletes the batches still in use as well, so none may be touched after the pool is gone.
CharRenderDatasPool::~CharRenderDatasPool() { clear(); }

// Reuses the batch that has been free the longest, or makes a new one. all_ owns both free and
// used batches; free_ merely lists those ready for use.
CharRenderDatas* CharRenderDatasPool::acquire(Character* owner, bool twoSets) {
  CharRenderDatas* renderDatas = nullptr;
  if (!free_.empty()) {
    renderDatas = free_.front();
    free_.erase(free_.begin());
  } else {
    renderDatas = new CharRenderDatas();
    all_.insert(renderDatas);
  }
  renderDatas->bindOwner(owner, twoSets);
  return renderDatas;
}

void CharRenderDatasPool::release(CharRenderDatas* renderDatas) {
  // Looked up by address before anything is read through the pointer, so an unknown or already
  // deleted batch is ignored. The next test stops a double release from listing it twice.
  if (renderDatas == nullptr || all_.count(renderDatas) == 0) return;
  if (std::find(free_.begin(), free_.end(), renderDatas) != free_.end()) return;
  renderDatas->reset();
  if (free_.size() >= kMaxFree) {
    // Has to leave all_ before the delete, or clear would delete it a second time.
    all_.erase(renderDatas);
    delete renderDatas;
    return;
  }
  free_.push_back(renderDatas);
  // Cuts the link to the character and drops the second texture set, so a waiting batch does not
  // point at an owner that may go away.
  renderDatas->bindOwner(nullptr, false);
  renderDatas->_pNode = nullptr;
}

void CharRenderDatasPool::clear() {
  for (CharRenderDatas* renderDatas : all_) delete renderDatas;
  all_.clear();
  free_.clear();
}

void CharRenderDatasPool::dump() const {
  // The difference is the number in use: total 12 and free 5 mean 7 handed out.
  orvix::kernel::LogInfo("Character RenderDatasPool total %d, free %d \r\n",
                         static_cast<int>(all_.size()), static_cast<int>(free_.size()));
}

}  // namespace orvix::engine
