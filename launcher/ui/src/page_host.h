#pragma once
// The main window: an undecorated window of the configured size, centred,
// filled by a web view that shows the launcher's page. The page drives the
// launcher by navigating to addresses with the markers, and the player
// drags the window by any part of the page that is not a link, an input or
// a list item.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "controller_host.h"
#include "launcher/core/install_records.h"
#include "launcher/core/launcher_config.h"
#include "page_shown_notice.h"

namespace launcher::ui {

class PageHost {
 public:
  PageHost(const launcher::core::LauncherConfig& config, const std::string& launcherFolder,
           launcher::core::InstallRecordFiles recordFiles, launcher::core::InstallRecords records);
  ~PageHost();
  void show();

 private:
  static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void onDragMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                            gpointer self);
  static gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean onConfigure(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  void launchFromUrl(const std::string& url);
  void installDragScript();

  const launcher::core::LauncherConfig& config_;
  std::string launcherFolder_;
  launcher::core::InstallRecordFiles recordFiles_;
  GtkWindow* window_;
  WebKitWebView* view_;
  std::unique_ptr<PageShownNotice> shown_;
  std::unique_ptr<ControllerHostGtk> host_;
};

}  // namespace launcher::ui
