#pragma once
// A crash report: copies of the collected files, a dump of the crashed
// process (an ELF core written by gdb), the system report and the user's
// comment, zipped into one archive in the kernel directory, all named with
// the prefix version + "-" + time stamp + "-". The archives wait for upload.
#include <string>
#include <vector>

#include "orvix/crash/ftp_upload.h"

namespace orvix::crash {

class Dump {
 public:
  // Both texts must be given; otherwise an Error line says so and the
  // report is not set up (saveFiles then fails).
  Dump(const char* recipient, const char* version, std::string programName, std::string kernelDir);

  // A file for the next report, by path or relative to the kernel directory.
  void addFile(const std::string& path);
  // The user's description (UTF-16); null leaves it unchanged.
  void setUserComment(const char16_t* text);
  // How long the system report may take (10 minutes unless set).
  void setSystemReportTimeout(int milliseconds) { systemReportTimeoutMs_ = milliseconds; }

  // Builds the report of the process: copies the files (dropping missing
  // ones with an Error line), writes the dump (its failure ends the report:
  // false), the system report and the comment, zips them all, deletes the
  // parts and queues the archive for upload.
  bool saveFiles(int processId, bool fullMemory);
  // Uploads every queued archive.
  bool sendDumpInfoFtp(const FtpTarget& target) const;

  // Writes a core of the running process to the path (gdb attaches, writes
  // and detaches; the process goes on). With fullMemory every mapping is
  // written, else the ones the process's core filter names. False with an
  // Error line "[Dump::intialize]: ..." when no core was written. The process
  // should have excluded its inaccessible mappings first
  // (platform::excludeInaccessibleMappingsFromDumps), as the kernel's crash
  // handler and SaveADump do.
  static bool writeDump(const std::string& path, int processId, bool fullMemory);

  const std::vector<std::string>& reportFiles() const { return reportFiles_; }
  const std::vector<std::string>& uploadFiles() const { return uploadFiles_; }

 private:
  void copyReportFiles(const std::string& prefix);
  std::string addSystemReport(const std::string& prefix);
  void appendUserComment(const std::string& envPath);
  void zipReport(const std::string& prefix);
  std::string inKernelDir(const std::string& name) const { return kernelDir_ + "/" + name; }

  bool valid_ = false;
  std::string recipient_;
  std::string version_;
  std::string programName_;
  std::string kernelDir_;
  std::u16string userComment_;
  std::vector<std::string> reportFiles_;
  std::vector<std::string> uploadFiles_;
  int systemReportTimeoutMs_ = 600000;
};

}  // namespace orvix::crash
