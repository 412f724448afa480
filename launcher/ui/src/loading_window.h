#pragma once
// The loading window: an undecorated toplevel over the main window at the
// loading rectangle, painted from the controller's view (progress bar, hint
// line, speed), whose X11 window receives the client's window. It becomes
// the game frame when the client embeds.
#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <string>

#include "launcher/core/launch_controller.h"
#include "launcher/core/launcher_config.h"

namespace launcher::ui {

class LoadingWindow {
 public:
  LoadingWindow(GtkWindow* mainWindow, const launcher::core::LoadingRect& rect,
                launcher::core::LaunchController& controller, const std::string& productId);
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

  // The cache-folder input over the window: an entry holding initialText,
  // "browse" (a folder dialog titled browseTitle) and "accept". An accepted
  // folder (after the free-space question where one is needed) goes to
  // chosen and the input hides.
  void showFolderInput(const std::string& initialText, const std::string& browseTitle,
                       uint32_t neededMegabytes, std::function<void(const std::string&)> chosen);
  bool folderInputVisible() const;

 private:
  static void onBrowse(GtkButton* button, gpointer self);
  static void onAccept(GtkButton* button, gpointer self);
  static gboolean onDraw(GtkWidget* widget, cairo_t* cairo, gpointer self);
  void paint(cairo_t* cairo, int width, int height);

  GtkWindow* mainWindow_;
  GtkWindow* window_;
  GtkWidget* area_;
  GtkWidget* inputs_ = nullptr;
  GtkWidget* entry_ = nullptr;
  std::string browseTitle_;
  uint32_t neededMegabytes_ = 0;
  std::function<void(const std::string&)> chosen_;
  launcher::core::LoadingRect rect_;
  launcher::core::LaunchController& controller_;
  bool gameFrame_ = false;
};

}  // namespace launcher::ui
