#pragma once
// The watch window (template 107): the watch list with name, value, type
// and scope; a cell is edited in place by a click and Enter; the buttons
// list the upvalues or locals of the watched frame, or print a path, to the
// log while the script is stopped.
#include <functional>
#include <string>

#include "script_debugger/break_engine.h"
#include "script_debugger/watch_list.h"
#include "tool_window.h"

namespace orvix::script::debugger::ui {

class WatchWindow : public ToolWindow {
 public:
  // save writes the watches to the workspace.
  void create(GtkWidget* owner, BreakEngine& engine, WatchList& watches,
              std::function<void()> onClose, std::function<void()> save);
  // Shows the entries as the watch list holds them now.
  void showEntries();
  // A click at (x, y) in the rows' own coordinates (the header and the
  // scrolling left out): opens the editor on that cell, or hides it.
  void clickCell(int x, int y);
  // Enter stores the editor's text, Escape drops it; both are taken.
  bool onEditorKey(const GdkEventKey& event);
  // Buttons 1029, 1030 and 1033.
  void listUpvalues();
  void listLocals();
  void printPath();
  // Alt+W in the source window.
  void showVariable(const std::string& name);

  GtkWidget* view() const { return view_; }
  GtkWidget* editor() const { return editor_; }
  GtkWidget* nameField() const { return nameField_; }
  int editRow() const { return editRow_; }
  int editColumn() const { return editColumn_; }
  int rowHeight();

 private:
  static gboolean pressed(GtkWidget* view, GdkEventButton* event, gpointer self);
  static gboolean editorKey(GtkWidget*, GdkEventKey* event, gpointer self);
  void commitEditor();
  int columnWidth(int column) const;

  BreakEngine* engine_ = nullptr;
  WatchList* watches_ = nullptr;
  std::function<void()> save_;
  GtkListStore* store_ = nullptr;
  GtkWidget* view_ = nullptr;       // control 1026
  GtkWidget* nameField_ = nullptr;  // control 1031
  GtkWidget* editor_ = nullptr;     // control 1313, over the list
  int editRow_ = -1;
  int editColumn_ = -1;
};

}  // namespace orvix::script::debugger::ui
