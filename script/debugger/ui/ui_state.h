#pragma once
// The debugger thread's own data: the windows, the workspace, the log
// appender, and the engine view that hands the engine's calls to the
// windows. Internal to the debugger's windows (and their tests).
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "breakpoint_window.h"
#include "call_stack_window.h"
#include "debugger_ui.h"
#include "file_list_window.h"
#include "find_window.h"
#include "log_window.h"
#include "main_window.h"
#include "watch_window.h"
#include "workspace.h"

namespace orvix::script::debugger::ui {

struct DebuggerUi::State : DebuggerView {
  explicit State(DebuggerUi& owner) : ui(owner), watches(BreakEngine::instance()) {}

  // DebuggerView: each call may come from any thread and goes on to the
  // debugger thread, but the watch refresh, which evaluates at once.
  void showWindows(bool on) override;
  void bringForward() override;
  void openSource(const std::string& file, int line) override;
  void repaintGutter() override;
  void updateRunButtons() override;
  void refreshWatches(int level) override;
  void breakpointsChanged(bool save) override;

  // Queues fn on the debugger thread's loop, also from that thread.
  void later(std::function<void()> fn);

  // Debugger thread.
  void threadMain();
  void createWindows();
  void showAll(bool on);
  void layout();
  void loadWorkspace(const std::string& path);
  void saveWorkspace();
  bool onKey(GtkWidget* window, const GdkEventKey& event);
  ToolWindow* toggled(int id);
  bool windowVisible(int id);
  void closeDebugger();
  void destroyWindows();

  DebuggerUi& ui;
  WatchList watches;

  enum class Phase { kIdle, kStarting, kRunning, kFailed, kStopped };
  std::mutex phaseLock;
  std::condition_variable phaseChanged;
  Phase phase = Phase::kIdle;
  std::thread thread;
  std::thread requestPump;  // takes the engine's stop requests
  std::atomic<std::thread::id> uiThread{};
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;

  MainWindow main;
  FileListWindow files;
  std::unique_ptr<SourcePane> source;
  BreakpointWindow breakpoints;
  CallStackWindow callStack;
  WatchWindow watch;
  LogWindow log;
  FindWindow find;
  GtkWidget* help = nullptr;  // the help message while it is open
  Workspace workspace;
  std::unique_ptr<AppenderDlgLog> appender;
};

}  // namespace orvix::script::debugger::ui
