// The team title over a team's captain, its depth rule in the head layout,
// the peerage icon, and the widgets leaving the interface with their
// character.
#include <gtest/gtest.h>

#include <string>

#include "char_layout_fixture.h"

namespace cvchars::test {
namespace {

class CharLayoutTitleTest : public CharLayoutTest {
 protected:
  void SetUp() override {
    CharLayoutTest::SetUp();
    layoutPoints_.strings["STRING_TEAM_TITLE_STYLE"] = "teamtitle";
    layoutPoints_.strings["TEAM_TITLE_PROMPT"] = "Ask to join";
    layoutPoints_.strings["TEAM_ADD_PASSWORD_ICON"] = "12";
    // In the scene.
    character()._transform = orvix::utils::AutoRef<orvix::engine::Ntransform>(
        q5Kernel_CreateObject("Ntransform", nullptr));
  }
  void TearDown() override {
    world_.user = nullptr;
    user_.reset();
    CharLayoutTest::TearDown();
  }
  // The local player, with its own database id.
  LayoutChar& user(uint32_t dbid) {
    user_ = std::make_unique<LayoutChar>();
    user_->dbid = dbid;
    world_.user = user_.get();
    return *user_;
  }

  std::unique_ptr<LayoutChar> user_;
};

// Who sees the title: the captain of a team whose title flag is set, the
// local player itself or anyone with option bit 44; the lock shows with a
// password. A full team's title ends in 5/5 and is disabled.
TEST_F(CharLayoutTitleTest, TitleOverTheCaptain) {
  struct Case {
    const char* what;
    uint8_t members;
    bool title, captain, local, option;
    const char* password;
    bool shown, lock, enabled;
    const char* caption;
  };
  const Case cases[] = {
      {"own full team", 5, true, true, true, false, "", true, false, false, "Wolves(5/5)"},
      {"own team with a password", 3, true, true, true, false, "moon", true, true, true,
       "Wolves(3/5)"},
      {"another captain with the option", 2, true, true, false, true, "moon", true, true, true,
       "Wolves(2/5)"},
      {"another captain without it", 2, true, true, false, false, "", false, false, true,
       "Wolves(2/5)"},
      {"title flag clear", 4, false, true, true, true, "moon", false, false, true, "Wolves(4/5)"},
      {"not the captain", 3, true, false, true, true, "", false, false, true, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    character_.reset();
    teams_.removeTeam(orvix::kernel::bxMPID{0x10, 0x20});
    LayoutChar& c = character();
    c._transform = orvix::utils::AutoRef<orvix::engine::Ntransform>(
        q5Kernel_CreateObject("Ntransform", nullptr));
    c.dbid = 71;
    user(k.local ? 71 : 90);
    layoutPoints_.options = k.option ? (uint64_t{1} << 44) : 0;
    joinTeam(c, k.members, k.title, k.password, k.captain);
    c.updateTeamTitle();
    if (k.caption == nullptr) {
      EXPECT_FALSE(c._guiTeamLabel) << "no title is made for a member";
      continue;
    }
    ASSERT_TRUE(c._guiTeamLabel && c._guiTeamLock);
    EXPECT_EQ(c._guiTeamLabel->getCaption(), k.caption);
    EXPECT_EQ(c._guiTeamLabel->isVisible(), k.shown);
    EXPECT_EQ(c._guiTeamLock->isVisible(), k.lock);
    EXPECT_EQ(c._guiTeamLabel->isEnabled(), k.enabled);
    int32_t r = 0, g = 0, b = 0, a = 0;
    c._guiTeamLabel->getColor(&r, &g, &b, &a);
    EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{255, 255, 0, 255}));
    EXPECT_EQ(c._guiTeamLabel->getPrompt(), "Ask to join");
  }
}

// Out of the scene, without a team or no longer the captain the title
// hides, and is made only once.
TEST_F(CharLayoutTitleTest, TitleHidesAndIsMadeOnce) {
  LayoutChar& c = character();
  c.dbid = 71;
  user(71);
  zephrin::Team& team = joinTeam(c, 3, true, "moon");
  c.updateTeamTitle();
  ASSERT_TRUE(c._guiTeamLabel);
  orvix::engine::Widget* made = c._guiTeamLabel.get();
  EXPECT_TRUE(made->isVisible());
  c._bVisible = 0;
  c.updateTeamTitle();
  EXPECT_FALSE(made->isVisible());
  EXPECT_FALSE(c._guiTeamLock->isVisible());
  c._bVisible = 1;
  c.updateTeamTitle();
  EXPECT_EQ(c._guiTeamLabel.get(), made);
  EXPECT_TRUE(made->isVisible());
  team.setCaptain(0);
  c.updateTeamTitle();
  EXPECT_FALSE(made->isVisible());
  team.setCaptain(1);
  c._cTeamIndex = 5;
  c.updateTeamTitle();
  EXPECT_FALSE(made->isVisible());
  c._cTeamIndex = 1;
  c._mpidTeamLocal = orvix::kernel::bxMPID{};
  c.updateTeamTitle();
  EXPECT_FALSE(made->isVisible());
}

// Without an interface no title is made and nothing fails.
TEST_F(CharLayoutTitleTest, NoInterfaceNoTitle) {
  LayoutChar& c = character();
  user(0);
  joinTeam(c, 2, true, "");
  orvix::engine::GUIManager::destroyInstance();
  c.updateTeamTitle();
  c.changePeerageIcon(4);
  EXPECT_FALSE(c._guiTeamLabel);
  EXPECT_FALSE(c._guiNodeE);
  EXPECT_EQ(c._bPeerageIconShown, 1);
  orvix::engine::GUIManager::instance();
}

// The layout's depth rule: behind the far plane the title hides, in front
// of it a hidden title shows again only where the team title would.
TEST_F(CharLayoutTitleTest, TitleFollowsTheDepth) {
  for (bool captain : {true, false}) {
    SCOPED_TRACE(captain ? "captain" : "member");
    character_.reset();
    teams_.removeTeam(orvix::kernel::bxMPID{0x10, 0x20});
    LayoutChar& c = character();
    c.dbid = 71;
    user(71);
    joinTeam(c, 3, true, "moon", captain);
    c._guiTeamLabel = label();
    c._guiTeamLock = label();
    setDepth(1.5f);
    c.updateHeadScreenLayout(projection_);
    EXPECT_FALSE(c._guiTeamLabel->isVisible());
    EXPECT_FALSE(c._guiTeamLock->isVisible());
    setDepth(1.0f);
    c.updateHeadScreenLayout(projection_);
    EXPECT_FALSE(c._guiTeamLabel->isVisible()) << "exactly on the far plane nothing changes";
    setDepth(0.5f);
    c.updateHeadScreenLayout(projection_);
    EXPECT_EQ(c._guiTeamLabel->isVisible(), captain);
    EXPECT_EQ(c._guiTeamLock->isVisible(), captain);
  }
}

// 0 on a character that never had one does nothing; another icon makes
// and pictures the widget, the same again changes nothing, 0 hides it.
TEST_F(CharLayoutTitleTest, PeerageIcon) {
  LayoutChar& c = character();
  luabind::globals(L)["c"] = luabind::object(L, static_cast<CClientCharBase*>(&c));
  EXPECT_TRUE(run("c:changePeerageIcon(0)"));
  EXPECT_FALSE(c._guiNodeE);
  EXPECT_EQ(c._bPeerageIconShown, 0);
  EXPECT_TRUE(run("c:changePeerageIcon(7)"));
  ASSERT_TRUE(c._guiNodeE);
  EXPECT_EQ(c._nPeerageIcon, 7u);
  EXPECT_EQ(c._bPeerageIconShown, 1);
  orvix::engine::Widget* made = c._guiNodeE.get();
  c._bPeerageIconShown = 9;  // the same icon again leaves everything
  EXPECT_TRUE(run("c:changePeerageIcon(7)"));
  EXPECT_EQ(c._bPeerageIconShown, 9);
  EXPECT_TRUE(run("c:changePeerageIcon(0)"));
  EXPECT_EQ(c._bPeerageIconShown, 0);
  EXPECT_FALSE(made->isVisible());
  EXPECT_TRUE(run("c:changePeerageIcon(8)"));
  EXPECT_EQ(c._guiNodeE.get(), made);
  EXPECT_EQ(c._bPeerageIconShown, 1);
  EXPECT_TRUE(run("c = nil"));
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("changePeerageIcon is not there yet"), std::string::npos) << line;
}

// The title, its lock and the peerage icon leave the interface with their
// character.
TEST_F(CharLayoutTitleTest, WidgetsLeaveWithTheCharacter) {
  orvix::kernel::q5ObjectFactory* factory = q5Kernel_GetKernelServer()->GetFactory();
  character_.reset();
  user(0);
  const size_t before = factory->GetLiveObjectCount();
  LayoutChar& c = character();
  c._transform = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
  joinTeam(c, 2, true, "");
  c.updateTeamTitle();
  c.changePeerageIcon(3);
  ASSERT_TRUE(c._guiTeamLabel && c._guiTeamLock && c._guiNodeE);
  EXPECT_GE(factory->GetLiveObjectCount(), before + 3);
  character_.reset();
  EXPECT_EQ(factory->GetLiveObjectCount(), before);
}

}  // namespace
}  // namespace cvchars::test
