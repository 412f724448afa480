/*
 * Lists the captured frames and switches the engine's shown position to the one activated. Row
 * numbers equal frame indexes, so redraw adds a row for each frame in order.
 */
#include "call_stack_window.h"

#include "orvix/kernel/codepage.h"
#include "source_text.h"

namespace orvix::script::debugger::ui {

void CallStackWindow::create(GtkWidget* owner, BreakEngine& engine, std::function<void()> onClose,
                             std::function<void(const std::string&, int)> openAt) {
  engine_ = &engine;
  openAt_ = std::move(openAt);
  list_.create();
  GtkWidget* window = createWindow("106", "Call stack", owner, 360, 180, std::move(onClose));
  gtk_container_add(GTK_CONTAINER(window), list_.widget());
  list_.onActivate([this] { onFrameActivated(); });
  redraw();
}

void CallStackWindow::redraw() {
  int version = 0;
  std::vector<CallFrame> frames = engine_->callStack(&version);
  // Several engine events lead here; an unchanged version keeps the rows and the user's selection.
  // The initial -1 differs from the version of a first capture counted from 0.
  if (version == shownVersion_) return;
  shownVersion_ = version;
  list_.clear();
  for (const CallFrame& frame : frames) {
    std::string text = frame.what + ": " + frame.namewhat + " " + frame.name + "() {" +
                       frame.source + " Line " + std::to_string(frame.line) + "}";
    list_.add(ShownText(text, kernel::GetInternalCodePage()), frame.callIndex);
  }
  list_.select(0);
}

void CallStackWindow::onFrameActivated() {
  int row = list_.selected();
  std::vector<CallFrame> frames = engine_->callStack();
  // The frames may have changed since the rows were drawn.
  if (row < 0 || static_cast<size_t>(row) >= frames.size()) return;
  const CallFrame& frame = frames[static_cast<size_t>(row)];
  if (openAt_) openAt_(frame.source, frame.line);
  engine_->setPosition(engine_->pausedState(), frame.source.c_str(), frame.line, frame.callIndex,
                       false);
}

}  // namespace orvix::script::debugger::ui
