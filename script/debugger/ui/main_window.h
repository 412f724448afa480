#pragma once
// The main window (template 105), the debugger's control panel: the run
// buttons (break, go, step, step in, step out), the check boxes that show
// and hide the other windows, reload, compile, execute, help and the
// button that ends the game at once.
#include <array>
#include <functional>

#include "script_debugger/break_engine.h"
#include "tool_window.h"

namespace orvix::script::debugger::ui {

class MainWindow : public ToolWindow {
 public:
  // What the buttons do beyond the engine's commands.
  struct Actions {
    std::function<void()> reload, compile, execute, help, terminate;
    // Shows or hides the window behind check box id; true when it exists.
    std::function<bool(int id, bool show)> showWindow;
    std::function<bool(int id)> windowVisible;
    std::function<void()> close;
  };

  void create(BreakEngine& engine, Actions actions);
  // Break is enabled while the script runs and no break waits; go the
  // other way round; the steps only while stopped.
  void updateRunButtons();
  // Each check box says whether its window is shown.
  void updateToggleButtons();
  void toggleWindow(int id);
  GtkWidget* control(int id) const;

  static constexpr std::array<int, 6> kToggleIds{1013, 1014, 1015, 1022, 1023, 1024};

 private:
  void addButton(GtkWidget* grid, int id, const char* label, int column, int row,
                 std::function<void()> fn);

  BreakEngine* engine_ = nullptr;
  Actions actions_;
  GtkWidget* controls_[1028 - 1006] = {};
  bool updating_ = false;  // check boxes set by the program, not clicked
};

}  // namespace orvix::script::debugger::ui
