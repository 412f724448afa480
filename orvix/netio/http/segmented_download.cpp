#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "download_mirrors.h"
#include "download_report.h"
#include "local_file.h"
#include "orvix/kernel/checksum16.h"
#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/vfs/file_verify.h"
#include "orvix/netio/address_secrets.h"
#include "orvix/netio/download_hooks.h"
#include "orvix/netio/http_download.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "running_check.h"

namespace orvix::netio {
namespace {
constexpr uint64_t kLargestVerifiedFile = 4ull * 1024 * 1024 * 1024 - 1;
constexpr uint64_t kSegmentBytes = 204800;
constexpr uint32_t kMaxSegments = 32;
constexpr uint32_t kTransferTimeoutMs = 5000;
constexpr int kAttempts = 5;
constexpr uint32_t kBackOffMs = 100;

struct Sites {
  std::mutex lock;
  std::vector<std::string> list;
  std::atomic<uint32_t> counter{0};
};
Sites& DownloadSites() {
  static Sites sites;
  return sites;
}

std::vector<std::string> CopyOfSites() {
  Sites& all = DownloadSites();
  std::lock_guard guard(all.lock);
  return all.list;
}

// Errors that another attempt can't mend.
bool IsPermanent(uint32_t error) {
  return error == kDownloadNotFound || error == kDownloadBadStatus ||
         error == kDownloadFileFailed || error == kDownloadBadUrl ||
         error == kDownloadSavePathRoom || error == kDownloadRefused;
}

// Answers that say the file can't be had from that site at all.
bool SiteIsUseless(uint32_t error) {
  return error == kDownloadNotFound || error == kDownloadNoConnection;
}

// One segment: retried with a growing pause, each retry asking only for
// the bytes still missing. A site that refuses the connection or lacks the
// file is given up for the whole download, and the segment goes on at once
// on the site that replaces it (that move is no attempt). True when the
// segment is complete; site is then the one it was read from.
bool RunSegment(DownloadFileInfo segment, size_t& site, DownloadMirrors& mirrors,
                ConnectionPool& pool) {
  for (int attempt = 1; attempt <= kAttempts;) {
    site = mirrors.current(site);
    segment.url = mirrors.url(site);
    uint32_t result = HTTPDownloadFile(segment, pool);
    segment.rangeStart += segment.downloaded;
    if (segment.rangeStart > segment.rangeEnd) {
      mirrors.markFound(site);
      return true;
    }
    if (result == kDownloadOk) result = kDownloadReceiveFailed;  // the body ended early
    if (SiteIsUseless(result)) {
      const size_t other = mirrors.giveUp(site);
      if (other != DownloadMirrors::kNone) {
        ReportDownload("[DownloadThread]%s given up (error=%d), going on with %s\r\n",
                       HideAddressSecrets(segment.url).c_str(), result,
                       HideAddressSecrets(mirrors.url(other)).c_str());
        site = other;
        continue;
      }
    }
    if (result == kDownloadNotFound)
      ReportDownload("Error:[DownloadThread]download %s failed, error=%d\r\n",
                     HideAddressSecrets(segment.url).c_str(), result);
    if (IsPermanent(result)) return false;
    ReportDownload("[DownloadThread]It's the %d time try to download %s but failed, error=%d\r\n",
                   attempt, HideAddressSecrets(segment.url).c_str(), result);
    if (attempt < kAttempts)
      platform::sleepMilliseconds(kBackOffMs * static_cast<uint32_t>(attempt));
    ++attempt;
  }
  return false;
}

// The size and time of the file from the first site that answers a HEAD,
// which is then marked as the one holding the file. A site that answers 404,
// or refuses the connection while later sites remain, is given up on the
// way.
bool QueryRemote(const std::string& path, const std::string& localName, DownloadMirrors& mirrors,
                 ConnectionPool& pool, uint64_t& size, int64_t& modified) {
  uint32_t result = kDownloadOk;
  for (size_t site = 0; site < mirrors.count(); ++site) {
    if (!mirrors.inUse(site)) continue;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      DownloadFileInfo head;
      head.flags = DLF_HEAD | DLF_TIMEOUT;
      head.timeoutMs = kTransferTimeoutMs;
      head.url = mirrors.url(site);
      head.savePath = localName;  // nothing is written by a HEAD
      result = HTTPDownloadFile(head, pool);
      if (result == kDownloadOk) {
        size = head.fileSize;
        modified = head.lastModified;
        mirrors.markFound(site);
        return true;
      }
      if (result == kDownloadNotFound ||
          (result == kDownloadNoConnection && site + 1 < mirrors.count())) {
        mirrors.giveUp(site);
        break;
      }
      if (IsPermanent(result)) break;
      if (attempt < kAttempts)
        platform::sleepMilliseconds(kBackOffMs * static_cast<uint32_t>(attempt));
    }
  }
  ReportDownload("Error:[GetRemoteFileInfo]Get file size error: %d.URL: %s\r\n", result,
                 HideAddressSecrets(path).c_str());
  return false;
}

// The speed figures count a segment's bytes, and its checks follow them as
// they are written.
uint32_t OnSegmentProgress(const DownloadProgress* progress) {
  if (progress->kind != DownloadProgress::kChunkWritten) return 1;
  AddDownloadedBytes(progress->chunkBytes);
  reinterpret_cast<RunningCheck*>(progress->userData)
      ->add(progress->chunkOffset, progress->chunk, progress->chunkBytes);
  return 1;
}

// The facts against the sums taken while the file was written.
bool SumsMatch(uint32_t rawSum, uint32_t crc, uint64_t size,
               const kernel::RemoteDownloadInfo* expected) {
  if (expected == nullptr) return rawSum != 0 || size == 0;
  return size == expected->size &&
         kernel::VerifyFileSums(rawSum, crc, expected->checksum, expected->crc, expected->size);
}

// Reads the file back when its sums could not be followed.
bool Verify(const char* path, const kernel::RemoteDownloadInfo* expected) {
  if (expected != nullptr) {
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    return !error && size == expected->size &&
           kernel::VerifyFile(path, expected->checksum, expected->crc, expected->size);
  }
  // Without facts a file of only zero bytes counts as broken, unless empty.
  std::vector<uint8_t> data;
  if (!platform::readWholeFile(path, data, kLargestVerifiedFile)) return false;
  uint32_t rawSum = 0;
  ::CheckSum16(data.data(), data.size(), &rawSum);
  return rawSum != 0 || data.empty();
}
}  // namespace

bool QueryRemoteFile(const char* path, uint64_t& size, int64_t& modified, ConnectionPool& pool) {
  if (path == nullptr) return false;
  DownloadMirrors mirrors(CopyOfSites(), path);
  return QueryRemote(path, path, mirrors, pool, size, modified);
}

bool CheckRemoteFile(const char* path, const char* localName, bool* needUpdate,
                     ConnectionPool& pool) {
  if (needUpdate != nullptr) *needUpdate = false;
  if (localName == nullptr) return false;
  uint64_t size = 0;
  int64_t modified = -1;
  if (!QueryRemoteFile(path, size, modified, pool)) return false;
  const bool differs = LocalFileDiffers(localName, modified, static_cast<uint32_t>(size), nullptr);
  if (needUpdate != nullptr) *needUpdate = differs;
  return true;
}

std::vector<std::string> GetDownloadSites() { return CopyOfSites(); }

bool SetDownloadSites(const char* list) {
  std::vector<std::string> sites;
  std::string text = list == nullptr ? "" : list;
  size_t start = 0;
  for (size_t cut; (cut = text.find(';', start)) != std::string::npos; start = cut + 1)
    sites.push_back(text.substr(start, cut - start));
  if (start < text.size()) sites.push_back(text.substr(start));
  Sites& all = DownloadSites();
  std::lock_guard guard(all.lock);
  all.list = std::move(sites);
  return true;
}

uint32_t SegmentCount(uint64_t size) {
  uint64_t count = size / kSegmentBytes;
  if (size % kSegmentBytes > kSegmentBytes / 2) count += 1;
  return static_cast<uint32_t>(std::clamp<uint64_t>(count, 1, kMaxSegments));
}

bool DownloadWholeFile(const char* path, const char* localPath,
                       const kernel::RemoteDownloadInfo* expected, ConnectionPool& pool) {
  if (path == nullptr || localPath == nullptr) return false;
  const std::vector<std::string> sites = CopyOfSites();
  DownloadMirrors mirrors(sites, path);
  if (expected != nullptr && expected->size == 0) expected = nullptr;  // no facts: ask the server
  uint64_t size = 0;
  int64_t modified = -1;
  if (expected != nullptr) {
    size = expected->size;
    modified = static_cast<int64_t>(expected->modifiedTime);
  } else if (!QueryRemote(path, localPath, mirrors, pool, size, modified)) {
    ReportDownload("[HttpDownloadFile]Error:query %s info failed!\r\n",
                   HideAddressSecrets(path).c_str());
    return false;
  }
  // The download writes only into its own ".temp" beside the caller's name.
  std::string temp = std::string(localPath) + ".temp";
  if (!CreatePathDir(localPath)) return false;
  // Every segment writes its own range of the file, so it gets its whole
  // length first.
  bool opened = false;
  if (!platform::sizeFile(temp.c_str(), size, opened)) {
    if (!opened)
      ReportDownload("Error:[HttpDownloadFile]File Error.Can't CreateFile %s, ErrorCode=%d \r\n",
                     localPath, platform::lastErrorNumber());
    else
      ReportDownload("Error:[HttpDownloadFile]File Error.Can't SetEndOfFile\r\n");
    return false;
  }
  uint32_t count = SegmentCount(size);
  uint64_t length = size / count;
  std::vector<DownloadFileInfo> segments(count);
  std::vector<RunningCheck> checks(count);
  std::vector<size_t> siteOf(count, 0);
  for (uint32_t i = 0; i < count; ++i) {
    DownloadFileInfo& segment = segments[i];
    segment.flags = DLF_TIMEOUT | DLF_RANGE_START | DLF_RANGE_END | DLF_CALLBACK;
    segment.callback = &OnSegmentProgress;
    segment.userData = reinterpret_cast<uintptr_t>(&checks[i]);
    segment.timeoutMs = kTransferTimeoutMs;
    segment.savePath = temp;
    if (!sites.empty()) siteOf[i] = DownloadSites().counter++ % sites.size();
    segment.url = mirrors.url(siteOf[i]);
    segment.rangeStart = i * length;
    segment.rangeEnd = i + 1 == count ? size - 1 : segment.rangeStart + length - 1;
  }
  std::vector<char> done(count, 0);
  if (size != 0) {
    // Every segment once; those that failed again on an address that worked.
    for (int round = 0; round < 2; ++round) {
      std::vector<uint32_t> due;
      for (uint32_t i = 0; i < count; ++i)
        if (!done[i]) {
          checks[i].restart(segments[i].rangeStart);
          due.push_back(i);
        }
      if (due.size() == 1) {
        // One segment (every file below 300 KiB): read on this thread, with
        // no thread to start and wait for.
        done[due[0]] = RunSegment(segments[due[0]], siteOf[due[0]], mirrors, pool);
      } else {
        std::vector<std::thread> threads;
        for (uint32_t i : due)
          threads.emplace_back([&, i] {
            kernel::EnableExceptionHandler();
            done[i] = RunSegment(segments[i], siteOf[i], mirrors, pool);
          });
        for (std::thread& thread : threads) thread.join();
      }
      auto good = std::find(done.begin(), done.end(), 1);
      if (good == done.end()) break;
      for (uint32_t i = 0; i < count; ++i)
        if (!done[i]) siteOf[i] = siteOf[static_cast<size_t>(good - done.begin())];
    }
    if (std::find(done.begin(), done.end(), 0) != done.end()) {
      ReportDownload("Error:[HttpDownloadFile]Download %s failed\r\n",
                     HideAddressSecrets(segments[0].url).c_str());
      return false;
    }
  }
  uint32_t rawSum = 0;
  uint32_t crc = 0;
  const bool verified = CombineRunningChecks(checks, size, rawSum, crc)
                            ? SumsMatch(rawSum, crc, size, expected)
                            : Verify(temp.c_str(), expected);
  if (!verified) {
    ReportDownload("[HttpDownloadFile]:file(%s) checksum failed! \r\n", localPath);
    return false;
  }
  if (!PlaceDownloadedFile(temp.c_str(), localPath)) return false;
  if (modified >= 0) platform::setFileTime(localPath, static_cast<uint32_t>(modified));
  return true;
}

}  // namespace orvix::netio
