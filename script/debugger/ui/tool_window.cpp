/*
 * Gives the debugger's toplevel windows a life that outlasts closing, and builds the named
 * controls placed in them. createWindow ties the close request to the object, which hides the
 * window and then runs the stored callback; the destructor is what finally destroys it. Click
 * handlers live on the heap, owned by the signal connection.
 */
#include "tool_window.h"

#include "input_checks.h"

namespace orvix::script::debugger::ui {
namespace {

void runClicked(GtkButton*, gpointer fn) { (*static_cast<std::function<void()>*>(fn))(); }
// GTK calls this when the connection's closure is released, at the latest with the button, so the
// heap copy made in OnClicked is deleted once.
void dropClicked(gpointer fn, GClosure*) { delete static_cast<std::function<void()>*>(fn); }

}  // namespace

ToolWindow::~ToolWindow() {
  if (window_) gtk_widget_destroy(window_);
}

GtkWidget* ToolWindow::createWindow(const char* name, const char* title, GtkWidget* owner,
                                    int width, int height, std::function<void()> onClose) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window_, name);
  gtk_window_set_title(GTK_WINDOW(window_), title);
  gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
  if (owner) gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(owner));
  onClose_ = std::move(onClose);
  // The raw this pointer stays in the signal, so the object must not move while the window lives.
  g_signal_connect(window_, "delete-event", G_CALLBACK(closeRequested), this);
  return window_;
}

gboolean ToolWindow::closeRequested(GtkWidget* widget, GdkEvent*, gpointer self) {
  // Hidden before the callback runs, so that a callback asking visible() already gets false.
  gtk_widget_hide(widget);
  auto* window = static_cast<ToolWindow*>(self);
  if (window->onClose_) window->onClose_();
  return TRUE;  // kept for the next show
}

bool ToolWindow::visible() const { return window_ && gtk_widget_get_visible(window_); }

void ToolWindow::show(bool on) {
  // A call before createWindow does nothing.
  if (!window_) return;
  if (on)
    gtk_widget_show_all(window_);
  else
    gtk_widget_hide(window_);
}

GtkWidget* NamedButton(const char* id, const char* label) {
  GtkWidget* button = gtk_button_new_with_label(label);
  gtk_widget_set_name(button, id);
  return button;
}

GtkWidget* NamedCheck(const char* id, const char* label) {
  GtkWidget* check = gtk_check_button_new_with_label(label);
  gtk_widget_set_name(check, id);
  return check;
}

GtkWidget* NamedEntry(const char* id, int maxLength) {
  GtkWidget* entry = gtk_entry_new();
  gtk_widget_set_name(entry, id);
  gtk_entry_set_max_length(GTK_ENTRY(entry), maxLength);
  return entry;
}

std::string EntryText(GtkWidget* entry, size_t limit) {
  return BoundedText(gtk_entry_get_text(GTK_ENTRY(entry)), limit);
}

void OnClicked(GtkWidget* button, std::function<void()> fn) {
  // The button gets its own heap copy of fn, so the caller's may go out of scope.
  g_signal_connect_data(button, "clicked", G_CALLBACK(runClicked),
                        new std::function<void()>(std::move(fn)), dropClicked, GConnectFlags(0));
}

}  // namespace orvix::script::debugger::ui
