// The crash report: its parts, the dump and the archive.
#include "orvix/crash/dump.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "orvix/crash/czlib.h"
#include "orvix/crash/system_report.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/crash_names.h"
#include "orvix/kernel/logger.h"
#include "platform/clock.h"

namespace orvix::crash {
namespace fs = std::filesystem;

Dump::Dump(const char* recipient, const char* version, std::string programName,
           std::string kernelDir)
    : programName_(std::move(programName)), kernelDir_(std::move(kernelDir)) {
  if (recipient == nullptr || version == nullptr) {
    kernel::LogError(
        "[Dump::Dump]: Invalid parameters. A recipient is written \"SMTP:\" followed by a mail "
        "address.\r\n");
    return;
  }
  recipient_ = recipient;
  version_ = version;
  valid_ = true;
}

void Dump::addFile(const std::string& path) { reportFiles_.push_back(path); }

void Dump::setUserComment(const char16_t* text) {
  if (text != nullptr) userComment_ = text;
}

// Missing files are looked for in the kernel directory too; a copy replaces
// its entry, a file that cannot be found or copied leaves the report.
void Dump::copyReportFiles(const std::string& prefix) {
  std::vector<std::string> copies;
  for (const std::string& entry : reportFiles_) {
    if (entry.empty()) continue;
    std::error_code failed;
    std::string source = entry;
    if (!fs::exists(source, failed)) source = inKernelDir(entry);
    if (!fs::exists(source, failed)) {
      kernel::LogError("[Dump::saveFiles]: GetFullPathName <%s> failed. errorcode= %d.\r\n",
                       entry.c_str(), ENOENT);
      continue;
    }
    const std::string target = inKernelDir(prefix + fs::path(source).filename().string());
    if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, failed)) {
      kernel::LogError("[Dump::saveFiles]: CopyFile <%s> to <%s> failed. errorcode= %d.\r\n",
                       source.c_str(), target.c_str(), failed.value());
      continue;
    }
    copies.push_back(target);
  }
  reportFiles_ = std::move(copies);
}

std::string Dump::addSystemReport(const std::string& prefix) {
  const std::string envPath = inKernelDir(prefix + "env.txt");
  if (WriteSystemReport(envPath, systemReportTimeoutMs_)) {
    reportFiles_.push_back(envPath);
    kernel::LogInfo("evn.txt = %s, \r\n", envPath.c_str());
  }
  return envPath;
}

void Dump::appendUserComment(const std::string& envPath) {
  if (userComment_.empty()) return;
  // Code page 936, whatever its length (the per-thread buffers are small).
  const int units = static_cast<int>(userComment_.size());
  std::string comment(
      static_cast<size_t>(kernel::WideToMultiByte(userComment_.c_str(), nullptr, units, 0, 936)),
      '\0');
  comment.resize(static_cast<size_t>(kernel::WideToMultiByte(
      userComment_.c_str(), comment.data(), units, static_cast<int>(comment.size()), 936)));
  kernel::LogInfo("UserComment: %s.\r\n", comment.c_str());
  std::ofstream env(envPath, std::ios::binary | std::ios::app);
  env << "\r\nUserComment: " << comment << "\r\n";
}

// Every part goes into the archive and is deleted, stored or not.
void Dump::zipReport(const std::string& prefix) {
  const std::string zipPath = inKernelDir(prefix + programName_ + ".zip");
  CZLib archive;
  archive.open(zipPath.c_str());
  for (const std::string& file : reportFiles_) {
    archive.addFile(file.c_str());
    std::error_code ignored;
    fs::remove(file, ignored);
  }
  archive.close();
  kernel::LogInfo("zip = %s, \r\n", zipPath.c_str());
  uploadFiles_.push_back(zipPath);
  reportFiles_.clear();
}

bool Dump::saveFiles(int processId, bool fullMemory) {
  if (!valid_) return false;
  const std::string prefix = kernel::CrashReportPrefix(version_, platform::calendarSeconds());
  copyReportFiles(prefix);
  const std::string dumpPath = inKernelDir(prefix + programName_ + ".dmp");
  if (!writeDump(dumpPath, processId, fullMemory)) {
    kernel::LogError("[Dump::saveFiles]: writeDump <%s> failed.\r\n", dumpPath.c_str());
    return false;
  }
  reportFiles_.push_back(dumpPath);
  appendUserComment(addSystemReport(prefix));
  kernel::LogInfo(
      "=================================================================================\r\n");
  zipReport(prefix);
  return true;
}

bool Dump::sendDumpInfoFtp(const FtpTarget& target) const {
  return crash::sendDumpInfoFtp(target, uploadFiles_);
}

}  // namespace orvix::crash
