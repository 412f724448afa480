// The environment that follows the viewer: viewer paths against the
// region query at one unit and the 20-unit cross-fade (its Info lines, the
// return that reverses the fade, the end that unloads the left region),
// nested and overlapping regions, the blended fog without distance and the
// wind frequency's jump, the override bits and the tint in the collector,
// skies and water particles in their order with their colours and sort
// values, the environment texture hand-over, special passes, and the
// children left out for a black background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_config_fixture.h"
#include "orvix/engine/environment_map.h"

namespace orvix::test {
namespace {

// A range is a centre followed by a half size, so "40,0,0,20" runs from 20 to 60 on x. The two
// regions meet at x 20 without overlapping, which gives one known place for the change; the paths
// in the tests are built around it.
class LevelEnvironmentTest : public LevelConfigTest {
 protected:
  // A: x in [-20, 20]; B: x in [20, 60]. Each with a marked sky, a marked
  // water particle and an environment texture.
  LevelRef twoRegions(const std::string& bFogFar = "150", const std::string& bFrequency = "5") {
    // A keeps the default fog (50 to 150) and wind frequency (1), so a difference seen during a
    // fade comes from what B sets. skyFile writes its scene to disk while the XML is put together,
    // so the files are there before the level is loaded.
    return loadLevel(LevelConfigXml()
                         .region(EnvRegionXml()
                                     .attr("range", "0,0,0,20")
                                     .attr("skybox", skyFile("skyA"))
                                     .attr("texenv", "/tex/a.dds")
                                     .set("water", "particle", markerText("waterA")))
                         .region(EnvRegionXml()
                                     .attr("range", "40,0,0,20")
                                     .attr("skybox", skyFile("skyB"))
                                     .attr("texenv", "/tex/b.dds")
                                     .set("fog", "near", "10")
                                     .set("fog", "far", bFogFar)
                                     .set("wind", "frequency", bFrequency)
                                     .set("water", "particle", markerText("waterB"))));
  }
  // The node carries its region, blend and last query point from one pass to the next, so the way
  // to a point matters as well as the point: {0, 70} ends with region 1 and {70} with none.
  void walk(Nlevelconfig& level, const std::vector<float>& path) {
    for (float x : path) passAt(level, x);
  }
};

TEST_F(LevelEnvironmentTest, ViewerPathsQueryEveryUnitAndFadeOverTwentyUnits) {
  struct Case {
    std::vector<float> path;
    int current, previous;
    float blend;
    std::vector<std::string> changes;
  };
  const std::string toA = "Change Env -1 -> 1 \r\n", toB = "Change Env 1 -> 2 \r\n";
  const std::string backToA = "Change Env 2 -> 1 \r\n";
  // The blend grows by the distance moved over 20. On {0, 21, 31} the query at 21 starts the fade
  // at 0 and ten more units give 10 / 20 = 0.5. Going back to 19 swaps the two regions and turns
  // the blend into 1 - 0.5; the 12 units of that step are not added. From there 14 gives 0.5 + 5 /
  // 20 = 0.75, and 9 completes the fade. The query is due at exactly one unit (19.5 to 20.5) but
  // not at 0.7 (19.5 to 20.2). Leaving all regions, as in {0, 70}, keeps the last one.
  const Case cases[] = {
      {{0}, 1, -1, 1, {toA}},
      {{0, 0.5f, 0.9f}, 1, -1, 1, {toA}},
      {{0, 19.5f, 20.5f}, 2, 1, 0, {toA, toB}},                 // one unit since the last query
      {{0, 19.5f, 20.2f}, 1, -1, 1, {toA}},                     // within a unit: no query
      {{0, 19.5f, 20.2f, 20.6f}, 2, 1, 0, {toA, toB}},          // the drift reaches a unit
      {{0, 21, 31}, 2, 1, 0.5f, {toA, toB}},                    // half way
      {{0, 21, 41}, 2, -1, 1, {toA, toB}},                      // the fade is over
      {{0, 21, 31, 19}, 1, 2, 0.5f, {toA, toB, backToA}},       // back: from where it stood
      {{0, 21, 31, 19, 14}, 1, 2, 0.75f, {toA, toB, backToA}},  // ...
      {{0, 21, 31, 19, 9}, 1, -1, 1, {toA, toB, backToA}},      // ... over after 10 more
      {{70}, -1, -1, 1, {}},                                    // in no region
      {{0, 70}, 1, -1, 1, {toA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "path ending at " << c.path.back() << " after " << c.path.size() << " passes");
    LevelRef level = twoRegions();
    // A log of the case's own, made after the level is loaded. The fixture's log runs through all
    // the cases, so changeLines would return the lines of earlier ones as well.
    CaptureAppender log;
    walk(*level, c.path);
    EXPECT_EQ(level->currentIndex(), c.current);
    EXPECT_EQ(level->previousIndex(), c.previous);
    EXPECT_NEAR(level->blend(), c.blend, 1e-5);
    std::vector<std::string> changes;
    for (const std::string& line : log.messages())
      if (line.rfind("Change Env", 0) == 0) changes.push_back(line);
    EXPECT_EQ(changes, c.changes);
  }
}

TEST_F(LevelEnvironmentTest, NestedRegionsChangeAndOverlappingOnesWait) {
  // Outer O: [-50, 50]; N nested in it: [5, 15]; P overlaps O's edge: [35, 55].
  const LevelConfigXml xml = LevelConfigXml()
                                 .region(EnvRegionXml().attr("range", "0,0,0,50"))
                                 .region(EnvRegionXml().attr("range", "10,0,0,5"))
                                 .region(EnvRegionXml().attr("range", "45,0,0,10"));
  struct Case {
    std::vector<float> path;
    int current;
    bool wentInside;
  };
  // At 40 both O and P hold the viewer; P is not nested in O, so O stays until the viewer is out
  // of it, at 52. N lies wholly inside O and takes over at once, which is the one change that sets
  // wentInside; going back out to O clears it.
  const Case cases[] = {
      {{0}, 1, false},        {{0, 10}, 2, true},
      {{0, 40}, 1, false},    {{0, 40, 52}, 3, false},  // O no longer holds the viewer
      {{0, 10, 0}, 1, false},                           // out of N: only O holds the viewer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "path ending at " << c.path.back());
    LevelRef level = loadLevel(xml);
    walk(*level, c.path);
    EXPECT_EQ(level->currentIndex(), c.current);
    EXPECT_EQ(level->wentInside(), c.wentInside);
  }
}

TEST_F(LevelEnvironmentTest, ReturningTakesTheSkyBackFromTheFadingList) {
  LevelRef level = twoRegions();
  walk(*level, {0});
  // A plain pointer, kept to recognise the same sky later. It stays good because the fading list,
  // and then the region again, hold the sky throughout this path.
  Nconstpos* skyA = level->currentSky();
  ASSERT_NE(skyA, nullptr);
  EXPECT_FLOAT_EQ(skyA->getSortValue(), 1000);
  walk(*level, {21});
  Nconstpos* skyB = level->currentSky();
  ASSERT_NE(skyB, nullptr);
  EXPECT_NE(skyB, skyA);
  ASSERT_EQ(level->fadingSkies().size(), 1u);
  EXPECT_EQ(level->fadingSkies().front().get(), skyA);
  // Each change of region gives the incoming sky a sort value 1000 higher: 1000 for the first,
  // 2000 for B, 3000 for A on its return. The sky that comes in is thus always above the one that
  // fades out, even when it had the lower value before.
  EXPECT_FLOAT_EQ(skyB->getSortValue(), 2000);
  EXPECT_EQ(level->fadingWaterParticles().size(), 1u);

  walk(*level, {31, 19});
  EXPECT_EQ(level->currentSky(), skyA);
  ASSERT_EQ(level->fadingSkies().size(), 1u);
  EXPECT_EQ(level->fadingSkies().front().get(), skyB);
  EXPECT_FLOAT_EQ(skyA->getSortValue(), 3000);
  EXPECT_NEAR(level->blend(), 0.5f, 1e-5);

  walk(*level, {9});  // ten more units: over, B's resources let go
  EXPECT_EQ(level->currentSky(), skyA);
  EXPECT_TRUE(level->fadingSkies().empty());
  EXPECT_TRUE(level->fadingWaterParticles().empty());
  // With the fade over there is no second sky to be sorted against, and the value starts again
  // from 0.
  EXPECT_FLOAT_EQ(skyA->getSortValue(), 0);
  // Only the region that was left gives up its sky and texture; the current region must keep its
  // own, as it is still being shown.
  EXPECT_EQ(level->regionManager().region(2)->sky(), nullptr);
  EXPECT_EQ(level->regionManager().region(2)->texture(), nullptr);
  EXPECT_NE(level->regionManager().region(1)->sky(), nullptr);
}

TEST_F(LevelEnvironmentTest, SkiesAndParticlesPassInOrderWithTheTintAndBlend) {
  LevelRef level = twoRegions();
  orvix::utils::AutoRef<orvix::engine::Node> child(q5Kernel_CreateObject("TestEnvMarker"));
  static_cast<EnvMarker*>(child.get())->mark = "child";
  ASSERT_TRUE(level->append(child));
  level->setColor(Color4(0.5f, 1, 1, 0.8f));
  walk(*level, {0, 21});
  markerPasses().clear();
  passAt(*level, 31);
  // The fading sky passes before the current one, and the children come last. The water particles
  // are missing because the camera is above water; the second half of the test raises that flag.
  EXPECT_EQ(markerPasses(), (std::vector<std::string>{"skyA", "skyB", "child"}));
  const Color4& current = level->currentSky()->getNodeColor();
  EXPECT_FLOAT_EQ(current.x, 0.5f);
  EXPECT_FLOAT_EQ(current.w, 0.4f);  // blend 0.5 x the tint's 0.8
  EXPECT_FLOAT_EQ(level->fadingSkies().front()->getNodeColor().x, 0.5f);
  EXPECT_FLOAT_EQ(level->fadingSkies().front()->getNodeColor().w, 0.8f);  // its own alpha kept

  markerPasses().clear();
  collector_._jitterFlag = true;  // the camera is under water
  passAt(*level, 32);
  EXPECT_EQ(markerPasses(),
            (std::vector<std::string>{"skyA", "skyB", "waterA", "waterB", "child"}));
  EXPECT_FLOAT_EQ(level->fadingWaterParticles().front()->getColor().w, 0.8f);
  // x 32 is 11 units past the change at 21, so the blend is 11 / 20 = 0.55, and it scales the
  // tint's alpha of 0.8. The fading particle is not scaled and keeps 0.8.
  EXPECT_NEAR(level->currentWaterParticle()->getNodeColor().w, 0.8f * 0.55f, 1e-5);
}

TEST_F(LevelEnvironmentTest, TransitionValuesInTheCollector) {
  struct Case {
    const char* bFogFar;
    std::vector<float> path;
    float fogStart, fogEnd, frequency;
  };
  // Fog goes in a straight line from A's 50 .. 150 to B's 10 .. 150: at 26 the blend is 5 / 20,
  // and 50 - 40 x 0.25 = 40. A far distance of 0 or below counts as no fog and is replaced by 100
  // .. 200 before blending, so half way gives 75 and 175.
  const Case cases[] = {
      {"150", {0}, 50, 150, 1},
      {"150", {0, 21, 26}, 40, 150, 1},        // a quarter of the way
      {"150", {0, 21, 30.9f}, 30.2f, 150, 1},  // just short of half way: A's frequency
      {"150", {0, 21, 31.1f}, 29.8f, 150, 5},  // just past it: B's
      {"0", {0, 21, 31}, 75, 175, 1},          // B without fog: towards 100 .. 200
      {"-5", {0, 21, 41}, 100, 200, 5},        // and at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bFogFar << " at " << c.path.back());
    LevelRef level = twoRegions(c.bFogFar);
    walk(*level, c.path);
    EXPECT_NEAR(collector_._fogStart, c.fogStart, 1e-3);
    EXPECT_NEAR(collector_._fogEnd, c.fogEnd, 1e-3);
    // The frequency is not blended but jumps, and does so past half way, not at it: with the blend
    // at exactly 0.5 (x 31) it is still A's 1.
    EXPECT_FLOAT_EQ(collector_._envValue2, c.frequency);
  }
}

TEST_F(LevelEnvironmentTest, OverrideBitsChooseTheSetOfEachGroup) {
  LevelRef level =
      loadLevel(LevelConfigXml().region(EnvRegionXml()
                                            .attr("range", "0,0,0,20")
                                            .set("fog", "near", "30")
                                            .set("fog", "far", "60")
                                            .set("fog", "color", "0.2,0.4,0.6")
                                            .set("water", "fog_near", "1")
                                            .set("water", "fog_far", "9")
                                            .set("water", "fog_color", "0.8,0.6,0.4")));
  EnvParam& over = level->overrideParam();
  over.fogNear = 10;
  over.fogFar = 20;
  over.fogColor = {1, 1, 1};
  over.ambient = {0.9f, 0.9f, 0.9f};
  over.sunDiffuse = {0.3f, 0.3f, 0.3f};
  over.sunSpecular = {0.7f, 0.7f, 0.7f};
  over.sunDir = {0, 0, -1};
  over.windDir = {0, 1, 0};
  over.windStrength = 8;
  over.windFrequency = 6;
  over.waterFogNear = 2;
  over.waterFogFar = 4;
  over.waterFogColor = {0.5f, 0.5f, 0.5f};
  level->setColor(Color4(0.5f, 1, 1, 1));
  struct Case {
    uint32_t flags;
    bool underWater;
    float fogStart, fogEnd, fogRed, ambientRed, diffuseRed, specularRed, dirZ, windY, strength;
  };
  // The tint halves red alone, so the red columns are half of the chosen set's value: fog 0.2
  // gives 0.1, and the override's ambient 0.9 gives 0.45. Bit 4 switches the sun's diffuse and
  // specular together. Above water bit 128 changes nothing here, and under water bit 1 changes
  // nothing, since the water fog is used there.
  const Case cases[] = {
      {0, false, 30, 60, 0.1f, 0.25f, 0.5f, 0.5f, 0, 0, 0.5f},
      {1, false, 10, 20, 0.5f, 0.25f, 0.5f, 0.5f, 0, 0, 0.5f},
      {1, true, 1, 9, 0.4f, 0.25f, 0.5f, 0.5f, 0, 0, 0.5f},  // water fog still the region's
      {2, false, 30, 60, 0.1f, 0.45f, 0.5f, 0.5f, 0, 0, 0.5f},
      {4, false, 30, 60, 0.1f, 0.25f, 0.15f, 0.35f, 0, 0, 0.5f},
      {8, false, 30, 60, 0.1f, 0.25f, 0.5f, 0.5f, -1, 0, 0.5f},
      {16, false, 30, 60, 0.1f, 0.25f, 0.5f, 0.5f, 0, 1, 8},
      {128, false, 30, 60, 0.1f, 0.25f, 0.5f, 0.5f, 0, 0, 0.5f},
      {128, true, 2, 4, 0.25f, 0.25f, 0.5f, 0.5f, 0, 0, 0.5f},
      {0, true, 1, 9, 0.4f, 0.25f, 0.5f, 0.5f, 0, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " under water " << c.underWater);
    level->setOverrideFlags(c.flags);
    collector_._jitterFlag = c.underWater;
    collector_._lightCount = 0;
    // A light that is already in the collector shows where the sun goes. It is reached through the
    // array after the pass, not through this pointer, because the pass moves it to slot 1.
    orvix::engine::LightRecord* earlier = collector_.addLight(false, 5.0f);
    earlier->type = orvix::glrender::LIGHT_POINT;
    setViewer(0, 0, 0);
    collector_._layerMask = 0;
    // Called directly because passAt sets the light count to 0, which would drop the point light
    // just added. The viewer stays at the same point, so from the second case on no region query
    // is due and the new flags still take effect.
    level->collectRenderDatas(&device_, &collector_);
    EXPECT_FLOAT_EQ(collector_._fogStart, c.fogStart);
    EXPECT_FLOAT_EQ(collector_._fogEnd, c.fogEnd);
    EXPECT_FLOAT_EQ(collector_._fogColor[0], c.fogRed);
    EXPECT_FLOAT_EQ(collector_._ambient[0], c.ambientRed);
    EXPECT_FLOAT_EQ(collector_._envVector[1], c.windY);
    EXPECT_FLOAT_EQ(collector_._envValue1, c.strength);
    ASSERT_EQ(collector_._lightCount, 2u);
    const orvix::engine::LightRecord& sun = collector_._lights[0];
    EXPECT_EQ(sun.type, orvix::glrender::LIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(sun.diffuse[0], c.diffuseRed);
    EXPECT_FLOAT_EQ(sun.specular[0], c.specularRed);
    EXPECT_FLOAT_EQ(sun.direction[2], c.dirZ);
    EXPECT_FLOAT_EQ(sun.attenuation[0], 0);
    EXPECT_FLOAT_EQ(sun.attenuation[1], 1);
    EXPECT_FLOAT_EQ(sun.key, 0);
    EXPECT_EQ(collector_._lights[1].type, orvix::glrender::LIGHT_POINT);  // moved back
  }
}

TEST_F(LevelEnvironmentTest, TheEnvironmentTextureIsHandedOverInOrdinaryPassesOnly) {
  auto& map = orvix::engine::EnvironmentMap::instance();
  LevelRef level = twoRegions();
  // The device keeps one texture per name, so these are the very objects the level finds later and
  // can be compared by address.
  ITexture* a = device_.texture("/tex/a.dds");
  ITexture* b = device_.texture("/tex/b.dds");
  struct Step {
    float x;
    uint32_t kind;
    ITexture *from, *to;
    float blend;
  };
  // The pass at 35 would bring the blend to 14 / 20 = 0.7 if it counted; it must stay at 0.5. At
  // 41 the twenty units are complete, so the source texture becomes null and b stands alone with
  // blend 1.
  const Step steps[] = {
      {0, 0, nullptr, a, 1},  {21, 0, a, b, 0}, {31, 0, a, b, 0.5f},
      {35, 1, a, b, 0.5f},  // a reflection pass: nothing handed over, no query
      {41, 0, nullptr, b, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "at " << s.x << " kind " << s.kind);
    passAt(*level, s.x, s.kind);
    EXPECT_EQ(map.from(), s.from);
    EXPECT_EQ(map.to(), s.to);
    EXPECT_NEAR(map.blend(), s.blend, 1e-5);
  }
  map.setSources(nullptr, nullptr, 0);
}

TEST_F(LevelEnvironmentTest, SpecialPassesNeitherQueryNorRecolour) {
  LevelRef level = twoRegions();
  passAt(*level, 0, 4);  // a shadow pass before any ordinary one
  EXPECT_EQ(level->currentIndex(), -1);
  EXPECT_TRUE(changeLines().empty());
  // No region has been chosen yet, but the pass still needs fog, so the collector gets the default
  // far distance.
  EXPECT_FLOAT_EQ(collector_._fogEnd, 150);  // still written
  walk(*level, {0, 21, 31});
  // The tint is changed after the last ordinary pass, so a sky whose red is still 1 shows that the
  // reflection pass did not colour it again. Both skies are collected all the same.
  level->setColor(Color4(0.2f, 0.2f, 0.2f, 1));
  markerPasses().clear();
  passAt(*level, 35, 1);
  EXPECT_EQ(level->currentIndex(), 2);
  EXPECT_FLOAT_EQ(level->blend(), 0.5f);
  EXPECT_FLOAT_EQ(level->currentSky()->getNodeColor().x, 1);  // not tinted
  EXPECT_EQ(markerPasses(), (std::vector<std::string>{"skyA", "skyB"}));
}

bool g_blackBackground = false;
// Reads the flag and lowers it in one call, so a raised flag counts for a single pass. It is
// handed over as a plain function pointer, which is why the flag lives outside the test.
bool lowerTestBlackBackground() {
  const bool was = g_blackBackground;
  g_blackBackground = false;
  return was;
}

TEST_F(LevelEnvironmentTest, ABlackBackgroundLeavesTheChildrenOutOnce) {
  LevelRef level = loadLevel(LevelConfigXml());
  orvix::utils::AutoRef<orvix::engine::Node> child(q5Kernel_CreateObject("TestEnvMarker"));
  static_cast<EnvMarker*>(child.get())->mark = "child";
  ASSERT_TRUE(level->append(child));
  // The test function is set on the class, not on this level, so it would go on acting on levels
  // in later tests. The loop below uses EXPECT, which carries on after a failure, so the reset at
  // the end is reached.
  Nlevelconfig::setChildrenSuppressedTest(&lowerTestBlackBackground);
  struct Step {
    bool raised;
    int show;
    std::vector<std::string> passes;
  };
  // The third step follows a suppressed one without raising the flag, and the child is back: the
  // suppression does not last. The fourth leaves the child out through the show value alone.
  const Step steps[] = {
      {false, 1, {"child"}},
      {true, 1, {}},
      {false, 1, {"child"}},
      {false, 0, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "raised " << s.raised << " show " << s.show);
    g_blackBackground = s.raised;
    level->setShow(s.show);
    markerPasses().clear();
    level->cullAndCollect(&device_, &collector_);
    EXPECT_EQ(markerPasses(), s.passes);
    // In the second step this shows that the pass used the flag up: it went in raised and must
    // come out lowered.
    EXPECT_EQ(g_blackBackground, s.raised && s.show == 0);
  }
  Nlevelconfig::setChildrenSuppressedTest(nullptr);
}

}  // namespace
}  // namespace orvix::test
