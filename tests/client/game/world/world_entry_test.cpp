// Entering the world and teleporting on the headless game object: the
// refused messages (cut, non-finite or far positions) change nothing, a
// full entry and a re-entry, the map load's bar and log lines, the
// load-complete notification, and the teleport kinds with their delays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "client/characters/display_figure.h"
#include "client/game/world/game_dialog_port.h"
#include "entry_fixture.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/attrib_accessor.h"
#include "script/event_dispatcher.h"
#include "seating_test_vehicle.h"

namespace cvgame::world::test {
namespace {

// The level's configuration, the engine's own class, with the fixed-view
// camera's two points.
orvix::utils::AutoRef<orvix::engine::Node> levelConfigWithView(const orvix::math::Vector3f& eye,
                                                               const orvix::math::Vector3f& at) {
  orvix::engine::registerWorldClasses();
  orvix::engine::registerEngineObjectTypes();
  orvix::utils::AutoRef<orvix::engine::Node> config(
      dynamic_cast<orvix::engine::Node*>(q5Kernel_CreateObject("Nlevelconfig").get()));
  if (auto* levelConfig = dynamic_cast<orvix::engine::Nlevelconfig*>(config.get())) {
    levelConfig->setAttribCamerEye(orvix::kernel::AttribVec3{{eye.x, eye.y, eye.z}});
    levelConfig->setAttribCamerAt(orvix::kernel::AttribVec3{{at.x, at.y, at.z}});
  }
  return config;
}

struct Before {
  int32_t stage;
  CClientCharUser* user;
  size_t players;
  size_t npcs;
};

Before snapshot(const CGame& game) {
  return {client::view::GetGameStage(), game.getUser(), game.m_mapPlayer.size(),
          game.m_mapNPC.size()};
}

void expectUnchanged(const CGame& game, const Before& before) {
  EXPECT_EQ(client::view::GetGameStage(), before.stage);
  EXPECT_EQ(game.getUser(), before.user);
  EXPECT_EQ(game.m_mapPlayer.size(), before.players);
  EXPECT_EQ(game.m_mapNPC.size(), before.npcs);
}

TEST_F(WorldEntryTest, ACutOrFarWorldEntryIsRefusedBeforeAnythingChanges) {
  const msg::Bytes whole = bytesOf(entry(0, 1));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    msg::Bytes bytes;
    const char* line;
  };
  std::vector<Case> cases;
  for (const size_t cut : {size_t{2}, size_t{754}, size_t{755}, size_t{758}})
    cases.push_back({"cut", msg::Bytes(whole.begin(), whole.begin() + cut), nullptr});
  msg::Bytes longStream = whole;
  longStream[755] = 9;  // a stream length past the end
  cases.push_back({"stream past the end", longStream, nullptr});
  for (const float bad : {nan, inf, -inf, 1000001.0f, -2e6f}) {
    for (const uint32_t offset : {230u, 234u, 238u, 242u}) {
      msg::PlayerLogin login = entry(0, 1);
      login.setRecordF32(offset, bad);
      cases.push_back({"position", bytesOf(login), "[CGame::OnA2CLoginSuccess] bad position\r\n"});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes.size()));
    log_.clear();
    recorder_.calls.clear();
    const Before before = snapshot(*game_);
    EXPECT_EQ(receive(c.bytes), 0);
    expectUnchanged(*game_, before);
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_EQ(connection_.mode, 0);
    const std::string line = c.line != nullptr ? std::string(c.line)
                                               : "[CGame::OnA2CLoginSuccess] bad length " +
                                                     std::to_string(c.bytes.size()) + "\r\n";
    EXPECT_EQ(logged(line), 1u);
  }
}

TEST_F(WorldEntryTest, AFullEntryMakesTheUserAndLoadsTheMap) {
  sceneUnits_ = {1200};
  ASSERT_EQ(receive(bytesOf(entry(0, 0))), 0);
  EXPECT_EQ(client::view::GetGameStage(), client::view::GAMESTAGE_GAME);
  CClientCharUser* user = game_->getUser();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->getMPID(), (bxMPID{5, 6}));
  EXPECT_EQ(game_->LookupPlayer(bxMPID{5, 6}), user);
  EXPECT_EQ(user->getDBID(), 4242u);
  EXPECT_EQ(user->Name, "Hero");
  EXPECT_EQ(user->getSex(), 1);
  EXPECT_EQ(user->getClasses(), 3);
  EXPECT_EQ(user->_vPosition, (orvix::math::Vector3f{10.0f, 0.0f, 20.0f}));
  EXPECT_EQ(connection_.mode, 2);
  EXPECT_EQ(connection_.hLoginNet, (bxMPID{77, 88}));
  EXPECT_EQ(game_->GetLevelID(), 1);
  EXPECT_FLOAT_EQ(game_->getLevelFloor(), -2.0f);
  // End times: now (50 s) + left, the second held at the largest value.
  EXPECT_EQ(game_->m_nUserEndTimeA, 150u);
  EXPECT_EQ(game_->m_nUserEndTimeB, std::numeric_limits<uint64_t>::max());
  // The bar: 5 at the entry, then the level's steps with 1200 units as 2.
  EXPECT_EQ(loading_.steps, (std::vector<int32_t>{5, 5, 15, 2, 40, 20, 10, 10, 100}));
  // The log lines of the load, in order.
  const std::vector<std::string> lines = {"[CGame::LoadLevel]:load navmesh(mapid:1) begin! \r\n",
                                          "[CGame::LoadLevel]:load .lvl(mapid:1) begin! \r\n",
                                          "[CGame::LoadLevel]:load .lvl(mapid:1) end! \r\n",
                                          "[CGame::LoadLevel]:load /scene/world.xml begin.\r\n",
                                          "[CGame::LoadLevel]:load /scene/world.xml end.\r\n"};
  size_t at = 0;
  for (const std::string& message : log_.messages())
    if (at < lines.size() && message == lines[at]) ++at;
  EXPECT_EQ(at, lines.size());
  // The completion sent 33 with 1, after the load finished.
  ASSERT_EQ(connection_.sent.size(), 1u);
  EXPECT_EQ(connection_.sent[0], (std::vector<uint8_t>{33, 0, 1}));
  EXPECT_EQ(game_->m_bLevelLoaded, 1);
  // Entry count 0: the first-entry play mode, once.
  EXPECT_EQ(recorder_.count("cartoonplay:AddPlay"), 1u);
  EXPECT_EQ(user->_bFirstEntry, 0);
  // The chat dialogs were cleared: there was no user before.
  EXPECT_EQ(recorder_.count("CDlgChat:reset"), 1u);
}

// A scene loaded in the background brings its level configuration after
// the level was handed to the view: the frame that finds it hands the
// level to the view again (once), so that the view takes the
// configuration's music and ambient sounds.
TEST_F(WorldEntryTest, ALevelConfigurationThatComesLaterHandsTheLevelToTheViewAgain) {
  ASSERT_EQ(receive(bytesOf(entry(0, 0))), 0);
  auto* level = dynamic_cast<orvix::engine::Group*>(sceneLevel_);
  ASSERT_NE(level, nullptr);
  const size_t shown = recorder_.count("view:setLevel");
  ASSERT_GE(shown, 1u);
  game_->update(1000, 0.02f);
  EXPECT_EQ(recorder_.count("view:setLevel"), shown);  // nothing found yet

  const orvix::utils::AutoRef<orvix::engine::Node> config =
      levelConfigWithView(orvix::math::Vector3f{}, orvix::math::Vector3f{});
  ASSERT_TRUE(config);
  level->append(config);
  game_->update(1020, 0.02f);
  EXPECT_EQ(recorder_.count("view:setLevel"), shown + 1);
  game_->update(1040, 0.02f);
  EXPECT_EQ(recorder_.count("view:setLevel"), shown + 1);
}

// The world entry's camera: a level whose configuration names a fixed
// view (its eye and look-at points apart) starts the camera there, and the
// camera offset takes the view's direction and length, so that following
// the user (at (10, 0, 20), the look-at point 1.5 above it) keeps the view.
// A configuration that comes a frame after the entry gives the view then;
// one whose points are the same (the default) leaves the preset's camera
// pointed at the user's feet.
TEST_F(WorldEntryTest, TheLevelsFixedViewIsTheStartCameraAndFollowingTheUserKeepsIt) {
  const orvix::math::Vector3f eye{10.0f, 3.5f, 8.0f}, at{10.0f, 1.5f, 20.0f};
  struct Case {
    const char* name;
    orvix::math::Vector3f eye, at;
    bool inTheScene;  // else found a frame after the entry
    bool fixed;
  };
  for (const Case& c :
       {Case{"in the scene", eye, at, true, true}, Case{"a frame later", eye, at, false, true},
        Case{"no view", at, at, true, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    const orvix::utils::AutoRef<orvix::engine::Node> config = levelConfigWithView(c.eye, c.at);
    ASSERT_TRUE(dynamic_cast<orvix::engine::Nlevelconfig*>(config.get()) != nullptr);
    fillScene_ = [&](orvix::engine::Node* level) {
      if (c.inTheScene) dynamic_cast<orvix::engine::Group*>(level)->append(config);
    };
    ASSERT_EQ(receive(bytesOf(entry(0, 0))), 0);
    if (!c.inTheScene) {
      dynamic_cast<orvix::engine::Group*>(sceneLevel_)->append(config);
      game_->update(tickMs_ + 20, 0.02f);
    }
    const orvix::math::Vector3f feet{10.0f, 0.0f, 20.0f};
    if (c.fixed) {
      EXPECT_EQ(view_.eye_, c.eye);
      EXPECT_EQ(view_.target_, c.at);
      EXPECT_EQ(game_->m_vCameraOffset, (orvix::math::Vector3f{0.0f, -2.0f, 12.0f}));
      game_->updateViewTransform();
      EXPECT_EQ(view_.eye_, c.eye);
      EXPECT_EQ(view_.target_, c.at);
    } else {
      EXPECT_EQ(view_.target_, feet);
      const orvix::math::Vector3f& offset = game_->m_vCameraOffset;
      EXPECT_EQ(view_.eye_,
                (orvix::math::Vector3f{feet.x - offset.x, feet.y - offset.y, feet.z - offset.z}));
    }
    fillScene_ = nullptr;
    game_.reset();
  }
}

TEST_F(WorldEntryTest, TheEnterMapScriptHearsTheLevelAndTheLoadFinishedEventFollows) {
  static int finished = 0;
  finished = 0;
  orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
  dispatcher.dispatchCustomEvents();  // what the cases before left queued
  dispatcher.regCustomEventHandler(
      cvgame::world::CUSTOMEVENT_PLAYER_LOADFINISH, "worldEntryTest",
      [](const orvix::kernel::CustomEvent*, uint32_t) { ++finished; }, 0);
  evaluate("entered = nil function PLAYER_ENTER_MAP(level) entered = level end return 0");
  receive(bytesOf(entry(0, 1)));
  EXPECT_EQ(evaluate("return entered"), "1");
  dispatcher.dispatchCustomEvents();
  EXPECT_EQ(finished, 1);
  // Outside the game stage a late completion does nothing.
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  evaluate("entered = nil return 0");
  connection_.sent.clear();
  game_->onEnterMapLoaded();
  dispatcher.dispatchCustomEvents();
  EXPECT_EQ(evaluate("return entered"), "nil");
  EXPECT_TRUE(connection_.sent.empty());
  EXPECT_EQ(finished, 1);
  dispatcher.regCustomEventHandler(cvgame::world::CUSTOMEVENT_PLAYER_LOADFINISH, "worldEntryTest",
                                   nullptr, 0);
  dispatcher.dispatchCustomEvents();
  evaluate("PLAYER_ENTER_MAP = nil entered = nil return 0");
}

TEST_F(WorldEntryTest, ASecondFullEntryKeepsTheChatAndPlaysNoIntro) {
  receive(bytesOf(entry(0, 3)));
  EXPECT_EQ(recorder_.count("cartoonplay:AddPlay"), 0u);
  recorder_.calls.clear();
  receive(bytesOf(entry(0, 4)));
  EXPECT_EQ(recorder_.count("CDlgChat:reset"), 0u);
  EXPECT_EQ(recorder_.count("cartoonplay:AddPlay"), 0u);
}

// The user stands where an entry puts it, a full one or a re-entry after a
// walk elsewhere: its destination is its place, which a companion that
// follows it heads for.
TEST_F(WorldEntryTest, TheUserStandsWhereEachEntryPutsIt) {
  ASSERT_EQ(receive(bytesOf(entry(0, 0))), 0);
  CClientCharUser* user = game_->getUser();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->_vDestination, (orvix::math::Vector3f{10.0f, 0.0f, 20.0f}));
  user->_vDestination = {3.0f, 0.0f, 4.0f};
  ASSERT_EQ(receive(bytesOf(entry(msg::PlayerLogin::kReentry, 1))), 0);
  ASSERT_EQ(game_->getUser(), user);
  EXPECT_EQ(user->_vDestination, user->_vPosition);
  EXPECT_EQ(user->_vPosition, (orvix::math::Vector3f{10.0f, 0.0f, 20.0f}));
}

TEST_F(WorldEntryTest, AReentryKeepsTheUserObjectAndDeletesTheOthers) {
  receive(bytesOf(entry(0, 1)));
  CClientCharUser* user = game_->getUser();
  ASSERT_NE(user, nullptr);
  addPlayer("other", 40);
  addChar("npc", 41, &CGame::addNPC);
  addChar("corpse", 42, &CGame::addCorpse);
  recorder_.calls.clear();
  msg::PlayerLogin again = entry(msg::PlayerLogin::kReentry, 1);
  again.user = {{15, 16}};
  receive(bytesOf(again));
  EXPECT_EQ(game_->getUser(), user);
  EXPECT_EQ(user->getMPID(), (bxMPID{15, 16}));
  EXPECT_EQ(game_->m_mapPlayer.size(), 1u);
  EXPECT_EQ(game_->LookupPlayer(bxMPID{15, 16}), user);
  EXPECT_TRUE(game_->m_mapNPC.empty() && game_->m_mapCorpse.empty());
  EXPECT_EQ(recorder_.count("delete other"), 1u);
  EXPECT_EQ(recorder_.count("delete npc"), 1u);
  EXPECT_EQ(connection_.roleMPID, (bxMPID{7, 8}));
}

// A user kept over a re-entry forgets the vehicle it rode: the vehicle
// is deleted with the others and its id may come back as another.
TEST_F(WorldEntryTest, AReentryLetsTheKeptUserLeaveItsSeat) {
  receive(bytesOf(entry(0, 1)));
  CClientCharUser* user = game_->getUser();
  ASSERT_NE(user, nullptr);
  auto* cart = new SeatingTestVehicle(bxMPID{30, 8}, {nullptr});
  game_->addVehicle(cart);
  cart->getSeat(0)->setPassenger(user);
  ASSERT_EQ(user->getVehicle(), cart);
  msg::PlayerLogin again = entry(msg::PlayerLogin::kReentry, 1);
  ASSERT_EQ(receive(bytesOf(again)), 0);
  EXPECT_TRUE(game_->m_mapVehicle.empty());
  EXPECT_EQ(user->_mpidVehicle, bxMPID{});
  EXPECT_EQ(user->_cSeatPos, client::characters::kNoSeat);
}

// Both kinds of entry give the connection the role that its relays name:
// the first entry of a run as much as a re-entry.
TEST_F(WorldEntryTest, EveryEntryGivesTheConnectionItsRole) {
  struct Case {
    uint8_t kind;
    bxMPID role;
  };
  for (const Case& c :
       {Case{0, {7, 8}}, Case{1, {17, 18}}, Case{msg::PlayerLogin::kReentry, {27, 28}}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    msg::PlayerLogin login = entry(c.kind, 1);
    login.role = {{c.role.key, c.role.index}};
    ASSERT_EQ(receive(bytesOf(login)), 0);
    EXPECT_EQ(connection_.roleMPID, c.role);
  }
}

TEST_F(WorldEntryTest, TheUserHasItsBodyUnderThePlayersNodeWhereverItGoes) {
  msg::PlayerLogin login = entry(0, 1);
  login.setRecordU8(75, 2);
  for (uint32_t i = 0; i < 7; ++i) login.setRecordU8(219 + i, static_cast<uint8_t>(10 + i));
  ASSERT_EQ(receive(bytesOf(login)), 0);
  CClientCharUser* user = game_->getUser();
  ASSERT_NE(user, nullptr);
  const uint8_t record[7] = {10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(std::memcmp(user->_lookInfo, record, 7), 0);
  const orvix::utils::AutoRef<orvix::engine::Ntransform> node(user->_transform.get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getParent(), game_->m_lpNodePlayer.get());
  // It stands where the user entered before the first frame.
  EXPECT_FLOAT_EQ(node->getMatrix()[3], user->_vPosition.x);
  EXPECT_FLOAT_EQ(node->getMatrix()[11], user->_vPosition.z);

  // The frame keeps it where the user stands.
  ASSERT_TRUE(user->setPosition({12.0f, 0.5f, 21.0f}));
  game_->update(1000, 0.02f);
  EXPECT_FLOAT_EQ(node->getMatrix()[3], 12.0f);
  EXPECT_FLOAT_EQ(node->getMatrix()[11], 21.0f);

  // A re-entry keeps the user and its body; a full entry makes both anew,
  // the old body leaving the players' node.
  receive(bytesOf(entry(msg::PlayerLogin::kReentry, 1)));
  EXPECT_EQ(game_->getUser(), user);
  EXPECT_EQ(user->_transform.get(), node.get());
  receive(bytesOf(entry(0, 1)));
  ASSERT_NE(game_->getUser(), nullptr);
  EXPECT_EQ(node->getParent(), nullptr);
  ASSERT_NE(game_->getUser()->_transform, nullptr);
  EXPECT_NE(game_->getUser()->_transform.get(), node.get());
  EXPECT_EQ(game_->getUser()->_transform->getParent(), game_->m_lpNodePlayer.get());
}

TEST_F(WorldEntryTest, AClassExtensionThatDoesNotDecodeIsLoggedAndTheEntryGoesOn) {
  msg::PlayerLogin login = entry(0, 1);
  login.classExtension = {1, 2, 3, 4, 5};
  receive(bytesOf(login));
  EXPECT_EQ(logged("[CGame::OnA2CLoginSuccess]:pMsg->stream2LuaTable() return false! User "
                   "extdata error! \r\n"),
            1u);
  EXPECT_NE(game_->getUser(), nullptr);
  EXPECT_EQ(client::view::GetGameStage(), client::view::GAMESTAGE_GAME);
}

TEST_F(WorldEntryTest, AnUnknownMapIsLoggedAndTheLoadStillFinishes) {
  msg::PlayerLogin login = entry(0, 1);
  login.setRecordU16(228, 33);
  receive(bytesOf(login));
  EXPECT_EQ(logged("[CGame::LoadLevle] load 33 failed...\n"), 1u);
  EXPECT_EQ(recorder_.count("loading:finish"), 1u);
  EXPECT_EQ(game_->m_bLevelLoaded, 1);
}

TEST_F(WorldEntryTest, TeleportKindsWaitTheirDelays) {
  receive(bytesOf(entry(0, 1)));
  struct Case {
    uint8_t kind;
    float delay;  // 0: at once
  };
  const Case cases[] = {{5, 1.0f},  {10, 1.0f}, {13, 1.0f}, {15, 1.0f},
                        {12, 1.5f}, {3, 0.0f},  {0, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    connection_.sent.clear();
    receive(teleport(2, 0, c.kind));
    if (c.delay == 0.0f) {
      EXPECT_EQ(game_->m_nPendingAction, 0u);
      ASSERT_EQ(connection_.sent.size(), 1u);
    } else {
      EXPECT_EQ(game_->m_nPendingAction, 1u);
      EXPECT_TRUE(connection_.sent.empty());
      EXPECT_TRUE(game_->updatePendingAction(c.delay - 0.05f));
      EXPECT_TRUE(connection_.sent.empty());
      EXPECT_FALSE(game_->updatePendingAction(0.1f));
      ASSERT_EQ(connection_.sent.size(), 1u);
    }
    EXPECT_EQ(connection_.sent[0], (std::vector<uint8_t>{33, 0, 0}));
    EXPECT_EQ(game_->GetLevelID(), 2);
  }
}

TEST_F(WorldEntryTest, TeleportEdgeCases) {
  receive(bytesOf(entry(0, 1)));
  // The same map and home: only re-attached.
  recorder_.calls.clear();
  log_.clear();
  receive(teleport(1, 0, 3));
  EXPECT_EQ(recorder_.count("scene:/scene/world.xml"), 0u);
  EXPECT_EQ(recorder_.count("view:setLevel"), 1u);
  // Map 0: the dialog shows and finishes, nothing loads.
  recorder_.calls.clear();
  receive(teleport(0, 0, 3));
  EXPECT_EQ(recorder_.count("loading:show 0"), 1u);
  EXPECT_EQ(recorder_.count("loading:finish"), 1u);
  EXPECT_EQ(recorder_.count("view:setLevel"), 0u);
  // A delayed teleport keeps the low 16 bits of the home.
  receive(teleport(2, 70000, 12));
  EXPECT_EQ(game_->m_pendingTeleport.homeId, 4464);
  game_->updatePendingAction(2.0f);
  EXPECT_EQ(game_->m_nHomeID, 4464);
  // At once, the home arrives whole.
  receive(teleport(1, 70000, 3));
  EXPECT_EQ(game_->m_nHomeID, 70000);
}

TEST_F(WorldEntryTest, EveryLoadGivesTheDialogTheScriptsMinimumTime) {
  receive(bytesOf(entry(0, 1)));
  EXPECT_FLOAT_EQ(loading_.minimum, 10.0f);
  evaluate("SetLoadingMinDur(3.5) return 0");
  loading_.minimum = -1.0f;
  receive(teleport(0, 0, 3));
  EXPECT_FLOAT_EQ(loading_.minimum, 3.5f);
  evaluate("SetLoadingMinDur(10) return 0");
  EXPECT_FLOAT_EQ(LoadingMinimumSeconds(), 10.0f);
}

TEST_F(WorldEntryTest, ACutOrFarTeleportIsRefused) {
  receive(bytesOf(entry(0, 1)));
  const msg::Bytes whole = teleport(2, 0, 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<msg::Bytes> bad = {msg::Bytes(whole.begin(), whole.begin() + 22),
                                 msg::Bytes(whole.begin(), whole.begin() + 3),
                                 teleport(2, 0, 3, nan), teleport(2, 0, 3, 0, 2e6f),
                                 teleport(2, 0, 5, 0, 0, -std::numeric_limits<float>::infinity())};
  for (const msg::Bytes& bytes : bad) {
    SCOPED_TRACE(bytes.size());
    const Before before = snapshot(*game_);
    const int32_t level = game_->GetLevelID();
    connection_.sent.clear();
    EXPECT_EQ(receive(bytes), 0);
    expectUnchanged(*game_, before);
    EXPECT_EQ(game_->GetLevelID(), level);
    EXPECT_EQ(game_->m_nPendingAction, 0u);
    EXPECT_TRUE(connection_.sent.empty());
  }
}

// The game with the dialogs' message bodies: each call noted, 1153's
// answered 0 and 1155's refused.
class DialogMessageTest : public WorldEntryTest {
 protected:
  void addServices(GameServices& services) override {
    services.dialogMessage = [this](uint16_t id, const uint8_t* message, uint32_t length) {
      bodies_.push_back({id, msg::Bytes(message, message + length)});
      return id == 1153 ? 0 : -1;
    };
  }
  struct Body {
    uint16_t id;
    msg::Bytes bytes;
    bool operator==(const Body&) const = default;
  };
  std::vector<Body> bodies_;
};

// The death and the soul's release reach their bodies whole in the game
// stage only, and their answers come back; outside it they are ignored.
TEST_F(DialogMessageTest, TheDeathAndSoulMessagesReachTheirBodiesInTheGameStage) {
  const msg::Bytes dead{0x81, 0x04, 0xe8, 0xfd, 0, 0};
  const msg::Bytes soul{0x83, 0x04, 0x10};
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  EXPECT_EQ(receive(dead), 0);
  EXPECT_TRUE(bodies_.empty());
  client::view::SetGameStage(client::view::GAMESTAGE_GAME);
  EXPECT_EQ(receive(dead), 0);
  EXPECT_EQ(receive(soul), -1);
  EXPECT_EQ(bodies_, (std::vector<Body>{{1153, dead}, {1155, soul}}));
}

TEST_F(WorldEntryTest, WithoutTheirBodiesTheDeathAndSoulMessagesAreLoggedOnce) {
  client::view::SetGameStage(client::view::GAMESTAGE_GAME);
  const msg::Bytes dead{0x81, 0x04, 0xe8, 0xfd, 0, 0};
  EXPECT_EQ(receive(dead), -1);
  EXPECT_EQ(receive(dead), -1);
  int lines = 0;
  for (const std::string& line : log_.messages())
    lines += line.find("message 1153 (GMA2C_USER_DEAD) has no body yet") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// The game handed the user record and a dialog port recording the
// equipment's enabling.
class HandedRecordTest : public WorldEntryTest {
 protected:
  struct RecordingPort : GameDialogPort {
    void enableEquip() override { ++enables; }
    // The push needs the user found by its MPID with the record in.
    void pushUserProperties() override {
      const CClientCharUser* user = game->getUser();
      pushedUser.push_back(user != nullptr && game->LookupPlayer(user->getMPID()) == user &&
                                   user->getMPID() == (bxMPID{5, 6})
                               ? record->dwGold
                               : -1);
    }
    int enables = 0;
    std::vector<int64_t> pushedUser;  // the record's gold at each push
    CGame* game = nullptr;
    const zephrin::PlayerData* record = nullptr;
  };
  void addServices(GameServices& services) override {
    services.userRecord = &record_;
    services.dialogPort = &port_;
    port_.record = &record_;
  }
  zephrin::PlayerData record_{};
  RecordingPort port_;
};

// The quest log hears of a finished map entry: its tracking refreshed,
// then its region box set from the scripts' setting; a late completion
// outside the game stage tells it nothing.
class QuestLogEntryTest : public WorldEntryTest {
 protected:
  struct RecordingPort : GameDialogPort {
    void refreshQuestLog() override { calls.push_back("refresh"); }
    void questLogEntersMap() override { calls.push_back("region"); }
    std::vector<std::string> calls;
  };
  void addServices(GameServices& services) override { services.dialogPort = &port_; }
  RecordingPort port_;
};

TEST_F(QuestLogEntryTest, AFinishedEntryRefreshesTheLogThenItsRegionBox) {
  ASSERT_EQ(receive(bytesOf(entry(0, 1))), 0);
  const std::vector<std::string> once{"refresh", "region"};
  EXPECT_EQ(port_.calls, once);
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  game_->onEnterMapLoaded();
  EXPECT_EQ(port_.calls, once);
}

// Both entries copy the 715 bytes from offset 19 into the handed record
// and enable the equipment; the game keeps no copy of its own.
TEST_F(HandedRecordTest, TheEntryCopiesIntoTheHandedRecordAndEnablesTheEquipment) {
  EXPECT_EQ(game_->userRecord(), &record_);
  port_.game = game_.get();
  msg::PlayerLogin login = entry(0, 1);
  login.setRecordU32(19 + 48, 12345);  // dwGold
  login.setRecordU8(19 + 714, 0x5a);   // the record's last byte
  ASSERT_EQ(receive(bytesOf(login)), 0);
  EXPECT_EQ(record_.dwGold, 12345);
  EXPECT_EQ(record_.nDBID, 4242);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&record_)[714], 0x5a);
  EXPECT_EQ(std::memcmp(&record_, login.record, sizeof record_), 0);
  EXPECT_EQ(game_->userProperty(), reinterpret_cast<uint8_t*>(&record_));
  EXPECT_EQ(port_.enables, 1);

  msg::PlayerLogin again = entry(msg::PlayerLogin::kReentry, 1);
  again.setRecordU32(19 + 48, 7);
  ASSERT_EQ(receive(bytesOf(again)), 0);
  EXPECT_EQ(record_.dwGold, 7);
  EXPECT_EQ(port_.enables, 2);
  // Each entry pushes the record it brought into the user, once.
  EXPECT_EQ(port_.pushedUser, (std::vector<int64_t>{12345, 7}));
}

TEST(EndTimeTest, NowPlusLeftSaturates) {
  const uint64_t most = std::numeric_limits<uint64_t>::max();
  EXPECT_EQ(saturatingEndTime(50, 100), 150u);
  EXPECT_EQ(saturatingEndTime(50, most - 50), most);
  EXPECT_EQ(saturatingEndTime(50, most - 49), most);
  EXPECT_EQ(saturatingEndTime(0, most), most);
  EXPECT_TRUE(isWorldCoordinate(1000000.0f));
  EXPECT_FALSE(isWorldCoordinate(1000000.1f * 1.0001f));
  EXPECT_FALSE(isWorldCoordinate(std::nanf("")));
}

}  // namespace
}  // namespace cvgame::world::test
