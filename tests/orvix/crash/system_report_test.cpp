// The system report on this machine: its parts from Linux's own sources,
// and the OpenGL renderer of the display that glxinfo names.
#include "orvix/crash/system_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "crash_support.h"
#include "support/cannot_run.h"
#include "support/x_display_server.h"

namespace {

// Returns the first match, or an empty string if there is none. getline removes only the \n, so a
// line that ended in \r\n keeps its \r.
std::string lineStartingWith(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, start.size(), start) == 0) return line;
  return "";
}

TEST(SystemReport, NamesTheOpenGLRendererOfTheDisplay) {
  if (!orvix::test::programOnPath("glxinfo"))
    ORVIX_TEST_CANNOT_RUN("glxinfo is missing (mesa-utils)");
  orvix::test::XDisplayServer display;
  std::string error;
  // The display has to be running before the report is made, since the renderer is asked of it.
  ASSERT_TRUE(display.start(&error)) << error;

  const std::string text = orvix::crash::SystemReportText(20000);
  EXPECT_NE(lineStartingWith(text, "Kernel: Linux"), "") << text;
  EXPECT_NE(lineStartingWith(text, "Processors: "), "") << text;
  // "OpenGL renderer: <renderer> (<version>)\r"
  const std::string renderer = lineStartingWith(text, "OpenGL renderer: ");
  // The shortest good line has one character each for renderer and version. Stopping here also
  // protects the next check: on an empty line size() - 2 would wrap around and substr would throw.
  ASSERT_GE(renderer.size(), std::string("OpenGL renderer: x (y)\r").size()) << text;
  EXPECT_EQ(renderer.substr(renderer.size() - 2), ")\r") << renderer;
  for (const char* fallback :
       {"no display", "glxinfo not available", "glxinfo timed out", "unknown"})
    EXPECT_EQ(renderer.find(fallback), std::string::npos) << renderer;
}

}  // namespace
