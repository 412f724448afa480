// The text form every texture-map kind writes.
#include <gtest/gtest.h>

#include <cstring>

#include "map_fixture.h"

namespace orvix::test {
namespace {

// Measures first, then writes: with no buffer WriteToText only returns the size it needs. That
// size includes the closing zero byte, which pop_back drops again so the result compares equal to
// a plain literal. Pass only a map that can be written, because a returned size of 0 would leave
// pop_back an empty string.
std::string TextOf(TexMap& map) {
  std::string text(map.WriteToText(nullptr, 0), '\0');
  map.WriteToText(text.data(), static_cast<uint32_t>(text.size()));
  text.pop_back();
  return text;
}

constexpr const char* kStone =
    "!!Q5TM\n"
    "TexMap \"stone\" {\n"
    "\t{\n"
    "\t\tupdate = FRAME\n"
    "\t\tinterval = 1\n"
    "\t\tcoordsrc = IDENTITY\n"
    "\t\taddress = (REPEAT, REPEAT, REPEAT)\n"
    "\t\tfilter = (LINEAR, LINEAR)\n"
    "\t\tmipmap = TRUE\n"
    "\t\tanisotropic = TRUE\n"
    "\t}\n"
    "\t{\n"
    "\t\ttype = NORMAL\n"
    "\t\ttexture = \"stone.dds\"\n"
    "\t}\n"
    "}\n";

TEST_F(MapTest, ADefaultNormalMapWritesSixteenLines) {
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  map->SetTextureName("stone.dds");
  EXPECT_EQ(TextOf(*map), kStone);
  // The returned size counts the zero byte and stays the full size however small the buffer is.
  const uint32_t length = static_cast<uint32_t>(std::strlen(kStone)) + 1;
  EXPECT_EQ(map->WriteToText(nullptr, 0), length);
  // Filled with x so that a write past the given size of 10 shows up at small[10]. Ten bytes hold
  // nine characters and the zero byte: "!!Q5TM", the line break and "Te".
  char small[12];
  std::memset(small, 'x', sizeof(small));
  EXPECT_EQ(map->WriteToText(small, 10), length);
  EXPECT_EQ(std::string(small), std::string(kStone, 9));
  EXPECT_EQ(small[10], 'x');
  // A size of 0 writes not even a zero byte, so the text of the call before is still there.
  EXPECT_EQ(map->WriteToText(small, 0), length);
  EXPECT_EQ(small[0], '!');
}

TEST_F(MapTest, EachKindWritesItsLines) {
  AutoRef<IAnimatedTexMap> water = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "water");
  water->update = TEXMAP_UPDATE_TIME;
  // Above 2147483647, so formatting it as a signed number would give -294967296.
  water->interval = 4000000000u;
  water->coordSource = TEXCOORD_USETEX1;
  water->address[2] = WRAP_MIRRORED_REPEAT;
  water->minFilter = FILTER_LINEAR_MIPMAP_LINEAR;
  water->anisotropic = false;
  // Only frame 0 gets a name and an interval. Frame 1 must still be written, as ("", 0) and
  // without a trailing comma.
  water->SetFrameCount(2);
  water->SetTextureName(0, "w0");
  water->SetInterval(0, 100);
  const std::string text = TextOf(*water);
  EXPECT_NE(text.find("\t\tupdate = TIME\n\t\tinterval = 4000000000\n\t\tcoordsrc = USETEX1\n"
                      "\t\taddress = (REPEAT, REPEAT, MIRROREDREPEAT)\n"
                      "\t\tfilter = (LINEAR_MIPMAP_LINEAR, LINEAR)\n\t\tmipmap = TRUE\n"
                      "\t\tanisotropic = FALSE\n\t}\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\t{\n\t\ttype = ANIMATED\n\t\ttextures = (\n\t\t\t(\"w0\", 100),\n"
                      "\t\t\t(\"\", 0)\n\t\t)\n\t}\n}\n"),
            std::string::npos)
      << text;
  // Without frames the list still opens and closes, with nothing in between.
  AutoRef<IAnimatedTexMap> none = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "none");
  EXPECT_NE(TextOf(*none).find("\t\ttextures = (\n\t\t)\n"), std::string::npos);
  AutoRef<INormalizationCubeMap> cube =
      alloc<INormalizationCubeMap>(TEXMAP_NORMALIZATION_CUBE, "cube");
  EXPECT_NE(TextOf(*cube).find("\t{\n\t\ttype = NCUBEMAP\n\t\tsize = 256\n\t}\n}\n"),
            std::string::npos);
  AutoRef<ILightingTexMap> light = alloc<ILightingTexMap>(TEXMAP_LIGHTING, "light");
  EXPECT_NE(TextOf(*light).find("\t{\n\t\ttype = LIGHTMAP\n\t}\n}\n"), std::string::npos);
  AutoRef<INormalTexMap> bare = alloc<INormalTexMap>(TEXMAP_NORMAL, "bare");
  EXPECT_NE(TextOf(*bare).find("\t\ttexture = \"\"\n"), std::string::npos);
}

// Key times go in as milliseconds and come out as seconds, in rising order whatever the order of
// insertion: 1500 becomes 1.5, and 1234567 becomes 1234.567, rounded to six digits as 1234.57.
TEST_F(MapTest, TransformsWriteEveryChannelInSeconds) {
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "moving");
  map->animatedTransform = true;
  DynamicRotation rotation;
  rotation[3].SetInterpType(orvix::math::INTERP_SPLINE);
  rotation[3].SetRepeatMode(orvix::math::REPEAT_LOOPED);
  rotation[3].InsertKey(1500, 0.25f);
  rotation[3].InsertKey(2000000, 0.00001f);
  rotation[3].InsertKey(1234567, 1e7f);
  map->transform.Append(rotation);
  const std::string text = TextOf(*map);
  // Channel 0 was given no keys or modes, yet it is written with its defaults and an empty key
  // list.
  const std::string channel0 =
      "\t\ttransform = {\n\t\t\trotation {\n"
      "\t\t\t\t{\n\t\t\t\t\ttype = LINEAR\n\t\t\t\t\trepeat = CLAMPED\n"
      "\t\t\t\t\tkeypoints = (\n\t\t\t\t\t)\n\t\t\t\t}\n";
  EXPECT_NE(text.find(channel0), std::string::npos) << text;
  // Tiny and large numbers come out in plain notation that reads back the
  // same float; the others in the default six-digit form.
  EXPECT_NE(text.find("\t\t\t\t{\n\t\t\t\t\ttype = SPLINE\n\t\t\t\t\trepeat = LOOPED\n"
                      "\t\t\t\t\tkeypoints = (\n"
                      "\t\t\t\t\t\t(1.5, 0.25),\n"
                      "\t\t\t\t\t\t(1234.57, 10000000),\n"
                      "\t\t\t\t\t\t(2000, 0.00001)\n"
                      "\t\t\t\t\t)\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n"),
            std::string::npos)
      << text;
  // Six-digit formatting alone would turn 0.00001 into 1e-05 and 10000000 into 1e+07.
  EXPECT_EQ(text.find("e-"), std::string::npos);
  EXPECT_EQ(text.find("e+"), std::string::npos);
}

TEST_F(MapTest, AnUnknownUpdateWritesNothing) {
  AutoRef<INormalizationCubeMap> map = alloc<INormalizationCubeMap>(TEXMAP_NORMALIZATION_CUBE, "c");
  // An update value without a text form fails the whole write: the size comes back as 0 and the
  // buffer keeps its four bytes.
  map->update = 7;
  char buffer[4] = "abc";
  EXPECT_EQ(map->WriteToText(buffer, sizeof(buffer)), 0u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(log_.messages().back(),
            "[IAnimatedTexMap::WriteToText] Invalid TexMap update method: 7.\n");
}

}  // namespace
}  // namespace orvix::test
