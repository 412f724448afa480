#pragma once
// Watches the folder of one file (GFileMonitor on the thread's main
// context) and calls back when a file of that name (letter case ignored)
// is written, created, moved in or renamed to it. Following a file of the
// same folder keeps the monitor; a folder that cannot be watched gives one
// Info line naming it.
#include <gio/gio.h>

#include <functional>
#include <string>

namespace orvix::script::debugger::ui {

class FileWatch {
 public:
  explicit FileWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
  ~FileWatch() { stop(); }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  void follow(const std::string& path);
  bool watching() const { return monitor_ != nullptr; }

 private:
  static void onEvent(GFileMonitor* monitor, GFile* file, GFile* other, GFileMonitorEvent event,
                      gpointer self);
  void stop();

  std::function<void()> changed_;
  std::string folder_;
  std::string name_;  // lower case
  GFileMonitor* monitor_ = nullptr;
};

}  // namespace orvix::script::debugger::ui
