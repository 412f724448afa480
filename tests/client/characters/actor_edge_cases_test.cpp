// The actor's edge cases as one table: the fixture methods of the actor
// table, what the native side does, and the calls, result and log lines
// that follow.
#include <cmath>
#include <functional>
#include <limits>

#include "actor_fixture.h"

namespace cvchars::test {
namespace {

using orvix::math::Vector3f;
using orvix::math::Vector4f;

// One row of the table. Everything after act says what must hold once it has run: the calls in
// their exact order, the log lines by a part of their text, and the number of lines in all.
struct EdgeCase {
  const char* name;
  const char* methods;  // Lua filling the actor table "A"
  // Runs the operation and checks its result and the actor's state.
  std::function<void(RecordingActor&)> act;
  std::vector<std::string> calls;
  std::vector<std::string> lines;  // each must appear exactly once
  int lineCount;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const EdgeCase kEdgeCases[] = {
    {"no isMoving is false without a line",
     "",
     [](RecordingActor& a) { EXPECT_FALSE(a.isMoving()); },
     {},
     {},
     0},
    {"isMoving answering nil fails once",
     "function A:isMoving() rec('isMoving', self) end",
     [](RecordingActor& a) { EXPECT_FALSE(a.isMoving()); },
     {"isMoving A"},
     {"[LUA]error occurred when call ActorLua::isMoving. bug: (error object is not a string) !"},
     1},
    {"getMoveSpeed answering \"3\" fails",
     "function A:getMoveSpeed() return '3' end",
     [](RecordingActor& a) { EXPECT_EQ(a.getMoveSpeed(), 0.0f); },
     {},
     {"[LUA]error occurred when call ActorLua::getMoveSpeed. bug: 3 !"},
     1},
    {"equip twice calls the script once",
     "function A:equip(p, c) rec('equip', self, p, c) return true end",
     [](RecordingActor& a) {
       EXPECT_TRUE(a.equip(5, 12));
       // The stored component is 12 already, so this answers true without the script: one recorded
       // call and one look refresh for the two equips.
       EXPECT_TRUE(a.equip(5, 12));
       EXPECT_EQ(a.getAvataComponent(5), 12);
       EXPECT_EQ(a.lookRefreshes, 1);
     },
     {"equip A 5 12"},
     {},
     0},
    {"equip outside the components",
     "function A:equip() rec('equip') return true end",
     [](RecordingActor& a) {
       // The components are 0 to 16, so 17 is the first position past the end. Both calls are
       // refused before anything is stored, called or refreshed.
       EXPECT_FALSE(a.equip(17, 3));
       EXPECT_FALSE(a.equip(-1, 3));
       for (uint32_t i = 0; i < 17; ++i) EXPECT_EQ(a.getAvataComponent(i), -1);
       EXPECT_EQ(a.lookRefreshes, 0);
     },
     {},
     {"[ActorLua::equip] invalid pos 17", "[ActorLua::equip] invalid pos -1"},
     2},
    {"hair colour: the stored one calls nothing, NaN calls every time",
     "function A:setHairColor(c) rec('hair', self, c.x, c.w) end",
     [](RecordingActor& a) {
       // White is what a new actor holds, so this set changes nothing and stays out of the calls.
       a.setHairColor(Vector4f(1, 1, 1, 1));
       a.setHairColor(Vector4f(kNaN, 1, 1, 0.5f));
       // NaN differs from itself, so the comparison with the stored colour fails even for the same
       // four numbers and the script is called a second time.
       a.setHairColor(Vector4f(kNaN, 1, 1, 0.5f));
       EXPECT_TRUE(std::isnan(a.getAvataColor(0).x));
     },
     {"hair A nan 0.5", "hair A nan 0.5"},
     {},
     0},
    {"setMoveDir passes the direction alone",
     "function A.setMoveDir(...) rec(select('#', ...), ...) end",
     [](RecordingActor& a) { a.setMoveDir(1.5f); },
     {"1 1.5"},
     {},
     0},
    {"setBattleState passes false third",
     "function A:setBattleState(...) rec(self, ...) end",
     [](RecordingActor& a) { a.setBattleState(true, true); },
     {"A true false true"},
     {},
     0},
    {"modelInitialize resets the look without Actor.modelInitialize",
     "",
     [](RecordingActor& a) {
       a._anAvataComponent[3] = 7;
       a._avLookColor[2].Set(0, 0, 0, 0);
       const Vector3f at(1, 2, 3);
       EXPECT_FALSE(a.modelInitialize(nullptr, &at));
       for (uint32_t i = 0; i < 17; ++i) EXPECT_EQ(a.getAvataComponent(i), -1);
       for (int c = 0; c < 3; ++c) EXPECT_EQ(a.getAvataColor(c).x + a.getAvataColor(c).w, 2.0f);
     },
     {},
     {"[LUA]error occurred when call ActorLua::modelInitialize."},
     1},
    {"createModel over a model whose rebuild fails",
     "function A:modelDestroy() rec('modelDestroy', self) end\n"
     "function Actor_model(actor, config, at) rec('modelInitialize', actor, config, at.z) "
     "return false end",
     [](RecordingActor& a) {
       // With the flag set, createModel tears the old model down before it builds, hence
       // modelDestroy ahead of modelInitialize in the calls. The flag remains 1 even when the
       // script then answers false.
       a._bModelCreated = 1;
       const Vector3f at(1, 2, 3);
       EXPECT_FALSE(a.createModel(nullptr, &at));
       EXPECT_EQ(a._bModelCreated, 1);
     },
     {"modelDestroy A", "modelInitialize A nil 3"},
     {},
     0},
    {"destroy without a script destroy",
     "function A:failure() rec('failure', self) end",
     [](RecordingActor& a) {
       // The set flag makes destroy tear down the model too; its missing method gives the single
       // log line. With no script destroy, failure is called in its place and _bNeedDestroy
       // becomes 1.
       a._bModelCreated = 1;
       a.destroy();
       EXPECT_EQ(luabind::type(a._objActor), LUA_TNIL);
       EXPECT_EQ(a._bModelCreated, 0);
       EXPECT_EQ(a._bNeedDestroy, 1);
     },
     {"failure A"},
     {"[Actor.modelDestroy]: nObjType(0) is not function!"},  // the model's teardown
     1},
    {"an action after destroy",
     "function A:destroy() rec('destroy', self) end",
     [](RecordingActor& a) {
       a.destroy();
       EXPECT_EQ(a._bNeedDestroy, 0);
       a.stand(1);
     },
     {"destroy A"},
     {"[action]:func id(11), objActor is not lua table!"},
     1},
    {"colour and component outside their ranges",
     "",
     [](RecordingActor& a) {
       a._avLookColor[0].Set(0.25f, 0, 0, 1);
       // Comparing addresses shows that index 7 answers slot 0 itself, not a copy or another slot
       // with equal numbers.
       EXPECT_EQ(&a.getAvataColor(7), &a.getAvataColor(0));
       EXPECT_EQ(a.getAvataComponent(17), -1);
     },
     {},
     {"[ActorLua::getAvataComponent] invalid pos 17"},
     1},
    {"a raising attachPassenger keeps the passenger's flag",
     "function A:attachPassenger(p) rec('attach', self) error('no seat') end",
     [](RecordingActor& a) {
       // The method records its call and then raises, so the call is listed although the flag
       // stays 0. The passenger ends with this function, before the lines are counted, so its
       // destructor must log nothing.
       RecordingActor passenger;
       EXPECT_FALSE(a.attachPassenger(&passenger));
       EXPECT_EQ(passenger._bPassenger, 0);
     },
     {"attach A"},
     {"[LUA]error occurred when call ActorLua::attachPassenger. bug: [string"},
     1},
};

class ActorEdgeCaseTest : public ActorTest {};

TEST_F(ActorEdgeCaseTest, EachCaseCallsAnswersAndLogsAsExpected) {
  for (const EdgeCase& edge : kEdgeCases) {
    SCOPED_TRACE(edge.name);
    ASSERT_TRUE(run("calls = {}"));
    RecordingActor& actor = makeActor(edge.methods);
    luabind::object model = luabind::globals(L)["Actor_model"];
    // Just the createModel case defines Actor_model; for the others the cached initialiser stays
    // empty, which the modelInitialize case relies on.
    if (luabind::type(model) == LUA_TFUNCTION) modelInitializer() = model;
    log_.clear();
    // Operations have to leave the Lua stack as they found it, on their failing paths too.
    const int top = lua_gettop(L);
    edge.act(actor);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(calls(), edge.calls);
    for (const std::string& line : edge.lines) EXPECT_EQ(linesWith(line), 1) << line;
    EXPECT_EQ(lineCount(), edge.lineCount);
    modelInitializer() = luabind::object();
    ASSERT_TRUE(run("Actor_model = nil"));
  }
}

TEST_F(ActorEdgeCaseTest, TheDestructorAfterAScriptlessDestroyCallsNothingMore) {
  {
    // The inner block ends the actor before the checks. No model was created, so destroy logs no
    // teardown line here, and the destructor must not call failure a second time.
    RecordingActor actor;
    define(actor, "function A:failure() rec('failure') end");
    actor.destroy();
    EXPECT_EQ(actor._bNeedDestroy, 1);
  }
  EXPECT_EQ(calls(), std::vector<std::string>{"failure"});
  EXPECT_EQ(lineCount(), 0);
}

}  // namespace
}  // namespace cvchars::test
