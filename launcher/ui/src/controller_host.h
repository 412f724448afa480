#pragma once
// The controller's host on the GLib main loop: the client session served
// through descriptor watches, the worker thread whose results come back
// through the main context, the 100 ms tick, and the X11 look for the
// client's window.
#include <gtk/gtk.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "game_window_link.h"
#include "launcher/core/client_session.h"
#include "launcher/core/install_records.h"
#include "launcher/core/launch_controller.h"
#include "launcher/core/launch_worker.h"
#include "launcher/core/launcher_config.h"
#include "launcher/core/usage_report.h"
#include "loading_window.h"

namespace launcher::ui {

class ControllerHostGtk : public launcher::core::ControllerHost {
 public:
  ControllerHostGtk(GtkWindow* mainWindow, const launcher::core::LauncherConfig& config,
                    launcher::core::InstallRecordFiles recordFiles,
                    launcher::core::InstallRecords records);
  ~ControllerHostGtk() override;

  // The page's launch: parameters applied, the launcher's folder recorded
  // when the page asks for it ("cachecurrdir"), loading window made, ticking.
  void launch(const launcher::core::PageParameters& parameters, const std::string& launcherFolder);
  bool launched() const { return loading_ != nullptr; }
  LoadingWindow* loadingWindow() const { return loading_.get(); }
  launcher::core::LaunchController& controller() { return controller_; }

  void repaint() override;
  void quit() override;
  bool createBlock() override { return session_.createBlock(); }
  void startWorker(const std::string& cacheFolder) override;
  void stopWorker() override;
  bool hasClient() override { return session_.hasClient(); }
  bool clientEnded() override { return session_.clientEnded(); }
  void releaseClient() override { session_.releaseClient(); }
  bool hasEmbeddedChild() override;
  void detachGameFrame() override;
  void focusGameWindow(uint32_t window) override;
  void setTitle(const std::string& title) override;
  void showCacheFolderInput() override;
  launcher::link::QueuePost postToGame(uint32_t wparam, uint32_t lparam) override {
    return session_.postToGame(wparam, lparam);
  }
  void sendModeToGameWindow(uint32_t wparam, uint32_t lparam) override;
  void desktopSize(int& width, int& height) override;
  void loadingClientSize(int& width, int& height) override;

 private:
  static gboolean onTick(gpointer self);
  static gboolean onRecords(gint descriptor, GIOCondition condition, gpointer self);
  // The game window's messages to the loading window.
  static GdkFilterReturn onXEvent(GdkXEvent* xevent, GdkEvent* event, gpointer self);
  bool startClientOnWindowThread(const std::string& program, const std::string& folder,
                                 const launcher::link::LinkStrings& strings, int& error);

  GtkWindow* mainWindow_;
  const launcher::core::LauncherConfig& config_;
  launcher::core::InstallRecordFiles recordFiles_;
  launcher::core::InstallRecords records_;
  launcher::core::LaunchController controller_{*this};
  launcher::core::ClientSession session_;
  launcher::core::UsageReporter reporter_;
  std::unique_ptr<LoadingWindow> loading_;
  std::unique_ptr<GameWindowLink> gameWindow_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  guint tick_ = 0;
  guint recordWatch_ = 0;
};

}  // namespace launcher::ui
