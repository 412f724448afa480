/*
 * Checks the device's light table and the eight hardware slots it feeds. AddLight stores a
 * description and answers a handle counted from 1, or 0 when it refuses; EnableLight gives a
 * stored light a slot and answers the slot's number, also counted from 1. A light can therefore be
 * stored without being enabled, and its handle and slot number may differ. hardwareLights() shows
 * the handle in each slot, 0 where the slot is free.
 */
#include <gtest/gtest.h>

#include "support/recording_device.h"

namespace orvix::glrender {
namespace {

using orvix::test::RecordingDevice;

// The default is a point light because AddLight refuses LIGHT_UNUSED. Tests pass distinct ranges
// to tell later which description an entry holds.
LightDesc Light(int32_t type = LIGHT_POINT, float range = 10.0f) {
  LightDesc light;
  light.type = type;
  light.range = range;
  return light;
}

TEST(DeviceLights, NewEntryDefaults) {
  const LightDesc light;
  EXPECT_EQ(light.type, 0);
  EXPECT_EQ(light.direction[0], -1.0f);
  EXPECT_EQ(light.diffuse[3], 1.0f);
  EXPECT_EQ(light.attenuation[1], 1.0f);
  EXPECT_EQ(light.spotCutoff, 45.0f);
  EXPECT_EQ(light.range, 10.0f);
  EXPECT_EQ(light.enabled, 1);
}

TEST(DeviceLights, HandlesStayStableAsTheTableGrows) {
  RecordingDevice device;
  const LightDesc unused = Light(LIGHT_UNUSED);
  EXPECT_EQ(device.AddLight(&unused), 0);
  EXPECT_EQ(device.AddLight(nullptr), 0);
  // Neither refused light made the table allocate anything.
  EXPECT_EQ(device.lightCapacity(), 0u);
  for (int i = 1; i <= 32; ++i) {
    const LightDesc light = Light(LIGHT_POINT, float(i));
    EXPECT_EQ(device.AddLight(&light), i);
  }
  ASSERT_EQ(device.EnableLight(5), 1);
  LightDesc* fifth = device.GetLight(5);
  ASSERT_NE(fifth, nullptr);
  const LightDesc thirtyThird = Light(LIGHT_SPOT, 33.0f);
  EXPECT_EQ(device.AddLight(&thirtyThird), 33);
  EXPECT_EQ(device.lightCapacity(), 64u);
  // Looked up again by handle, because the pointer in fifth was taken before the table grew; only
  // the handle is expected to outlast growth.
  EXPECT_EQ(device.GetLight(5)->range, 5.0f);  // same handle, same light
  EXPECT_TRUE(device.IsLightValid(33));
  // 34 lies within the 64 entries but is empty, 0 is never a handle, and 65 is past the end.
  EXPECT_FALSE(device.IsLightValid(34));
  EXPECT_FALSE(device.IsLightValid(0));
  EXPECT_FALSE(device.IsLightValid(65));
  // A removed entry is the first to be reused.
  device.RemoveLight(2);
  EXPECT_FALSE(device.IsLightValid(2));
  // Handle 2 comes back although 34 and up are still free.
  EXPECT_EQ(device.AddLight(&thirtyThird), 2);
}

TEST(DeviceLights, GetLightAnswersOnlyEnabledLights) {
  RecordingDevice device;
  const LightDesc light = Light();
  ASSERT_EQ(device.AddLight(&light), 1);
  EXPECT_EQ(device.GetLight(0), nullptr);  // stored, not enabled
  EXPECT_EQ(device.EnableLight(1), 1);
  EXPECT_EQ(device.GetLight(0), device.GetLight(1));
  EXPECT_NE(device.GetLight(0), nullptr);
}

TEST(DeviceLights, EightHardwareSlots) {
  RecordingDevice device;
  for (int i = 0; i < 9; ++i) {
    const LightDesc light = Light();
    device.AddLight(&light);
  }
  for (int h = 1; h <= 8; ++h) EXPECT_EQ(device.EnableLight(h), h);
  EXPECT_EQ(device.EnableLight(9), 0);
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(device.hardwareLights()[slot], slot + 1);
  EXPECT_EQ(device.EnableLight(4), 4);  // already enabled: its slot again
  EXPECT_EQ(device.EnableLight(42), 0);
  // Answers the slot that was given up, then 0 once the light holds none.
  EXPECT_EQ(device.DisableLight(3), 3);
  EXPECT_EQ(device.DisableLight(3), 0);
  EXPECT_EQ(device.EnableLight(9), 3);  // lowest free slot
  EXPECT_TRUE(device.IsLightEnabled(9));
  EXPECT_FALSE(device.IsLightEnabled(3));
}

TEST(DeviceLights, SetLightReplacesAndSwitchesOff) {
  RecordingDevice device;
  const LightDesc first = Light(LIGHT_POINT, 1.0f);
  const LightDesc second = Light(LIGHT_DIRECTIONAL, 2.0f);
  device.AddLight(&first);
  device.AddLight(&first);
  device.EnableLight(1);
  // Replaced while enabled: switched off, enable again to show it.
  EXPECT_TRUE(device.SetLight(1, &second));
  EXPECT_FALSE(device.IsLightEnabled(1));
  // The replacement gave up slot 1, so enabling finds it free again.
  EXPECT_EQ(device.EnableLight(1), 1);
  EXPECT_EQ(device.GetLight(1)->range, 2.0f);
  // Replaced while it held no hardware slot: still a success.
  EXPECT_TRUE(device.SetLight(2, &second));
  EXPECT_EQ(device.EnableLight(2), 2);
  EXPECT_EQ(device.GetLight(2)->type, LIGHT_DIRECTIONAL);
  // Only two lights were added, so handle 3 has no entry to replace.
  EXPECT_FALSE(device.SetLight(3, &second));
  EXPECT_FALSE(device.SetLight(1, nullptr));
  // A replacement of type 0 empties the entry and frees its slot.
  const LightDesc none = Light(LIGHT_UNUSED);
  EXPECT_TRUE(device.SetLight(2, &none));
  EXPECT_FALSE(device.IsLightValid(2));
  // Index 1 is slot 2, where light 2 was enabled above.
  EXPECT_EQ(device.hardwareLights()[1], 0);
}

TEST(DeviceLights, SuspendRestoreAndRemoveAll) {
  RecordingDevice device;
  for (int i = 0; i < 3; ++i) {
    const LightDesc light = Light();
    device.AddLight(&light);
  }
  device.EnableLight(3);
  device.EnableLight(1);
  device.calls.clear();
  // Goes through the slots in order, not the handles: light 3 was enabled first and holds slot 1.
  // Each light is sent again to the slot it already has.
  device.RestoreLights();
  EXPECT_EQ(device.calls, (std::vector<std::string>{"EnableLight 3 -> 1", "EnableLight 1 -> 2"}));
  device.calls.clear();
  device.SuspendLights();
  EXPECT_EQ(device.calls, (std::vector<std::string>{"DisableLight 3 -> 1", "DisableLight 1 -> 2"}));
  EXPECT_FALSE(device.IsLightEnabled(3));
  // Gives RemoveAllLights an enabled light to clear as well as stored ones.
  device.EnableLight(2);
  device.RemoveAllLights();
  for (int h = 1; h <= 3; ++h) EXPECT_FALSE(device.IsLightValid(h));
  EXPECT_EQ(device.hardwareLights()[0], 0);
}

}  // namespace
}  // namespace orvix::glrender
