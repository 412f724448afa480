// The eight task call-outs against a "Task" table whose functions answer
// what the global "answer" script says, record their arguments, or raise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "binding_fixture.h"
#include "client/bindings/task_callouts.h"

namespace cvbind::test {
namespace {

// Every function of "Task" records its arguments in `taskCalls` and
// answers `answer()`.
constexpr const char* kTaskFixture = R"lua(
Task = {}
taskCalls = {}
answer = function() return nil end
for _, name in ipairs({"onNPCShowTag", "checkShareBtn", "onNPCClick", "isNPCLuaContact",
                       "widgetDoExe", "checkBeforeSend", "checkComplete", "onItemUse"}) do
  Task[name] = function(...)
    taskCalls[#taskCalls + 1] = {name = name, n = select("#", ...), ...}
    return answer()
  end
end
)lua";

// One row per call-out, with the native result turned into text. That lets a single loop cover
// call-outs that return a number, a bool, nothing at all, or a bool with an output string.
struct CallOut {
  const char* label;                  // the call-out's own name
  const char* function;               // its function of "Task"
  std::function<std::string()> call;  // the native result as text
};

// The output string starts with a known text, so a call-out that fails but still writes to it is
// noticed. An answer of 'Greetings' gives "true:Greetings", and a refusal gives "false:untouched".
std::string onClickResult(int npcId) {
  std::string out = "untouched";
  const bool result = luaTaskonNPCClick(npcId, out);
  return (result ? "true:" : "false:") + out;
}

// The order matters: the failure test pairs its expected results with these rows by position, and
// the argument test expects the recorded calls in this sequence. A new row needs an entry in both.
const std::vector<CallOut>& callOuts() {
  static const std::vector<CallOut> all = {
      {"luaTaskonNPCShowTag", "onNPCShowTag",
       [] { return std::to_string(luaTaskonNPCShowTag(7)); }},
      {"luaCheckTaskShareBtn", "checkShareBtn",
       [] {
         luaCheckTaskShareBtn(7);
         return std::string("none");
       }},
      {"luaTaskonNPCClick", "onNPCClick", [] { return onClickResult(7); }},
      {"luaIsNPCLuaContact", "isNPCLuaContact",
       [] { return std::string(luaIsNPCLuaContact(7) ? "true" : "false"); }},
      {"luaTaskWidgetDoExe_c", "widgetDoExe",
       [] { return std::string(luaTaskWidgetDoExe_c(7, 8, true, false) ? "true" : "false"); }},
      {"luaTaskCheckBeforeSend", "checkBeforeSend",
       [] { return std::string(luaTaskCheckBeforeSend(7, 8) ? "true" : "false"); }},
      {"luaTaskCheckComplete_c", "checkComplete",
       [] { return std::string(luaTaskCheckComplete_c(7) ? "true" : "false"); }},
      {"luaTaskItemUse", "onItemUse",
       [] { return std::string(luaTaskItemUse(7) ? "true" : "false"); }},
  };
  return all;
}

const CallOut& callOut(const std::string& label) {
  for (const CallOut& c : callOuts())
    if (label == c.label) return c;
  // A mistyped label in a case row ends the test with an exception instead of quietly testing
  // nothing.
  throw std::logic_error("no call-out " + label);
}

class TaskCalloutTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    // The player point is global state. Without one the scripts get nil as "user", which the
    // expected argument lists rely on.
    setLocalPlayerPoint(nullptr);
    // Running the fixture script again gives each test a whole "Task" table and an empty call
    // record, so tests may remove functions or replace the table.
    ASSERT_TRUE(run(kTaskFixture));
    log_.clear();
  }
  void TearDown() override {
    setLocalPlayerPoint(nullptr);
    BindingTest::TearDown();
  }
};

// One answer of the script and everything native code makes of it. The log line is given only by
// its start, so rows can leave out its ending.
struct AnswerCase {
  const char* callOut;
  const char* answer;  // the script's answer, an expression
  const char* result;  // the native result as text
  const char* line;    // the start of the one log line, or "" for none
};

// For every call-out: its answers, what native code gets and what is
// logged. A number past the 32-bit range, NaN or an infinity gives the tag
// -1 with the type line.
const std::vector<AnswerCase> kAnswerCases = {
    {"luaTaskonNPCShowTag", "3", "3", ""},
    {"luaTaskonNPCShowTag", "3.9", "3", ""},
    {"luaTaskonNPCShowTag", "-3.9", "-3", ""},
    {"luaTaskonNPCShowTag", "2147483647.5", "2147483647", ""},
    {"luaTaskonNPCShowTag", "-2147483648", "-2147483648", ""},
    {"luaTaskonNPCShowTag", "true", "-1", ""},
    {"luaTaskonNPCShowTag", "false", "-1", ""},
    {"luaTaskonNPCShowTag", "{}", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:table) error!"},
    {"luaTaskonNPCShowTag", "'5'", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:string) error!"},
    {"luaTaskonNPCShowTag", "nil", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:nil) error!"},
    {"luaTaskonNPCShowTag", "0/0", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:number) error!"},
    {"luaTaskonNPCShowTag", "1/0", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:number) error!"},
    {"luaTaskonNPCShowTag", "-1/0", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:number) error!"},
    {"luaTaskonNPCShowTag", "2^31", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:number) error!"},
    {"luaTaskonNPCShowTag", "-2^31 - 1", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:number) error!"},
    {"luaTaskonNPCShowTag", "4294967293", "-1",
     "[luaTaskonNPCShowTag]: Task.onNPCShowTag() return(type:number) error!"},
    {"luaCheckTaskShareBtn", "true", "none", ""},
    {"luaCheckTaskShareBtn", "{}", "none", ""},
    {"luaTaskonNPCClick", "'Greetings'", "true:Greetings", ""},
    {"luaTaskonNPCClick", "''", "true:", ""},
    {"luaTaskonNPCClick", "false", "false:untouched", ""},
    {"luaTaskonNPCClick", "true", "false:untouched", ""},
    {"luaTaskonNPCClick", "5", "false:untouched",
     "[luaTaskonNPCClick]: Task.onNPCClick() return(type:number) error!"},
    {"luaTaskonNPCClick", "nil", "false:untouched",
     "[luaTaskonNPCClick]: Task.onNPCClick() return(type:nil) error!"},
    {"luaIsNPCLuaContact", "true", "true", ""},
    {"luaIsNPCLuaContact", "false", "false", ""},
    {"luaIsNPCLuaContact", "1", "false",
     "[LUA]error occurred when call luaIsNPCLuaContact. bug: Task.isNPCLuaContact() "
     "return(type:number), not a boolean !"},
    {"luaTaskWidgetDoExe_c", "true", "true", ""},
    {"luaTaskWidgetDoExe_c", "'yes'", "false",
     "[LUA]error occurred when call luaTaskWidgetDoExe_c. bug: Task.widgetDoExe() "
     "return(type:string), not a boolean !"},
    {"luaTaskCheckBeforeSend", "true", "true", ""},
    {"luaTaskCheckBeforeSend", "nil", "false",
     "[LUA]error occurred when call luaTaskCheckBeforeSend. bug: Task.checkBeforeSend() "
     "return(type:nil), not a boolean !"},
    {"luaTaskCheckComplete_c", "true", "true", ""},
    {"luaTaskCheckComplete_c", "false", "false", ""},
    {"luaTaskCheckComplete_c", "{}", "false",
     "[LUA]error occurred when call luaTaskCheckComplete_c. bug: Task.checkComplete() "
     "return(type:table), not a boolean !"},
    {"luaTaskItemUse", "true", "true", ""},
    {"luaTaskItemUse", "0", "false",
     "[LUA]error occurred when call luaTaskItemUse. bug: Task.onItemUse() return(type:number), "
     "not a boolean !"},
};

TEST_F(TaskCalloutTest, AnswersConvertAsEachCallOutSays) {
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(std::string(c.callOut) + " answering " + c.answer);
    // The answer is evaluated inside Lua at each call, which is how rows can produce NaN with 0/0
    // or infinity with 1/0.
    ASSERT_TRUE(run(std::string("answer = function() return ") + c.answer + " end"));
    log_.clear();
    // For the tag, fractions are cut toward zero, so 3.9 gives 3 and -3.9 gives -3. The range
    // applies to the cut value: 2147483647.5 still fits, while 2^31 does not. Booleans give -1
    // silently, and the string '5' is not converted but reported.
    EXPECT_EQ(callOut(c.callOut).call(), c.result);
    const std::vector<std::string> lines = messages();
    if (c.line[0] == '\0') {
      // The streamed text is evaluated only when the check fails, and then there is at least one
      // line, so front() is valid.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      ASSERT_EQ(lines.size(), 1u);
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    }
  }
}

// A raising script, a missing table and a missing function give each
// call-out's failure result with one line.
TEST_F(TaskCalloutTest, FailuresGiveTheFailureResultWithOneLine) {
  // Listed in the order of callOuts(). The second entry belongs to the call-out that returns
  // nothing, whose wrapper answers "none" whatever happens.
  const std::vector<std::string> failures = {"-1",    "none",  "false:untouched", "false",
                                             "false", "false", "false",           "false"};
  for (size_t i = 0; i < callOuts().size(); ++i) {
    const CallOut& c = callOuts()[i];
    SCOPED_TRACE(c.label);
    // Each round sets the raising answer again and later removes only its own function, so the
    // functions of the following rounds are still there.
    ASSERT_TRUE(run("answer = function() error('quest rules broke', 0) end"));
    log_.clear();
    EXPECT_EQ(c.call(), failures[i]);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string("[LUA]error occurred when call ") +
                                                   c.label + ". bug: quest rules broke !\r\n"});

    // The name is looked up at call time, so removing the function takes effect at once. The line
    // reports type 0, which is nil in Lua.
    ASSERT_TRUE(run(std::string("Task.") + c.function + " = nil"));
    log_.clear();
    EXPECT_EQ(c.call(), failures[i]);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string("[") + c.label +
                                                   "]: nObjType(0) is not function! \r\n"});

    ASSERT_TRUE(run("savedTask = Task; Task = nil"));
    log_.clear();
    // Two calls must leave two lines, so this message is repeated for every call and not limited
    // to the first.
    EXPECT_EQ(c.call(), failures[i]);
    EXPECT_EQ(c.call(), failures[i]);
    EXPECT_EQ(messages(), std::vector<std::string>(
                              2, std::string("[") + c.label + "]: nObjType(0) is not table! \r\n"));
    // The next round needs the table back, including the functions not yet removed.
    ASSERT_TRUE(run("Task = savedTask"));
  }
}

// A "Task" table behind a metatable whose look-up raises: logged as a
// script error, nothing escapes.
TEST_F(TaskCalloutTest, ALookUpThatRaisesIsAScriptError) {
  // The table is empty, so even fetching the function runs the raising __index. The look-up
  // therefore has to be protected just like the call itself.
  ASSERT_TRUE(run("Task = setmetatable({}, {__index = function() error('strict table', 0) end})"));
  EXPECT_FALSE(luaTaskCheckComplete_c(1));
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "[LUA]error occurred when call luaTaskCheckComplete_c. bug: strict "
                            "table !\r\n"});
}

// The fixture stores the argument count from select("#"), because the length operator cannot be
// relied on when an argument is nil. widgetDoExe thus shows five arguments, starting with the nil
// user, while checkShareBtn shows just the task id.
TEST_F(TaskCalloutTest, ScriptsReceiveTheirArgumentLists) {
  ASSERT_TRUE(run("answer = function() return true end"));
  for (const CallOut& c : callOuts()) c.call();
  ASSERT_EQ(value<int>("#taskCalls"), 8);
  // Without a local player "user" is nil, and still counted.
  EXPECT_EQ(value<std::string>(R"(
    (function()
      local out = {}
      for _, call in ipairs(taskCalls) do
        local parts = {call.name, call.n}
        for i = 1, call.n do parts[#parts + 1] = tostring(call[i]) end
        out[#out + 1] = table.concat(parts, ",")
      end
      return table.concat(out, " ")
    end)())"),
            "onNPCShowTag,2,nil,7 checkShareBtn,1,7 onNPCClick,2,nil,7 isNPCLuaContact,2,nil,7 "
            "widgetDoExe,5,nil,7,8,true,false checkBeforeSend,3,nil,7,8 checkComplete,2,nil,7 "
            "onItemUse,2,nil,7");
}

// A player point leaves exactly one value on the Lua stack, here whatever the script put into the
// global, and nil if it is unset.
void pushScriptPlayer(lua_State* L) { lua_getglobal(L, "scriptPlayer"); }

TEST_F(TaskCalloutTest, ThePointsValueArrivesAsUserExceptAtTheShareButton) {
  ASSERT_TRUE(run("scriptPlayer = {kind = 'self'}; answer = function() return true end"));
  setLocalPlayerPoint(&pushScriptPlayer);
  EXPECT_TRUE(luaTaskCheckComplete_c(12));
  luaCheckTaskShareBtn(13);
  // rawequal compares identity, so the script must receive this very table and not a copy of it.
  EXPECT_TRUE(value<bool>("rawequal(taskCalls[1][1], scriptPlayer)"));
  EXPECT_EQ(value<int>("taskCalls[1][2]"), 12);
  EXPECT_EQ(value<int>("taskCalls[2].n"), 1);  // the task id alone
}

// A local player as the client characters hand it out: the script self of
// an object whose class a script derives, else an object of its own class.
struct CalloutTestUser {
  // The virtual destructor makes the type polymorphic, which the dynamic_cast in
  // pushCalloutTestUser needs.
  virtual ~CalloutTestUser() = default;
  int level = 3;
};
// The wrapper adds luabind's wrap_base, which holds the reference to the Lua object that belongs
// to the C++ one.
struct CalloutTestUserWrapper : CalloutTestUser, luabind::wrap_base {};

CalloutTestUser* calloutTestPlayer = nullptr;

// Each of the three paths pushes one value: nil without a player, the existing Lua self for a
// wrapped object, or a new Lua object around the pointer for a plain one.
void pushCalloutTestUser(lua_State* L) {
  if (calloutTestPlayer == nullptr) return lua_pushnil(L);
  // This casts across from the player to the wrapper's other base. It gives null for an object
  // that was created in C++ without the wrapper.
  if (auto* wrapped = dynamic_cast<luabind::wrap_base*>(calloutTestPlayer))
    return luabind::detail::wrap_access::ref(*wrapped).get(L);
  luabind::object(L, calloutTestPlayer).push(L);
}

TEST_F(TaskCalloutTest, APlayerOfAScriptClassArrivesAsItsSelfAndANativeOneAsItsClass) {
  // The class stays in the shared Lua state, so it is bound only once per process even when the
  // test is repeated. The script class calls the base's __init because that creates its C++ part.
  static const bool registered = [this] {
    luabind::module(L)[luabind::class_<CalloutTestUser, CalloutTestUserWrapper>("CalloutTestUser")
                           .def(luabind::constructor<>())
                           .def_readonly("level", &CalloutTestUser::level)];
    return run(
        "class 'CalloutScriptPlayer' (CalloutTestUser)\n"
        "function CalloutScriptPlayer:__init() CalloutTestUser.__init(self) "
        "self.tag = 'script self' end");
  }();
  ASSERT_TRUE(registered);
  ASSERT_TRUE(run("scriptPlayer = CalloutScriptPlayer(); answer = function() return true end"));
  // The pointer refers to an object owned by Lua. The global scriptPlayer keeps it alive while
  // calloutTestPlayer points to it.
  calloutTestPlayer =
      luabind::object_cast<CalloutTestUser*>(manager_->getGlobals()["scriptPlayer"]);
  CalloutTestUser native;
  native.level = 9;
  setLocalPlayerPoint(&pushCalloutTestUser);
  // The three calls take the three paths of the point in turn: script object, native object and no
  // player.
  EXPECT_TRUE(luaTaskItemUse(1));
  calloutTestPlayer = &native;
  EXPECT_TRUE(luaTaskItemUse(2));
  calloutTestPlayer = nullptr;
  EXPECT_TRUE(luaTaskItemUse(3));
  // Pushing a fresh object around the pointer would fail here, as it would be a different Lua
  // value and would lack the tag set in __init.
  EXPECT_TRUE(value<bool>("rawequal(taskCalls[1][1], scriptPlayer)"));
  EXPECT_EQ(value<std::string>("taskCalls[1][1].tag"), "script self");
  EXPECT_EQ(value<int>("taskCalls[2][1].level"), 9);
  EXPECT_EQ(typeOf("taskCalls[2][1]"), "userdata");
  // The native player exposes only its bound members, so the script's field reads as nil.
  EXPECT_EQ(typeOf("taskCalls[2][1].tag"), "nil");
  EXPECT_EQ(typeOf("taskCalls[3][1]"), "nil");
  EXPECT_EQ(value<int>("taskCalls[3].n"), 2);
  ASSERT_TRUE(run("scriptPlayer = nil"));
}

// The text is copied whole, zero bytes and all, and stays valid after the
// script's string is gone.
TEST_F(TaskCalloutTest, TheClickTextIsCopiedWhole) {
  ASSERT_TRUE(run("answer = function() return string.rep('ab\\0', 3000) end"));
  std::string out;
  EXPECT_TRUE(luaTaskonNPCClick(1, out));
  // The call record keeps arguments and not answers, so nothing in the fixture holds the 9000-byte
  // string any longer and it can be collected.
  ASSERT_TRUE(run("answer = nil; collectgarbage('collect')"));
  std::string expected;
  // The length 3 is given explicitly, since building from the bare literal would stop at the zero
  // byte.
  for (int i = 0; i < 3000; ++i) expected += std::string("ab\0", 3);
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace cvbind::test
