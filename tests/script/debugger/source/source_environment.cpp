// The debugger joins the runtime before any test makes the manager; the X
// display and the GTK thread start once for the program.
#include <gtest/gtest.h>

#include "gtk_thread.h"
#include "script_debugger/debugger_install.h"
#include "support/x_display_server.h"

// Caches that GTK, GLib, fontconfig and the X libraries keep for the
// program's life.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\nleak:libfontconfig.so\nleak:libX11.so\nleak:libpango\nleak:libcairo."
         "so\n"
         "leak:libgtksourceview-4.so\nleak:libharfbuzz.so\nleak:libdbus-1.so\n";
}

namespace {

class DebuggerUiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    orvix::script::debugger::InstallScriptDebugger();
    std::string error;
    ASSERT_TRUE(server_.start(&error)) << error;
    ASSERT_TRUE(orvix::test::GtkThread::instance().start()) << "GTK cannot open the display";
  }
  void TearDown() override {
    orvix::test::GtkThread::instance().stop();
    server_.stop();
  }

 private:
  orvix::test::XDisplayServer server_;
};

[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new DebuggerUiEnvironment);

}  // namespace
