#pragma once
// The level table: every map of "level.xml" by id, with a default record for
// ids the file lacks. The login screen starts a loader thread; lookups wait
// for it, or load on their own thread when no load runs. The loader thread
// touches only the virtual file system, the XML parser and the region
// reader; the records are read by the main thread only once the loaded flag
// is published.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "client/data/data_files.h"
#include "client/data/maps/map_info.h"

class TiXmlElement;

namespace orvix::math {
class Vector3f;
}

namespace cvdata {

class CLevelRes {
 public:
  // Starts the loader thread running body; throws std::system_error when the
  // thread cannot be started.
  using ThreadStarter = std::function<std::thread(std::function<void()> body)>;
  // A value in [0, range).
  using RandomSource = std::function<uint32_t(uint32_t range)>;

  // The process-wide table, made on first use.
  static CLevelRes& instance();

  CLevelRes();
  // Joins the loader thread when it still runs.
  ~CLevelRes();
  CLevelRes(const CLevelRes&) = delete;
  CLevelRes& operator=(const CLevelRes&) = delete;

  // When neither loaded nor loading: sets loading and starts the loader.
  // A thread that cannot start clears loading again with an Error line, so
  // that the next lookup loads on its own thread.
  void startLoadThread();
  // The loader's body: loads the table, containing every exception, then
  // publishes loaded and clears loading. Answers 0.
  int loadThreadProc();
  // Waits for a running load, or loads now when none ran; a finished
  // loader is joined.
  void waitLoaded();
  // Waits for the loader thread, when one was started, and joins it: the
  // program's own end calls it, so that it leaves no thread behind.
  void joinLoader();
  // Waits for a running load or loads now, then answers the record, or the
  // default record with an Error line.
  MapInfo& GetLevel(int mapId);
  // The record's name; "Map:<id>" (stored as the name of the record found,
  // the default record for a missing id) when that is empty.
  const std::string& GetLevelName(int mapId);
  // One of the level's loading pictures, else one of the default record's;
  // null when both lists are empty.
  const char* GetRandomLoadingPicture(int mapId);
  // The deepest client region holding the position, or its parent at depth.
  zephrin::CClientRegion* FindRegion(int mapId, int depth, const orvix::math::Vector3f* position);
  // The deepest region's name, else the level's name.
  void GetRegionName(int mapId, std::string& name, float x, float y, float z);
  bool isLoaded() const { return loaded_.load(std::memory_order_acquire); }
  bool isLoading() const { return loading_.load(std::memory_order_acquire); }
  // Marks the first log-book entry (in id order) whose first quest and
  // condition match, or whose second quest matches when condition is 3.
  bool setBookPointFlag(uint16_t questId, uint32_t condition);
  // The map id of the log-book entry, -1 when there is none.
  int32_t getBookPointMap(int32_t entryId);

  // Reads configuration folder + "level.xml" into the table (any thread).
  void LoadLevels();
  // Waits for a running load, then empties the table: the next lookup reads
  // "level.xml" again, from the data folder of that moment. The seams stay.
  void forgetLevels();

  const std::map<int32_t, std::unique_ptr<MapInfo>>& levels() const { return levels_; }
  MapInfo& defaultLevel() { return *default_; }

  // Seams: how the loader thread starts, a hook that the loader runs before
  // loading, one run on each turn of the waiting loop, and the random source.
  void setThreadStarter(ThreadStarter starter) { starter_ = std::move(starter); }
  void setLoaderHook(std::function<void()> hook) { loaderHook_ = std::move(hook); }
  void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }
  void setRandomSource(RandomSource random) { random_ = std::move(random); }

 private:
  void readLevel(const TiXmlElement& element, MapInfo& level);
  void resetDefault();
  zephrin::CClientRegion* deepestRegion(int mapId, const float point[3]);
  const char* pickPicture(const MapInfo& level);

  std::map<int32_t, std::unique_ptr<MapInfo>> levels_;
  std::unique_ptr<MapInfo> default_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> loading_{false};
  std::thread loader_;
  FileFailureLog levelLog_;
  ThreadStarter starter_;
  std::function<void()> loaderHook_;
  std::function<void()> waitHook_;
  RandomSource random_;
};

}  // namespace cvdata
