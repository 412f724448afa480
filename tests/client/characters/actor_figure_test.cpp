// The display figure whose model a character's actor scripts build: the
// sample's own actor script ("Actor.modelInitialize" and the actor
// methods) on a local player, with the scripts changed to choose another
// model or to build none; the scale and the look's element as the scripts
// receive them; and the look colours, which go to the actor's setters (the
// sample's skin setter tints the model node) or, without an actor, tint the
// figure's own model with the skin colour.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "actor_fixture.h"
#include "cal3d/model.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_user.h"
#include "client/characters/display_figure.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/figure_files.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/res_loader.h"
#include "support/char_look_writer.h"
#include "support/data_config_mount.h"
#include "support/recording_device_class.h"
#include "support/temp_dir.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;
using client::characters::ClientCharKind;
using client::characters::DisplayFigure;
using orvix::math::Vector4f;

class ActorFigureTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    UseEngineSimpleCharacter();
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(mount_.mounted());
    // Look 1 and look 3 (on a scale of 2) with their files, look 2
    // without one.
    std::ofstream(disk_.path() / "charlook.xml")
        << orvix::test::CharLookWriter()
               .look({{"id", "1"},
                      {"class", "CharacterPlayer"},
                      {"file", "/data/char/one.charsimple"}})
               .look({{"id", "2"}, {"class", "CharacterPlayer"}})
               .look({{"id", "3"}, {"file", "/data/char/three.charsimple"}, {"scale", "2"}})
               .text();
    const std::string entry = SampleEntryScript();
    ASSERT_FALSE(entry.empty()) << "the sample's entry.lua";
    ASSERT_TRUE(manager_->DoBuffer(entry.data(), entry.size(), "entry.lua"));
  }
  void TearDown() override {
    figures_.clear();
    users_.clear();
    EXPECT_TRUE(run(
        "SampleActor = nil; Global_Config = nil; RenderQuality = nil; mibaoX = nil; seen = nil"));
    client::characters::ResetCharModelConfigForTest();
    ActorTest::TearDown();
  }
  // Caches the initialisers as the loader does once the scripts ran.
  void cacheInitializers() {
    initializer() = luabind::globals(L)["Actor"]["initialize"];
    modelInitializer() = luabind::globals(L)["Actor"]["modelInitialize"];
  }
  // The local player with its table initialised, and a figure over it.
  DisplayFigure& userFigure() {
    cacheInitializers();
    users_.push_back(std::make_unique<CClientCharUser>(0));
    users_.back()->luaInitialize();
    figures_.push_back(std::make_unique<DisplayFigure>(ClientCharKind::User));
    figures_.back()->setModelActor(users_.back().get());
    return *figures_.back();
  }
  CClientCharUser& user() { return *users_.back(); }

  orvix::test::TempDir disk_;
  orvix::test::DataConfigMount mount_{disk_.root()};
  std::vector<std::unique_ptr<CClientCharUser>> users_;
  std::vector<std::unique_ptr<DisplayFigure>> figures_;
};

TEST_F(ActorFigureTest, TheActorScriptsModelInitializeBuildsWhatTheFigureShows) {
  struct Case {
    const char* name;
    const char* change;  // run after the sample's script
    uint32_t look;
    const char* file;  // of the model built; null for none
    const char* line;  // a line logged, or null
    uint8_t created;   // the actor's model flag after it
  };
  const Case cases[] = {
      {"the sample", "", 1, "/data/char/one.charsimple", nullptr, 1},
      {"the sample on another look", "", 3, "/data/char/three.charsimple", nullptr, 1},
      {"a script that chooses another model",
       "function Actor.modelInitialize(actor, config, scale)\n"
       "  actor._modelObject = LoadObject('Ncharsimple', '/data/char/other.cs')\n"
       "  actor._model = AutorefObject2Character(actor._modelObject)\n"
       "  return true\n"
       "end",
       1, "/data/char/other.cs", nullptr, 1},
      {"a script that builds nothing", "function Actor.modelInitialize() return false end", 1,
       nullptr, "[DisplayFigure::setLook] the actor's scripts build no model of look 1.", 0},
      {"a script whose bone 0 is no model", "SampleActor.getBone = nil", 1, nullptr,
       "[DisplayFigure::setLook] the actor's scripts answer no model of look 1.", 1},
      {"a look without a file", "", 2, nullptr,
       "[DisplayFigure::setLook] the actor's scripts build no model of look 2.", 0},
  };
  const std::string sample = SampleEntryScript();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(manager_->DoBuffer(sample.data(), sample.size(), "entry.lua"));
    ASSERT_TRUE(run(c.change));
    log_.clear();
    DisplayFigure& figure = userFigure();
    EXPECT_EQ(figure.setLook(c.look, 1), c.file != nullptr);
    if (c.file == nullptr) {
      EXPECT_EQ(figure.character(), nullptr);
      EXPECT_TRUE(figure.node()->children().empty());
    } else {
      ASSERT_NE(figure.model(), nullptr);
      EXPECT_EQ(figure.model()->attribFile(), c.file);
      ASSERT_EQ(figure.node()->children().size(), 1u);
      EXPECT_EQ(figure.node()->children()[0].get(), figure.character());
    }
    EXPECT_EQ(user()._bModelCreated, c.created);
    if (c.line != nullptr) EXPECT_EQ(linesWith(c.line), 1) << c.line;
    EXPECT_EQ(linesWith("[LUA]error occurred when call ActorLua::"), 0);
  }
}

// The model the scripts build loads on the view's device: a figure of the
// test figure's files, its torso alone or (the script choosing its other
// file) with its head.
TEST_F(ActorFigureTest, TheModelTheScriptsChooseLoadsOnTheDevice) {
  static bool registered = [] {
    orvix::engine::RegisterCharacterLoaderClasses();
    q5Kernel_RegisterObjectType(
        "CoreCharacterSimple",
        []() -> orvix::kernel::q5Object* { return new orvix::engine::CoreCharacterSimple; },
        [](orvix::kernel::q5Object* object) {
          delete dynamic_cast<orvix::engine::CoreCharacterSimple*>(object);
        },
        &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    orvix::test::RegisterRecordingDeviceClass("ActorFigureDevice");
    return true;
  }();
  (void)registered;
  orvix::test::WriteFigureFiles(disk_);
  std::ofstream(disk_.path() / "torso.charsimple") << orvix::test::SimpleFigureFile({"torso.cmf"});
  std::ofstream(disk_.path() / "whole.charsimple")
      << orvix::test::SimpleFigureFile({"torso.cmf", "head.cmf"});
  std::ofstream(disk_.path() / "charlook.xml")
      << orvix::test::CharLookWriter()
             .look({{"id", "1"}, {"file", "/data/config/torso.charsimple"}})
             .text();
  client::characters::ResetCharModelConfigForTest();
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  const bool wasAsync = loader.setAsyncLoad(false);
  orvix::utils::AutoRef<orvix::test::RecordingDevice> device(
      q5Kernel_CreateObject("ActorFigureDevice", "$RenderDevice"));
  ASSERT_NE(device, nullptr);
  struct Case {
    const char* name;
    const char* change;
    const char* file;
    size_t meshes;
  };
  const Case cases[] = {
      {"the sample", "", "/data/config/torso.charsimple", 1},
      {"a script that chooses the whole figure",
       "function Actor.modelInitialize(actor, config, scale)\n"
       "  actor._modelObject = LoadObject('Ncharsimple', '/data/config/whole.charsimple')\n"
       "  actor._model = AutorefObject2Character(actor._modelObject)\n"
       "  return actor._model ~= nil\n"
       "end",
       "/data/config/whole.charsimple", 2},
  };
  const std::string sample = SampleEntryScript();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(manager_->DoBuffer(sample.data(), sample.size(), "entry.lua"));
    ASSERT_TRUE(run(c.change));
    client::characters::ResetCharModelConfigForTest();
    DisplayFigure& figure = userFigure();
    ASSERT_TRUE(figure.setLook(1, 1));
    ASSERT_NE(figure.model(), nullptr);
    EXPECT_EQ(figure.model()->attribFile(), c.file);
    // Built on the device's load: the model and its meshes stand.
    ASSERT_NE(figure.character()->getModel(), nullptr);
    EXPECT_EQ(figure.character()->getModel()->getVectorMesh().size(), c.meshes);
  }
  figures_.clear();
  users_.clear();
  orvix::engine::Ncharsimple::ClearCoreCache();
  device = nullptr;
  loader.setAsyncLoad(wasAsync);
}

TEST_F(ActorFigureTest, TheScriptsGetTheLooksElementAndScaleAndANewLookRebuilds) {
  ASSERT_TRUE(
      run("local sampleBuild = Actor.modelInitialize\n"
          "seen = {}\n"
          "function Actor.modelInitialize(actor, config, scale)\n"
          "  seen[#seen + 1] = config:GetAttribute('id') .. ' ' .. scale.x .. ' ' .. scale.y\n"
          "  return sampleBuild(actor, config, scale)\n"
          "end\n"
          "local sampleDestroy = SampleActor.modelDestroy\n"
          "function SampleActor.modelDestroy(actor)\n"
          "  seen[#seen + 1] = 'destroy'\n"
          "  sampleDestroy(actor)\n"
          "end"));
  DisplayFigure& figure = userFigure();
  ASSERT_TRUE(figure.setLook(1, 1));
  orvix::engine::Character* first = figure.character();
  EXPECT_TRUE(figure.setLook(1, 1)) << "the same look again builds nothing";
  EXPECT_EQ(figure.character(), first);
  ASSERT_TRUE(figure.setLook(3, 1));
  EXPECT_NE(figure.character(), first);
  EXPECT_EQ(figure.node()->children().size(), 1u);
  std::vector<std::string> seen;
  luabind::object list = luabind::globals(L)["seen"];
  for (luabind::iterator i(list), end; i != end; ++i)
    seen.push_back(luabind::object_cast<std::string>(*i));
  EXPECT_EQ(seen, (std::vector<std::string>{"1 1 1", "destroy", "3 2 2"}));
}

TEST_F(ActorFigureTest, TheSkinColourTintsTheModelThroughTheActorOrByItself) {
  const Vector4f tint(0.5f, 1.0f, 0.25f, 1.0f);
  const auto expectColour = [](const orvix::math::Vector4f& got, const Vector4f& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
    EXPECT_FLOAT_EQ(got.w, want.w);
  };
  // Through the actor: its skin setter runs the sample's "setSkinColor",
  // which tints the model node; hair and eyes leave it as it is.
  DisplayFigure& figure = userFigure();
  ASSERT_TRUE(figure.setLook(1, 1));
  figure.setHairColor(Vector4f(0.1f, 0.1f, 0.1f, 1.0f));
  figure.setEyeColor(Vector4f(0.2f, 0.2f, 0.2f, 1.0f));
  expectColour(figure.character()->getColor(), Vector4f(1, 1, 1, 1));
  figure.setSkinColor(tint);
  expectColour(user().getAvataColor(1), tint);
  expectColour(user().getAvataColor(0), Vector4f(0.1f, 0.1f, 0.1f, 1.0f));
  expectColour(user().getAvataColor(2), Vector4f(0.2f, 0.2f, 0.2f, 1.0f));
  expectColour(figure.character()->getColor(), tint);
  expectColour(figure.character()->getEffectiveColor(), tint);
  EXPECT_NE(figure.character()->findRenderCallback("nodecolor"), nullptr)
      << "a tinted node draws through the node colour";
  // A new look's model is built afresh (the actor's colours reset) and
  // takes the figure's colour again.
  ASSERT_TRUE(figure.setLook(3, 1));
  expectColour(figure.character()->getColor(), tint);
  expectColour(user().getAvataColor(1), tint);

  // Without an actor the figure's own model takes the skin colour; white
  // takes the tint away.
  DisplayFigure own(ClientCharKind::Player);
  own.setSkinColor(tint);
  ASSERT_TRUE(own.setLook(1, 1));
  expectColour(own.character()->getColor(), tint);
  own.setSkinColor(Vector4f(1, 1, 1, 1));
  expectColour(own.character()->getColor(), Vector4f(1, 1, 1, 1));
  EXPECT_EQ(own.character()->findRenderCallback("nodecolor"), nullptr);
  EXPECT_EQ(linesWith("[LUA]error occurred when call ActorLua::"), 0);
}

}  // namespace
}  // namespace cvchars::test
