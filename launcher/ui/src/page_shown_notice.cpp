// Noticing that a loaded page has reached the screen.
#include "page_shown_notice.h"

#include "orvix/kernel/logger.h"
#include "orvix/netio/address_secrets.h"

namespace launcher::ui {

namespace {

// Runs in a world of its own, out of the page scripts' reach.
constexpr char kTwoFrames[] =
    "return new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => "
    "done(true))));";
constexpr char kWorld[] = "ovlauncher";

}  // namespace

PageShownNotice::~PageShownNotice() { stop(); }

void PageShownNotice::stop() {
  if (cancellable_ != nullptr) {
    g_cancellable_cancel(cancellable_);
    g_clear_object(&cancellable_);
  }
  if (clock_ != nullptr) {
    g_signal_handler_disconnect(clock_, afterPaint_);
    afterPaint_ = 0;
    g_clear_object(&clock_);
  }
}

void PageShownNotice::watch(const std::string& address) {
  stop();
  address_ = orvix::netio::HideAddressSecrets(address);
  cancellable_ = g_cancellable_new();
  webkit_web_view_call_async_javascript_function(view_, kTwoFrames, -1, nullptr, kWorld, nullptr,
                                                 cancellable_, onFramesDrawn, this);
}

void PageShownNotice::onFramesDrawn(GObject* source, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                          result, &error);
  if (value != nullptr) g_object_unref(value);
  // Cancelled: the notice may be gone already, so it is not touched.
  const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  const bool failed = error != nullptr;
  g_clear_error(&error);
  if (cancelled) return;
  auto* notice = static_cast<PageShownNotice*>(self);
  g_clear_object(&notice->cancellable_);
  if (failed) return;  // the page went away before it was drawn
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(notice->view_));
  if (clock == nullptr) return;
  notice->clock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
  notice->afterPaint_ = g_signal_connect(clock, "after-paint", G_CALLBACK(onAfterPaint), notice);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
}

void PageShownNotice::onAfterPaint(GdkFrameClock*, gpointer self) {
  auto* notice = static_cast<PageShownNotice*>(self);
  notice->stop();
  // The drawing has reached the X server before anyone reads the line.
  gdk_display_sync(gdk_display_get_default());
  orvix::kernel::LogInfo("[PageHost] page shown: %s\r\n", notice->address_.c_str());
}

}  // namespace launcher::ui
