#pragma once
// One URL over plain HTTP/1.1 into a local file, over the keep-alive
// connection pool: a GET (optionally of a byte range) or a HEAD, the
// response header read and checked, the body written at the range's offset.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/remote_fetch.h"
#include "orvix/netio/connection_pool.h"

namespace orvix::netio {

// The parts of an http URL.
struct HttpUrl {
  std::string host;
  uint16_t port = 80;
  std::string path;  // with its query; never a bare "/"
};
// False when the text is not an http URL with a host and a path.
bool SplitHttpUrl(const std::string& url, HttpUrl& out);

// What a response header says. Values longer than their limits are not
// recognised.
struct ResponseHeader {
  int status = 0;
  bool hasContentLength = false;
  uint64_t contentLength = 0;
  uint64_t fileSize = 0;    // 206: the whole size behind "/"; 200: the content length
  uint64_t rangeFirst = 0;  // 206: the first byte the body holds
  std::string location;
  int64_t lastModified = -1;     // seconds since 1970 UTC, -1 when absent
  size_t headerLength = 0;       // bytes up to and with the blank line
  bool connectionClose = false;  // "Connection: close": the server ends the connection
};
enum class HeaderParse { Incomplete, Complete, Bad };
// Parses the header at the start of data (which may hold body bytes too).
HeaderParse ParseResponseHeader(const char* data, size_t size, ResponseHeader& out);
// "Tue, 15 Nov 1994 08:12:31 GMT" -> seconds since 1970 UTC; -1 when it
// doesn't read. Month texts other than the eleven first ones mean December.
int64_t ParseHttpDate(const char* text);

enum DownloadFlags : uint32_t {
  DLF_KEEP_ERROR_BODY = 0x01,
  DLF_CALLBACK = 0x02,
  DLF_HEAD = 0x04,
  DLF_DELETE_ON_FAIL = 0x08,
  DLF_RANGE_START = 0x10,
  DLF_RANGE_END = 0x20,
  DLF_TIMEOUT = 0x40,
};

// Result codes of a download.
enum DownloadError : uint32_t {
  kDownloadOk = 0,
  kDownloadTooSlow = 1,
  kDownloadBadUrl = 2,
  kDownloadNoConnection = 3,
  kDownloadNotSent = 4,
  kDownloadFileFailed = 5,
  kDownloadReceiveFailed = 6,
  kDownloadBadStatus = 7,
  kDownloadSavePathRoom = 8,
  kDownloadStopped = 9,
  kDownloadUnchecked = 10,
  kDownloadNotFound = 11,
  kDownloadRefused = 400,  // returned, never stored
};

// What a transfer tells its callback (DLF_CALLBACK).
struct DownloadProgress {
  enum Kind : uint32_t { kConnecting = 1, kChunkWritten = 2 };
  uint32_t kind = 0;
  uint32_t status = 0;          // kChunkWritten
  std::string host;             // kConnecting
  std::string url;              // kConnecting
  uint16_t port = 0;            // kConnecting
  std::string localPath;        // kChunkWritten
  uint64_t fileSize = 0;        // kChunkWritten
  uint32_t chunkBytes = 0;      // kChunkWritten: bytes of the last write
  const char* chunk = nullptr;  // kChunkWritten: those bytes, valid during the call
  uint64_t chunkOffset = 0;     // kChunkWritten: where they were written in the file
  uint64_t contentLength = 0;
  uint64_t resumePos = 0;  // kChunkWritten: where this answer's body starts in the file
  uint32_t elapsedMs = 0;  // kChunkWritten: since the transfer began
  uintptr_t userData = 0;
};
// Non-zero goes on, 0 stops the transfer (error 9).
using DownloadCallback = uint32_t (*)(const DownloadProgress* progress);

struct DownloadFileInfo {
  uint32_t cbSize = sizeof(DownloadFileInfo);  // a record of another size is refused
  uint32_t flags = 0;
  std::string url;
  // The file written. Ending in "\\" it names a folder: the file in it takes
  // the name at the end of the URL when savePathSize leaves room for the
  // whole path, which is then stored here.
  std::string savePath;
  uint32_t savePathSize = 0;       // in: room for a composed path; out: the room needed (error 8)
  std::string errorFilePath;       // with DLF_KEEP_ERROR_BODY
  uint64_t rangeStart = 0;         // with DLF_RANGE_START
  uint64_t rangeEnd = 0;           // inclusive, with DLF_RANGE_END
  uint32_t timeoutMs = 0;          // with DLF_TIMEOUT; 60 s otherwise
  uintptr_t userData = 0;          // handed to the callback
  const void* reserved = nullptr;  // must stay null
  DownloadCallback callback = nullptr;  // with DLF_CALLBACK
  // Results.
  uint32_t status = 0;
  uint64_t fileSize = 0;
  uint64_t downloaded = 0;
  uint32_t error = 0;
  int64_t lastModified = -1;
};

// The request text for a URL's path and host.
std::string BuildRequest(const HttpUrl& url, const DownloadFileInfo& info);

// Runs one transfer as the record asks; returns (and stores) the result
// code, or kDownloadRefused (error kDownloadUnchecked stays) for a record
// that is null or inconsistent.
uint32_t HTTPDownloadFile(DownloadFileInfo& info,
                          ConnectionPool& pool = ConnectionPool::instance());
uint32_t HTTPDownloadFile(DownloadFileInfo* info,
                          ConnectionPool& pool = ConnectionPool::instance());

// How long a transfer may stay below 4 KB/s before it fails with error 1
// (start-up option "SlowTransferLimitMs", default 30000).
extern std::atomic<uint32_t> g_slowTransferLimitMs;
// How long the whole response header may take from the request on (option
// "HeaderTimeLimitMs", default 2000; the transfer's time-out when shorter).
extern std::atomic<uint32_t> g_headerTimeLimitMs;

// The millisecond clock of the transfers' speed checks and progress times
// (null: the monotonic clock). Tests set their own.
void SetDownloadClock(uint32_t (*tick)());
// Called once per process when a download meets a full disk, with the
// title and text of the message for the user (null: an Error line only).
using DiskFullNotice = void (*)(const char* title, const char* text);
void SetDiskFullNotice(DiskFullNotice notice);

// Replaces the download sites: URL prefixes cut at ";" (a piece before a
// ";" counts even when empty).
bool SetDownloadSites(const char* list);
// A copy of the download sites, in their order.
std::vector<std::string> GetDownloadSites();
// Size and modification time of path (over the sites as below) by a HEAD.
bool QueryRemoteFile(const char* path, uint64_t& size, int64_t& modified,
                     ConnectionPool& pool = ConnectionPool::instance());
// Asks the sites for path and compares the answer with the local copy:
// false when the server can't be asked; needUpdate (set false first) says
// whether localName is missing or differs.
bool CheckRemoteFile(const char* path, const char* localName, bool* needUpdate,
                     ConnectionPool& pool = ConnectionPool::instance());
// True when the local file is missing or unreadable, has another size, or
// its modification time is more than 2 seconds from time. sizeOut (may be
// null) receives its size, 0 when missing or unreadable.
bool LocalFileDiffers(const char* localName, int64_t time, uint32_t size, uint32_t* sizeOut);
// Creates each missing folder of the file's folder path. False with a
// message naming the folder that could not be made.
bool CreatePathDir(const char* filePath);
// Segments of a whole-file download: one per 200 KiB (a remainder above
// half of that counts as one more), 1 to 32.
uint32_t SegmentCount(uint64_t size);

// The whole file at path (appended to each download site, or the whole URL
// when there are none) into localPath: fetched in parallel segments over
// the sites into localPath + ".temp", checked against the expected facts
// (when given, else a HEAD asks for size and time), then moved to its name
// with the modification time. An executable or library (".exe", ".dll", any
// case) is unpacked from its "$CFH" container on the way. True when
// localPath holds the file.
bool DownloadWholeFile(const char* path, const char* localPath,
                       const kernel::RemoteDownloadInfo* expected,
                       ConnectionPool& pool = ConnectionPool::instance());

}  // namespace orvix::netio
