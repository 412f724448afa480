#pragma once
// The run's log file as a logger appender.
#include <string>

#include "orvix/kernel/logger.h"
#include "platform/files.h"

namespace orvix::kernel {

class Appender_File : public AppenderBase {
 public:
  // The process-wide file appender, with no file until it is opened.
  static Appender_File& instance();

  Appender_File() = default;
  // Leaves the logger and closes the file.
  ~Appender_File() override;
  Appender_File(const Appender_File&) = delete;
  Appender_File& operator=(const Appender_File&) = delete;

  // The parameter is the log path (const char*). A path rooted with "/" or
  // "\" is taken as it is; any other lies in the kernel directory. "\" counts
  // as a separator. The file is created or emptied; when the configuration
  // integer "codepage_internal" is 65001 it starts with the UTF-8 signature
  // EF BB BF. False (and an Error line) for a null path or a file that cannot
  // be opened.
  bool open(void* parameter) override;
  // Closes the file; false when none is open.
  bool close() override;
  // Writes the line unchanged, straight to the file in one write: no buffer
  // holds it back, so the file is complete up to the last line even when the
  // process dies.
  void write(const char* line) override;

  // The path of the open file, in this system's form; empty before open,
  // after close and after an open that failed.
  const std::string& path() const { return path_; }

 private:
  platform::DirectFile file_;
  std::string path_;
};

}  // namespace orvix::kernel
