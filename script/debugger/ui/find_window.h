#pragma once
// The find window (template 110), owned by the source window: go to a
// line, find text, or go to one of the source's function lines picked from
// a filtered list. It starts hidden and only hides itself when closed.
#include <functional>
#include <map>
#include <string>

#include "string_list.h"
#include "tool_window.h"

namespace orvix::script::debugger::ui {

class SourcePane;

class FindWindow : public ToolWindow {
 public:
  // source gives the source pane when there is one; openAt shows the shown
  // file at a 0-based line index.
  void create(GtkWidget* owner, std::function<SourcePane*()> source,
              std::function<void(int)> openAt);
  // mode 0 line, 1 find, 2 function; any other mode does nothing.
  void show(int mode);
  void setFunctions(const std::map<std::string, int>& functions);
  void refill();
  bool findNext();
  void gotoLine();
  // focus is the focus widget of the window that got the key.
  bool onKey(const GdkEventKey& event, GtkWidget* focus);

  GtkWidget* lineField() const { return lineField_; }
  GtkWidget* findField() const { return findField_; }
  GtkWidget* functionFilter() const { return functionFilter_; }
  StringList& functionList() { return functionList_; }

 private:
  void goToSelectedFunction();

  std::function<SourcePane*()> source_;
  std::function<void(int)> openAt_;
  GtkWidget* lineField_ = nullptr;       // control 1031
  GtkWidget* findField_ = nullptr;       // control 1033
  GtkWidget* functionFilter_ = nullptr;  // control 1032
  StringList functionList_{"1035"};
  std::map<std::string, int> functions_;
};

}  // namespace orvix::script::debugger::ui
