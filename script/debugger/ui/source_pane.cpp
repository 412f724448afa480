// The source window as the debugger thread's source pane: the pane's calls
// go to the window, and the window's wishes to the other debugger windows.
#include "debugger_ui.h"
#include "source_window.h"
#include "ui_state.h"

namespace orvix::script::debugger::ui {
namespace {

class SourceWindowPane : public SourcePane, private SourceHost {
 public:
  explicit SourceWindowPane(DebuggerUi& ui) : ui_(ui), window_(*this) {}

  // SourcePane
  GtkWidget* window() override { return window_.window(); }
  void open(const std::string& path, int index) override { window_.open(path, index); }
  void repaintGutter() override { window_.repaintGutter(); }
  void reload() override { window_.reload(); }
  void compile(bool execute) override { window_.compileExecute(execute); }
  bool findNext(const std::string& text) override { return window_.findNext(text); }
  std::string wordAtCaret() override { return window_.wordAtCaret(); }
  bool onKey(const GdkEventKey& event) override { return window_.onKey(event); }

 private:
  // SourceHost
  GtkWidget* mainWindow() override { return ui_.mainWindow(); }
  void updateToggleButtons() override { ui_.updateToggleButtons(); }
  void showHelp() override { ui_.showHelp(); }
  void findAgain() override { ui_.state().find.findNext(); }
  void showFind(int mode) override { ui_.showFind(mode); }
  void setFunctions(const std::map<std::string, int>& functions) override {
    ui_.setFunctions(functions);
  }
  void showVariable(const std::string& name) override { ui_.showVariable(name); }
  void terminateGame() override { ui_.terminateGame(); }

  DebuggerUi& ui_;
  SourceWindow window_;
};

}  // namespace

std::unique_ptr<SourcePane> CreateSourcePane(DebuggerUi& ui) {
  return std::make_unique<SourceWindowPane>(ui);
}

}  // namespace orvix::script::debugger::ui
