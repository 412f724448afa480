#pragma once
// A list box of text rows (a one-column tree view) with an integer beside
// each row, as the debugger's list windows use it.
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace orvix::script::debugger::ui {

class StringList {
 public:
  // id names the view; the view sits in a scrolled window (widget()),
  // made by create() on the debugger thread.
  explicit StringList(const char* id) : id_(id) {}
  void create();

  GtkWidget* widget() const { return scroller_; }
  GtkWidget* view() const { return view_; }
  void clear();
  void add(const std::string& text, int data = 0);
  int count() const;
  // -1 when nothing is selected.
  int selected() const;
  void select(int row);
  std::string text(int row) const;
  int data(int row) const;
  // Runs fn on a double click or Enter in the view (row activation).
  void onActivate(std::function<void()> fn);

 private:
  static void activated(GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer self);

  const char* id_;
  GtkListStore* store_ = nullptr;
  GtkWidget* view_ = nullptr;
  GtkWidget* scroller_ = nullptr;
  std::function<void()> onActivate_;
};

// Up selects the last row when the first is selected and otherwise the one
// above; Down the first when the last is selected and otherwise the one
// below. False for any other key (not taken).
bool MoveListSelection(guint key, StringList& list);

}  // namespace orvix::script::debugger::ui
