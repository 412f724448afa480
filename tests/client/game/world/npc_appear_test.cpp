// An NPC coming into view through its message: made from its NPC
// information, its points, values, target, cast and battle, faded in, the
// user's first-entry NPC, the event the scripts hear, and the messages it
// refuses (short, places that are no world coordinates, an unknown NPC
// id). Then the NPC-information table read from "npc.xml".
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/data/string_res.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/world/npc_information.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_callback.h"
#include "orvix/kernel/codepage.h"
#include "player_appear_fixture.h"
#include "script/event_dispatcher.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharNPC;

// The handler below is a plain function pointer and cannot capture a fixture, so what it hears is
// kept in this namespace-level list; SetUp empties it for each test.
std::vector<std::string> g_events;
// Writes an event as "type data1 data2". The guide's appearance becomes "29 1001 77": the event
// type, the NPC id, then the first word of the NPC's MPID.
void noteEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
  g_events.push_back(std::to_string(event->type) + " " + std::to_string(event->data1) + " " +
                     std::to_string(event->data2));
}

// Each test encodes a record, sends it through the game's message handler and then reads the NPC,
// the lists and the recorded calls. The game, the Lua state and the recorder are set up by the
// base fixture.
class NpcAppearTest : public AppearingPlayerTest {
 protected:
  // A model's transform with a box 0.5 wide, 1.8 high and 0.4 deep at its
  // origin, holding one part.
  static orvix::utils::AutoRef<orvix::engine::Ntransform> boxedModel() {
    orvix::utils::AutoRef<orvix::engine::Ntransform> node(q5Kernel_CreateObject("Ntransform"));
    node->append(orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("Node")));
    orvix::engine::Box& box = node->box();
    // Centre and half sizes: y runs from 0.9 - 0.9 = 0 to 0.9 + 0.9 = 1.8, x from -0.25 to 0.25
    // and z from -0.2 to 0.2.
    const float centre[3] = {0.0f, 0.9f, 0.0f}, half[3] = {0.25f, 0.9f, 0.2f};
    for (int axis = 0; axis < 3; ++axis) {
      box.center[axis] = centre[axis];
      box.extent[axis] = half[axis];
    }
    // The box was written by hand, so it is marked as up to date; the part below it brings no
    // geometry to derive it from.
    node->setBoundsDirty(false);
    return node;
  }
  // Whether the model's part glows under the highlight.
  static bool glows(const orvix::engine::Ntransform& model) {
    // Reads only the first child, the part boxedModel() hangs in the transform. The highlight
    // shows itself as the one shared callback instance registered on that part.
    const orvix::engine::Node& part = *model.children().at(0);
    return part.renderCallbacks().count(&orvix::engine::DefaultHilightCallback::instance()) > 0;
  }
  void SetUp() override {
    // The base comes first, because everything below uses the game, the points and the Lua state
    // it prepares.
    AppearingPlayerTest::SetUp();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    // Stands in for the script dialogs: each call is recorded as "name:operation value", such as
    // "FirstEntryNPC:is 1001", and answered with 0 unless its text equals firstEntryAnswer_, which
    // gets 1. The answer is compared at call time, so a test may change it between two messages.
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      const std::string call =
          std::string(name) + ":" + std::string(operation) + " " + std::to_string(value);
      recorder_.note(call);
      return int64_t{call == firstEntryAnswer_ ? 1 : 0};
    });
    zephrin::NPC_In_Map info;
    info.nNPCType = 1;
    info.nNPCID = 1001;
    info.sName = "Guide";
    info.nBodyID = 5;
    // The key must be the id the message carries in npcId, since the appearance finds its type,
    // name and body here. 1002 is left out on purpose of the refusal test.
    game_->m_mapNPCInfo[1001] = info;
    orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
    // The registry is shared by the tests, so events still queued are delivered before the list is
    // cleared; otherwise they could be counted in this test.
    events.dispatchCustomEvents();
    g_events.clear();
    events.regCustomEventHandler(CUSTOMEVENT_NPC_APPEAR, "npc appear test", &noteEvent, 0);
    events.dispatchCustomEvents();
    // The quest rules give the guide the tag to accept.
    ASSERT_EQ(luaL_dostring(lua_,
                            "Task = {onNPCShowTag = function(u, id) "
                            "return id == 1001 and 5 or -1 end}"),
              0);
  }
  // Undoes SetUp in front of the base's TearDown, while the Lua state is still usable. Registering
  // a null handler under the same name takes noteEvent out of the shared registry.
  void TearDown() override {
    luaL_dostring(lua_, "Task = nil");
    orvix::kernel::EventDispatcher& events = orvix::kernel::getScriptListenerRegistry();
    events.regCustomEventHandler(CUSTOMEVENT_NPC_APPEAR, "npc appear test", nullptr, 0);
    events.dispatchCustomEvents();
    AppearingPlayerTest::TearDown();
  }
  // The guide at (4, 0, 6), facing +x, walking to (8, 0, 6).
  static cvgame::msg::NpcAppear guide() {
    cvgame::msg::NpcAppear record;
    // The two words make the MPID {77, 2} that guideInMap() looks up. Tests that need a second NPC
    // change only the first word.
    record.npc.words[0] = 77;
    record.npc.words[1] = 2;
    record.npcId = 1001;
    record.position[0] = 4.0f;
    record.position[2] = 6.0f;
    record.facing[0] = 1.0f;
    record.moveTarget[0] = 8.0f;
    record.moveTarget[2] = 6.0f;
    record.speed = 2.5f;
    record.state = 2;
    // Each value is below its own maximum and no two are alike, so points read from the wrong
    // field would show in the expectations.
    record.hp = 50;
    record.maxHP = 80;
    record.mp = 10;
    record.maxMP = 20;
    record.ep = 3;
    record.maxEP = 4;
    return record;
  }
  // Encodes the record, drops the last cut bytes and returns the handler's result. A whole record
  // is 155 bytes, so a cut of 1 sends 154 and a cut of 153 sends 2. The cut must not exceed the
  // encoded size, as the unsigned subtraction would wrap.
  int handle(const cvgame::msg::NpcAppear& record, size_t cut = 0) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(record, bytes);
    bytes.resize(bytes.size() - cut);
    return game_->handleMessage(cvgame::msg::kNpcAppear, nullptr, bytes.data(),
                                static_cast<uint32_t>(bytes.size()));
  }
  // The cast gives null for a null pointer or a character of another class, so tests assert the
  // result before they use it.
  CClientCharNPC* guideInMap() const {
    return dynamic_cast<CClientCharNPC*>(game_->LookupNPC(bxMPID{77, 2}));
  }
  // The exact text of the dialog call to be answered with 1, in the form the recorder notes.
  std::string firstEntryAnswer_;
};

TEST_F(NpcAppearTest, TheNpcIsMadeFromItsInformationAndTheMessagesFields) {
  cvgame::msg::NpcAppear record = guide();
  record.target.words[0] = 7;
  record.target.words[1] = 1;
  record.targetType = 1;
  record.targetIndex = 3;
  // From here to flag153 each field holds the number in its own name, so a mixed-up field is seen
  // at once. The array's fourth element holds 103 + 3 * 4 = 115, which leads up to value119.
  record.value54 = 54;
  record.values103[3] = 115;
  record.value119 = 119;
  record.slot123 = 123;
  record.flag127 = 127;
  record.value128 = 128;
  record.flag153 = 153;
  record.pose = 9;
  record.battle = 1;
  ASSERT_EQ(handle(record), 0);
  CClientCharNPC* npc = guideInMap();
  ASSERT_NE(npc, nullptr);
  // The id comes from the message, while the type and the name come from the table entry made in
  // SetUp.
  EXPECT_EQ(npc->getDBID(), 1001u);
  EXPECT_EQ(npc->getNPCType(), 1u);
  EXPECT_EQ(npc->Name, "Guide");
  EXPECT_EQ(npc->getType(), 2);
  EXPECT_FLOAT_EQ(npc->_vPosition.x, 4.0f);
  EXPECT_FLOAT_EQ(npc->_vPosition.z, 6.0f);
  EXPECT_FLOAT_EQ(npc->_vDirection.x, 1.0f);
  // The points within the maxima the same message gives.
  EXPECT_EQ(npc->getMaxHP(), 80);
  EXPECT_EQ(npc->getHP(), 50);
  EXPECT_EQ(npc->getMP(), 10);
  EXPECT_EQ(npc->getEP(), 3);
  EXPECT_EQ(npc->TargetType, 1);
  EXPECT_EQ(npc->TargetIndex, 3);
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // comma in the MPID would split the macro's arguments.
  EXPECT_EQ(npc->TargetID, (bxMPID{7, 1}));
  EXPECT_EQ(npc->_bBattling, 1);
  const CClientCharNPC::AppearValues& values = npc->_appearValues;
  EXPECT_EQ(values.value, 54u);
  EXPECT_EQ(values.values[3], 115u);
  EXPECT_EQ(values.extra, 119u);
  EXPECT_EQ(values.slot, 123u);
  EXPECT_EQ(values.flag, 127);
  EXPECT_EQ(values.last, 128u);
  EXPECT_EQ(values.lastFlag, 153);
  EXPECT_EQ(values.pose, 9);
  EXPECT_EQ(game_->m_mapFadeIn.count(npc), 1u);
  // The small map is told the whole MPID as one number; the other two calls carry only its first
  // word, 77.
  const std::string dot = "CDlgSamllMap:addChar " + std::to_string(npc->MPID.value());
  for (const char* call :
       {"CGame:updateNPCDotVisible 77", "MoveEventTriggers:npcAppear 77", dot.c_str()})
    EXPECT_TRUE(noted(call)) << call;
  ASSERT_NE(npc->_transform, nullptr) << "the look of its information";
  EXPECT_EQ(npc->_transform->getParent(), game_->m_lpNodeNPC.get());
  EXPECT_EQ(npc->_nTagIndex, 5) << "the quest rules were asked for its tag";
  // No vehicle is known: nobody is seated.
  EXPECT_EQ(npc->_cSeatPos, client::characters::kNoSeat);
  // The appearance only queues its event, and the handler hears it on this dispatch, so the list
  // can be compared only afterwards.
  orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
  EXPECT_EQ(g_events, (std::vector<std::string>{"29 1001 77"}));
}

TEST_F(NpcAppearTest, AnNpcAgainIsTheSameObjectAndLeavesTheFadeOutList) {
  ASSERT_EQ(handle(guide()), 0);
  CClientCharNPC* npc = guideInMap();
  ASSERT_NE(npc, nullptr);
  // Puts the NPC by hand into the state of one that is leaving: no longer fading in, and listed
  // for fading out. The second message has to reverse both.
  game_->m_mapFadeIn.clear();
  game_->m_listFadeOut.emplace_back(npc, 0.1f);
  cvgame::msg::NpcAppear again = guide();
  // Differs from the first message's 50 and stays under the maximum of 80, so it shows that a
  // known NPC takes the new values too.
  again.hp = 70;
  ASSERT_EQ(handle(again), 0);
  EXPECT_EQ(guideInMap(), npc);
  EXPECT_EQ(game_->m_mapNPC.size(), 1u);
  EXPECT_TRUE(game_->m_listFadeOut.empty());
  EXPECT_EQ(game_->m_mapFadeIn.count(npc), 1u);
  EXPECT_EQ(npc->getHP(), 70);
}

// The hover: the mouse ray that meets the NPC's figure makes the NPC the
// hovered character, whose figure is highlighted; a ray that meets nothing
// (or the ground area selection, mode 25) ends it; a ray that meets it
// again highlights it again.
TEST_F(NpcAppearTest, TheNpcUnderTheMouseIsHoveredAndHighlightedUntilTheMouseLeavesIt) {
  ASSERT_EQ(handle(guide()), 0);
  CClientCharNPC* npc = guideInMap();
  ASSERT_NE(npc, nullptr);
  // The NPC's scripts answer its model's transform, a box 0.5 wide and
  // 1.8 high at the world's origin, hung in its model node.
  const orvix::utils::AutoRef<orvix::engine::Ntransform> model = boxedModel();
  ASSERT_TRUE(npc->Append(model.get()));
  // The function ignores its actor and reads the global MODEL when it is called, so MODEL can be
  // set after the function is defined.
  ASSERT_EQ(luaL_dostring(lua_, "hoverActor = {getTransform = function(actor) return MODEL end}"),
            0);
  luabind::globals(lua_)["MODEL"] = model.get();
  npc->_objActor = luabind::globals(lua_)["hoverActor"];
  view_.rayGiven_ = true;
  // The ray starts at half the box's height, 10 in front of it. Along +z it meets the face at z =
  // -0.2 after 9.8; along +x it stays at z = -10 and misses.
  view_.rayOrigin_ = {0.0f, 0.9f, -10.0f};
  struct Step {
    orvix::math::Vector3f direction;  // along +z the ray meets the box
    int32_t mouseOperation;
    bool hovered;
  } steps[] = {
      {{0, 0, 1}, 0, true}, {{1, 0, 0}, 0, false}, {{0, 0, 1}, 25, false}, {{0, 0, 1}, 0, true}};
  int32_t x = 100;
  for (const Step& step : steps) {
    view_.rayDirection_ = step.direction;
    game_->m_nMouseOperation = step.mouseOperation;
    // The x differs in each step, so the mouse really moves each time. Four steps from 100 leave x
    // at 104, and the last place sent is 103, hence x - 1 below.
    game_->onMouseMove(x++, 200, 1, 0, 0, 0);
    EXPECT_EQ(game_->m_pHilightChar, step.hovered ? npc : nullptr) << step.direction.x;
    EXPECT_EQ(glows(*model), step.hovered) << step.direction.x;
  }
  EXPECT_EQ(game_->m_ptMouse[0], x - 1);
  EXPECT_EQ(game_->m_ptMouse[1], 200);
  game_->m_nMouseOperation = 0;
  // The actor and the Lua globals are emptied while the Lua state still exists, so that none goes
  // on referring to the model, which is local to this test.
  npc->_objActor = luabind::object();
  luabind::globals(lua_)["MODEL"] = luabind::object();
  luabind::globals(lua_)["hoverActor"] = luabind::object();
}

// The NPC shows the look of its information under the NPCs' node, its own
// update places its body, hidden it leaves the node, and the body goes
// when the NPC has faded out.
TEST_F(NpcAppearTest, TheNpcsBodyFollowsItUnderTheNpcNodeUntilItHasFadedOut) {
  ASSERT_EQ(handle(guide()), 0);
  CClientCharNPC* npc = guideInMap();
  ASSERT_NE(npc, nullptr);
  EXPECT_FLOAT_EQ(npc->_fModelRefreshTime, 0.4f) << "the new model's metrics are due";
  // This reference of the test's own keeps the transform alive, so its parent can still be read
  // after the NPC has let it go.
  const orvix::utils::AutoRef<orvix::engine::Ntransform> node(npc->_transform.get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getParent(), game_->m_lpNodeNPC.get());
  EXPECT_EQ(npc->_modelNode->userData(), npc) << "picking finds the NPC by its model node";
  npc->_vPosition = {5.0f, 0.0f, 6.5f};
  npc->_vDirection = {0.0f, 0.0f, 1.0f};
  // The fields above are written directly, so the flag is raised by hand to have updateMove()
  // place the body anew.
  npc->_bTransformDirty = 1;
  npc->updateMove(0.02f);
  // In the row-by-row 4x4 matrix the last column holds the place: element 3 is x (row 0) and
  // element 11 is z (row 2, 2 * 4 + 3).
  EXPECT_FLOAT_EQ(node->getMatrix()[3], 5.0f);
  EXPECT_FLOAT_EQ(node->getMatrix()[11], 6.5f);
  // Hidden, it leaves the node; shown again, it hangs there again.
  npc->setVisible(false);
  EXPECT_EQ(node->getParent(), nullptr);
  npc->setVisible(true);
  EXPECT_EQ(node->getParent(), game_->m_lpNodeNPC.get());
  // The same NPC again keeps its body.
  ASSERT_EQ(handle(guide()), 0);
  EXPECT_EQ(npc->_transform.get(), node.get());
  cvgame::msg::Bytes leave;
  cvgame::msg::encode(cvgame::msg::NpcDisappear{.who = guide().npc}, leave);
  // The message only starts the fade. The body stays under the NPCs' node until updateFadeOut()
  // has run the fade to its end.
  ASSERT_EQ(game_->handleMessage(cvgame::msg::kNpcDisappear, nullptr, leave.data(),
                                 static_cast<uint32_t>(leave.size())),
            0);
  EXPECT_EQ(node->getParent(), game_->m_lpNodeNPC.get()) << "still fading out";
  game_->updateFadeOut(1.0f);
  // Only the transform is read from here on, since the NPC may be gone once its fade is over.
  EXPECT_EQ(node->getParent(), nullptr);
}

// Poses 2, 40 and 100 put the NPC into move mode 1; others leave its mode.
TEST_F(NpcAppearTest, ThreePosesPutTheNpcIntoMoveModeOne) {
  uint32_t key = 100;
  // 3 and 101 lie right beside 2 and 100, so the pairs show that single poses are matched and not
  // a range.
  for (const auto& [pose, mode] : {std::pair{2, 1}, std::pair{40, 1}, std::pair{100, 1},
                                   std::pair{0, 2}, std::pair{3, 2}, std::pair{101, 2}}) {
    // The NPC is put into the world before its message, so that its mode can be 2 beforehand. A 2
    // afterwards then means that the message left the mode alone.
    auto* npc = new CClientCharNPC();
    npc->MPID = bxMPID{++key, 2};
    game_->addNPC(npc);
    npc->setMoveMode(2);
    cvgame::msg::NpcAppear record = guide();
    // Each round has its own key, from 101 on, so the message finds the NPC just added and not one
    // of an earlier round.
    record.npc.words[0] = key;
    record.pose = static_cast<uint8_t>(pose);
    ASSERT_EQ(handle(record), 0);
    EXPECT_EQ(npc->m_MoveMode, mode) << "pose " << pose;
    EXPECT_EQ(npc->_appearValues.pose, pose);
  }
}

// A short message, a place or speed that is no world coordinate, and an
// unknown NPC id: nothing is made, nothing fades, nobody hears of it.
TEST_F(NpcAppearTest, RefusedMessagesLeaveTheWorldAsItWas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    // The cases are lambdas without captures, which convert to plain function pointers; that is
    // why NaN and infinity are handed in as arguments.
    void (*change)(cvgame::msg::NpcAppear&, float, float);
    size_t cut;
    int result;
    const char* line;
  };
  // 1.5e6 is finite and still refused, so places are checked for range as well as for being
  // numbers. The unknown id returns 0, not -1: that message is well formed, and only the table
  // lacks the NPC.
  const Case cases[] = {
      {"154 bytes", [](cvgame::msg::NpcAppear&, float, float) {}, 1, -1,
       "[GMA2C_NPC_APPEAR] bad length 154\r\n"},
      {"2 bytes", [](cvgame::msg::NpcAppear&, float, float) {}, 153, -1,
       "[GMA2C_NPC_APPEAR] bad length 2\r\n"},
      {"position NaN", [](cvgame::msg::NpcAppear& r, float n, float) { r.position[1] = n; }, 0, -1,
       "[CGame::OnA2CNPCAppear] bad position\r\n"},
      {"position far", [](cvgame::msg::NpcAppear& r, float, float) { r.position[0] = 1.5e6f; }, 0,
       -1, "[CGame::OnA2CNPCAppear] bad position\r\n"},
      {"move target infinite",
       [](cvgame::msg::NpcAppear& r, float, float i) { r.moveTarget[2] = -i; }, 0, -1,
       "[CGame::OnA2CNPCAppear] bad position\r\n"},
      {"facing NaN", [](cvgame::msg::NpcAppear& r, float n, float) { r.facing[0] = n; }, 0, -1,
       "[CGame::OnA2CNPCAppear] bad position\r\n"},
      {"speed infinite", [](cvgame::msg::NpcAppear& r, float, float i) { r.speed = i; }, 0, -1,
       "[CGame::OnA2CNPCAppear] bad position\r\n"},
      {"unknown NPC id", [](cvgame::msg::NpcAppear& r, float, float) { r.npcId = 1002; }, 0, 0,
       "[CGame::OnA2CNPCAppear]npc id=1002 can't be found here,maybe my config/npc.xml is "
       "wrong! \r\n"},
  };
  for (const Case& c : cases) {
    // The log is emptied for each case, so the count of exactly one line belongs to this case
    // alone.
    log_.clear();
    recorder_.calls.clear();
    cvgame::msg::NpcAppear record = guide();
    c.change(record, nan, inf);
    EXPECT_EQ(handle(record, c.cut), c.result) << c.what;
    EXPECT_EQ(logged(c.line), 1u) << c.what;
    EXPECT_TRUE(game_->m_mapNPC.empty()) << c.what;
    EXPECT_TRUE(game_->m_mapFadeIn.empty()) << c.what;
  }
  // Exactly 155 bytes is enough, and later bytes are not read.
  EXPECT_EQ(handle(guide()), 0);
  // Events are dispatched only now, after all the cases, so this single entry also proves that no
  // refused message had queued one.
  orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
  EXPECT_EQ(g_events, (std::vector<std::string>{"29 1001 77"}));
}

// The first-entry NPC of the user takes the first entry's flag; a gathering
// node has no quest sign.
TEST_F(NpcAppearTest, TheUsersFirstEntryNpcIsRememberedAndNodesHaveNoQuestSign) {
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->addPlayer(user);
  game_->setUser(user);
  user->_bFirstEntry = 1;
  cvgame::msg::NpcAppear other = guide();
  // This NPC has the same id 1001 under another MPID. The dialog does not yet answer 1 for that
  // id, so the user's flag must stay up.
  other.npc.words[0] = 78;
  ASSERT_EQ(handle(other), 0);
  EXPECT_EQ(user->_bFirstEntry, 1) << "no first-entry NPC";
  // The question carries the NPC id and not the MPID, so the answer may be set only after the
  // first NPC has appeared, or that one would be taken.
  firstEntryAnswer_ = "FirstEntryNPC:is 1001";
  ASSERT_EQ(handle(guide()), 0);
  EXPECT_EQ(user->_bFirstEntry, 0);
  EXPECT_EQ(user->_mpidFirstContactNPC, (bxMPID{77, 2}));
  // Changes the table entry itself: the type is taken from it at the next appearance, so the NPC
  // made below is a gathering node.
  game_->m_mapNPCInfo[1001].nNPCType = 101;
  recorder_.calls.clear();
  cvgame::msg::NpcAppear node = guide();
  node.npc.words[0] = 79;
  ASSERT_EQ(handle(node), 0);
  auto* shownNode = dynamic_cast<CClientCharNPC*>(game_->LookupNPC(bxMPID{79, 2}));
  ASSERT_NE(shownNode, nullptr);
  // The quest rules would have answered 5 for id 1001, so -1 means that they were not asked.
  EXPECT_EQ(shownNode->_nTagIndex, -1) << "a node's tag is not asked";
  EXPECT_TRUE(noted("CGame:updateNPCDotVisible 79"));
}

// The table "npc.xml" on the data folder.
class NpcInformationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mount_.mounted());
    // The code page is a setting outside the fixture, so the old one is kept here and put back in
    // TearDown.
    codePage_ = orvix::kernel::GetInternalCodePage();
    orvix::kernel::SetInternalCodePage(65001);
    // The loader's fallback text for a row without FNAME comes from this table; the bare row below
    // expects "(none)".
    write("stringres.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
          "<root><string id=\"NAME_NULL\" str=\"(none)\"/></root>\n");
    // Drops the strings read earlier, so that a lookup takes them from the file just written and
    // not from another test's.
    cvdata::StringRes::instance().clearStrings();
    log_.clear();
  }
  void TearDown() override {
    cvdata::StringRes::instance().clearStrings();
    orvix::kernel::SetInternalCodePage(codePage_);
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens it. Truncation lets a test write the same file twice, and binary mode keeps the
    // line ends as given.
    std::ofstream(folder_.path() / name, std::ios::binary | std::ios::trunc) << text;
  }
  size_t logged(const std::string& line) const {
    size_t n = 0;
    // Counts whole messages that match exactly, so the expected text must include its trailing
    // blanks and line end.
    for (const std::string& message : log_.messages()) n += message == line ? 1 : 0;
    return n;
  }
  // The folder must be declared before the mount: members are built in this order, and the mount
  // takes the folder's path.
  orvix::test::TempDir folder_;
  orvix::test::DataConfigMount mount_{folder_.path().string()};
  orvix::test::CaptureAppender log_;
  int codePage_ = 0;
};

TEST_F(NpcInformationTest, RowsAreReadByNpcIdAndALaterRowReplacesAnEarlierOne) {
  // Four elements give two entries: the second row for id 5 takes the place of the first, id 6
  // stands alone, and OTHER is passed over although it has an id.
  write("npc.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RECORDS>\n"
        "  <RECORD NPC_TYPE_ID=\"21\" NPC_ID=\"5\" FNAME=\"First\" MAP_ID=\"1\" X=\"1.5\" "
        "Z=\"2.5\" Y=\"-3\" DIRECTION=\"0.25\" BODY_ID=\"9\" DESCTYPE=\"2\" FLAG=\"4\" "
        "NPCLEVEL=\"30\" CONTACTDIS=\"6\" VALUE1=\"65536\" VALUE2=\"-7\" BODY_WIDTH=\"0.75\"/>\n"
        "  <RECORD NPC_ID=\"6\" MAP_ID=\"2\"/>\n"
        "  <OTHER NPC_ID=\"7\"/>\n"
        "  <RECORD NPC_TYPE_ID=\"3\" NPC_ID=\"5\" FNAME=\"Second\"/>\n"
        "</RECORDS>\n");
  NpcInformation table;
  ASSERT_TRUE(LoadNpcInformation(table));
  ASSERT_EQ(table.size(), 2u);
  const zephrin::NPC_In_Map& later = table.at(5);
  EXPECT_EQ(later.sName, "Second");
  EXPECT_EQ(later.nNPCType, 3);
  // The first row for id 5 had map 1, so the 0 shows that a row replaces the whole entry and is
  // not merged into it.
  EXPECT_EQ(later.nMapID, 0) << "the later row's missing values are 0";
  EXPECT_EQ(later.nBodyID, 0);
  const zephrin::NPC_In_Map& bare = table.at(6);
  EXPECT_EQ(bare.sName, "(none)");
  EXPECT_EQ(bare.nMapID, 2);
  EXPECT_FLOAT_EQ(bare.fBodyWidth, 0.0f);
  // Every attribute of a full row.
  write("npc.xml",
        "<RECORDS><RECORD NPC_TYPE_ID=\"21\" NPC_ID=\"5\" FNAME=\"First\" MAP_ID=\"1\" X=\"1.5\" "
        "Z=\"2.5\" Y=\"-3\" DIRECTION=\"0.25\" BODY_ID=\"9\" DESCTYPE=\"2\" FLAG=\"4\" "
        "NPCLEVEL=\"30\" CONTACTDIS=\"6\" VALUE1=\"65536\" VALUE2=\"-7\" "
        "BODY_WIDTH=\"0.75\"/></RECORDS>");
  // A fresh table, so that each value below can only come from the file just written.
  NpcInformation full;
  ASSERT_TRUE(LoadNpcInformation(full));
  const zephrin::NPC_In_Map& row = full.at(5);
  EXPECT_EQ(row.nNPCType, 21);
  EXPECT_EQ(row.sName, "First");
  EXPECT_EQ(row.nMapID, 1);
  EXPECT_FLOAT_EQ(row.fPosX, 1.5f);
  EXPECT_FLOAT_EQ(row.fPosZ, 2.5f);
  EXPECT_FLOAT_EQ(row.fPosY, -3.0f);
  EXPECT_FLOAT_EQ(row.fDirection, 0.25f);
  EXPECT_EQ(row.nBodyID, 9);
  EXPECT_EQ(row.nDescType, 2);
  EXPECT_EQ(row.nFlag, 4);
  EXPECT_EQ(row.nNPCLevel, 30);
  EXPECT_EQ(row.nContactDis, 6);
  // 65536 is one more than 16 bits can hold, and the -7 after it needs a sign, so a narrower or
  // unsigned reading would fail here.
  EXPECT_EQ(row.nValue1, 65536);
  EXPECT_EQ(row.nValue2, -7);
  EXPECT_FLOAT_EQ(row.fBodyWidth, 0.75f);
}

TEST_F(NpcInformationTest, AMissingFileOrRootIsLoggedAndKeepsTheTable) {
  NpcInformation table;
  // An entry from before the loads, to show that a failed load neither clears the table nor adds
  // to it.
  table[1].sName = "kept";
  // Nothing has written npc.xml into this test's folder yet, so this is the missing-file case; the
  // log names the mounted path, not the temporary folder.
  EXPECT_FALSE(LoadNpcInformation(table));
  EXPECT_EQ(logged("[CGame::addNpcToDotMap]Create failed, open /data/config/npc.xml failed\n"), 1u);
  // The file is valid XML and even holds a RECORD, but its root is not RECORDS. The load is
  // refused as a whole, and id 2 does not reach the table.
  write("npc.xml", "<root><RECORD NPC_ID=\"2\"/></root>");
  EXPECT_FALSE(LoadNpcInformation(table));
  EXPECT_EQ(logged("[CGame::addNpcToDotMap]no root item. \n"), 1u);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(1).sName, "kept");
}

}  // namespace
}  // namespace cvgame::world::test
