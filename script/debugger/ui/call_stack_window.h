#pragma once
// The call stack (template 106): the frames the engine captured at the
// stop, innermost first. A double click shows a frame's line and makes the
// watch window show that frame's variables; the stop stays where it is.
#include <functional>
#include <string>

#include "script_debugger/break_engine.h"
#include "string_list.h"
#include "tool_window.h"

namespace orvix::script::debugger::ui {

class CallStackWindow : public ToolWindow {
 public:
  void create(GtkWidget* owner, BreakEngine& engine, std::function<void()> onClose,
              std::function<void(const std::string&, int)> openAt);
  // Draws the frames again when they changed since the last time.
  void redraw();
  void onFrameActivated();
  StringList& list() { return list_; }

 private:
  BreakEngine* engine_ = nullptr;
  StringList list_{"1025"};
  int shownVersion_ = -1;
  std::function<void(const std::string&, int)> openAt_;
};

}  // namespace orvix::script::debugger::ui
