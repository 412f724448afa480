#include "orvix/kernel/appender_file.h"

#include <cstring>
#include <filesystem>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_dir.h"
#include "platform/codepage.h"
#include "platform/paths.h"

namespace orvix::kernel {
namespace {

// Absolute paths are taken whole (with "." and ".." resolved in the text);
// all others are joined to the kernel directory.
std::string logFilePath(const std::string& given) {
  if (platform::isAbsolutePath(given))
    return std::filesystem::path(platform::nativePath(given)).lexically_normal().string();
  return platform::nativePath(std::string(q5Kernel_GetKernelDir()) + "/" + given);
}

}  // namespace

Appender_File& Appender_File::instance() {
  // The logger is built first so that it is destroyed after this appender,
  // whose destructor takes it out of the logger.
  LOGGER::instance();
  static Appender_File appender;
  return appender;
}

Appender_File::~Appender_File() { LOGGER::instance().removeAppender(this); }

bool Appender_File::open(void* parameter) {
  const char* given = static_cast<const char*>(parameter);
  if (given == nullptr) {
    LogError("[Appender_File::open] no log path.\r\n");
    return false;
  }
  // A failed create leaves no file open, the one before included: the path
  // goes with it, so that nothing takes the appender for an open one.
  const std::string path = logFilePath(given);
  if (!file_.create(path.c_str())) {
    path_.clear();
    LogError("[Appender_File::open] cannot open %s.\r\n", path.c_str());
    return false;
  }
  path_ = path;
  if (CoreConfig::instance().getIntegerVar("codepage_internal") == platform::CodePageUtf8) {
    static const unsigned char kSignature[3] = {0xEF, 0xBB, 0xBF};
    file_.write(kSignature, sizeof kSignature);
  }
  return true;
}

// The path goes with the file: the process-wide appender, once closed, is
// as it was before its first open.
bool Appender_File::close() {
  if (!file_.isOpen()) return false;
  file_.close();
  path_.clear();
  return true;
}

void Appender_File::write(const char* line) {
  if (line != nullptr) file_.write(line, std::strlen(line));
}

}  // namespace orvix::kernel
