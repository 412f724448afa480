// The per-frame event drive and the script trace, on a drive of their own
// so that every test starts switched off and unresolved.
#include "zephrin/event_drive.h"
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

constexpr const char* kDriveStub = R"lua(
TRIGGER = {Event_Drive = {}}
function TRIGGER.Event_Drive.drive(tick, interval)
  table.insert(calls, string.format('%.0f/%.0f', tick, interval))
end
)lua";

using EventDriveTest = LogicTest;

TEST_F(EventDriveTest, SwitchedOffItTouchesNoScript) {
  EventDrive drive;
  ASSERT_TRUE(run(kDriveStub));
  ASSERT_TRUE(
      run("TRIGGER = setmetatable({}, {__index = function() table.insert(calls, 'read') end})"));
  drive.drive(1, 2);
  EXPECT_EQ(calls(), "");
  EXPECT_TRUE(messages().empty());
}

TEST_F(EventDriveTest, AMissingStepLogsEveryFrameUntilTheScriptDefinesIt) {
  const LookupCase cases[] = {
      {"TRIGGER = nil", "[[luaEventDrive] - TRIGGER]: nObjType(0) is not table! \r\n"},
      {"TRIGGER = {Event_Drive = true}",
       "[[luaEventDrive] - TRIGGER.Event_Drive]: nObjType(1) is not table! \r\n"},
      {"TRIGGER = {Event_Drive = {}}",
       "[[luaEventDrive] - TRIGGER.Event_Drive.drive]: nObjType(0) is not function! \r\n"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.script);
    EventDrive drive;
    drive.setLoad(true);
    ASSERT_TRUE(run(c.script));
    log_.clear();
    drive.drive(1, 16);
    drive.drive(2, 16);
    EXPECT_EQ(messages(), (std::vector<std::string>{c.checkLine, c.checkLine}));
    ASSERT_TRUE(run(kDriveStub));
    drive.drive(3, 16);
    EXPECT_TRUE(drive.resolved());
    EXPECT_EQ(calls(), "3/16");
    ASSERT_TRUE(run("calls = {}"));
  }
}

TEST_F(EventDriveTest, TheFirstFunctionFoundStaysInUse) {
  EventDrive drive;
  drive.setLoad(true);
  ASSERT_TRUE(run(kDriveStub));
  drive.drive(4000000000u, 33);
  ASSERT_TRUE(run("TRIGGER = {Event_Drive = {drive = function() table.insert(calls, 'new') end}}"));
  drive.drive(4000000017u, 17);
  EXPECT_EQ(calls(), "4000000000/33 4000000017/17");
  drive.setLoad(false);
  drive.drive(1, 1);
  EXPECT_EQ(calls(), "4000000000/33 4000000017/17");
}

TEST_F(EventDriveTest, AnErrorInTheDriveIsLoggedEachFrame) {
  EventDrive drive;
  drive.setLoad(true);
  ASSERT_TRUE(run("TRIGGER = {Event_Drive = {drive = function(t) error('drive ' .. t) end}}"));
  drive.drive(7, 1);
  drive.drive(8, 1);
  ASSERT_EQ(messages().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(messages()[i].rfind("[LUA]error occurred when call [luaEventDrive]. bug: ", 0), 0u);
    EXPECT_NE(messages()[i].find("drive " + std::to_string(7 + i) + " !\r\n"), std::string::npos);
  }
  EXPECT_TRUE(drive.resolved());
}

TEST_F(EventDriveTest, TheProcessWideSwitch) {
  EXPECT_FALSE(eventDrive().loaded());
  SetEventDriveLoad(true);
  EXPECT_TRUE(eventDrive().loaded());
  SetEventDriveLoad(false);
  EXPECT_FALSE(eventDrive().loaded());
}

TEST_F(EventDriveTest, TracebackCallsTheScriptsFunction) {
  ASSERT_TRUE(run("traceback = nil"));
  luatraceback();
  EXPECT_EQ(messages(), std::vector<std::string>{"[traceback]: nObjType(0) is not function! \r\n"});
  log_.clear();
  ASSERT_TRUE(run("traceback = function() table.insert(calls, 'trace') end"));
  luatraceback();
  EXPECT_EQ(calls(), "trace");
  EXPECT_TRUE(messages().empty());
  ASSERT_TRUE(run("traceback = function() error('no trace') end"));
  luatraceback();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].rfind("[LUA]error occurred when call luatraceback. bug: ", 0), 0u);
  ASSERT_TRUE(run("traceback = nil"));
}

}  // namespace
}  // namespace zephrin::test
