#pragma once
// Playback strategies of the background-music player. A strategy plays one
// file at a time through one source of the audio device; the player calls
// destroy, open and play to start a file, then complete and update on each
// of its ticks. BGMusicStrategyOGG streams an Ogg Vorbis file: the whole
// compressed file is copied into memory once it has loaded, decoded with
// libvorbisfile in chunks of up to kDecodeAreaBytes of PCM and played
// through two device buffers that are refilled and re-queued as the device
// finishes them. Every operation takes the device from the audio manager
// when it runs; all calls come from the player under its lock.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvix/basic/audio_device.h"
#include "orvix/kernel/autoref.h"

struct OggVorbis_File;

namespace orvix::kernel {
class FileStream;
}

namespace orvix::engine {

class BGMusicStrategy {
 public:
  virtual bool open(const char* path) = 0;
  virtual void destroy() = 0;
  virtual void update() = 0;
  virtual bool complete() = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void pause() = 0;
  virtual void volumn(float gain) = 0;
  virtual ~BGMusicStrategy() = default;
};

class BGMusicStrategyOGG : public BGMusicStrategy {
 public:
  static constexpr uint32_t kDecodeAreaBytes = 1048576;

  // The compressed file in memory, read by the decoder's callbacks.
  struct MemorySource {
    uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
  };

  // The one strategy of the process.
  static BGMusicStrategyOGG& instance();

  BGMusicStrategyOGG();
  ~BGMusicStrategyOGG() override;
  BGMusicStrategyOGG(const BGMusicStrategyOGG&) = delete;
  BGMusicStrategyOGG& operator=(const BGMusicStrategyOGG&) = delete;

  // Opens the file as a stream that may still be loading; always true.
  bool open(const char* path) override;
  // Stops and frees the source and buffers, the decoder, the file's bytes
  // and the stream.
  void destroy() override;
  // Prepares the piece when its file has loaded, then refills and re-queues
  // every buffer the device has finished.
  void update() override;
  // True when the piece has nothing more to play: no source, or a source
  // that does not play (paused and stopped count). False while the file
  // loads and without a device.
  bool complete() override;
  void play() override;
  void stop() override;
  void pause() override;
  void volumn(float gain) override;

  // Prepares decoding and playback once per file; false while the file
  // loads and on every failure (each with its Error line). The start of a
  // piece writes an Info line naming its file.
  bool create();
  // Decodes up to one chunk into the decode area.
  bool read_buffer();
  // A new device buffer of the next chunk, or -1.
  int32_t fillNewBuffer();
  bool refillBuffer(uint32_t bufferId);

  // The text of a libvorbisfile result code.
  static const char* errorText(int code);

  // The decoder's callbacks over a MemorySource.
  static size_t memoryRead(void* destination, size_t itemSize, size_t itemCount, void* datasource);
  static int memorySeek(void* datasource, int64_t offset, int origin);
  static int memoryClose(void* datasource);
  static long memoryTell(void* datasource);

  // What tests and the benchmark read.
  uint32_t sourceId() const { return sourceId_; }
  int32_t bufferId(int place) const { return buffers_[place]; }
  uint32_t bufferCount() const { return bufferCount_; }
  int32_t formatCode() const { return format_; }
  uint32_t sampleRate() const { return rate_; }
  const uint8_t* decodeArea() const { return area_; }
  uint32_t decodedBytes() const { return decoded_; }
  bool loading() const { return stream_ != nullptr; }
  bool holdsFile() const { return memory_.data != nullptr; }

 private:
  // The manager's device, held for the call; null with the operation's
  // NULL line.
  orvix::utils::AutoRef<orvix::basic::IAudioDevice> device(const char* operation);

  std::string path_;  // the file opened last
  uint32_t sourceId_ = 0;
  int32_t buffers_[2] = {-1, -1};
  uint32_t bufferCount_ = 0;
  int32_t format_ = 1;
  uint8_t area_[kDecodeAreaBytes] = {};
  uint32_t decoded_ = 0;
  uint32_t rate_ = 0;
  orvix::kernel::FileStream* stream_ = nullptr;
  OggVorbis_File* decoder_ = nullptr;
  MemorySource memory_;
};

}  // namespace orvix::engine
