// Binding render data for a draw: all present streams without a pass, the
// pass's stream mask otherwise, arrays handed in without stream flags; and
// the four draw forms with their arguments.
#include "orvix/engine/material/pass2.h"
#include "orvix/kernel/kernel_start.h"
#include "render_datas_fixture.h"

namespace orvix::test {
namespace {

using BindTest = RenderDatasTest;
using Calls = std::vector<std::string>;

// Position, normal, colour, second colour, then stages 0 and 1 present
// (arrays v1 to v6, no indices).
void fillAllStreams(RenderDatas& data) {
  // A null source still adds the given number of entries, which is enough here because the tests
  // check array names and masks, not contents.
  data.addPositions(nullptr, 3);
  data.addNormals(nullptr, 3);
  data.addColors(nullptr, 3);
  data._colors2.assign(3, 0u);
  data._fogCoords.assign(3, 0.0f);
  data.addTexCoords(0, nullptr, 3);
  data._texCoordSize[1] = 1;
  data._texCoords1[1].assign(3, 0.0f);
  // The flags are set to match the vectors filled above. Each stage owns two bits that hold its
  // component count: stage 0 with two components gives 0x80000000, stage 1 with one gives
  // 0x10000000.
  data._streamFlags = RenderDatas::kPositionFlag | RenderDatas::kNormalFlag |
                      RenderDatas::kColorFlag | RenderDatas::kColor2Flag | RenderDatas::kFogFlag |
                      RenderDatas::stageBits(0, 2) | RenderDatas::stageBits(1, 1);
  data._primitiveCount = 1;
}

// The calls for stages from the first given to 7 that are unbound.
Calls unboundStages(int first) {
  Calls calls;
  for (int stage = first; stage < RenderDatas::kStages; ++stage)
    calls.push_back("SetStreamSource null " + RecordingDevice::hex(RenderDatas::stageMask(stage)));
  return calls;
}

Calls joined(Calls head, const Calls& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST_F(BindTest, WithoutAPassEveryPresentStreamButFogIsBound) {
  RenderDatas data;
  fillAllStreams(data);
  data.update(device);
  // Update makes the fog array like the others, so its absence below comes from bindStreams and
  // not from missing data.
  EXPECT_EQ(data._fogArray != nullptr, true);  // made, but not bound
  take();
  data.bindStreams(device, nullptr);
  // Arrays are numbered in upload order, so fog took v5 and the list jumps from v4 to v6. A stage
  // is bound under its whole mask, 0xC0000000 for stage 0, although the data set just 0x80000000
  // of it.
  EXPECT_EQ(take(),
            joined(Calls{"ResetStreamSources", "SetStreamSource v1 0x1", "SetStreamSource v2 0x2",
                         "SetStreamSource v3 0x4", "SetStreamSource v4 0x8",
                         "SetStreamSource v6 0xC0000000", "SetStreamSource v7 0x30000000"},
                   unboundStages(2)));
}

TEST_F(BindTest, APassBindsOnlyTheStreamsItsMaskReads) {
  RenderDatas data;
  fillAllStreams(data);
  data.update(device);
  take();
  orvix::engine::Pass2 pass;
  // Stage 1 holds one component (0x10000000) while the pass asks for two (0x20000000). The two
  // values have no bit in common, yet v7 is bound below, because the pass is compared with the
  // whole stage mask 0x30000000.
  pass._nStreamMask = RenderDatas::kPositionFlag | RenderDatas::kColorFlag |
                      RenderDatas::stageBits(1, 2);  // shares a bit with stage 1's
  data.bindStreams(device, &pass);
  EXPECT_EQ(
      take(),
      joined(Calls{"ResetStreamSources", "SetStreamMask 0x20000005", "SetStreamSource v1 0x1",
                   "SetStreamSource null 0x2", "SetStreamSource v3 0x4", "SetStreamSource null 0x8",
                   "SetStreamSource null 0xC0000000", "SetStreamSource v7 0x30000000"},
             unboundStages(2)));
}

TEST_F(BindTest, MissingPositionsUnbindBothPositionStreams) {
  RenderDatas data;
  data._streamFlags = RenderDatas::kNormalFlag;
  data.bindStreams(device, nullptr);
  const Calls calls = take();
  // Stops the test before the indexing below could run past a shorter list.
  ASSERT_GE(calls.size(), 3u);
  // 0x20 is the skinned position stream and 0x1 the plain one. Both kinds are kept in
  // _positionArray, so a batch without it unbinds the two of them.
  EXPECT_EQ(calls[1], "SetStreamSource null 0x20");
  EXPECT_EQ(calls[2], "SetStreamSource null 0x1");
}

TEST_F(BindTest, ArraysHandedInWithoutFlagsAreStillBound) {
  RenderDatas owner;
  fillAllStreams(owner);
  owner.update(device);
  RenderDatas borrower;
  // Marks the arrays as borrowed, so that releaseBuffers forgets them and the owner stays the one
  // to free them.
  borrower._externalBuffers = 1;
  borrower._positionArray = owner._positionArray;
  borrower._normalArray = owner._normalArray;
  borrower._colorArray = owner._colorArray;
  borrower._texCoordArray[0] = owner._texCoordArray[0];
  take();
  borrower.bindStreams(device, nullptr);
  // Stages need their bits, so stage 0 is unbound without flags.
  EXPECT_EQ(take(),
            joined(Calls{"ResetStreamSources", "SetStreamSource v1 0x1", "SetStreamSource v2 0x2",
                         "SetStreamSource v3 0x4", "SetStreamSource null 0x8"},
                   unboundStages(0)));
}

TEST_F(BindTest, TheFourDrawForms) {
  RenderDatas data;
  fillQuad(data);
  data._createTick = 40;
  data._firstIndex = 0;
  data.update(device);
  take();
  // The numbers after the array name are primitive type, primitive count and first index. The
  // creation tick is passed on by render but not by renderRaw.
  data.render(device);
  data.renderRaw(device, nullptr);
  data._indexed = false;
  data._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_FAN;
  // The draw forms use the type and count that update works out, so the switch to a fan needs
  // another update. Four vertices form 4 - 2 = 2 fan triangles.
  data.update(device);
  data.render(device);
  data.renderRaw(device, nullptr);
  EXPECT_EQ(take(),
            (Calls{"RenderStreamsIndexed i1 2 2 0 at 40", "RenderStreamsIndexedRaw i1 2 2 0",
                   "RenderStreams 4 2 at 40", "RenderStreamsRaw 4 2"}));
  // A null device is accepted by both forms and leads to no call.
  data.render(nullptr);
  data.renderRaw(nullptr, nullptr);
  EXPECT_EQ(take(), Calls{});
}

TEST_F(BindTest, TheCreationTickIsTheKernelFrameTick) {
  // Moves the frame on before construction; no further frame update runs before the comparison, so
  // both ticks belong to the same frame.
  q5Kernel_UpdateFrame();
  RenderDatas data;
  EXPECT_EQ(data._createTick, FrameTick());
}

}  // namespace
}  // namespace orvix::test
