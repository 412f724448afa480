#pragma once
// The file list (template 102): the lower-cased names of the script chunks
// loaded so far, filtered by a substring, opened in the source window.
#include <functional>
#include <set>
#include <string>

#include "string_list.h"
#include "tool_window.h"

namespace orvix::script::debugger::ui {

class FileListWindow : public ToolWindow {
 public:
  // open shows a chosen file in the source window.
  void create(GtkWidget* owner, std::function<void()> onClose,
              std::function<void(const std::string&)> open);
  // Takes the names loaded since the last refill, then shows those that
  // hold the filter.
  void refill();
  void openSelected();
  // Debugger keys: Enter and Up/Down in the list or the filter,
  // Shift+Alt+O anywhere. focus is the focus widget of the window that got
  // the key. True when taken.
  bool onKey(const GdkEventKey& event, GtkWidget* focus);

  GtkWidget* filter() const { return filter_; }
  StringList& list() { return list_; }

 private:
  GtkWidget* filter_ = nullptr;  // control 1004
  StringList list_{"1005"};
  std::set<std::string> files_;
  std::function<void(const std::string&)> open_;
};

}  // namespace orvix::script::debugger::ui
