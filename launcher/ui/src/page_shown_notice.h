#pragma once
// The log line that tells that a loaded page is on the screen. The load's
// end comes before the web process has drawn the page (the window still
// shows white for a tenth of a second or so), so whoever takes a picture
// of the window (scripts/run) waits for this line instead.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace launcher::ui {

class PageShownNotice {
 public:
  explicit PageShownNotice(WebKitWebView* view) : view_(view) {}
  // Drops a wait still running; nothing is logged for it.
  ~PageShownNotice();
  PageShownNotice(const PageShownNotice&) = delete;
  PageShownNotice& operator=(const PageShownNotice&) = delete;

  // Called when the page at address has finished loading: waits for two of
  // the page's animation frames (the second starts only once the first is
  // drawn), then for the view's next paint on the X server, then logs
  // "[PageHost] page shown: <address>" with the address's secrets hidden.
  // A wait still running for an earlier page is dropped. A page that is
  // hidden meanwhile is never reported.
  void watch(const std::string& address);

 private:
  static void onFramesDrawn(GObject* source, GAsyncResult* result, gpointer self);
  static void onAfterPaint(GdkFrameClock* clock, gpointer self);
  void stop();

  WebKitWebView* view_;
  GCancellable* cancellable_ = nullptr;
  GdkFrameClock* clock_ = nullptr;
  gulong afterPaint_ = 0;
  std::string address_;
};

}  // namespace launcher::ui
