// The team portraits: the slots filled from the team record without gaps
// (members out of sight take none, the member at position 0 in yellow),
// the emptying when the team is gone, the bars' percentage and clamp,
// findMember, message 775 with its length check, and the clicks (the
// right click opens the player menu only without a mouse operation).
#include "client/hud/portraits/team_portrait.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_teams.h"
#include "client/characters/client_char_player.h"
#include "client/data/icon_res.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "team_member_records.h"
#include "zephrin/team_manager.h"

namespace hud_tests {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::hud::CDlgTeamPortrait;
using orvix::kernel::bxMPID;

// The layout with every control of the four slots, less the named ones.
std::string TeamPortraitLayout(const std::vector<std::string>& without = {}) {
  LayoutControl window{"window", "teamportrait.window", {8, 244, 104, 146}, {}, "", "default"};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    for (const std::string& missing : without)
      if (missing == id) return;
    window.children.push_back({type, id, rect, {}, "", ""});
  };
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    const int32_t y = 2 + i * 36;
    add("button", "teamportrait.button.member" + n, {2, y, 32, 32});
    add("cell", "teamportrait.cell.member" + n, {2, y, 32, 32});
    add("statictext", "teamportrait.statictext.member" + n + "name", {36, y, 66, 12});
    add("progressbar", "teamportrait.hp.member" + n, {36, y + 14, 66, 8});
    add("progressbar", "teamportrait.mp.member" + n, {36, y + 24, 66, 8});
  }
  return orvix::test::WriteAttributeLayout({window});
}

struct PictureLog {
  int attached = 0;
  std::vector<std::string> shown;
};

class RecordingPicture : public client::hud::TeamMemberPicture {
 public:
  explicit RecordingPicture(PictureLog& log) : log_(log) {}
  void attach(orvix::engine::Widget* widget, int32_t x, int32_t y, int32_t width,
              int32_t height) override {
    if (widget != nullptr && x == 0 && y == 0 && width == 40 && height == 40) ++log_.attached;
  }
  void reset(CClientCharBase& character) override { log_.shown.push_back(character.Name); }

 private:
  PictureLog& log_;
};

struct MenuCall {
  int32_t x, y;
  bxMPID member;
  int32_t kind, extra;
};

class RecordingWorld : public client::hud::TeamPortraitWorld {
 public:
  CClientCharBase* localPlayer() override { return user; }
  CClientCharBase* lookupPlayer(const bxMPID& id) override {
    auto found = players.find(id.value());
    return found != players.end() ? found->second : nullptr;
  }
  bool portrait3D() override { return threeD; }
  int32_t mouseOperation() override { return operation; }
  void clickCharacter(CClientCharBase& character) override { clicked.push_back(character.Name); }
  void showPlayerMenu(int32_t x, int32_t y, const bxMPID& id, int32_t kind,
                      int32_t extra) override {
    menus.push_back({x, y, id, kind, extra});
  }
  std::unique_ptr<client::hud::TeamMemberPicture> makePicture() override {
    return std::make_unique<RecordingPicture>(pictures);
  }

  CClientCharBase* user = nullptr;
  std::map<uint64_t, CClientCharBase*> players;
  bool threeD = false;
  int32_t operation = 0;
  std::vector<std::string> clicked;
  std::vector<MenuCall> menus;
  PictureLog pictures;
};

const bxMPID kTeamServerId{900, 1};

class TeamPortraitTest : public HudDialogTest {
 public:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("teamportrait.xml", TeamPortraitLayout());
    client::hud::SetTeamPortraitWorld(&world);
    client::characters::setCharTeamManager(&teams);
    teamLocal = teams.addTeam(kTeamServerId);
  }
  void TearDown() override {
    client::hud::SetTeamPortraitWorld(nullptr);
    client::characters::setCharTeamManager(nullptr);
    cvdata::CIconRes::instance().Unload();
    HudDialogTest::TearDown();
    characters.clear();
  }

  // A player with the key, name and values; in sight unless told.
  CClientCharPlayer& player(uint32_t key, const char* name, bool inSight = true) {
    characters.push_back(std::make_unique<CClientCharPlayer>(0));
    CClientCharPlayer& made = *characters.back();
    made.MPID = bxMPID{key, 0};
    made.Name = name;
    made.setMaxHP(100);
    made.setHP(40);
    made.setMaxMP(50);
    made.setMP(25);
    if (inSight) world.players[made.MPID.value()] = &made;
    return made;
  }
  void join(CClientCharBase& character, uint8_t position) {
    JoinTeam(teams, kTeamServerId, teamLocal, character, position);
  }
  // A team of five: the user at the position, the others around it.
  void teamOfFive(uint8_t userPosition, std::vector<uint8_t> outOfSight) {
    world.user = &player(1, "me");
    join(*world.user, userPosition);
    const char* names[] = {"p0", "p1", "p2", "p3", "p4"};
    for (uint8_t position = 0; position < 5; ++position) {
      if (position == userPosition) continue;
      bool hidden = false;
      for (uint8_t out : outOfSight) hidden = hidden || out == position;
      join(player(10 + position, names[position], !hidden), position);
    }
  }

  static std::string nameOf(const CDlgTeamPortrait::Slot& slot) {
    return slot.name ? slot.name->getCaption() : "";
  }
  static bool yellow(const CDlgTeamPortrait::Slot& slot) {
    int32_t colour[4] = {};
    EXPECT_TRUE(slot.name->getTextColorSlot(0, colour));
    return colour[0] == 255 && colour[1] == 255 && colour[2] == 0 && colour[3] == 255;
  }

  static cvgame::msg::Bytes attrMessage(uint8_t kind, int32_t current, int32_t maximum,
                                        uint32_t key) {
    return AttrMessage(kind, current, maximum, bxMPID{key, 0});
  }

  int32_t click(uint32_t type, orvix::engine::Widget* widget, uint32_t position) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    event.data2 = position;
    return CDlgTeamPortrait::Instance()->ProcessMsg(&event);
  }

  RecordingWorld world;
  zephrin::TeamManager_Local teams;
  bxMPID teamLocal;
  std::vector<std::unique_ptr<CClientCharPlayer>> characters;
};

// The user at position 0, positions 1 and 3 out of sight: slots 0 and 1
// show positions 2 and 4 in white, the rest are hidden and empty, and the
// dialog shows.
TEST_F(TeamPortraitTest, MembersInSightFillTheSlotsWithoutGaps) {
  teamOfFive(0, {1, 3});
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  EXPECT_FALSE(CDlgTeamPortrait::isShow());
  portraits->refresh();
  EXPECT_TRUE(CDlgTeamPortrait::isShow());
  EXPECT_EQ(nameOf(portraits->slot(0)), "p2");
  EXPECT_EQ(nameOf(portraits->slot(1)), "p4");
  EXPECT_EQ(portraits->slot(0).member, (bxMPID{12, 0}));
  EXPECT_EQ(portraits->slot(1).member, (bxMPID{14, 0}));
  for (int i = 0; i < 2; ++i) {
    const CDlgTeamPortrait::Slot& slot = portraits->slot(i);
    EXPECT_FALSE(yellow(slot)) << i;
    EXPECT_TRUE(slot.name->isVisible() && slot.hp->isVisible() && slot.mp->isVisible()) << i;
    EXPECT_TRUE(slot.cell->isVisible()) << i;
    EXPECT_FALSE(slot.button->isVisible()) << i;
    EXPECT_EQ(slot.hp->getValue(), 40) << i;
    EXPECT_EQ(slot.mp->getValue(), 50) << i;
  }
  for (int i = 2; i < 4; ++i) {
    const CDlgTeamPortrait::Slot& slot = portraits->slot(i);
    EXPECT_EQ(slot.member, bxMPID()) << i;
    EXPECT_FALSE(slot.name->isVisible() || slot.hp->isVisible() || slot.mp->isVisible() ||
                 slot.cell->isVisible() || slot.button->isVisible())
        << i;
  }
}

// Another member at position 0 in sight fills slot 0 with a yellow name;
// with the 3D switch the pictures show the models in the buttons.
TEST_F(TeamPortraitTest, PositionZeroIsYellowAndThePicturesFollowTheSwitch) {
  world.threeD = true;
  teamOfFive(2, {});
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  EXPECT_EQ(world.pictures.attached, 4);
  portraits->refresh();
  const char* expected[] = {"p0", "p1", "p3", "p4"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(nameOf(portraits->slot(i)), expected[i]);
    EXPECT_EQ(yellow(portraits->slot(i)), i == 0) << i;
    EXPECT_TRUE(portraits->slot(i).button->isVisible()) << i;
    EXPECT_FALSE(portraits->slot(i).cell->isVisible()) << i;
  }
  EXPECT_EQ(world.pictures.shown, (std::vector<std::string>{"p0", "p1", "p3", "p4"}));
}

// A team that falls below two members, or none, empties and hides all; a
// rebuild that finds nobody in sight keeps the dialog shown.
TEST_F(TeamPortraitTest, LeavingTheTeamEmptiesAndHides) {
  teamOfFive(0, {});
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  portraits->refresh();
  ASSERT_TRUE(CDlgTeamPortrait::isShow());
  world.players.clear();
  world.players[world.user->MPID.value()] = world.user;
  portraits->refresh();
  EXPECT_TRUE(CDlgTeamPortrait::isShow());
  EXPECT_EQ(portraits->findMember(bxMPID{12, 0}), CDlgTeamPortrait::kNoSlot);
  for (uint8_t position = 1; position < 5; ++position)
    teams.getTeam(teamLocal)->delMember(position);
  portraits->refresh();
  EXPECT_FALSE(CDlgTeamPortrait::isShow());
  world.user->_mpidTeamLocal = bxMPID();
  portraits->refresh();
  EXPECT_FALSE(CDlgTeamPortrait::isShow());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(portraits->slot(i).member, bxMPID()) << i;
}

struct BarCase {
  int32_t kind, current, maximum;
  int32_t hp, mp;
};

// The percentage truncated, within 0 to 100; a maximum of 0 gives 0; a
// kind other than 0 and 1 and a slot outside 0 to 3 set nothing.
TEST_F(TeamPortraitTest, MemberBarsArePercentWithinTheRange) {
  writeLayout("teamportrait.xml", TeamPortraitLayout({"teamportrait.mp.member1"}));
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  const BarCase cases[] = {
      {0, 150, 100, 100, 7}, {0, -5, 100, 0, 7},    {0, 5, 0, 0, 7},    {0, 1, 3, 33, 7},
      {1, 24, 100, 7, 24},   {1, 100, 100, 7, 100}, {2, 50, 100, 7, 7}, {1, INT32_MAX, 1, 7, 100},
  };
  for (const BarCase& c : cases) {
    portraits->slot(0).hp->setRange(0, 100, 7);
    portraits->slot(0).mp->setRange(0, 100, 7);
    portraits->setMemberBar(0, c.kind, c.current, c.maximum);
    EXPECT_EQ(portraits->slot(0).hp->getValue(), c.hp) << c.kind << " " << c.current;
    EXPECT_EQ(portraits->slot(0).mp->getValue(), c.mp) << c.kind << " " << c.current;
  }
  EXPECT_EQ(portraits->slot(0).hp->getMin(), 0);
  EXPECT_EQ(portraits->slot(0).hp->getMax(), 100);
  // Outside the slots and on a missing bar: nothing, no crash.
  portraits->setMemberBar(-1, 0, 1, 2);
  portraits->setMemberBar(4, 0, 1, 2);
  portraits->setMemberBar(1, 1, 1, 2);
  EXPECT_FALSE(portraits->slot(1).mp);
}

// Message 775 of 19 bytes sets the player's values and, when shown, its
// bar; another length is refused with an Error line and changes nothing;
// an unknown player is ignored; a known one not shown changes only itself.
TEST_F(TeamPortraitTest, AttributeMessageOfNineteenBytesSetsPlayerAndBar) {
  teamOfFive(0, {});
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  portraits->refresh();
  const cvgame::msg::Bytes hp = attrMessage(0, 30, 60, 12);
  ASSERT_EQ(hp.size(), 19u);
  for (uint32_t length : {0u, 11u, 18u}) {
    EXPECT_EQ(portraits->onPlayerAttrChanged(hp.data(), length), -1) << length;
  }
  cvgame::msg::Bytes longer = hp;
  longer.push_back(0);
  EXPECT_EQ(portraits->onPlayerAttrChanged(longer.data(), 20), -1);
  EXPECT_EQ(errorLines({"[CDlgTeamPortrait::onPlayerAttrChanged]"}), 4);
  EXPECT_EQ(world.players[12]->getHP(), 40);
  EXPECT_EQ(portraits->slot(1).hp->getValue(), 40);

  EXPECT_EQ(portraits->onPlayerAttrChanged(hp.data(), 19), 0);
  EXPECT_EQ(world.players[12]->getHP(), 30);
  EXPECT_EQ(world.players[12]->getMaxHP(), 60);
  EXPECT_EQ(portraits->slot(1).hp->getValue(), 50);
  const cvgame::msg::Bytes mp = attrMessage(1, 5, 50, 12);
  EXPECT_EQ(portraits->onPlayerAttrChanged(mp.data(), 19), 0);
  EXPECT_EQ(world.players[12]->getMP(), 5);
  EXPECT_EQ(portraits->slot(1).mp->getValue(), 10);

  const cvgame::msg::Bytes stranger = attrMessage(0, 1, 2, 77);
  EXPECT_EQ(portraits->onPlayerAttrChanged(stranger.data(), 19), 0);
  CClientCharPlayer& outside = player(78, "outside");
  const cvgame::msg::Bytes unshown = attrMessage(0, 9, 90, 78);
  EXPECT_EQ(portraits->onPlayerAttrChanged(unshown.data(), 19), 0);
  EXPECT_EQ(outside.getHP(), 9);
  EXPECT_EQ(portraits->findMember(outside.MPID), CDlgTeamPortrait::kNoSlot);
  EXPECT_EQ(portraits->slot(0).hp->getValue(), 40);
}

// A left click acts on the member; a right click opens the menu at the
// event's position only without a mouse operation; a member gone from the
// player table writes an Error line. Clicks elsewhere are not taken.
TEST_F(TeamPortraitTest, ClicksActOnTheMemberAndTheMenuWaitsForNoMouseOperation) {
  teamOfFive(0, {});
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  portraits->refresh();
  const uint32_t at = (70u << 16) | 30u;
  EXPECT_EQ(click(orvix::engine::kEventClick, portraits->slot(1).cell.get(), at), 2);
  EXPECT_EQ(world.clicked, (std::vector<std::string>{"p2"}));
  EXPECT_EQ(click(orvix::engine::kEventRightClick, portraits->slot(2).button.get(), at), 2);
  ASSERT_EQ(world.menus.size(), 1u);
  EXPECT_EQ(world.menus[0].x, 30);
  EXPECT_EQ(world.menus[0].y, 70);
  EXPECT_EQ(world.menus[0].member, (bxMPID{13, 0}));
  EXPECT_EQ(world.menus[0].kind, 1);
  EXPECT_EQ(world.menus[0].extra, 0);

  world.operation = 5;
  EXPECT_EQ(click(orvix::engine::kEventRightClick, portraits->slot(2).button.get(), at), 2);
  EXPECT_EQ(world.menus.size(), 1u);

  EXPECT_EQ(click(orvix::engine::kEventClick, portraits->slot(0).name.get(), at), 0);
  EXPECT_EQ(click(orvix::engine::kEventMouseEnter, portraits->slot(0).cell.get(), at), 0);
  world.players.erase(11);
  EXPECT_EQ(click(orvix::engine::kEventClick, portraits->slot(0).cell.get(), at), 2);
  EXPECT_EQ(errorLines({"team's member(index:0  mpid:11:0) not find!"}), 1);
  EXPECT_EQ(world.clicked.size(), 1u);
}

// A member that left sight is named by both words of its id, the high one
// too.
TEST_F(TeamPortraitTest, AMemberLostFromSightIsNamedByBothWordsOfItsId) {
  world.user = &player(1, "me");
  join(*world.user, 0);
  CClientCharPlayer& other = player(7, "far", false);
  other.MPID = bxMPID{7, 3};
  world.players[other.MPID.value()] = &other;
  join(other, 1);
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  portraits->refresh();
  ASSERT_EQ(portraits->slot(0).member, (bxMPID{7, 3}));
  world.players.erase(other.MPID.value());
  EXPECT_EQ(click(orvix::engine::kEventClick, portraits->slot(0).cell.get(), 0), 2);
  EXPECT_EQ(errorLines({"team's member(index:0  mpid:7:3) not find!"}), 1);
}

// A layout without a slot's name and bars still rebuilds and empties.
TEST_F(TeamPortraitTest, MissingControlsAreSkipped) {
  writeLayout("teamportrait.xml",
              TeamPortraitLayout({"teamportrait.statictext.member0name", "teamportrait.hp.member0",
                                  "teamportrait.cell.member0"}));
  teamOfFive(0, {});
  CDlgTeamPortrait* portraits = CDlgTeamPortrait::Instance();
  portraits->refresh();
  EXPECT_EQ(portraits->slot(0).member, (bxMPID{11, 0}));
  EXPECT_EQ(portraits->slot(0).mp->getValue(), 50);
  portraits->clearAll();
  EXPECT_EQ(portraits->slot(0).member, bxMPID());
}

}  // namespace
}  // namespace hud_tests
