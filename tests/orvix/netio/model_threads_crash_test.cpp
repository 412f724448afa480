// The models' threads turn the kernel's crash handling on before anything
// else: with "SEH" set, each logs "Enable Expception handler." on its own
// thread before its first line, and has its alternate signal stack by then.
// Once on, the crash handling stays on for the whole process, so each check
// runs in a child process of its own.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "nblock/net_tcp_nblock.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "platform/handles.h"
#include "select/net_tcp_select.h"

namespace {

constexpr const char* kEnabledLine = "Enable Expception handler.\r\n";

// Every line with the thread that wrote it and whether that thread had an
// alternate signal stack then (the logger calls appenders on the writing
// thread).
class ThreadLines : public orvix::kernel::AppenderBase {
 public:
  struct Line {
    uint32_t thread;
    std::string text;
    bool alternateStack;
  };

  ThreadLines() {
    orvix::kernel::LOGGER::instance().addAppender(this, orvix::kernel::LOG_ALL, nullptr);
  }
  ~ThreadLines() override { orvix::kernel::LOGGER::instance().removeAppender(this); }

  void write(const char* line) override {
    stack_t current{};
    sigaltstack(nullptr, &current);
    std::lock_guard<std::mutex> guard(mutex_);
    lines_.push_back({platform::currentThreadId(), line, (current.ss_flags & SS_DISABLE) == 0});
    changed_.notify_all();
  }

  // The line that ends with the text, waited for (bounded); null when none came.
  const Line* waitFor(const std::string& text) {
    std::unique_lock<std::mutex> guard(mutex_);
    const Line* found = nullptr;
    changed_.wait_for(guard, std::chrono::seconds(5),
                      [&] { return (found = find(text)) != nullptr; });
    return found;
  }

  // True when the thread logged the text before the line.
  bool loggedBefore(const Line* line, const std::string& text) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const Line& earlier : lines_) {
      if (&earlier == line) return false;
      if (earlier.thread == line->thread && endsWith(earlier.text, text)) return true;
    }
    return false;
  }

 private:
  static bool endsWith(const std::string& line, const std::string& text) {
    return line.size() >= text.size() &&
           line.compare(line.size() - text.size(), text.size(), text) == 0;
  }
  const Line* find(const std::string& text) const {
    for (const Line& line : lines_)
      if (endsWith(line.text, text)) return &line;
    return nullptr;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Line> lines_;  // lines stay where they are as more come
};

// Runs in the child: 0 when every named thread enabled the handler first.
int checkThreads(const std::function<std::shared_ptr<void>()>& startModel,
                 const std::vector<std::string>& firstLines) {
  auto& config = orvix::kernel::CoreConfig::instance();
  config.setIntegerVar("SEH", 1);
  config.setIntegerVar("SEHDumpOnly", 1);
  ThreadLines lines;
  std::shared_ptr<void> model = startModel();
  int failures = 0;
  for (const std::string& first : firstLines) {
    const ThreadLines::Line* line = lines.waitFor(first);
    if (!line) {
      std::fprintf(stderr, "no line %s", first.c_str());
      ++failures;
      continue;
    }
    if (!lines.loggedBefore(line, kEnabledLine)) {
      std::fprintf(stderr, "crash handling not enabled before %s", first.c_str());
      ++failures;
    }
    if (!line->alternateStack) {
      std::fprintf(stderr, "no alternate signal stack at %s", first.c_str());
      ++failures;
    }
  }
  model.reset();
  return failures == 0 ? 0 : 1;
}

TEST(ModelThreads, EnableCrashHandlingFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      std::_Exit(checkThreads([] { return std::make_shared<orvix::netio::NetTCPNBlock>(); },
                              {"[NetTCPNBlock:WorkThread]: Begin nblock work thread.\r\n",
                               "[NetTCPNBlock:SendThread]: Begin nblock send thread.\r\n"})),
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::_Exit(checkThreads(
                  [] {
                    auto model = std::make_shared<orvix::netio::NetTCPSelect>();
                    model->createMsgQueue(4096, 1u << 20);
                    model->receive();
                    return model;
                  },
                  {"[NetTCPSelect:SelectThread]: Begin select thread.\r\n"})),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
