// The game object without a display: construction, the level node tree,
// the lookups by entity type, the positive axis, the world reset's order,
// the stage changes, the game stage's message guard on all 28 guarded
// rows, and the script global with its class and the fade-time values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "client/game/handlers/message_handlers.h"
#include "client/view/my_view.h"
#include "game_fixture.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/core_config.h"

namespace cvgame::world::test {
namespace {

// The fixture has already built game_, so the checks read the object before a user, a level or a
// message has touched it. The two channel intervals are 5000 because the configuration holds no
// other value here; GameConfigTest changes those process-wide values and puts them back.
TEST_F(HeadlessGameTest, ConstructionTakesTheTablesInitialValues) {
  EXPECT_EQ(game_->getUser(), nullptr);
  EXPECT_EQ(game_->GetLevelID(), -1);
  EXPECT_EQ(game_->m_nHomeID, -1);
  EXPECT_FLOAT_EQ(game_->m_fLastValue, -1.0f);
  EXPECT_FLOAT_EQ(game_->m_fViewScale, 1.0f);
  EXPECT_EQ(game_->m_vCameraOffset, (orvix::math::Vector3f{-5.4f, -2.7f, -5.4f}));
  EXPECT_FLOAT_EQ(game_->fadeOutTime(), 0.4f);
  EXPECT_FLOAT_EQ(game_->sinkSpeed(), 0.1f);
  EXPECT_EQ(game_->positiveAxis(), POSITIVE_AXIS_Z);
  EXPECT_EQ(game_->getMaxPlayerLevel(), 100u);
  EXPECT_EQ(game_->m_nPendingAction, 0u);
  EXPECT_EQ(game_->m_nPublicChannelInterval, 5000u);
  EXPECT_EQ(game_->m_nCurMapChannelInterval, 5000u);
  // While it lives, the object is registered twice: as the world the characters ask and as the
  // current game. Both lead to the same address, and its destruction clears the second.
  EXPECT_EQ(&client::characters::characterWorld(), game_.get());
  EXPECT_EQ(currentGame(), game_.get());
  game_.reset();
  EXPECT_EQ(currentGame(), nullptr);
  EXPECT_NE(&client::characters::characterWorld(), nullptr);
}

// The configuration's values are the process's: the test puts back what
// the game object read before (the default 5000 when they were not set).
class GameConfigTest : public HeadlessGameTest {
 protected:
  // kept_[name] inserts 0 for a name that was not kept, and that 0 would then be written to the
  // configuration. A test in this class therefore calls keep for both names before it changes
  // either of them.
  void TearDown() override {
    for (const char* name : {"PUBLIC_CHANNEL_INTERVAL", "CUR_MAP_CHANNEL_INTERVAL"})
      orvix::kernel::CoreConfig::instance().setIntegerVar(name, kept_[name]);
    HeadlessGameTest::TearDown();
  }
  void keep(const char* name) {
    // The value starts at the default, so a variable that is not set is kept as 5000 and later
    // written back as an explicit 5000, which a game object reads the same way.
    int32_t value = 5000;
    orvix::kernel::CoreConfig::instance().tryGetIntegerVar(name, &value);
    kept_[name] = value;
  }
  std::map<std::string, int32_t> kept_;
};

TEST_F(GameConfigTest, TheChannelIntervalsComeFromTheConfiguration) {
  keep("PUBLIC_CHANNEL_INTERVAL");
  keep("CUR_MAP_CHANNEL_INTERVAL");
  orvix::kernel::CoreConfig::instance().setIntegerVar("PUBLIC_CHANNEL_INTERVAL", 1234);
  orvix::kernel::CoreConfig::instance().setIntegerVar("CUR_MAP_CHANNEL_INTERVAL", 77);
  // Construction reads the intervals, so the two values have to be set before this line. The
  // second object lives only to the end of the test body and is gone before TearDown restores the
  // configuration.
  CGame other(services());
  EXPECT_EQ(other.m_nPublicChannelInterval, 1234u);
  EXPECT_EQ(other.m_nCurMapChannelInterval, 77u);
}

TEST_F(HeadlessGameTest, TheLevelNodeTreeHasItsSixNamedNodes) {
  EXPECT_TRUE(game_->createLevelNodes());
  // The order has to match kLevelNodeNames, since the loop pairs the two by index. The loop runs
  // to the size of the names, so a name added there needs its node added here as well, or the
  // index runs past this array.
  const CGame::NodeRef* nodes[] = {&game_->m_lpNodeLevel,   &game_->m_lpNodePlayer,
                                   &game_->m_lpNodePet,     &game_->m_lpNodeNPC,
                                   &game_->m_lpNodeVehicle, &game_->m_lpNodeEffect};
  for (size_t i = 0; i < kLevelNodeNames.size(); ++i) {
    ASSERT_NE(nodes[i]->get(), nullptr) << kLevelNodeNames[i];
    EXPECT_STREQ((*nodes[i])->GetObjectName(), kLevelNodeNames[i]);
    EXPECT_NE(dynamic_cast<orvix::engine::Group*>(nodes[i]->get()), nullptr);
  }
  // The level's node has to be a transform as well as a group; the loop above asks only for a
  // group.
  EXPECT_NE(dynamic_cast<orvix::engine::Ntransform*>(game_->m_lpNodeLevel.get()), nullptr);
  // Creating again releases each node first; a node someone else still
  // holds is found again by its name.
  orvix::engine::Node* before = game_->m_lpNodePlayer.get();
  // This second reference keeps the player node alive while createLevelNodes releases the game's
  // own. The same address must come back afterwards. The effect node has no such holder, so only
  // its presence is checked: a new node could lie at any address.
  CGame::NodeRef kept = game_->m_lpNodePlayer;
  EXPECT_TRUE(game_->createLevelNodes());
  EXPECT_EQ(game_->m_lpNodePlayer.get(), before);
  EXPECT_NE(game_->m_lpNodeEffect.get(), nullptr);
}

// The entity type picks which collection is searched, and the id is then looked up in that one
// alone. The NPC's id {20, 2} is found as type 2 but not as type 1, and the vehicle's {23, 2}
// gives nothing under type 9 although the vehicle exists.
TEST_F(HeadlessGameTest, LookupCharByEntityType) {
  NotedPlayer* player = addPlayer("player", 10);
  NotedPlayer* petOwner = addPlayer("owner", 11);
  NotedChar* npc = addChar("npc", 20, &CGame::addNPC);
  NotedChar* corpse = addChar("corpse", 21, &CGame::addCorpse);
  NotedChar* mercenary = addChar("mercenary", 22, &CGame::addMercenary);
  NotedChar* vehicle = addChar("vehicle", 23, &CGame::addVehicle);
  NotedChar pet(recorder_, "pet", bxMPID{30, 3});
  // A pet is reached through its owner: type 3 takes the owner's id {11, 1}, not the pet's own
  // {30, 3}. A player without a pet, {10, 1}, and an unknown owner, {99, 1}, both give null
  // without a log line.
  pets_[petOwner] = &pet;
  struct Case {
    uint8_t type;
    bxMPID id;
    CClientCharBase* expected;
    bool logs;
  };
  // Types 4, 5, 9 and 255 are unknown and log a line each. Type 0 also gives null but stays
  // silent, so null alone does not tell a caller that the type was wrong.
  const Case cases[] = {{0, bxMPID{10, 1}, nullptr, false},   {1, bxMPID{10, 1}, player, false},
                        {1, bxMPID{20, 2}, nullptr, false},   {2, bxMPID{20, 2}, npc, false},
                        {3, bxMPID{11, 1}, &pet, false},      {3, bxMPID{10, 1}, nullptr, false},
                        {3, bxMPID{99, 1}, nullptr, false},   {4, bxMPID{10, 1}, nullptr, true},
                        {5, bxMPID{20, 2}, nullptr, true},    {6, bxMPID{21, 2}, corpse, false},
                        {7, bxMPID{22, 2}, mercenary, false}, {8, bxMPID{23, 2}, vehicle, false},
                        {9, bxMPID{23, 2}, nullptr, true},    {255, bxMPID{23, 2}, nullptr, true}};
  for (const Case& c : cases) {
    // The log is emptied for each case because the checks below count the lines of that one
    // lookup.
    log_.clear();
    EXPECT_EQ(game_->LookupChar(c.type, c.id), c.expected) << int(c.type);
    const std::string line =
        "[CGame::LookupChar]: entity type(" + std::to_string(c.type) + ") error! \r\n";
    EXPECT_EQ(log_.messages().size(), c.logs ? 1u : 0u) << int(c.type);
    if (c.logs) EXPECT_EQ(logged(line), 1u);
  }
  EXPECT_EQ(game_->LookupPlayerByDBID(0), player);
  player->DBID = 5;
  EXPECT_EQ(game_->LookupPlayerByDBID(5), player);
  EXPECT_EQ(game_->LookupPlayerByName("owner"), petOwner);
  EXPECT_EQ(game_->LookupPlayerByName(""), nullptr);
  // The character world finds them by id alone.
  EXPECT_EQ(game_->LookupChar(bxMPID{23, 2}), vehicle);
}

TEST_F(HeadlessGameTest, AnUnknownEntityTypeIsLoggedOncePerSecond) {
  uint32_t now = 5000;
  GameServices clocked = services();
  // The clock is a local variable read by reference, so the test moves time by changing now,
  // without waiting.
  clocked.tickMs = [&now] { return now; };
  // Resetting first destroys the old object before the new one is built. A plain assignment would
  // build the new one while the old was still registered as the current game.
  game_.reset();
  game_ = std::make_unique<CGame>(clocked);
  const std::string line = "[CGame::LookupChar]: entity type(4) error! \r\n";
  log_.clear();
  for (int i = 0; i < 100; ++i) game_->LookupChar(4, bxMPID{1, 1});
  // Type 5 gets its own line in the same instant in which type 4 is held back, so the limit is
  // kept for each type apart. The hundred calls above and this one leave two lines in all.
  game_->LookupChar(5, bxMPID{1, 1});
  EXPECT_EQ(logged(line), 1u);
  EXPECT_EQ(log_.messages().size(), 2u);
  // The first line was written at 5000. At 5999 only 999 ms have passed and the type is still held
  // back; one more millisecond makes 6000, a full second, and the line is written again.
  now += 999;
  game_->LookupChar(4, bxMPID{1, 1});
  EXPECT_EQ(logged(line), 1u);
  now += 1;
  game_->LookupChar(4, bxMPID{1, 1});
  EXPECT_EQ(logged(line), 2u);
}

TEST_F(HeadlessGameTest, PositiveAxisDirections) {
  struct Case {
    uint32_t axis;
    uint32_t stored;
    orvix::math::Vector3f direction;
  };
  // Each row is the value given, the value stored and the direction read back. The setter turns
  // values outside 1 to 4 into 4, so both 0 and 5 end as -Z. That differs from the getter's own
  // fallback, which is checked after the loop.
  const Case cases[] = {{1, 1, {1, 0, 0}},  {2, 2, {0, 0, 1}},  {3, 3, {-1, 0, 0}},
                        {4, 4, {0, 0, -1}}, {0, 4, {0, 0, -1}}, {5, 4, {0, 0, -1}}};
  for (const Case& c : cases) {
    game_->setPositiveAxis(c.axis);
    EXPECT_EQ(game_->positiveAxis(), c.stored) << c.axis;
    EXPECT_EQ(game_->getPositiveAxisDir(), c.direction) << c.axis;
  }
  // A stored value outside 1..4 (set directly) reads as +Z.
  game_->m_nPositiveAxis = 9;
  EXPECT_EQ(game_->getPositiveAxisDir(), (orvix::math::Vector3f{0, 0, 1}));
}

TEST_F(HeadlessGameTest, TheWorldResetRunsInOrder) {
  // The characters are made with plain new because the game takes them over. The reset deletes the
  // user, the members of the maps and the fading character, and each destructor notes its "delete"
  // line in the recorder.
  auto* user = new NotedUser(recorder_, "user", bxMPID{1, 1});
  game_->setUser(user);
  addPlayer("player", 2);
  addChar("npc", 3, &CGame::addNPC);
  addChar("corpse", 4, &CGame::addCorpse);
  addChar("mercenary", 5, &CGame::addMercenary);
  addChar("vehicle", 6, &CGame::addVehicle);
  game_->m_listFadeOut.push_back({new NotedChar(recorder_, "fading", bxMPID{7, 2}), 0.1f});
  // Each field from here on gets a value other than the one the reset gives it, so a field the
  // reset skipped would fail its check below. For example, m_nWorldWordA goes from 9 to 0, while
  // m_nWorldWordB goes from 0 to 1.
  game_->m_bShowOtherPlayer = 0;
  game_->m_bShowOtherPet = 0;
  game_->m_nWorldWordA = 9;
  game_->m_nWorldWordB = 0;
  game_->m_nInputFlags = 0x3F;
  game_->m_bRightDrag = 1;
  game_->m_fLastValue = 3.0f;
  game_->m_nPendingAction = 2;
  game_->m_nMouseOperation = 7;
  recorder_.calls.clear();

  game_->clearWorld(true);
  // The list fixes relative order, not the full sequence: other calls may come in between. The
  // characters go before the dialogs, hints and bubbles are cleared, and the script objects are
  // released after the characters are deleted.
  const std::vector<std::string> expectedOrder = {"CDlgChatFilter:reset",
                                                  "delete user",
                                                  "delete player",
                                                  "delete npc",
                                                  "delete corpse",
                                                  "delete mercenary",
                                                  "delete vehicle",
                                                  "delete fading",
                                                  "view:gui shown",
                                                  "CDlgCompositeBox:reset",
                                                  "DlgTeamHeadIcon:reset",
                                                  "CDlgChat:reset",
                                                  "DlgBugleChatLog:reset",
                                                  "CGameHint:clear",
                                                  "CDlgBeginnerGuideHint:clear",
                                                  "SpeechBubbles:clear",
                                                  "PendingMessageBox:close",
                                                  "CDlgBattleBonuds:hide",
                                                  "ScriptObjects:release",
                                                  "DlgTeamHeadIcon:clear"};
  size_t last = 0;
  for (const std::string& call : expectedOrder) {
    // A call that was never made gives an index outside the recorded calls, which the next line
    // catches. Otherwise the index may not lie before that of the previous expected call.
    const size_t at = recorder_.indexOf(call);
    ASSERT_LT(at, recorder_.calls.size()) << call;
    EXPECT_GE(at, last) << call;
    last = at;
  }
  EXPECT_EQ(game_->getUser(), nullptr);
  EXPECT_TRUE(game_->m_mapPlayer.empty() && game_->m_mapNPC.empty() && game_->m_mapCorpse.empty() &&
              game_->m_mapMercenary.empty() && game_->m_mapVehicle.empty() &&
              game_->m_listFadeOut.empty());
  EXPECT_EQ(game_->m_bShowOtherPlayer, 1);
  EXPECT_EQ(game_->m_bShowOtherPet, 1);
  EXPECT_EQ(game_->m_nWorldWordA, 0u);
  EXPECT_EQ(game_->m_nWorldWordB, 1);
  EXPECT_EQ(game_->m_nInputFlags, 0u);
  EXPECT_EQ(game_->m_bRightDrag, 0);
  EXPECT_FLOAT_EQ(game_->m_fLastValue, -1.0f);
  EXPECT_EQ(game_->m_nPendingAction, 0u);
  EXPECT_EQ(game_->m_nMouseOperation, 0);

  // Without the flag the chat dialogs keep their contents.
  recorder_.calls.clear();
  // The second reset runs on a world that is already empty, with no user, and must cope with that.
  // The item dialog is reset regardless of the flag; the chat dialog is not.
  game_->clearWorld(false);
  EXPECT_EQ(recorder_.count("CDlgChat:reset"), 0u);
  EXPECT_EQ(recorder_.count("CDlgItem:reset"), 1u);
}

TEST_F(HeadlessGameTest, EnteringTwiceSetsUpOnce) {
  game_->setInGame(true);
  EXPECT_EQ(client::view::GetGameStage(), client::view::GAMESTAGE_GAME);
  ASSERT_NE(game_->m_lpNodeLevel.get(), nullptr);
  // The pets' group with the others: a pet hung under it is drawn.
  const auto& scene = view_.scene()->children();
  // The order of the children is checked along with their number: NPCs, players, pets, vehicles.
  // The effect node is not among them, as it hangs below the view's separate effect root.
  ASSERT_EQ(scene.size(), 4u);
  EXPECT_EQ(scene[0].get(), game_->m_lpNodeNPC.get());
  EXPECT_EQ(scene[1].get(), game_->m_lpNodePlayer.get());
  EXPECT_EQ(scene[2].get(), game_->m_lpNodePet.get());
  EXPECT_EQ(scene[3].get(), game_->m_lpNodeVehicle.get());
  ASSERT_EQ(view_.effects()->children().size(), 1u);
  EXPECT_EQ(recorder_.count("SEMgr:setEffectGroup"), 1u);
  EXPECT_EQ(recorder_.count("CDlgMainToolbar:show"), 1u);
  EXPECT_EQ(recorder_.count("CDlgWebNotice:show"), 1u);
  // The parameter table was asked for (there is no file here).
  EXPECT_EQ(logged("[loadCharParamTable]Create failed, open charparam.xml failed\n"), 1u);

  // The recorder is not cleared before the second entry; its size is compared instead. An
  // unchanged size means that no dialog, effect or view call was repeated, and the unchanged level
  // node means that the tree was not built again.
  const size_t calls = recorder_.calls.size();
  orvix::engine::Node* level = game_->m_lpNodeLevel.get();
  game_->setInGame(true);
  EXPECT_EQ(recorder_.calls.size(), calls);
  EXPECT_EQ(game_->m_lpNodeLevel.get(), level);
  EXPECT_EQ(view_.scene()->children().size(), 4u);

  // Leaving takes the nodes out of both roots. The counts below run from the start of the test, so
  // a 1 also shows that neither entry made the call.
  game_->setInGame(false);
  EXPECT_TRUE(view_.scene()->children().empty());
  EXPECT_TRUE(view_.effects()->children().empty());
  EXPECT_EQ(recorder_.count("CDlgBeginnerGuide:hide"), 1u);
  EXPECT_EQ(recorder_.count("CDlgChat:hide"), 1u) << "the chat input leaves with the game";
  EXPECT_EQ(recorder_.count("SEMgr:reset"), 1u);
  EXPECT_EQ(recorder_.count("view:stopCameraPath"), 1u);
  // The stage is the next screen's to change.
  EXPECT_EQ(client::view::GetGameStage(), client::view::GAMESTAGE_GAME);
}

TEST_F(HeadlessGameTest, GuardedMessagesAreIgnoredOutsideTheGameStage) {
  using cvgame::handlers::MessageRow;
  // This listener returns false for each message, so no script claims one before the row itself is
  // processed. It is set through a free function rather than on the game object, which is why the
  // test puts an empty one back at the end.
  cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  auto* user = new NotedUser(recorder_, "user", bxMPID{1, 1});
  game_->setUser(user);
  addChar("npc", 3, &CGame::addNPC);
  size_t guarded = 0;
  for (const MessageRow& row : cvgame::handlers::messageRows()) {
    if (!row.gameStageGuarded) continue;
    ++guarded;
    EXPECT_EQ(row.target, cvgame::handlers::Target::CGame) << row.name;
    for (const int32_t stage : {client::view::GAMESTAGE_LOGIN, client::view::GAMESTAGE_SELECT}) {
      // The id goes low byte first, so row 244 becomes {0xF4, 0x00}. With no body behind it, a
      // handler that began to read before checking the stage would run past the message.
      client::view::SetGameStage(stage);
      // A message far too short for its body: the guard comes first.
      const uint8_t message[2] = {static_cast<uint8_t>(row.id), static_cast<uint8_t>(row.id >> 8)};
      log_.clear();
      recorder_.calls.clear();
      // An ignored message still counts as processed: the call returns true, and the single log
      // line is the only trace it leaves.
      EXPECT_TRUE(cvgame::handlers::processRow(row, nullptr, message, sizeof message)) << row.name;
      EXPECT_EQ(log_.messages(), std::vector<std::string>{kGameStageIgnored}) << row.name;
      EXPECT_TRUE(recorder_.calls.empty()) << row.name;
      EXPECT_EQ(client::view::GetGameStage(), stage);
      EXPECT_EQ(game_->getUser(), user);
      // The one entry in the player map is the user, since the test adds no other player: setUser
      // files the user there too.
      EXPECT_EQ(game_->m_mapPlayer.size(), 1u);
      EXPECT_EQ(game_->m_mapNPC.size(), 1u);
    }
  }
  // The total is fixed so that a row gaining or losing its guard shows up here. Without it, a row
  // that lost the guard would simply be skipped by the loop.
  EXPECT_EQ(guarded, 28u);
  // The NPC disappearance during selection, as a name.
  const MessageRow* disappear = cvgame::handlers::findRow(244);
  ASSERT_NE(disappear, nullptr);
  EXPECT_STREQ(disappear->name, "GMA2C_NPC_DISAPPEAR");
  EXPECT_TRUE(disappear->gameStageGuarded);
  // Unguarded rows of the game object are not held by the stage.
  const MessageRow* login = cvgame::handlers::findRow(29);
  ASSERT_NE(login, nullptr);
  EXPECT_FALSE(login->gameStageGuarded);
  cvgame::handlers::setScriptListeners({});
}

TEST_F(HeadlessGameTest, TheScriptGlobalAndClass) {
  EXPECT_EQ(evaluate("return tostring(g_pClientGame ~= nil)"), "true");
  lua_getfield(lua_, LUA_GLOBALSINDEX, "g_pClientGame");
  // Index -1 is the value just pushed by lua_getfield. The pop after it leaves the Lua stack as it
  // was.
  EXPECT_EQ(gameObjectOf(lua_, -1), game_.get());
  lua_pop(lua_, 1);
  game_->setLevelId(12);
  EXPECT_EQ(evaluate("return g_pClientGame:GetLevelID()"), "12");
  // The script writes the field and reads it back, and the next line finds the same 2 in the C++
  // object, so the global refers to the game itself and not to a copy.
  EXPECT_EQ(evaluate("g_pClientGame._nOperateMode = 2 return g_pClientGame._nOperateMode"), "2");
  EXPECT_EQ(game_->_nOperateMode, 2);
  EXPECT_EQ(evaluate("return g_pClientGame:getMaxPlayerLevel()"), "100");
  EXPECT_EQ(evaluate("return tostring(g_pClientGame:isAtHome())"), "false");
  EXPECT_EQ(evaluate("return tostring(g_pClientGame:CameraFollowUser())"), "true");
  // Each constant gets its own decimal digit, so one sum checks all four: 1 + 2 * 10 + 3 * 100 + 4
  // * 1000 = 4321. Two swapped values would change the result.
  EXPECT_EQ(evaluate("return POSITIVE_AXIS_X + POSITIVE_AXIS_Z * 10 + POSITIVE_AXIS_OX * 100 + "
                     "POSITIVE_AXIS_OZ * 1000"),
            "4321");
  evaluate("SetPositiveAxis(POSITIVE_AXIS_OX) return 0");
  EXPECT_EQ(game_->positiveAxis(), POSITIVE_AXIS_OX);
  // The script function leaves the axis alone when the value is out of range. The object's own
  // setPositiveAxis would have stored 4 for the same 7.
  evaluate("SetPositiveAxis(7) return 0");
  EXPECT_EQ(game_->positiveAxis(), POSITIVE_AXIS_OX);
  // The clip planes of the main camera; without a main view nothing.
  evaluate("SetViewFrustumPlane(0.2, 200) return 0");
  client::view::MyView& view = client::view::BuildMainView();
  orvix::engine::Camera& camera = view.getMainCamera();
  // Changing the planes must not disturb the rest of the projection, so the field of view and the
  // aspect are remembered and compared afterwards.
  const float fieldOfView = camera.fovY, aspect = camera.aspect;
  evaluate("SetViewFrustumPlane(0.25, 200) return 0");
  EXPECT_FLOAT_EQ(camera.nearPlane, 0.25f);
  EXPECT_FLOAT_EQ(camera.farPlane, 200.0f);
  EXPECT_FLOAT_EQ(camera.fovY, fieldOfView);
  EXPECT_FLOAT_EQ(camera.aspect, aspect);
  // The main view is reached through free functions and not owned by the fixture, so the test that
  // builds it also takes it down.
  client::view::DestroyMainView();
  // The global goes with the object.
  game_.reset();
  EXPECT_EQ(evaluate("return tostring(g_pClientGame)"), "nil");
}

TEST_F(HeadlessGameTest, FadeTimesRefuseWhatTheFadeCannotDivideBy) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 1e39 is finite as a double but lies above the largest float, about 3.4e38. Stored in a float
  // it would become infinite, so it is refused like the infinities. Each refusal writes one line
  // and keeps the old 0.4.
  for (const double bad : {0.0, -1.0, inf, -inf, nan, 1e39}) {
    log_.clear();
    EXPECT_FALSE(game_->setCharDisappearTime(bad)) << bad;
    EXPECT_FLOAT_EQ(game_->fadeOutTime(), 0.4f);
    EXPECT_EQ(log_.messages().size(), 1u);
  }
  // The sinking speed is refused here only when it is not finite. Zero is left out of this list
  // because it is a valid speed, as the last line of the test shows.
  for (const double bad : {inf, -inf, nan}) {
    EXPECT_FALSE(game_->setNPCCorpseGoDownSpeed(bad)) << bad;
    EXPECT_FLOAT_EQ(game_->sinkSpeed(), 0.1f);
  }
  // In Lua 0/0 gives a NaN and raises no error, so a script can pass one without noticing. The
  // refusal has to hold on this path too.
  evaluate("setCharDisappearTime(0/0) setCharDisappearTime(-2) return 0");
  EXPECT_FLOAT_EQ(game_->fadeOutTime(), 0.4f);
  evaluate("setCharDisappearTime(0.6) setNPCCorpseGoDownSpeed(0.25) return 0");
  EXPECT_FLOAT_EQ(game_->fadeOutTime(), 0.6f);
  EXPECT_FLOAT_EQ(game_->sinkSpeed(), 0.25f);
  EXPECT_TRUE(game_->setNPCCorpseGoDownSpeed(0.0));
}

TEST_F(HeadlessGameTest, ToolbarButtonsCallTheirScripts) {
  // Missing: only the first button says so.
  evaluate("BeginnersGuide = nil soulsystem = nil Sociality = nil return 0");
  game_->OnDlgMainToolbarBtnBrellBird();
  game_->OnDlgMainToolbarBtnSoul();
  game_->OnDlgMainToolbarBtnCommunity();
  // Three buttons were pressed but one line is expected: the soul and community buttons pass over
  // a missing script in silence.
  EXPECT_EQ(log_.messages(),
            std::vector<std::string>{"[CGame::OnDlgMainToolbarBtnBrellBird] - BeginnersGuide\r\n"});
  evaluate("BeginnersGuide = {} return 0");
  log_.clear();
  game_->OnDlgMainToolbarBtnBrellBird();
  // With the table present but its function missing, the line names the function too, so the log
  // tells the two cases apart.
  EXPECT_EQ(log_.messages(), std::vector<std::string>{"[CGame::OnDlgMainToolbarBtnBrellBird] - "
                                                      "BeginnersGuide.showHideBeginGuild\r\n"});
  // Each function adds its own letter to the global calls, so the string records which buttons ran
  // and in what order. The guild function raises an error instead, to show that it is caught and
  // logged rather than thrown out of the button's handler.
  evaluate(
      "calls = '' "
      "BeginnersGuide.showHideBeginGuild = function() calls = calls .. 'b' end "
      "soulsystem = {showSwap = function() calls = calls .. 's' end} "
      "Sociality = {ShowSocialityWindow = function() calls = calls .. 'c' end, "
      "ShowGuildWindow = function() error('no guild') end} return 0");
  log_.clear();
  game_->OnDlgMainToolbarBtnBrellBird();
  game_->OnDlgMainToolbarBtnSoul();
  game_->OnDlgMainToolbarBtnCommunity();
  game_->OnDlgMainToolbarBtnGuild();
  EXPECT_EQ(evaluate("return calls"), "bsc");
  ASSERT_EQ(log_.messages().size(), 1u);
  // rfind with position 0 only tests whether the message starts with this text. The rest is Lua's
  // own error message, which the test does not pin down.
  EXPECT_EQ(log_.messages()[0].rfind(
                "[LUA]error occurred when call CGame::OnDlgMainToolbarBtnGuild. bug: ", 0),
            0u);
  evaluate("BeginnersGuide = nil soulsystem = nil Sociality = nil calls = nil return 0");
}

TEST_F(HeadlessGameTest, DialogTogglesFlipTheirDialogs) {
  std::map<std::string, bool> shown;
  points_.dialogs.set([&](std::string_view name, std::string_view operation, int64_t value) {
    // A toggle first asks for "shown" and then sends "show" with the opposite value. A name not
    // yet in the map reads as false, so the first toggle opens the dialog and the second closes
    // it.
    if (operation == "shown") return int64_t{shown[std::string(name)]};
    if (operation == "show") shown[std::string(name)] = value != 0;
    return int64_t{0};
  });
  game_->toggleSkillDlg();
  game_->OpenItemDlg();
  game_->toggleEquipDlg();
  for (const char* name : {"CDlgSkill", "CDlgItem", "CDlgEquip"}) EXPECT_TRUE(shown[name]);
  game_->OpenItemDlg();
  EXPECT_FALSE(shown["CDlgItem"]);
  EXPECT_TRUE(shown["CDlgEquip"]);
  // The pet page toggles through the dialog port, not the point.
  game_->OpenPetDlg();
  // count looks without inserting; shown["CDlgPet"] would create the very entry whose absence is
  // checked.
  EXPECT_EQ(shown.count("CDlgPet"), 0u);
}

TEST_F(HeadlessGameTest, TheMainViewsFactoryGivesAGameOnTheView) {
  // The fixture's own game goes first, so that the current game checked below can only be the one
  // the view's factory makes.
  game_.reset();
  client::view::MyView view;
  // The factory runs on the first getGame, not here. Later calls return the same object, so the
  // view keeps what was made.
  view.setGameFactory([&view] { return CGame::onView(view); });
  client::view::GameObject* made = view.getGame();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, currentGame());
  EXPECT_EQ(view.getGame(), made) << "made once";
  // The port's effect root is the view's.
  made->setInGame(true);
  EXPECT_EQ(client::view::GetGameStage(), client::view::GAMESTAGE_GAME);
  // Leaving the game takes its nodes out of the view's roots while the local view still exists.
  made->setInGame(false);
}

TEST_F(HeadlessGameTest, HomeAndFirstPress) {
  EXPECT_FALSE(game_->isAtHome());
  const int32_t home = 70000;
  // The user property is a block of raw bytes, so the id is copied to its offset instead of being
  // assigned through a cast pointer. 70000 does not fit in 16 bits, so a read of only two bytes
  // would not match m_nHomeID.
  std::memcpy(game_->userProperty() + kUserPropertyHomeId, &home, sizeof home);
  game_->m_nHomeID = 70000;
  EXPECT_TRUE(game_->isAtHome());
  // Both sides are now 0 and therefore equal, so equality alone is not enough: isAtHome also needs
  // an id other than 0.
  game_->m_nHomeID = 0;
  std::memset(game_->userProperty() + kUserPropertyHomeId, 0, 4);
  EXPECT_FALSE(game_->isAtHome()) << "home 0 is no home";
  // The -1 values show that a failed call leaves the caller's variables untouched.
  int32_t x = -1, y = -1;
  EXPECT_FALSE(game_->getFirstPressPos(x, y));
  EXPECT_EQ(x, -1);
  game_->m_firstPress[0] = 4;
  game_->m_firstPress[1] = 5;
  // This flag, not the coordinates, says whether a first press exists. The sum below, 4 * 10 + 5 =
  // 45, would be 54 if x and y were swapped.
  game_->m_bFirstPressSet = 1;
  EXPECT_TRUE(game_->getFirstPressPos(x, y));
  EXPECT_EQ(x * 10 + y, 45);
}

}  // namespace
}  // namespace cvgame::world::test
