// The recording device's arrays and queries as the layers above the device
// see them: arrays that keep their bytes and record their updates, queries
// that answer from the test's script, and a device that has neither.
#include <gtest/gtest.h>

#include "support/recording_device.h"

namespace orvix::test {
namespace {

using ScriptedCalls = std::vector<std::string>;

TEST(RecordingDeviceScript, ArraysKeepTheirBytesAndTheirUpdates) {
  RecordingDevice device;
  // Position and colour make a vertex of 12 + 4 = 16 bytes, so two vertices take 32. The log shows
  // the stream bits as 0x5, the usage as 1 and the count as 2.
  IVertexArray* array = device.AllocVertexArray(STREAM_POSITION | STREAM_COLOR0, BUFFER_DYNAMIC, 2);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->GetVertexSize(), 16u);
  EXPECT_EQ(array->GetSize(), 32u);
  const uint8_t bytes[40] = {1, 2, 3};
  EXPECT_TRUE(array->UpdateData(bytes, 40));  // cut to the array's 32 bytes
  auto* recorded = device.vertexArray("v1");
  EXPECT_EQ(recorded->bytes[2], 3);
  // The log of updates keeps the size that was asked for, 40, although just 32 bytes were stored.
  EXPECT_EQ(recorded->updates, (std::vector<uint32_t>{40}));
  EXPECT_EQ(array->GetDataPointer(STREAM_COLOR0), recorded->bytes.data() + 12);
  // A stream the array was not made with yields the marker kNoCommonBit and not null, so callers
  // have to compare with that value.
  EXPECT_EQ(array->GetDataPointer(STREAM_NORMAL), kNoCommonBit);
  IIndexArray* indices = device.AllocIndexArray(BUFFER_STATIC, 3);
  const uint16_t three[3] = {7, 8, 9};
  indices->UpdateData(three, 6);
  // Vertex and index arrays draw their numbers from one counter, so the first index array after v1
  // is i2.
  EXPECT_EQ(device.indexArray("i2")->indices[2], 9);
  device.FreeVertexArray(array);
  device.FreeIndexArray(indices);
  EXPECT_EQ(device.vertexArray("v1"), nullptr);
  // Size and pointer lookups leave no line here; allocations, updates and frees do, in call order.
  EXPECT_EQ(device.calls, (ScriptedCalls{"AllocVertexArray 0x5 1 2 -> v1", "UpdateData v1 40",
                                         "AllocIndexArray 0 3 -> i2", "UpdateData i2 6",
                                         "FreeVertexArray v1", "FreeIndexArray i2"}));
}

TEST(RecordingDeviceScript, QueriesAnswerFromTheirScript) {
  RecordingDevice device;
  // An entry is {pending, pixels}, and a Poll or GetResult uses up one. The three entries serve
  // the first two Polls and the GetResult.
  device.queryScript = {{true, 0}, {false, 0}, {false, 25}};
  IHardwareOccludeQuery* query = device.CreateOcclusionQuery();
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->GetDevice(), &device);
  query->Begin();
  query->End();
  uint32_t pixels = 0;
  EXPECT_TRUE(query->Poll(&pixels));  // still pending
  // A pending answer overwrites the 0 in pixels with the unknown marker, so 0 can be told from a
  // real count of no pixels.
  EXPECT_EQ(pixels, IHardwareOccludeQuery::kUnknownPixels);
  EXPECT_FALSE(query->Poll(&pixels));
  EXPECT_EQ(pixels, 0u);
  // The return values have opposite senses: Poll gives true while the result is pending, GetResult
  // gives true when it has one.
  EXPECT_TRUE(query->GetResult(&pixels));
  EXPECT_EQ(pixels, 25u);
  EXPECT_TRUE(query->Poll(&pixels));  // the script is spent: pending again
  device.DestroyOcclusionQuery(query);
  EXPECT_TRUE(device.liveQueries().empty());
  EXPECT_EQ(device.calls,
            (ScriptedCalls{"CreateOcclusionQuery -> q1", "Begin q1", "End q1", "Poll q1", "Poll q1",
                           "GetResult q1", "Poll q1", "DestroyOcclusionQuery q1"}));
}

TEST(RecordingDeviceScript, ADeviceWithoutArraysOrQueriesGivesNull) {
  RecordingDevice device;
  device.refuseArrays = true;
  device.refuseQueries = true;
  // A refused request is still logged, with null in place of a name.
  EXPECT_EQ(device.AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4), nullptr);
  EXPECT_EQ(device.AllocIndexArray(BUFFER_STATIC, 6), nullptr);
  EXPECT_EQ(device.CreateOcclusionQuery(), nullptr);
  EXPECT_EQ(device.calls,
            (ScriptedCalls{"AllocVertexArray 0x1 0 4 -> null", "AllocIndexArray 0 6 -> null",
                           "CreateOcclusionQuery -> null"}));
}

}  // namespace
}  // namespace orvix::test
