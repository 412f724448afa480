#pragma once
// Texture merging for the atlas renderers: the background worker that
// copies slot textures into merged textures one job at a time through the
// renderer's setTex, and the pool of merged textures kept by size.
//
// Threads: jobs are added on the main thread; the worker takes them under
// the merger's lock and copies outside it. A job counts on the renderer
// that was the owner's when it was added; a renderer's shutdown removes
// its queued jobs and waits while the worker copies for it, so no count is
// left above 0 on a new renderer nor driven below 0 on an old one. No
// reference is let go under the merger's lock: the last one frees its
// object under the kernel's object lock, and a character freed under that
// lock cancels its jobs under the merger's.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvix/glrender/texture.h"
#include "orvix/kernel/weak_object_ref.h"

namespace orvix::engine {

class Character;
class CharacterRender;

class TextureMerger {
 public:
  static TextureMerger& getInstance();
  ~TextureMerger();
  TextureMerger(const TextureMerger&) = delete;
  TextureMerger& operator=(const TextureMerger&) = delete;

  // Starts the worker when there is none; with a source, replaces the
  // queued job of the same owner, slot and layer and queues the new one on
  // the owner's renderer (its merge count up by one). colour: red, green,
  // blue, alpha; opaque white when null.
  void addJob(Character* owner, uint32_t slot, uint32_t layer, orvix::glrender::ITexture* source,
              const float* colour);
  // Ends the worker and waits for it; queued jobs stay for the next one.
  void stop();
  // The renderer goes: its queued jobs are removed (its count down for
  // each), and while the worker copies for it this waits.
  void cancel(CharacterRender* renderer);

  // Test hooks: a held worker takes no job (a copy under way finishes);
  // the number of queued jobs; whether a worker runs; waits until the
  // worker has nothing it may take and copies nothing; cancels waiting;
  // the worker's thread; the copies run since the process started.
  void holdWorker(bool hold);
  size_t queuedJobs();
  bool running();
  void waitIdle();
  int cancelsWaiting() const { return cancelsWaiting_.load(); }
  std::thread::id workerId() const { return worker_.get_id(); }
  uint64_t copiesRun() const { return copies_.load(); }

 private:
  struct MergeJob {
    orvix::kernel::WeakObjectRef owner;
    CharacterRender* renderer = nullptr;
    uint32_t slot = 0;
    uint32_t layer = 0;
    orvix::utils::AutoRef<orvix::glrender::ITexture> source;
    std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
  };

  TextureMerger() = default;
  void run(std::stop_token stop);
  // The references a walk of the queue under the lock lets go of, the jobs
  // it took out and the owners it looked at; they go once the lock is free.
  struct LetGo {
    std::list<MergeJob> jobs;
    std::vector<orvix::kernel::AutorefObject> owners;
  };
  // Takes out jobs whose owner is gone; the first job of a living owner, or
  // the end. Under the lock.
  std::list<MergeJob>::iterator firstRunnable(LetGo& letGo);

  std::mutex lock_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::list<MergeJob> queue_;
  std::jthread worker_;
  bool held_ = false;
  // Counts the changes that may give the worker a job (a job added, the
  // hold changed), under the lock.
  uint64_t changes_ = 0;
  // The renderer the worker copies for now, or null.
  CharacterRender* busyOn_ = nullptr;
  std::atomic<int> cancelsWaiting_{0};
  std::atomic<uint64_t> copies_{0};
};

// The character-texture reduction shift of the display settings: merged
// textures are made at their sizes divided by 2 to its power (0 full size).
int32_t GetCharacterTextureShift();
void SetCharacterTextureShift(int32_t shift);

// Merged textures by size key (width >> shift) x 65536 + (height >> shift),
// each size with every texture made for it and the free ones.
class CharacterTexturePool {
 public:
  static CharacterTexturePool& instance();

  // A free texture of the shifted size when no name is given, else a new
  // one made by "$RenderDevice" in engine format 30 with flags 0x90 under
  // the name (or a reserved one); null without a device. The texture is
  // made at once, with no OpenGL call off the context's thread: its name
  // and upload wait for that thread.
  //
  // The device's free of release and clear runs as a device job while a
  // render thread draws (it keeps its texture lists on that thread), at
  // once otherwise.
  orvix::utils::AutoRef<orvix::glrender::ITexture> get(int32_t width, int32_t height,
                                                       const char* name);
  // Gives back a texture the pool made: kept free, or freed on the device
  // when more than 8 of its size are free already. Others are ignored.
  void release(orvix::glrender::ITexture* texture);
  std::string reserveName();
  // Frees every texture on the device and empties every size.
  void clear();
  void dump();

  static uint32_t sizeKey(int32_t width, int32_t height, int32_t shift);
  size_t madeCount(uint32_t key);
  size_t freeCount(uint32_t key);

 private:
  struct Entry {
    std::vector<orvix::utils::AutoRef<orvix::glrender::ITexture>> made;
    std::list<orvix::glrender::ITexture*> free;
  };
  Entry& entry(uint32_t key) { return entries_[key]; }

  std::map<uint32_t, Entry> entries_;
  uint32_t nameCounter_ = 0;
};

}  // namespace orvix::engine
