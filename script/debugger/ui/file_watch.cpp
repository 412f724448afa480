#include "file_watch.h"

#include <filesystem>

#include "input_checks.h"
#include "orvix/kernel/logger.h"

namespace orvix::script::debugger::ui {
namespace {

std::string baseName(GFile* file) {
  if (file == nullptr) return {};
  gchar* name = g_file_get_basename(file);
  std::string out = name ? name : "";
  g_free(name);
  return AsciiLower(out);
}

}  // namespace

void FileWatch::follow(const std::string& path) {
  const std::filesystem::path file(path);
  name_ = AsciiLower(file.filename().string());
  std::string folder = file.parent_path().string();
  if (folder.empty()) folder = ".";
  if (folder == folder_) return;
  stop();
  folder_ = folder;
  GFile* directory = g_file_new_for_path(folder.c_str());
  // GLib would also wait for a folder that does not exist yet.
  if (g_file_query_file_type(directory, G_FILE_QUERY_INFO_NONE, nullptr) == G_FILE_TYPE_DIRECTORY)
    monitor_ = g_file_monitor_directory(directory, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
  g_object_unref(directory);
  if (monitor_ == nullptr) {
    kernel::LogInfo("[LuaDebug] cannot watch the folder %s.\r\n", folder.c_str());
    return;
  }
  g_signal_connect(monitor_, "changed", G_CALLBACK(onEvent), this);
}

void FileWatch::stop() {
  if (monitor_ == nullptr) return;
  g_signal_handlers_disconnect_by_data(monitor_, this);
  g_file_monitor_cancel(monitor_);
  g_object_unref(monitor_);
  monitor_ = nullptr;
}

void FileWatch::onEvent(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event,
                        gpointer self) {
  auto* watch = static_cast<FileWatch*>(self);
  GFile* named = nullptr;
  switch (event) {
    case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
    case G_FILE_MONITOR_EVENT_MOVED_IN: named = file; break;
    case G_FILE_MONITOR_EVENT_RENAMED: named = other; break;
    default: return;
  }
  if (baseName(named) == watch->name_ && watch->changed_) watch->changed_();
}

}  // namespace orvix::script::debugger::ui
