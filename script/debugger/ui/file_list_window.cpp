/*
 * Collects the names of loaded chunks and shows those that contain the filter text. Names gather
 * in a sorted set that only grows, so refill() can run on every edit of the filter as well as on
 * the button. The first match is selected after each refill, which lets the user type part of a
 * name and press Enter without leaving the filter.
 */
#include "file_list_window.h"

#include <gdk/gdkkeysyms.h>

#include "input_checks.h"
#include "script_debugger/debugger_install.h"

namespace orvix::script::debugger::ui {
namespace {

constexpr size_t kMaxName = 259;

void filterChanged(GtkEditable*, gpointer self) { static_cast<FileListWindow*>(self)->refill(); }

}  // namespace

void FileListWindow::create(GtkWidget* owner, std::function<void()> onClose,
                            std::function<void(const std::string&)> open) {
  open_ = std::move(open);
  list_.create();
  GtkWidget* window = createWindow("102", "Files", owner, 260, 240, std::move(onClose));
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
  filter_ = NamedEntry("1004", static_cast<int>(kMaxName));
  GtkWidget* refillButton = NamedButton("1006", "Refresh");
  gtk_box_pack_start(GTK_BOX(row), filter_, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(row), refillButton, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), list_.widget(), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  g_signal_connect(filter_, "changed", G_CALLBACK(filterChanged), this);
  OnClicked(refillButton, [this] { refill(); });
  list_.onActivate([this] { openSelected(); });
  gtk_widget_grab_focus(filter_);
  // Comes last because it reads the filter entry and fills the list, both of which must exist by
  // then.
  refill();
}

void FileListWindow::refill() {
  // Names longer than a path may be are left out.
  for (const std::string& name : LoadedFiles())
    if (name.size() <= kMaxName) files_.insert(AsciiLower(name));
  // Both sides are in lower case, so "MAIN" finds "main.lua". An empty filter is found in every
  // name and shows them all.
  std::string filter = AsciiLower(EntryText(filter_, kMaxName));
  list_.clear();
  for (const std::string& name : files_)
    if (name.find(filter) != std::string::npos) list_.add(name);
  list_.select(0);
}

void FileListWindow::openSelected() {
  int row = list_.selected();
  if (row >= 0 && open_) open_(list_.text(row));
}

bool FileListWindow::onKey(const GdkEventKey& event, GtkWidget* focus) {
  if (event.type != GDK_KEY_PRESS) return false;
  // Keeps only Shift, Ctrl and Alt, so Num Lock or Caps Lock does not spoil the comparison below.
  // Caps Lock can also turn the letter's case, hence both key values. With Ctrl held as well, the
  // state differs and the key is not taken.
  guint state = event.state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
  if ((event.keyval == GDK_KEY_O || event.keyval == GDK_KEY_o) &&
      state == (GDK_SHIFT_MASK | GDK_MOD1_MASK)) {
    show(true);
    gtk_window_present(GTK_WINDOW(window()));
    gtk_widget_grab_focus(filter_);  // selects the whole text
    return true;
  }
  // Past this point keys count only in the list or the filter, so Enter and the arrows still work
  // normally in other widgets.
  if (focus != list_.view() && focus != filter_) return false;
  if (event.keyval == GDK_KEY_Return || event.keyval == GDK_KEY_KP_Enter) {
    openSelected();
    return true;
  }
  // Moves the selection even while the filter has the focus.
  return MoveListSelection(event.keyval, list_);
}

}  // namespace orvix::script::debugger::ui
