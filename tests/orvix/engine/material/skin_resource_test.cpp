// The skin resource: sharing by path and the binary twin, loading from
// text and binary, light maps, texture-map streams that arrive late or
// fail, the states and the group slots, the checked binary body and model
// streams, shader files, and a Skin2 made from a real skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "skin_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Skin;
using orvix::engine::Skin2;
using orvix::kernel::MemoryStreamBuffer;

// Adds a short way to make skins on the recording device, and a search through the device's
// recorded calls.
class SkinResourceTest : public SkinTest {
 protected:
  // This hides the base fixture's create, which makes a Skin2 from script text; a test that needs
  // that one has to name MaterialScriptTest.
  Skin::Ref create(const char* directory, const char* file, uint32_t flags = 0,
                   uint32_t optionA = 0, uint32_t optionB = 0) {
    return Skin::createSkin(skinDevice_.get(), directory, file, flags, optionA, optionB);
  }
  // The whole line must match, arguments included. The calls pile up over the test, so clear the
  // list before checking that something did not happen.
  bool recorded(const std::string& call) const {
    for (const std::string& line : skinDevice_->calls)
      if (line == call) return true;
    return false;
  }
};

TEST_F(SkinResourceTest, SkinsAreSharedByPathAndTheTwinNamesTheSameSkin) {
  ASSERT_TRUE(files().put("/rock.skin", "!!Q5SKIN Skin { shader = \"rock\" }"));
  Skin::Ref joined = create("/skins", "rock.skin");
  ASSERT_TRUE(joined);
  EXPECT_STREQ(joined->GetObjectName(), "/skins/rock.skin") << "a \"/\" between them";
  // The directory's own "/" is not doubled, and the binary ending is reduced to the text one
  // whatever the case of its last letter. All these spellings end as "/skins/rock.skin", the name
  // the skin is shared under.
  EXPECT_EQ(create("/skins/", "rock.skinb").get(), joined.get());
  EXPECT_EQ(create("", "/skins/rock.skinB").get(), joined.get());
  q5Kernel_SetCurrentDirectory("/skins");
  EXPECT_EQ(create(nullptr, "rock.skin").get(), joined.get()) << "made full";
  // The states polled in these tests are 3 for a skin that is ready, 1 for one still waiting for a
  // stream and 4 for one that failed.
  EXPECT_EQ(joined->updateLoadState(), 3u);
  EXPECT_STREQ(joined->getShaderName(), "rock");
  EXPECT_EQ(joined->getTexMapGroupCount(), 0u);
  EXPECT_FALSE(create("/skins", nullptr));
}

TEST_F(SkinResourceTest, APathLongerThanItsLimitIsRefused) {
  // The leading "/" counts too: with a limit of 259 this is "/" and 258 letters, and longer has
  // 260 characters.
  const std::string fits = "/" + std::string(Skin::kMaxPathLength - 1, 'a');
  const std::string longer = fits + "a";
  EXPECT_TRUE(create(nullptr, fits.c_str())) << "259 characters";
  log_.clear();
  EXPECT_FALSE(create(nullptr, longer.c_str()));
  EXPECT_TRUE(logged("[Skin::createSkin]path longer than 259 characters"));
  // The limit holds for the joined path, so a long directory is refused even with a short file
  // name.
  EXPECT_FALSE(create(std::string(300, 'd').c_str(), "x.skin"));
}

TEST_F(SkinResourceTest, TheBinaryTwinIsPreferredWhenItExists) {
  SkinDescription description;
  description.shader = "from_binary";
  description.secondText = "kept";
  ASSERT_TRUE(files().put("/twin.skin", "!!Q5SKIN Skin { shader = \"from_text\" }"));
  ASSERT_TRUE(files().put("/twin.skinb", WriteBinarySkin(description)));
  // The skin is asked for by its text name while both files exist; the different shader names tell
  // which one was read.
  Skin::Ref skin = create("/skins", "twin.skin");
  EXPECT_EQ(skin->updateLoadState(), 3u);
  EXPECT_STREQ(skin->getShaderName(), "from_binary");
  EXPECT_EQ(skin->nameText(), "skin");
  // The text file has no such value, so it can only have come from the binary one.
  EXPECT_EQ(skin->secondText(), "kept");
}

TEST_F(SkinResourceTest, LightMapsAreBoundAtOnceAndStreamsWhenTheyArrive) {
  search_.found["texmap:lm.png"] = "/maps/lm.png";
  skinDevice_->add("stone.png");
  ASSERT_TRUE(files().put("/stone.texmap", TexMapText("stone_map", "stone.png")));
  SkinDescription description;
  description.groups = {std::vector<SkinLayer>{StringLayer("stone"), LightMapLayer("lm.png")},
                        std::nullopt};
  ASSERT_TRUE(files().put("/lit.skin", WriteSkinScript(description)));
  // In decimal, 0x10 is 16 and 0x80 is 128, the numbers the recorded texture load must show below.
  Skin::Ref skin = create("/skins", "lit.skin", 0x10, 0x2, 0x80);
  ASSERT_TRUE(skin);
  // The light map was made during the load, with the texture from its path.
  EXPECT_TRUE(recorded("AllocTexMap $LM-/maps/lm.png"));
  EXPECT_TRUE(recorded("LoadTextureFile /maps/lm.png 128 -1 16"));
  orvix::glrender::TexMapGroup* group = skin->getTexMapGroup(0);
  auto* lightMap = dynamic_cast<orvix::glrender::TexMap*>(group->GetlayerTexMap(1));
  ASSERT_NE(lightMap, nullptr);
  // A light map is clamped at its edges and filtered across its mipmaps, without a script of its
  // own to say so.
  EXPECT_EQ(lightMap->address[0], orvix::glrender::WRAP_CLAMP_TO_EDGE);
  EXPECT_EQ(lightMap->minFilter, orvix::glrender::FILTER_LINEAR_MIPMAP_LINEAR);
  // The texture map script is still on its way.
  EXPECT_EQ(skin->updateLoadState(), 1u);
  // Polling while the stream is out neither fails the skin nor uses up the request.
  EXPECT_EQ(skin->updateLoadState(), 1u) << "asked again at the next poll";
  EXPECT_FALSE(recorded("LoadTexMap"));
  files().arrive();
  EXPECT_EQ(skin->updateLoadState(), 3u);
  auto* map = dynamic_cast<orvix::glrender::TexMap*>(group->GetlayerTexMap(0));
  ASSERT_NE(map, nullptr);
  // The name comes from inside the script; the file was stone.texmap.
  EXPECT_STREQ(map->GetName(), "stone_map");
  // The map is given the skin's folder, with its closing "/".
  EXPECT_EQ(map->GetDirectory(), skin->directory());
  EXPECT_EQ(skin->directory(), "/skins/");
  // The flag overrides were popped again.
  uint32_t forced = 1;
  // Both start at 1, so the zeros below must have been written by the call.
  uint32_t suppressed = 1;
  orvix::glrender::CurrentTextureFlags(&forced, &suppressed);
  EXPECT_EQ(forced, 0u);
  EXPECT_EQ(suppressed, 0u);
}

TEST_F(SkinResourceTest, AFailedStreamOrALayerWithoutNameFailsTheSkin) {
  ASSERT_TRUE(files().put("/gone.skin",
                          WriteSkinScript(SkinDescription{
                              "s", true, false, {std::vector<SkinLayer>{StringLayer("gone")}}})));
  ASSERT_TRUE(files().put("/gone.texmap", TexMapText("gone_map", "gone.png")));
  Skin::Ref failed = create("/skins", "gone.skin");
  EXPECT_EQ(failed->updateLoadState(), 1u);
  ASSERT_FALSE(files().held.empty());
  // The last held stream is the one for gone.texmap, which the skin asked for while it loaded.
  files().held.back()->setState(orvix::kernel::STREAM_FAILED);
  EXPECT_EQ(failed->updateLoadState(), 4u);

  // The text itself is accepted, but it holds a group whose layers name nothing.
  ASSERT_TRUE(files().put("/nameless.skin", "!!Q5SKIN Skin { shader = \"s\" textures = ((,)) }"));
  EXPECT_EQ(create("/skins", "nameless.skin")->updateLoadState(), 4u) << "no map for the layer";
}

// Read in the background, a skin is uploaded by a poll; a text that does
// not read fails the skin there (the resource state alone would stay 0).
TEST_F(SkinResourceTest, ASkinThatFailsInAPollReportsTheFailure) {
  ASSERT_TRUE(files().put("/broken.skin", "!!Q5SKIN Skin { textures = () }"));
  ASSERT_TRUE(files().put("/fine.skin", "!!Q5SKIN Skin { shader = \"fine\" }"));
  for (const char* name : {"/skins/broken.skin", "/skins/fine.skin"}) {
    // createSkin would load at once here, so the steps of a background load are made by hand:
    // open, read, then mark as loaded. The poll is then the first to take the skin to the device,
    // and has to report what happens there.
    Skin::Ref skin(q5Kernel_CreateObject("Skin"));
    skin->setFileName(name);
    ASSERT_TRUE(skin->openSource());
    ASSERT_TRUE(skin->loadFromSource());
    skin->setState(orvix::kernel::RES_STATE_LOADED);
    EXPECT_EQ(skin->updateLoadState(), std::string(name) == "/skins/fine.skin" ? 3u : 4u) << name;
  }
}

TEST_F(SkinResourceTest, GroupCountsAndEmptySlots) {
  skinDevice_->add("t.png");
  ASSERT_TRUE(files().put("/t.texmap", TexMapText("t_map", "t.png")));
  ASSERT_TRUE(files().put("/u.texmap", TexMapText("u_map", "t.png")));
  // The three slots hold a group, nothing and a group, which gives both a null slot and a filled
  // one after it.
  ASSERT_TRUE(files().put("/slots.skin",
                          "!!Q5SKIN Skin { shader = \"s\" textures = ((\"t\"), , (\"u\")) }"));
  Skin::Ref skin = create("/skins", "slots.skin");
  // Both texture map scripts arrive before the first poll, so a single poll can finish the skin.
  files().arrive();
  EXPECT_EQ(skin->updateLoadState(), 3u) << "the empty slot is passed over";
  EXPECT_EQ(skin->getTexMapGroup(1), nullptr);
  skin->clearTexMapGroup(2);
  // Growing from 3 slots to 5 keeps what is there and puts groups without layers into the added
  // slots.
  skin->setTexMapGroupCount(5);
  ASSERT_EQ(skin->getTexMapGroupCount(), 5u);
  EXPECT_NE(skin->getTexMapGroup(0), nullptr) << "kept";
  EXPECT_NE(skin->getTexMapGroup(4), nullptr) << "a new empty group";
  EXPECT_EQ(skin->getTexMapGroup(4)->GetlayerCount(), 0u);
  // Shrinking does not keep the first two groups: every remaining slot is empty afterwards, even
  // slot 0, which was filled until now. Code that lowers the count has to set its groups again.
  skin->setTexMapGroupCount(2);
  ASSERT_EQ(skin->getTexMapGroupCount(), 2u);
  EXPECT_EQ(skin->getTexMapGroup(0), nullptr) << "a smaller count leaves empty slots";
  EXPECT_EQ(skin->getTexMapGroup(1), nullptr);
}

TEST_F(SkinResourceTest, ACodeBuiltSkinRunsItsTextureStepAtTheNextPoll) {
  Skin::Ref skin(q5Kernel_CreateObject("Skin", "code_skin"));
  // There is no file behind this skin, so it is marked as on the device by hand; the poll then has
  // only the texture step left to do.
  skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  skin->setShaderName("code");
  skin->setTexMapGroupCount(1);
  EXPECT_EQ(skin->updateLoadState(), 3u) << "an empty group is ready";
  AutoRef<ITexMap> map = skinDevice_->AllocTexMap(orvix::glrender::TEXMAP_NORMAL, "later");
  skin->getTexMapGroup(0)->SetlayerCount(1);
  skin->getTexMapGroup(0)->Setlayer(0, "missing");
  EXPECT_EQ(skin->updateLoadState(), 3u) << "done until reset";
  // The texture step runs once and its result stays. The layer added above has no texture map, yet
  // the skin reported 3 until this call made the step run again, so code that changes layers later
  // has to call it.
  skin->resetTextureStep();
  EXPECT_EQ(skin->updateLoadState(), 4u);
}

// Every field of the binary body, then every shorter body: each is refused
// with an Error line, the skin unchanged and the stream where it began.
TEST_F(SkinResourceTest, EveryCutOfABinaryBodyIsRefusedAndTheWholeOneRead) {
  SkinDescription description;
  description.shader = "binary_shader";
  description.secondText = "second";
  // The groups cover the different layer records, a slot without a group between two filled ones,
  // and a light map.
  description.groups = {std::vector<SkinLayer>{StringLayer("a"), EmptyLayer(), NamedLayer("b")},
                        std::nullopt, std::vector<SkinLayer>{LightMapLayer("/maps/lm.dds")}};
  description.embeddedPasses = 2;
  description.blockBytes = "block";
  const std::string body = WriteSkinBody(description);
  Skin::Ref whole(q5Kernel_CreateObject("Skin"));
  MemoryStreamBuffer all(body.data(), static_cast<uint32_t>(body.size()));
  ASSERT_TRUE(whole->readBinary(&all));
  EXPECT_TRUE(all.eof());
  EXPECT_STREQ(whole->getShaderName(), "binary_shader");
  EXPECT_EQ(whole->secondText(), "second");
  ASSERT_EQ(whole->getTexMapGroupCount(), 3u);
  EXPECT_STREQ(whole->getTexMapGroup(0)->GetlayerName(2), "b");
  // Read from a binary body, the slot without a group becomes a group with no layers; from a
  // script text it stays null.
  EXPECT_EQ(whole->getTexMapGroup(1)->GetlayerCount(), 0u);
  EXPECT_STREQ(whole->getTexMapGroup(2)->GetlayerName(0), "$LM-/maps/lm.dds");

  // One skin takes all the cuts in turn, so anything a refused read left behind would show in a
  // later round.
  Skin::Ref skin(q5Kernel_CreateObject("Skin"));
  skin->setShaderName("untouched");
  // Cut runs from 0 to one byte short of the whole, so the body ends once inside or before each
  // field. To pass, a read may change the skin only after the last field has been checked, and
  // must go back to the start when it fails.
  for (size_t cut = 0; cut < body.size(); ++cut) {
    log_.clear();
    MemoryStreamBuffer part(body.data(), static_cast<uint32_t>(cut));
    EXPECT_FALSE(skin->readBinary(&part)) << cut;
    EXPECT_EQ(part.position(), 0u) << cut;
    EXPECT_STREQ(skin->getShaderName(), "untouched") << cut;
    EXPECT_EQ(skin->getTexMapGroupCount(), 0u) << cut;
    EXPECT_TRUE(logged("<Error>")) << cut;
  }
}

TEST_F(SkinResourceTest, OversizedLengthsAndCountsAreRefusedBeforeAnythingIsMade) {
  // The text names the case in a failure and is also the start of the log message expected after
  // the method's name.
  struct Case {
    const char* what;
    std::string body;
  };
  // The bodies below are built up to the field under test and stop there. This one has a shader
  // name, an empty second text, and then a group count of 0xffffffff with no records behind it.
  std::string hugeCount;
  PutText(hugeCount, "s");
  PutText(hugeCount, "");
  PutU32(hugeCount, 0xffffffffu);
  std::string hugePasses;
  PutText(hugePasses, "s");
  PutText(hugePasses, "");
  PutU32(hugePasses, 0);
  hugePasses += '\1';
  PutU32(hugePasses, 0x7fffffffu);
  // Dropping the last 4 bytes takes off the huge pass count. A count of 0 goes in its place,
  // followed by the byte that announces a block and the block's length. A length like 0xfffffff0
  // also wraps in a 32-bit sum: adding 16 gives 0, so it has to be compared with the bytes that
  // are left.
  std::string hugeBlock = hugePasses.substr(0, hugePasses.size() - 4);
  PutU32(hugeBlock, 0);
  hugeBlock += '\1';
  PutU32(hugeBlock, 0xfffffff0u);
  std::string hugeShader;
  PutU32(hugeShader, 0xfffffff0u);
  const Case cases[] = {{"shader name", hugeShader},
                        {"group records", hugeCount},
                        {"embedded shader passes", hugePasses},
                        {"embedded shader block", hugeBlock}};
  for (const Case& c : cases) {
    log_.clear();
    Skin::Ref skin(q5Kernel_CreateObject("Skin"));
    MemoryStreamBuffer buffer(c.body.data(), static_cast<uint32_t>(c.body.size()));
    EXPECT_FALSE(skin->readBinary(&buffer)) << c.what;
    EXPECT_TRUE(logged(std::string("[Skin::readBinary]") + c.what)) << c.what;
  }
  // A binary file whose name is too long, or cut inside its name.
  std::string longName;
  // The 300 bytes that follow are more than the 261 announced, so it is the length itself that is
  // refused and not a lack of data.
  PutU32(longName, 261);
  longName += std::string(300, 'n');
  ASSERT_TRUE(files().put("/long.skinb", longName));
  log_.clear();
  EXPECT_EQ(create("/skins", "long.skinb")->updateLoadState(), 4u);
  EXPECT_TRUE(logged("[Skin::loadToDevice]Invalid skin /skins/long.skinb"));
  std::string cutName;
  // Here the length of 200 is allowed, but only 5 bytes follow.
  PutU32(cutName, 200);
  cutName += "short";
  ASSERT_TRUE(files().put("/cut.skinb", cutName));
  EXPECT_EQ(create("/skins", "cut.skinb")->updateLoadState(), 4u);
}

TEST_F(SkinResourceTest, ModelStreamsMakeANamedSkinOrReuseTheOneThatExists) {
  SkinDescription description;
  description.shader = "model_shader";
  description.groups = {std::vector<SkinLayer>{StringLayer("m")}};
  description.embeddedPasses = 1;
  std::string bytes;
  PutText(bytes, "model_skin");
  bytes += WriteSkinBody(description);
  bytes += WriteSkinSlotRecord("after", {});  // what follows in the model file
  MemoryStreamBuffer stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
  Skin::Ref made = Skin::readFromModelStream(&stream);
  ASSERT_TRUE(made);
  EXPECT_STREQ(made->GetObjectName(), "model_skin");
  EXPECT_EQ(made->nameText(), "model_skin");
  EXPECT_EQ(made->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_STREQ(made->getShaderName(), "model_shader");
  // The 12 bytes left are the record written after the body. A read that stopped early or went too
  // far would put the rest of the model file out of step.
  EXPECT_EQ(stream.dataSize() - stream.position(), 12u) << "the body was read whole";

  MemoryStreamBuffer again(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // The shader name is changed so that a second reading of the body would show. The existing skin
  // is returned as it is, but the stream must still move past the body to the same position.
  made->setShaderName("changed");
  EXPECT_EQ(Skin::readFromModelStream(&again).get(), made.get());
  EXPECT_STREQ(made->getShaderName(), "changed") << "read past";
  EXPECT_EQ(again.position(), stream.position());

  std::string renamed = bytes;
  // The name begins after its 4-byte length, and "other_" is as long as "model_", so the length
  // stays right. A new name is needed because the existing skin would otherwise be found and
  // reused.
  renamed.replace(4, 6, "other_");
  // The cuts fall inside the name's length, inside the name (which ends at byte 14), and one byte
  // before the end of the body, since the record after it takes 12.
  for (size_t cut : {size_t(3), size_t(10), bytes.size() - 13}) {
    const std::string damaged = renamed.substr(0, cut);
    MemoryStreamBuffer part(damaged.data(), static_cast<uint32_t>(damaged.size()));
    EXPECT_FALSE(Skin::readFromModelStream(&part)) << cut;
    EXPECT_EQ(part.position(), 0u) << cut;
  }
  EXPECT_FALSE(q5Kernel_FindObject("other_skin")) << "a damaged body leaves no skin";
}

TEST_F(SkinResourceTest, ShaderFilesAreLoadedByNameAndByFolder) {
  // The folder's name ends like a shader file, so a scan that went by the ending alone would pick
  // it up.
  ASSERT_TRUE(files().ForceCreateDir("/shader/sub.shader"));
  ASSERT_TRUE(files().ForceCreateDir("/elsewhere"));
  ASSERT_TRUE(files().put("/shader/water.shader", WriteShaderFileText("water")));
  ASSERT_TRUE(files().put("/shader/glass.shader", WriteShaderFileText("glass")));
  ASSERT_TRUE(files().put("/shader/notes.txt", "not a shader"));
  ASSERT_TRUE(files().put("/shader/sub.shader/inner.shader", WriteShaderFileText("inner")));
  orvix::glrender::IShader* water =
      orvix::engine::loadShader(skinDevice_.get(), "/skins/shader", "water");
  ASSERT_NE(water, nullptr) << "composed when the search finds nothing";
  // The first load is cleared from the record; a LoadShader found below could only come from the
  // second request.
  skinDevice_->calls.clear();
  EXPECT_EQ(orvix::engine::loadShader(skinDevice_.get(), "/skins/shader", "water"), water);
  EXPECT_FALSE(recorded("LoadShader")) << "no file for a shader the device holds";
  log_.clear();
  EXPECT_EQ(orvix::engine::loadShader(skinDevice_.get(), "/skins/shader", "absent"), nullptr);
  EXPECT_TRUE(logged("[IShader *loadShader]Open file </skins/shader/absent.shader> failed."));
  EXPECT_EQ(orvix::engine::loadShader(nullptr, "/skins/shader", "water"), nullptr);
  // A path the search finds is opened; one that cannot be opened falls
  // back to the composed path.
  ASSERT_TRUE(files().put("/elsewhere/found.shader", WriteShaderFileText("found")));
  // The file lies outside the folder that is passed in, so only the search can lead to it.
  search_.found["shader:found.shader"] = "/skins/elsewhere/found.shader";
  EXPECT_NE(orvix::engine::loadShader(skinDevice_.get(), "/skins/shader", "found"), nullptr);
  search_.found["shader:stale.shader"] = "/skins/nowhere/stale.shader";
  ASSERT_TRUE(files().put("/shader/stale.shader", WriteShaderFileText("stale")));
  EXPECT_NE(orvix::engine::loadShader(skinDevice_.get(), "/skins/shader", "stale"), nullptr);

  char before[260] = {};
  q5Kernel_GetCurrentDirectory(before, sizeof before);
  // Neither "glass" nor "inner" has been loaded by name before, so finding one afterwards is due
  // to this scan alone.
  orvix::engine::loadShadersInDirectory(skinDevice_.get(), "/skins/shader");
  EXPECT_NE(skinDevice_->LookupShader("glass"), nullptr);
  EXPECT_EQ(skinDevice_->LookupShader("inner"), nullptr) << "folders are not entered";
  EXPECT_EQ(skinDevice_->LookupShader("notes"), nullptr);
  char after[260] = {};
  q5Kernel_GetCurrentDirectory(after, sizeof after);
  EXPECT_STREQ(after, before) << "the current directory is restored";
}

TEST_F(SkinResourceTest, ASkin2IsMadeFromARealSkin) {
  ASSERT_TRUE(files().put(
      "/real.skin",
      "!!Q5SKIN Skin { textures = ((\"base\", \"detail\")) shader = \"real_shader\" }"));
  Skin::Ref skin = create("/skins", "real.skin");
  ASSERT_TRUE(skin);
  // The base fixture's create is named in full because this class hides it with its own.
  Skin2::Ref material = MaterialScriptTest::create(nullptr);
  ASSERT_TRUE(material);
  EXPECT_TRUE(material->loadFromSkin(skin.get(), nullptr));
  // The script receives the shader name first and then the layer names of the first group in
  // order, although the skin's text lists the textures before the shader.
  EXPECT_TRUE(
      runs("assert(fromSkinArgs[1] == 'real_shader' and fromSkinArgs[2] == 'base' and "
           "fromSkinArgs[3] == 'detail')"));
  Skin::Ref bare(q5Kernel_CreateObject("Skin"));
  // A skin without groups gives null for a layer name, so a caller needs no check of the group
  // count first.
  EXPECT_EQ(bare->firstGroupLayerName(0), nullptr);
}

}  // namespace
}  // namespace orvix::test
