#pragma once
// A logger appender that keeps every line it receives, registered for the
// lifetime of the object. Tests use it to check log texts.
#include <mutex>
#include <string>
#include <vector>

#include "orvix/kernel/logger.h"

namespace orvix::test {

class CaptureAppender : public orvix::kernel::AppenderBase {
 public:
  explicit CaptureAppender(uint32_t mask = orvix::kernel::LOG_ALL) {
    orvix::kernel::LOGGER::instance().addAppender(this, mask, nullptr);
  }
  ~CaptureAppender() override { orvix::kernel::LOGGER::instance().removeAppender(this); }

  void write(const char* line) override {
    std::lock_guard<std::mutex> guard(mutex_);
    lines_.emplace_back(line);
  }

  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return lines_;
  }

  // The lines without the logger's level, date and time in front
  // ("<Error>1216-204028 132 text" gives "text").
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const std::string& line : lines()) {
      size_t start = line.find('>');
      for (int field = 0; field < 2 && start != std::string::npos; ++field)
        start = line.find(' ', start + 1);
      texts.push_back(start == std::string::npos ? line : line.substr(start + 1));
    }
    return texts;
  }

  // The texts of the Error lines only, in order.
  std::vector<std::string> errorMessages() const {
    std::vector<std::string> texts;
    const std::vector<std::string> all = lines();
    const std::vector<std::string> stripped = messages();
    for (size_t i = 0; i < all.size() && i < stripped.size(); ++i)
      if (all[i].find("<Error>") != std::string::npos) texts.push_back(stripped[i]);
    return texts;
  }

  // True when some line contains the text.
  bool contains(const std::string& text) const {
    for (const auto& line : lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  void clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace orvix::test
