/*
 * Builds a game whose answers from outside are set by the test and whose effects end up in records
 * the test can compare. SetUp lets the base fixture prepare Lua and the recorder, then replaces
 * the base's game with one wired to this fixture's notices, port and walk. Tests change the Lua
 * globals or the characters' fields, call the game, and read back notices, encoded requests and
 * recorder notes. The services hold plain pointers to members, so TearDown drops the game while
 * those members still exist.
 */
#pragma once
// The duel requests and messages on the headless game object: the skill
// fixture's characters and recorders, with recording notices, a dialog
// port that notes the world map's automatic movement, a recording walk,
// the toolkit's message boxes, "CallBack.canPk" answering CAN_PK and
// "SiegeWar.checkCanPK" (kept like the scripts' loading keeps it)
// answering SIEGE_ALLOWS, and the user and two players "ann" and "bob"
// near it, idle, taking duels, the user with a battle value of 20.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game_dialog_port.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "player_notice_fixture.h"
#include "skill_fixture.h"
#include "zephrin/entity_fsm.h"

namespace cvgame::world::test {

// Notes go to the recorder it was given, with the arguments joined by commas, as in
// "port:setAutoMoveState 0,0,1". It holds only a reference, so the recorder has to outlive the
// port.
class DuelRecordingPort : public GameDialogPort {
 public:
  explicit DuelRecordingPort(Recorder& recorder) : recorder_(recorder) {}
  void setAutoMoveState(int32_t state, int32_t keepDots, int32_t forget) override {
    recorder_.note("port:setAutoMoveState " + std::to_string(state) + "," +
                   std::to_string(keepDots) + "," + std::to_string(forget));
  }

 private:
  Recorder& recorder_;
};

class DuelGameTest : public SkillGameTest {
 protected:
  // Tested in _nPlayerSwitch: a character whose switch is 0 is refused as not taking duels.
  static constexpr uint64_t kTakesDuels = 0x01;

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
    // The walk is only noted and nobody moves, so a far target is still far afterwards. The x
    // value is cut to a whole number: 10.5 is noted as 10.
    made.walk = [this](CClientCharBase&, const orvix::math::Vector3f& point, float distance,
                       bool near) {
      recorder_.note("walk " + std::to_string(static_cast<int>(point.x)) + " " +
                     std::to_string(distance) + (near ? " near" : ""));
      return int32_t{1};
    };
    game_ = std::make_unique<CGame>(made);
    // The functions read CAN_PK, SIEGE_ALLOWS and BATTLE when they are called, so a test changes
    // an answer by setting the global. The old state row is kept inside a table, which lets
    // TearDown put it back even if it was nil.
    run(R"(
      CAN_PK, SIEGE_ALLOWS, BATTLE = true, true, 20
      CallBack = {canPk = function(u, kind) noteCall("canPk", unitName(u), kind) return CAN_PK end}
      SiegeWar = {checkCanPK = function(a, b)
        noteCall("checkCanPK", unitName(a), unitName(b)) return SIEGE_ALLOWS end}
      function valuedActor(label)
        local actor = notingActor(label)
        rawset(actor, "funcGetClassExtValue", function(self, key)
          if key == "BATTLE_VALUE" then return BATTLE end
        end)
        return actor
      end
      STATE = STATE or {}
      STATE.EntityFSM = STATE.EntityFSM or {}
      DUEL_SAVED_FSM = {STATE.EntityFSM[2]}
      -- Walking is allowed in the idle state only.
      STATE.EntityFSM[2] = {[2] = 2}
    )");
    // Has to come after the script above, because the transitions are loaded from the STATE table
    // it has just changed.
    zephrin::EntityFSM::getInstance().loadStateFSM();
    ASSERT_TRUE(zephrin::EntityFSM::getInstance().loaded());
    client::scripts::cachedFunction("SiegeWar.checkCanPK") =
        luabind::globals(lua_)["SiegeWar"]["checkCanPK"];
    me_ = user(1);
    me_->_objActor =
        luabind::call_function<luabind::object>(luabind::globals(lua_)["valuedActor"], "me");
    me_->_nPlayerSwitch = kTakesDuels;
    ann_ = player("ann", 7);
    // The database ids differ from the numbers 7 and 8 the players are made with, so a message
    // that uses the wrong kind of id shows up in the compared bytes.
    ann_->DBID = 70;
    bob_ = player("bob", 8);
    bob_->DBID = 80;
    for (CClientCharPlayer* other : {ann_, bob_}) {
      other->_vPosition = orvix::math::Vector3f(5, 0, 0);
      other->_nPlayerSwitch = kTakesDuels;
    }
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    // The cached function outlives the fixture, so its reference is released while the Lua state
    // is still there.
    client::scripts::cachedFunction("SiegeWar.checkCanPK") = luabind::object();
    run(R"(
      STATE.EntityFSM[2] = DUEL_SAVED_FSM[1]
      DUEL_SAVED_FSM, CAN_PK, SIEGE_ALLOWS, BATTLE, valuedActor = nil, nil, nil, nil, nil
      CallBack, SiegeWar = nil, nil
    )");
    game_.reset();
    EXPECT_TRUE(orvix::engine::CMsgBox::openBoxes().empty()) << "the game takes its boxes with it";
    // A box left over after a failed check is destroyed here, so that it is not counted in the
    // next test.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().front());
    SkillGameTest::TearDown();
  }
  static std::string textOf(const orvix::engine::CMsgBox* box) {
    return orvix::engine::WideToInternal(box->text().c_str());
  }
  // The prefix matches both "hint NAME" and "hintM NAME|argument" lines, in the order they were
  // shown.
  std::vector<std::string> hints() const {
    std::vector<std::string> out;
    for (const std::string& line : notices_.shown)
      if (line.rfind("hint", 0) == 0) out.push_back(line);
    return out;
  }
  std::vector<cvgame::msg::Bytes> requests() const {
    std::vector<cvgame::msg::Bytes> out;
    for (const RecordingConnection::Request& request : connection_.requests)
      out.push_back(request.bytes);
    return out;
  }

  RecordingNotices notices_;
  DuelRecordingPort port_{recorder_};
  CClientCharUser* me_ = nullptr;
  CClientCharPlayer* ann_ = nullptr;
  CClientCharPlayer* bob_ = nullptr;
};

}  // namespace cvgame::world::test
