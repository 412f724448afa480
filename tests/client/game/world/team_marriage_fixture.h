#pragma once
// The team and marriage messages on the headless game object: the skill
// fixture's characters and recorders, with recording notices, a dialog
// port whose team operations note their calls, the client's team manager,
// a labels service that notes its calls, the toolkit's message boxes, and
// script tables "CallBack", "BlackList", "SocialMenu", "teamAfk_c" and
// "TeamManager" that note their calls in "calls" and answer from the
// globals CAN_JOIN, BLACKLISTED and BACK_TO_TEAM.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/game/team/team_manager_client.h"
#include "client/game/world/game_dialog_port.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "player_notice_fixture.h"
#include "skill_fixture.h"
#include "zephrin/team.h"

namespace cvgame::world::test {

// Notes the team operations as "port:<operation> <arguments>" and answers
// the queries as the test sets; keeps the input box's callback.
class RecordingTeamPort : public GameDialogPort {
 public:
  explicit RecordingTeamPort(Recorder& recorder) : recorder_(recorder) {}

  void refreshTeamPortraits() override { recorder_.note("port:refreshTeamPortraits"); }
  void addTemporaryFriend(uint32_t databaseId, const std::string& name, int32_t kind, int32_t level,
                          int32_t classes, int32_t sex) override {
    recorder_.note("port:addTemporaryFriend " + std::to_string(databaseId) + "," + name + "," +
                   std::to_string(kind) + "," + std::to_string(level) + "," +
                   std::to_string(classes) + "," + std::to_string(sex));
  }
  void showGMHint(const std::string& text, uint32_t colour, float seconds) override {
    recorder_.note("port:showGMHint " + text + "|" + std::to_string(colour) + "|" +
                   std::to_string(static_cast<int>(seconds)));
  }
  bool weddingCoupleHas(uint32_t databaseId) override { return databaseId == coupleMember; }
  void addWeddingGift(const std::string& giver, uint8_t level) override {
    recorder_.note("port:addWeddingGift " + giver + "," + std::to_string(level));
  }
  void showTextInput(const std::string& prompt, int32_t limit,
                     std::function<void(const std::string&)> typed) override {
    recorder_.note("port:showTextInput " + prompt + "," + std::to_string(limit));
    this->typed = std::move(typed);
  }
  bool questDialogShown() override { return questShown; }
  void hideQuestDialog() override { recorder_.note("port:hideQuestDialog"); }

  uint32_t coupleMember = 0;
  bool questShown = false;
  std::function<void(const std::string&)> typed;

 private:
  Recorder& recorder_;
};

class TeamMarriageGameTest : public SkillGameTest {
 protected:
  void SetUp() override {
    SkillGameTest::SetUp();
    orvix::engine::RegisterGUIClasses();
    const int32_t screen[4] = {0, 0, 800, 600};
    orvix::engine::GUIManager::instance().setRect(screen);
    game_.reset();
    GameServices made = services();
    made.connection = &connection_;
    made.notices = &notices_;
    made.dialogPort = &port_;
    made.teams = &teams_;
    game_ = std::make_unique<CGame>(made);
    characterLabelSink() = [this](const std::string& name, const std::string& operation, int32_t) {
      recorder_.note("labels " + name + " " + operation);
    };
    run(R"(
      CAN_JOIN, BLACKLISTED, BACK_TO_TEAM = true, {}, false
      CallBack = {canJoinTeam = function(u) noteCall("canJoinTeam", unitName(u)) return CAN_JOIN end}
      BlackList = {IsInBlackList = function(name) noteCall("IsInBlackList", name) return BLACKLISTED[name] == true end}
      SocialMenu = {Invite2Team = function() noteCall("Invite2Team") end}
      teamAfk_c = {isBackToTeam = function() noteCall("isBackToTeam") return BACK_TO_TEAM end}
      TeamManager = {
        showHideTeamDlg = function() noteCall("showHideTeamDlg") end,
        requestJoinPlayerTeam = function(u) noteCall("requestJoinPlayerTeam", unitName(u)) end,
      }
    )");
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    run(R"(
      CAN_JOIN, BLACKLISTED, BACK_TO_TEAM = nil, nil, nil
      CallBack, BlackList, SocialMenu, teamAfk_c, TeamManager = nil, nil, nil, nil, nil
    )");
    game_.reset();
    EXPECT_TRUE(orvix::engine::CMsgBox::openBoxes().empty()) << "the game takes its boxes with it";
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().front());
    SkillGameTest::TearDown();
  }

  // A team of the server id with the members at their places, each in
  // sight as its character's MPID; its record.
  zephrin::Team* team(const bxMPID& serverId,
                      std::initializer_list<std::pair<uint8_t, CClientCharBase*>> members) {
    for (const auto& [place, character] : members) {
      zephrin::TeamMember member;
      member._mpidTeam = serverId;
      member._cIndex = place;
      member._nDBID = 100u + place;
      member._mpidSA = character->MPID;
      EXPECT_TRUE(teams_.addTeamMember(&member));
      character->setTeamMPID(teams_._mapTeamLocal.at(serverId));
      character->_cTeamIndex = static_cast<int8_t>(place);
    }
    if (teams_._mapTeamLocal.count(serverId) == 0) teams_.addTeam(serverId);
    return teams_.getTeam(teams_._mapTeamLocal.at(serverId));
  }
  // The hints, formatted hints and boxes shown, in order.
  std::vector<std::string> shown() const { return notices_.shown; }
  std::vector<std::string> portCalls() const { return noted("port:"); }
  std::vector<std::vector<uint8_t>> requests() const {
    std::vector<std::vector<uint8_t>> out;
    for (const RecordingConnection::Request& request : connection_.requests)
      out.push_back(request.bytes);
    return out;
  }
  static std::string textOf(const orvix::engine::CMsgBox* box) {
    return orvix::engine::WideToInternal(box->text().c_str());
  }
  void clearSeen() {
    kinds_.noted.clear();
    notices_.shown.clear();
    recorder_.calls.clear();
    connection_.requests.clear();
    run("calls = {}");
    log_.clear();
  }

  RecordingNotices notices_;
  RecordingTeamPort port_{recorder_};
  cvgame::team::TeamManager_Client teams_;
};

}  // namespace cvgame::world::test
