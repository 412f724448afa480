// The frame update of the headless game object: its sixteen steps in
// order, the 38 dialog rows with their conditions, the hold timers and
// drags, the fades, the pending actions that hold the frame, the camera
// presets and the wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "client/characters/client_char_player.h"
#include "client/characters/effect_text_list.h"
#include "game_fixture.h"
#include "label_kind_points.h"
#include "support/text_segment_class.h"

namespace cvgame::world::test {
namespace {

class FrameUpdateTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    game_.reset();
    GameServices more = services();
    more.onUpdateStep = [this](int step) { steps_.push_back(step); };
    game_ = std::make_unique<CGame>(more);
  }
  // Answers the registry's questions for the dialog rows.
  void answerDialogs(int64_t created, int64_t shown) {
    points_.dialogs.set([this, created, shown](std::string_view name, std::string_view operation,
                                               int64_t value) -> int64_t {
      if (operation == "created") return created;
      if (operation == "shown") return shown;
      recorder_.note(std::string(name) + ":" + std::string(operation) + ":" +
                     std::to_string(value));
      return 0;
    });
  }
  // A user at (1, 2, 3) facing +z, with the calls so far forgotten.
  void setFacingUser() {
    auto* user = new NotedUser(recorder_, "user", bxMPID{1, 1});
    user->_vDirection = {0.0f, 0.0f, 1.0f};
    user->_vPosition = {1.0f, 2.0f, 3.0f};
    game_->setUser(user);
    recorder_.calls.clear();
  }
  std::vector<int> steps_;
};

class Corpse : public NotedChar {
 public:
  using NotedChar::NotedChar;
  int32_t getType() override { return 6; }
};

std::vector<int> oneTo(int last) {
  std::vector<int> steps;
  for (int i = 1; i <= last; ++i) steps.push_back(i);
  return steps;
}

TEST_F(FrameUpdateTest, TheSixteenStepsRunInOrder) {
  game_->update(1000, 0.02f);
  EXPECT_EQ(steps_, oneTo(16));
}

TEST_F(FrameUpdateTest, APendingActionHoldsTheRestOfTheFrame) {
  game_->setUser(new NotedUser(recorder_, "user", bxMPID{1, 1}));
  for (const uint32_t action : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(action);
    game_->m_nPendingAction = action;
    game_->m_fPendingDelay = 999999.0f;
    steps_.clear();
    game_->update(1000, 0.02f);
    EXPECT_EQ(steps_, oneTo(12));
  }
  // Without a user nothing waits.
  game_->clearWorld(false);
  game_->m_nPendingAction = 2;
  game_->m_fPendingDelay = 999999.0f;
  steps_.clear();
  game_->update(1000, 0.02f);
  EXPECT_EQ(steps_, oneTo(16));
}

// The player's quit (closing the window in the world): the waiting box
// closes, the system menu hides, the view quits, and the frame is held
// until the client ends.
TEST_F(FrameUpdateTest, QuittingHoldsTheFrameAndQuitsTheView) {
  game_->setUser(new NotedUser(recorder_, "user", bxMPID{1, 1}));
  answerDialogs(0, 0);
  game_->quitGame();
  EXPECT_EQ(game_->m_nPendingAction, 4u);
  const size_t quit = recorder_.indexOf("view:quit");
  ASSERT_LT(quit, recorder_.calls.size());
  EXPECT_LT(recorder_.indexOf("PendingMessageBox:close:0"), quit);
  EXPECT_LT(recorder_.indexOf("CDlgSystem:hide:0"), quit);
  for (int frame = 0; frame < 3; ++frame) {
    steps_.clear();
    game_->update(1000 + 20 * frame, 0.02f);
    EXPECT_EQ(steps_, oneTo(12));
  }
  EXPECT_EQ(game_->m_nPendingAction, 4u);
}

// The connection closes in the world: the game object lets it go and
// opens the box whose close leads back to the login.
TEST_F(FrameUpdateTest, AConnectionClosedInTheWorldIsLetGoAndItsBoxLeadsToTheLogin) {
  RecordingConnection connection(recorder_);
  game_.reset();
  GameServices more = services();
  more.connection = &connection;
  game_ = std::make_unique<CGame>(more);
  game_->onDisconnect();
  EXPECT_EQ(connection.disconnects, 1);
  EXPECT_LT(recorder_.indexOf("view:boxBackToLogin ERROR_CONNECT"), recorder_.calls.size());
}

TEST_F(FrameUpdateTest, TheDialogRowsAskTheRegistry) {
  ASSERT_EQ(CGame::dialogRows().size(), 38u);
  answerDialogs(1, 1);
  game_->update(1000, 0.25f);
  std::vector<std::string> updated;
  for (const std::string& call : recorder_.calls)
    if (call.find(":update:") != std::string::npos) updated.push_back(call);
  // Every row, in order, with the frame time (in ms) only where it takes it.
  ASSERT_GE(updated.size(), 38u);
  for (size_t i = 0; i < 38; ++i) {
    const CGame::DialogRow& row = CGame::dialogRows()[i];
    const std::string value = row.argument == CGame::DialogRow::FrameTime ? "250" : "0";
    EXPECT_EQ(updated[i], std::string(row.name) + ":update:" + value);
  }
  EXPECT_EQ(updated[0], "DlgTimer:update:0");
  EXPECT_EQ(updated[37], "CLoading:update:250");
  // Nothing created or shown: only the "always" rows.
  recorder_.calls.clear();
  answerDialogs(0, 0);
  game_->update(2000, 0.25f);
  size_t always = 0;
  for (const CGame::DialogRow& row : CGame::dialogRows())
    always += row.when == CGame::DialogRow::Always ? 1 : 0;
  size_t rows = 0;
  for (const std::string& call : recorder_.calls)
    for (const CGame::DialogRow& row : CGame::dialogRows())
      rows += call.rfind(std::string(row.name) + ":update:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(rows, always);
  EXPECT_EQ(always, 18u);
}

// The battle bonus choice follows the pointer while it shows, over the
// game view and over the interface (where the choice itself stands), with
// the point's x in the high and y in the low half; hidden, it hears
// nothing of the pointer.
TEST_F(FrameUpdateTest, ThePointerMovesTheBattleBonusChoiceOnlyWhileItShows) {
  const int64_t packed = (int64_t{280} << 32) | 240;
  const std::string point = "CDlgBattleBonuds:point:" + std::to_string(packed);
  const struct {
    bool overInterface;
    int64_t shown;
    size_t points;
  } cases[] = {{true, 1, 1}, {false, 1, 1}, {true, 0, 0}, {false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.overInterface ? "over the interface" : "over the view") +
                 (c.shown != 0 ? ", shown" : ", hidden"));
    answerDialogs(1, c.shown);
    recorder_.calls.clear();
    if (c.overInterface)
      game_->forwardMapMouse(280, 240);
    else
      game_->onMouseMove(280, 240, 3, 4, 0, 0);
    EXPECT_EQ(recorder_.count(point), c.points);
  }
}

// The pointer reaches the world map and the mini-map over the interface
// and over the game view alike (the world map lies over the view), each
// while it shows, packed as for the battle bonus choice.
TEST_F(FrameUpdateTest, ThePointerReachesTheShownMapsOverTheInterfaceAndTheView) {
  const int64_t packed = (int64_t{280} << 32) | 240;
  const struct {
    bool overInterface;
    int64_t shown;
  } cases[] = {{true, 1}, {false, 1}, {true, 0}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.overInterface ? "over the interface" : "over the view") +
                 (c.shown != 0 ? ", shown" : ", hidden"));
    answerDialogs(1, c.shown);
    recorder_.calls.clear();
    if (c.overInterface)
      game_->forwardMapMouse(280, 240);
    else
      game_->onMouseMove(280, 240, 3, 4, 0, 0);
    for (const char* map : {"CDlgMap", "CDlgSamllMap"})
      EXPECT_EQ(recorder_.count(std::string(map) + ":mouse:" + std::to_string(packed)),
                static_cast<size_t>(c.shown))
          << map;
  }
}

TEST_F(FrameUpdateTest, HoldTimersAndDrags) {
  struct Case {
    int32_t dx, dy;
    float held;
    bool drag;
  };
  const Case cases[] = {{6, 5, 0.1f, true},  {5, 5, 0.1f, false},  {5, 5, 0.5f, false},
                        {5, 5, 0.51f, true}, {-6, -5, 0.0f, true}, {0, 0, 0.6f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + " " + std::to_string(c.held));
    game_->m_bRightDrag = 0;
    game_->m_fRightHeld = 0.0f;
    game_->m_nInputFlags = 32;
    game_->m_ptButtonDown[0] = 100;
    game_->m_ptButtonDown[1] = 100;
    game_->m_ptMouse[0] = 100 + c.dx;
    game_->m_ptMouse[1] = 100 + c.dy;
    game_->update(1000, c.held);
    EXPECT_EQ(game_->m_bRightDrag, c.drag ? 1 : 0);
  }
  // The left button drags by time alone.
  game_->m_nInputFlags = 16;
  game_->m_ptMouse[0] = 500;
  game_->update(1000, 0.3f);
  EXPECT_EQ(game_->m_bLeftDrag, 0);
  game_->update(1000, 0.3f);
  EXPECT_EQ(game_->m_bLeftDrag, 1);
  EXPECT_FLOAT_EQ(game_->m_fLeftHeld, 0.6f);
}

TEST_F(FrameUpdateTest, FadesOutInTheirTimesAndCorpsesSink) {
  auto* plain = new NotedChar(recorder_, "plain", bxMPID{1, 2});
  auto* corpse = new Corpse(recorder_, "corpse", bxMPID{2, 2});
  corpse->_vPosition = {0.0f, 5.0f, 0.0f};
  game_->m_listFadeOut.push_back({plain, 0.0f});
  game_->m_listFadeOut.push_back({corpse, 0.0f});
  game_->update(1000, 0.2f);
  EXPECT_FLOAT_EQ(plain->getOpacity(), 0.5f);
  EXPECT_NEAR(corpse->getOpacity(), 1.0f - 0.2f / 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(corpse->_vPosition.y, 4.9f) << "down by the base sink speed a frame";
  game_->update(1000, 0.2f);  // 0.4 s: the plain one is gone
  EXPECT_EQ(recorder_.count("delete plain"), 1u);
  EXPECT_EQ(game_->m_listFadeOut.size(), 1u);
  game_->update(1000, 0.1f);
  EXPECT_EQ(recorder_.count("delete corpse"), 0u);
  game_->update(1000, 0.1f);  // 0.6 s
  EXPECT_EQ(recorder_.count("delete corpse"), 1u);
  EXPECT_TRUE(game_->m_listFadeOut.empty());
  // A longer fade time from the scripts.
  ASSERT_TRUE(game_->setCharDisappearTime(0.6));
  game_->m_listFadeOut.push_back({new NotedChar(recorder_, "slow", bxMPID{3, 2}), 0.0f});
  game_->update(1000, 0.5f);
  EXPECT_EQ(recorder_.count("delete slow"), 0u);
  game_->update(1000, 0.1f);
  EXPECT_EQ(recorder_.count("delete slow"), 1u);
}

TEST_F(FrameUpdateTest, AFadeInWaitsForItsModel) {
  NotedChar* npc = addChar("npc", 5, &CGame::addNPC);
  game_->m_mapFadeIn[npc] = 0.0f;
  game_->update(1000, 0.2f);
  ASSERT_FALSE(npc->_bModelCreated);
  EXPECT_FLOAT_EQ(game_->m_mapFadeIn[npc], 0.0f);
  EXPECT_EQ(npc->getOpacity(), 1.0f) << "untouched while its model loads";
}

TEST_F(FrameUpdateTest, CameraPresetsAndTheirDefaults) {
  struct Case {
    int32_t index;
    uint8_t figure;
    orvix::math::Vector3f offset;
  };
  const Case cases[] = {{0, 0, {5.94f, -4.2f, 0.0f}},  {1, 0, {5.94f, -4.2f, 0.0f}},
                        {2, 0, {7.64f, -2.7f, 0.0f}},  {3, 0, {7.64f, -2.7f, 0.0f}},
                        {-1, 2, {7.64f, -2.7f, 0.0f}}, {-1, 0, {5.94f, -4.2f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    game_->userProperty()[kUserPropertyFigure] = c.figure;
    game_->setCameraPreset(c.index);
    EXPECT_NEAR(game_->m_vCameraOffset.x, c.offset.x, 1e-5f);
    EXPECT_NEAR(game_->m_vCameraOffset.y, c.offset.y, 1e-5f);
    EXPECT_NEAR(game_->m_vCameraOffset.z, c.offset.z, 1e-5f);
  }
  // The user's facing turns the offset; the camera follows the user.
  setFacingUser();
  game_->setCameraPreset(2);
  EXPECT_NEAR(game_->m_vCameraOffset.x, 0.0f, 1e-5f);
  EXPECT_NEAR(game_->m_vCameraOffset.z, 7.64f, 1e-5f);
  EXPECT_EQ(recorder_.count("view:camera"), 1u);
  EXPECT_NEAR(view_.target_.y, 3.5f, 1e-5f);
}

// A test build's held camera stays where it was pointed: neither the
// frame's follow, nor a preset, nor a turn with the user moves it; the
// offset still turns.
TEST_F(FrameUpdateTest, AHeldCameraIsNotMovedByTheUser) {
  GameServices held = services();
  held.holdCamera = true;
  game_ = std::make_unique<CGame>(held);
  setFacingUser();
  game_->setCameraPreset(2);
  game_->update(1000, 0.02f);
  const orvix::math::Vector3f before = game_->m_vCameraOffset;
  game_->rotateCamera(0.5f);
  EXPECT_NE(game_->m_vCameraOffset, before);
  game_->CameraFollowUser();
  EXPECT_EQ(recorder_.count("view:camera"), 0u);
}

TEST_F(FrameUpdateTest, TheWheelStepsWithoutALowerBound) {
  game_->m_vCameraOffset = {3.0f, 0.0f, 4.0f};  // distance 5
  game_->onMouseWheel(0, 0, 1, 0, false, false);
  EXPECT_FLOAT_EQ(game_->m_vCameraOffset.x, 3.0f) << "the zoom option is off";
  game_->userProperty()[kUserPropertyZoom] = 1;
  struct Case {
    orvix::math::Vector3f from;
    int32_t amount;
    float distance;
  };
  const Case cases[] = {
      {{3, 0, 4}, 1, 4.5f},          // 5 - 0.1 * 5
      {{3, 0, 4}, -1, 5.5f},         // outwards
      {{6, 0, 8}, -1, 10.0f},        // held at the largest (11 > 10)
      {{0.9f, 0, 1.2f}, 1, 1.35f},   // at the least: 1.5 - 0.15
      {{0.6f, 0, 0.8f}, -1, 1.15f},  // below the least: 1 + 0.1 * 1.5
      {{0.6f, 0, 0.8f}, 1, 1.0f},    // below the least, inwards: nothing
      {{1.2f, 0, 1.6f}, 3, 1.4f},    // 2 - 0.3 * 2 = 1.4: below the least, allowed
  };
  for (const Case& c : cases) {
    game_->m_vCameraOffset = c.from;
    game_->onMouseWheel(0, 0, c.amount, 0, false, false);
    const orvix::math::Vector3f& o = game_->m_vCameraOffset;
    EXPECT_NEAR(std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z), c.distance, 1e-4f) << c.amount;
  }
  // View mode 1 and a camera on its target do nothing.
  game_->m_nViewMode = 1;
  game_->m_vCameraOffset = {3, 0, 4};
  game_->onMouseWheel(0, 0, 1, 0, false, false);
  EXPECT_FLOAT_EQ(game_->m_vCameraOffset.z, 4.0f);
  game_->m_nViewMode = 0;
  game_->m_vCameraOffset = {0, 0, 0};
  game_->onMouseWheel(0, 0, 1, 0, false, false);
  EXPECT_TRUE(std::isfinite(game_->m_vCameraOffset.x));
}

class DisplayOptionsTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    auto* user = new NotedUser(recorder_, "user", bxMPID{1, 1});
    game_->setUser(user);
    NotedPlayer* other = addPlayer("other", 2);
    pet_ = std::make_unique<NotedChar>(recorder_, "pet", bxMPID{9, 3});
    userPet_ = std::make_unique<NotedChar>(recorder_, "userpet", bxMPID{8, 3});
    pets_[other] = pet_.get();
    pets_[user] = userPet_.get();
    laidOut_ = {user,
                other,
                pet_.get(),
                userPet_.get(),
                addChar("npc", 3, &CGame::addNPC),
                addChar("corpse", 4, &CGame::addCorpse),
                addChar("mercenary", 5, &CGame::addMercenary)};
    vehicle_ = addChar("vehicle", 6, &CGame::addVehicle);
    characterLabelSink() = [this](const std::string& name, const std::string& operation,
                                  int32_t value) {
      kinds_.noted.push_back(operation + " " + name +
                             (operation == "shadow" ? " " + std::to_string(value) : ""));
    };
  }
  void TearDown() override {
    game_.reset();
    HeadlessGameTest::TearDown();
  }
  // The characters with head texts, their pets among them.
  std::vector<CClientCharBase*> everyone() const { return laidOut_; }
  LabelKindPoints kinds_;
  std::unique_ptr<NotedChar> pet_, userPet_;
  std::vector<CClientCharBase*> laidOut_;
  CClientCharBase* vehicle_ = nullptr;
};

TEST_F(DisplayOptionsTest, VisitingOrders) {
  struct Case {
    const char* name;
    std::function<void(CGame&)> run;
    std::vector<std::string> visits;
  };
  // The characters read their name options themselves: each visit is one
  // head text refresh, and another player's stall sign is refreshed with it.
  const std::vector<Case> cases = {
      {"user", [](CGame& g) { g.updateUserNameShow(3); }, {"headText user", "headText userpet"}},
      {"players",
       [](CGame& g) { g.updatePlayersNameShow(1); },
       {"headText userpet", "headText other", "headText pet", "stallSign other"}},
      {"npcs", [](CGame& g) { g.updateNPCsNameShow(0); }, {"headText npc", "headText corpse"}},
      {"vehicles", [](CGame& g) { g.updateVehiclesNameShow(2); }, {"headText vehicle"}},
      {"team", [](CGame& g) { g.updateTeamLabels(); }, {"teamLabel user", "teamLabel other"}},
      {"shadow",
       [](CGame& g) { g.applyShadowSetting(1); },
       {"shadow user 1", "shadow other 1", "shadow npc 1", "shadow corpse 1", "shadow mercenary 1",
        "shadow vehicle 1"}},
      {"hide again", [](CGame& g) { g.setShowOtherPlayer(true); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kinds_.noted.clear();
    c.run(*game_);
    EXPECT_EQ(kinds_.noted, c.visits);
  }
}

TEST_F(DisplayOptionsTest, HidingTheOthersRefreshesStallSignsAndPetNames) {
  // A combat text of a character outside the world.
  orvix::test::registerTextSegmentClass();
  client::characters::CClientCharPlayer bystander(0);
  bystander.AddEffectText("9", -1, 0);
  ASSERT_EQ(client::characters::effectTextCount(), 1u);
  game_->setShowOtherPlayer(false);
  // Each player's own refreshes of the visibility rule (hiding one clears
  // every combat text), then the game's: the user's stall sign and team
  // title, another player's stall sign and team title, and its pet's name.
  EXPECT_EQ(kinds_.noted,
            (std::vector<std::string>{"headText user", "stallSign user", "stallSign user",
                                      "teamLabel user", "headText other", "stallSign other",
                                      "stallSign other", "teamLabel other", "headText pet"}));
  EXPECT_EQ(client::characters::effectTextCount(), 0u);
  EXPECT_EQ(recorder_.count("StringRes:TIP_HIDE_OTHERPLAYER"), 1u);
  kinds_.noted.clear();
  game_->setShowOtherPlayer(false);
  EXPECT_TRUE(kinds_.noted.empty());
}

TEST_F(DisplayOptionsTest, TheLabelPassLaysOutEveryHeadUnderTheViewsCamera) {
  // Without a camera nothing is placed.
  const int32_t offScreen = vehicle_->_nScreenX;
  game_->updateCharLabels();
  for (CClientCharBase* one : everyone()) EXPECT_EQ(one->_nScreenX, offScreen) << one->Name;
  // The identity projection puts the foot point (0, 0, 0) in the middle of
  // an 800 x 600 view.
  view_.projectionGiven_ = true;
  view_.projection_.width = 800;
  view_.projection_.height = 600;
  game_->updateCharLabels();
  for (CClientCharBase* one : everyone()) {
    SCOPED_TRACE(one->Name);
    EXPECT_EQ(one->_nScreenX, 400);
    EXPECT_EQ(one->_nScreenY, 300);
  }
  // Vehicles carry no head texts of their own.
  EXPECT_EQ(vehicle_->_nScreenX, offScreen);
}

TEST_F(DisplayOptionsTest, TheSceneClearedClearsEveryCombatText) {
  // A combat text of a character that the world does not hold.
  orvix::test::registerTextSegmentClass();
  client::characters::CClientCharPlayer bystander(0);
  bystander.AddEffectText("9", -1, 0);
  ASSERT_EQ(client::characters::effectTextCount(), 1u);
  game_->clearWorld(false);
  EXPECT_EQ(client::characters::effectTextCount(), 0u);
}

TEST_F(FrameUpdateTest, TheDelayedNodeRemoval) {
  game_->createLevelNodes();
  auto* level = dynamic_cast<orvix::engine::Group*>(game_->m_lpNodeLevel.get());
  ASSERT_NE(level, nullptr);
  CGame::NodeRef child = game_->m_lpNodePet;
  level->append(child);
  game_->m_refNodeDetach = child;
  game_->m_bNodeDetachPending = 1;
  game_->m_fNodeDetachDelay = 0.05f;
  game_->update(1000, 0.02f);
  EXPECT_EQ(level->children().size(), 1u);
  game_->update(1000, 0.04f);
  EXPECT_TRUE(level->children().empty());
  EXPECT_EQ(game_->m_bNodeDetachPending, 0);
}

}  // namespace
}  // namespace cvgame::world::test

namespace cvgame::world::test {
namespace {

// Step 16: the user's automatic contact counts down once a frame and is
// disarmed when it runs.
TEST_F(FrameUpdateTest, TheUsersAutomaticContactCountsDownOnceAFrame) {
  setFacingUser();
  CClientCharUser* user = game_->getUser();
  user->_bAutoContactPending = 1;
  user->_nAutoContactKind = 7;
  user->_nAutoContactDelay = 2;
  game_->update(1000, 0.02f);
  EXPECT_EQ(user->_nAutoContactDelay, 1);
  EXPECT_EQ(user->_bAutoContactPending, 1);
  game_->update(1020, 0.02f);
  EXPECT_EQ(user->_nAutoContactDelay, 0);
  EXPECT_EQ(user->_bAutoContactPending, 0);
  EXPECT_EQ(user->_nAutoContactKind, 255);
}

}  // namespace
}  // namespace cvgame::world::test
