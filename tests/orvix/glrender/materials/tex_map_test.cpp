// Texture maps: defaults, stepping, frame picking, lazy lookup, load states
// and the shared normalization cubes.
#include <gtest/gtest.h>

#include "map_fixture.h"

namespace orvix::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(MapTest, NewMapHasTheDefaultsAndTheRegistryName) {
  // A map made without the device carries its class name, and only allocation through the device
  // gives it a registry name.
  INormalTexMap fresh;
  EXPECT_STREQ(fresh.GetName(), "INormalTexMap");
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  ASSERT_TRUE(map);
  EXPECT_STREQ(map->GetName(), "stone");
  EXPECT_EQ(map->GetDevice(), device_.get());
  EXPECT_EQ(map->GetKind(), TEXMAP_NORMAL);
  EXPECT_EQ(map->update, TEXMAP_UPDATE_FRAME);
  EXPECT_EQ(map->interval, 1u);
  for (uint32_t axis : map->address) EXPECT_EQ(axis, static_cast<uint32_t>(WRAP_REPEAT));
  EXPECT_EQ(map->minFilter, static_cast<uint32_t>(FILTER_LINEAR));
  EXPECT_EQ(map->magFilter, static_cast<uint32_t>(FILTER_LINEAR));
  EXPECT_EQ(map->coordSource, TEXCOORD_IDENTITY);
  EXPECT_TRUE(map->mipmap && map->anisotropic && map->useWorldRotation);
  EXPECT_FALSE(map->animatedTransform || map->projected);
  EXPECT_EQ(map->GetTextureName(), nullptr);
  EXPECT_FALSE(map->IsTexturePending());
  // One diagonal and one other element stand for the identity matrix.
  EXPECT_EQ(map->texGenPlanes[3][3], 1.0f);
  EXPECT_EQ(map->texGenPlanes[0][1], 0.0f);
}

// A step needs a difference of more than the interval between the frame number and lastFrame. With
// interval 1, frame 1 gives 1 - 0 = 1 and no step, frame 2 gives 2 and steps, frame 3 gives 3 - 2
// = 1, and frame 4 steps again.
TEST_F(MapTest, FramesStepWhenMoreThanTheIntervalHaveEnded) {
  AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "water");
  map->SetFrameCount(2);
  map->SetInterval(0, 1);
  map->SetInterval(1, 1);
  struct Step {
    int framesEnded;
    bool changed;
    uint32_t lastFrame;
  };
  // Frame numbers 1, 2, 3, 4: a step at 2 and the next at 4.
  const Step steps[] = {{1, false, 0}, {1, true, 2}, {1, false, 2}, {1, true, 4}};
  for (const Step& step : steps) {
    endFrames(step.framesEnded);
    // The time is the same in each call, so only the frame numbers can cause a step.
    EXPECT_EQ(map->Update(5000, 0), step.changed) << device_->GetFrameNumber();
    EXPECT_EQ(map->lastFrame, step.lastFrame);
  }
  EXPECT_EQ(map->startTime, 5000u);
}

TEST_F(MapTest, AStaticTransformKeepsItsMatrixAndAnAnimatedOneFollowsTheTime) {
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "flow");
  map->animatedTransform = true;
  // This value is written straight into the matrix, so an Update that rebuilt it from the empty
  // transform would show.
  map->currentMatrix.data()[3] = 0.5f;
  map->Update(1000, 0);
  EXPECT_EQ(map->currentMatrix.data()[3], 0.5f) << "no actions: the stored matrix is kept";
  orvix::glrender::DynamicTranslation move;
  // A constant track has the same value at any time, so the check does not depend on the times
  // passed to Update. Channel 0 is the x translation, which lands in element 3 of the matrix.
  orvix::glrender::ActionChannels(move).SetConstant(0.25f, 0.0f, 0.0f, 0.0f);
  map->transform.Append(move);
  map->Update(1500, 1000);
  EXPECT_NEAR(map->currentMatrix.data()[3], 0.25f, 1e-5) << "the track's value";
}

// The first Update only sets the clock, to 1050 unrounded. At 1149 just 99 have passed, so nothing
// happens. At 1175 the 125 passed exceed the interval of 100, and lastTime becomes 1175 rounded
// down to a multiple of 100, which is 1100 and not 1175 or 1150.
TEST_F(MapTest, TimeStepsRoundDownToTheInterval) {
  AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "water");
  map->update = TEXMAP_UPDATE_TIME;
  map->interval = 100;
  EXPECT_FALSE(map->Update(1050, 0));
  EXPECT_EQ(map->lastTime, 1050u);
  EXPECT_FALSE(map->Update(1149, 0));
  EXPECT_TRUE(map->Update(1175, 0));
  EXPECT_EQ(map->lastTime, 1100u);
  // An animation's reset only goes back to its first frame; the others
  // restart their clocks.
  map->SetCurrentFrame(1);
  map->Reset();
  EXPECT_EQ(map->GetCurrentFrame(), 0u);
  EXPECT_EQ(map->lastTime, 1100u);
  AutoRef<INormalTexMap> normal = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  normal->update = TEXMAP_UPDATE_TIME;
  normal->interval = 100;
  EXPECT_FALSE(normal->Update(1050, 0));
  // The normal map's clock steps just as the animated one's does, as lastTime shows, but Update
  // reports a change only where there is a frame to change.
  EXPECT_FALSE(normal->Update(1175, 0)) << "a step without frames changes nothing";
  EXPECT_EQ(normal->lastTime, 1100u);
  normal->Reset();
  EXPECT_EQ(normal->startTime, 0u);
  EXPECT_EQ(normal->lastTime, 0u);
  EXPECT_EQ(normal->lastFrame, 0u);
}

TEST_F(MapTest, NothingToStepDividesByNothing) {
  AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "empty");
  map->update = TEXMAP_UPDATE_TIME;
  // Rounding the time to the interval would divide by this 0, so time mode must take no step at
  // all, however much time has passed.
  map->interval = 0;
  EXPECT_FALSE(map->Update(10, 0));
  EXPECT_FALSE(map->Update(5000, 0));
  // No frames, then frames whose intervals are all 0.
  EXPECT_TRUE(map->Advance(1234));
  EXPECT_EQ(map->GetCurrentFrame(), 0u);
  // Frames start with interval 0, so the total is still 0 and there is no remainder to take;
  // Advance has to settle on frame 0 without dividing.
  map->SetFrameCount(3);
  EXPECT_TRUE(map->Advance(1234));
  EXPECT_EQ(map->GetCurrentFrame(), 0u);
  EXPECT_EQ(map->GetTotalInterval(), 0u);
  // Frame 0 exists but has neither a texture nor a name to look one up by.
  EXPECT_EQ(map->GetTexture(), nullptr);
}

// The frames end at 100, 300 and 600, and each end still belongs to its own frame: 100 picks frame
// 0 and 101 picks frame 1. Past the total the remainder counts, so 600 leaves 0 and picks frame 0,
// and 701 leaves 101 and picks frame 1.
TEST_F(MapTest, FramesArePickedByTheRemainderOfTheTotal) {
  AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "water");
  map->SetFrameCount(3);
  map->SetInterval(0, 100);
  map->SetInterval(1, 200);
  map->SetInterval(2, 300);
  const std::pair<uint32_t, uint32_t> picks[] = {{0, 0},   {100, 0}, {101, 1}, {300, 1},
                                                 {301, 2}, {599, 2}, {600, 0}, {701, 1}};
  for (const auto& [elapsed, frame] : picks) {
    EXPECT_TRUE(map->Advance(elapsed));
    EXPECT_EQ(map->GetCurrentFrame(), frame) << elapsed;
  }
  EXPECT_EQ(map->GetTotalInterval(), 600u);
}

TEST_F(MapTest, AnimatedFramesFollowTheClock) {
  AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "water");
  AutoRef<MemoryTexture> a = texture("a"), b = texture("b");
  map->SetFrameCount(2);
  map->SetTexture(0, a);
  map->SetTexture(1, b);
  map->SetInterval(0, 100);
  map->SetInterval(1, 100);
  map->update = TEXMAP_UPDATE_TIME;
  map->interval = 50;
  // The first update sets the clock and shows frame 0. At 1150 the elapsed 150 lies past the first
  // frame's 100, so frame 1 shows; at 1210 the elapsed 210 leaves 10 of the total of 200, which is
  // frame 0 again. The gaps of 150 and 60 both exceed the interval of 50, so both updates step.
  map->Update(1000, 1000);
  EXPECT_EQ(map->GetTexture(), a.get());
  map->Update(1150, 0);
  EXPECT_EQ(map->GetTexture(), b.get());
  map->Update(1210, 0);
  EXPECT_EQ(map->GetTexture(), a.get());
}

TEST_F(MapTest, FrameEditsCheckTheIndex) {
  AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "water");
  map->SetFrameCount(6);
  map->SetCurrentFrame(5);
  // SetInterval raises 0 to 1. A frame that was given no interval keeps its 0, so a total of 0 is
  // still possible.
  map->SetInterval(4, 0);
  EXPECT_EQ(map->GetFrame(4).interval, 1u);
  map->SetTextureName(4, "rock");
  // Dropping frames pulls the current frame back to the last one left, from 5 to 2. Without that
  // the current index would point past the end of the frames.
  map->SetFrameCount(3);
  EXPECT_EQ(map->GetCurrentFrame(), 2u);
  map->SetTextureName(3, "x");
  map->SetTexture(7, nullptr);
  map->SetInterval(3, 5);
  EXPECT_EQ(log_.messages(), (Lines{"[IAnimatedTexMap::SetTextureName] Invalid frame index: 3.\n",
                                    "[IAnimatedTexMap::SetTextureName] Invalid frame index: 7.\n",
                                    "[IAnimatedTexMap::SetInterval] Invalid frame index: 3.\n"}));
}

TEST_F(MapTest, TexturesAreLookedUpByNameUntilFound) {
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  // Setting a name does no lookup that must succeed: the name is kept as pending, and GetTexture
  // tries it again at each call until a texture of that name is registered.
  map->SetTextureName("rock");
  EXPECT_TRUE(map->IsTexturePending());
  EXPECT_EQ(map->GetTexture(), nullptr);
  AutoRef<MemoryTexture> rock = texture("rock");
  EXPECT_EQ(map->GetTexture(), rock.get());
  EXPECT_FALSE(map->IsTexturePending());
  // The call record is cleared so that the next check sees only calls made from here on. Once
  // found, the texture is held by the map and is not looked up again.
  device_->calls.clear();
  EXPECT_EQ(map->GetTexture(), rock.get());
  EXPECT_FALSE(device_->called("FindTexture rock"));
  EXPECT_EQ(map->Bind(), 1);
  EXPECT_TRUE(device_->called("BindTexture"));
  // A texture given directly names the map's texture.
  AutoRef<MemoryTexture> sand = texture("sand");
  map->SetTexture(sand);
  EXPECT_STREQ(map->GetTextureName(), "sand");
  // Load state 2 means the map has finished fetching, so a texture given directly starts no script
  // load.
  EXPECT_EQ(map->loadState, 2u);
}

TEST_F(MapTest, ScriptPathsResolveAgainstTheDirectory) {
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  map->SetDirectory("/data/skin/");
  // A relative name gets the directory in front and the extension behind; an absolute path is
  // passed through untouched, without an extension.
  EXPECT_EQ(map->ScriptPath("rock"), "/data/skin/rock.texture");
  EXPECT_EQ(map->ScriptPath("/data/tex/rock"), "/data/tex/rock");
}

// The script names the texture and its image separately, so the tests can tell that the script was
// parsed: "rock.png" turns up in the device's load requests only if it was.
constexpr const char* kRockScript =
    "!!Q5TEX\nTexture \"rock\"\n{\n type = TEX2D\n file = \"rock.png\"\n}\n";

TEST_F(MapTest, AScriptThatArrivesLaterBecomesTheTexture) {
  // The late file system is mounted at /late, so this file is the one the map opens as
  // /late/rock.texture.
  ASSERT_TRUE(late_->put("/rock.texture", kRockScript));
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  map->SetDirectory("/late/");
  map->SetTextureName("rock");
  // The first call finds no texture named "rock" and opens the script's stream; the second sees it
  // still loading and must not open another. Held streams deliver nothing until arrive() is
  // called, and the call after that parses the script, makes the texture and closes the stream.
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_LOADING);
  EXPECT_EQ(map->loadState, 1u);
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_LOADING);
  ASSERT_EQ(late_->held.size(), 1u);
  late_->arrive();
  const uint32_t state = map->UpdateLoadState();
  ASSERT_NE(map->GetTexture(), nullptr);
  EXPECT_STREQ(map->GetTexture()->GetName(), "rock");
  EXPECT_STREQ(map->GetTextureName(), "rock");
  // From here on the map reports the texture's state, not the script's, so loadState 2 alone does
  // not mean the map is ready.
  EXPECT_EQ(state, map->GetTexture()->getState());
  EXPECT_EQ(map->loadState, 2u);
  EXPECT_TRUE(late_->held.empty()) << "the stream is closed";
  ASSERT_EQ(device_->loadRequests.size(), 1u);
  EXPECT_EQ(device_->loadRequests[0].files->file, "rock.png");
  map->GetTexture()->setState(3);
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_READY);
}

// Remembers the flag overrides and the current directory each load saw.
class WatchingManager : public MemoryTextureManager {
 public:
  using MemoryTextureManager::MemoryTextureManager;
  // The overrides and the current directory are in force only while the map builds its script, so
  // they have to be recorded inside the call and not after it.
  AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) override {
    CurrentTextureFlags(&forced, &suppressed);
    char folder[260] = {};
    q5Kernel_GetCurrentDirectory(folder, sizeof(folder));
    directory = folder;
    return MemoryTextureManager::LoadTexture(name, params);
  }
  uint32_t forced = 0, suppressed = 0;
  std::string directory;
};

TEST_F(MapTest, ScriptsAreBuiltInTheMapsFolderWithItsFlags) {
  ASSERT_TRUE(late_->put("/rock.texture", kRockScript));
  WatchingManager watching{nullptr};
  // The device keeps a plain pointer to this local manager, so it must be pointed back at the
  // fixture's manager before the test ends.
  device_->textures = &watching;
  PushTextureFlags(0x10, 0x20);
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  // The overrides are popped before anything loads. The values seen later can therefore only come
  // from the map, which stored them when it was created.
  PopTextureFlags();
  map->SetDirectory("/late/");
  map->SetTextureName("rock");
  map->UpdateLoadState();
  late_->arrive();
  map->UpdateLoadState();
  EXPECT_EQ(watching.forced, 0x10u);
  EXPECT_EQ(watching.suppressed, 0x20u);
  EXPECT_EQ(watching.directory, "/late");
  // Both start at 1 so that the zeros below prove they were written.
  uint32_t forced = 1, suppressed = 1;
  CurrentTextureFlags(&forced, &suppressed);
  EXPECT_EQ(forced, 0u) << "the overrides are put back";
  EXPECT_EQ(suppressed, 0u);
  char folder[260] = {};
  q5Kernel_GetCurrentDirectory(folder, sizeof(folder));
  EXPECT_NE(std::string(folder), "/late") << "the folder is put back";
  map = nullptr;
  // Letting go of the local reference leaves the registry's; replacing the registry drops that one
  // too, which destroys the map and makes it give its texture back.
  device_->maps = std::make_unique<ITexMapManager>(device_.get());
  EXPECT_TRUE(device_->called("FreeTexture")) << "a map hands its texture back";
  // The textures go while the manager that made them still exists.
  watching.RemoveAllTextures();
  device_->textures = &manager_;
}

TEST_F(MapTest, AScriptThatNeverOpensFails) {
  AutoRef<INormalTexMap> map = alloc<INormalTexMap>(TEXMAP_NORMAL, "stone");
  map->SetDirectory("/late/");
  map->SetTextureName("missing");
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_FAILED);
  EXPECT_EQ(log_.messages().back(), "[q5Kernel_OpenStream]Open /late/missing.texture failed.\r\n");
  // A failure is remembered: asking again gives the same answer until the name is changed.
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_FAILED);
  // A new name starts over, and a texture at hand ends in one call.
  AutoRef<MemoryTexture> rock = texture("rock");
  rock->setState(3);
  // The new name clears the failure, and since a texture of that name is registered no stream is
  // opened.
  map->SetTextureName("rock");
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_READY);
}

TEST_F(MapTest, AnAnimationWaitsForEveryFrame) {
  ASSERT_TRUE(late_->put("/rock.texture", kRockScript));
  AutoRef<MemoryTexture> sand = texture("sand");
  sand->setState(3);
  AutoRef<IAnimatedTexMap> map = alloc<IAnimatedTexMap>(TEXMAP_ANIMATED, "water");
  map->SetDirectory("/late/");
  map->SetFrameCount(2);
  // "sand" is found by name at once, so only "rock" needs its script.
  map->SetTextureName(0, "sand");
  map->SetTextureName(1, "rock");
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_LOADING);
  EXPECT_EQ(late_->held.size(), 1u) << "only the missing frame is fetched";
  late_->arrive();
  map->UpdateLoadState();
  ASSERT_NE(map->GetFrame(1).texture.get(), nullptr);
  map->GetFrame(1).texture->setState(3);
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_READY);
  // One failed frame makes the whole animation fail, even though the other frame is ready.
  map->GetFrame(1).texture->setState(4);
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_FAILED);
}

TEST_F(MapTest, NormalizationCubesAreSharedPerSize) {
  // This is what the device's CreateTexture hands out; the maps ask for it on first use, not when
  // they are allocated.
  device_->createdTexture = AutoRef<ITexture>(manager_.make("$NCM256", TEXTURE_CUBEMAP));
  AutoRef<INormalizationCubeMap> a = alloc<INormalizationCubeMap>(TEXMAP_NORMALIZATION_CUBE, "a");
  AutoRef<INormalizationCubeMap> b = alloc<INormalizationCubeMap>(TEXMAP_NORMALIZATION_CUBE, "b");
  EXPECT_EQ(a->GetSize(), 256u);
  auto* cube = static_cast<MemoryTexture*>(device_->createdTexture.get());
  cube->SetSize(256, 256, 0);
  EXPECT_EQ(a->GetTexture(), cube);
  // The second map has the same size, so it gets the cube made for the first and causes no second
  // CreateTexture call and no further uploads.
  EXPECT_EQ(b->GetTexture(), cube);
  EXPECT_EQ(std::count(device_->calls.begin(), device_->calls.end(),
                       "CreateTexture $NCM256 256x256 0 8 4"),
            1);
  EXPECT_EQ(INormalizationCubeMap::SharedCubeCount(), 1u);
  // One upload for each cube face, ending with face 5.
  ASSERT_EQ(cube->uploads.size(), 6u);
  EXPECT_EQ(cube->uploads[5].face, 5u);
  EXPECT_EQ(a->Bind(), 1);
}

TEST_F(MapTest, ACubeThatCannotBeFilledIsForgotten) {
  AutoRef<INormalizationCubeMap> map = alloc<INormalizationCubeMap>(TEXMAP_NORMALIZATION_CUBE, "a");
  // Bind tells three outcomes apart: 1 with a texture bound, -1 when the cube cannot be made, as
  // here where the device has no texture to hand out, and 0 for a map that has no texture by
  // nature.
  EXPECT_EQ(map->Bind(), -1);
  EXPECT_EQ(log_.messages().back(),
            "[INormalizationCubeMap::RealizeTexture] Couldn't create cubemap texture.\n");
  AutoRef<MemoryTexture> cube(manager_.make("$NCM256", TEXTURE_CUBEMAP));
  // Creation now succeeds but an upload fails. The half-filled cube must leave the shared table,
  // or the next map of this size would be given it.
  cube->failUpload = 2;
  device_->createdTexture = cube;
  EXPECT_EQ(map->GetTexture(), nullptr);
  EXPECT_EQ(log_.messages().back(),
            "[INormalizationCubeMap::RealizeTexture] Generate normalization CubeMap failed.\n");
  EXPECT_TRUE(device_->called("OnTextureDestroyed"));
  EXPECT_EQ(INormalizationCubeMap::SharedCubeCount(), 0u);
}

TEST_F(MapTest, LightingMapsHaveNoTexture) {
  AutoRef<ILightingTexMap> map = alloc<ILightingTexMap>(TEXMAP_LIGHTING, "lm");
  EXPECT_EQ(
      log_.messages().front(),
      "Use LightingTexMap, it should only used for generate lightmap skin for 3dmax plugin.\r\n");
  EXPECT_EQ(map->GetTexture(), nullptr);
  EXPECT_EQ(map->Bind(), 0);
  // With nothing to load the map counts as ready, so it does not hold up a group that waits for
  // its layers.
  EXPECT_EQ(map->UpdateLoadState(), TEXMAP_READY);
}

}  // namespace
}  // namespace orvix::test
