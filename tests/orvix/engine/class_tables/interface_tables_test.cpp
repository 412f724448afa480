// The widget's table as files and scripts meet it: what a save leaves out,
// and flags that take only the low byte of the integer set.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "registered_classes.h"

namespace orvix::test {
namespace {

using orvix::kernel::AttribValue;
using orvix::kernel::AutorefObject;

class InterfaceTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterClassesBuiltSoFar(); }

  // A failed ASSERT only leaves this helper, so the calling test runs on with the old value; the
  // key in the message tells which set failed.
  static void set(AutorefObject& object, const char* key, const AttribValue& value) {
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(object.get(), key, value)) << key;
  }
  // A value that is not an int32_t gives -99, which no case expects, so a wrong type fails the
  // comparison instead of passing as 0. EXPECT is used because ASSERT can't return from a function
  // with a result.
  static int32_t readInt(AutorefObject& object, const char* key) {
    AttribValue value;
    EXPECT_TRUE(q5Kernel_GetObjectAttrib(object.get(), key, value)) << key;
    return value.get<int32_t>() != nullptr ? *value.get<int32_t>() : -99;
  }
};

TEST_F(InterfaceTables, WidgetSavesOnlyValuesAwayFromTheirDefaults) {
  AutorefObject button = q5Kernel_CreateObject("GUI_button");
  ASSERT_TRUE(button);
  set(button, "caption", AttribValue("Accept"));
  // Each save gets an element of its own, since a key written by an earlier save would otherwise
  // still be there and hide that it was left out.
  TiXmlElement fresh("node");
  ASSERT_TRUE(button->saveAttribute(&fresh));
  for (const char* key : {"caption", "prompt", "capalignH", "capalignV", "font", "enable",
                          "autoCutCaption", "show", "windowz"})
    EXPECT_EQ(fresh.Attribute(key), nullptr) << key << " written at its default";

  struct Case {
    const char* key;
    AttribValue value;
    const char* written;
  };
  const Case cases[] = {
      {"font", AttribValue("titlefont"), "titlefont"},
      {"capalignH", AttribValue(0), "0"},
      {"capalignV", AttribValue(1), "1"},
      {"windowz", AttribValue(5), "5"},
      {"enable", AttribValue(0), "0"},
      {"prompt", AttribValue("tip"), "tip"},
  };
  for (const Case& c : cases) set(button, c.key, c.value);
  TiXmlElement changed("node");
  ASSERT_TRUE(button->saveAttribute(&changed));
  for (const Case& c : cases) {
    ASSERT_NE(changed.Attribute(c.key), nullptr) << c.key;
    EXPECT_STREQ(changed.Attribute(c.key), c.written) << c.key;
  }
  // The caption was set to "Accept" before the first save, so its absence comes from the storage
  // rule and not from an unset value.
  EXPECT_EQ(changed.Attribute("caption"), nullptr) << "files never hold the caption";

  // Back at their defaults, the keys are left out again.
  for (const char* key : {"capalignH", "capalignV"}) set(button, key, AttribValue(2));
  set(button, "windowz", AttribValue(3));
  set(button, "font", AttribValue("labelfont"));
  TiXmlElement again("node");
  ASSERT_TRUE(button->saveAttribute(&again));
  for (const char* key : {"capalignH", "capalignV", "windowz", "font"})
    EXPECT_EQ(again.Attribute(key), nullptr) << key;
}

TEST_F(InterfaceTables, WidgetFlagsTakeTheLowByteOfTheInteger) {
  struct Case {
    int32_t set;
    int32_t reads;
  };
  // Just the low byte counts, and it reads back as 0 or 1: 256 is 0x100 with low byte 0, so it
  // reads 0; 257 leaves 1; -256 leaves 0; -1 leaves 255, which reads 1 and not 255.
  const Case cases[] = {{1, 1}, {255, 1}, {256, 0}, {257, 1}, {0, 0}, {-256, 0}, {-1, 1}};
  for (const char* key : {"enable", "autoCutCaption", "show"}) {
    AutorefObject button = q5Kernel_CreateObject("GUI_button");
    ASSERT_TRUE(button);
    for (const Case& c : cases) {
      // From the other state, so every case shows a change.
      set(button, key, AttribValue(c.reads != 0 ? 0 : 1));
      set(button, key, AttribValue(c.set));
      EXPECT_EQ(readInt(button, key), c.reads) << key << " set to " << c.set;
    }
  }
}

}  // namespace
}  // namespace orvix::test
