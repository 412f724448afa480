// The main window and its web view.
#include "page_host.h"

#include <cstring>

#include "launcher/core/launch_url.h"
#include "orvix/kernel/logger.h"
#include "orvix/netio/address_secrets.h"

namespace launcher::ui {

namespace {

// Walks from the pressed element up; a link, an input or a list item keeps
// the press for the page, anything else drags the window.
constexpr const char kDragScript[] = R"(
document.addEventListener('mousedown', function (event) {
  if (event.button !== 0) return;
  for (var node = event.target; node; node = node.parentElement) {
    var tag = (node.tagName || '').toLowerCase();
    if (tag === 'a' || tag === 'input' || tag === 'li') return;
  }
  window.webkit.messageHandlers.ovdrag.postMessage([event.clientX, event.clientY]);
}, true);
)";

bool isWebAddress(const std::string& uri) {
  return uri.rfind("http://", 0) == 0 || uri.rfind("https://", 0) == 0;
}

}  // namespace

// config is kept by reference and must outlive this object. Nothing is loaded here: show() starts
// the first load, once the handlers, the drag script and both helpers are in place.
PageHost::PageHost(const launcher::core::LauncherConfig& config, const std::string& launcherFolder,
                   launcher::core::InstallRecordFiles recordFiles,
                   launcher::core::InstallRecords records)
    : config_(config), launcherFolder_(launcherFolder), recordFiles_(recordFiles) {
  WebKitWebContext* context = webkit_web_context_get_default();
  // WebKit wants the sandbox chosen before its first web process starts, hence before the view is
  // created.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_decorated(window_, FALSE);
  gtk_window_set_resizable(window_, FALSE);
  gtk_window_set_default_size(window_, config.width, config.height);
  gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
  gtk_widget_set_size_request(GTK_WIDGET(view_), config.width, config.height);
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view_),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(onCreate), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  installDragScript();
  shown_ = std::make_unique<PageShownNotice>(view_);
  host_ = std::make_unique<ControllerHostGtk>(window_, config_, recordFiles_, std::move(records));
}

PageHost::~PageHost() {
  // Done by hand because members are destroyed in reverse order, which would take host_ first.
  // This way the pending page notice is cancelled before anything else goes.
  shown_.reset();
  host_.reset();
}

void PageHost::show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  webkit_web_view_load_uri(view_, config_.launcherUrl.c_str());
}

void PageHost::installDragScript() {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view_);
  // Connected before the name is registered, as WebKit advises, so that no message can arrive
  // without a handler.
  g_signal_connect(manager, "script-message-received::ovdrag", G_CALLBACK(onDragMessage), this);
  // Without the handler the script would have nobody to post to, so it is not installed; the
  // launcher runs on, but the page cannot drag the window.
  if (!webkit_user_content_manager_register_script_message_handler(manager, "ovdrag")) {
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "failed to advise");
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    return;
  }
  // Added at document start, so the listener is there before the page's own scripts run. Presses
  // inside embedded frames do not start a drag, as the script goes into the top frame alone.
  WebKitUserScript* script =
      webkit_user_script_new(kDragScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  // The manager holds its own reference, so ours can go.
  webkit_user_script_unref(script);
}

gboolean PageHost::onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer self) {
  // FALSE leaves other decisions, such as new windows and responses, to WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* host = static_cast<PageHost*>(self);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // While the decision is open the view still reports the page being left, so the classifier sees
  // both where the navigation comes from and where it goes.
  const char* from = webkit_web_view_get_uri(view);
  if (uri == nullptr) return FALSE;
  // The launch address carries "targetenv", which may hold an account and
  // its password: the log shows no query values.
  orvix::kernel::LogInfo("[OnBrowserEvent] 250 %s\r\n",
                         orvix::netio::HideAddressSecrets(uri).c_str());
  const launcher::core::PageCommand command = launcher::core::ClassifyNavigation(
      uri, from != nullptr ? from : "", host->config_.keyLaunch, host->config_.keyClose,
      host->config_.launcherUrl, host->config_.loadingUrl);
  if (command == launcher::core::PageCommand::kLaunch) {
    // Started once the decision is made, so the loading page replaces the
    // launch address rather than racing it.
    struct Launch {
      PageHost* host;
      // A copy, since the request's string may be gone when the idle call runs.
      std::string url;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
          auto* launch = static_cast<Launch*>(data);
          launch->host->launchFromUrl(launch->url);
          // Runs once; removing the source calls the destroy function, which deletes the Launch.
          return G_SOURCE_REMOVE;
        },
        new Launch{host, uri}, [](gpointer data) { delete static_cast<Launch*>(data); });
  }
  if (command == launcher::core::PageCommand::kClose) gtk_main_quit();
  return FALSE;  // the navigation goes on either way
}

GtkWidget* PageHost::onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
  auto* host = static_cast<PageHost*>(self);
  // With new windows disabled the address is not passed to the desktop's browser either.
  if (host->config_.disableNewWindow) return nullptr;
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && isWebAddress(uri))
    gtk_show_uri_on_window(host->window_, uri, GDK_CURRENT_TIME, nullptr);
  return nullptr;  // never a window of our own
}

void PageHost::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  // The signal also comes for the earlier stages of a load. The finished stage follows a failed
  // load too, so reaching this point does not prove that the address itself was fetched.
  if (event != WEBKIT_LOAD_FINISHED) return;
  const char* uri = webkit_web_view_get_uri(view);
  const std::string address = uri != nullptr ? uri : "";
  orvix::kernel::LogInfo("[OnBrowserEvent] 259 %s\r\n",
                         orvix::netio::HideAddressSecrets(address).c_str());
  static_cast<PageHost*>(self)->shown_->watch(address);
}

void PageHost::onDragMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self) {
  auto* host = static_cast<PageHost*>(self);
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  int x = 0, y = 0;
  // The coordinates posted by the script are relative to the page, while the window manager needs
  // root coordinates, so the pointer is asked afresh. Button 1 below is the left one, which the
  // script reports as 0.
  gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
  gtk_window_begin_move_drag(host->window_, 1, x, y, GDK_CURRENT_TIME);
}

gboolean PageHost::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  // Ctrl+N and Ctrl+O would open a window or a file dialog from the page.
  const bool control = (event->state & GDK_CONTROL_MASK) != 0;
  // With Shift or Caps Lock the key arrives as a capital, so it is lowered before the comparison.
  // TRUE keeps the press from reaching the web view.
  const guint key = gdk_keyval_to_lower(event->keyval);
  return control && (key == GDK_KEY_n || key == GDK_KEY_o) ? TRUE : FALSE;
}

gboolean PageHost::onConfigure(GtkWidget*, GdkEvent*, gpointer self) {
  auto* host = static_cast<PageHost*>(self);
  // Keeps the loading window on its rectangle while the main window moves. host_ is tested because
  // the handler is connected before the constructor creates it.
  if (host->host_ && host->host_->loadingWindow() != nullptr)
    host->host_->loadingWindow()->followMainWindow();
  return FALSE;
}

gboolean PageHost::onDelete(GtkWidget*, GdkEvent*, gpointer) {
  // Ends the main loop rather than the window: TRUE stops GTK from destroying it, so the widgets
  // still exist while LauncherMain unwinds.
  gtk_main_quit();
  return TRUE;
}

void PageHost::launchFromUrl(const std::string& url) {
  launcher::core::PageParameters parameters;
  // Both checks come before the page changes: an address that cannot be parsed, or a second launch
  // request, leaves the view and the running launch alone.
  if (!launcher::core::ParseLaunchQuery(url, parameters)) return;
  if (host_->launched()) return;
  webkit_web_view_load_uri(view_, config_.loadingUrl.c_str());
  host_->launch(parameters, launcherFolder_);
}

}  // namespace launcher::ui
