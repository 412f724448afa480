#pragma once
// The downloader's messages and shared process state: every message goes to
// the debug output and an error line to the log as well; the clock of the
// speed checks; the one-time disk-full notice.
#include <cstdint>

namespace orvix::netio {

// Formats a message (at most 9000 bytes) to the debug output; one that
// holds "Error" also goes to the log at Error level.
void ReportDownload(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The transfers' millisecond clock (SetDownloadClock).
uint32_t DownloadNow();
// Tells the user once per process that the disk of path is full.
void NoticeDiskFull(const char* path);

}  // namespace orvix::netio
