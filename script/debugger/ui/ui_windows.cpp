// The debugger thread's windows: made once, shown and hidden together,
// placed around the main window, and the keys every one of them takes.
#include "ui_state.h"
#include "window_layout.h"

namespace orvix::script::debugger::ui {
namespace {

// A true result ends GTK's handling of the key; false lets the window pass it on to the focused
// control.
gboolean keyPressed(GtkWidget* window, GdkEventKey* event, gpointer state) {
  return static_cast<DebuggerUi::State*>(state)->onKey(window, *event);
}

// The source pane's window is handled as a plain GtkWidget, not a ToolWindow, so it needs its own
// close handler. TRUE keeps GTK from destroying the window.
gboolean hideSource(GtkWidget* window, GdkEvent*, gpointer state) {
  gtk_widget_hide(window);
  static_cast<DebuggerUi::State*>(state)->main.updateToggleButtons();
  return TRUE;
}

}  // namespace

// Order matters here: main comes first because the other windows take it as owner, and the source
// pane precedes the find window, which prefers to belong to it. The log window exists before the
// appender can feed it.
void DebuggerUi::State::createWindows() {
  BreakEngine& engine = BreakEngine::instance();
  auto toggles = [this] { main.updateToggleButtons(); };
  auto openAt = [this](const std::string& file, int line) {
    ui.showSource(file, line > 0 ? line - 1 : 0);
  };
  MainWindow::Actions actions;
  actions.reload = [this] {
    // The buttons are wired before the pane is made below, and destroyWindows drops it again, so
    // each action tests source when it runs.
    if (source) source->reload();
  };
  actions.compile = [this] {
    if (source) source->compile(false);
  };
  actions.execute = [this] {
    if (source) source->compile(true);
  };
  actions.help = [this] { ui.showHelp(); };
  actions.terminate = [this] { ui.terminateGame(); };
  actions.showWindow = [this](int id, bool show) {
    if (id == 1014) {
      if (!source || !source->window()) return false;
      show ? gtk_widget_show_all(source->window()) : gtk_widget_hide(source->window());
      return true;
    }
    ToolWindow* window = toggled(id);
    // False tells the caller that nothing was switched, for an unknown id as well as for a window
    // not yet created.
    if (!window || !window->window()) return false;
    window->show(show);
    return true;
  };
  actions.windowVisible = [this](int id) { return windowVisible(id); };
  actions.close = [this] { closeDebugger(); };
  main.create(engine, std::move(actions));
  files.create(main.window(), toggles, [this](const std::string& name) { ui.showSource(name, 0); });
  source = CreateSourcePane(ui);
  // Both the pane and its window may be absent; the code below then goes on without them.
  GtkWidget* sourceWindow = source ? source->window() : nullptr;
  if (sourceWindow) {
    gtk_window_set_transient_for(GTK_WINDOW(sourceWindow), GTK_WINDOW(main.window()));
    g_signal_connect(sourceWindow, "delete-event", G_CALLBACK(hideSource), this);
  }
  breakpoints.create(main.window(), engine, toggles, openAt);
  callStack.create(main.window(), engine, toggles, openAt);
  // The save callback first copies the watches into the XML element, then writes the document; the
  // other way round the file would keep the old list.
  watch.create(main.window(), engine, watches, toggles, [this] {
    watches.saveWatches(workspace.watchElement());
    workspace.save();
  });
  log.create(main.window(), toggles);
  // The find window gets a function instead of a pointer, so it sees null once the pane has been
  // reset.
  find.create(
      sourceWindow ? sourceWindow : main.window(), [this] { return source.get(); },
      [this](int index) { ui.showSource("", index); });
  for (GtkWidget* window : {main.window(), files.window(), sourceWindow, breakpoints.window(),
                            callStack.window(), watch.window(), log.window(), find.window()})
    if (window) g_signal_connect(window, "key-press-event", G_CALLBACK(keyPressed), this);

  // From now on every log line of the process reaches the log window too.
  // (Queued even on this thread: the appender runs under the logger's lock.)
  appender = std::make_unique<AppenderDlgLog>(log, [this] { later([this] { log.flush(); }); });
  kernel::LOGGER::instance().addAppender(appender.get(), 31, nullptr);
  layout();
  showAll(true);
  loadWorkspace(Workspace::DefaultPath());
}

void DebuggerUi::State::destroyWindows() {
  // The logger holds a raw pointer to the appender, so it has to let go before the State that owns
  // the object ends.
  if (appender) kernel::LOGGER::instance().removeAppender(appender.get());
  if (help) gtk_widget_destroy(help);
  source.reset();
}

void DebuggerUi::State::showAll(bool on) {
  for (ToolWindow* window :
       std::initializer_list<ToolWindow*>{&main, &files, &breakpoints, &callStack, &watch, &log})
    window->show(on);
  if (source && source->window())
    on ? gtk_widget_show_all(source->window()) : gtk_widget_hide(source->window());
  // Comes last, when every window has its new visibility.
  main.updateToggleButtons();
}

void DebuggerUi::State::layout() {
  ApplyLayout({main.window(), source ? source->window() : nullptr, files.window(), watch.window(),
               callStack.window(), breakpoints.window(), log.window()});
}

void DebuggerUi::State::loadWorkspace(const std::string& path) {
  // load() rebuilds the document, so the watch and breakpoint elements are fetched only after it;
  // references taken earlier would point at deleted nodes.
  workspace.load(path);
  // Removes the first entry until removeWatch reports false, so watches of a workspace loaded
  // before do not mix with the new ones.
  while (watches.removeWatch(0)) {
  }
  watches.loadWatches(workspace.watchElement());
  // The window shows copies of the entries and has to be refilled after the list changes.
  watch.showEntries();
  BreakEngine::instance().loadBreakpoints(workspace.bpElement());
}

bool DebuggerUi::State::onKey(GtkWidget* window, const GdkEventKey& event) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  // The source pane is asked first, then the file list, then the find window; the first to take
  // the key ends the search.
  if (source && source->onKey(event)) return true;
  return files.onKey(event, focus) || find.onKey(event, focus);
}

// Maps a window's id to its object. 1014, the source window, is absent because callers handle it
// through its GtkWidget.
ToolWindow* DebuggerUi::State::toggled(int id) {
  switch (id) {
    case 1013: return &files;
    case 1015: return &breakpoints;
    case 1022: return &watch;
    case 1023: return &callStack;
    case 1024: return &log;
    default: return nullptr;
  }
}

bool DebuggerUi::State::windowVisible(int id) {
  if (id == 1014) return source && source->window() && gtk_widget_get_visible(source->window());
  ToolWindow* window = toggled(id);
  return window && window->visible();
}

void DebuggerUi::State::closeDebugger() {
  // The hook goes first, then whatever waits at a stop or for a break goes
  // on: released before, a script could stop again at its next breakpoint,
  // or finish, before the debugger was off.
  BreakEngine& engine = BreakEngine::instance();
  engine.enable(false);
  engine.command(kGo);
  showAll(false);
}

}  // namespace orvix::script::debugger::ui
