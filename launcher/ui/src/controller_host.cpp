// The controller's host on the GLib main loop.
#include "controller_host.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "launcher/core/cache_folder.h"
#include "launcher/core/folder_input.h"
#include "launcher/core/game_file_update.h"
#include "orvix/kernel/logger.h"

namespace launcher::ui {

namespace {

// Runs a function on the window thread and waits for it, giving up when
// the cancel flag is raised (the window thread may be joining this one).
// The call's state is shared, so a call that runs after the wait gave up
// finds it alive; the function holds copies of what it needs.
bool onWindowThread(std::function<bool()> work, const std::atomic<bool>& cancel) {
  // Owned jointly by the waiting thread and the queued call, so whichever finishes last frees it.
  struct Call {
    std::function<bool()> work;
    std::promise<bool> done;
  };
  auto call = std::make_shared<Call>();
  call->work = std::move(work);
  std::future<bool> result = call->done.get_future();
  // The C callback can carry only a plain pointer, so a second shared_ptr goes on the heap. The
  // destroy notification deletes it once the source is gone, whether or not the call ran.
  auto* held = new std::shared_ptr<Call>(call);
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        Call& pending = **static_cast<std::shared_ptr<Call>*>(data);
        pending.done.set_value(pending.work());
        return G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<std::shared_ptr<Call>*>(data); });
  // Wakes every 50 ms to look at the cancel flag. A false from here means only that the wait
  // ended: the work may still run later, so it must check for itself whether it is still wanted.
  while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
    if (cancel) return false;
  return result.get();
}

// Hands a function to the window thread without waiting.
void toWindowThread(std::function<void()> work) {
  // The function lives on the heap until its source is destroyed, so whatever it captures by
  // reference or pointer must still exist when the main loop gets to it.
  auto* pending = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      pending, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

// config is kept as a reference, so it must outlive this host; the record files and records are
// the host's own.
ControllerHostGtk::ControllerHostGtk(GtkWindow* mainWindow,
                                     const launcher::core::LauncherConfig& config,
                                     launcher::core::InstallRecordFiles recordFiles,
                                     launcher::core::InstallRecords records)
    : mainWindow_(mainWindow),
      config_(config),
      recordFiles_(std::move(recordFiles)),
      records_(std::move(records)) {}

ControllerHostGtk::~ControllerHostGtk() {
  // The filter and both sources hold a raw pointer to this object, so they go before its members
  // do. launch makes gameWindow_ just before it adds the filter, so a set pointer means there is a
  // filter to remove.
  if (gameWindow_) gdk_window_remove_filter(nullptr, onXEvent, this);
  if (tick_ != 0) g_source_remove(tick_);
  if (recordWatch_ != 0) g_source_remove(recordWatch_);
  // Destroying a std::thread that is still joinable ends the program, so the worker is joined
  // before worker_ goes away.
  stopWorker();
}

void ControllerHostGtk::launch(const launcher::core::PageParameters& parameters,
                               const std::string& launcherFolder) {
  // Nothing in this class resets loading_, so a host launches once and later calls do nothing.
  if (loading_) return;
  controller_.applyParameters(parameters);
  const launcher::core::LaunchSettings& settings = controller_.settings();
  const std::string currentPath = launcher::core::CurrentDirInstallPath(launcherFolder);
  // The product id becomes the key of the saved record, so only a plain one is written.
  if (settings.cacheCurrentDir && !currentPath.empty() &&
      launcher::core::IsPlainProductId(settings.productId)) {
    records_[settings.productId] = currentPath;
    launcher::core::SaveInstallRecords(recordFiles_, records_);  // the user's own file only
  }
  reporter_.init(settings.reportUrl, settings.productId,
                 launcher::core::LoadInstallId(launcher::core::UserInstallIdFile()),
                 launcher::core::DownloaderReportFetch());
  // Looked up after the record above is stored, so a folder recorded by this very launch is
  // already found as the preset.
  const auto preset = records_.find(settings.productId);
  if (preset != records_.end()) controller_.setPresetFolder(preset->second);
  loading_ = std::make_unique<LoadingWindow>(mainWindow_, config_.loadingRect, controller_,
                                             settings.productId);
  gameWindow_ = std::make_unique<GameWindowLink>(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()));
  // A null window makes GDK pass the events of all windows through the filter, so onXEvent has to
  // pick out the loading window's itself.
  gdk_window_add_filter(nullptr, onXEvent, this);
  controller_.attach();
  tick_ = g_timeout_add(100, onTick, this);
}

gboolean ControllerHostGtk::onTick(gpointer self) {
  auto* host = static_cast<ControllerHostGtk*>(self);
  // The bar's own movement steps with the tick on this thread.
  if (host->controller_.animator().step(0.1f)) host->repaint();
  host->controller_.tick();
  if (host->controller_.state() == launcher::core::kFinished) {
    // Returning G_SOURCE_REMOVE destroys the source, so the id is cleared first; otherwise the
    // destructor would remove a source that no longer exists.
    host->tick_ = 0;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

gboolean ControllerHostGtk::onRecords(gint, GIOCondition, gpointer self) {
  auto* host = static_cast<ControllerHostGtk*>(self);
  // pump hands each record to the controller on the window thread. Once it reports the link as no
  // longer open, the watch ends and its id is cleared, as with the tick.
  const bool open = host->session_.pump(
      [host](const launcher::link::LinkRecord& record) { host->controller_.onRecord(record); });
  if (open) return G_SOURCE_CONTINUE;
  host->recordWatch_ = 0;
  return G_SOURCE_REMOVE;
}

void ControllerHostGtk::repaint() {
  if (loading_) loading_->repaint();
}

void ControllerHostGtk::quit() {
  session_.closeLink();
  gtk_main_quit();
}

void ControllerHostGtk::startWorker(const std::string& cacheFolder) {
  launcher::core::LaunchWorkerTask task;
  // The task gets its own copies of the settings and, below, of the records, so the worker does
  // not read the host's members for them.
  task.settings = controller_.settings();
  task.presetFolder = cacheFolder;
  task.recordFiles = recordFiles_;
  task.records = records_;
  task.clientProgram = config_.clientProgram;
  task.fileListKey = config_.fileListKey;
  task.timeOffset = config_.patchTimeOffset;
  task.roots = launcher::core::UserCacheRoots();
  task.ownFolders = launcher::core::UserOwnFolders();
  // addHint runs on whichever thread gives the hint, while the repaint touches GTK and is
  // therefore handed to the window thread.
  task.hint = [this](const std::string& text) {
    controller_.addHint(text);
    toWindowThread([this] { repaint(); });
  };
  task.report = [this](const char* label, int type, int code) {
    reporter_.send(label, type, code);
  };
  task.download = launcher::core::DownloaderGameFileFetch(
      launcher::core::UsableMirrors(task.settings.patchUrl));
  task.pause = [this](uint32_t milliseconds) {
    // Sleeps in slices of 50 ms so that a raised cancel flag ends the pause early. The time is
    // rounded up to whole slices: 120 ms takes three, about 150 ms.
    for (uint32_t waited = 0; waited < milliseconds && !cancel_; waited += 50) g_usleep(50 * 1000);
  };
  task.cancel = &cancel_;
  task.startClient = [this](const std::string& program, const std::string& folder,
                            const launcher::link::LinkStrings& strings, int& error) {
    // The error code is shared because the call may still run after onWindowThread gave up, when
    // the caller's error reference is gone. Program, folder and strings are captured by value for
    // the same reason.
    auto startError = std::make_shared<int>(0);
    const bool started = onWindowThread(
        [this, program, folder, strings, startError] {
          return startClientOnWindowThread(program, folder, strings, *startError);
        },
        cancel_);
    error = *startError;
    return started;
  };
  // worker_ must not hold a joinable thread at this point, since assigning over one ends the
  // program. The result returns through toWindowThread, so workerFinished runs on the window
  // thread.
  worker_ = std::thread([this, task = std::move(task)] {
    const launcher::core::LaunchWorkerResult result = launcher::core::RunLaunchWorker(task);
    toWindowThread(
        [this, result] { controller_.workerFinished(result.cacheFolder, result.clientStarted); });
  });
}

bool ControllerHostGtk::startClientOnWindowThread(const std::string& program,
                                                  const std::string& folder,
                                                  const launcher::link::LinkStrings& strings,
                                                  int& error) {
  // The call can arrive after stopWorker has raised the flag, and then no client may be started
  // any more. loading_ is needed for the window id passed to the session.
  if (!loading_ || cancel_) return false;
  if (!session_.start(program, folder, loading_->windowId(), controller_.settings().notEmbedded,
                      strings, error))
    return false;
  // Added only after a successful start, when there is a descriptor to watch. G_IO_HUP wakes
  // onRecords when the other end closes, even if no record is waiting.
  recordWatch_ = g_unix_fd_add(session_.recordDescriptor(),
                               static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), onRecords, this);
  return true;
}

void ControllerHostGtk::stopWorker() {
  // The flag must be raised before the join: the worker may be waiting in onWindowThread for this
  // very thread, and without the flag the two would wait for each other forever.
  cancel_ = true;
  // The joinable check lets this be called again, as the destructor does after an earlier stop, or
  // without any worker having been started.
  if (worker_.joinable()) worker_.join();
}

bool ControllerHostGtk::hasEmbeddedChild() {
  if (!loading_) return false;
  // Windows of another process can vanish between two X requests, and an untrapped X error would
  // end the launcher. The trap discards such errors, and the search result alone decides.
  gdk_x11_display_error_trap_push(gdk_display_get_default());
  const bool found = gameWindow_->findUnder(loading_->windowId()) != 0;
  gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  return found;
}

void ControllerHostGtk::sendModeToGameWindow(uint32_t wparam, uint32_t lparam) {
  if (!loading_) return;
  // The game window may have gone meanwhile; its errors are ignored.
  gdk_x11_display_error_trap_push(gdk_display_get_default());
  const bool sent = gameWindow_->sendMode(loading_->windowId(), wparam, lparam);
  gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  if (!sent) orvix::kernel::LogInfo("[GameWindow] No game window for the mode request.\r\n");
}

GdkFilterReturn ControllerHostGtk::onXEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* host = static_cast<ControllerHostGtk*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  // The filter sees every X event, so anything but a client message to the loading window goes on
  // to GDK untouched.
  if (event->type != ClientMessage || !host->loading_ ||
      event->xclient.window != host->loading_->windowId())
    return GDK_FILTER_CONTINUE;
  bool fullScreen = false;
  gdk_x11_display_error_trap_push(gdk_display_get_default());
  const GameWindowLink::Received received = host->gameWindow_->receive(event->xclient, &fullScreen);
  gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
  switch (received) {
    case GameWindowLink::Received::NotOurs: return GDK_FILTER_CONTINUE;
    case GameWindowLink::Received::ModeNotice: host->controller_.onModeNotice(fullScreen); break;
    case GameWindowLink::Received::Other:
    case GameWindowLink::Received::Refused: break;
  }
  // Messages that receive recognised stop here, including those it refused; only NotOurs is passed
  // on to GDK.
  return GDK_FILTER_REMOVE;
}

void ControllerHostGtk::detachGameFrame() {
  if (loading_) loading_->becomeGameFrame();
}

void ControllerHostGtk::focusGameWindow(uint32_t window) {
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  // XSetInputFocus raises an error when the window is gone or not viewable, which the trap keeps
  // from ending the launcher.
  gdk_x11_display_error_trap_push(gdk_display_get_default());
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default());
}

void ControllerHostGtk::setTitle(const std::string& title) {
  if (loading_) gtk_window_set_title(loading_->window(), title.c_str());
}

void ControllerHostGtk::showCacheFolderInput() {
  // A repeated request leaves an input that is already on screen as it is.
  if (!loading_ || loading_->folderInputVisible()) return;
  const launcher::core::LaunchSettings& settings = controller_.settings();
  loading_->showFolderInput(
      controller_.cacheFolder(), launcher::core::BrowseTitle(settings.productId),
      settings.neededMegabytes,
      [this](const std::string& folder) { controller_.folderChosen(folder); });
}

void ControllerHostGtk::desktopSize(int& width, int& height) {
  GdkRectangle area{};
  // Covers the primary monitor only, in GDK's application pixels: at a scale factor of 2, a
  // monitor 3840 pixels wide gives 1920.
  gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_display_get_default()), &area);
  width = area.width;
  height = area.height;
}

void ControllerHostGtk::loadingClientSize(int& width, int& height) {
  // Before launch there is no loading window, and the caller gets 0 by 0.
  width = height = 0;
  if (loading_) loading_->clientSize(width, height);
}

}  // namespace launcher::ui
