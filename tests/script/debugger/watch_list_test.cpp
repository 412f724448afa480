// The watch list's edits and persistence, and a variable shown by name
// while stopped.
#include "script_debugger/watch_list.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>

#include "debugger_fixture.h"

namespace orvix::test {
namespace {

using script::debugger::kGo;
using script::debugger::WatchEntry;
using script::debugger::WatchList;

// Watch entries are edited, written to XML and read back with no script running; then variables
// are looked up by name from inside a breakpoint stop. There the front end's handler prints
// through the watch list while the script is held, and returns kGo to let it finish, after which
// the log is examined.
std::vector<std::string> Names(const WatchList& list) {
  std::vector<std::string> names;
  for (const WatchEntry& entry : list.entries()) names.push_back(entry.name);
  return names;
}

TEST(WatchListEdits, EditRemoveSaveAndLoad) {
  WatchList list(BreakEngine::instance());
  EXPECT_TRUE(list.addWatch("a"));
  EXPECT_TRUE(list.addWatch("b"));
  EXPECT_EQ(list.entries()[0].type, -1) << "not evaluated while the script runs";
  // The last argument picks the field, true for the name and false for the value; the result tells
  // whether anything changed.
  EXPECT_FALSE(list.editWatch(0, "a", true)) << "the same name changes nothing";
  EXPECT_FALSE(list.editWatch(0, "", false)) << "the same value text changes nothing";
  EXPECT_TRUE(list.editWatch(0, "7", false));
  EXPECT_EQ(list.entries()[0].value, "7");
  EXPECT_TRUE(list.editWatch(1, "c", true));
  EXPECT_FALSE(list.editWatch(5, "x", true));
  // Two entries exist, so index 2 is one past the end and is refused.
  EXPECT_FALSE(list.removeWatch(2));
  TiXmlElement saved("watch");
  list.saveWatches(saved);
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  saved.Accept(&printer);
  // The value "7" set above is not written: only name and scope are stored.
  EXPECT_STREQ(printer.CStr(),
               "<watch><var name=\"a\" scope=\"0\" /><var name=\"c\" scope=\"0\" /></watch>");
  EXPECT_TRUE(list.removeWatch(0));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c"}));

  TiXmlDocument document;
  document.Parse(
      "<watch><var name='x' scope='108'/><var scope='103'/><other name='y'/><var "
      "name='z'/></watch>");
  ASSERT_FALSE(document.Error());
  WatchList loaded(BreakEngine::instance());
  loaded.loadWatches(*document.RootElement());
  // The var without a name and the element of another kind are skipped, while a missing scope does
  // not keep z out.
  EXPECT_EQ(Names(loaded), (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(loaded.entries()[0].scope, 0) << "a stored scope is not read";
}

using ShowVariable = DebuggerTest;

TEST_F(ShowVariable, LocalThenUpvalueThenGlobal) {
  // The handler needs the front end that is built from it, so it captures this pointer by
  // reference; it must be set before the script can stop.
  TestFrontEnd* self = nullptr;
  TestFrontEnd front([&self](SeenStop&) {
    for (const char* name : {"x", "up", "G", "none"}) self->watches().showVariable(name);
    return int{kGo};
  });
  self = &front;
  BreakEngine::instance().toggleBreakpoint("t.lua", 4);
  BreakEngine::instance().enable(true);
  ASSERT_TRUE(
      Run("G = 'g' local up = 'u'\nlocal function f()\n  local x = 'l'\n  return up\nend\nf()\n"));
  BreakEngine::instance().enable(false);
  ASSERT_EQ(front.stops().size(), 1u);
  const std::vector<std::string> lines = log_.messages();
  const std::vector<std::string> wanted = {
      "name = x\t type = string\t value = l\r\n",
      "name = up\t type = string\t value = u\r\n",
      "name = G\t type = string\t value = g\r\n",
      "name = none\t type = nil\t value = nil\r\n",
  };
  for (const std::string& line : wanted)
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  // Only up gives this line, since x is found as a local and the other lookups carry their own
  // names.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "local var up not found\r\n"), 1);
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "upvalue x not found\r\n"), lines.end())
      << "a local found stops the search";
}

}  // namespace
}  // namespace orvix::test
