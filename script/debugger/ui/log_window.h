#pragma once
// The log window (template 109): every log line of the process, the last
// 200 to 210 of them. Lines come from any thread through the appender and
// wait in a queue until the debugger thread takes them.
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "orvix/kernel/logger.h"
#include "tool_window.h"

namespace orvix::script::debugger::ui {

class LogWindow : public ToolWindow {
 public:
  void create(GtkWidget* owner, std::function<void()> onClose);
  // Any thread: queues a copy of the line. True when the queue was empty,
  // so that the caller asks the debugger thread for a flush.
  bool queue(const char* line);
  // Debugger thread: shows the queued lines and keeps the text short.
  void flush();
  // The shown text.
  std::string text() const;

 private:
  GtkWidget* edit_ = nullptr;  // control 1028
  std::mutex queueLock_;
  std::deque<std::string> pending_;
};

// Hands each finished log line to the log window; called with the logger's
// lock held on the writing thread.
class AppenderDlgLog : public kernel::AppenderBase {
 public:
  // wake runs (on the writing thread) when the queue was empty; it must not
  // log or wait.
  AppenderDlgLog(LogWindow& window, std::function<void()> wake)
      : window_(window), wake_(std::move(wake)) {}
  void write(const char* line) override;

 private:
  LogWindow& window_;
  std::function<void()> wake_;
};

}  // namespace orvix::script::debugger::ui
