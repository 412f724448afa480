// Character batches: the processor path against the character library's
// own renderer, first-fit patch packing, the skinned stream, palettes by
// frame parity and the draws per patch on the recording device, and the
// pool.
#include "orvix/engine/character/char_render_datas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cal3d/bone.h"
#include "cal3d/model.h"
#include "cal3d/renderer.h"
#include "cal3d/skeleton.h"
#include "char_render_fixture.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/character/mixer_pose.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/render_config.h"
#include "support/recording_device.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// A technique whose first pass runs a vertex program with "mPalette" at
// register 8.
struct ProgramTechnique {
  // Register 8 comes back in the draw test, where the recorded commits start at 8.
  ProgramTechnique() {
    program.addConstantAsm("mPalette", 0, 8);
    pass = technique.addPass();
    pass->_vertexProgram = &program;
  }
  // Not made by the factory: the pass's reference does not own it.
  orvix::glrender::GPUProgram2 program;
  // Declared after the program and so destroyed before it: the pass never outlives the program it
  // points to.
  Technique2 technique;
  Pass2* pass = nullptr;
};

class CharBatches : public CharacterWorld {
 protected:
  // The cast is to a reference, so a renderer of another type throws std::bad_cast instead of
  // giving null. Needs a character, and is called afresh after each makeCharacter.
  CharacterRenderCommon& renderer() {
    return dynamic_cast<CharacterRenderCommon&>(*character_->getRenderer());
  }
};

// Passing no technique to prepare selects the processor path, whose vertices are compared with
// those the library skins for the same pose.
TEST_F(CharBatches, ProcessorPathWritesWhatTheLibrarySkins) {
  makeCharacter();
  for (const char* mesh : {"/fig/torso.cmf", "/fig/arm.cmf", "/fig/head.cmf"})
    ASSERT_TRUE(character_->attachMesh(mesh, 0)) << mesh;
  // Bends the arm away from the rest pose, so that skinning has an effect to compare.
  ASSERT_TRUE(character_->setBoneRotation("forearm", 0.0f, 0.0f, 0.7f));
  CalModel* model = character_->getModel();
  model->update(0.0f);
  renderer().distributeSubmeshes();
  ASSERT_EQ(renderer().batches().size(), 3u) << "one batch per material thread";

  // A second renderer made from the model's own, so selecting submeshes for the comparison doesn't
  // disturb the one under test.
  CalRenderer reference(model->getRenderer());
  // Counts along with the batches. This works because the slots 0, 1 and 2 follow the order in
  // which torso, arm and head were attached.
  int meshIndex = 0;
  for (const auto& [slot, batch] : renderer().batches()) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(batch->prepare(nullptr));
    EXPECT_FALSE(batch->usesSkinnedStream());
    ASSERT_EQ(batch->_positions.size(), 8u);
    // Eight vertices and 12 triangles per mesh, which gives 12 * 3 = 36 indices.
    EXPECT_EQ(batch->_primitiveCount, 12u);
    ASSERT_EQ(batch->_indices.size(), 36u);
    // The same vertices as the library's renderer gives for the submesh.
    ASSERT_TRUE(reference.beginRendering());
    ASSERT_TRUE(reference.selectMeshSubmesh(meshIndex++, 0));
    std::vector<float> vertices(3 * 8), normals(3 * 8);
    reference.getVertices(vertices.data());
    reference.getNormals(normals.data());
    reference.endRendering();
    // In the engine's axes: (x, y, z) of the library is (x, -z, y).
    for (size_t v = 0; v < 8; ++v) {
      // A library vertex (1, 2, 3) is expected as (1, 3, -2). The normals below take the same
      // turn.
      EXPECT_FLOAT_EQ(batch->_positions[v].x, vertices[3 * v]);
      EXPECT_FLOAT_EQ(batch->_positions[v].y, vertices[3 * v + 2]);
      EXPECT_FLOAT_EQ(batch->_positions[v].z, -vertices[3 * v + 1]);
      EXPECT_FLOAT_EQ(batch->_normals[v].y, normals[3 * v + 2]);
      EXPECT_FLOAT_EQ(batch->_normals[v].z, -normals[3 * v + 1]);
    }
    // Prepare has taken in the new submesh list, so the change is no longer pending.
    EXPECT_FALSE(batch->submeshListChanged());
  }
  // The arm's batch follows the pose on the next prepare; its indices stay.
  CharRenderDatas* arm = renderer().batches().at(1);
  // Kept as a copy, because the next prepare writes new values into the same array.
  const orvix::math::Vector3f before = arm->_positions[0];
  ASSERT_TRUE(character_->setBoneRotation("upperarm", 0.0f, 0.0f, -0.9f));
  model->update(0.0f);
  // Cleared by hand: if prepare wrote the faces again, the flag would be set once more and the
  // last check would fail.
  arm->_indexDirty = false;
  arm->prepare(nullptr);
  EXPECT_NE(arm->_positions[0].x, before.x);
  EXPECT_FALSE(arm->_indexDirty) << "faces are written only after a change";
}

// Detaching takes effect in steps: the renderer notes the change, distributeSubmeshes updates the
// batches, and the next prepare empties the arm's arrays. The batch object itself stays, so the
// pointer taken before the detach is still the one in slot 1.
TEST_F(CharBatches, DetachedMeshStopsResolving) {
  makeCharacter();
  ASSERT_TRUE(character_->attachMesh("/fig/torso.cmf", 0));
  ASSERT_TRUE(character_->attachMesh("/fig/arm.cmf", 0));
  renderer().distributeSubmeshes();
  CharRenderDatas* arm = renderer().batches().at(1);
  // Fills the batch first, so the zero further down is the result of the detach and not of a batch
  // that was never built.
  arm->prepare(nullptr);
  ASSERT_EQ(arm->_primitiveCount, 12u);
  ASSERT_TRUE(character_->detachMesh("/fig/arm.cmf"));
  EXPECT_TRUE(renderer().geometryChanged());
  renderer().distributeSubmeshes();
  ASSERT_EQ(renderer().batches().size(), 2u) << "batches stay while the renderer lives";
  EXPECT_EQ(renderer().batches().at(1), arm);
  arm->prepare(nullptr);
  EXPECT_EQ(arm->_primitiveCount, 0u) << "the detached mesh is no longer drawn";
  EXPECT_TRUE(arm->_positions.empty());
  EXPECT_TRUE(arm->_indices.empty());
}

// A range is (first bone, bone count), one per submesh: {35, 40} covers the bones 35 to 74. The
// bone counts are listed in patch order, and refused means that a submesh alone exceeds the limit
// of 74.
struct PatchCase {
  const char* name;
  std::vector<std::pair<int, int>> ranges;
  int patches;
  std::vector<int> boneCounts;
  bool refused;
};

// A submesh joins the first patch whose distinct bones stay within 74. {0, 40} and {30, 40} make
// 70 and share one; {0, 40} and {35, 40} make 75 and split. {10, 20} then goes back to patch 0,
// which already holds its bones. A refused submesh is left out and the others are still packed.
TEST_F(CharBatches, PatchesArePackedFirstFit) {
  writeChain(160);
  // clang-format off
  const PatchCase cases[] = {
      {"74 bones fit", {{0, 74}}, 1, {74}, false},
      {"75 bones are refused", {{0, 75}, {0, 3}}, 1, {3}, true},
      {"70 distinct share", {{0, 40}, {30, 40}}, 1, {70}, false},
      {"75 distinct split", {{0, 40}, {35, 40}}, 2, {40, 40}, false},
      {"first fit goes back", {{0, 40}, {35, 40}, {10, 20}}, 2, {40, 40}, false},
  };
  // clang-format on
  for (const PatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer difference is the index of the case, giving range_0.cmf, range_1.cmf and so on,
    // so no case meets the mesh file of another.
    const std::string file = std::string("range_") + std::to_string(&c - cases) + ".cmf";
    writeRangeMesh(file, c.ranges);
    makeCharacter("/fig/chain.csf");
    // Emptied for each case, since the check below also expects the refusal to be absent where all
    // submeshes fit.
    log_.clear();
    ASSERT_TRUE(character_->attachMesh("/fig/" + file, 0));
    renderer().distributeSubmeshes();
    CharRenderDatas* batch = renderer().batches().at(0);
    ProgramTechnique program;
    batch->prepare(&program.technique);
    EXPECT_TRUE(batch->usesSkinnedStream());
    ASSERT_EQ(batch->patchCount(), c.patches);
    // The patches must lie in the index list without gaps. Where the third range goes back to
    // patch 0, its indices have to come before those of patch 1.
    int32_t firstIndex = 0;
    for (int p = 0; p < c.patches; ++p) {
      EXPECT_EQ(batch->patch(p).boneCount, c.boneCounts[static_cast<size_t>(p)]) << p;
      EXPECT_EQ(batch->patch(p).firstIndex, firstIndex);
      firstIndex += batch->patch(p).indexCount;
      // Slots run over the bones in ascending order.
      for (int s = 1; s < batch->patch(p).boneCount; ++s)
        EXPECT_LT(batch->patch(p).slotToBone[static_cast<size_t>(s) - 1],
                  batch->patch(p).slotToBone[static_cast<size_t>(s)]);
    }
    // The patches together cover all indices, three per primitive, so no triangle is outside a
    // patch.
    EXPECT_EQ(batch->_primitiveCount * 3, static_cast<uint32_t>(firstIndex));
    EXPECT_EQ(log_.contains("超出限制 74"), c.refused);
    if (c.refused) EXPECT_TRUE(log_.contains("/fig/" + file));
    // The character goes before the pools are released, so it can't still be using pooled objects.
    character_.reset();
    Character::releasePools();
  }
}

// The ranges give one vertex per bone here: 6 and 3 from two.cmf, then 9 from three.cmf. Both
// meshes share batch 0 and one patch, so the vertex 6 + 3 = 9 is the first of three.cmf.
TEST_F(CharBatches, SkinnedStreamAndPalettesByFrameParity) {
  writeChain(100);
  writeRangeMesh("two.cmf", {{0, 6}, {50, 3}}, 1);
  writeRangeMesh("three.cmf", {{10, 9}}, 3);
  makeCharacter("/fig/chain.csf");
  ASSERT_TRUE(character_->attachMesh("/fig/two.cmf", 0));
  ASSERT_TRUE(character_->attachMesh("/fig/three.cmf", 0));
  renderer().distributeSubmeshes();
  CharRenderDatas* batch = renderer().batches().at(0);
  ProgramTechnique program;
  g_FrameParity = true;
  batch->prepare(&program.technique);
  ASSERT_EQ(batch->patchCount(), 1);
  ASSERT_EQ(batch->_weightedVertices.size(), 6u + 3u + 9u);

  // One influence: its weight, then zeros; its slot four times.
  const WeightedVertex& single = batch->_weightedVertices[1];
  EXPECT_FLOAT_EQ(single.weights[0], 1.0f);
  EXPECT_FLOAT_EQ(single.weights[1], 0.0f);
  EXPECT_FLOAT_EQ(single.weights[2], 0.0f);
  const BonePatch& patch = batch->patch(0);
  // Vertices store slots, not bone ids. The bones 0 to 5 take the slots 0 to 5, and as 6 to 9 are
  // unused, bone 10 gets slot 6.
  EXPECT_EQ(single.bones[0], patch.boneToSlot[1]);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(single.bones[k], single.bones[0]);
  // Three influences: three weights and three slots, the fourth the first's.
  const WeightedVertex& triple = batch->_weightedVertices[9];
  EXPECT_FLOAT_EQ(triple.weights[0], 0.8f);
  EXPECT_FLOAT_EQ(triple.weights[1], 0.1f);
  EXPECT_FLOAT_EQ(triple.weights[2], 0.1f);
  EXPECT_EQ(triple.bones[0], patch.boneToSlot[10]);
  EXPECT_EQ(triple.bones[1], patch.boneToSlot[11]);
  EXPECT_EQ(triple.bones[2], patch.boneToSlot[12]);
  EXPECT_EQ(triple.bones[3], triple.bones[0]);
  // Indices are relative to the patch's first vertex: the second mesh's
  // first face starts at its place in the stream.
  EXPECT_EQ(batch->_indices[9], 9);

  // The palette of the parity's set holds the bones in engine axes.
  EXPECT_EQ(CharRenderDatas::writeSet(), 0);
  // Parity true writes set 0 and leaves set 1 to be drawn, with one palette per patch.
  ASSERT_EQ(batch->paletteCount(0), 1);
  EXPECT_EQ(batch->paletteCount(1), 0) << "the drawing set is untouched";
  const PatchPalette& palette = batch->palettes(0)[0];
  EXPECT_EQ(palette.boneCount, patch.boneCount);
  CalBone* bone = character_->getModel()->getSkeleton()->getBone(patch.slotToBone[3]);
  const CalMatrix& r = bone->getTransformMatrix();
  const CalVector& t = bone->getTranslationBoneSpace();
  // A bone takes three rows of four floats, so slot 3 starts at float 36. The rows are the
  // library's x, z and negated y rows, each with its translation last: the same turn as for the
  // positions.
  const float* rows = palette.palette.data() + 12 * 3;
  const float expected[12] = {r.dxdx, r.dxdy, r.dxdz,  t.x,     r.dzdx,  r.dzdy,
                              r.dzdz, t.z,    -r.dydx, -r.dydy, -r.dydz, -t.y};
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(rows[i], expected[i]) << i;

  // Nothing changed: the stream is not rebuilt, the palette is rewritten.
  batch->_positionDirty = false;
  // Switches the writing to set 1. The cleared flag must stay down while that set still gets its
  // palette.
  g_FrameParity = false;
  batch->prepare(&program.technique);
  EXPECT_FALSE(batch->_positionDirty);
  EXPECT_EQ(batch->paletteCount(1), 1);
}

// Follows the two palette sets over two frames: a frame draws the set that the frame before it
// wrote.
TEST_F(CharBatches, EachPatchIsOneDrawWithItsPalette) {
  writeChain(160);
  writeRangeMesh("split.cmf", {{0, 40}, {35, 40}});
  makeCharacter("/fig/chain.csf");
  ASSERT_TRUE(character_->attachMesh("/fig/split.cmf", 0));
  renderer().distributeSubmeshes();
  CharRenderDatas* batch = renderer().batches().at(0);
  ProgramTechnique program;
  // The constant buffer takes its size from the configuration at first use.
  orvix::glrender::RenderConfig* config = orvix::glrender::GetRenderConfig();
  const uint32_t constants = config->maxVertexConstants;
  // A patch of 40 bones needs 40 * 3 = 120 constants from register 8 on, so 8 to 127, which fits
  // into 256. The old value is put back at the end, as the configuration is shared.
  config->maxVertexConstants = 256;
  RecordingDevice device;
  g_FrameParity = true;
  batch->prepare(&program.technique);
  batch->update(&device);
  // Drops what update recorded, so the comparison sees the calls of renderRaw alone.
  device.calls.clear();
  batch->renderRaw(&device, program.pass);
  EXPECT_TRUE(device.calls.empty()) << "the first frame's drawing set is empty";

  // Parity false writes set 1; turning it back to true before the draw makes set 1 the one that is
  // read.
  g_FrameParity = false;
  batch->prepare(&program.technique);
  batch->update(&device);
  device.calls.clear();
  g_FrameParity = true;  // the next frame draws what the last one wrote
  batch->renderRaw(&device, program.pass);
  // Per patch, a commit of 120 constants from register 8 and then a draw of 14 triangles. The
  // second starts at index 42 and also needs the base vertex 42, because indices count from the
  // patch's first vertex.
  const std::vector<std::string> expected = {
      "Commit 0 8 120",
      "RenderStreamsIndexedRaw i1 2 14 0 base 0 vertices 42",
      "Commit 0 8 120",
      "RenderStreamsIndexedRaw i1 2 14 42 base 42 vertices 42",
  };
  EXPECT_EQ(device.calls, expected);

  // Without a program the batch is one draw.
  device.calls.clear();
  // A pass without a vertex program needs no palette: both patches go out together as 14 + 14 = 28
  // triangles from index 0, with no commit.
  Pass2 plain;
  batch->renderRaw(&device, &plain);
  ASSERT_EQ(device.calls.size(), 1u);
  EXPECT_EQ(device.calls[0], "RenderStreamsIndexedRaw i1 2 28 0");
  config->maxVertexConstants = constants;
}

TEST_F(CharBatches, ThePoolKeepsEightFree) {
  CharRenderDatasPool& pool = CharRenderDatasPool::instance();
  // The pool is one shared object, so leftovers of earlier tests would upset the counts.
  pool.clear();
  std::vector<CharRenderDatas*> taken;
  // The flag is true for the first object alone, which gives it a texture coordinate request of 2.
  for (int i = 0; i < 10; ++i) taken.push_back(pool.acquire(nullptr, i == 0));
  EXPECT_EQ(taken[0]->texCoordRequest(), 2);
  EXPECT_EQ(pool.totalCount(), 10u);
  // Lives on the stack. If the pool took it in, it would later hand out or destroy an object that
  // isn't its own.
  CharRenderDatas stranger;
  pool.release(&stranger);
  EXPECT_EQ(pool.freeCount(), 0u) << "an object the pool did not make";
  // The first eight are kept and the last two destroyed, so taken[8] and taken[9] must not be used
  // after this loop.
  for (CharRenderDatas* renderDatas : taken) pool.release(renderDatas);
  EXPECT_EQ(pool.freeCount(), 8u);
  EXPECT_EQ(pool.totalCount(), 8u) << "the ninth and tenth are destroyed";
  CharRenderDatas* again = pool.acquire(nullptr, false);
  EXPECT_EQ(again, taken[0]) << "the first free one is reused";
  // Acquire sets the request anew: the object was released with 2 and comes back with 0.
  EXPECT_EQ(again->texCoordRequest(), 0);
  log_.clear();
  pool.dump();
  EXPECT_TRUE(log_.contains("Character RenderDatasPool total 8, free 7"));
  // One object is still handed out here, yet the total falls to 0, so the pointer must not be used
  // after the clear.
  pool.clear();
  EXPECT_EQ(pool.totalCount(), 0u);
}

}  // namespace
}  // namespace orvix::test
