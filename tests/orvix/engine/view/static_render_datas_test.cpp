// Render data in static storage join the live set even when they are built
// during static initialisation, before anything else has used the set.
#include <gtest/gtest.h>

#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_datas_live.h"

namespace {

using orvix::engine::IsInLiveSet;
using orvix::engine::RenderDatas;

RenderDatas g_builtBeforeMain;

TEST(StaticRenderDatas, ARenderDataBuiltDuringStaticInitialisationIsLive) {
  EXPECT_TRUE(IsInLiveSet(&g_builtBeforeMain));
  EXPECT_GE(RenderDatas::liveCount(), 1);
  const RenderDatas* gone = nullptr;
  {
    RenderDatas local;
    EXPECT_TRUE(IsInLiveSet(&local));
    gone = &local;
  }
  EXPECT_FALSE(IsInLiveSet(gone)) << "a destroyed render data leaves the set";
  EXPECT_TRUE(IsInLiveSet(&g_builtBeforeMain));
}

}  // namespace
