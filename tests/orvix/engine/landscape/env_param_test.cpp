// Environment parameter sets and regions: the defaults with the water
// particle's node text, the blend (fog without distance, the wind
// frequency's jump, the texts kept), the "env" element both ways with every
// item (the water fog distances, the environment texture and a cleared
// water particle kept on saving), range and placement texts that leave the
// defaults, the next free region index, and regions tested by their range
// box or their mesh.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>

#include "level_config_fixture.h"
#include "orvix/engine/environment/env_region.h"
#include "orvix/kernel/attrib_text.h"

namespace orvix::test {
namespace {

using orvix::engine::EnvRegionDesc;
using orvix::engine::RegionEvnMgr;

// Writes the region under a bare node retagged "env" and hands the element back by value, so the
// caller owns its copy once the local node is gone.
TiXmlElement envElement(const EnvRegionXml& region) {
  SceneXmlNode node("");
  node.withTag("env");
  region.writeInto(node);
  return node.element();
}

// The tests below build on these defaults: the blend starts from fog 50 .. 150, a sun direction of
// (0, -1, 0) and frequency 1, so changing a default also shifts their expected numbers.
TEST(EnvParamTest, DefaultsAndTheWaterParticleNodeText) {
  const EnvParam p;
  EXPECT_FLOAT_EQ(p.fogNear, 50);
  EXPECT_FLOAT_EQ(p.fogFar, 150);
  EXPECT_FLOAT_EQ(p.fogColor.y, 0.7f);
  EXPECT_FLOAT_EQ(p.ambient.z, 0.5f);
  EXPECT_FLOAT_EQ(p.sunDir.y, -1);
  EXPECT_FLOAT_EQ(p.windDir.x, 1);
  EXPECT_FLOAT_EQ(p.windStrength, 0.5f);
  EXPECT_FLOAT_EQ(p.windFrequency, 1);
  EXPECT_FLOAT_EQ(p.waterFogColor.x, 0.2f);
  EXPECT_FLOAT_EQ(p.waterFogFar, 25);
  EXPECT_TRUE(p.skybox.empty());
  EXPECT_TRUE(p.texEnv.empty());
  // The literals join into one string and are compared whole, so attribute order and spacing count
  // as much as the values.
  EXPECT_EQ(p.waterParticle,
            "<node class=\"Nparticlesys\" IsAbsPosition=\"1\" CountMax=\"200\" "
            "EmitRangeMin=\"-20, -20, -20\" EmitRangeMax=\"20, 20, 20\" EmitSpeedMin=\"0.1\" "
            "EmitSpeedMax=\"0.4\" EmitSizeMin=\"0.05\" EmitSizeMax=\"0.1\" "
            "ColorChange=\"0, 0, 0, -0.2\" Life=\"10\" "
            "Skin=\"/data/effect/texmap/Slow_spiral.skinb\" AABBWidth=\"20, 20, 20, 20\" />");
}

// The blend works in place: p is both the starting set and the result, and t is the share taken
// from the target.
TEST(EnvParamTest, LerpBlendsNumbersJumpsTheFrequencyAndKeepsTexts) {
  EnvParam target;
  target.fogNear = 10;
  target.fogFar = 30;
  target.sunDir = {1, 0, 0};
  target.windFrequency = 9;
  target.waterFogNear = 4;
  target.skybox = "/sky/b.xml";
  struct Case {
    float t;
    float targetFar;
    float fogNear, fogFar, sunDirX, frequency, waterNear;
  };
  // At t 0.25 the near fog is 50 + (10 - 50) * 0.25 = 40 and the far fog 150 + (30 - 150) * 0.25 =
  // 120. The frequency is still 1 at exactly 0.5 and is 9 just above it. A target far distance of
  // 0 or less counts as 100 .. 200, so halfway gives (50 + 100) / 2 = 75 and (150 + 200) / 2 =
  // 175, and the target's own near distance of 10 is not used. The water fog blends as usual in
  // those rows.
  const Case cases[] = {
      {0.0f, 30, 50, 150, 0, 1, 0},    {0.25f, 30, 40, 120, 0.25f, 1, 1},
      {0.5f, 30, 30, 90, 0.5f, 1, 2},  {0.5001f, 30, 29.996f, 89.988f, 0.5001f, 9, 2.0004f},
      {1.0f, 30, 10, 30, 1, 9, 4},     {0.5f, 0, 75, 175, 0.5f, 1, 2},  // no fog: 100 .. 200
      {0.5f, -3, 75, 175, 0.5f, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " far " << c.targetFar);
    // A fresh set for each case, since the previous blend has overwritten its own.
    EnvParam p;
    // Replaces the far distance set above; the target's other fields are shared by all the cases.
    target.fogFar = c.targetFar;
    p.lerp(target, c.t);
    EXPECT_NEAR(p.fogNear, c.fogNear, 1e-3);
    EXPECT_NEAR(p.fogFar, c.fogFar, 1e-3);
    EXPECT_NEAR(p.sunDir.x, c.sunDirX, 1e-5);
    // The target's y is 0, so y runs straight from -1 to 0. At t 0.5 the vector is (0.5, -0.5, 0),
    // about 0.707 long, and must stay that short.
    EXPECT_NEAR(p.sunDir.y, -1 + c.t, 1e-5);  // not renormalised
    EXPECT_FLOAT_EQ(p.windFrequency, c.frequency);
    EXPECT_NEAR(p.waterFogNear, c.waterNear, 1e-4);
    // Even at t 1 the target's "/sky/b.xml" is not taken over.
    EXPECT_TRUE(p.skybox.empty());
  }
}

TEST(EnvRegionDescTest, EveryItemReadsAndWritesBackKeepingWaterFogAndTexture) {
  const TiXmlElement in = envElement(everyItemRegion("/leveltest/sky.xml"));
  EnvRegionDesc desc;
  desc.readXml(&in);
  EXPECT_FLOAT_EQ(desc.rangeCentre[0], 1.5f);
  EXPECT_FLOAT_EQ(desc.rangeHalfExtent[2], 30);
  EXPECT_FLOAT_EQ(desc.param.fogNear, 12.5f);
  EXPECT_FLOAT_EQ(desc.param.fogColor.z, 0.3f);
  EXPECT_FLOAT_EQ(desc.param.windDir.z, 1);
  EXPECT_FLOAT_EQ(desc.param.sunDir.x, 0.5f);
  EXPECT_FLOAT_EQ(desc.param.ambient.y, 0.35f);
  EXPECT_FLOAT_EQ(desc.param.waterFogNear, 2.7f);
  EXPECT_EQ(desc.param.skybox, "/leveltest/sky.xml");
  EXPECT_EQ(desc.param.texEnv, "/tex/env_a.dds");
  EXPECT_EQ(desc.param.waterParticle, "<node class=\"Group\" />");

  // An empty element, so whatever is found in it was written from the descriptor and not left over
  // from the input.
  TiXmlElement out("env");
  desc.writeXml(&out);
  const TiXmlElement* water = out.FirstChildElement("water");
  // Stops the test here, because the pointer is used in the next checks.
  ASSERT_NE(water, nullptr);
  // Numbers are saved with six decimals and compared as text, so a change of the number format
  // fails here even when the value still reads back the same.
  EXPECT_STREQ(water->Attribute("fog_near"), "2.700000");
  EXPECT_STREQ(water->Attribute("fog_far"), "30.500000");
  EXPECT_STREQ(out.Attribute("texenv"), "/tex/env_a.dds");
  // The text holds the centre first and the half extents after it, the order in which "rangebox"
  // is read.
  EXPECT_STREQ(out.Attribute("rangebox"),
               "1.500000,2.000000,3.000000,10.000000,20.000000,30.000000");
  EXPECT_STREQ(out.FirstChildElement("fog")->Attribute("color"), "0.100000,0.200000,0.300000");
  EXPECT_EQ(out.Attribute("model"), nullptr);

  // A second trip through the XML has to print the same text. An item dropped by the first write
  // would be missing from both texts, which is why the water fog and the texture are also checked
  // by value below.
  EnvRegionDesc again;
  again.readXml(&out);
  TiXmlElement second("env");
  again.writeXml(&second);
  EXPECT_EQ(printedXml(second), printedXml(out));
  EXPECT_FLOAT_EQ(again.param.waterFogNear, 2.7f);
  EXPECT_EQ(again.param.texEnv, "/tex/env_a.dds");
}

TEST(EnvRegionDescTest, AClearedWaterParticleStaysClearedWhenSavedAgain) {
  const TiXmlElement in = envElement(EnvRegionXml().set("water", "particle", ""));
  EnvRegionDesc desc;
  desc.readXml(&in);
  EXPECT_TRUE(desc.param.waterParticle.empty());
  TiXmlElement out("env");
  desc.writeXml(&out);
  // A new descriptor starts with the default particles, so the text can only come back empty if
  // the saved element says so.
  EnvRegionDesc again;
  again.readXml(&out);
  EXPECT_TRUE(again.param.waterParticle.empty());
  // Without the attribute the region has the default particles.
  const TiXmlElement plain = envElement(EnvRegionXml().set("water", "fog_far", "9"));
  // The water element is there because of fog_far; what brings the default back is the absence of
  // the particle attribute alone.
  EnvRegionDesc defaults;
  defaults.readXml(&plain);
  EXPECT_EQ(defaults.param.waterParticle, orvix::engine::kDefaultWaterParticle);
}

TEST(EnvRegionDescTest, RangeFormsAndPlacementTexts) {
  // The translation stands in the fourth column, so its x is element 3, the one read from the
  // descriptor below.
  const float moved[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
  orvix::kernel::AttribMat44 placement;
  std::copy(moved, moved + 16, placement.m);
  // The kernel makes the text from the matrix, so the cases don't depend on a hand-written copy of
  // its format.
  const std::string good = orvix::kernel::AttribScalarToText(orvix::kernel::AttribValue(placement));
  std::string upper = good;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char may have.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    EnvRegionXml region;
    float centreX, halfX, halfZ;
    float translationX;  // the placement's
    // Whether reading this region logs at least one message.
    bool info;
  };
  // The fourth number of "range" is the half extent on every axis, 0 when it is absent, and
  // "range" wins when both forms are given. Texts that are not finite leave the default centre 0
  // and half extent 9999 and log a message. A placement counts only together with a model: without
  // one it is passed over without a message, while a malformed one beside a model is refused with
  // a message and the matrix keeps its translation of 0.
  const Case cases[] = {
      {"range", EnvRegionXml().attr("range", "1,2,3,4"), 1, 4, 4, 0, false},
      {"range without extent", EnvRegionXml().attr("range", "1,2,3"), 1, 0, 0, 0, false},
      {"range before rangebox",
       EnvRegionXml().attr("range", "1,2,3,4").attr("rangebox", "9,9,9,9,9,9"), 1, 4, 4, 0, false},
      {"rangebox", EnvRegionXml().attr("rangebox", "1,2,3,4,5,6"), 1, 4, 6, 0, false},
      {"range not finite", EnvRegionXml().attr("range", "nan,2,3,4"), 0, 9999, 9999, 0, true},
      {"rangebox not finite", EnvRegionXml().attr("rangebox", "1,2,3,4,inf,6"), 0, 9999, 9999, 0,
       true},
      {"placement", EnvRegionXml().attr("model", "/m.soup").attr("trans", good), 0, 9999, 9999, 5,
       false},
      {"placement without model", EnvRegionXml().attr("trans", good), 0, 9999, 9999, 0, false},
      {"upper-case placement", EnvRegionXml().attr("model", "/m.soup").attr("trans", upper), 0,
       9999, 9999, 0, true},
      {"short placement",
       EnvRegionXml().attr("model", "/m.soup").attr("trans", good.substr(0, 126)), 0, 9999, 9999, 0,
       true},
      {"placement with other characters",
       EnvRegionXml().attr("model", "/m.soup").attr("trans", good.substr(0, 127) + "g"), 0, 9999,
       9999, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so that a message from an earlier region cannot satisfy this one.
    CaptureAppender log;
    const TiXmlElement element = envElement(c.region);
    EnvRegionDesc desc;
    desc.readXml(&element);
    EXPECT_FLOAT_EQ(desc.rangeCentre[0], c.centreX);
    EXPECT_FLOAT_EQ(desc.rangeHalfExtent[0], c.halfX);
    EXPECT_FLOAT_EQ(desc.rangeHalfExtent[2], c.halfZ);
    EXPECT_FLOAT_EQ(desc.matrix[3], c.translationX);
    // True of the default matrix and of the moved one; a refused text must not leave a zeroed or
    // half-read matrix behind.
    EXPECT_FLOAT_EQ(desc.matrix[0], 1);
    EXPECT_EQ(!log.messages().empty(), c.info) << (log.messages().empty() ? "" : log.messages()[0]);
  }
}

TEST(EnvRegionDescTest, VectorTextsThatAreNotFiniteKeepTheDefault) {
  // Each text has its bad component in another place and 0.5 elsewhere. As 0.5 differs from the
  // defaults checked below, storing just the finite components would show up.
  const char* texts[] = {"nan,0.5,0.5", "0.5,inf,0.5", "0.5,0.5,-inf"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    CaptureAppender log;
    const TiXmlElement element = envElement(EnvRegionXml()
                                                .set("fog", "color", text)
                                                .set("light", "dir", text)
                                                .set("water", "fog_color", text));
    EnvRegionDesc desc;
    desc.readXml(&element);
    EXPECT_FLOAT_EQ(desc.param.fogColor.x, 0.7f);
    EXPECT_FLOAT_EQ(desc.param.sunDir.y, -1);
    EXPECT_FLOAT_EQ(desc.param.waterFogColor.z, 0.8f);
    // One message for each refused text: the fog colour, the light direction and the water fog
    // colour.
    EXPECT_EQ(log.messages().size(), 3u);
  }
}

class EnvRegionTest : public LevelConfigTest {};

TEST_F(EnvRegionTest, NewRegionsTakeTheIndexAfterTheLargest) {
  RegionEvnMgr manager;
  // Creating a region links it to a parent, the root when none is given, but does not enter it in
  // the manager's list.
  auto* first = static_cast<RegionEnv*>(manager.createRegion(nullptr));
  EXPECT_EQ(first->index(), 1);
  EXPECT_EQ(first->parent(), &manager.root());
  manager.registerRegion(first);
  auto* child = static_cast<RegionEnv*>(manager.createRegion(first));
  EXPECT_EQ(child->index(), 2);  // the first is entered; the caller enters this one
  EXPECT_EQ(child->parent(), first);
  // The child is not entered yet, so the largest index is still 1 and this region gets 2 as well.
  // Indices are unique only if each region is registered before the next is created.
  EXPECT_EQ(static_cast<RegionEnv*>(manager.createRegion(nullptr))->index(), 2);
  manager.registerRegion(child);
  EXPECT_EQ(static_cast<RegionEnv*>(manager.createRegion(nullptr))->index(), 3);
  // With the list empty there is no largest index, and counting starts from 1 again.
  manager.clearRegions();
  EXPECT_TRUE(manager.regions().empty());
  EXPECT_EQ(static_cast<RegionEnv*>(manager.createRegion(nullptr))->index(), 1);
}

TEST_F(EnvRegionTest, RegionsTestByTheirRangeBoxOrTheirPlacedMesh) {
  StandInMesh row;  // two boxes along x with a gap between them
  addStandInClosedBox(row, {-3, -1, -1}, {-1, 1, 1});
  addStandInClosedBox(row, {1, -1, -1}, {3, 1, 1});
  defineStandInModel("/leveltest/row.soup", {row});
  // Moves the model by 10 along x: its boxes then cover 7 .. 9 and 11 .. 13, with the gap at 9 ..
  // 11.
  const float moved[16] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  orvix::kernel::AttribMat44 placement;
  std::copy(moved, moved + 16, placement.m);
  const std::string trans =
      orvix::kernel::AttribScalarToText(orvix::kernel::AttribValue(placement));

  RegionEvnMgr manager;
  auto* boxed = static_cast<RegionEnv*>(manager.createRegion(nullptr));
  const TiXmlElement boxElement = envElement(EnvRegionXml().attr("range", "0,0,0,2"));
  boxed->desc().readXml(&boxElement);
  auto* shaped = static_cast<RegionEnv*>(manager.createRegion(nullptr));
  // The range of 50 is wide enough to hold every point tested below, so a false result for this
  // region has to come from the mesh.
  const TiXmlElement meshElement = envElement(EnvRegionXml()
                                                  .attr("range", "0,0,0,50")
                                                  .attr("model", "/leveltest/row.soup")
                                                  .attr("trans", trans));
  shaped->desc().readXml(&meshElement);

  struct Case {
    const RegionEnv* region;
    float x;
    bool inside;
  };
  const Case cases[] = {
      {boxed, 1.5f, true},   {boxed, 2.5f, false},                           // the range box
      {shaped, 8.0f, true},  {shaped, 12.0f, true}, {shaped, 10.0f, false},  // the gap
      {shaped, 0.0f, false},  // in the range box, outside the placed model's box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.region->index() << " at " << c.x);
    const float point[3] = {c.x, 0, 0};
    // Used here as a plain inside test, with no second argument; the points differ only in x.
    EXPECT_EQ(c.region->getDistance(point, nullptr), c.inside);
  }
  // The model reaches from -3 to 3 and is moved by 10, and that box has taken the place of the
  // range of 50 read from the XML. The change flag is down once the queries above have run.
  EXPECT_FLOAT_EQ(shaped->centre()[0], 10);
  EXPECT_FLOAT_EQ(shaped->halfExtent()[0], 3);
  EXPECT_FALSE(shaped->desc().modelChanged);
}

}  // namespace
}  // namespace orvix::test
