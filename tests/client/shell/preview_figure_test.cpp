// The character preview on the client's own characters: the program's
// wiring gives every holder its figure (a player character made for the
// preview, whose actor scripts, the sample's, build the model of a display
// figure); through CCharPreview the figure copies a source character's id,
// look, look record, equipment records, shown set and model variant, is
// framed by the look's height, turns, runs its look-change window down,
// and follows the cosplay rules of copying.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/characters/actor_fixture.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_player.h"
#include "client/characters/display_figure.h"
#include "client/shell/char_preview.h"
#include "client/shell/preview_figure.h"
#include "client/shell/program_wiring.h"
#include "orvix/engine/camera.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/ntransform.h"
#include "preview_control.h"
#include "support/char_look_writer.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace preview_figure_tests {

using client::characters::CClientCharPlayer;
using client::characters::ClientCharKind;
using client::characters::DisplayFigure;
using client::shell::CCharPreview;
using client::shell::FigurePreviewCharacter;
using orvix::math::Vector3f;

class PreviewFigureTest : public cvchars::test::ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    cvchars::test::UseEngineSimpleCharacter();
    // The scene's classes (the preview's root group, the figure's
    // transform), whatever ran before in this process.
    orvix::engine::registerEngineObjectTypes();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(mount_.mounted());
    // Look 1 two high, look 5 the cosplay look.
    std::ofstream(disk_.path() / "charlook.xml")
        << orvix::test::CharLookWriter()
               .look({{"id", "1"},
                      {"class", "CharacterPlayer"},
                      {"height", "2"},
                      {"file", "/data/char/one.charsimple"}})
               .look({{"id", "5"}, {"height", "2"}, {"file", "/data/char/five.charsimple"}})
               .text();
    const std::string entry = cvchars::test::SampleEntryScript();
    ASSERT_FALSE(entry.empty());
    ASSERT_TRUE(manager_->DoBuffer(entry.data(), entry.size(), "entry.lua"));
    initializer() = luabind::globals(L)["Actor"]["initialize"];
    modelInitializer() = luabind::globals(L)["Actor"]["modelInitialize"];
    client::shell::WireCharacterPreview();

    // The source: a player in the world with its figure, look 1, a look
    // record, one equipment record, the second set shown, model variant 2.
    sourceChar_ = std::make_unique<CClientCharPlayer>(client::characters::kCreateWorld);
    sourceChar_->luaInitialize();
    sourceFigure_ = std::make_unique<DisplayFigure>(ClientCharKind::Player);
    sourceFigure_->setModelActor(sourceChar_.get());
    source_ = std::make_unique<FigurePreviewCharacter>(*sourceChar_, *sourceFigure_);
    source_->setCharId(42);
    source_->setLook(1, 1);
    const uint8_t record[7] = {3, 1, 0, 0, 2, 0, 0};
    source_->setLookInfo(record);
    source_->equipRecords()[5].nID = 555;
    source_->setEquipShowSet(1, 1, 0, 42);
    source_->setDisplayForm(2);
  }
  void TearDown() override {
    CCharPreview::SetDefaultMaker(nullptr);
    source_.reset();
    sourceFigure_.reset();
    sourceChar_.reset();
    control_.reset();
    // The sample's state rule goes too: the process keeps the first rule it
    // reads.
    EXPECT_TRUE(run(
        "SampleActor = nil; Global_Config = nil; RenderQuality = nil; mibaoX = nil; STATE = nil"));
    client::characters::ResetCharModelConfigForTest();
    ActorTest::TearDown();
  }
  orvix::engine::NodeContainerV* control(int32_t width, int32_t height) {
    return control_.make(width, height);
  }
  static FigurePreviewCharacter& figureOf(CCharPreview& preview) {
    auto* figure = dynamic_cast<FigurePreviewCharacter*>(preview.getPreview());
    EXPECT_NE(figure, nullptr);
    return *figure;
  }
  static std::string modelFile(FigurePreviewCharacter& figure) {
    auto* display = dynamic_cast<DisplayFigure*>(&figure.figure());
    return display != nullptr && display->model() != nullptr ? display->model()->attribFile() : "";
  }

  orvix::test::TempDir disk_;
  orvix::test::DataConfigMount mount_{disk_.root()};
  std::unique_ptr<CClientCharPlayer> sourceChar_;
  std::unique_ptr<DisplayFigure> sourceFigure_;
  std::unique_ptr<FigurePreviewCharacter> source_;
  client::shell::test::PreviewControl control_;
};

TEST_F(PreviewFigureTest, TheWiredFigureCopiesTheSourcesLookAndEquipment) {
  CCharPreview preview;
  preview.attach(control(300, 400), source_.get());
  FigurePreviewCharacter& figure = figureOf(preview);
  // A player made for the preview, whose actor scripts built the look's
  // model.
  auto* player = dynamic_cast<CClientCharPlayer*>(&figure.character());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->_nCreateKind, client::characters::kCreatePreview);
  EXPECT_EQ(player->_bModelCreated, 1);
  auto* display = dynamic_cast<DisplayFigure*>(&figure.figure());
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->modelActor(), player);
  EXPECT_EQ(modelFile(figure), "/data/char/one.charsimple");
  EXPECT_EQ(player->_model.get(), display->character());
  // What was copied.
  EXPECT_EQ(figure.charId(), 42u);
  EXPECT_EQ(figure.ownLook(), 1);
  EXPECT_EQ(figure.cosplayLook(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(figure.lookInfo()), 7),
            std::string("\x03\x01\x00\x00\x02\x00\x00", 7));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(player->_lookInfo), 7),
            std::string("\x03\x01\x00\x00\x02\x00\x00", 7));
  EXPECT_EQ(uint32_t{figure.equipRecords()[5].nID}, 555u);
  EXPECT_EQ(figure.shownSet(), 1);
  EXPECT_EQ(display->shownSet(), 1);
  EXPECT_EQ(figure.displayForm(), 2);
  EXPECT_EQ(display->modelVariant(), 2);
  EXPECT_EQ(figure.charType(), 1);
  // In the control's own view, facing it, relaxed.
  ASSERT_NE(preview.view(), nullptr);
  ASSERT_EQ(preview.view()->root()->children().size(), 1u);
  EXPECT_EQ(preview.view()->root()->children()[0].get(), figure.modelNode());
  EXPECT_EQ(figure.modelNode(), display->node());
  EXPECT_EQ(figure.direction(), Vector3f(0, 0, 1));
  EXPECT_EQ(display->action(), 1);

  // Framed by the look's height (2, B = 1) and the pick box's width (0.6)
  // with the aspect 0.75, while the look settles.
  EXPECT_TRUE(figure.lookChanging());
  EXPECT_FLOAT_EQ(figure.heightValue(), 2.0f);
  EXPECT_FLOAT_EQ(figure.widthValue(), 0.6f);
  preview.update(0.1f);
  const orvix::engine::Camera& camera = preview.view()->camera();
  EXPECT_NEAR(camera.left, -0.9f, 1e-5f);
  EXPECT_NEAR(camera.right, 0.9f, 1e-5f);
  EXPECT_NEAR(camera.bottom, -0.1f, 1e-5f);
  EXPECT_NEAR(camera.top, 2.3f, 1e-5f);
  // The window closes as the character's frames run it down (the model
  // counts as loaded here), and the fit ends.
  player->_bModelLoading = 0;
  for (int frame = 0; frame < 5; ++frame) preview.update(0.1f);
  EXPECT_FALSE(figure.lookChanging());
  EXPECT_FALSE(preview.fitPending());
  EXPECT_GT(figure.animationTime(), 0.0);

  // Turning left turns the facing one way, both flags as left.
  preview.setTurn(true, true);
  preview.update(0.5f);
  const Vector3f turned = figure.direction();
  EXPECT_NEAR(turned.x, std::sin(-1.5f), 1e-4f);
  EXPECT_NEAR(turned.z, std::cos(-1.5f), 1e-4f);
  EXPECT_NEAR(player->_vDirection.x, turned.x, 1e-4f);

  // Attaching again keeps the figure and copies the look again.
  source_->equipRecords()[5].nID = 556;
  preview.attach(control_.node(), source_.get());
  EXPECT_EQ(&figureOf(preview), &figure);
  EXPECT_EQ(uint32_t{figure.equipRecords()[5].nID}, 556u);
  EXPECT_EQ(linesWith("[LUA]error occurred when call ActorLua::"), 0);
}

TEST_F(PreviewFigureTest, ASourceInCosplayShowsItsLookAndKeepsItsEquipmentApart) {
  struct Case {
    const char* name;
    int32_t cosplay;     // the source's cosplay look
    const char* shown;   // the figure's model after the refresh
    uint32_t position5;  // the figure's record 5 after copying it
    uint8_t lookByte0;   // the figure's look record after the refresh
  };
  const Case cases[] = {
      {"own look", 0, "/data/char/one.charsimple", 777, 3},
      {"cosplay", 5, "/data/char/five.charsimple", 555, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source_->cosplay(c.cosplay, 1);
    EXPECT_EQ(source_->cosplayLook(), c.cosplay);
    CCharPreview preview;
    preview.attach(control(300, 400), source_.get());
    FigurePreviewCharacter& figure = figureOf(preview);
    EXPECT_EQ(figure.cosplayLook(), c.cosplay);
    EXPECT_EQ(modelFile(figure), c.shown);
    // One position: copied only without a cosplay look.
    source_->equipRecords()[5].nID = 777;
    preview.copyEquipPosition(5);
    EXPECT_EQ(uint32_t{figure.equipRecords()[5].nID}, c.position5);
    auto* display = dynamic_cast<DisplayFigure*>(&figure.figure());
    ASSERT_NE(display, nullptr);
    const auto kept = display->equipment().find(5);
    EXPECT_EQ(kept != display->equipment().end() ? kept->second : 0, c.cosplay == 0 ? 777 : 0);
    // A refresh: the equipment without a cosplay look, the look record
    // with one.
    source_->equipRecords()[6].nID = 888;
    const uint8_t record[7] = {9, 1, 0, 0, 2, 0, 0};
    source_->setLookInfo(record);
    preview.refresh();
    EXPECT_EQ(uint32_t{figure.equipRecords()[6].nID}, c.cosplay == 0 ? 888u : 0u);
    EXPECT_EQ(figure.lookInfo()[0], c.lookByte0);
    EXPECT_TRUE(preview.fitPending());
    // The source as it was.
    source_->equipRecords()[5].nID = 555;
    source_->equipRecords()[6].nID = 0;
    const uint8_t first[7] = {3, 1, 0, 0, 2, 0, 0};
    source_->setLookInfo(first);
  }
}

}  // namespace preview_figure_tests
