// The engine's calls to its front end, handed to the debugger thread.
#include "ui_state.h"

namespace orvix::script::debugger::ui {

// Only turning on starts the thread, and start() returns once GTK is up or has failed. Turning off
// before any start does nothing, as post() drops the call.
void DebuggerUi::State::showWindows(bool on) {
  if (on && !ui.start()) {
    BreakEngine::instance().enable(false);  // the game goes on without the debugger
    return;
  }
  ui.post([this, on] { showAll(on); });
}

void DebuggerUi::State::bringForward() {
  ui.post([this] {
    if (main.window()) gtk_window_present(GTK_WINDOW(main.window()));
  });
}

void DebuggerUi::State::openSource(const std::string& file, int line) {
  ui.showSource(file, line > 0 ? line - 1 : 0);
}

void DebuggerUi::State::repaintGutter() {
  ui.post([this] {
    if (source) source->repaintGutter();
    callStack.redraw();
  });
}

void DebuggerUi::State::updateRunButtons() {
  ui.post([this] {
    main.updateRunButtons();
    callStack.redraw();
  });
}

void DebuggerUi::State::refreshWatches(int level) {
  // The values are read on the calling thread, before the post, so the window draws the new ones.
  watches.refresh(level);
  ui.post([this] { watch.showEntries(); });
}

void DebuggerUi::State::breakpointsChanged(bool save) {
  ui.post([this, save] {
    breakpoints.refreshList();
    if (source) source->repaintGutter();
    if (!save) return;
    // The workspace element is filled before save() writes it out. Without save, only the list and
    // the gutter are redrawn.
    BreakEngine::instance().saveBreakpoints(workspace.bpElement());
    workspace.save();
  });
}

}  // namespace orvix::script::debugger::ui
