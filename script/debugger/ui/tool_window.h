#pragma once
// What every debugger window shares: a toplevel GTK window named after its
// dialog template, owned by another debugger window, hidden (not destroyed)
// when closed. Only the debugger thread touches it.
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace orvix::script::debugger::ui {

class ToolWindow {
 public:
  ToolWindow() = default;
  ToolWindow(const ToolWindow&) = delete;
  ToolWindow& operator=(const ToolWindow&) = delete;
  virtual ~ToolWindow();

  GtkWidget* window() const { return window_; }
  bool visible() const;
  void show(bool on);

 protected:
  // Makes the toplevel window: name is the template number, owner the
  // owning window (null for none), width by height its size. onClose runs
  // after the window hid itself on a close request.
  GtkWidget* createWindow(const char* name, const char* title, GtkWidget* owner, int width,
                          int height, std::function<void()> onClose);

 private:
  static gboolean closeRequested(GtkWidget* widget, GdkEvent* event, gpointer self);

  GtkWidget* window_ = nullptr;
  std::function<void()> onClose_;
};

// A named child control.
GtkWidget* NamedButton(const char* id, const char* label);
GtkWidget* NamedCheck(const char* id, const char* label);
GtkWidget* NamedEntry(const char* id, int maxLength);
// The text of an entry, at most limit bytes (cut at a character boundary).
std::string EntryText(GtkWidget* entry, size_t limit);
// Connects a button's "clicked" to fn for as long as the button lives.
void OnClicked(GtkWidget* button, std::function<void()> fn);

}  // namespace orvix::script::debugger::ui
