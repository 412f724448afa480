// The level configuration node's element: regions in document order with
// indices from 1, the element itself as the one region, save and load
// giving the same text, sound sources appended with their defaults (the
// position's, and those without a file left out), "randplay" 0 not
// written, the transform reset emptying the lists, the lookup that finds
// the enclosing node first, the parameter-record copy, and the node made by
// its class name with its attribute table.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "level_config_fixture.h"
#include "orvix/engine/group.h"

namespace orvix::test {
namespace {

using orvix::engine::LevelSoundSource;
using orvix::engine::LevelSoundSources;

// The node comes from the kernel by its class name and no element is loaded, so these are the
// values a bare node starts with. Region indices start at 1, which is why the one default region
// is asked for as region(1).
TEST_F(LevelConfigTest, TheClassNameMakesTheNodeWithOneDefaultRegion) {
  LevelRef level = makeLevel();
  ASSERT_TRUE(level);
  EXPECT_STREQ(level->GetClassName(), "Nlevelconfig");
  ASSERT_EQ(level->regionManager().regions().size(), 1u);
  RegionEnv* region = level->regionManager().region(1);
  ASSERT_NE(region, nullptr);
  EXPECT_FLOAT_EQ(region->halfExtent()[1], 9999);
  EXPECT_FLOAT_EQ(region->desc().param.fogFar, 150);
  // No pass has run, so no region has been chosen: -1 stands for none and cannot clash with an
  // index. A blend of 1 means that no cross-fade is under way.
  EXPECT_EQ(level->currentIndex(), -1);
  EXPECT_EQ(level->previousIndex(), -1);
  EXPECT_FLOAT_EQ(level->blend(), 1);
  orvix::kernel::AttribValue eye{orvix::kernel::AttribVec3()};
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(level.get(), "CamerEye", eye));
  EXPECT_FLOAT_EQ(eye.get<orvix::kernel::AttribVec3>()->v[2], 0);
}

// The node is saved, loaded into a fresh node and saved again, and the two texts are compared. The
// single checks in between make sure that the first text really holds both regions, in order, and
// is not just wrong in the same way twice.
TEST_F(LevelConfigTest, RegionsComeInDocumentOrderAndSaveLoadSaveGivesTheSameText) {
  LevelConfigXml xml;
  xml.attr("CamerEye", "1, 2, 3")
      .region(everyItemRegion("/leveltest/a.xml"))
      .region(EnvRegionXml().attr("range", "50,0,0,5").set("fog", "near", "7"))
      .sound({{"position", "1,2,3"}, {"file", "/snd/a.wav"}, {"randplay", "1"}, {"randto", "9"}})
      .sound({{"file", "/snd/b.wav"}, {"gain", "0.5"}});
  LevelRef level = loadLevel(xml);
  ASSERT_EQ(level->regionManager().regions().size(), 2u);
  EXPECT_FLOAT_EQ(level->regionManager().region(1)->desc().param.fogNear, 12.5f);
  EXPECT_FLOAT_EQ(level->regionManager().region(2)->desc().param.fogNear, 7);
  EXPECT_FLOAT_EQ(level->regionManager().region(2)->centre()[0], 50);

  const std::string first = savedText(*level);
  // savedText keeps its element to itself, so the node is saved once more into one that can be
  // searched here and loaded below.
  TiXmlElement saved("node");
  level->saveAttribute(&saved);
  const TiXmlElement* env = saved.FirstChildElement("env");
  ASSERT_NE(env, nullptr);
  EXPECT_STREQ(env->Attribute("skybox"), "/leveltest/a.xml");
  ASSERT_NE(env->NextSiblingElement("env"), nullptr);
  EXPECT_STREQ(env->NextSiblingElement("env")->FirstChildElement("fog")->Attribute("near"),
               "7.000000");
  EXPECT_STREQ(saved.Attribute("class"), "Nlevelconfig");
  EXPECT_NE(saved.Attribute("CamerEye"), nullptr);

  LevelRef again = makeLevel();
  ASSERT_TRUE(again->loadAttribute(&saved));
  EXPECT_EQ(savedText(*again), first);
  // Loading appends sounds to those already there, so the 2 depends on loading into a new node;
  // loading into the first one would give 4.
  EXPECT_EQ(again->soundSources().size(), 2u);
}

// Fog far is set to 44 because the default is 150: a node that ignored its own element and made
// the default region would fail here.
TEST_F(LevelConfigTest, WithoutEnvChildrenTheElementIsTheOneRegion) {
  LevelConfigXml own;
  own.asOwnRegion(EnvRegionXml()
                      .attr("range", "5,0,0,3")
                      .set("fog", "far", "44")
                      .set("wind", "direction", "0,1,0"));
  LevelRef level = loadLevel(own);
  ASSERT_EQ(level->regionManager().regions().size(), 1u);
  RegionEnv* region = level->regionManager().region(1);
  ASSERT_NE(region, nullptr);
  EXPECT_FLOAT_EQ(region->desc().param.fogFar, 44);
  EXPECT_FLOAT_EQ(region->desc().param.windDir.y, 1);
  EXPECT_FLOAT_EQ(region->centre()[0], 5);

  // Nothing at all still gives one region with the defaults.
  LevelRef bare = loadLevel(LevelConfigXml());
  ASSERT_EQ(bare->regionManager().regions().size(), 1u);
  EXPECT_FLOAT_EQ(bare->regionManager().region(1)->desc().param.fogFar, 150);
}

// Four sounds go in and three stay. The third names no file and is dropped, so the one with the
// bad position moves up to index 2. The first gives just a file and shows the defaults; the second
// gives a position, gain, pitch, distances and roll-off that all differ from them.
TEST_F(LevelConfigTest, SoundSourcesTakeTheirDefaultsAndAreAppended) {
  LevelConfigXml xml;
  xml.sound({{"file", "/snd/plain.wav"}})
      .sound({{"position", "4,5,6"},
              {"gain", "0.25"},
              {"pitch", "2"},
              {"disref", "3"},
              {"dismax", "33"},
              {"factor", "1.5"},
              {"file", "/snd/full.wav"},
              {"randplay", "0"},
              {"randfrom", "1"},
              {"randto", "2"}})
      .sound({{"position", "1,2,3"}, {"gain", "0.5"}})  // names no sound
      .sound({{"position", "nan,2,3"}, {"file", "/snd/odd.wav"}});
  LevelRef level = loadLevel(xml);
  const LevelSoundSources& sources = *level;
  ASSERT_EQ(sources.soundSources().size(), 3u);
  const LevelSoundSource& plain = sources.soundSources()[0];
  EXPECT_EQ(plain.file, "/snd/plain.wav");
  EXPECT_FLOAT_EQ(plain.position[0], 1);
  EXPECT_FLOAT_EQ(plain.position[1], 0);
  EXPECT_FLOAT_EQ(plain.position[2], 0);
  EXPECT_FLOAT_EQ(plain.gain, 1);
  EXPECT_FLOAT_EQ(plain.pitch, 1);
  EXPECT_FLOAT_EQ(plain.referenceDistance, 10);
  EXPECT_FLOAT_EQ(plain.maxDistance, 20);
  EXPECT_FLOAT_EQ(plain.rollOff, 4);
  EXPECT_FALSE(plain.interval);
  // The bounds have their defaults even while the interval is off. A source that turns "randplay"
  // on without naming them gets these two values, as "/snd/r.wav" does below.
  EXPECT_FLOAT_EQ(plain.intervalStart, 5);
  EXPECT_FLOAT_EQ(plain.intervalEnd, 20);
  const LevelSoundSource& full = sources.soundSources()[1];
  EXPECT_FLOAT_EQ(full.position[2], 6);
  EXPECT_FLOAT_EQ(full.pitch, 2);
  EXPECT_FLOAT_EQ(full.referenceDistance, 3);
  EXPECT_FLOAT_EQ(full.maxDistance, 33);
  EXPECT_FLOAT_EQ(full.rollOff, 1.5f);
  EXPECT_FALSE(full.interval);
  EXPECT_FLOAT_EQ(sources.soundSources()[2].position[0], 1);  // not finite: the default
  // One bad number costs more than its own component: from "nan,2,3" y comes out as the default 0,
  // not as the 2 that was given.
  EXPECT_FLOAT_EQ(sources.soundSources()[2].position[1], 0);
  int skipped = 0, notFinite = 0;
  for (const std::string& line : log_.messages()) {
    // The comparison adds 1 for a line that has the words and 0 for one that does not. A total of
    // one each shows that the other sources load without either message.
    skipped += line.find("without \"file\"") != std::string::npos;
    notFinite += line.find("is not finite") != std::string::npos;
  }
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(notFinite, 1);

  // "randplay" 0 writes none of the three; 1 writes all three.
  TiXmlElement saved("node");
  level->saveAttribute(&saved);
  const TiXmlElement* sound = saved.FirstChildElement("soundsource");
  ASSERT_NE(sound, nullptr);
  EXPECT_STREQ(sound->Attribute("position"), "1.000000,0.000000,0.000000");
  // This is the source loaded with "randfrom" 1 and "randto" 2. As its "randplay" is 0 the bounds
  // are not written, so they do not survive a save and a load.
  sound = sound->NextSiblingElement("soundsource");
  EXPECT_EQ(sound->Attribute("randplay"), nullptr);
  EXPECT_EQ(sound->Attribute("randfrom"), nullptr);
  EXPECT_EQ(sound->Attribute("randto"), nullptr);
  // "randplay" is read as a yes or no: 3 turns the interval on and is written back as 1.
  LevelRef interval =
      loadLevel(LevelConfigXml().sound({{"file", "/snd/r.wav"}, {"randplay", "3"}}));
  TiXmlElement intervalSaved("node");
  interval->saveAttribute(&intervalSaved);
  const TiXmlElement* random = intervalSaved.FirstChildElement("soundsource");
  EXPECT_STREQ(random->Attribute("randplay"), "1");
  EXPECT_STREQ(random->Attribute("randfrom"), "5.000000");
  EXPECT_STREQ(random->Attribute("randto"), "20.000000");

  // A second load appends; the transform reset empties the sources and the
  // music and keeps the matrix.
  TiXmlElement more = LevelConfigXml().sound({{"file", "/snd/more.wav"}}).element();
  more.SetAttribute("BGMusic", "");
  level->loadAttribute(&more);
  // Three kept from the first load and one new, which goes to the end, so the earlier indices
  // still name the same sources.
  ASSERT_EQ(level->soundSources().size(), 4u);
  EXPECT_EQ(level->soundSources()[3].file, "/snd/more.wav");
  level->setAttribBGMusic({"/music/a.ogg"});
  // The translation is set first so that there is something to lose: element 3 of the matrix is
  // the x offset, and it must still read 3 after the call.
  level->setTranslation(orvix::math::Vector3f(3, 4, 5));
  level->identity();
  EXPECT_TRUE(level->soundSources().empty());
  EXPECT_TRUE(level->bgMusic().empty());
  EXPECT_FLOAT_EQ(level->getMatrix()[3], 3);
}

TEST_F(LevelConfigTest, LookupFindsTheEnclosingConfigurationFirst) {
  using orvix::engine::Group;
  LevelRef outer = makeLevel();
  // The object returned by the kernel is a temporary that lasts until the end of the statement, so
  // the new AutoRef takes hold before the temporary lets go. Splitting the cast into a statement
  // of its own would lose that.
  orvix::utils::AutoRef<Group> middle(dynamic_cast<Group*>(q5Kernel_CreateObject("Group").get()));
  LevelRef inner = makeLevel();
  orvix::utils::AutoRef<Group> leafGroup(
      dynamic_cast<Group*>(q5Kernel_CreateObject("Group").get()));
  ASSERT_TRUE(outer->append(orvix::utils::AutoRef<orvix::engine::Node>(middle.get())));
  ASSERT_TRUE(middle->append(orvix::utils::AutoRef<orvix::engine::Node>(inner.get())));
  ASSERT_TRUE(middle->append(orvix::utils::AutoRef<orvix::engine::Node>(leafGroup.get())));
  // The search looks above a node before it looks at the node itself or below it. middle has outer
  // above and inner below and gets outer; inner is a configuration itself and still gets outer.
  EXPECT_EQ(orvix::engine::LookupNlevelconfig(middle.get()), outer.get());
  EXPECT_EQ(orvix::engine::LookupNlevelconfig(inner.get()), outer.get());
  EXPECT_EQ(orvix::engine::LookupNlevelconfig(outer.get()), outer.get());  // itself, below
  orvix::utils::AutoRef<Group> root(dynamic_cast<Group*>(q5Kernel_CreateObject("Group").get()));
  ASSERT_TRUE(root->append(orvix::utils::AutoRef<orvix::engine::Node>(outer.get())));
  // root has nothing above it and is no configuration, so the search goes down and finds outer.
  // Where neither direction holds one, as with lone, the answer is null, and a null start is
  // allowed too.
  EXPECT_EQ(orvix::engine::LookupNlevelconfig(root.get()), outer.get());
  EXPECT_EQ(orvix::engine::LookupNlevelconfig(nullptr), nullptr);
  orvix::utils::AutoRef<Group> lone(dynamic_cast<Group*>(q5Kernel_CreateObject("Group").get()));
  EXPECT_EQ(orvix::engine::LookupNlevelconfig(lone.get()), nullptr);
}

// The copy takes the three parameter sets and the flags and leaves what belongs to the receiving
// node. The receiver has two regions and the source one, so copied regions would show in the
// count.
TEST_F(LevelConfigTest, TheParameterRecordCopyLeavesRegionsAndState) {
  LevelRef defaults = makeLevel();
  defaults->applied().fogNear = 3;
  defaults->custom().skybox = "/sky/custom.xml";
  defaults->overrideParam().ambient = {0.1f, 0.2f, 0.3f};
  defaults->setOverrideFlags(Nlevelconfig::kOverrideAmbient | Nlevelconfig::kOverrideWind);
  LevelRef level = loadLevel(LevelConfigXml()
                                 .region(EnvRegionXml().attr("range", "0,0,0,5"))
                                 .region(EnvRegionXml().attr("range", "20,0,0,5")));
  // x 0 lies in the first region, [-5, 5], so this pass makes the current index 1. Without it both
  // nodes would hold -1, and the check after the copy would prove nothing.
  passAt(*level, 0);
  ASSERT_EQ(level->currentIndex(), 1);
  level->copyParameters(*defaults);
  EXPECT_FLOAT_EQ(level->applied().fogNear, 3);
  EXPECT_EQ(level->custom().skybox, "/sky/custom.xml");
  EXPECT_FLOAT_EQ(level->overrideParam().ambient.z, 0.3f);
  // The ambient bit is 2 and the wind bit 16, and 2 + 16 = 18.
  EXPECT_EQ(level->overrideFlags(), 18u);
  EXPECT_EQ(level->currentIndex(), 1);
  EXPECT_EQ(level->regionManager().regions().size(), 2u);
  EXPECT_NE(level->currentSky(), nullptr);
  EXPECT_EQ(defaults->regionManager().regions().size(), 1u);
}

}  // namespace
}  // namespace orvix::test
