#pragma once
// The background-music player: a playlist from which it picks songs at
// random, a pause between songs, a volume and a switch that turns music
// off. Callers post their wishes as commands; the update step applies them
// in order and then advances the song. The update step runs about every
// 100 ms, on the player's own thread or, without it, from the view's frame
// (tick). Playback is the strategy's (bg_music_strategy.h); the player only
// points at it. The lock (the object itself) guards the commands, the
// playlist, the file names, the volume, the countdown and the strategy; the
// switch, the thread mode and the thread handle belong to the main thread.
#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "orvix/kernel/lock.h"
#include "platform/handles.h"

namespace orvix::engine {

class BGMusicStrategy;

class BGMusic : public orvix::kernel::LockCS {
 public:
  enum Command : uint32_t {
    kPlayRandom = 0,  // pick a random song and play it; empty list: stop
    kPause = 1,
    kQuit = 4,    // forget the song, destroy the strategy, end the thread
    kVolume = 7,  // pass the volume to the strategy
  };

  static BGMusic& instance();

  // False while disabled. Otherwise starts the thread when the thread mode
  // is on and none runs, takes the list and the pause between songs and
  // posts a random pick.
  bool setPlaylist(const std::vector<std::string>& playlist, uint32_t delayMs);
  // One file (none for null) as the whole playlist.
  bool playFile(const char* file, uint32_t delayMs);
  // Clamped to 0..1 with an Error line; ignored while disabled.
  void setVolume(float volume);
  float getVolume();
  void pause();
  // Switching off ends the thread (waiting for it without a time limit) or,
  // without one, destroys the strategy; switching on only clears the switch.
  void setDisabled(bool disabled);
  bool isDisabled() const { return disabled_; }
  // Switches off for good unless already off.
  void shutdown();
  bool setUseThread(bool useThread);
  // The frame-driven drive; nothing while the thread mode is on.
  void tick(float frameTime);
  // The update step: the queued commands, then the song (only the elapsed
  // milliseconds are used).
  void update(uint32_t tick, uint32_t elapsedMs);
  // Starts the current file unless it already plays; false for a file
  // without extension, another type than ".OGG", or a file the strategy
  // refuses.
  bool playCurFile();

  // The frame-driven drive's millisecond clock (the kernel's tick unless a
  // test sets another; null restores it).
  using Clock = uint32_t (*)();
  void setClock(Clock clock);

  // What tests read.
  std::vector<std::string> playlist();
  std::string currentFile();
  std::string playingFile();
  std::vector<uint32_t> pendingCommands();
  uint32_t countdown();
  uint32_t songDelay();
  BGMusicStrategy* strategy();
  bool threadRunning() const { return thread_ != 0; }
  // Music threads whose routine has not returned yet.
  static int liveThreads() { return liveThreads_.load(); }

 private:
  BGMusic() = default;
  static unsigned threadMain(void* argument);
  void post(uint32_t command);
  void apply(uint32_t command);
  void switchOff();

  uint32_t songDelay_ = 5000;
  bool disabled_ = false;
  platform::Handle thread_ = 0;
  std::string currentFile_;
  std::string playingFile_;
  std::vector<std::string> playlist_;
  float volume_ = 1.0f;
  bool useThread_ = true;
  std::list<uint32_t> commands_;
  BGMusicStrategy* strategy_ = nullptr;
  uint32_t countdown_ = 0;
  uint32_t lastTick_ = 0;
  uint32_t elapsedMs_ = 0;
  std::atomic<bool> quit_{false};
  Clock clock_ = nullptr;
  static std::atomic<int> liveThreads_;
};

}  // namespace orvix::engine
