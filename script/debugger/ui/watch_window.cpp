/*
 * Shows the watch list as a four-column table and edits it through one entry laid over the cells.
 * A press is turned into row and column by clickCell, which fills and places the entry; Enter
 * leads to commitEditor, which changes the WatchList, rebuilds the table and saves if something
 * changed. The table is only a copy: row i always stands for entry i, and the pair editRow_ and
 * editColumn_ carries the target from click to commit. The buttons work on the engine's paused
 * script instead.
 */
#include "watch_window.h"

#include <gdk/gdkkeysyms.h>

#include "input_checks.h"
#include "orvix/kernel/codepage.h"
#include "script_debugger/value_text.h"
#include "script_debugger/variable_print.h"
#include "source_text.h"

namespace orvix::script::debugger::ui {
namespace {

// A limit in bytes, whereas GTK's entry limit counts characters. 200 two-byte characters fit the
// entry, but EntryText returns only the first 129 of them, 258 bytes, as it does not split a
// character.
constexpr size_t kMaxEditorText = 259;
constexpr int kColumnWidths[] = {50, 220, 40, 40};
constexpr const char* kColumnTitles[] = {"name", "value", "type", "scope"};

}  // namespace

void WatchWindow::create(GtkWidget* owner, BreakEngine& engine, WatchList& watches,
                         std::function<void()> onClose, std::function<void()> save) {
  // Engine and watch list are kept as plain pointers and must outlive this window's use of them.
  engine_ = &engine;
  watches_ = &watches;
  save_ = std::move(save);
  GtkWidget* window = createWindow("107", "Watch", owner, 380, 200, std::move(onClose));
  store_ = gtk_list_store_new(4, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
  view_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store_));
  // The view holds its own reference, so store_ stays valid as long as the view does.
  g_object_unref(store_);
  gtk_widget_set_name(view_, "1026");
  gtk_tree_view_set_grid_lines(GTK_TREE_VIEW(view_), GTK_TREE_VIEW_GRID_LINES_BOTH);
  // Otherwise typing in the list would open GTK's search box.
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view_), FALSE);
  for (int i = 0; i < 4; ++i) {
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(
        kColumnTitles[i], gtk_cell_renderer_text_new(), "text", i, nullptr);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(column, kColumnWidths[i]);
    gtk_tree_view_column_set_resizable(column, TRUE);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view_), column);
  }
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(scroller), view_);
  editor_ = NamedEntry("1313", static_cast<int>(kMaxEditorText) + 1);
  // Aligned to the top left corner, the editor can be placed by its margins alone, as clickCell
  // does.
  gtk_widget_set_halign(editor_, GTK_ALIGN_START);
  gtk_widget_set_valign(editor_, GTK_ALIGN_START);
  // ToolWindow::show uses gtk_widget_show_all, which would otherwise reveal the editor without a
  // cell chosen.
  gtk_widget_set_no_show_all(editor_, TRUE);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), scroller);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), editor_);
  gtk_widget_set_vexpand(overlay, TRUE);

  nameField_ = NamedEntry("1031", static_cast<int>(kMaxEditorText));
  GtkWidget* upvalues = NamedButton("1029", "Upvalues");
  GtkWidget* locals = NamedButton("1030", "Locals");
  GtkWidget* print = NamedButton("1033", "Print");
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
  gtk_box_pack_start(GTK_BOX(row), nameField_, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(row), upvalues, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), locals, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), print, FALSE, FALSE, 0);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_box_pack_start(GTK_BOX(box), overlay, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);

  g_signal_connect(view_, "button-press-event", G_CALLBACK(pressed), this);
  g_signal_connect(editor_, "key-press-event", G_CALLBACK(editorKey), this);
  OnClicked(upvalues, [this] { listUpvalues(); });
  OnClicked(locals, [this] { listLocals(); });
  OnClicked(print, [this] { printPath(); });
  showEntries();
}

// Rebuilds every row in list order, which keeps row numbers equal to entry indexes. Needs create()
// to have made the store.
void WatchWindow::showEntries() {
  gtk_list_store_clear(store_);
  // Names and values are script text, in the internal code page.
  const int page = kernel::GetInternalCodePage();
  for (const WatchEntry& entry : watches_->entries())
    gtk_list_store_insert_with_values(store_, nullptr, -1, 0, ShownText(entry.name, page).c_str(),
                                      1, ShownText(entry.value, page).c_str(), 2,
                                      TypeName(entry.type), 3, ScopeName(entry.scope), -1);
}

// Measures the first row if there is one on a realized view, else estimates from the text
// renderer. The result is always above zero, which clickCell needs because it divides by it.
int WatchWindow::rowHeight() {
  GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(view_), 0);
  int height = 0;
  GtkTreePath* path = gtk_tree_path_new_first();
  GdkRectangle area;
  if (gtk_tree_model_iter_n_children(GTK_TREE_MODEL(store_), nullptr) > 0 &&
      gtk_widget_get_realized(view_)) {
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(view_), path, column, &area);
    height = area.height;
  }
  gtk_tree_path_free(path);
  if (height <= 0) {
    // No row to measure: the height a row of text would have.
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    if (cells) {
      int natural = 0;
      gtk_cell_renderer_get_preferred_height(GTK_CELL_RENDERER(cells->data), view_, nullptr,
                                             &natural);
      int separator = 0;
      gtk_widget_style_get(view_, "vertical-separator", &separator, nullptr);
      height = natural + separator;
    }
    // Frees the list alone; the renderers belong to the column.
    g_list_free(cells);
  }
  return height > 0 ? height : 14;
}

int WatchWindow::columnWidth(int column) const {
  return gtk_tree_view_column_get_width(gtk_tree_view_get_column(GTK_TREE_VIEW(view_), column));
}

// Finds the cell from the row height and the current column widths, which the user may have
// changed. With widths 50, 220 and 40 and a height of 20, the point (260, 45) gives row 2, column
// 1.
void WatchWindow::clickCell(int x, int y) {
  int height = rowHeight();
  int w0 = columnWidth(0), w1 = columnWidth(1), w2 = columnWidth(2);
  editRow_ = y / height;
  // The borders here are 50, 270 and 310: x = 50 is still column 0, 51 is column 1, and beyond 310
  // lies the scope column, which gives -1 as it cannot be edited.
  editColumn_ = x > w0 + w1 + w2 ? -1 : x > w0 + w1 ? 2 : x > w0 ? 1 : 0;
  int count = static_cast<int>(watches_->entries().size());
  // Below the last entry only the name column opens the editor, since a new watch starts with its
  // name.
  if (editRow_ < 0 || editColumn_ < 0 || (editRow_ >= count && editColumn_ != 0)) {
    gtk_widget_hide(editor_);
    return;
  }
  std::string text;
  if (editRow_ >= count) {
    // A click far below the list still means the next free row: with 3 entries, row 9 becomes row
    // 3.
    editRow_ = count;  // the new entry's row
  } else {
    GtkTreeIter iter;
    gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store_), &iter, nullptr, editRow_);
    gchar* value = nullptr;
    gtk_tree_model_get(GTK_TREE_MODEL(store_), &iter, editColumn_, &value, -1);
    // gtk_tree_model_get hands out a copy of the string, which is freed once the text is taken.
    text = BoundedText(value ? value : "", kMaxEditorText + 1);
    g_free(value);
  }
  gtk_entry_set_text(GTK_ENTRY(editor_), text.c_str());
  int left = editColumn_ == 0 ? 0 : editColumn_ == 1 ? w0 : w0 + w1;
  int wx = 0, wy = 0;
  // Adds the header's height and the scroll position, which the row coordinates leave out.
  gtk_tree_view_convert_tree_to_widget_coords(GTK_TREE_VIEW(view_), left, editRow_ * height, &wx,
                                              &wy);
  gtk_widget_set_margin_start(editor_, wx);
  gtk_widget_set_margin_top(editor_, wy);
  gtk_widget_set_size_request(editor_, columnWidth(editColumn_), height);
  gtk_widget_show(editor_);
  gtk_widget_grab_focus(editor_);  // selects all its text
}

gboolean WatchWindow::pressed(GtkWidget* view, GdkEventButton* event, gpointer self) {
  // Header clicks arrive on another GDK window and are left to GTK, as are the other mouse
  // buttons.
  if (event->window != gtk_tree_view_get_bin_window(GTK_TREE_VIEW(view)) || event->button != 1)
    return FALSE;
  auto* window = static_cast<WatchWindow*>(self);
  // The first press of the double click may already have opened the editor.
  if (event->type == GDK_2BUTTON_PRESS) {
    gtk_widget_hide(window->editor_);
    return FALSE;
  }
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  int x = 0, y = 0;
  gtk_tree_view_convert_bin_window_to_tree_coords(GTK_TREE_VIEW(view), static_cast<int>(event->x),
                                                  static_cast<int>(event->y), &x, &y);
  window->clickCell(x, y);
  // FALSE lets the tree view go on with its own handling, such as selecting the row.
  return FALSE;
}

gboolean WatchWindow::editorKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  return static_cast<WatchWindow*>(self)->onEditorKey(*event);
}

bool WatchWindow::onEditorKey(const GdkEventKey& event) {
  if (event.type != GDK_KEY_PRESS) return false;
  if (event.keyval == GDK_KEY_Escape) {
    gtk_widget_hide(editor_);
    return true;
  }
  // Every other key goes to the entry as normal typing.
  if (event.keyval != GDK_KEY_Return && event.keyval != GDK_KEY_KP_Enter) return false;
  commitEditor();
  return true;
}

// Text in an existing row edits that entry, and in the row after the last adds a watch. Empty text
// removes the entry if the name was edited, clears the value otherwise, and does nothing in the
// new row. A name that CheckWatchName refuses changes nothing.
void WatchWindow::commitEditor() {
  std::string text = EntryText(editor_, kMaxEditorText);
  gtk_widget_hide(editor_);
  // Counted again, as the row was chosen at the time of the click and the list may have changed
  // since.
  int count = static_cast<int>(watches_->entries().size());
  if (editRow_ < 0 || editColumn_ < 0) return;
  bool changed = false;
  if (!text.empty()) {
    if (editRow_ < count) {
      if (editColumn_ != 0 || CheckWatchName(text))
        changed = watches_->editWatch(static_cast<size_t>(editRow_), text, editColumn_ == 0);
    } else if (editColumn_ == 0 && CheckWatchName(text)) {
      changed = watches_->addWatch(text);
    }
  } else if (editRow_ < count) {
    changed = editColumn_ == 0 ? watches_->removeWatch(static_cast<size_t>(editRow_))
                               : watches_->editWatch(static_cast<size_t>(editRow_), "", false);
  }
  // Redrawn even without a change, so the table shows what the list really holds.
  showEntries();
  if (changed && save_) save_();
}

void WatchWindow::listUpvalues() {
  // There is a Lua state to read only while the script is stopped; otherwise the button does
  // nothing.
  if (!engine_->paused() || !engine_->pausedState()) return;
  // Lists the frame the watches are evaluated at, passing on the name field's text.
  ListUpvalues(engine_->pausedState(), watches_->level(), EntryText(nameField_, kMaxEditorText));
}

void WatchWindow::listLocals() {
  if (!engine_->paused() || !engine_->pausedState()) return;
  ListLocals(engine_->pausedState(), watches_->level(), EntryText(nameField_, kMaxEditorText));
}

void WatchWindow::printPath() {
  std::string path = EntryText(nameField_, kMaxEditorText);
  if (!engine_->paused() || path.empty()) return;
  PrintPath(path);
}

void WatchWindow::showVariable(const std::string& name) {
  if (name.empty() || !CheckWatchName(name)) return;
  watches_->showVariable(name);
}

}  // namespace orvix::script::debugger::ui
