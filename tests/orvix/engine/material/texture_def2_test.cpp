// Texture definitions: file lists, animation steps, scrolling and the
// coordinate copy, loading by mode (files, named device textures, the
// source node, cube maps, texture maps by name), long paths, copies and
// release.
#include <string>

#include "material_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::TextureDef2;

// The fixture adds nothing of its own; the tests share the device, clock and log set up by
// MaterialTest. The codes returned by loadToDevice read the same way throughout: 3 when everything
// needed is there, 1 while something is still missing, 4 for a failure.
class TextureDefTest : public MaterialTest {};

TEST_F(TextureDefTest, AnimFilesSplitAtSemicolonsAndSkipEmptyNames) {
  TextureDef2 def;
  def.addFile("old.dds");
  // The new list replaces the old one, so old.dds is gone. The text splits into a.dds, an empty
  // name, b.dds and another empty name after the last semicolon; the two empty ones are dropped.
  def.addAnimFiles(80, "a.dds;;b.dds;");
  EXPECT_EQ(def._files, (std::vector<std::string>{"a.dds", "b.dds"}));
  EXPECT_TRUE(def._bAnimate);
  EXPECT_EQ(def._nAniInterval, 80);
  // A null name is ignored and adds no empty entry.
  def.addFile(nullptr);
  EXPECT_EQ(def._files.size(), 2u);
}

TEST_F(TextureDefTest, AnimationAdvancesOneFrameAfterItsIntervalAndWraps) {
  device_->add("$a");
  device_->add("$b");
  TextureDef2 def;
  def.addAnimFiles(100, "$a;$b");
  ASSERT_EQ(def.loadToDevice(device_.get(), nullptr, nullptr), 3u);
  // With 60 ms a frame and an interval of 100, the time reaches 60 (frame 0), then 120 (step to
  // frame 1), 60 (frame 1) and 120 (wrap to frame 0).
  const int expectedFrames[] = {0, 1, 1, 0};
  for (int expected : expectedFrames) {
    frame(60);
    def.loadToDevice(device_.get(), nullptr, nullptr);
    EXPECT_EQ(def._frame, expected);
  }
  // A step sets the time to zero and does not carry the 20 ms over the interval into the next
  // frame.
  EXPECT_EQ(def._frameTime, 0);
  EXPECT_EQ(std::string(def.currentTexture()->GetName()), "$a");
  // A second load in the same frame does not advance again.
  def.loadToDevice(device_.get(), nullptr, nullptr);
  EXPECT_EQ(def._frameTime, 0);
}

TEST_F(TextureDefTest, ScrollingMovesTheTranslationBySpeedPerSecond) {
  TextureDef2 def;
  def.setTransform(1, 0, 0.5f, 0, 1, 0);
  EXPECT_TRUE(def.ifEnableTransform());
  // Four frames of half a second at speed 0.5 move the translation by 4 × 0.5 × 0.5 = 1.0.
  for (int i = 0; i < 4; ++i) {
    frame(500);
    def.update();
  }
  const orvix::math::Matrix44f m = def.currentMatrix();
  EXPECT_NEAR(m.data()[3], 1.0f, 1e-5f);
  EXPECT_NEAR(m.data()[2], 1.0f, 1e-5f) << "coordinate index 0 copies the translation";
  // With index 1 the copy is no longer made, and the entry that held 1.0 goes back to 0. The
  // scroll itself carries on from where it was: 1.0 + 0.5 × 0.5 = 1.25.
  def._nTextureCoordIndex = 1;
  frame(500);
  def.update();
  EXPECT_NEAR(def.currentMatrix().data()[3], 1.25f, 1e-5f);
  EXPECT_NEAR(def.currentMatrix().data()[2], 0.0f, 1e-5f);
}

TEST_F(TextureDefTest, FileTexturesAreMadeWithFlagsFormatAndPriority) {
  struct Case {
    bool mipmap;
    bool compressed;
    uint32_t flags;
  };
  // Starting from 128, switching mipmaps off adds 2 and compression adds 16, so both together give
  // 146.
  const Case cases[] = {
      {true, false, 128}, {false, false, 130}, {true, true, 144}, {false, true, 146}};
  for (const Case& c : cases) {
    // Loaded textures stay on the device under their path. Clearing names and calls makes each
    // case load /maps/stone.dds afresh and match only its own call.
    device_->calls.clear();
    device_->named.clear();
    TextureDef2 def;
    def._bMipmap = c.mipmap;
    def._bCompressed = c.compressed;
    def._nDesireFormat = 7;
    def._texturePriority = -3;
    def.addFile("Stone.DDS");
    EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/maps"), 3u);
    EXPECT_TRUE(def._loaded);
    EXPECT_TRUE(
        device_->called("LoadTextureFile /maps/stone.dds " + std::to_string(c.flags) + " 7 -3"))
        << c.flags;
  }
}

TEST_F(TextureDefTest, LoadStatesFollowTheSlowestTexture) {
  // New textures start in state 1, so the test decides when each file finishes by setting its
  // state by hand.
  device_->newTextureState = 1;
  TextureDef2 def;
  def.addFile("one.dds");
  def.addFile("two.dds");
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/"), 1u);
  device_->named["/one.dds"]->setState(3);
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/"), 1u);
  // One failed texture outweighs a finished one. The 4 is not remembered: once the state turns to
  // 3, the next load answers 3.
  device_->named["/two.dds"]->setState(4);
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/"), 4u);
  device_->named["/two.dds"]->setState(3);
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/"), 3u);
}

TEST_F(TextureDefTest, EdgeStatesOfTheModes) {
  TextureDef2 empty;
  EXPECT_EQ(empty.loadToDevice(device_.get(), nullptr, nullptr), 3u);
  EXPECT_TRUE(empty._loaded);

  TextureDef2 missingName;
  missingName.addFile("$nowhere");
  // A name the device does not know yet counts as waiting, not as a failure, so a later load can
  // still find it.
  EXPECT_EQ(missingName.loadToDevice(device_.get(), nullptr, nullptr), 1u);
  device_->add("$nowhere");
  EXPECT_EQ(missingName.loadToDevice(device_.get(), nullptr, nullptr), 3u);

  TextureDef2 fromNode;
  fromNode._nGetTextureMode = orvix::engine::GETTEXTURE_SOURCE_NODE;
  fromNode.addFile("reflection");
  EXPECT_EQ(fromNode.loadToDevice(device_.get(), nullptr, nullptr), 1u) << "no source node";
  TestMaterialSource node;
  AutoRef<StateTexture> own = device_->add("own", 2);
  node.textures["reflection"] = own.get();
  // The answer is the state of the node's own texture, here 2, and the definition uses that very
  // object.
  EXPECT_EQ(fromNode.loadToDevice(device_.get(), &node, nullptr), 2u);
  EXPECT_EQ(fromNode.currentTexture(), own.get());

  TextureDef2 none;
  none._nGetTextureMode = orvix::engine::GETTEXTURE_NONE;
  // In this mode the listed file is not needed: the answer is 3 even though nothing was registered
  // under its name.
  none.addFile("ignored.dds");
  EXPECT_EQ(none.loadToDevice(device_.get(), nullptr, nullptr), 3u);

  TextureDef2 laterMap;
  laterMap._nGetTextureMode = orvix::engine::GETTEXTURE_TEXMAP_BY_NAME;
  laterMap.addFile("water");
  EXPECT_EQ(laterMap.loadToDevice(device_.get(), nullptr, nullptr), 1u) << "no such map";
}

TEST_F(TextureDefTest, CubeMapsNeedSixFilesAndNeverSetLoaded) {
  TextureDef2 def;
  def._nType = 3;
  for (int i = 0; i < 5; ++i) def.addFile(("f" + std::to_string(i) + ".dds").c_str());
  // Five files are one short of a cube, which is a failure and stays one on repeated calls until
  // the sixth is added.
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/sky"), 4u);
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/sky"), 4u);
  def.addFile("f5.dds");
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/sky"), 3u);
  EXPECT_FALSE(def._loaded);
  EXPECT_TRUE(device_->called(
      "LoadTexture /sky/f0.dds;/sky/f1.dds;/sky/f2.dds;/sky/f3.dds;/sky/f4.dds;/sky/f5.dds"));
  // With the log emptied, a second load call for the joined name would show up here. The files
  // form one texture, whose name is the six paths in the order added, separated by semicolons.
  device_->calls.clear();
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/sky"), 3u);
  EXPECT_FALSE(device_->called(
      "LoadTexture /sky/f0.dds;/sky/f1.dds;/sky/f2.dds;/sky/f3.dds;/sky/f4.dds;/sky/f5.dds"))
      << "found on the device the second time";
}

TEST_F(TextureDefTest, APathLongerThanTheLimitFailsWithAnErrorLine) {
  TextureDef2 def;
  // The full path counts, folder included: 6 + 300 + 4 = 310 characters is refused before the
  // device is asked, while 6 + 240 + 4 = 250 below still fits.
  def.addFile((std::string(300, 'x') + ".dds").c_str());
  EXPECT_EQ(def.loadToDevice(device_.get(), nullptr, "/maps"), 4u);
  EXPECT_TRUE(logged("texture path too long"));
  EXPECT_FALSE(device_->called("LoadTextureFile"));
  TextureDef2 fits;
  fits.addFile((std::string(240, 'y') + ".dds").c_str());
  EXPECT_EQ(fits.loadToDevice(device_.get(), nullptr, "/maps"), 3u);
}

TEST_F(TextureDefTest, CopyFromTakesTheSettingsButNotTheTextures) {
  device_->add("$t");
  TextureDef2 source;
  source.addFile("$t");
  source._nAddressMode = 2;
  source._bCompressed = true;
  source._texturePriority = 9;
  source.setTransform(2, 0, 0, 0, 2, 0);
  ASSERT_EQ(source.loadToDevice(device_.get(), nullptr, nullptr), 3u);
  TextureDef2 target;
  target.addFile("gone.dds");
  // The target's own file list is replaced, not extended. Priority 9 stays behind with the source,
  // as do its loaded textures, so the target has to load for itself.
  target.copyFrom(&source);
  EXPECT_EQ(target._files, source._files);
  EXPECT_EQ(target._nAddressMode, 2);
  EXPECT_TRUE(target._bCompressed);
  EXPECT_EQ(target._nTransformFlag, 2);
  EXPECT_EQ(target._texturePriority, 0);
  EXPECT_TRUE(target._textures.empty());
  EXPECT_FALSE(target._loaded);
  // Copying from null empties the file list.
  target.copyFrom(nullptr);
  EXPECT_TRUE(target._files.empty());
}

TEST_F(TextureDefTest, ANullTextureMapResetsToDefaultsWithoutMipmaps) {
  TextureDef2 def;
  def.addAnimFiles(50, "a;b");
  def._bCompressed = true;
  def._texturePriority = 4;
  def._nAddressMode = 3;
  def.copyFromTexMap(nullptr);
  EXPECT_TRUE(def._files.empty());
  EXPECT_FALSE(def._bAnimate);
  EXPECT_FALSE(def._bMipmap);
  EXPECT_EQ(def._nAddressMode, 0);
  EXPECT_TRUE(def._bCompressed) << "left alone";
  EXPECT_EQ(def._texturePriority, 4) << "left alone";
}

TEST_F(TextureDefTest, ReleaseHandsTexturesBackToTheDevice) {
  device_->add("$r");
  TextureDef2 def;
  def.addFile("$r");
  ASSERT_EQ(def.loadToDevice(device_.get(), nullptr, nullptr), 3u);
  // Unlike copyFrom, the copy constructor shares the loaded textures and takes references of its
  // own.
  TextureDef2 copy(def);
  EXPECT_EQ(copy.currentTexture(), def.currentTexture());
  def.releaseTextures();
  EXPECT_TRUE(def._textures.empty());
  EXPECT_TRUE(device_->called("FreeTexture"));
  EXPECT_NE(copy.currentTexture(), nullptr) << "the copy keeps its own reference";
}

// The texture that the definition alone still holds is released with its
// reference and never handed to the device afterwards, which would touch a
// destroyed texture.
TEST_F(TextureDefTest, ATextureHeldOnlyHereIsReleasedWithoutTheDevice) {
  device_->add("$solo");
  TextureDef2 def;
  def.addFile("$solo");
  ASSERT_EQ(def.loadToDevice(device_.get(), nullptr, nullptr), 3u);
  // Dropping the device's entry leaves the definition with the last reference. The count of 1
  // checked below is what makes this case differ from the previous test, where the device and the
  // copy also held the texture.
  device_->named.erase("$solo");
  ASSERT_EQ(def.currentTexture()->getRefCount(), 1);
  def.releaseTextures();
  EXPECT_TRUE(def._textures.empty());
  EXPECT_FALSE(device_->called("FreeTexture"));
}

}  // namespace
}  // namespace orvix::test
