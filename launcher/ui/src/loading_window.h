#pragma once
// The loading window: an undecorated toplevel over the main window at the
// loading rectangle, painted from the controller's view (progress bar, hint
// line, speed), whose X11 window receives the client's window. It becomes
// the game frame when the client embeds.
#include <gtk/gtk.h>

#include <cstdint>
#include <string>

#include "launcher/core/launch_controller.h"
#include "launcher/core/launcher_config.h"

namespace launcher::ui {

class LoadingWindow {
 public:
  LoadingWindow(GtkWindow* mainWindow, const launcher::core::LoadingRect& rect, launcher::core::LaunchController& controller,
                const std::string& productId);
  ~LoadingWindow();

  // The X11 id of the window that the client's window goes under.
  uint32_t windowId() const;
  GtkWindow* window() const { return window_; }
  void repaint();
  // Keeps the window at its rectangle inside the main window.
  void followMainWindow();
  // Decorates, sizes and centres the window as the game frame.
  void becomeGameFrame();
  bool isGameFrame() const { return gameFrame_; }
  void clientSize(int& width, int& height) const;

 private:
  static gboolean onDraw(GtkWidget* widget, cairo_t* cairo, gpointer self);
  void paint(cairo_t* cairo, int width, int height);

  GtkWindow* mainWindow_;
  GtkWindow* window_;
  GtkWidget* area_;
  launcher::core::LoadingRect rect_;
  launcher::core::LaunchController& controller_;
  bool gameFrame_ = false;
};

}  // namespace launcher::ui
