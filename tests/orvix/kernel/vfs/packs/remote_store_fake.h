#pragma once
// A patch server made of a local folder: the download hook copies the file
// that an address names from the folder, records every request, and can be
// told to fail, to throw or to deliver a copy that differs from the list.
#include <sys/time.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/remote_fetch.h"
#include "support/pack_fixtures.h"
#include "support/temp_dir.h"

namespace orvix::test {

class FakePatchServer {
 public:
  static constexpr const char* kBase = "http://patch/game/";

  explicit FakePatchServer(const TempDir& dir) : dir_(dir) {}

  // Puts a file on the server under its address below kBase.
  void put(const std::string& address, const Bytes& bytes) {
    dir_.write("server/" + address, bytes);
  }

  kernel::RemoteStoreHooks hooks() {
    kernel::RemoteStoreHooks hooks;
    hooks.download = [this](const char* url, const char* local,
                            const kernel::RemoteDownloadInfo* info) {
      return download(url, local, info);
    };
    hooks.queryFile = [this](const char* path, const char* url, const char*, bool* needs) {
      std::lock_guard<std::mutex> guard(mutex_);
      queries.push_back(url);
      if (!answerQueries) return false;
      *needs = queryNeedsDownload;
      return true;
    };
    hooks.checkLocal = kernel::CheckLocalFile;
    return hooks;
  }

  std::vector<std::string> downloads() {
    std::lock_guard<std::mutex> guard(mutex_);
    return downloads_;
  }
  std::vector<bool> infoGiven() {
    std::lock_guard<std::mutex> guard(mutex_);
    return infoGiven_;
  }

  std::atomic<bool> fail{false};
  std::atomic<bool> throwing{false};
  std::atomic<int> wrongTimes{0};  // this many downloads get a wrong time
  bool answerQueries = true;
  bool queryNeedsDownload = true;
  std::vector<std::string> queries;
  // Runs before a download copies its file (outside the fake's lock): a
  // test delays or blocks downloads here.
  std::function<void(const std::string& url)> beforeCopy;

 private:
  bool download(const char* url, const char* local, const kernel::RemoteDownloadInfo* info) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      downloads_.push_back(url);
      infoGiven_.push_back(info != nullptr);
    }
    if (throwing) throw std::runtime_error("connection reset");
    // Full addresses below kBase, or addresses relative to the server ("/...").
    const std::string address(url);
    std::string relative;
    if (address.rfind(kBase, 0) == 0)
      relative = address.substr(std::string(kBase).size());
    else if (!address.empty() && address[0] == '/')
      relative = address.substr(1);
    else
      return false;
    if (beforeCopy) beforeCopy(address);
    if (fail) return false;
    const std::string source = dir_.file("server/" + relative);
    if (!std::ifstream(source, std::ios::binary)) return false;
    const std::string bytes = orvix::test::ReadWholeFile(source);
    std::filesystem::create_directories(std::filesystem::path(local).parent_path());
    std::ofstream out(local, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (info != nullptr) {
      const time_t when =
          static_cast<time_t>(info->modifiedTime) + (wrongTimes.fetch_sub(1) > 0 ? 100 : 0);
      timeval times[2]{};
      times[0].tv_sec = times[1].tv_sec = when;
      utimes(local, times);
    }
    return true;
  }

  const TempDir& dir_;
  std::mutex mutex_;
  std::vector<std::string> downloads_;
  std::vector<bool> infoGiven_;
};

// A gate that downloads wait at until the test opens it.
class DownloadGate {
 public:
  void wait() {
    std::unique_lock<std::mutex> guard(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return open_; });
  }
  void open() {
    std::lock_guard<std::mutex> guard(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int waiters() {
    std::lock_guard<std::mutex> guard(mutex_);
    return waiting_;
  }
  void awaitWaiters(int count) {
    std::unique_lock<std::mutex> guard(mutex_);
    changed_.wait(guard, [&] { return waiting_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

}  // namespace orvix::test
