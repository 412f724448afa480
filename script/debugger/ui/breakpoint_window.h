#pragma once
// The breakpoint list (template 103): one row per breakpoint of the engine,
// "O" before the enabled ones; remove all, remove the selected one, and a
// double click shows the breakpoint's line in the source window.
#include <functional>
#include <string>

#include "script_debugger/break_engine.h"
#include "string_list.h"
#include "tool_window.h"

namespace orvix::script::debugger::ui {

class BreakpointWindow : public ToolWindow {
 public:
  void create(GtkWidget* owner, BreakEngine& engine, std::function<void()> onClose,
              std::function<void(const std::string&, int)> openAt);
  void refreshList();
  StringList& list() { return list_; }

 private:
  BreakEngine* engine_ = nullptr;
  StringList list_{"1007"};
  std::function<void(const std::string&, int)> openAt_;
};

}  // namespace orvix::script::debugger::ui
