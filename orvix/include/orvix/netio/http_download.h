#pragma once
// One URL over plain HTTP/1.1 into a local file, over the keep-alive
// connection pool: a GET (optionally of a byte range) or a HEAD, the
// response header read and checked, the body written at the range's offset.
#include <cstddef>
#include <cstdint>
#include <string>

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
  uint64_t fileSize = 0;  // 206: the whole size behind "/"; 200: the content length
  uint64_t rangeFirst = 0;  // 206: the first byte the body holds
  std::string location;
  int64_t lastModified = -1;  // seconds since 1970 UTC, -1 when absent
  size_t headerLength = 0;    // bytes up to and with the blank line
};
enum class HeaderParse { Incomplete, Complete, Bad };
// Parses the header at the start of data (which may hold body bytes too).
HeaderParse ParseResponseHeader(const char* data, size_t size, ResponseHeader& out);
// "Tue, 15 Nov 1994 08:12:31 GMT" -> seconds since 1970 UTC; -1 when it
// doesn't read. Month texts other than the eleven first ones mean December.
int64_t ParseHttpDate(const char* text);

enum DownloadFlags : uint32_t {
  DLF_HEAD = 0x04,
  DLF_DELETE_ON_FAIL = 0x08,
  DLF_RANGE_START = 0x10,
  DLF_RANGE_END = 0x20,
  DLF_TIMEOUT = 0x40,
};

// Result codes of a download.
enum DownloadError : uint32_t {
  kDownloadOk = 0,
  kDownloadBadUrl = 2,
  kDownloadNoConnection = 3,
  kDownloadNotSent = 4,
  kDownloadFileFailed = 5,
  kDownloadReceiveFailed = 6,
  kDownloadBadStatus = 7,
  kDownloadTooManyRedirects = 12,
  kDownloadNotFound = 11,
};

struct DownloadFileInfo {
  uint32_t flags = 0;
  std::string url;
  std::string savePath;
  uint64_t rangeStart = 0;  // with DLF_RANGE_START
  uint64_t rangeEnd = 0;    // inclusive, with DLF_RANGE_END
  uint32_t timeoutMs = 0;   // with DLF_TIMEOUT; 60 s otherwise
  // Results.
  uint32_t status = 0;
  uint64_t fileSize = 0;
  uint64_t downloaded = 0;
  uint32_t error = 0;
  int64_t lastModified = -1;
};

// The request text for a URL's path and host.
std::string BuildRequest(const HttpUrl& url, const DownloadFileInfo& info);

// Runs one transfer as the record asks; returns (and stores) the result code.
uint32_t HTTPDownloadFile(DownloadFileInfo& info, ConnectionPool& pool = ConnectionPool::instance());

// Replaces the download sites: URL prefixes cut at ";" (a piece before a
// ";" counts even when empty).
bool SetDownloadSites(const char* list);
// Size and modification time of path (over the sites as below) by a HEAD.
bool QueryRemoteFile(const char* path, uint64_t& size, int64_t& modified,
                     ConnectionPool& pool = ConnectionPool::instance());
// Segments of a whole-file download: one per 200 KiB (a remainder above
// half of that counts as one more), 1 to 32.
uint32_t SegmentCount(uint64_t size);

// The whole file at path (appended to each download site, or the whole URL
// when there are none) into localPath: fetched in parallel segments over
// the sites into localPath + ".temp", checked against the expected facts
// (when given, else a HEAD asks for size and time), then moved to its name
// with the modification time. True when localPath holds the file.
bool DownloadWholeFile(const char* path, const char* localPath, const kernel::RemoteDownloadInfo* expected,
                       ConnectionPool& pool = ConnectionPool::instance());

}  // namespace orvix::netio
