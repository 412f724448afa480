// The background-music player: its command queue, random song picks, the
// pause between songs and its thread.
#include "orvix/engine/audio/bg_music.h"

#include <cctype>

#include "orvix/engine/audio/bg_music_strategy.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/threads.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::ScopedLock;

namespace {

// Plays random songs from a playlist with a pause between them. Callers do not touch the song
// themselves: they queue commands, and update() applies them about every 100 ms, either from the
// player's own thread or from tick() in the frame. After the commands, update() counts down the
// pause, notices the end of a song or lets the strategy refill its sound. One lock guards the
// queue and the song state; tick(), update() and playCurFile() take it inside one another, so it
// has to be recursive.
constexpr uint32_t kUpdatePeriodMs = 100;

}  // namespace

std::atomic<int> BGMusic::liveThreads_{0};

BGMusic& BGMusic::instance() {
  static BGMusic music;
  return music;
}

void BGMusic::post(uint32_t command) {
  ScopedLock guard(*this);
  commands_.push_back(command);
}

bool BGMusic::setPlaylist(const std::vector<std::string>& playlist, uint32_t delayMs) {
  if (disabled_) return false;
  quit_ = false;
  if (useThread_ && thread_ == 0) {
    // Counted before the thread starts, because the thread takes itself off the count when it
    // ends; a failed start is taken back here.
    liveThreads_.fetch_add(1);
    thread_ = q5Kernel_BeginThread(&BGMusic::threadMain, 0, this, nullptr);
    if (thread_ == 0) liveThreads_.fetch_sub(1);
  }
  ScopedLock guard(*this);
  if (playlist != playlist_) playlist_ = playlist;
  songDelay_ = delayMs;
  // Queued even for an unchanged playlist, so each call leads to a new random pick.
  commands_.push_back(kPlayRandom);
  return true;
}

bool BGMusic::playFile(const char* file, uint32_t delayMs) {
  if (disabled_) return false;
  std::vector<std::string> playlist;
  // A null file leaves the playlist empty, which stops the music when the command is applied.
  if (file != nullptr) playlist.emplace_back(file);
  return setPlaylist(playlist, delayMs);
}

void BGMusic::setVolume(float volume) {
  if (disabled_) return;
  ScopedLock guard(*this);
  if (volume > 1.0f) {
    LogError("[BGMusic::setVolume]: volume<%f> out of range[0,1]! \r\n", volume);
    volume = 1.0f;
  } else if (volume < 0.0f) {
    LogError("[BGMusic::setVolume]: volume<%f> out of range[0,1]! \r\n", volume);
    volume = 0.0f;
  }
  volume_ = volume;
  // The running song gets the new volume at the next update; a song set up later reads volume_
  // through getVolume().
  commands_.push_back(kVolume);
}

float BGMusic::getVolume() {
  ScopedLock guard(*this);
  return volume_;
}

void BGMusic::pause() { post(kPause); }

// With a thread, kQuit makes the thread itself destroy the song, and the wait ends after that.
// Without one, the song is destroyed here.
void BGMusic::switchOff() {
  if (useThread_ && thread_ != 0) {
    post(kQuit);
    // Outside the lock: the thread takes it to apply the command.
    q5Kernel_WaitForSingleObject(thread_, platform::Infinite);
    q5Kernel_CloseHandleThread(thread_);
    thread_ = 0;
  } else {
    ScopedLock guard(*this);
    if (strategy_ != nullptr) strategy_->destroy();
    strategy_ = nullptr;
  }
  disabled_ = true;
}

void BGMusic::setDisabled(bool disabled) {
  if (disabled == disabled_) return;
  if (disabled)
    switchOff();
  else
    disabled_ = false;
}

void BGMusic::shutdown() {
  if (!disabled_) switchOff();
}

// To be set before the first setPlaylist(), which starts the thread; switchOff() waits for a
// thread only while this flag is set.
bool BGMusic::setUseThread(bool useThread) {
  useThread_ = useThread;
  return true;
}

void BGMusic::setClock(Clock clock) {
  ScopedLock guard(*this);
  clock_ = clock;
}

void BGMusic::tick(float) {
  if (useThread_) return;
  ScopedLock guard(*this);
  const uint32_t now = clock_ != nullptr ? clock_() : orvix::kernel::GetTickMs();
  // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10 gives 32.
  elapsedMs_ += now - lastTick_;
  lastTick_ = now;
  if (elapsedMs_ > kUpdatePeriodMs) {
    update(now, elapsedMs_);
    elapsedMs_ = 0;
  }
}

void BGMusic::apply(uint32_t command) {
  switch (command) {
    case kPlayRandom:
      if (playlist_.empty()) {
        currentFile_.clear();
        if (strategy_ != nullptr) strategy_->stop();
      } else {
        // The list is not empty here, so the remainder is a valid index: a draw of 17 with 5 songs
        // picks song 2.
        const auto pick =
            static_cast<uint32_t>(orvix::kernel::CRand()) % static_cast<uint32_t>(playlist_.size());
        currentFile_ = playlist_[pick];
        playCurFile();
      }
      break;
    case kPause:
      if (strategy_ != nullptr) strategy_->pause();
      break;
    case kQuit:
      currentFile_.clear();
      if (strategy_ != nullptr) strategy_->destroy();
      strategy_ = nullptr;
      quit_ = true;
      break;
    case kVolume:
      if (strategy_ != nullptr) strategy_->volumn(volume_);
      break;
    default: break;
  }
}

void BGMusic::update(uint32_t, uint32_t elapsedMs) {
  ScopedLock guard(*this);
  while (!commands_.empty()) {
    const uint32_t command = commands_.front();
    commands_.pop_front();
    apply(command);
  }
  if (strategy_ == nullptr) {
    // Without a song no pause may be left over for the next one.
    countdown_ = 0;
    return;
  }
  if (countdown_ > 0) {
    // The pick this posts runs at the next update; the song is not asked
    // again before then.
    if (elapsedMs >= countdown_) {
      countdown_ = 0;
      commands_.push_back(kPlayRandom);
    } else {
      countdown_ -= elapsedMs;
    }
  } else if (strategy_->complete()) {
    // Zero means that no pause is running, so a delay of 0 becomes 1 ms. With a delay of 250 and
    // updates 110 ms apart, 250 drops to 140, then 30; the third update posts the pick and the
    // fourth plays it.
    countdown_ = songDelay_ != 0 ? songDelay_ : 1;
  } else {
    strategy_->update();
  }
}

bool BGMusic::playCurFile() {
  ScopedLock guard(*this);
  if (strategy_ != nullptr) {
    // Picking the song that is still running lets it go on instead of starting over.
    if (currentFile_ == playingFile_ && !strategy_->complete()) return true;
    strategy_->destroy();
    strategy_ = nullptr;
  }
  const size_t dot = currentFile_.rfind('.');
  if (dot == std::string::npos) {
    LogError("[BGMusic::playCurFile]: no suffix found! file: %s \r\n", currentFile_.c_str());
    return false;
  }
  std::string extension = currentFile_.substr(dot);
  // Makes the suffix test ignore case. The cast is needed because toupper is undefined for
  // negative char values.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (extension != ".OGG") {
    LogError("%s not support.\r\n", extension.c_str());
    return false;
  }
  BGMusicStrategy* strategy = &BGMusicStrategyOGG::instance();
  if (!strategy->open(currentFile_.c_str())) {
    strategy->destroy();
    return false;
  }
  strategy_ = strategy;
  strategy_->play();
  playingFile_ = currentFile_;
  return true;
}

unsigned BGMusic::threadMain(void* argument) {
  auto* music = static_cast<BGMusic*>(argument);
  orvix::kernel::EnableExceptionHandler();
  uint32_t last = 0;
  uint32_t sum = 0;
  for (;;) {
    const uint32_t now = orvix::kernel::GetTickMs();
    sum += now - last;
    last = now;
    // Since last starts at 0, the first pass normally sees a huge sum and updates at once.
    if (sum > kUpdatePeriodMs) {
      music->update(now, sum);
      sum = 0;
      // Tested after the update, so the song is already destroyed when the thread leaves.
      if (music->quit_) break;
    }
    q5Kernel_Sleep(kUpdatePeriodMs);
  }
  liveThreads_.fetch_sub(1);
  return 0;
}

std::vector<std::string> BGMusic::playlist() {
  ScopedLock guard(*this);
  return playlist_;
}
std::string BGMusic::currentFile() {
  ScopedLock guard(*this);
  return currentFile_;
}
std::string BGMusic::playingFile() {
  ScopedLock guard(*this);
  return playingFile_;
}
std::vector<uint32_t> BGMusic::pendingCommands() {
  ScopedLock guard(*this);
  return {commands_.begin(), commands_.end()};
}
uint32_t BGMusic::countdown() {
  ScopedLock guard(*this);
  return countdown_;
}
uint32_t BGMusic::songDelay() {
  ScopedLock guard(*this);
  return songDelay_;
}
BGMusicStrategy* BGMusic::strategy() {
  ScopedLock guard(*this);
  return strategy_;
}

}  // namespace orvix::engine
