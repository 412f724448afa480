// GTK on a thread of its own, as the debugger runs it: the thread
// initialises GTK and runs the default main context; other threads hand it
// work with run(), which waits for the result.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <future>
#include <thread>

namespace orvix::test {

class GtkThread {
 public:
  static GtkThread& instance() {
    static GtkThread thread;
    return thread;
  }

  // False when GTK cannot open the display. Returns once the loop runs
  // (and owns the default context), so that run() never runs work on the
  // calling thread before it.
  bool start() {
    std::promise<bool> opened;
    thread_ = std::thread([this, &opened] {
      if (!gtk_init_check(nullptr, nullptr)) return opened.set_value(false);
      // Scrolling at once: an animated scroll would end after the checks
      // that follow it.
      g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
      loop_ = g_main_loop_new(nullptr, FALSE);
      g_idle_add(
          [](gpointer promise) -> gboolean {
            static_cast<std::promise<bool>*>(promise)->set_value(true);
            return G_SOURCE_REMOVE;
          },
          &opened);
      g_main_loop_run(loop_);
    });
    const bool ok = opened.get_future().get();
    if (!ok) thread_.join();
    return ok;
  }
  void stop() {
    if (!thread_.joinable()) return;
    run([this] { g_main_loop_quit(loop_); });
    thread_.join();
    g_main_loop_unref(loop_);
  }
  bool onThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  // Runs fn on the GTK thread (at once when already there) and waits.
  void run(const std::function<void()>& fn) {
    if (onThread()) return fn();
    struct Job {
      const std::function<void()>* fn;
      std::promise<void> done;
    } job{&fn, {}};
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          auto* job = static_cast<Job*>(data);
          (*job->fn)();
          job->done.set_value();
          return G_SOURCE_REMOVE;
        },
        &job);
    job.done.get_future().get();
  }

  // Lets the GTK thread handle everything waiting, drawing included (call
  // on the GTK thread).
  static void settle() {
    for (int round = 0; round < 5; ++round) {
      gdk_display_sync(gdk_display_get_default());
      while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    }
  }

  // Settles, then has the widget drawn once more and waits for that
  // drawing (a frame comes at the frame clock's pace); false when the
  // widget cannot be drawn.
  static bool drawNow(GtkWidget* widget) {
    settle();
    if (!gtk_widget_is_drawable(widget)) return false;
    bool drawn = false;
    const gulong handler =
        g_signal_connect_after(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) {
                                 *static_cast<bool*>(flag) = true;
                                 return FALSE;
                               }),
                               &drawn);
    gtk_widget_queue_draw(widget);
    while (!drawn) gtk_main_iteration_do(TRUE);
    g_signal_handler_disconnect(widget, handler);
    settle();
    return true;
  }

 private:
  std::thread thread_;
  GMainLoop* loop_ = nullptr;
};

}  // namespace orvix::test
