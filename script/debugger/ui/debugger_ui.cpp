/*
 * Runs the GTK loop on its own thread and carries work to it from other threads. start() launches
 * the thread and waits on the phase until threadMain reports success or failure; a second thread,
 * the request pump, forwards the engine's break requests as posted work. post() and run() queue
 * functions on the loop while gAccepting is set and drop them otherwise. stop() ends the pump
 * first, then the loop, and is final.
 */
#include "debugger_ui.h"

#include <unistd.h>

#include <cstdlib>
#include <future>

#include "input_checks.h"
#include "orvix/kernel/logger.h"
#include "script_debugger/debugger_install.h"
#include "ui_state.h"

namespace orvix::script::debugger::ui {
namespace {

using kernel::LogError;

// Removing the source after one call also destroys it, which makes GLib call dropFunction.
gboolean runOnce(gpointer fn) {
  (*static_cast<std::function<void()>*>(fn))();
  return G_SOURCE_REMOVE;
}

void dropFunction(gpointer fn) { delete static_cast<std::function<void()>*>(fn); }

// Queues fn on the context's loop, never running it at once.
void queueOn(GMainContext* context, std::function<void()> fn) {
  GSource* source = g_idle_source_new();
  // Idle sources start at a low priority, where a steady flow of events could hold posted work
  // back. At the default priority it takes its turn with them.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  // The source owns the heap copy of fn; dropFunction frees it with the source, whether or not it
  // ran.
  g_source_set_callback(source, runOnce, new std::function<void()>(std::move(fn)), dropFunction);
  g_source_attach(source, context);
  // The context holds its own reference from the attach on.
  g_source_unref(source);
}

void stopAtExit() { DebuggerUi::instance().stop(); }

std::atomic<bool> gAccepting{false};  // the loop takes posted work

}  // namespace

// Starts no thread yet: the state is only attached as the engine's view, and showWindows calls
// start() when the windows are first wanted.
void InstallDebuggerWindows() {
  InstallScriptDebugger();
  BreakEngine::instance().attach(&DebuggerUi::instance().state());
}

DebuggerUi& DebuggerUi::instance() {
  // Never destroyed: the thread may outlive every other static.
  static DebuggerUi* ui = new DebuggerUi;
  return *ui;
}

// Constructor and destructor are defined here because the unique_ptr needs the full State, which
// the header only declares.
DebuggerUi::DebuggerUi() : state_(std::make_unique<State>(*this)) {}
DebuggerUi::~DebuggerUi() = default;

bool DebuggerUi::start() {
  State& s = *state_;
  std::unique_lock lock(s.phaseLock);
  // A concurrent start is waited for, so both callers get the outcome of the same attempt.
  s.phaseChanged.wait(lock, [&] { return s.phase != State::Phase::kStarting; });
  if (s.phase == State::Phase::kRunning) return true;
  if (s.phase == State::Phase::kStopped) return false;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    s.phase = State::Phase::kFailed;
    lock.unlock();
    LogError("[ScriptDebugger] cannot open the debugger's windows: there is no display.\r\n");
    return false;
  }
  if (s.thread.joinable()) s.thread.join();  // an earlier start that failed
  s.phase = State::Phase::kStarting;
  s.thread = std::thread([&s] { s.threadMain(); });
  // The wait releases phaseLock, which threadMain needs to set the phase.
  s.phaseChanged.wait(lock, [&] { return s.phase != State::Phase::kStarting; });
  if (s.phase != State::Phase::kRunning) {
    lock.unlock();
    s.thread.join();
    LogError("[ScriptDebugger] cannot open the debugger's windows: the display does not open.\r\n");
    return false;
  }
  // Requests are taken on this thread but carried out on the debugger thread, one posted call
  // each. The loop ends when nextRequest returns false.
  s.requestPump = std::thread([this] {
    BreakRequest request;
    while (engine().nextRequest(request))
      post([request] { BreakEngine::instance().setPosition(request); });
  });
  // A static initialiser runs once, so repeated calls register the exit handler a single time.
  static const bool atExit = (std::atexit(stopAtExit), true);
  (void)atExit;
  return true;
}

bool DebuggerUi::started() const {
  std::lock_guard lock(state_->phaseLock);
  return state_->phase == State::Phase::kRunning;
}

void DebuggerUi::stop() {
  State& s = *state_;
  {
    std::unique_lock lock(s.phaseLock);
    s.phaseChanged.wait(lock, [&] { return s.phase != State::Phase::kStarting; });
    bool running = s.phase == State::Phase::kRunning;
    // Set even when nothing was running, so a later start() is refused.
    s.phase = State::Phase::kStopped;
    if (!running) return;
  }
  if (onUiThread()) return;  // the loop cannot wait for itself
  engine().attach(nullptr);  // a stopped script goes on, the pump ends
  // The joins come after phaseLock is released, since start() and started() take it on whatever
  // thread calls them.
  if (s.requestPump.joinable()) s.requestPump.join();
  g_main_loop_quit(s.loop);
  s.thread.join();
}

void DebuggerUi::post(std::function<void()> fn) {
  if (onUiThread()) {
    fn();
    return;
  }
  if (gAccepting) queueOn(state_->context, std::move(fn));
}

// Unlike post(), this queues even on the debugger thread, so fn runs only after the current
// handler has returned.
void DebuggerUi::State::later(std::function<void()> fn) {
  if (gAccepting) queueOn(context, std::move(fn));
}

void DebuggerUi::run(const std::function<void()>& fn) {
  if (onUiThread()) {
    fn();
    return;
  }
  if (!gAccepting) return;
  std::promise<void> done;
  // fn and done are captured by reference, which works because this frame stays until the wait
  // returns. When the loop takes no work, run() returns above without calling fn.
  queueOn(state_->context, [&] {
    fn();
    done.set_value();
  });
  done.get_future().wait();
}

bool DebuggerUi::onUiThread() const {
  return state_->uiThread.load() == std::this_thread::get_id();
}

WatchList& DebuggerUi::watches() { return state_->watches; }

GtkWidget* DebuggerUi::mainWindow() const { return state_->main.window(); }

SourcePane* DebuggerUi::source() const { return state_->source.get(); }

void DebuggerUi::showSource(const std::string& path, int index) {
  // Checked on the calling thread before anything is posted. An empty path skips the check because
  // it stands for the file already shown.
  if (!path.empty() && !CheckSourcePath(path)) return;
  post([this, path, index] {
    if (state_->source) state_->source->open(path, index);
  });
}

void DebuggerUi::showFind(int mode) {
  post([this, mode] { state_->find.show(mode); });
}

void DebuggerUi::setFunctions(const std::map<std::string, int>& functions) {
  post([this, functions] { state_->find.setFunctions(functions); });
}

void DebuggerUi::showVariable(const std::string& name) {
  post([this, name] { state_->watch.showVariable(name); });
}

void DebuggerUi::updateToggleButtons() {
  post([this] { state_->main.updateToggleButtons(); });
}

void DebuggerUi::showHelp() {
  post([this] {
    State& s = *state_;
    // One help dialog at a time. Destroying the old one sets s.help to null through the "destroy"
    // handler connected below, and so does closing it by any other way.
    if (s.help) gtk_widget_destroy(s.help);
    s.help = gtk_message_dialog_new(
        GTK_WINDOW(s.main.window()), GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_OTHER,
        GTK_BUTTONS_OK, "%s",
        "                    --- HELP ---\n\nF1:Show this help;\n"
        "--------------------------------------------------------\n"
        "Shift+Alt+O: Choose source in filelist;\nF3: Find next;\nCtrl+F: Find;\nCtrl+G: Goto "
        "line;\n"
        "Alt+M: Goto function in current source;\nF4: Refresh current source file;\n"
        "Shift+F5: Terminate current debugging process.\n"
        "--------------------------------------------------------\n"
        "Ctrl+F7: Compile current source;\nF7: Execute current source;\n"
        "--------------------------------------------------------\n"
        "F9: Switch break point;\nF5: Resume(in debug mode);\nF10: Step(in debug mode);\n"
        "F11: StepIn(in debug mode);\nF12: SetpOut(in debug mode);\nAlt+W: Add current variant to "
        "watch.\n"
        "--------------------------------------------------------\n");
    gtk_window_set_title(GTK_WINDOW(s.help), "LuaDebug");
    g_signal_connect(s.help, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    g_signal_connect(s.help, "destroy", G_CALLBACK(gtk_widget_destroyed), &s.help);
    gtk_widget_show(s.help);
  });
}

// _exit skips the exit handlers, so stop() does not run and nothing waits for the debugger thread,
// which may be the caller.
void DebuggerUi::terminateGame() { _exit(-1); }

void DebuggerUi::State::threadMain() {
  // Set first, so that post() and run() called while the windows are being created execute at
  // once.
  uiThread = std::this_thread::get_id();
  context = g_main_context_default();
  // Owning the context ties its dispatching to this thread. gtk_init_check returns false where
  // gtk_init would end the process.
  bool ok = g_main_context_acquire(context) && gtk_init_check(nullptr, nullptr);
  if (ok) {
    loop = g_main_loop_new(context, FALSE);
    // Set after the context and before the phase: whoever sees it true can use the context, and a
    // caller back from start() can post at once.
    gAccepting = true;
  }
  {
    std::lock_guard lock(phaseLock);
    phase = ok ? Phase::kRunning : Phase::kFailed;
  }
  phaseChanged.notify_all();
  if (!ok) {
    g_main_context_release(context);
    uiThread = std::thread::id{};
    return;
  }
  // Posted work waits in the loop until the windows exist.
  createWindows();
  g_main_loop_run(loop);
  // Work posted before the end still runs (whoever waits for it goes on),
  // then the windows go.
  gAccepting = false;
  while (g_main_context_iteration(context, FALSE)) {
  }
  destroyWindows();
  // Destroying windows can queue further work; it is run before the loop goes.
  while (g_main_context_iteration(context, FALSE)) {
  }
  g_main_loop_unref(loop);
  loop = nullptr;
  g_main_context_release(context);
}

}  // namespace orvix::script::debugger::ui
