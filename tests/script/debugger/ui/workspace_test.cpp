// The workspace file keeps the watches and breakpoints between runs, and
// whatever else it holds.
#include <gtest/gtest.h>

#include <cstdio>

#include "ui_fixture.h"

namespace orvix::test {
namespace {

using WorkspaceTest = DebuggerWindowsTest;

// Replaces the whole file. The return type has to be void for ASSERT_NE, which on failure leaves
// this function but not the test that called it.
void WriteFile(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

TEST_F(WorkspaceTest, FirstWatchCreatesTheFileAndARestartReadsItBack) {
  const std::string path = dui::Workspace::DefaultPath();
  EXPECT_EQ(path.substr(path.size() - std::string(".workspace").size()), ".workspace");
  OnUi([&] {
    // With no watches yet, row 0 is the new-entry row, and x 5 lies in its name column.
    state().watch.clickCell(5, 0);
    gtk_entry_set_text(GTK_ENTRY(state().watch.editor()), "score");
    GdkEventKey enter{};
    enter.type = GDK_KEY_PRESS;
    enter.keyval = GDK_KEY_Return;
    state().watch.onEditorKey(enter);
  });
  EXPECT_EQ(ReadFile(path),
            "<root>\n    <watch>\n        <var name=\"score\" scope=\"0\" />\n    </watch>\n    "
            "<bp />\n</root>\n");
  engine().toggleBreakpoint("/scripts/a.lua", 12);
  // The breakpoint is set from the test's thread and the file is written on the debugger's, so an
  // empty pass lets that write finish before the file is read.
  OnUi([] {});
  EXPECT_NE(ReadFile(path).find("<bp file=\"/scripts/a.lua\" line=\"12\" />"), std::string::npos);

  // A new run: another list and no breakpoints until the file is read.
  OnUi([&] {
    // removeWatch returns false once the list is empty, which ends the loop. Clearing and loading
    // share one pass, so a write posted to the loop in between could not run before the file is
    // read.
    while (ui().watches().removeWatch(0)) {
    }
    TiXmlElement empty("bp");
    engine().loadBreakpoints(empty);
    state().loadWorkspace(path);
    ASSERT_EQ(ui().watches().entries().size(), 1u);
    EXPECT_EQ(ui().watches().entries()[0].name, "score");
    ASSERT_EQ(engine().breakpoints().size(), 1u);
    EXPECT_EQ(engine().breakpoints()[0].line, 12);
    EXPECT_EQ(Rows(state().breakpoints.list()),
              (std::vector<std::string>{"O { /scripts/a.lua Line 12 }"}));
  });
}

// In the first case the root, its attribute and the notes stay, the existing bp element is filled
// in place and the missing watch element is added at the end. Text that does not parse gives a new
// document, with watch ahead of bp.
TEST_F(WorkspaceTest, ForeignRootAndElementsAreWrittenBack) {
  const std::string path = dui::Workspace::DefaultPath();
  const struct {
    const char* what;
    std::string text;
    std::string written;
  } cases[] = {
      {"another root with more", "<project tool=\"x\"><notes>keep</notes><bp/></project>",
       "<project tool=\"x\">\n    <notes>keep</notes>\n    <bp>\n        <bp file=\"b.lua\" "
       "line=\"3\" />\n"
       "    </bp>\n    <watch />\n</project>\n"},
      {"broken text", "<root><bp>",
       "<root>\n    <watch />\n    <bp>\n        <bp file=\"b.lua\" line=\"3\" />\n"
       "    </bp>\n</root>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.text);
    OnUi([&] { state().loadWorkspace(path); });
    EXPECT_EQ(ReadFile(path), c.text) << "loading writes nothing";
    engine().toggleBreakpoint("b.lua", 3);
    OnUi([] {});
    EXPECT_EQ(ReadFile(path), c.written);
    // The next case must start without this breakpoint, so that its toggle sets one again. The
    // pass after it lets the write finish before WriteFile puts down the next text.
    engine().clearBreakpoints();
    OnUi([] {});
  }
}

}  // namespace
}  // namespace orvix::test
