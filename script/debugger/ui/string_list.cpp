/*
 * Wraps a one-column GTK tree view as a flat list of texts, each with an int kept beside it that
 * is not shown. create() must come first, since the other methods work straight on its store and
 * view. Rows are addressed by 0-based position, and -1 stands for no selection.
 * MoveListSelection() builds on count(), selected() and select() to make the arrow keys wrap
 * around.
 */
#include "string_list.h"

#include <gdk/gdkkeysyms.h>

namespace orvix::script::debugger::ui {

void StringList::create() {
  store_ = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_INT);
  view_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store_));
  g_object_unref(store_);  // the view holds it
  gtk_widget_set_name(view_, id_);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view_), FALSE);
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view_), FALSE);
  gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view_), -1, "",
                                              gtk_cell_renderer_text_new(), "text", 0, nullptr);
  scroller_ = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(scroller_), view_);
  gtk_widget_set_vexpand(scroller_, TRUE);
  // GTK keeps this raw pointer, so the object must stay at its address while the view can still
  // send the signal.
  g_signal_connect(view_, "row-activated", G_CALLBACK(activated), this);
}

void StringList::clear() { gtk_list_store_clear(store_); }

void StringList::add(const std::string& text, int data) {
  gtk_list_store_insert_with_values(store_, nullptr, -1, 0, text.c_str(), 1, data, -1);
}

int StringList::count() const {
  return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store_), nullptr);
}

int StringList::selected() const {
  GtkTreeIter iter;
  GtkTreeModel* model;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(view_)), &model,
                                       &iter))
    return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  // The list has no child rows, so the first index of the path is the row.
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

void StringList::select(int row) {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
  // MoveListSelection() relies on this: a row outside the list clears the selection.
  if (row < 0 || row >= count()) {
    gtk_tree_selection_unselect_all(selection);
    return;
  }
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(view_), path, nullptr, FALSE);
  gtk_tree_path_free(path);
}

std::string StringList::text(int row) const {
  GtkTreeIter iter;
  if (row < 0 || !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_), &iter, nullptr, row))
    return {};
  gchar* value = nullptr;
  // The model hands out a copy of the string, which has to be freed here.
  gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, 0, &value, -1);
  std::string text = value ? value : "";
  g_free(value);
  return text;
}

int StringList::data(int row) const {
  GtkTreeIter iter;
  // A missing row gives 0, which cannot be told from a stored 0.
  if (row < 0 || !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_), &iter, nullptr, row))
    return 0;
  int value = 0;
  gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, 1, &value, -1);
  return value;
}

void StringList::onActivate(std::function<void()> fn) { onActivate_ = std::move(fn); }

void StringList::activated(GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer self) {
  auto* list = static_cast<StringList*>(self);
  if (list->onActivate_) list->onActivate_();
}

// In a list of 5, Up on row 0 goes to 4 and Down on 4 goes to 0. With nothing selected, Down takes
// the first row, while Up passes -2 and selects nothing. Both keys count as taken even when the
// list is empty.
bool MoveListSelection(guint key, StringList& list) {
  int last = list.count() - 1;
  int row = list.selected();
  if (key == GDK_KEY_Up) {
    list.select(row == 0 ? last : row - 1);
    return true;
  }
  if (key == GDK_KEY_Down) {
    list.select(row == last ? 0 : row + 1);
    return true;
  }
  return false;
}

}  // namespace orvix::script::debugger::ui
