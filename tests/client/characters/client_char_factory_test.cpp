// The character factory and its default, the display figure: a maker per
// kind and the default again, the figure of a look (its simple character
// of the look's model file under the placing transform, or a node of the
// look's class with its file, a player avatar of its core), a look the
// table lacks, the placement and the turn, the pick box, and what is kept
// without being drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_factory.h"
#include "client/characters/display_figure.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_callback.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"
#include "support/char_look_writer.h"
#include "support/data_config_mount.h"
#include "support/engine_simple_character.h"
#include "support/temp_dir.h"

namespace client_char_factory_tests {

using client::characters::ClientCharFactory;
using client::characters::ClientCharFigure;
using client::characters::ClientCharKind;
using client::characters::DisplayFigure;
using orvix::math::Vector3f;
using orvix::test::CharLookWriter;

constexpr float kPi = 3.14159265f;

// A figure of a maker of the test's own.
class RecordingFigure : public DisplayFigure {
 public:
  explicit RecordingFigure(ClientCharKind kind) : DisplayFigure(kind) {}
};

class FigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test: the kernel may have been shut down since, or an earlier
    // test may hold a stand-in under "Ncharsimple".
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerEngineObjectTypes();
    orvix::test::UseEngineSimpleCharacter();
    q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("CharacterPlayer");
    q5Kernel_RegisterObjectType(
        "CharacterPlayer", &orvix::engine::createEngineObject<orvix::engine::CharacterPlayer>,
        &orvix::engine::destroyEngineObject<orvix::engine::CharacterPlayer>,
        &orvix::engine::CharacterPlayer::CharacterPlayer_ScriptInterface::instance());
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(mount_.mounted());
    // Look 1 with a model file and a height, look 2 without a file, look 3
    // twice as high on its scale; look 4 a player avatar of its core, look
    // 5 of a class the kernel cannot make.
    std::ofstream(disk_.path() / "charlook.xml")
        << CharLookWriter()
               .look({{"id", "1"},
                      {"class", "CharacterPlayer"},
                      {"height", "2"},
                      {"file", "/data/char/one.charsimple"}})
               .look({{"id", "2"}, {"class", "CharacterPlayer"}})
               .look({{"id", "3"}, {"file", "/data/char/three.charsimple"}, {"scale", "2"}})
               .look({{"id", "4"},
                      {"class", "CharacterPlayer"},
                      {"file", "/data/char/avatar/avatar.xml"}})
               .look({{"id", "5"}, {"class", "NoSuchClass"}, {"file", "/data/char/x.xml"}})
               .text();
  }
  void TearDown() override {
    for (int kind = 0; kind < client::characters::kClientCharKindCount; ++kind)
      ClientCharFactory::setMaker(static_cast<ClientCharKind>(kind), nullptr);
    client::characters::ResetCharModelConfigForTest();
  }
  static std::unique_ptr<DisplayFigure> figure(uint32_t look) {
    auto made = std::make_unique<DisplayFigure>(ClientCharKind::Player);
    made->setLook(look, 1);
    return made;
  }

  orvix::test::TempDir disk_;
  orvix::test::DataConfigMount mount_{disk_.root()};
  orvix::test::CaptureAppender log_;
};

TEST_F(FigureTest, EachKindHasItsMakerAndAnEmptyMakerGivesTheDefaultAgain) {
  int asked[2] = {0, 0};
  ClientCharFactory::setMaker(ClientCharKind::User, [&asked](ClientCharKind kind) {
    ++asked[static_cast<int>(kind)];
    return std::unique_ptr<ClientCharFigure>(std::make_unique<RecordingFigure>(kind));
  });
  std::unique_ptr<ClientCharFigure> user = ClientCharFactory::make(ClientCharKind::User);
  std::unique_ptr<ClientCharFigure> player = ClientCharFactory::make(ClientCharKind::Player);
  EXPECT_NE(dynamic_cast<RecordingFigure*>(user.get()), nullptr);
  EXPECT_EQ(dynamic_cast<RecordingFigure*>(player.get()), nullptr);
  ASSERT_NE(dynamic_cast<DisplayFigure*>(player.get()), nullptr);
  EXPECT_EQ(player->kind(), ClientCharKind::Player);
  EXPECT_EQ(asked[1], 1);
  EXPECT_EQ(asked[0], 0);
  EXPECT_STREQ(client::characters::ClientCharKindName(ClientCharKind::User), "CClientCharUser");
  EXPECT_STREQ(client::characters::ClientCharKindName(ClientCharKind::Player), "CClientCharPlayer");

  ClientCharFactory::setMaker(ClientCharKind::User, nullptr);
  user = ClientCharFactory::make(ClientCharKind::User);
  EXPECT_EQ(dynamic_cast<RecordingFigure*>(user.get()), nullptr);
  ASSERT_NE(dynamic_cast<DisplayFigure*>(user.get()), nullptr);
  EXPECT_EQ(user->kind(), ClientCharKind::User);
  EXPECT_EQ(asked[1], 1);
}

TEST_F(FigureTest, ALookGivesTheSimpleCharacterOfItsFileUnderThePlacingNode) {
  std::unique_ptr<DisplayFigure> made = figure(1);
  ASSERT_NE(made->node(), nullptr);
  ASSERT_NE(made->model(), nullptr);
  EXPECT_EQ(made->model()->attribFile(), "/data/char/one.charsimple");
  ASSERT_EQ(made->node()->children().size(), 1u);
  EXPECT_EQ(made->node()->children()[0].get(), made->model());
  EXPECT_EQ(made->getLook(), 1u);
  ASSERT_NE(made->GetModelConfig(), nullptr);
  EXPECT_EQ(made->GetModelConfig()->_nLookID, 1u);

  // The same look again keeps the model; another look makes a new one.
  orvix::engine::Ncharsimple* first = made->model();
  EXPECT_TRUE(made->setLook(1, 1));
  EXPECT_EQ(made->model(), first);
  EXPECT_TRUE(made->setLook(3, 1));
  EXPECT_EQ(made->model()->attribFile(), "/data/char/three.charsimple");
  EXPECT_EQ(made->node()->children().size(), 1u);

  // Hidden, the model leaves the node (and is met by no ray); shown, it
  // comes back.
  made->setPetShowVisible(false, 0);
  EXPECT_TRUE(made->node()->children().empty());
  EXPECT_FALSE(made->modelShown());
  EXPECT_EQ(made->nameShown(), 0);
  made->setPetShowVisible(true, 1);
  EXPECT_EQ(made->node()->children().size(), 1u);
}

// A look of another class whose file is no simple character's builds a
// node of the class with the file under the placing node: look 4 a player
// avatar of its core. Look 1, a simple character's file under the player
// class, keeps the simple character.
TEST_F(FigureTest, ALookOfAnotherClassGivesANodeOfThatClassWithItsFile) {
  std::unique_ptr<DisplayFigure> made = figure(4);
  auto* avatar = dynamic_cast<orvix::engine::CharacterPlayer*>(made->character());
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->attribFile(), "/data/char/avatar/avatar.xml");
  EXPECT_EQ(made->model(), nullptr) << "no simple character";
  ASSERT_EQ(made->node()->children().size(), 1u);
  EXPECT_EQ(made->node()->children()[0].get(), avatar);

  EXPECT_TRUE(made->setLook(1, 1));
  ASSERT_NE(made->model(), nullptr);
  EXPECT_EQ(made->model()->attribFile(), "/data/char/one.charsimple");
  ASSERT_EQ(made->node()->children().size(), 1u);
  EXPECT_EQ(made->node()->children()[0].get(), made->model());

  // A class the kernel cannot make: no model, with the line.
  DisplayFigure unknown(ClientCharKind::Player);
  EXPECT_FALSE(unknown.setLook(5, 1));
  EXPECT_EQ(unknown.character(), nullptr);
  EXPECT_TRUE(unknown.node()->children().empty());
  EXPECT_TRUE(log_.contains("no engine node of class NoSuchClass"));
}

TEST(SimpleCharacterFile, IsANameEndingInTheSimpleCharactersExtension) {
  struct Case {
    const char* file;
    bool simple;
  };
  for (const Case& c : {Case{"/data/char/figure/figure.charsimple", true},
                        Case{"/data/char/FIGURE.CharSimple", true}, Case{".charsimple", true},
                        Case{"charsimple", false}, Case{"/data/char/avatar/avatar.xml", false},
                        Case{"/data/a.charsimple.xml", false}, Case{"", false}})
    EXPECT_EQ(client::characters::IsSimpleCharacterFile(c.file), c.simple) << c.file;
}

TEST_F(FigureTest, ALookWithoutModelOrEntryStandsWithoutAModel) {
  struct Case {
    const char* name;
    uint32_t look;
    const char* line;
    uint32_t shown;
  };
  // The table has no look 0 to fall back to.
  const Case cases[] = {
      {"no file", 2, "[DisplayFigure::setLook] look 2 names no model file.", 2},
      {"unknown", 9, "[CClientCharBase::GetModelConfig]:Can't find char lookid = 9!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayFigure made(ClientCharKind::Player);
    EXPECT_FALSE(made.setLook(c.look, 1));
    EXPECT_EQ(made.model(), nullptr);
    EXPECT_TRUE(made.node()->children().empty());
    EXPECT_EQ(made.getLook(), c.shown);
    EXPECT_TRUE(log_.contains(c.line));
    float distance = 0;
    EXPECT_FALSE(made.checkPositionCollision({0, 1, 5}, {0, 0, -1}, distance));
  }
}

TEST_F(FigureTest, ALookBeforeTheTableIsThereFailsAndTheNextLookReadsIt) {
  std::filesystem::rename(disk_.path() / "charlook.xml", disk_.path() / "aside.xml");
  DisplayFigure made(ClientCharKind::User);
  EXPECT_FALSE(made.setLook(1, 1));
  EXPECT_EQ(made.model(), nullptr);
  std::filesystem::rename(disk_.path() / "aside.xml", disk_.path() / "charlook.xml");
  EXPECT_TRUE(made.setLook(1, 1));
  EXPECT_NE(made.model(), nullptr);
}

TEST_F(FigureTest, TheNodePlacesTheFigureAndTurnsItToItsFacing) {
  std::unique_ptr<DisplayFigure> made = figure(1);
  orvix::engine::Ntransform* node = made->node();
  const auto expectNear = [](const Vector3f& a, const Vector3f& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  };
  // Unturned, the model's front (+z) stays +z.
  expectNear(node->transformPoint({0, 0, 1}), {0, 0, 1});
  made->setPosition({3, 0.5f, -2});
  expectNear(node->getTranslation(), {3, 0.5f, -2});
  struct Case {
    Vector3f facing;
    Vector3f front;  // where the model's front point (0, 0, 1) goes
  };
  const Case cases[] = {
      {{1, 0, 0}, {4, 0.5f, -2}},
      {{0, 0, -2}, {3, 0.5f, -3}},
      {{-1, 5, 0}, {2, 0.5f, -2}},  // the vertical part is dropped
  };
  for (const Case& c : cases) {
    made->setDirection(c.facing);
    expectNear(node->transformPoint({0, 0, 1}), c.front);
  }
  // A quarter turn from -x faces +z, as the node turns; SetDir faces at
  // once.
  made->turn(kPi / 2);
  expectNear(made->direction(), {0, 0, 1});
  expectNear(node->transformPoint({0, 0, 1}), {3, 0.5f, -1});
  made->SetDir({0, 0, -1});
  expectNear(node->transformPoint({0, 0, 1}), {3, 0.5f, -3});
  // Directions without a horizontal part and places that are not finite
  // change nothing.
  made->setDirection({0, 1, 0});
  made->setPosition({NAN, 0, 0});
  expectNear(made->direction(), {0, 0, -1});
  expectNear(node->getTranslation(), {3, 0.5f, -2});
  // The node's inverse follows: the front point goes back to the model's.
  expectNear(node->inverseTransformPoint({3, 0.5f, -3}), {0, 0, 1});
  // Look 3's scale of 2 scales the model it stands for, as its pick box,
  // turned and placed the same.
  made->setLook(3, 1);
  expectNear(node->transformPoint({0, 0, 1}), {3, 0.5f, -4});
  expectNear(node->transformPoint({0, 1, 0}), {3, 2.5f, -2});
  expectNear(node->inverseTransformPoint({3, 0.5f, -4}), {0, 0, 1});
}

TEST_F(FigureTest, ARayMeetsTheBoxStandingOnTheFigure) {
  std::unique_ptr<DisplayFigure> made = figure(1);  // 2 high
  made->setPosition({1, 0, 0});
  struct Case {
    const char* name;
    Vector3f origin, direction;
    bool met;
    float distance;
  };
  const Case cases[] = {
      {"chest from the front", {1, 1, 5}, {0, 0, -1}, true, 4.7f},
      {"just under the top", {1, 1.95f, 5}, {0, 0, -1}, true, 4.7f},
      {"over the head", {1, 2.05f, 5}, {0, 0, -1}, false, 0},
      {"beside the body", {1.35f, 1, 5}, {0, 0, -1}, false, 0},
      {"from above", {1, 10, 0}, {0, -1, 0}, true, 8.0f},
      {"away from it", {1, 1, 5}, {0, 0, 1}, false, 0},
      {"from inside", {1, 1, 0}, {1, 0, 0}, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float distance = -1;
    EXPECT_EQ(made->checkPositionCollision(c.origin, c.direction, distance), c.met);
    if (c.met) EXPECT_NEAR(distance, c.distance, 1e-4f);
  }
  // Look 3 has no height (1.8) on a scale of 2: 3.6 high, 1.2 wide.
  made->setLook(3, 1);
  float distance = 0;
  EXPECT_TRUE(made->checkPositionCollision({1.55f, 3.5f, 5}, {0, 0, -1}, distance));
  EXPECT_NEAR(distance, 4.4f, 1e-4f);
  EXPECT_FALSE(made->checkPositionCollision({1, 3.7f, 5}, {0, 0, -1}, distance));
  made->setPetShowVisible(false, 0);
  EXPECT_FALSE(made->checkPositionCollision({1, 1, 5}, {0, 0, -1}, distance));
}

TEST_F(FigureTest, EquipmentBattleStateAndColoursAreKept) {
  std::unique_ptr<DisplayFigure> made = figure(1);
  const uint8_t block[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(made->setEquipData(block, 5), 5u);
  EXPECT_EQ(made->equipData(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(made->setEquipData(nullptr, 9), 0u);
  EXPECT_TRUE(made->equipData().empty());
  made->setEquipShowSet(2, 1, 0, 77);
  made->setModelVariant(3);
  made->setBattleState(true, false);
  EXPECT_TRUE(made->equip(4, 1001));
  made->setHairColor({0.5f, 0.25f, 1, 1});
  made->setEyeColor({0, 0, 1, 1});
  const uint8_t info[7] = {9, 8, 7, 6, 5, 4, 3};
  made->setLookInfo(info);
  made->setName("Role");
  made->setAction(2, 0);
  made->setHighlight(true);
  made->update(0.25f);
  made->update(NAN);
  EXPECT_EQ(made->shownSet(), 2);
  EXPECT_EQ(made->modelVariant(), 3);
  EXPECT_TRUE(made->battleState()[0]);
  EXPECT_FALSE(made->battleState()[1]);
  EXPECT_EQ(made->equipment().at(4), 1001);
  EXPECT_FLOAT_EQ(made->colour(0).y, 0.25f);
  EXPECT_FLOAT_EQ(made->colour(1).x, 1.0f);  // skin untouched
  EXPECT_FLOAT_EQ(made->colour(2).x, 0.0f);
  EXPECT_EQ(std::memcmp(made->getLookInfo(), info, 7), 0);
  EXPECT_EQ(made->name(), "Role");
  EXPECT_EQ(made->action(), 2);
  EXPECT_TRUE(made->highlighted());
  EXPECT_FLOAT_EQ(made->seconds(), 0.25f);
  // Nothing of it reaches the node: the model alone hangs there.
  EXPECT_EQ(made->node()->children().size(), 1u);
}

// The highlight glows on the model: the engine's highlight callback hangs
// on it while the figure is highlighted, moves to the new model over a
// look change and leaves with the highlight.
TEST_F(FigureTest, TheHighlightHangsTheGlowOnTheModelOverALookChange) {
  std::unique_ptr<DisplayFigure> made = figure(1);
  ASSERT_NE(made->character(), nullptr);
  const auto glowing = [](orvix::engine::Character* model) {
    return model != nullptr && model->findRenderCallback("hilight") ==
                                   &orvix::engine::DefaultHilightCallback::instance();
  };
  EXPECT_FALSE(glowing(made->character()));
  made->setHighlight(true);
  EXPECT_TRUE(glowing(made->character()));
  const orvix::utils::AutoRef<orvix::engine::Character> before(made->character());
  made->setLook(3, 1);
  ASSERT_NE(made->character(), before.get());
  EXPECT_TRUE(glowing(made->character()));
  EXPECT_FALSE(glowing(before.get())) << "the old model keeps no glow";
  made->setHighlight(false);
  EXPECT_FALSE(glowing(made->character()));
  EXPECT_FALSE(made->highlighted());
}

}  // namespace client_char_factory_tests
