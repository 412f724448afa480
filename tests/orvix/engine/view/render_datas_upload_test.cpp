// Uploads of render data to the recording device: arrays made at the first
// update and written only when dirty, re-created when too small or of
// another element size, restored and written again after a lost device,
// the stage loop's stop, and the empty batch.
#include <cstring>

#include "render_datas_fixture.h"

namespace orvix::test {
namespace {

using UploadTest = RenderDatasTest;
using Calls = std::vector<std::string>;

TEST_F(UploadTest, TheFirstUpdateMakesAndWritesEveryStreamInOrder) {
  RenderDatas data;
  fillQuad(data);
  data.addNormal(0, 0, 1);
  // One normal was added above and three more follow, to match the four positions; a shorter
  // stream would cut the draw.
  data.addNormals(nullptr, 3);
  data._texCoordSize[1] = 3;
  data._texCoords3[1].assign(4, Vector3f(0.5f, 0.25f, 1));
  data._streamFlags |= RenderDatas::kNormalFlag | RenderDatas::stageBits(1, 3);
  data._usage = 1;
  take();
  data.update(device);
  // Indices go first, then the vertex streams from positions to stages. Each array is written
  // right after it is made, with element size times count: 4 × 12 = 48 bytes for positions, 4 × 8
  // = 32 for two-component coordinates.
  EXPECT_EQ(take(), (Calls{"AllocIndexArray 1 6 -> i1", "UpdateData i1 12",
                           "AllocVertexArray 0x1 1 4 -> v2", "UpdateData v2 48",
                           "AllocVertexArray 0x2 1 4 -> v3", "UpdateData v3 48",
                           "AllocVertexArray 0x4 1 4 -> v4", "UpdateData v4 16",
                           "AllocVertexArray 0x80000000 1 4 -> v5", "UpdateData v5 32",
                           "AllocVertexArray 0x30000000 1 4 -> v6", "UpdateData v6 48"}));
  EXPECT_TRUE(data._ready);
  EXPECT_EQ(data._drawPrimitiveCount, 2u);
  EXPECT_EQ(data._drawPrimitiveType, 2);
  // The device holds the bytes of the arrays.
  const RecordedVertexArray* positions = device->vertexArray("v2");
  ASSERT_NE(positions, nullptr);
  EXPECT_EQ(std::memcmp(positions->bytes.data(), data._positions.data(), 48), 0);
  const RecordedIndexArray* indices = device->indexArray("i1");
  ASSERT_NE(indices, nullptr);
  EXPECT_EQ(indices->indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  // Stage 1 has three float components, so its elements are 12 bytes; at two components they would
  // be 8.
  EXPECT_EQ(device->vertexArray("v6")->GetVertexSize(), 12u);

  // Static data: the next frames write nothing.
  data.update(device);
  EXPECT_EQ(take(), Calls{});
}

TEST_F(UploadTest, AppendingPositionsWritesThemAgainInALargerArray) {
  RenderDatas data;
  fillQuad(data);
  data.update(device);
  take();
  data.addPosition(2, 2, 0);
  // An append clears the ready mark, which tells the next update that there is work to do.
  EXPECT_FALSE(data._ready);
  data.update(device);
  // Array v2 had room for four positions, so it is freed before one for five is made (5 × 12 = 60
  // bytes). Indices, colours and coordinates are unchanged and not written again.
  EXPECT_EQ(take(),
            (Calls{"FreeVertexArray v2", "AllocVertexArray 0x1 0 5 -> v5", "UpdateData v5 60"}));
  // Edited in place: the same array, written again, and the box follows.
  data.mutablePositions()[4] = Vector3f(3, 3, 0);
  data.update(device);
  EXPECT_EQ(take(), (Calls{"UpdateData v5 60"}));
  Vector3f center;
  Vector3f half;
  data.getBoundingBox(center, half);
  // The moved vertex (3, 3, 0) stretches the box to 0..3 on x and y, so centre and half size are
  // both 1.5 there.
  EXPECT_FLOAT_EQ(center.x, 1.5f);
  EXPECT_FLOAT_EQ(half.y, 1.5f);
  // Fewer positions fit the array that is there.
  data.clearPositions();
  data.addPosition(0, 0, 0);
  data.addPosition(1, 0, 0);
  data.addPosition(0, 1, 0);
  data.update(device);
  // Three positions need 36 of the 60 bytes in v5, so the array is neither freed nor made smaller.
  EXPECT_EQ(take(), (Calls{"UpdateData v5 36"}));
}

TEST_F(UploadTest, LostArraysAreRestoredAndWrittenAgain) {
  RenderDatas data;
  fillQuad(data);
  data.update(device);
  take();
  device->indexArray("i1")->lost = true;
  device->vertexArray("v2")->lost = true;
  // The colour array v3 is left intact to show that each array is checked for itself: it is
  // missing from the calls below.
  device->vertexArray("v4")->lost = true;
  data.update(device);
  // Nothing was marked dirty here. A restored array has to be filled again from the kept data, so
  // the loss alone leads to each write.
  EXPECT_EQ(take(), (Calls{"Restore i1", "UpdateData i1 12", "Restore v2", "UpdateData v2 48",
                           "Restore v4", "UpdateData v4 32"}));
  EXPECT_FALSE(device->vertexArray("v2")->lost);
  data.update(device);
  EXPECT_EQ(take(), Calls{});
}

TEST_F(UploadTest, AStageWhoseBitsDoNotMatchItsSizeEndsTheStageLoop) {
  RenderDatas data;
  fillQuad(data);
  data._texCoords2[1].assign(4, Vector2f(0, 0));
  // Stage 0 claims three components but holds two; stage 1 is fine.
  data._streamFlags =
      RenderDatas::kPositionFlag | RenderDatas::stageBits(0, 3) | RenderDatas::stageBits(1, 2);
  data._indexed = false;
  data.update(device);
  // The loop ends at stage 0 instead of skipping it, so stage 1 gets no array although it holds
  // data. The colours are left out as well, because their flag is not set.
  EXPECT_EQ(take(), (Calls{"AllocVertexArray 0x1 0 4 -> v1", "UpdateData v1 48"}));
  EXPECT_EQ(data._texCoordArray[0], nullptr);
  EXPECT_EQ(data._texCoordArray[1], nullptr);
}

TEST_F(UploadTest, SwitchingAStageFromTwoToThreeComponentsMakesItsArrayAnew) {
  RenderDatas data;
  fillQuad(data);
  data._indexed = false;
  data.update(device);
  take();
  // Component size, matching vector and stage bits have to change together; if they disagree, the
  // stage loop stops at this stage and uploads nothing for it.
  data._texCoordSize[0] = 3;
  data._texCoords3[0].assign(4, Vector3f(1, 2, 3));
  // Clears both bits of the stage before setting the new count, so that no bit of the old one is
  // left in the field.
  data._streamFlags =
      (data._streamFlags & ~RenderDatas::stageMask(0)) | RenderDatas::stageBits(0, 3);
  data.update(device);
  // Elements grow from 8 to 12 bytes, so v3 cannot be reused although the number of vertices is
  // still four.
  EXPECT_EQ(take(), (Calls{"FreeVertexArray v3", "AllocVertexArray 0xC0000000 0 4 -> v4",
                           "UpdateData v4 48"}));
}

TEST_F(UploadTest, SkinnedVerticesGoToThePositionArray) {
  RenderDatas data;
  data.mutableWeightedVertices().resize(3);
  data._streamFlags = RenderDatas::kWeightedFlag;
  data._primitiveCount = 1;
  data.update(device);
  // A skinned vertex takes 28 bytes, so three of them make 84. The array is made under the skinned
  // flag 0x20 and not under 0x1.
  EXPECT_EQ(take(), (Calls{"AllocVertexArray 0x20 0 3 -> v1", "UpdateData v1 84"}));
  EXPECT_EQ(data.getVertexCount(), 3u);
  EXPECT_EQ(data._drawPrimitiveCount, 1u);
}

TEST_F(UploadTest, ABatchWithoutVerticesDrawsNothing) {
  RenderDatas data;
  data._primitiveCount = 4;
  // Starts from a leftover count, so that the zero below must come from update and not from the
  // default.
  data._drawPrimitiveCount = 4;
  data.update(device);
  EXPECT_EQ(data._drawPrimitiveCount, 0u);
  data.render(device);
  data.renderRaw(device, nullptr);
  EXPECT_EQ(take(), Calls{});
}

TEST_F(UploadTest, ADeviceWithoutArraysLeavesNothingToDraw) {
  device->refuseArrays = true;
  RenderDatas data;
  fillQuad(data);
  data.update(device);
  EXPECT_EQ(data._indexArray, nullptr);
  EXPECT_EQ(data._positionArray, nullptr);
  // The failure to make arrays shows as a draw count of zero, which makes render and renderRaw
  // return without a device call.
  EXPECT_EQ(data._drawPrimitiveCount, 0u);
  take();
  data.render(device);
  data.renderRaw(device, nullptr);
  EXPECT_EQ(take(), Calls{});
  // Once the device makes arrays, the next update writes everything.
  device->refuseArrays = false;
  data.update(device);
  // Four arrays (indices, positions, colours, coordinates) with one call to make and one to write
  // each. The refused update must have left the streams marked as unwritten.
  EXPECT_EQ(take().size(), 8u);
  EXPECT_EQ(data._drawPrimitiveCount, 2u);
}

TEST_F(UploadTest, ReleaseAndDestroyGiveTheArraysBackThroughTheNamedDevice) {
  RenderDatas data;
  fillQuad(data);
  data.update(device);
  take();
  data.releaseBuffers();
  // The render data get no device here; the arrays go back through the one published as
  // "$RenderDevice", indices first and then the vertex arrays in upload order.
  EXPECT_EQ(take(), (Calls{"FreeIndexArray i1", "FreeVertexArray v2", "FreeVertexArray v3",
                           "FreeVertexArray v4"}));
  EXPECT_FALSE(data._ready);
  EXPECT_EQ(data._positionArray, nullptr);
  // The data stay; the next update makes new arrays.
  data.update(device);
  EXPECT_EQ(take().size(), 8u);
  // Unlike releaseBuffers this drops the data too: four arrays are freed, and flags, indices,
  // counts and the indexed mark are reset.
  data.destroyData();
  EXPECT_EQ(take().size(), 4u);
  EXPECT_EQ(data._streamFlags, 0u);
  EXPECT_EQ(data.getVertexCount(), 0u);
  EXPECT_TRUE(data._indices.empty());
  EXPECT_EQ(data._primitiveCount, 0u);
  EXPECT_FALSE(data._indexed);
}

TEST_F(UploadTest, HandedInArraysAreForgottenNotReleased) {
  RenderDatas owner;
  fillQuad(owner);
  owner.update(device);
  RenderDatas borrower;
  borrower._positionArray = owner._positionArray;
  // Says that the array belongs to someone else. Without it the release below would free v2 while
  // the owner still uses it.
  borrower._externalBuffers = 1;
  take();
  borrower.releaseBuffers();
  EXPECT_EQ(take(), Calls{});
  EXPECT_EQ(borrower._positionArray, nullptr);
  // The borrowed mark is reset together with the pointers.
  EXPECT_EQ(borrower._externalBuffers, 0);
  EXPECT_NE(device->vertexArray("v2"), nullptr);
}

}  // namespace
}  // namespace orvix::test
