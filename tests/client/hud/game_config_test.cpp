// The game options page on its layout: boxes to bits and the bytes of
// request 593 as a table, the inverted invitation box, the chat-log lock
// sent alone, "default" then "back" leaving the record, the two drawing
// switches, the camera-mode request and the remembered account.
#include "client/hud/settings/game_config.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_world.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/codepage.h"

namespace hud_tests {
namespace {

using client::hud::CDlgSystem_GameConfig;
using orvix::engine::GUI_checkbox;
using GamePage = CDlgSystem_GameConfig;
using Bytes = std::vector<uint8_t>;

// Requests are kept in the order they were sent, and camera resets are only counted. The option
// flags and the camera mode are not overridden here, so the tests run the base class's own
// handling of them.
class GameOptionsWorld : public client::hud::ActionBarWorld {
 public:
  std::vector<Bytes> sent;
  int cameraResets = 0;
  void send(const Bytes& bytes) override { sent.push_back(bytes); }
  void resetCamera() override { ++cameraResets; }
};

// Each setter leaves a line such as "npcsname on", so one comparison checks which effects ran,
// with what state and in what order. The two show queries leave no line, because reading the state
// is not an effect.
class GameOptionsRecorder : public client::hud::GameOptionSinks {
 public:
  std::vector<std::string> calls;
  bool players = true;
  bool pets = true;
  void updateUserNameShow(bool on) override { add("username", on); }
  void setPortraitBloodShown(bool on) override { add("blood", on); }
  void updatePlayersNameShow(bool on) override { add("playersname", on); }
  void updateNPCsNameShow(bool on) override { add("npcsname", on); }
  void setNPCsOption(bool on) override { add("npcsoption", on); }
  void refreshTeamTitles() override { calls.push_back("teamtitles"); }
  bool showOtherPlayers() override { return players; }
  void setShowOtherPlayers(bool on) override {
    // The new state is stored as well as logged, so a later showOtherPlayers answers what the page
    // last set.
    players = on;
    add("players", on);
  }
  bool showOtherPets() override { return pets; }
  void setShowOtherPets(bool on) override {
    pets = on;
    add("pets", on);
  }
  void add(const char* name, bool on) {
    calls.push_back(std::string(name) + (on ? " on" : " off"));
  }
};

// These are the names without their common prefix. The equipment boxes are numbered and are added
// by a loop of their own.
const char* const kNamedBoxes[] = {"duel",          "team",         "trade",       "self",
                                   "blooddis",      "otherplay",    "npc",         "nofriendprompt",
                                   "noguildprompt", "autoloot",     "regeneffect", "otherplaymodel",
                                   "otherpetmodel", "friendinvite", "teamtitle",   "lockchatlog",
                                   "showhelm"};

std::string GameConfigLayout() {
  LayoutControl window{"window", "gameconfig", {20, 20, 500, 400}, {}, "", "default"};
  int y = 10;
  // Rows are 12 apart while the controls are 16 high, so they overlap. The tests reach the
  // controls by name and not by position, so the layout only has to hold them.
  auto add = [&window, &y](const char* type, const std::string& name) {
    window.children.push_back({type, name, {10, y, 16, 16}, {}, "", ""});
    y += 12;
  };
  for (const char* name : {"save", "default", "back"})
    add("button", std::string("gameconfig.button.") + name);
  for (const char* name : kNamedBoxes) add("checkbox", std::string("gameconfig.checkbox.") + name);
  // Fourteen boxes are made, equip0 to equip13.
  for (int i = 0; i < 14; ++i) add("checkbox", "gameconfig.checkbox.equip" + std::to_string(i));
  return orvix::test::WriteAttributeLayout({window});
}

// Request 593 as it goes out.
Bytes flagsRequest(uint64_t flags, uint8_t others) {
  // The number goes low byte first: 0x0251 is 593, so 0x51 comes before 0x02.
  Bytes bytes{0x51, 0x02};
  // The flags follow as eight bytes, lowest first. Bit 47, for example, is the top bit of the
  // sixth byte, since 47 = 5 * 8 + 7. With the number and the closing byte the request is 11 bytes
  // long.
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(flags >> (8 * i)));
  bytes.push_back(others);
  return bytes;
}

class GameConfigTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("systemGameConfig.xml", GameConfigLayout());
    // The world and the sinks are handed over as plain pointers to members of this fixture, so
    // both have to be set back to null before the fixture goes away.
    client::hud::SetActionBarWorld(&world_);
    GamePage::setSinks(&game_);
  }
  void TearDown() override {
    // The page goes first, while the world and the sinks it uses are still set.
    GamePage::destroy();
    GamePage::setSinks(nullptr);
    client::hud::SetActionBarWorld(nullptr);
    HudDialogTest::TearDown();
  }

  // The flags are stored before loadFlags so that the boxes are filled from them, and the page is
  // shown last. An existing page is used again, so the explicit load is what brings it to the new
  // flags.
  GamePage* open(uint64_t flags) {
    world_.storePlayerOptionFlags(flags);
    GamePage* page = GamePage::Instance();
    page->loadFlags();
    page->Show(true, false);
    return page;
  }
  GUI_checkbox* box(GamePage* page, const std::string& name) {
    // The cast gives null for a missing control or one of another kind. The callers use the result
    // at once, so a name must be one that the layout holds.
    return dynamic_cast<GUI_checkbox*>(page->findCtrl(("gameconfig.checkbox." + name).c_str()));
  }
  // The event goes straight to the page's handler with the widget filled in, and the handler's
  // answer is returned for the test to check.
  int32_t click(GamePage* page, const std::string& button) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = page->findCtrl(("gameconfig.button." + button).c_str());
    return page->ProcessMsg(&event);
  }

  GameOptionsWorld world_;
  GameOptionsRecorder game_;
};

// Each case starts from bits 29 and 3 and gives the boxes to flip. In the last one, unchecking
// "self" clears bit 3, the other three boxes set bits 0, 6 and 44, and bit 29 stays as it was. All
// four changes go out in one request, and "duel" leaves no local call.
TEST_F(GameConfigTest, ChangedBoxesBecomeBitsAndOneRequest) {
  const uint64_t start = uint64_t{1} << 29 | uint64_t{1} << 3;  // equip12 and self set
  const struct {
    const char* name;
    std::vector<const char*> toggled;
    uint64_t flags;
    std::vector<Bytes> sent;
    std::vector<std::string> calls;
  } cases[] = {
      {"no change sends nothing", {}, start, {}, {}},
      {"an equipment box is an others bit",
       {"equip12"},
       uint64_t{1} << 3,
       {flagsRequest(uint64_t{1} << 3, 1)},
       {}},
      {"unchecking the invitation box sets its bit",
       {"friendinvite"},
       start | uint64_t{1} << 7,
       {flagsRequest(start | uint64_t{1} << 7, 0)},
       {}},
      {"the chat log's lock alone is sent with others 0",
       {"lockchatlog"},
       start | uint64_t{1} << 47,
       {flagsRequest(start | uint64_t{1} << 47, 0)},
       {}},
      {"local effects run with the new state",
       {"self", "npc", "teamtitle", "duel"},
       (start & ~(uint64_t{1} << 3)) | uint64_t{1} << 6 | uint64_t{1} << 44 | uint64_t{1},
       {flagsRequest((start & ~(uint64_t{1} << 3)) | uint64_t{1} << 6 | uint64_t{1} << 44 | 1, 1)},
       {"username off", "npcsname on", "npcsoption on", "teamtitles"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The page lives on from case to case, and so do the two recorders. They are emptied here so
    // that each case compares only what its own save produced.
    world_.sent.clear();
    game_.calls.clear();
    GamePage* page = open(start);
    EXPECT_TRUE(box(page, "friendinvite")->isChecked()) << "bit 7 clear: checked";
    // Boxes are flipped relative to what the flags loaded, so a case does not have to know whether
    // a box starts checked.
    for (const char* name : c.toggled) box(page, name)->setChecked(!box(page, name)->isChecked());
    EXPECT_EQ(click(page, "save"), 2);
    EXPECT_FALSE(GamePage::isShow());
    // The record has to match as well as the request. The first case differs in neither, and its
    // empty list shows that an unchanged save stays silent.
    EXPECT_EQ(world_.playerOptionFlags(), c.flags);
    EXPECT_EQ(world_.sent, c.sent);
    EXPECT_EQ(game_.calls, c.calls);
  }
}

// "default" changes the boxes and leaves the page open, while "back" closes it without storing.
// The start bits therefore have to come through unchanged, with nothing sent and no local effect
// run.
TEST_F(GameConfigTest, DefaultThenBackLeavesTheRecord) {
  const uint64_t start = uint64_t{1} << 5 | uint64_t{1} << 36 | uint64_t{1} << 11;
  GamePage* page = open(start);
  // This box is checked by hand and not through the record, so finding it still checked after
  // "default" shows that the button leaves it alone.
  box(page, "lockchatlog")->setChecked(true);
  EXPECT_EQ(click(page, "default"), 2);
  EXPECT_TRUE(GamePage::isShow());
  // The defaults on the boxes: the two unchecked option boxes, the three
  // equipment boxes, and the kept "showhelm" and "lockchatlog".
  const struct {
    const char* name;
    bool checked;
  } boxes[] = {{"duel", true},       {"otherplay", false},   {"autoloot", false},
               {"npc", true},        {"friendinvite", true}, {"teamtitle", true},
               {"equip7", true},     {"equip8", true},       {"equip11", true},
               {"equip0", false},    {"equip13", false},     {"showhelm", true},
               {"lockchatlog", true}};
  for (const auto& b : boxes) EXPECT_EQ(box(page, b.name)->isChecked(), b.checked) << b.name;
  EXPECT_EQ(click(page, "back"), 2);
  EXPECT_FALSE(GamePage::isShow());
  EXPECT_EQ(world_.playerOptionFlags(), start);
  EXPECT_TRUE(world_.sent.empty());
  EXPECT_TRUE(game_.calls.empty());
}

TEST_F(GameConfigTest, TheDrawingSwitchesFollowTheGame) {
  // The switch is turned off in the game before the page opens. With flags of 0 the two boxes
  // still differ, so their state comes from the sinks and not from the record.
  game_.players = false;
  GamePage* page = open(0);
  EXPECT_FALSE(box(page, "otherplaymodel")->isChecked());
  EXPECT_TRUE(box(page, "otherpetmodel")->isChecked());
  page->setShowOtherPets(false);  // the key's toggle
  EXPECT_FALSE(box(page, "otherpetmodel")->isChecked());
  box(page, "otherplaymodel")->setChecked(true);
  // The log is emptied so that only the calls of the save remain. The pet box already agrees with
  // the game by then, so saving reports the players' switch alone.
  game_.calls.clear();
  click(page, "save");
  EXPECT_EQ(game_.calls, std::vector<std::string>{"players on"});
  EXPECT_TRUE(world_.sent.empty()) << "not a flag bit";
}

TEST_F(GameConfigTest, ACameraModeChangeIsStoredAndSentOnce) {
  client::hud::ActionBarWorld& world = world_;
  world.setCameraMode(0);
  // Mode 0 is already the current one, so setting it sends nothing.
  EXPECT_TRUE(world_.sent.empty());
  world.setCameraMode(3);
  world.setCameraMode(3);
  // Setting 3 twice gives one request and one camera reset, because the second call changes
  // nothing. The number is again low byte first, 0x0250 or 592, followed by the mode.
  EXPECT_EQ(world_.sent, std::vector<Bytes>{Bytes({0x50, 0x02, 3})});
  EXPECT_EQ(world_.playerCameraMode(), 3);
  EXPECT_EQ(world_.cameraResets, 1);
}

TEST_F(GameConfigTest, TheRememberedAccountIsWrittenOnlyWhenThere) {
  GamePage* page = GamePage::Instance();
  TiXmlElement empty("gameconfig");
  // No account is remembered yet, so the element stays without children and no empty account is
  // written.
  page->writeConfig(&empty);
  EXPECT_EQ(empty.FirstChildElement(), nullptr);

  // The cases run in order on the same page. The second and third pass only because the first one
  // stored "hero", and the last shows that a real value does replace it.
  const struct {
    const char* xml;
    std::string account;
  } cases[] = {
      {"<gameconfig><account value=\"hero\" /></gameconfig>", "hero"},
      {"<gameconfig><account value=\"\" /></gameconfig>", "hero"},  // empty: kept
      {"<gameconfig><account /></gameconfig>", "hero"},
      {"<gameconfig><account value=\"other\" /></gameconfig>", "other"},
  };
  for (const auto& c : cases) {
    TiXmlDocument document;
    document.Parse(c.xml);
    page->readConfig(document.RootElement());
    EXPECT_EQ(page->rememberedAccount, c.account) << c.xml;
  }
  // The account left by the last case is "other", and it is written under the same element and
  // attribute names that readConfig takes it from.
  TiXmlElement written("gameconfig");
  page->writeConfig(&written);
  ASSERT_NE(written.FirstChildElement("account"), nullptr);
  EXPECT_STREQ(written.FirstChildElement("account")->Attribute("value"), "other");

  // Bytes that are not UTF-8 become a replacement character, so the saved
  // name reads back as it was kept.
  orvix::kernel::SetInternalCodePage(65001);
  TiXmlDocument broken;
  // The legacy encoding makes the parser take the value byte by byte. Read as UTF-8, 0xE7 would
  // open a three-byte sequence and swallow the closing quote. The lone byte so reaches readConfig,
  // which turns it into U+FFFD, the three bytes EF BF BD.
  broken.Parse(
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><gameconfig><account "
      "value=\"x\xE7\" /></gameconfig>",
      nullptr, TIXML_ENCODING_LEGACY);
  page->readConfig(broken.RootElement());
  EXPECT_EQ(page->rememberedAccount, "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hud_tests
