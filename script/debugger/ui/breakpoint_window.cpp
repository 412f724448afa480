/*
 * Shows the engine's breakpoints as rows and passes the user's clicks back to the engine. A row
 * number is used directly as the index into the engine's breakpoints, so refreshList must keep
 * their order and leave none out. The buttons change only the engine; the rows are drawn again by
 * refreshList, which State::breakpointsChanged posts.
 */
#include "breakpoint_window.h"

#include <cstdio>

namespace orvix::script::debugger::ui {

void BreakpointWindow::create(GtkWidget* owner, BreakEngine& engine, std::function<void()> onClose,
                              std::function<void(const std::string&, int)> openAt) {
  engine_ = &engine;
  openAt_ = std::move(openAt);
  list_.create();
  GtkWidget* window = createWindow("103", "Breakpoints", owner, 300, 180, std::move(onClose));
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
  GtkWidget* removeAll = NamedButton("1008", "Remove all");
  GtkWidget* removeOne = NamedButton("1011", "Remove");
  gtk_box_pack_start(GTK_BOX(buttons), removeOne, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(buttons), removeAll, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), list_.widget(), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  OnClicked(removeAll, [this] { engine_->clearBreakpoints(); });
  OnClicked(removeOne, [this] {
    if (int row = list_.selected(); row >= 0) engine_->removeBreakpoint(static_cast<size_t>(row));
  });
  list_.onActivate([this] {
    int row = list_.selected();
    // Fetched afresh and checked against the row, since the list on screen may be older than the
    // engine's breakpoints.
    auto breakpoints = engine_->breakpoints();
    if (row >= 0 && static_cast<size_t>(row) < breakpoints.size() && openAt_)
      openAt_(breakpoints[static_cast<size_t>(row)].file,
              breakpoints[static_cast<size_t>(row)].line);
  });
  refreshList();
}

void BreakpointWindow::refreshList() {
  list_.clear();
  char text[600];
  for (const Breakpoint& bp : engine_->breakpoints()) {
    std::snprintf(text, sizeof text, "%s { %s Line %d }", bp.enabled ? "O" : " ", bp.file.c_str(),
                  bp.line);
    list_.add(text);
  }
}

}  // namespace orvix::script::debugger::ui
