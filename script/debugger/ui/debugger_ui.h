#pragma once
// The debugger's windows and the thread they live on. GTK runs on that
// thread alone: it initialises GTK, creates every debugger window and runs
// its own GMainContext; other threads reach the windows only through
// post(). The windows drive the break engine (break_engine.h) as its view.
//
// The source window (source_window.cpp) plugs in through SourcePane and
// CreateSourcePane; every call on a pane comes on the debugger thread.
// DebuggerUi connects the key presses of every debugger window, the pane's
// window included, and offers each to SourcePane::onKey first: the pane
// does not connect its window's key presses itself. It places the pane's
// window (layout) and hides it on close as for the tool windows.
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "script_debugger/break_engine.h"
#include "script_debugger/watch_list.h"

namespace orvix::script::debugger::ui {

class DebuggerUi;

// What the main window, the tool windows and the key dispatch need of the
// source window.
class SourcePane {
 public:
  virtual ~SourcePane() = default;
  // The toplevel window (named "104"); null when it could not be made.
  virtual GtkWidget* window() = 0;
  // Shows path with the caret at the start of the 0-based line index; for
  // a file not shown now, index 0 means the first line visible when that
  // file was last left. An empty path keeps the shown file. Shows the
  // window too.
  virtual void open(const std::string& path, int index) = 0;
  // The engine's stop or breakpoints changed: draw the gutter again.
  virtual void repaintGutter() = 0;
  virtual void reload() = 0;               // main window button 1006, F4
  virtual void compile(bool execute) = 0;  // 1026 (true) and 1027 (false)
  // Searches forward from the caret; true when found (and selected).
  virtual bool findNext(const std::string& text) = 0;
  // The word at the caret, empty when there is none.
  virtual std::string wordAtCaret() = 0;
  // Offered every key press of every debugger window first; true when
  // taken.
  virtual bool onKey(const GdkEventKey& event) = 0;
};

// Made on the debugger thread once, after the main window.
std::unique_ptr<SourcePane> CreateSourcePane(DebuggerUi& ui);

// At start-up, instead of InstallScriptDebugger: installs the engine and
// makes these windows its front end; "EnableDebug"(true) then opens them
// (or, with no display, logs an Error line and leaves the debugger off).
void InstallDebuggerWindows();

class DebuggerUi {
 public:
  static DebuggerUi& instance();

  // Starts the debugger thread and waits until GTK is up; false (with an
  // Error line) when there is no display. Safe to call again. The windows
  // are made on the thread before anything posted to it runs.
  bool start();
  bool started() const;
  // Detaches from the engine (a stopped script goes on), closes the
  // windows and ends the thread; the debugger does not start again. Runs
  // at process exit by itself.
  void stop();
  // Runs fn on the debugger thread (at once when already on it).
  void post(std::function<void()> fn);
  // Runs fn on the debugger thread and waits for it; never call from the
  // script thread while it holds a stop.
  void run(const std::function<void()>& fn);
  bool onUiThread() const;

  BreakEngine& engine() { return BreakEngine::instance(); }
  WatchList& watches();

  // The debugger thread's side, for the source window.
  GtkWidget* mainWindow() const;
  // SourcePane::open (0-based line index); nothing without a pane, or for
  // a file outside the installation folder (an Error line names it).
  void showSource(const std::string& path, int index);
  SourcePane* source() const;
  // The find window (template 110): mode 0 line, 1 find, 2 function.
  void showFind(int mode);
  // The source's function lines (text -> 0-based line index).
  void setFunctions(const std::map<std::string, int>& functions);
  // Alt+W: prints the local, upvalue or global of that name to the log.
  void showVariable(const std::string& name);
  void showHelp();  // F1
  void updateToggleButtons();
  // Ends the game process at once (main window button 1018, Shift+F5).
  [[noreturn]] void terminateGame();

  struct State;  // the windows and the engine view (ui_state.h)
  State& state() { return *state_; }

 private:
  DebuggerUi();
  ~DebuggerUi();
  std::unique_ptr<State> state_;
};

}  // namespace orvix::script::debugger::ui
