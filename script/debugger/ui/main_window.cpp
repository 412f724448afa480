#include "main_window.h"

#include <string>

#include "platform/paths.h"

namespace orvix::script::debugger::ui {
namespace {

constexpr int kFirstId = 1006;

struct ToggleLabel {
  int id;
  const char* label;
};
constexpr ToggleLabel kToggles[] = {{1013, "Files"}, {1014, "Source"},     {1015, "Breakpoints"},
                                    {1022, "Watch"}, {1023, "Call stack"}, {1024, "Log"}};

void toggled(GtkToggleButton* button, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  window->toggleWindow(std::stoi(gtk_widget_get_name(GTK_WIDGET(button))));
}

}  // namespace

void MainWindow::addButton(GtkWidget* grid, int id, const char* label, int column, int row,
                           std::function<void()> fn) {
  GtkWidget* button = NamedButton(std::to_string(id).c_str(), label);
  controls_[id - kFirstId] = button;
  gtk_grid_attach(GTK_GRID(grid), button, column, row, 1, 1);
  OnClicked(button, std::move(fn));
}

void MainWindow::create(BreakEngine& engine, Actions actions) {
  engine_ = &engine;
  actions_ = std::move(actions);
  std::string title = "LuaDebug -- " + platform::programPath().substr(0, 260);
  // Closing the panel switches the debugger off.
  GtkWidget* window = createWindow("105", title.c_str(), nullptr, 560, 90, [this] {
    if (actions_.close) actions_.close();
  });
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), FALSE);
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_column_spacing(GTK_GRID(grid), 2);
  gtk_grid_set_row_spacing(GTK_GRID(grid), 2);
  addButton(grid, 1016, "Break", 0, 0, [this] { engine_->command(kBreak); });
  addButton(grid, 1017, "Go", 1, 0, [this] { engine_->command(kGo); });
  addButton(grid, 1020, "Step", 2, 0, [this] { engine_->command(kStep); });
  addButton(grid, 1019, "Step in", 3, 0, [this] { engine_->command(kStepIn); });
  addButton(grid, 1021, "Step out", 4, 0, [this] { engine_->command(kStepOut); });
  addButton(grid, 1006, "Reload", 5, 0, [this] {
    if (actions_.reload) actions_.reload();
  });
  addButton(grid, 1027, "Compile", 6, 0, [this] {
    if (actions_.compile) actions_.compile();
  });
  addButton(grid, 1026, "Execute", 7, 0, [this] {
    if (actions_.execute) actions_.execute();
  });
  addButton(grid, 1025, "Help", 8, 0, [this] {
    if (actions_.help) actions_.help();
  });
  addButton(grid, 1018, "End game", 9, 0, [this] {
    if (actions_.terminate) actions_.terminate();
  });
  int column = 0;
  for (const ToggleLabel& toggle : kToggles) {
    GtkWidget* check = NamedCheck(std::to_string(toggle.id).c_str(), toggle.label);
    controls_[toggle.id - kFirstId] = check;
    gtk_grid_attach(GTK_GRID(grid), check, column++, 1, 1, 1);
    g_signal_connect(check, "toggled", G_CALLBACK(toggled), this);
  }
  gtk_container_add(GTK_CONTAINER(window), grid);
  updateRunButtons();
}

GtkWidget* MainWindow::control(int id) const {
  return id >= kFirstId && id < kFirstId + static_cast<int>(std::size(controls_))
             ? controls_[id - kFirstId]
             : nullptr;
}

void MainWindow::updateRunButtons() {
  if (!window()) return;
  bool paused = engine_->paused();
  bool running = !paused && engine_->stepMode() != kBreak;
  gtk_widget_set_sensitive(control(1016), running);
  gtk_widget_set_sensitive(control(1017), !running);
  for (int id : {1019, 1020, 1021}) gtk_widget_set_sensitive(control(id), paused);
}

void MainWindow::updateToggleButtons() {
  if (!window()) return;
  updating_ = true;
  for (int id : kToggleIds) {
    bool shown = actions_.windowVisible && actions_.windowVisible(id);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control(id)), shown);
  }
  updating_ = false;
}

void MainWindow::toggleWindow(int id) {
  if (updating_ || !control(id) || !actions_.windowVisible || !actions_.showWindow) return;
  bool show = !actions_.windowVisible(id);
  actions_.showWindow(id, show);
  updating_ = true;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control(id)), show);
  updating_ = false;
}

}  // namespace orvix::script::debugger::ui
