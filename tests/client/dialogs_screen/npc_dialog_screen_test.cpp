// The NPC dialog on a real window under Xvfb: the portrait of a look of
// the look table drawn in its picture's colour, the title naming the NPC
// and the greeting with its task link drawn; an XTest click on the link,
// found among the log's laid-out pieces, runs the task widget of the link
// (the script's Task.widgetDoExe hears task 10, widget 1). A failed check
// keeps the drawn frame's picture.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/hud/common/mission_text.h"
#include "dialog_screen_looks.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "script/lua_manager.h"
#include "support/layout_writer.h"

namespace npc_dialog_screen {
namespace {

using client::dialogs::CDlgNPC;
using orvix::test::Rgba;

constexpr const char* kFolder = "/npcscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kPortraitOrange{255, 128, 0, 255};

// The portrait at the top left, the title beside it and the greeting
// under both.
constexpr int kPortraitLeft = 12, kPortraitTop = 12, kPortraitSide = 64;
constexpr int kTitleLeft = 88, kTitleTop = 12, kTitleWidth = 200, kTitleHeight = 20;
constexpr int kContentLeft = 12, kContentTop = 88, kContentWidth = 280, kContentHeight = 100;
constexpr uint32_t kLook = 7;

// The sample's greeting: the link of task 10, widget 1 (10 + 1 x 65536).
constexpr const char* kGreeting = "|s65546|A Sword| - well met.";
constexpr const char* kLinkValue = "65546";

std::string NpcScreenLayout() {
  orvix::test::LayoutControl window{"window", "npcdialog", {0, 0, 304, 200}, {}, "", "default"};
  window.children.push_back({"label",
                             "npcdialog.label.image",
                             {kPortraitLeft, kPortraitTop, kPortraitSide, kPortraitSide}});
  window.children.push_back(
      {"label", "npcdialog.label.title", {kTitleLeft, kTitleTop, kTitleWidth, kTitleHeight}});
  window.children.push_back({"editlog",
                             "npcdialog.edit.content",
                             {kContentLeft, kContentTop, kContentWidth, kContentHeight}});
  return orvix::test::WriteAttributeLayout({window});
}

// The task scripts' side: each widget run noted as "task widget".
constexpr const char* kTaskScript = R"(
npcScreenRuns = {}
Task = {widgetDoExe = function(user, task, widget)
  table.insert(npcScreenRuns, task .. ' ' .. widget)
  return true
end}
)";

class NpcDialogOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "npc dialog screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kCellGrey, kCellGrey});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowAndCellStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    folder_.write("npcdialog.xml", NpcScreenLayout());
    folder_.write("face.png", dialog_screen::SolidIconPng(kPortraitOrange, kPortraitSide));
    folder_.write("stringres.xml",
                  "<root><string id=\"NPC_DIALOG_NAME\" str=\"Talk with %s\"/></root>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    // The look of an NPC met without a character in view: its portrait is
    // the whole picture.
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(
        "<root><look id=\"" + std::to_string(kLook) + "\" portrait=\"" + kFolder +
        "/face.png\" portrait_rect=\"0,0,64,64\"/></root>"));
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_EQ(luaL_dostring(lua_, kTaskScript), 0) << lua_tostring(lua_, -1);

    CDlgNPC* dialog = CDlgNPC::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->content(), nullptr);
    ASSERT_NE(dialog->portrait(), nullptr);
    dialog->Show(true, false);
    dialog->setNpcName("Smith");
    dialog->SetPortraitByLookID(kLook);
    dialog->SetDlgContent(kGreeting);
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgNPC::destroy();
    if (lua_ != nullptr) luaL_dostring(lua_, "Task = nil npcScreenRuns = nil");
    client::characters::ResetCharModelConfigForTest();
    client::hud::CStringTransform::instance().reset();
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The widget runs the scripts noted, joined by ", ".
  std::string runs() {
    luaL_dostring(lua_, "return table.concat(npcScreenRuns or {}, ', ')");
    const char* text = lua_tostring(lua_, -1);
    std::string out = text != nullptr ? text : "";
    lua_pop(lua_, 1);
    return out;
  }

  // Pixels of a rectangle near a colour, and far from the colour under
  // them (letters).
  int near(const int32_t rect[4], const Rgba& colour, int tolerance) {
    int found = 0;
    for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
      for (int x = rect[0]; x < rect[0] + rect[2]; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, tolerance);
    return found;
  }
  int ink(const int32_t rect[4]) { return rect[2] * rect[3] - near(rect, kWindowNavy, 96); }

  // The screen rectangles of the greeting's laid-out pieces that carry the
  // link, and of those that do not.
  void pieceRects(std::vector<std::array<int32_t, 4>>& link,
                  std::vector<std::array<int32_t, 4>>& plain) {
    for (const orvix::engine::LogLine& line : CDlgNPC::Instance()->content()->lines())
      for (const orvix::engine::LogRow& row : line.rows)
        for (const orvix::engine::LogPiece& piece : row.pieces) {
          std::array<int32_t, 4> rect{};
          piece.label->getScreenRect(rect.data());
          (piece.label->getHyperText() == kLinkValue ? link : plain).push_back(rect);
        }
  }

  lua_State* lua_ = nullptr;

 private:
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(NpcDialogOnScreen, ThePortraitTheTitleAndTheLinkedGreetingAreDrawn) {
  CDlgNPC* dialog = CDlgNPC::Instance();
  drawFrame("npcdialog");
  drawFrame("npcdialog");
  ASSERT_TRUE(dialog->portrait()->isVisible());
  int32_t portrait[4];
  dialog->portrait()->getScreenRect(portrait);
  EXPECT_EQ(portrait[2], kPortraitSide);
  // The picture fills the label: its inner part (a pixel in from the
  // edges, where filtering may blend) is the picture's colour.
  const int32_t inner[4] = {portrait[0] + 1, portrait[1] + 1, portrait[2] - 2, portrait[3] - 2};
  EXPECT_EQ(near(inner, kPortraitOrange, 8), inner[2] * inner[3]) << "the portrait's picture";
  expectPixel(portrait[0] + kPortraitSide / 2, portrait[1] + kPortraitSide / 2, kPortraitOrange,
              "the portrait's middle");

  EXPECT_EQ(dialog->title()->getCaption(), "Talk with Smith");
  int32_t title[4];
  dialog->title()->getScreenRect(title);
  EXPECT_GT(ink(title), 20) << "the title's letters";
  EXPECT_EQ(near(title, kPortraitOrange, 8), 0) << "the portrait stays in its place";

  std::vector<std::array<int32_t, 4>> link, plain;
  pieceRects(link, plain);
  ASSERT_FALSE(link.empty()) << "the link laid out";
  ASSERT_FALSE(plain.empty()) << "the text after the link laid out";
  int32_t content[4];
  dialog->content()->getScreenRect(content);
  for (const auto& rect : link) {
    EXPECT_GT(ink(rect.data()), 10) << "the link's letters";
    EXPECT_GE(rect[0], content[0]);
    EXPECT_GE(rect[1], content[1]);
    EXPECT_LE(rect[0] + rect[2], content[0] + content[2]) << "inside the greeting's control";
  }
  for (const auto& rect : plain) EXPECT_GT(ink(rect.data()), 10) << "the greeting's letters";
  EXPECT_GT(plain[0][0], link[0][0]) << "the greeting follows its link";
}

TEST_F(NpcDialogOnScreen, AClickOnTheLinkRunsItsTaskWidget) {
  drawFrame("npcdialog");
  drawFrame("npcdialog");
  std::vector<std::array<int32_t, 4>> link, plain;
  pieceRects(link, plain);
  ASSERT_FALSE(link.empty());
  ASSERT_FALSE(plain.empty());
  // A click on the plain text beside the link runs nothing.
  ASSERT_NO_FATAL_FAILURE(
      clickAndDeliver(plain[0][0] + plain[0][2] / 2, plain[0][1] + plain[0][3] / 2));
  EXPECT_EQ(runs(), "");
  ASSERT_NO_FATAL_FAILURE(
      clickAndDeliver(link[0][0] + link[0][2] / 2, link[0][1] + link[0][3] / 2));
  EXPECT_EQ(runs(), "10 1") << "task 10, widget 1";
  EXPECT_TRUE(CDlgNPC::isShow()) << "the conversation stays open";
}

}  // namespace
}  // namespace npc_dialog_screen
