// The battle bonus choice on a real window: the dialog of 320 x 180 at
// (0, 30) shows its four characters (the character tests' small figure,
// its torso and arm boxes at twice their size) in its own orthographic
// view, one in each quarter of the window. Their material is lit with no
// lamp, only ambient light, over a white skin: every pixel of a figure has
// the same grey. The highlighted (selected) character is brighter than the
// other three; the model tint (1, 0, 0) makes its character red while the
// others, drawn after it with the same material, keep their grey, and
// once the tint is taken off the next frame shows the grey again. A failed
// check keeps the screen's picture.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/characters/actor_lua_script.h"
#include "client/characters/char_model_config.h"
#include "client/characters/character_script.h"
#include "client/characters/client_char_base.h"
#include "client/hud/portraits/battle_bonus.h"
#include "client/hud/portraits/model_tint.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/figure_files.h"
#include "orvix/engine/character_screen/character_drawing_setup.h"
#include "orvix/kernel/resource.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "script/lua_manager.h"
#include "script/xml_script.h"
#include "support/held_figure_actor.h"
#include "support/layout_writer.h"
#include "support/lit_character_skin.h"
#include "zephrin/game_records.h"

namespace battle_bonus_screen {

using client::hud::CDlgBattleBonuds;
using namespace orvix::engine;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

constexpr int kTop = 30, kWidth = 320, kHeight = 180, kColumnWidth = kWidth / 4;
constexpr int32_t kLook = 11;

constexpr const char* kSavedSkin = "bonus_screen_saved_skin";

// The characters' actor table: a character's model is the simple
// character of its look's file, hung in a transform of its own under the
// character's model node, and answers as its bone 0.
const std::string kActorScript = orvix::test::HeldFigureActorScript("BonusActor");

// The script classes the actor table uses, once per process.
void RegisterActorScripts() {
  static const bool registered = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    orvix::script::regTinyXml(L);
    orvix::engine::RegisterCharacterNodeScripts(L);
    client::characters::regActorLua();
    client::characters::regCharacterLua();
    return true;
  }();
  (void)registered;
}

// The colours drawn in a column of the window: how many pixels are lit
// and their mean red, green and blue.
struct ColumnColour {
  int lit = 0;
  double rgb[3] = {0, 0, 0};
  double brightness() const { return (rgb[0] + rgb[1] + rgb[2]) / 3.0; }
};

class BattleBonusOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "battle bonus screen test"; }
  const char* mountFolder() const override { return "/bonusscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({{0, 0, 0, 255}});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return {{"window",
             {{"default", "partition_nine", "/bonusscreen/blocks.png",
               orvix::test::NineSameParts("4,4,4,4")}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    orvix::test::RegisterCharacterDrawingClasses();
    q5Kernel_RegisterObjectType("CoreCharacterSimple", &createEngineObject<CoreCharacterSimple>,
                                &destroyEngineObject<CoreCharacterSimple>,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    q5Kernel_CreateDirectory("/skin2");
    ASSERT_TRUE(q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_TEST_SKIN2));
    ASSERT_TRUE(orvix::test::LoadCharacterMaterials());
    ASSERT_TRUE(LuaManager::getInstance()->DoString(
        orvix::test::LitCharacterSkinScript(kSavedSkin).c_str()));
    RegisterActorScripts();
    ASSERT_TRUE(LuaManager::getInstance()->DoString(kActorScript.c_str()));
    // As the loader keeps them once the scripts ran.
    lua_State* L = LuaManager::getInstance()->getMainState();
    client::scripts::cachedFunction("Actor.initialize") =
        luabind::globals(L)["Actor"]["initialize"];
    client::scripts::cachedFunction("Actor.modelInitialize") =
        luabind::globals(L)["Actor"]["modelInitialize"];
    orvix::test::WriteFigureFiles(folder_);
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    folder_.write("skin.png", orvix::test::WritePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, white));
    folder_.write("bonus.charsimple",
                  "<npc csf=\"figure.csf\">\n"
                  "  <show id=\"0\" mesh=\"torso.cmf\" tex0=\"skin.png\"/>\n"
                  "  <show id=\"0\" mesh=\"arm.cmf\" tex0=\"skin.png\"/>\n"
                  "</npc>\n");
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(
        "<root><look id=\"11\" file=\"/bonusscreen/bonus.charsimple\" scale=\"2\"/></root>"));
    record_.nNPCType = CDlgBattleBonuds::kBonusNpcType;
    record_.nBodyID = kLook;
    client::hud::BattleBonusSources sources;
    // Below 50: the bonus faces away and the others face the viewer.
    sources.random = [](uint32_t) { return 0u; };
    sources.npcRecord = [this] { return &record_; };
    CDlgBattleBonuds::setSources(std::move(sources));
    folder_.write("battleBonuds.xml",
                  orvix::test::WriteAttributeLayout({LayoutControl{
                      "window", "battleBonuds", {0, kTop, kWidth, kHeight}, {}, "", "default"}}));
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("battle_bonus.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "battle_bonus.png").c_str());
    CDlgMgr::instance().destroyAll();
    CDlgBattleBonuds::setSources({});
    client::characters::ResetCharModelConfigForTest();
    client::scripts::cachedFunction("Actor.initialize") = luabind::object();
    client::scripts::cachedFunction("Actor.modelInitialize") = luabind::object();
    LuaManager::getInstance()->DoString((std::string("Actor = nil BonusActor = nil\n") +
                                         orvix::test::RestoreCharacterSkinScript(kSavedSkin))
                                            .c_str());
    Ncharsimple::ClearCoreCache();
    Character::releasePools();
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/skin2");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The offer of position 4 opened: the fourth character is the bonus.
  CDlgBattleBonuds* open() {
    CDlgBattleBonuds* dialog = CDlgBattleBonuds::Instance();
    const uint8_t offer[6] = {0xDF, 0x02, 4, 0, 0, 0};
    EXPECT_EQ(dialog->onBattleBonus(offer, sizeof offer), 0);
    return dialog;
  }

  // Draws until every column shows its character (the models' materials
  // reach the device over a few frames), then reads the screen.
  void draw() {
    for (int attempt = 0; attempt < 20; ++attempt) {
      drawOnce();
      bool all = true;
      for (int column = 0; column < 4; ++column) all = all && colour(column).lit > 20;
      if (all) break;
    }
  }
  void drawOnce() {
    drawFrame("battleBonuds");
    host_->pumpUntil([] { return true; });
    screen_ = std::vector<uint8_t>(static_cast<size_t>(orvix::test::kScreenWidth) *
                                   orvix::test::kScreenHeight * 4);
    ASSERT_TRUE(
        device_->ReadColorBuffer(0, 0, orvix::test::kScreenWidth, orvix::test::kScreenHeight,
                                 static_cast<orvix::glrender::PixelFormat>(0),
                                 static_cast<orvix::glrender::PixelType>(5), screen_.data()));
  }

  // The lit pixels of a quarter of the window in the last frame read.
  ColumnColour colour(int column) const {
    ColumnColour found;
    if (screen_.empty()) return found;
    for (int y = kTop; y < kTop + kHeight; ++y)
      for (int x = column * kColumnWidth; x < (column + 1) * kColumnWidth; ++x) {
        const uint8_t* p = &screen_[(static_cast<size_t>(orvix::test::kScreenHeight - 1 - y) *
                                         orvix::test::kScreenWidth +
                                     x) *
                                    4];
        if (p[0] < 40 && p[1] < 40 && p[2] < 40) continue;
        ++found.lit;
        for (int c = 0; c < 3; ++c) found.rgb[c] += p[c];
      }
    for (double& channel : found.rgb) channel = found.lit > 0 ? channel / found.lit : 0;
    return found;
  }

  zephrin::NPC_In_Map record_;
  std::vector<uint8_t> screen_;
};

TEST_F(BattleBonusOnScreen, FourCharactersInTheirColumnsAndTheSelectedOneBrighter) {
  CDlgBattleBonuds* dialog = open();
  ASSERT_NE(dialog->character(0), nullptr);
  draw();
  ColumnColour plain[4];
  for (int column = 0; column < 4; ++column) {
    plain[column] = colour(column);
    EXPECT_GT(plain[column].lit, 20) << "column " << column;
  }
  dialog->selectAt(0, 0, 1);
  ASSERT_EQ(dialog->selected(), 1);
  drawOnce();
  const ColumnColour lit = colour(1);
  EXPECT_GT(lit.brightness(), plain[1].brightness() + 40) << "the highlighted character";
  for (int column : {0, 2, 3}) {
    EXPECT_NEAR(colour(column).brightness(), plain[column].brightness(), 6) << "column " << column;
    EXPECT_GT(lit.brightness(), colour(column).brightness() + 40) << "column " << column;
  }
  // The highlight taken off, its character is as the others again.
  dialog->selectAt(0, 0, -1);
  drawOnce();
  EXPECT_NEAR(colour(1).brightness(), plain[1].brightness(), 6);
}

TEST_F(BattleBonusOnScreen, TheTintReddensItsCharacterAndTheNextFrameWithoutItIsRestored) {
  CDlgBattleBonuds* dialog = open();
  ASSERT_NE(dialog->character(2), nullptr);
  draw();
  ColumnColour plain[4];
  for (int column = 0; column < 4; ++column) plain[column] = colour(column);
  ASSERT_GT(plain[2].lit, 20);
  client::hud::RenderCallbackModelEffect tint;
  tint.setup(1.0f, 0.0f, 0.0f, 1.0f, 600);
  dialog->character(2)->applyToModelPartsA(&tint);
  drawOnce();
  const ColumnColour red = colour(2);
  EXPECT_GT(red.rgb[0], plain[2].rgb[0] + 60) << "the tinted character's red";
  EXPECT_LT(red.rgb[1], plain[2].rgb[1] - 60) << "its green";
  EXPECT_LT(red.rgb[2], plain[2].rgb[2] - 60) << "its blue";
  // The others share the material: each draw after the tinted one has
  // the material's own colours back.
  for (int column : {0, 1, 3})
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(colour(column).rgb[c], plain[column].rgb[c], 6) << "column " << column;
  dialog->character(2)->applyToModelPartsB(&tint);
  drawOnce();
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(colour(2).rgb[c], plain[2].rgb[c], 6) << "the untinted frame, channel " << c;
}

}  // namespace battle_bonus_screen
