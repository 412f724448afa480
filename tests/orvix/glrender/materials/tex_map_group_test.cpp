// Texture-map groups: layers by name and by map, pending lookups, load
// states and the registry rule.
#include <gtest/gtest.h>

#include "map_fixture.h"

namespace orvix::test {
namespace {

using Lines = std::vector<std::string>;

class GroupTest : public MapTest {
 protected:
  // The group is created through its registered class name; the AutoRef takes over the new object,
  // so each test's group goes away with its scope.
  AutoRef<TexMapGroup> group() {
    return AutoRef<TexMapGroup>(q5Kernel_CreateObject("TexMapGroup"));
  }
};

TEST_F(GroupTest, CountsAndLayersAreChecked) {
  AutoRef<TexMapGroup> g = group();
  // Eight is the highest count taken. A refused 9 leaves the 8 in place, and index 8 is one past
  // the last layer.
  g->SetlayerCount(8);
  EXPECT_EQ(g->GetlayerCount(), 8u);
  g->SetlayerCount(9);
  g->Setlayer(8, "x");
  EXPECT_EQ(g->GetlayerCount(), 8u);
  EXPECT_EQ(log_.messages(), (Lines{"[TexMapGroup::SetlayerCount] Invalid layer index: 9.\n",
                                    "[TexMapGroup::Setlayer] Invalid layer index: 8.\n"}));
}

TEST_F(GroupTest, ALayerNamedEarlyIsFoundOnceTheMapExists) {
  AutoRef<TexMapGroup> g = group();
  // No map has this name yet, so the layer stays pending. GetlayerTexMap repeats the lookup at
  // each call until it succeeds, which is how the map allocated below gets in.
  g->Setlayer(2, "water");
  EXPECT_TRUE(g->IsPending(2));
  EXPECT_EQ(g->GetlayerTexMap(2), nullptr);
  AutoRef<ITexMap> water = device_->AllocTexMap(TEXMAP_ANIMATED, "water");
  EXPECT_EQ(g->GetlayerTexMap(2), water.get());
  EXPECT_FALSE(g->IsPending(2));
  g->Setlayer(2, nullptr);
  EXPECT_EQ(g->GetlayerTexMap(2), nullptr);
  EXPECT_EQ(g->GetlayerName(2), nullptr);
  // The two references left are the local AutoRef and the registry's.
  EXPECT_EQ(water->getRefCount(), 2) << "the group let go";
}

TEST_F(GroupTest, AMapGivesTheLayerItsName) {
  AutoRef<TexMapGroup> g = group();
  AutoRef<ITexMap> stone = device_->AllocTexMap(TEXMAP_NORMAL, "stone");
  g->Setlayer(1, "other");
  // Setting a map replaces the stored name "other" with the map's own and leaves no lookup to do.
  g->SetlayerTexMap(1, stone.get());
  EXPECT_STREQ(g->GetlayerName(1), "stone");
  EXPECT_FALSE(g->IsPending(1));
  g->SetlayerTexMap(1, nullptr);
  EXPECT_EQ(g->GetlayerName(1), nullptr);
}

TEST_F(GroupTest, WithoutADeviceNamesWait) {
  AutoRef<TexMapGroup> g = group();
  // The group finds the device by its object name, so taking the name away makes lookups fail
  // until it is put back.
  device_->SetObjectName(nullptr);
  g->Setlayer(0, "stone");
  g->SetlayerCount(1);
  EXPECT_TRUE(g->IsPending(0));
  EXPECT_EQ(g->UpdateLoadState(), TEXMAP_FAILED);
  device_->SetObjectName("$RenderDevice");
  AutoRef<INormalTexMap> stone = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  AutoRef<MemoryTexture> rock = texture("rock");
  stone->SetTexture(rock);
  rock->setState(1);
  EXPECT_EQ(g->UpdateLoadState(), TEXMAP_LOADING) << "the map's own state";
  rock->setState(3);
  EXPECT_EQ(g->UpdateLoadState(), TEXMAP_READY);
  // With a count of 0 no layer is asked for its state, which counts as ready.
  g->SetlayerCount(0);
  EXPECT_EQ(g->UpdateLoadState(), TEXMAP_READY);
}

TEST_F(GroupTest, AMapHeldOnlyByGroupAndRegistryLeavesTheRegistry) {
  {
    AutoRef<TexMapGroup> g = group();
    // The returned reference is dropped at once, so until the next line only the registry holds
    // this map.
    device_->AllocTexMap(TEXMAP_NORMAL, "alone");
    g->Setlayer(0, "alone");
    g->Setlayer(1, "shared");
    AutoRef<ITexMap> shared = device_->AllocTexMap(TEXMAP_NORMAL, "shared");
    EXPECT_EQ(g->GetlayerTexMap(1), shared.get());
    // Letting go of the group frees "alone", which nothing but the registry still holds; "shared"
    // survives through the local reference.
    g = nullptr;
    EXPECT_EQ(device_->maps->LookupTexMap("shared"), shared.get());
  }
  EXPECT_EQ(device_->maps->LookupTexMap("alone"), nullptr);
  EXPECT_TRUE(device_->called("FreeTexMap alone"));
  EXPECT_FALSE(device_->called("FreeTexMap shared"));
}

}  // namespace
}  // namespace orvix::test
