// The stand-in's world scripts through the real cv_clients on the sample
// world: the client is started as the launcher starts it, logs in and
// enters with the camera held, and the stand-in shows the second role
// beside the user, then sends the role's moves, cut messages, its offer
// to resurrect the user, its pet or a short fight, or a cast of the user's
// own. What the client does is read back from its window (the figures'
// columns under the held camera, a message box's buttons, a dialog, the
// wait bar), from its run log (the sample script's notes among it) and
// from what the stand-in recorded. A failed check keeps its picture and
// the client's log beside the test log. With the stand-in's action-bar
// list, the main screen shows: the loading picture and a tip while the map
// loads, the listed skills' and items' icons on the main bar, and the
// system menu on Escape, closed by Escape again. In the showcase valley the
// start camera shows the lake, the textured ground under the figure and
// the burning camp fire.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "client/game/messages/appear_messages.h"
#include "client/game/messages/item_use_messages.h"
#include "client/game/messages/login_messages.h"
#include "client/game/messages/movement_messages.h"
#include "client/game/messages/resurrection_messages.h"
#include "client/game/messages/skill_messages.h"
#include "held_camera_figures.h"
#include "login_road.h"
#include "login_road_thread.h"
#include "point_census_list.h"
#include "sample_screen.h"
#include "sample_valley.h"
#include "showcase.h"
#include "support/client_run_log.h"
#include "support/launcher_link_harness.h"
#include "support/login_dialog_places.h"
#include "support/sample_main_screen.h"
#include "support/screen_reader.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "support/window_picture.h"
#include "valley_view_figures.h"
#include "walk_script.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The moves: the role's move (285) where it stands, the point fix (286)
// 2 along z, an ability, a run, a turn and a jump (1120, 1144, 1179,
// 1283) from there.
class MovesOnScreen : public WorldScriptsOnScreen {};

TEST_F(MovesOnScreen, TheRoleStandsWhereThePointFixPutIt) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Moves}));
  const int appeared = FigureColumn(kAppearAt[0], kAppearAt[2]);
  const int fixed = FigureColumn(kFixedAt[0], kFixedAt[2]);
  const auto atTheFix = [&](const PixelAt& pixel, int, int height) {
    return FigureShownMismatch(pixel, fixed, height, true, "the role") +
           FigureShownMismatch(pixel, appeared, height, false, "the role where it appeared");
  };
  ASSERT_EQ(awaitPicture("world_scripts_moves", kScreenWithinMs, atTheFix), "");
  // It stays there: two seconds later it still stands at the fix.
  EXPECT_TRUE(awaitKeepAlives(10, "world_scripts_moves_alive"));
  EXPECT_EQ(awaitPicture("world_scripts_moves_later", 0, atTheFix), "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  EXPECT_EQ(log.find("Can't find player"), std::string::npos);
  EXPECT_EQ(log.find("not finite"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  // The sample names every ability the handlers ask for ("stopJump" on
  // each ability use), and its actors take the property changes.
  EXPECT_EQ(log.find("[LuaAbilityCommon::abilityName2ID]"), std::string::npos);
  EXPECT_EQ(log.find("Actor:updateObj"), std::string::npos);
  if (HasFailure()) keep("world_scripts_moves_end");
}

// A run (1144) with the sample's run ability ("RunForward", 1 in
// entry.lua) from where the role appeared, facing along z: the role runs
// that way at the run speed of its detail pack (3 a second), so its
// figure leaves its column and shows further right.
class RunOnScreen : public WorldScriptsOnScreen {};

TEST_F(RunOnScreen, TheRoleRunsAlongItsFacing) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_EQ(awaitPicture("world_scripts_run_before", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return RoleAppearedMismatch(pixel, height);
                         }),
            "");
  constexpr uint32_t kSampleRunForward = 1;
  cvgame::msg::AbilityUseRun run;
  run.ability = kSampleRunForward;
  std::memcpy(run.position, kAppearAt, sizeof kAppearAt);
  run.direction[2] = 1.0f;
  run.speed = 3.0f;
  run.player = cvgame::msg::Mpid{{orvix::testpeer::kOtherRole, 1}};
  cvgame::msg::Bytes message;
  cvgame::msg::encode(run, message);
  standIn->post(message);
  // The figure is half a unit wide: from 0.6 along z on, none of it
  // stands where it appeared.
  const int appeared = FigureColumn(kAppearAt[0], kAppearAt[2]);
  const int along = FigureColumn(kAppearAt[0], kAppearAt[2] + 0.6f);
  EXPECT_EQ(awaitPicture("world_scripts_run", kScreenWithinMs,
                         [&](const PixelAt& pixel, int width, int height) {
                           std::string wrong = FigureShownMismatch(pixel, appeared, height, false,
                                                                   "the role where it appeared");
                           bool further = false;
                           for (int x = along; x < width && !further; ++x)
                             further = FigureColumnMismatch(pixel, x, height).empty();
                           if (!further) wrong += "the role shows nowhere further along\n";
                           return wrong;
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("world_scripts_run_end");
}

// Cut messages of each family (285 at 30 bytes, 224 at 20, 1157 at 8,
// 207 at 60), then a whole move (285) that takes the role 2 along z.
class CutMessagesOnScreen : public WorldScriptsOnScreen {};

// Each cut message is refused with its decoder's line and changes nothing
// (no question box, no pet); the whole move after them moves the role;
// the client stays in the world and ends by its quit path.
TEST_F(CutMessagesOnScreen, EachIsLoggedAndTheWholeMoveAfterThemIsApplied) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::CutMessages}));
  const int appeared = FigureColumn(kAppearAt[0], kAppearAt[2]);
  const int moved = FigureColumn(kFixedAt[0], kFixedAt[2]);
  const int pet = FigureColumn(kPetAt[0], kPetAt[2]);
  EXPECT_EQ(awaitPicture("world_scripts_cut", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           std::string wrong =
                               FigureShownMismatch(pixel, moved, height, true, "the role") +
                               FigureShownMismatch(pixel, appeared, height, false,
                                                   "the role where it appeared") +
                               FigureShownMismatch(pixel, pet, height, false, "a pet");
                           if (AnswerButtonsRow(pixel, height) >= 0) wrong += "a question box\n";
                           return wrong;
                         }),
            "");
  EXPECT_TRUE(awaitKeepAlives(2, "world_scripts_cut_alive"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* line :
       {"[GMA2C_PLAYER_OTHERMOVE] bad length 30", "[GMA2C_PLAYER_SKILLCAST] bad length 20",
        "[GMA2C_RESURRENT_BY_OTHER] bad length 8", "[GMA2C_PET_SHOW] bad length 60"})
    EXPECT_EQ(TimesIn(log, line), 1u) << line;
  EXPECT_EQ(TimesIn(log, "bad length"), 4u);
  if (HasFailure()) keep("world_scripts_cut_end");
}

// The answer's JSON record at the stand-in: 1158 in a relay (1018).
std::string AnswerRecord(uint8_t answer) {
  return std::string("{\"id\":1018,\"inner\":1158,\"size\":3,\"hex\":\"86040") +
         static_cast<char>('0' + answer) + "\"}";
}

// The user has died (1153 with ten minutes to choose): the select dialog
// shows. The other role offers to resurrect the user (1157, the
// resurrection script's message), twice.
class ResurrectionOnScreen : public WorldScriptsOnScreen {
 protected:
  ResurrectionOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) { config.deathMs = 600000; };
  }
  static std::string selectMismatch(const PixelAt& pixel, bool shown) {
    if (NearColour(pixel(kSelectBodyX, kSelectBodyY), kConfirmBody) == shown) return "";
    return shown ? "no select dialog\n" : "the select dialog still shows\n";
  }
};

// Each offer hides the select dialog and asks in the box. The first is
// accepted by the box's first button: the stand-in records 1158 with 1,
// the box goes and the dialog stays hidden. The second is declined by the
// second button: 1158 with 0, the box goes and the dialog shows again.
TEST_F(ResurrectionOnScreen, TheBoxsButtonsSendTheAnswersAndTheStandInRecordsThem) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_EQ(
      awaitPicture("world_scripts_dead", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return selectMismatch(pixel, true); }),
      "");
  struct Answer {
    int x;
    bool selectShown;
    const char* name;
  };
  size_t answers = 0;
  for (const Answer& a : {Answer{kAcceptX, false, "world_scripts_accept"},
                          Answer{kDeclineX, true, "world_scripts_decline"}}) {
    SCOPED_TRACE(a.name);
    standIn->post(standIn->peer().scriptMessages(WorldScript::Resurrection).front());
    int row = -1;
    ASSERT_EQ(awaitPicture(std::string(a.name) + "_box", kScreenWithinMs,
                           [&row](const PixelAt& pixel, int, int height) {
                             row = AnswerButtonsRow(pixel, height);
                             return (row >= 0 ? std::string() : std::string("no question box\n")) +
                                    selectMismatch(pixel, false);
                           }),
              "");
    ASSERT_TRUE(click(a.x + kAnswerWidth / 2, row + kAnswerHeight / 2));
    const bool answered =
        standIn->awaitCount(cvgame::msg::kResurrectAnswer, ++answers, kScreenWithinMs);
    if (!answered) keep(std::string(a.name) + "_answer");
    ASSERT_TRUE(answered);
    EXPECT_EQ(awaitPicture(std::string(a.name) + "_after", kScreenWithinMs,
                           [&a](const PixelAt& pixel, int, int height) {
                             return (AnswerButtonsRow(pixel, height) >= 0
                                         ? std::string("the question box still shows\n")
                                         : std::string()) +
                                    selectMismatch(pixel, a.selectShown);
                           }),
              "");
  }
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  std::vector<std::string> recorded;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":1158,") != std::string::npos) recorded.push_back(record);
  EXPECT_EQ(recorded, (std::vector<std::string>{AnswerRecord(1), AnswerRecord(0)}));
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("world_scripts_resurrection_end");
}

// The pet: shown for the role (207) 1.5 along z beside it, given a new
// follow offset (215, mode 1) within its reach, renamed (211) and hidden
// (206); the test sends the next once the pet shows.
class PetsOnScreen : public WorldScriptsOnScreen {};

TEST_F(PetsOnScreen, ThePetShowsBesideItsOwnerAndGoesWhenHidden) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  const int owner = FigureColumn(kAppearAt[0], kAppearAt[2]);
  const int pet = FigureColumn(kPetAt[0], kPetAt[2]);
  ASSERT_EQ(awaitPicture("world_scripts_pet_owner", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return RoleAppearedMismatch(pixel, height);
                         }),
            "");
  const std::vector<cvgame::msg::Bytes> pets = standIn->peer().scriptMessages(WorldScript::Pets);
  ASSERT_EQ(pets.size(), 4u);
  const auto shows = [&](bool petShown) {
    return [&, petShown](const PixelAt& pixel, int, int height) {
      return FigureShownMismatch(pixel, owner, height, true, "the owner") +
             FigureShownMismatch(pixel, pet, height, petShown, "the pet");
    };
  };
  // Nothing stands there before the pet.
  ASSERT_EQ(awaitPicture("world_scripts_pet_before", kScreenWithinMs, shows(false)), "");
  standIn->post(pets[0]);
  ASSERT_EQ(awaitPicture("world_scripts_pet_shown", kScreenWithinMs, shows(true)), "");
  standIn->post(pets[1]);
  standIn->post(pets[2]);
  standIn->post(pets[3]);
  EXPECT_EQ(awaitPicture("world_scripts_pet_hidden", kScreenWithinMs, shows(false)), "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(log.find("找不到玩家"), std::string::npos);
  EXPECT_EQ(log.find("打不到玩家"), std::string::npos);
  EXPECT_EQ(log.find("bad "), std::string::npos);
  if (HasFailure()) keep("world_scripts_pets_end");
}

// One short fight of the role with the user: its target, battle start,
// cast and cast end, a hit on the user, the battle information, its state
// and battle end (1126, 1151, 224, 772, 225, 260, 1150, 1152).
class BattleOnScreen : public WorldScriptsOnScreen {};

TEST_F(BattleOnScreen, TheFightLeavesTheClientRunningWithNothingUnexpectedInItsLog) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Battle}));
  ASSERT_EQ(awaitPicture("world_scripts_battle", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return RoleAppearedMismatch(pixel, height);
                         }),
            "");
  // The battle start's pending step is due a second after the battle
  // information: two seconds later it has passed.
  EXPECT_TRUE(awaitKeepAlives(10, "world_scripts_battle_alive"));
  EXPECT_EQ(awaitPicture("world_scripts_battle_after", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return FigureShownMismatch(pixel, 320, height, true,
                                                      "the user's figure") +
                                  RoleAppearedMismatch(pixel, height);
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_FALSE(standIn->peer().sawUnreadable());
  const std::string log = runLog();
  // Every message had its handler, found its characters (the hit its
  // target, the user) and was read whole.
  EXPECT_EQ(HandlerErrors(log), "");
  EXPECT_EQ(log.find("not handled"), std::string::npos);
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  EXPECT_EQ(log.find("is not exist"), std::string::npos);
  if (HasFailure()) keep("world_scripts_battle_end");
}

// The sample's NPC (npc.xml's 1001) comes into view beside the user at
// (14, 0, 13). Its quest tag is asked of the sample's quest rules
// ("Task.onNPCShowTag"), which are given the user and greet the server: a
// script message of type 42 ('hello' and the NPC's id, in the table
// codec's form) and an item-information request (1138: the NPC's id,
// entry 1, count 2). The stand-in expects both, byte for byte.
constexpr uint32_t kSampleNpc = 1001;
constexpr uint16_t kItemInfoRequest = 1138;

cvgame::msg::Bytes GreetingData() {
  cvgame::msg::Bytes data{42, 0, 2, 0, 4, 5, 0, 'h', 'e', 'l', 'l', 'o', 3};
  const double npc = kSampleNpc;
  uint8_t bytes[sizeof npc];
  std::memcpy(bytes, &npc, sizeof npc);
  data.insert(data.end(), std::begin(bytes), std::end(bytes));
  return data;
}

cvgame::msg::Bytes GoodsRequest() {
  return {kItemInfoRequest & 0xFF, kItemInfoRequest >> 8, 0xE9, 0x03, 0, 0, 1, 2, 0, 0, 0};
}

// The move event of walking into the NPC's area (1359): the NPC shown,
// inside, no leaving report.
cvgame::msg::Bytes EnteredTheNpcsArea() {
  const cvgame::msg::Mpid& npc = orvix::testpeer::kShownNpc;
  cvgame::msg::Bytes event{orvix::testpeer::kMoveEvent & 0xFF, orvix::testpeer::kMoveEvent >> 8};
  for (const uint32_t word : npc.words)
    for (int k = 0; k < 4; ++k) event.push_back(static_cast<uint8_t>(word >> (8 * k)));
  event.push_back(1);
  event.push_back(0);
  return event;
}

class SampleNpcOnScreen : public WorldScriptsOnScreen {
 protected:
  SampleNpcOnScreen() { expectTheGreeting(); }
  explicit SampleNpcOnScreen(const orvix::test::ServedSampleSet::AlterTemplates& alter)
      : WorldScriptsOnScreen(alter) {
    expectTheGreeting();
  }
  void expectTheGreeting() {
    configureStandIn = [this](LoginRoadConfig& config) {
      config.npcId = kSampleNpc;
      config.expectedScriptData = {GreetingData()};
      config.expectedMessages = {GoodsRequest()};
      if (configureMore) configureMore(config);
    };
  }
  // The messages, in relays as the world's messages travel, with the ids
  // given.
  std::string notRelayed(std::initializer_list<uint16_t> ids) const {
    std::string wrong;
    for (const orvix::testpeer::ReceivedMessage& message : standIn->peer().received())
      for (const uint16_t id : ids)
        if (message.inner == id && message.id != cvgame::msg::kRelay)
          wrong +=
              "message " + std::to_string(id) + " came in " + std::to_string(message.id) + "\n";
    return wrong;
  }
  std::function<void(LoginRoadConfig&)> configureMore;
};

// The sample's scripts find the client's objects (and the debugger's
// switch and the text-message settings' classes) bound when the login
// screen shows and have the view report the interface, the quest rules see the local player as a
// "ClientUser" (the world entry's database id 42), and what the rules send reaches the stand-in
// whole.
TEST_F(SampleNpcOnScreen, TheQuestRulesSeeTheUserAndTheirMessagesReachTheServerWhole) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  const bool greeted = standIn->awaitCount(orvix::testpeer::kScriptMessage, 1, kScreenWithinMs) &&
                       standIn->awaitCount(kItemInfoRequest, 1, kScreenWithinMs);
  if (!greeted) keep("world_scripts_greeting");
  EXPECT_TRUE(greeted);
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(notRelayed({orvix::testpeer::kScriptMessage, kItemInfoRequest}), "");
  const std::string log = runLog();
  EXPECT_EQ(TimesIn(log, "[Task] onNPCShowTag: ClientUser 42, NPC 1001\r\n"), 1u);
  EXPECT_EQ(TimesIn(log,
                    "[sample] bound: g_View MyView, DLG_POPUPMENU CDlgPopMenu, GUI_dot "
                    "userdata, DLG_PET CDlgPet in a group, EnableDebug function\r\n"),
            1u);
  EXPECT_EQ(TimesIn(log, "CDlgMgr::Dialog count="), 1u) << "the view reports the interface";
  EXPECT_EQ(TimesIn(log,
                    "[sample] text-message settings: COnePeriod CSmsPeriod SMSPersonalInfo "
                    "CSmsTemplate CSmsInfoToFriend CSmsSetup, a blacklist kept\r\n"),
            1u);
  for (const char* absent :
       {"has no binding yet", "step 4 (GUI_dot) is empty", "no connection yet",
        "MoveEventTriggers is not there yet", "CGame is not there yet: CheckNPCQuestState"})
    EXPECT_EQ(log.find(absent), std::string::npos) << absent;
  if (HasFailure()) keep("world_scripts_greeting_end");
}

// The user walks from the spawn point into the NPC's move-event area
// (the sample's playermoveevent.xml: a circle of radius 2 round it) and
// stays: a second later the client reports it once (1359, in a relay).
// Then the server clears the client's move events (1402): the user walks
// out of the area and back into it, and nothing more is reported.
class TriggerAreaOnScreen : public SampleNpcOnScreen {
 protected:
  TriggerAreaOnScreen() : SampleNpcOnScreen(&walkOnSignal) {
    configureMore = [](LoginRoadConfig& config) {
      config.expectedMessages.push_back(EnteredTheNpcsArea());
    };
  }
  static inline fs::path templatesAt;
  static void walkOnSignal(const fs::path& templates) {
    templatesAt = templates;
    login_road_walks::AppendWalkScript(templates, {{13.5f, 12.5f}, {10.5f, 10.5f}, {13.5f, 12.5f}});
  }
  // Starts leg k of the walk and waits, bounded, for its arrival: the
  // walk script's k + 1-th "[walk] arrived" in the run log, looked at
  // once a keep-alive (200 ms).
  bool walkLeg(size_t k) {
    std::ofstream(login_road_walks::WalkSignal(templatesAt, k)) << "go\n";
    for (int turn = 0; turn < 300; ++turn) {
      if (TimesIn(runLog(), "[walk] arrived") > k) return true;
      if (!awaitKeepAlives(1, "world_scripts_trigger_leg")) return false;
    }
    return false;
  }
};

TEST_F(TriggerAreaOnScreen, WalkingIntoTheNpcsAreaIsReportedOnceAndNotAfterTheServersClear) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  // Standing at the spawn point, 5 from the NPC, nothing is reported.
  EXPECT_TRUE(awaitKeepAlives(10, "world_scripts_trigger_outside"));
  EXPECT_EQ(standIn->countOf(orvix::testpeer::kMoveEvent), 0u);
  ASSERT_TRUE(walkLeg(0));
  const bool reported = standIn->awaitCount(orvix::testpeer::kMoveEvent, 1, kScreenWithinMs);
  if (!reported) keep("world_scripts_trigger");
  ASSERT_TRUE(reported);
  // The server's clear; out of the area and back in, and well over a
  // second inside.
  standIn->post({0x7A, 0x05});
  EXPECT_TRUE(awaitKeepAlives(2, "world_scripts_trigger_clear"));
  ASSERT_TRUE(walkLeg(1));
  ASSERT_TRUE(walkLeg(2));
  EXPECT_TRUE(awaitKeepAlives(10, "world_scripts_trigger_inside"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(standIn->countOf(orvix::testpeer::kMoveEvent), 1u);
  EXPECT_EQ(notRelayed({orvix::testpeer::kMoveEvent}), "");
  const std::string log = runLog();
  EXPECT_EQ(TimesIn(log, "[walk] moveToPos 1"), 3u) << "a path was found for each leg";
  EXPECT_EQ(log.find("message 1402 not handled"), std::string::npos);
  if (HasFailure()) keep("world_scripts_trigger_end");
}

// The census of registration points: the points the client writes as
// still empty at the end of start-up and once the world is entered are
// exactly those docs/points.md lists (with their features), and every
// part the log notes as not there yet is one of them. On a difference the
// list as this run gives it is kept beside the test log.
class PointCensusOnScreen : public WorldScriptsOnScreen {};

TEST_F(PointCensusOnScreen, TheEmptyPointsAreThoseTheListNames) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  // A few frames in the world: the world's listing is written.
  EXPECT_TRUE(awaitKeepAlives(3, "point_census_alive"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  const point_census::Census census = point_census::ReadCensus(log);
  const std::string differences =
      point_census::CensusMismatch(census, point_census::ReadList(ORVIX_POINTS_LIST));
  EXPECT_EQ(differences, "");
  EXPECT_EQ(point_census::NotedButNotInCensus(log, census), "");
  if (!HasFailure()) return;
  keep("point_census_end");
  if (std::ofstream("point_census_list.md", std::ios::binary) << point_census::AsList(census))
    std::fprintf(stderr, "the lists as this run gives them: %s\n",
                 (fs::current_path() / "point_census_list.md").c_str());
}

struct TimedAction {
  const char* name;
  WorldScript script;  // its start and its end
  uint16_t notice;     // what the client sends when the time is up
};

class WaitBarOnScreen : public WorldScriptsOnScreen,
                        public ::testing::WithParamInterface<TimedAction> {};

TEST_P(WaitBarOnScreen, TheUsersTimedActionFillsTheBarAndItsEndTakesItAway) {
  const TimedAction& action = GetParam();
  const std::string kept = std::string("world_scripts_wait_") + action.name;
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_EQ(
      awaitPicture(kept + "_before", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return WaitBarMismatch(pixel, false); }),
      "");
  const std::vector<cvgame::msg::Bytes> messages = standIn->peer().scriptMessages(action.script);
  ASSERT_EQ(messages.size(), 2u);
  standIn->post(messages[0]);
  ASSERT_EQ(
      awaitPicture(kept + "_full", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return WaitBarMismatch(pixel, true); }),
      "");
  const bool completed = standIn->awaitCount(action.notice, 1, kScreenWithinMs);
  if (!completed) keep(kept + "_complete");
  EXPECT_TRUE(completed);
  // The full bar waits for the end.
  EXPECT_TRUE(awaitKeepAlives(5, kept + "_alive"));
  EXPECT_EQ(
      awaitPicture(kept + "_kept", 0,
                   [](const PixelAt& pixel, int, int) { return WaitBarMismatch(pixel, true); }),
      "");
  standIn->post(messages[1]);
  EXPECT_EQ(
      awaitPicture(kept + "_after", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return WaitBarMismatch(pixel, false); }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(standIn->countOf(action.notice), 1u);
  const std::string log = runLog();
  EXPECT_EQ(log.find("DlgWait is not there yet"), std::string::npos);
  for (const char* unhandled : {"[CGame] message 316 ", "[CGame] message 774 "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep(kept + "_end");
}

INSTANTIATE_TEST_SUITE_P(
    CastAndItemUse, WaitBarOnScreen,
    ::testing::Values(TimedAction{"cast", WorldScript::UserCast, cvgame::msg::kCastComplete},
                      TimedAction{"item_use", WorldScript::UserItemUse,
                                  cvgame::msg::kItemUseComplete}),
    [](const ::testing::TestParamInfo<TimedAction>& info) { return info.param.name; });

// The sample's notes once the user stands in the world (entry.lua's
// OnIdle): its script asks the program's functions about the user, and
// each answers from what the world entry gave (the role's name, database
// id and map in its record, the record's online seconds), the client
// connection (the account) and the sample's tables (its one pet pair);
// once the user's model has loaded, its height is the look's and its box
// has a size. The script runs without an error.
// The sample's NPC (npc.xml's 1001) stands in view too: the game object
// answers what it asks of its NPC information.
class SampleNoteInTheWorld : public WorldScriptsOnScreen {
 protected:
  SampleNoteInTheWorld() {
    configureStandIn = [](LoginRoadConfig& config) { config.npcId = 1001; };
  }
};

TEST_F(SampleNoteInTheWorld, TheScriptFunctionsAnswerFromTheUsersRecord) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  EXPECT_TRUE(awaitKeepAlives(2, "world_scripts_note_alive"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  static const std::regex note(
      R"(\[sample\] Sample of account sample, record 42 on map 1: online 1 s, fatigue [0-9]+ s )"
      R"(\(type 0\), pets 1 and 2 true, loot nil, new roles male true)");
  EXPECT_TRUE(std::regex_search(log, note)) << log.substr(0, 4000);
  // The user's model once its box has a size: the look's height; the
  // box is its skeleton's, whose bones span the figure's body (0.5 wide
  // and 0.3 deep).
  EXPECT_EQ(TimesIn(log, "[sample] the user's model: height 1.80, half widths 0.25 and 0.15"), 1u);
  // Each note once, however many frames the user stood in the world.
  EXPECT_EQ(TimesIn(log, "[sample] Sample of account "), 1u);
  EXPECT_EQ(log.find("[LUA]error"), std::string::npos);
  EXPECT_EQ(log.find("[CharacterWorld] no game object answers npcInfo"), std::string::npos);
  for (const char* absent :
       {"CDlgEquip is not there yet: playerData", "GetFatigueTime is not there yet",
        "getOnlineTime is not there yet", "ShowCharNameNPC", "EnableBloom"})
    EXPECT_EQ(log.find(absent), std::string::npos) << absent;
  if (HasFailure()) keep("world_scripts_note_end");
}

// The other characters' models have their own box: a test build's
// addition to the sample's idle script asks the sample's NPC (npc.xml's
// 1001, shown at 14, 0, 13) once its model has loaded, that is once its
// box has a size, for the box's centre and its height, and notes them.
// The box is the one of the figure that shows the NPC, in the model's own
// space: its centre stands on the model's vertical axis. The look's height
// is 1.8.
class OthersModelInTheWorld : public WorldScriptsOnScreen {
 protected:
  OthersModelInTheWorld() : WorldScriptsOnScreen(&noteTheNpcsModel) {
    configureStandIn = [](LoginRoadConfig& config) { config.npcId = 1001; };
  }
  static void noteTheNpcsModel(const fs::path& templates) {
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nNpcModelNoted = false\n"
           "local sampleIdle = OnIdle\n"
           "function OnIdle()\n"
           "  sampleIdle()\n"
           "  if NpcModelNoted or g_pClientGame == nil then return end\n"
           "  local npc = g_pClientGame:LookupNpcByMPID(MPID(900, 2))\n"
           "  if npc == nil or not npc:isModelLoaded() then return end\n"
           "  NpcModelNoted = true\n"
           "  LogInfo(string.format('[test] the NPC\\'s model: centre %.2f and %.2f, "
           "height %.2f', npc:getCharCenterX(), npc:getCharCenterZ(), npc.Height))\n"
           "end\n";
  }
};

TEST_F(OthersModelInTheWorld, TheNpcsBoxIsItsOwnModels) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  EXPECT_TRUE(awaitKeepAlives(3, "world_scripts_npc_model_alive"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  static const std::regex note(
      R"(\[test\] the NPC's model: centre -?0\.00 and -?0\.00, height 1\.80)");
  EXPECT_TRUE(std::regex_search(log, note)) << log.substr(0, 4000);
  EXPECT_EQ(TimesIn(log, "[test] the NPC's model: "), 1u);
  EXPECT_EQ(log.find("OnIdle:"), std::string::npos) << "the script ran without an error";
  EXPECT_EQ(log.find("no game object answers shownModelNode"), std::string::npos);
  if (HasFailure()) keep("world_scripts_npc_model_end");
}

// The hover: the pointer over the other role makes it the hovered
// character, whose figure glows under the engine's highlight (the sample's
// glow material, s2t_entry.lua: its emission of 0.25 added over the
// figure); the pointer on the ground beside it ends the glow.
constexpr uint32_t GlowingColour(uint32_t colour) {
  uint32_t glowing = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t channel = (colour >> shift & 0xFF) + 64;
    glowing |= (channel > 0xFF ? 0xFF : channel) << shift;
  }
  return glowing;
}

// The middle of the rows in the column that show the colour; -1 for none.
int MiddleRowOf(const PixelAt& pixel, int x, int height, uint32_t colour) {
  int top = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    if (NearColour(pixel(x, y), colour)) {
      if (top < 0) top = y;
      bottom = y;
    }
  return top < 0 ? -1 : (top + bottom) / 2;
}

class HoverOnScreen : public WorldScriptsOnScreen {};

TEST_F(HoverOnScreen, TheRoleUnderThePointerGlowsUntilThePointerLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  const int role = FigureColumn(kAppearAt[0], kAppearAt[2]);
  int middle = -1;
  ASSERT_EQ(awaitPicture("world_scripts_hover_before", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           middle = MiddleRowOf(pixel, role, height, kFigureColour);
                           return RoleAppearedMismatch(pixel, height);
                         }),
            "");
  ASSERT_GE(middle, 0);
  constexpr uint32_t kGlowing = GlowingColour(kFigureColour);
  const auto glows = [&](bool glowing) {
    return [&, glowing](const PixelAt& pixel, int, int height) {
      const std::string shows = FigureColumnMismatch(pixel, role, height, kGlowing);
      if (glowing && !shows.empty()) return "the role does not glow: " + shows;
      if (!glowing && !RoleAppearedMismatch(pixel, height).empty())
        return "the role is not shown in its own colour: " + RoleAppearedMismatch(pixel, height);
      return std::string();
    };
  };
  ASSERT_TRUE(pointAt(role, middle));
  EXPECT_EQ(awaitPicture("world_scripts_hover_on", kScreenWithinMs, glows(true)), "");
  // The user's figure does not glow.
  EXPECT_EQ(awaitPicture("world_scripts_hover_user", 0,
                         [](const PixelAt& pixel, int, int height) {
                           return FigureShownMismatch(pixel, 320, height, true,
                                                      "the user's figure");
                         }),
            "");
  ASSERT_TRUE(pointAt(120, 240));
  EXPECT_EQ(awaitPicture("world_scripts_hover_off", kScreenWithinMs, glows(false)), "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("world_scripts_hover_end");
}

// The sample's scripts show every other player in PK mode 1 with a head
// text (entry.lua): the PK mode's icon, the sample's second icon (20
// pixels square of 0xE0C020), stands on the role's head point, 0.2 over
// its height, and the cyan text "PK" right of it; both are laid out again
// in each frame over the role's head. The sample's effect "mark" (a small
// box of the field's box skin, texiao.xml), placed at the centre of the
// role's model under the transform that shows it, stands beside its body.
constexpr uint32_t kPkIconColour = 0xE0C020;
constexpr uint32_t kHeadTextColour = 0x28DCDC;
constexpr uint32_t kMarkColour = 0xA07040;

// The pixels near the colour in the columns and rows (both ends kept).
int ColourCount(const PixelAt& pixel, int x0, int x1, int y0, int y1, uint32_t colour,
                int tolerance) {
  int count = 0;
  for (int y = std::max(y0, 0); y <= y1; ++y)
    for (int x = std::max(x0, 0); x <= x1; ++x)
      count += NearColour(pixel(x, y), colour, tolerance) ? 1 : 0;
  return count;
}

class HeadIconsOnScreen : public WorldScriptsOnScreen {};

TEST_F(HeadIconsOnScreen, ThePkIconAndTheHeadTextStandOverTheRolesHeadAndTheMarkBesideIt) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  const int role = FigureColumn(kAppearAt[0], kAppearAt[2]);
  EXPECT_EQ(awaitPicture("world_scripts_head_icons", kScreenWithinMs,
                         [role](const PixelAt& pixel, int, int height) {
                           int top = -1;
                           for (int y = 0; y < height && top < 0; ++y)
                             if (NearColour(pixel(role, y), kFigureColour)) top = y;
                           if (top < 0) return std::string("the role is not shown\n");
                           std::string wrong;
                           const int icon = ColourCount(pixel, role - 30, role + 30, top - 60, top,
                                                        kPkIconColour, 8);
                           if (icon < 200)
                             wrong += "the PK icon's colour on " + std::to_string(icon) +
                                      " pixels over the role's head\n";
                           const int text = ColourCount(pixel, role - 20, role + 70, top - 60, top,
                                                        kHeadTextColour, 48);
                           if (text < 6)
                             wrong += "the head text's colour on " + std::to_string(text) +
                                      " pixels over the role's head\n";
                           const int mark = ColourCount(pixel, role - 40, role + 60, top, top + 200,
                                                        kMarkColour, 24);
                           if (mark < 20)
                             wrong += "the mark's colour on " + std::to_string(mark) +
                                      " pixels at the role's body\n";
                           return wrong;
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(log.find("Peerage.onOtherPlayerAppear. bug"), std::string::npos);
  // The characters' effects and the effect table's points are answered.
  for (const char* operation : {"addEffect", "isEffectAutoStop", "stopEffect", "setModelVariant"})
    EXPECT_EQ(log.find(std::string("[CharKindPoints] nothing answers ") + operation),
              std::string::npos)
        << operation;
  EXPECT_EQ(log.find("[CharEffects] nothing plays"), std::string::npos);
  if (HasFailure()) keep("world_scripts_head_icons_end");
}

// The stand-in's showcase (--showcase) on the field: after the entry the
// second role walks its loop of four corners left of the user (short of
// the field's slope), a leg every 3 s; right of the user stand the NPC with
// the state effect (npc.xml's 2011: objectState.xml's "state_glow", a
// cube of its own colour over its head) and the monster (2012), and the
// user's pet stands beside the user, following it. The walking role's
// figure moves between two pictures; the role carries its head text (the sample's "PK"). A click on
// the monster makes it the user's target; a click on the NPC does not.
constexpr uint32_t kStateGlowColour = 0xE040C0;
constexpr int kWalkBandStart = 20, kWalkBandEnd = 280;

class ShowcaseOnScreen : public WorldScriptsOnScreen {
 protected:
  ShowcaseOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) {
      config.showcase = true;
      config.othersAppear = false;
    };
  }
  static orvix::testpeer::ShowcasePlaces places() {
    const float spawn[3] = {10.0f, 0.0f, 10.0f};
    return orvix::testpeer::ShowcasePlacesAround(spawn, 1);
  }
  // The middle of the columns in the walk's band that show a figure; -1
  // when none does.
  static double walkerColumn(const PixelAt& pixel, int height) {
    double sum = 0;
    int count = 0;
    for (int x = kWalkBandStart; x <= kWalkBandEnd; ++x)
      if (FigureColumnMismatch(pixel, x, height).empty()) {
        sum += x;
        ++count;
      }
    return count > 0 ? sum / count : -1.0;
  }
  // Whether the pet shows beside the user: a figure in the columns between
  // the user's figure (its follow offset's side) and the NPC's.
  static bool petShown(const PixelAt& pixel, int height) {
    const orvix::testpeer::ShowcasePlaces at = places();
    const int from = FigureColumn(10.0f, 10.0f) + 26;
    const int to = FigureColumn(at.stateNpc[0], at.stateNpc[2]) - 26;
    for (int x = from; x <= to; ++x)
      if (FigureColumnMismatch(pixel, x, height).empty()) return true;
    return false;
  }
  // The NPC and the monster at their columns, the glow over the NPC's head
  // and not over the monster's.
  static std::string npcsMismatch(const PixelAt& pixel, int height) {
    const orvix::testpeer::ShowcasePlaces at = places();
    const int npc = FigureColumn(at.stateNpc[0], at.stateNpc[2]);
    const int monster = FigureColumn(at.monster[0], at.monster[2]);
    std::string wrong = FigureShownMismatch(pixel, npc, height, true, "the NPC") +
                        FigureShownMismatch(pixel, monster, height, true, "the monster");
    const int glow = ColourCount(pixel, npc - 30, npc + 30, 0, height / 2, kStateGlowColour, 40);
    if (glow < 30)
      wrong += "the state effect's colour on " + std::to_string(glow) + " pixels over the NPC\n";
    // The NPC's glow may reach over the monster's columns (it floats over
    // the NPC's head, nearer the camera): the monster's own columns are
    // those right of where the NPC's glow ends.
    int glowEnd = npc;
    while (glowEnd < monster + 20 &&
           ColourCount(pixel, glowEnd + 1, glowEnd + 1, 0, height / 2, kStateGlowColour, 40) > 0)
      ++glowEnd;
    const int stray = ColourCount(pixel, std::max(monster - 20, glowEnd + 1), monster + 20, 0,
                                  height - 1, kStateGlowColour, 40);
    if (stray > 0)
      wrong += "the state effect's colour on " + std::to_string(stray) + " pixels at the monster\n";
    return wrong;
  }
};

TEST_F(ShowcaseOnScreen, TheRoleWalksThePetFollowsAndTheNpcsStandWithTheStateEffect) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  double walker = -1;
  const auto shown = [&](const PixelAt& pixel, int, int height) {
    std::string wrong = npcsMismatch(pixel, height);
    walker = walkerColumn(pixel, height);
    if (walker < 0) wrong += "the walking role shows nowhere in its band\n";
    if (!petShown(pixel, height)) wrong += "the pet does not show beside the user\n";
    // The role's head text over it.
    if (walker >= 0) {
      const int x = static_cast<int>(walker);
      const int text = ColourCount(pixel, x - 20, x + 70, 0, height / 2, kHeadTextColour, 48);
      if (text < 6) wrong += "the head text's colour on " + std::to_string(text) + " pixels\n";
    }
    return wrong;
  };
  ASSERT_EQ(awaitPicture("showcase_shown", kScreenWithinMs, shown), "");
  const double firstWalker = walker;
  // A later picture: the role has left its place; the NPCs and the pet
  // stay.
  bool walked = false;
  EXPECT_EQ(awaitPicture("showcase_later", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           std::string wrong = npcsMismatch(pixel, height);
                           const double now = walkerColumn(pixel, height);
                           walked |= now >= 0 && std::abs(now - firstWalker) >= 20;
                           if (!walked) wrong += "the walking role has not left its place\n";
                           if (!petShown(pixel, height))
                             wrong += "the pet does not show beside the user\n";
                           return wrong;
                         }),
            "");
  // A click on the monster makes it the user's target (the sample's rules
  // in the log); one on the NPC does not.
  const orvix::testpeer::ShowcasePlaces at = places();
  struct Click {
    const float* place;
    const char* line;
    const char* name;
  };
  for (const Click& k :
       {Click{at.monster, "[sample] the user targets Grey Wolf: target type 2, the same true\r\n",
              "showcase_click_monster"},
        Click{at.stateNpc, "[sample] a click on Lamp Keeper, who is no target\r\n",
              "showcase_click_npc"}}) {
    SCOPED_TRACE(k.name);
    const int x = FigureColumn(k.place[0], k.place[2]);
    int top = -1, bottom = -1;
    ASSERT_EQ(awaitPicture(k.name, kScreenWithinMs,
                           [&](const PixelAt& pixel, int, int height) {
                             top = bottom = -1;
                             for (int y = 0; y < height; ++y)
                               if (NearColour(pixel(x, y), kFigureColour)) {
                                 if (top < 0) top = y;
                                 bottom = y;
                               }
                             return top >= 0 ? std::string() : std::string("no figure\n");
                           }),
              "");
    // The pointer rests on its body for a few frames, so that the view's
    // ray follows it, and clicks there.
    ASSERT_TRUE(pointAt(x, (top + bottom) / 2));
    ASSERT_TRUE(awaitKeepAlives(2, k.name));
    input.button(true);
    input.button(false);
    parkPointer();
    bool logged = false;
    for (int turn = 0; turn < 300 && !logged; ++turn) {
      logged = TimesIn(runLog(), k.line) == 1;
      if (!logged && !awaitKeepAlives(1, k.name)) break;
    }
    EXPECT_TRUE(logged) << k.line;
  }
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(standIn->countOf(cvgame::msg::kRequestAppearDetail), 1u);
  const std::string log = runLog();
  EXPECT_EQ(log.find("can't be found here"), std::string::npos);
  EXPECT_EQ(log.find("找不到玩家"), std::string::npos);
  EXPECT_EQ(log.find("打不到玩家"), std::string::npos);
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  // Both NPCs came into view with their records: the quest rules were
  // asked about each, and again about both with every refresh of all
  // marks (the user's pet shown brings one).
  const auto asked = [&](const char* npc) {
    return TimesIn(log, std::string("[Task] onNPCShowTag: ClientUser 42, ") + npc);
  };
  EXPECT_GE(asked("NPC 2011\r\n"), 2u);
  EXPECT_EQ(asked("NPC 2011\r\n"), asked("NPC 2012\r\n"));
  if (HasFailure()) keep("showcase_end");
}

// The player avatar (look 3 of the sample) for the user and the other
// role. Under the held camera the user's avatar stands in the window's
// middle (its head near row 103, its feet near row 240, clear of the other
// role right of it), its shirt bluer than the ground. Standing, it sways
// above the hips and its legs stand still: their outline is the same a
// second later. Told to walk where it stands (its actor's "act_walk", as
// the character calls it when it moves), its legs swing out of that
// outline.
class AvatarOnScreen : public WorldScriptsOnScreen {
 protected:
  AvatarOnScreen() : WorldScriptsOnScreen(&walkOnSignal) {}
  static inline fs::path go;
  static void walkOnSignal(const fs::path& templates) {
    go = templates.parent_path() / "avatar-walk";
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nAddTimer('avatar walk', 0.1, function()\n"
           "  if not os.remove('"
        << go.string()
        << "') then return false end\n"
           "  GetUser():act_walk(0)\n"
           "  LogInfo('[avatar] walks\\r\\n')\n"
           "  return true\n"
           "end)\n";
  }

  // The window's part round the user's avatar, and its legs' rows.
  static constexpr int kLeft = 295, kRight = 345, kTop = 95, kBottom = 250, kLegsTop = 185;
  using Region = std::vector<uint32_t>;
  Region legs() {
    Region pixels;
    picture.await(window, 0, [&](const PixelAt& pixel, int, int) {
      for (int y = kLegsTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x) pixels.push_back(pixel(x, y));
      return std::string();
    });
    return pixels;
  }
  // The pixels of two pictures of the legs where one shows the figure
  // (anything but the ground) and the other does not.
  static int Differing(const Region& a, const Region& b) {
    int count = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      count += NearColour(a[i], kGroundColour) != NearColour(b[i], kGroundColour) ? 1 : 0;
    return count;
  }
  // The shirt's pixels in the part: blue well above red and green.
  static int ShirtPixels(const PixelAt& pixel) {
    int count = 0;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) {
        const uint32_t c = pixel(x, y);
        const int r = static_cast<int>(c >> 16 & 0xFF), g = static_cast<int>(c >> 8 & 0xFF),
                  b = static_cast<int>(c & 0xFF);
        count += b > r + 40 && b > g + 20 ? 1 : 0;
      }
    return count;
  }
};

TEST_F(AvatarOnScreen, TheUsersAvatarStandsIdleAndTakesOtherPosesWalking) {
  configureStandIn = [](LoginRoadConfig& config) { config.look = 3; };
  ASSERT_NO_FATAL_FAILURE(enterWith({}, [](const PixelAt& pixel, int, int) {
    std::string wrong;
    if (ShirtPixels(pixel) < 30) wrong += "no avatar's shirt in the window's middle\n";
    if (!NearColour(pixel(120, 240), kGroundColour))
      wrong += "no ground beside the user's avatar\n";
    return wrong;
  }));
  // Two seconds for the figure to settle (its fade-in, its textures), then
  // two pictures of its legs a second apart.
  EXPECT_TRUE(awaitKeepAlives(10, "world_scripts_avatar_settling"));
  const Region first = legs();
  EXPECT_TRUE(awaitKeepAlives(5, "world_scripts_avatar_standing"));
  const Region standing = legs();
  const int still = Differing(first, standing);
  EXPECT_LE(still, 20) << "the legs stand still";

  std::ofstream(go) << "go\n";
  for (int n = 0; n < 50 && runLog().find("[avatar] walks") == std::string::npos; ++n)
    ASSERT_TRUE(awaitKeepAlives(1, "world_scripts_avatar_walk"));
  int walking = 0;
  for (int n = 0; n < 8; ++n) {
    ASSERT_TRUE(awaitKeepAlives(1, "world_scripts_avatar_walking"));
    walking = std::max(walking, Differing(standing, legs()));
  }
  EXPECT_GT(walking, still + 60) << "standing, a second apart: " << still;
  if (HasFailure()) keep("world_scripts_avatar_poses");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_NE(log.find("[avatar] walks"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  EXPECT_EQ(log.find("[CharacterPlayer::load]"), std::string::npos);
  if (HasFailure()) keep("world_scripts_avatar_end");
}

// ---- the main screen ----

using orvix::test::ColourAt;
using orvix::test::SampleActionBarMismatch;
using orvix::test::SampleRgb;
using orvix::test::SampleSystemMenuMismatch;

int Red(uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int Green(uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int Blue(uint32_t c) { return static_cast<int>(c & 0xFF); }

// The sample's colour of the loading screen's text.
constexpr uint32_t kTipText = 0xF0E0B0;

// The loading screen (gui/loading.xml) over the 640 x 480 window: the
// loading picture stretched over it (the lake's colour in the middle, the
// sky bluer than red at the top, the near hills green at the lower left)
// and a tip in the text's colour in its line at (20, 420), 600 x 20.
std::string LoadingScreenMismatch(const PixelAt& pixel) {
  std::string wrong;
  const uint32_t middle = pixel(320, 240);
  if (!NearColour(middle, SampleRgb(orvix::sample::kLoadingLake)))
    wrong += ColourAt("not the lake in the middle", 320, 240, middle);
  const uint32_t sky = pixel(320, 8);
  if (Blue(sky) < Red(sky) + 40) wrong += ColourAt("no sky at the top", 320, 8, sky);
  const uint32_t hill = pixel(60, 400);
  if (Green(hill) < Red(hill) + 20 || Green(hill) < Blue(hill) + 20)
    wrong += ColourAt("no hills at the lower left", 60, 400, hill);
  int tip = 0;
  for (int y = 420; y < 440; ++y)
    for (int x = 20; x < 620; ++x) tip += NearColour(pixel(x, y), kTipText) ? 1 : 0;
  if (tip < 5) wrong += "no tip in the text's line\n";
  return wrong;
}

// The stand-in sends the role's action-bar list after the world entry;
// the loading screen stays 8 s, so that it is read while it shows.
class MainScreenOnScreen : public WorldScriptsOnScreen {
 protected:
  void SetUp() override {
    configureStandIn = [](LoginRoadConfig& config) { config.actionBars = true; };
    extraParams = "test_loading_seconds=8;";
    whileLoading = [this] {
      EXPECT_EQ(
          awaitPicture("main_screen_loading", kWorldWithinMs,
                       [](const PixelAt& pixel, int, int) { return LoadingScreenMismatch(pixel); }),
          "");
    };
  }
};

TEST_F(MainScreenOnScreen, TheLoadingPictureTheBarsIconsAndTheSystemMenuShow) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  const auto bar = [](const PixelAt& pixel, int, int) { return SampleActionBarMismatch(pixel); };
  EXPECT_EQ(awaitPicture("main_screen_bar", kScreenWithinMs, bar), "");
  const auto menu = [](bool shown) {
    return
        [shown](const PixelAt& pixel, int, int) { return SampleSystemMenuMismatch(pixel, shown); };
  };
  ASSERT_TRUE(escape());
  EXPECT_EQ(awaitPicture("main_screen_menu", kScreenWithinMs, menu(true)), "");
  ASSERT_TRUE(escape());
  EXPECT_EQ(awaitPicture("main_screen_menu_closed", kScreenWithinMs, menu(false)), "");
  EXPECT_EQ(awaitPicture("main_screen_bar_after", 0, bar), "") << "the bar stays as it was";
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(log.find("[CDlgSpeedBar::onSpeedBarList]"), std::string::npos);
  EXPECT_EQ(log.find("message 240 not handled"), std::string::npos);
  EXPECT_EQ(log.find("skillbase."), std::string::npos) << "the skill table reads quietly";
  EXPECT_EQ(log.find("item.bin"), std::string::npos) << "the item table reads quietly";
  EXPECT_NE(log.find("Create \"/data/gui/system.xml\""), std::string::npos);
  if (HasFailure()) keep("main_screen_end");
}

// ---- the valley ----

// The showcase valley (map 4) with the avatar (look 3) at its spawn point,
// under the level's fixed view (its configuration's eye behind the spawn
// point, over the lake): the lake in the upper middle of the window bluer
// than the ground, the meadow and its path below the figure textured (its
// brightness varies), the ground under the figure's feet drawn like the
// meadow (the tiles nearest the camera show), the camp fire right of the
// figure changing between two pictures a second apart, and the lake's
// reflection whole, also under the system menu.
struct Region {
  int left, top, right, bottom;
};
constexpr Region kLake{200, 80, 440, 160}, kMeadow{60, 300, 300, 460},
    kUnderFeet{300, 338, 340, 354}, kFire{500, 220, 600, 290};
// The lake's far and near parts: the reflection covers both, so they
// differ by little more than the water's own shading (about 10 in each
// channel); a reflection cut short leaves its far band about 30 lighter.
constexpr Region kLakeFar{200, 60, 440, 95}, kLakeNear{200, 110, 440, 180};
constexpr double kLakePartsTolerance = 20;

struct RegionLook {
  double red = 0, green = 0, blue = 0, variance = 0;
};

RegionLook LookOf(const PixelAt& pixel, const Region& region) {
  RegionLook look;
  std::vector<double> brightness;
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x) {
      const uint32_t c = pixel(x, y);
      look.red += Red(c), look.green += Green(c), look.blue += Blue(c);
      brightness.push_back((Red(c) + Green(c) + Blue(c)) / 3.0);
    }
  const double n = static_cast<double>(brightness.size());
  look.red /= n, look.green /= n, look.blue /= n;
  const double mean = (look.red + look.green + look.blue) / 3.0;
  for (const double b : brightness) look.variance += (b - mean) * (b - mean) / n;
  return look;
}

std::string Described(const char* what, const RegionLook& look) {
  char line[160];
  std::snprintf(line, sizeof line, "%s: mean %.0f, %.0f, %.0f, variance %.0f\n", what, look.red,
                look.green, look.blue, look.variance);
  return line;
}

// The loading screen's bar (gui/loading.xml), whose left end the ground
// covers once the world is drawn over the whole window.
constexpr uint32_t kLoadingBarColour = 0xE0B040;
constexpr int kLoadingBarX = 30, kLoadingBarY = 456;

std::string ValleyMismatch(const PixelAt& pixel) {
  const RegionLook lake = LookOf(pixel, kLake), meadow = LookOf(pixel, kMeadow),
                   feet = LookOf(pixel, kUnderFeet);
  std::string wrong;
  if (NearColour(pixel(kLoadingBarX, kLoadingBarY), kLoadingBarColour))
    wrong += "the loading screen's bar still shows\n";
  // The lake's far half is sampled from its texture's small levels, which
  // average the ripples' light and dark blue with the shore's grey.
  if (lake.blue < lake.red + 30 || lake.blue - lake.red < meadow.blue - meadow.red + 40)
    wrong += Described("the lake is not bluer than the ground", lake);
  if (meadow.variance < 40) wrong += Described("the meadow is not textured", meadow);
  if (std::abs(feet.red - meadow.red) > 60 || std::abs(feet.green - meadow.green) > 60 ||
      std::abs(feet.blue - meadow.blue) > 60)
    wrong += Described("no ground under the figure's feet", feet);
  return wrong;
}

// The reflection fills the lake's near part as it does its far part: a
// clip plane cut in the wrong space leaves the near part dark (the target's
// rows past the mirrored scene cleared to black).
std::string LakePartsMismatch(const PixelAt& pixel) {
  const RegionLook far = LookOf(pixel, kLakeFar), near = LookOf(pixel, kLakeNear);
  if (std::abs(far.red - near.red) <= kLakePartsTolerance &&
      std::abs(far.green - near.green) <= kLakePartsTolerance &&
      std::abs(far.blue - near.blue) <= kLakePartsTolerance)
    return std::string();
  return Described("the lake's far part", far) + Described("differs from its near part", near);
}

// The sample's settings switch the bloom on: the valley is drawn through
// it, and the interface drawn after it, the action bar with the stand-in's
// list, stands where it stands on a plain picture.
class ValleyOnScreen : public WorldScriptsOnScreen {
 protected:
  ValleyOnScreen() { configureValley(); }
  explicit ValleyOnScreen(const orvix::test::ServedSampleSet::AlterTemplates& alter)
      : WorldScriptsOnScreen(alter) {
    configureValley();
  }
  void configureValley() {
    configureStandIn = [](LoginRoadConfig& config) {
      config.othersAppear = false;
      config.actionBars = true;
      config.mapId = orvix::testpeer::kValleyMap;
      config.look = 3;
      std::memcpy(config.position, orvix::testpeer::kValleySpawn, sizeof config.position);
    };
  }
  std::vector<uint32_t> fire() {
    std::vector<uint32_t> pixels;
    picture.await(window, 0, [&](const PixelAt& pixel, int, int) {
      for (int y = kFire.top; y < kFire.bottom; ++y)
        for (int x = kFire.left; x < kFire.right; ++x) pixels.push_back(pixel(x, y));
      return std::string();
    });
    return pixels;
  }
};

TEST_F(ValleyOnScreen, TheLakeTheGroundAndTheFigureShowAndTheFireBurns) {
  // The loading picture (a lake over green hills) is gone first.
  ASSERT_NO_FATAL_FAILURE(enterWith({}, [this](const PixelAt& pixel, int, int) {
    if (runLog().find("[CGame::loadEnd] LoadingConsume") == std::string::npos)
      return std::string("the map is loading\n");
    return ValleyMismatch(pixel);
  }));
  EXPECT_EQ(
      awaitPicture("valley_bar", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return SampleActionBarMismatch(pixel); }),
      "");
  const std::vector<uint32_t> first = fire();
  ASSERT_TRUE(awaitKeepAlives(5, "valley_fire"));
  const std::vector<uint32_t> later = fire();
  int changed = 0;
  for (size_t i = 0; i < std::min(first.size(), later.size()); ++i)
    changed += NearColour(first[i], later[i]) ? 0 : 1;
  EXPECT_GE(changed, 50) << "the fire's pixels that changed in a second";
  if (HasFailure()) keep("valley_fire_end");
  const auto lake = [](const PixelAt& pixel, int, int) { return LakePartsMismatch(pixel); };
  EXPECT_EQ(awaitPicture("valley_lake", 0, lake), "");
  // The system menu over the valley: the lake's reflection stays whole.
  ASSERT_TRUE(escape());
  EXPECT_EQ(awaitPicture("valley_menu", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return SampleSystemMenuMismatch(pixel, true) + LakePartsMismatch(pixel);
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_NE(log.find("[CGame::LoadLevel]:load /data/level/valley/valley.3sg end."),
            std::string::npos);
  EXPECT_EQ(log.find("can't find tech("), std::string::npos);
  EXPECT_NE(log.find("[PostEffectQueue::prepare] PostEffectBloom loaded."), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("valley_end");
}

// ---- the valley's sky and ground ----

// Above the lake the frame's top band shows the level's fog colour, which
// the far hills fade into (the fixed view looks down on the valley, so the
// hills fill its top and hide the sky there); the lake mirrors the level's
// sky box; the path below the figure left of it shows the path texture's
// hue, not the rock's. The band starts right of the second action bar,
// which the tool bar shows at the top left (gui/speedbarh_mirror.xml, 8, 8,
// 264 x 28).
constexpr Region kSkyBand{280, 0, 640, 16}, kPathBelow{100, 380, 260, 440};

// The fog colour of the valley's level configuration (its fog element's
// "color", 0 to 1 a channel) as a pixel; false when it names none.
bool ValleyFogColour(uint32_t& colour) {
  const std::string level = orvix::test::ServedSampleSet::ReadWhole(
      fs::path(ORVIX_CLIENT_SAMPLE_TEMPLATES) / "level/valley/valley.3sg");
  static const std::regex fog(R"re(<fog [^>]*color="([0-9.]+),([0-9.]+),([0-9.]+)")re");
  std::smatch found;
  if (!std::regex_search(level, found, fog)) return false;
  colour = 0;
  for (int i = 1; i <= 3; ++i)
    colour = colour << 8 | static_cast<uint32_t>(std::lround(std::stod(found[i]) * 255.0));
  return true;
}

// How far the region's hue lies from the colour's: the distance between
// each channel's share of their sum.
double HueDistance(const RegionLook& look, const std::array<float, 3>& colour) {
  const double sum = look.red + look.green + look.blue;
  const double own = static_cast<double>(colour[0]) + colour[1] + colour[2];
  if (sum <= 0 || own <= 0) return 1.0;
  const double d[3] = {look.red / sum - colour[0] / own, look.green / sum - colour[1] / own,
                       look.blue / sum - colour[2] / own};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The sky band is the fog's colour, the bloom only brightening it: its
// hue that of the fog and no channel darker than the fog's.
std::string ValleySkyAndPathMismatch(const PixelAt& pixel, uint32_t fog) {
  constexpr double kSkyTolerance = 12;
  constexpr double kSkyHueTolerance = 0.06;
  const RegionLook sky = LookOf(pixel, kSkyBand), path = LookOf(pixel, kPathBelow);
  const std::array<float, 3> fogColour{static_cast<float>(Red(fog)), static_cast<float>(Green(fog)),
                                       static_cast<float>(Blue(fog))};
  std::string wrong;
  if (sky.red < Red(fog) - kSkyTolerance || sky.green < Green(fog) - kSkyTolerance ||
      sky.blue < Blue(fog) - kSkyTolerance || HueDistance(sky, fogColour) > kSkyHueTolerance)
    wrong += Described("the sky band is not the fog's colour", sky);
  std::array<float, 3> pathColour{}, rockColour{};
  if (!orvix::sample::ValleyDetailColour("path", pathColour) ||
      !orvix::sample::ValleyDetailColour("rock", rockColour))
    return wrong + "the generator names no path or rock colour\n";
  if (HueDistance(path, pathColour) >= HueDistance(path, rockColour))
    wrong += Described("the path shows the rock's hue", path);
  return wrong;
}

// The lake's reflection shows the sky dome's light blue through the
// water's own deeper blue: about (90, 135, 188) over the lake, where a
// reflection without the sky, only its cleared colour under the water,
// leaves about (49, 88, 129).
std::string LakeMirrorsTheSkyMismatch(const PixelAt& pixel) {
  const RegionLook lake = LookOf(pixel, kLake);
  if (lake.red >= 70 && lake.green >= 115 && lake.blue >= 160 && lake.blue > lake.red + 60)
    return std::string();
  return Described("the lake does not mirror the sky", lake);
}

TEST_F(ValleyOnScreen, TheSkyBandShowsTheFogColourAndThePathItsOwnTexture) {
  uint32_t fog = 0;
  ASSERT_TRUE(ValleyFogColour(fog)) << "the valley's level names no fog colour";
  ASSERT_NO_FATAL_FAILURE(enterWith({}, [this, fog](const PixelAt& pixel, int, int) {
    if (runLog().find("[CGame::loadEnd] LoadingConsume") == std::string::npos)
      return std::string("the map is loading\n");
    return ValleyMismatch(pixel) + ValleySkyAndPathMismatch(pixel, fog) +
           LakeMirrorsTheSkyMismatch(pixel);
  }));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  if (HasFailure()) keep("valley_sky_end");
}

// The showcase in the valley: the lamp keeper, the wolf and the user's pup
// stand on the meadow between the user and the lake, each in its coat
// (the avatar's figure in colours of its own) over the ground its box
// shows in both pictures a second apart, where the bare meadow before
// them (clear of the walk, whose role carries the yellow PK icon) shows
// none of their coats; and none of the NPCs' coats shows in the lake. The
// pup, of half the avatar's size by its look's scale, shows no coat above
// the height of its head, and the keeper's state effect shows over its
// head.
// (Above the chat input, which stands over the frame's bottom 32 pixels.)
constexpr Region kBareMeadow{340, 340, 500, 440};
class ValleyShowcaseOnScreen : public ValleyOnScreen {
 protected:
  ValleyShowcaseOnScreen() {
    configureStandIn = [valley = configureStandIn](LoginRoadConfig& config) {
      valley(config);
      config.showcase = true;
    };
  }
};

std::string ValleyShowcaseMismatch(const PixelAt& pixel) {
  using valley_view_figures::Coat;
  using valley_view_figures::CoatPixels;
  using valley_view_figures::FigureBoxAt;
  using valley_view_figures::WindowBox;
  const orvix::testpeer::ShowcasePlaces at = orvix::testpeer::ShowcasePlacesAround(
      orvix::testpeer::kValleySpawn, orvix::testpeer::kValleyMap);
  const float* spawn = orvix::testpeer::kValleySpawn;
  struct Figure {
    const char* name;
    Coat coat;
    float x, z;
  };
  const Figure figures[] = {
      {"the lamp keeper", Coat::Keeper, at.stateNpc[0], at.stateNpc[2]},
      {"the wolf", Coat::Wolf, at.monster[0], at.monster[2]},
      {"the pup", Coat::Pup, spawn[0] + at.petOffset[0], spawn[2] + at.petOffset[2]}};
  const WindowBox lake{kLake.left, kLake.top, kLake.right, kLake.bottom};
  const WindowBox meadow{kBareMeadow.left, kBareMeadow.top, kBareMeadow.right, kBareMeadow.bottom};
  std::string wrong;
  for (const Figure& figure : figures) {
    const int shown = CoatPixels(pixel, FigureBoxAt(figure.x, figure.z), figure.coat);
    if (shown < 40)
      wrong += std::string(figure.name) + "'s coat on " + std::to_string(shown) +
               " pixels of its place\n";
    if (figure.coat == Coat::Pup) {
      const int above = CoatPixels(pixel, FigureBoxAt(figure.x, figure.z, 1.85, 1.1), figure.coat);
      if (above > 4)
        wrong += "the pup's coat on " + std::to_string(above) +
                 " pixels above its head's height: it stands as tall as the avatar\n";
    }
    const int bare = CoatPixels(pixel, meadow, figure.coat);
    if (bare > 4)
      wrong += std::string(figure.name) + "'s coat on " + std::to_string(bare) +
               " pixels of the bare meadow\n";
  }
  // The keeper's state effect floats over its head, though its figure
  // loads after the state is set.
  const WindowBox overKeeper = FigureBoxAt(at.stateNpc[0], at.stateNpc[2], 2.6, 1.8);
  const int glow = ColourCount(pixel, overKeeper.left, overKeeper.right, overKeeper.top,
                               overKeeper.bottom, kStateGlowColour, 40);
  if (glow < 10)
    wrong += "the state effect's colour on " + std::to_string(glow) +
             " pixels over the lamp keeper's head\n";
  for (const Coat coat : {Coat::Keeper, Coat::Wolf}) {
    const int inLake = CoatPixels(pixel, lake, coat);
    if (inLake > 4) wrong += "an NPC's coat on " + std::to_string(inLake) + " pixels of the lake\n";
  }
  return wrong;
}

TEST_F(ValleyShowcaseOnScreen, TheNpcsAndThePetStandOnTheMeadowInTheirCoats) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}, [this](const PixelAt& pixel, int, int) {
    if (runLog().find("[CGame::loadEnd] LoadingConsume") == std::string::npos)
      return std::string("the map is loading\n");
    return ValleyMismatch(pixel) + ValleyShowcaseMismatch(pixel);
  }));
  ASSERT_TRUE(awaitKeepAlives(5, "valley_showcase_later"));
  EXPECT_EQ(
      awaitPicture("valley_showcase_later", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return ValleyShowcaseMismatch(pixel); }),
      "");
  if (HasFailure()) keep("valley_showcase_end");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
}

// The user walks over the valley's meadow to two places in turn, on paths
// over the valley's navigation mesh, running the avatar's run cycle: its
// steps on the soft ground about the spawn point leave footprints, as long
// as the skeleton's box is deep (its feet stand forward of its legs).
class ValleyWalkOnScreen : public ValleyOnScreen {
 protected:
  ValleyWalkOnScreen() : ValleyOnScreen(&walkOnSignal) {}
  static inline fs::path templatesAt;
  static void walkOnSignal(const fs::path& templates) {
    templatesAt = templates;
    login_road_walks::AppendWalkScript(templates, {{8.5f, 8.5f}, {11.5f, 11.5f}});
  }
};

TEST_F(ValleyWalkOnScreen, TheUserWalksOverTheMeadowOnPathsOfItsMeshLeavingFootprints) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}, [this](const PixelAt& pixel, int, int) {
    if (runLog().find("[CGame::loadEnd] LoadingConsume") == std::string::npos)
      return std::string("the map is loading\n");
    return ValleyMismatch(pixel);
  }));
  for (size_t leg = 0; leg < 2; ++leg) {
    std::ofstream(login_road_walks::WalkSignal(templatesAt, leg)) << "go\n";
    bool arrived = false;
    for (int turn = 0; turn < 300 && !arrived; ++turn) {
      arrived = TimesIn(runLog(), "[walk] arrived") > leg;
      if (!arrived && !awaitKeepAlives(1, "valley_walk_leg")) break;
    }
    if (!arrived) keep("valley_walk_leg");
    ASSERT_TRUE(arrived) << "leg " << leg;
  }
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(TimesIn(log, "[walk] moveToPos 1"), 2u) << "a path over the meadow for each leg";
  EXPECT_NE(log.find("[footprint] the first footprint: /data/effect/footprint.skin"),
            std::string::npos);
  EXPECT_EQ(log.find(" x 0, effect"), std::string::npos) << "a footprint of no length";
  if (HasFailure()) keep("valley_walk_end");
}

}  // namespace
}  // namespace world_scripts_screen
