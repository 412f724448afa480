// The Ogg Vorbis music strategy over libvorbisfile and the audio device.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/audio/bg_music_strategy.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::engine {

using orvix::basic::IAudioDevice;
using orvix::kernel::LogError;
using orvix::utils::AutoRef;

// Streams one Ogg Vorbis song from memory to a source through two buffers refilled in turn. open()
// requests the file; create(), retried from play() and update() until the stream is loaded, reads
// it whole, sets up decoder and source and starts playback. update() then decodes the next piece
// into each finished buffer until the song ends and the source runs dry, which complete() reports.
// The one shared object holds one song, so destroy() must come before the next open(). It has no
// lock of its own; BGMusic calls it under its lock.
BGMusicStrategyOGG& BGMusicStrategyOGG::instance() {
  static BGMusicStrategyOGG strategy;
  return strategy;
}

BGMusicStrategyOGG::BGMusicStrategyOGG() = default;

BGMusicStrategyOGG::~BGMusicStrategyOGG() {
  // The decoder goes first: ov_clear calls memoryClose(), which frees the bytes and nulls the
  // pointer, so the delete below does not free them twice.
  if (decoder_ != nullptr) {
    ov_clear(decoder_);
    delete decoder_;
  }
  delete[] memory_.data;
  if (stream_ != nullptr) q5Kernel_CloseStream(stream_);
}

// The device is fetched anew for each operation and not kept, so a manager that is gone shows as
// an empty reference, which callers must test.
AutoRef<IAudioDevice> BGMusicStrategyOGG::device(const char* operation) {
  audManager* manager = audManager::existing();
  AutoRef<IAudioDevice> device = manager != nullptr ? manager->getDevice() : nullptr;
  if (!device) LogError("[BGMusicStrategyOGG::%s]: IAudioDevice is NULL! \r\n", operation);
  return device;
}

const char* BGMusicStrategyOGG::errorText(int code) {
  switch (code) {
    case OV_EBADLINK:
      return "An invalid stream section was supplied to libvorbisfile, or the requested link is "
             "corrupt.";
    case OV_EVERSION: return "Vorbis version mismatch.";
    case OV_EBADHEADER: return "Invalid Vorbis header.";
    case OV_ENOTVORBIS: return "Not Vorbis data.";
    case OV_EINVAL:
      return "The initial file headers couldn't be read or are corrupt, or that the initial open "
             "call for vf failed.";
    case OV_EFAULT: return "Internal logic fault (bug or heap/stack corruption.";
    case OV_EREAD: return "Read from media.";
    case OV_HOLE: return "There was an interruption in the data";
    default: return "Unknown Ogg error.";
  }
}

// Returns bytes where fread returns items; the two agree because libvorbisfile reads with an item
// size of 1. Zero means the end of the data.
size_t BGMusicStrategyOGG::memoryRead(void* destination, size_t itemSize, size_t itemCount,
                                      void* datasource) {
  auto* memory = static_cast<MemorySource*>(datasource);
  if (memory == nullptr || memory->position >= memory->size) return 0;
  const size_t left = memory->size - memory->position;
  // The division avoids an overflowing product. With 10 bytes left, 3 items of 4 bytes exceed 10 /
  // 3 = 3 and get all 10; 3 items of 3 bytes get 9.
  const size_t wanted = itemCount != 0 && itemSize > left / itemCount ? left : itemSize * itemCount;
  const size_t count = std::min(wanted, left);
  if (count == 0) return 0;
  std::memcpy(destination, memory->data + memory->position, count);
  memory->position += count;
  return count;
}

int BGMusicStrategyOGG::memorySeek(void* datasource, int64_t offset, int origin) {
  auto* memory = static_cast<MemorySource*>(datasource);
  if (memory == nullptr) return -1;
  const auto size = static_cast<int64_t>(memory->size);
  int64_t position = 0;
  switch (origin) {
    case SEEK_SET: position = offset; break;
    case SEEK_CUR:
      // Clamped before adding, so that no offset overflows the sum.
      position = static_cast<int64_t>(memory->position) + std::clamp(offset, -size, size);
      break;
    case SEEK_END: position = size; break;
    default:
      LogError(
          "The 'whence' argument must be one of the following constants, defined in "
          "STDIO.H!\r\n");
      return -1;
  }
  // A target outside the data lands on the nearer end: in 100 bytes, position 150 becomes 100,
  // where reads return 0.
  memory->position = static_cast<size_t>(std::clamp<int64_t>(position, 0, size));
  return 0;
}

int BGMusicStrategyOGG::memoryClose(void* datasource) {
  auto* memory = static_cast<MemorySource*>(datasource);
  if (memory == nullptr) return -1;
  // The source is a member of the strategy, so the bytes are freed but not the object. The reset
  // keeps destroy() from freeing them again.
  delete[] memory->data;
  *memory = MemorySource{};
  return 0;
}

long BGMusicStrategyOGG::memoryTell(void* datasource) {
  const auto* memory = static_cast<const MemorySource*>(datasource);
  if (memory == nullptr) return -1;
  return static_cast<long>(memory->position);
}

bool BGMusicStrategyOGG::open(const char* path) {
  path_ = path != nullptr ? path : "";
  // A file that cannot be loaded shows up later, in create(). A stream still held would be lost
  // here.
  stream_ = q5Kernel_OpenStream(path, 1, true, 0);
  return true;
}

bool BGMusicStrategyOGG::create() {
  // Bytes in memory mean that setup has had its one try, even if a later step failed. Such a song
  // has no source and no stream, so complete() reports it as finished and the player moves on.
  if (memory_.data != nullptr) return true;
  if (stream_ == nullptr) return false;
  const uint32_t state = stream_->getState();
  if (state == orvix::kernel::STREAM_FAILED) {
    q5Kernel_CloseStream(stream_);
    stream_ = nullptr;
    return false;
  }
  // Neither failed nor loaded means still loading: the stream is kept and the next update() asks
  // again.
  if (state != orvix::kernel::STREAM_LOADED) return false;

  memory_.position = 0;
  memory_.size = stream_->size();
  memory_.data = new uint8_t[memory_.size];
  // The size becomes the number of bytes actually read, so the callbacks never run past them.
  memory_.size = stream_->read(memory_.data, static_cast<uint32_t>(memory_.size));
  q5Kernel_CloseStream(stream_);
  stream_ = nullptr;

  decoder_ = new OggVorbis_File;
  const ov_callbacks callbacks = {&memoryRead, &memorySeek, &memoryClose, &memoryTell};
  const int opened = ov_open_callbacks(&memory_, decoder_, nullptr, 0, callbacks);
  if (opened < 0) {
    // What a failed open may still hold is freed without the close
    // callback: the file's bytes stay, so that the piece counts as prepared.
    decoder_->datasource = nullptr;
    ov_clear(decoder_);
    delete decoder_;
    decoder_ = nullptr;
    LogError("[BGMusicStrategyOGG::create]: Could not open Ogg stream. Error: %s \r\n",
             errorText(opened));
    return false;
  }
  const vorbis_info* info = ov_info(decoder_, -1);
  // read_buffer() decodes to 16-bit samples, so only the channel count chooses the format.
  format_ = info != nullptr && info->channels == 1 ? orvix::basic::AUDIO_MONO16
                                                   : orvix::basic::AUDIO_STEREO16;
  rate_ = info != nullptr ? static_cast<uint32_t>(info->rate) : 0;

  AutoRef<IAudioDevice> audio = device("create");
  if (!audio) return false;
  const int32_t source = audio->createSource();
  if (source == -1) {
    // The id stays 0: no later operation takes the failed creation for a
    // source.
    LogError("[BGMusicStrategyOGG::create]: createSource failed! \r\n");
    return false;
  }
  sourceId_ = static_cast<uint32_t>(source);
  audio->setSourcePosRelated(sourceId_, false);
  // volumn() does nothing while there is no source, so a volume set earlier reaches the song here.
  audio->setSourceGain(sourceId_, BGMusic::instance().getVolume());

  bufferCount_ = 0;
  for (int32_t& place : buffers_) {
    const int32_t id = fillNewBuffer();
    // A song short enough for one piece leaves the second buffer unfilled, and one is enough to
    // play.
    if (id == -1) break;
    place = id;
    ++bufferCount_;
  }
  if (bufferCount_ == 0) {
    LogError("[BGMusicStrategyOGG::create]: no buffer! \r\n");
    return false;
  }
  // The second id may be no buffer; the count passed below keeps it out of the queue.
  uint32_t ids[2] = {static_cast<uint32_t>(buffers_[0]), static_cast<uint32_t>(buffers_[1])};
  if (!audio->queueSourceBuffers(sourceId_, ids, static_cast<int32_t>(bufferCount_))) {
    LogError("[BGMusicStrategyOGG::create]: queueSourceBuffers failed! \r\n");
    return false;
  }
  // Loading may finish in update(), after play() has come and gone, so playback is started here
  // too.
  audio->play(sourceId_);
  orvix::kernel::LogInfo("[BGMusicStrategyOGG::create]: playing %s \r\n", path_.c_str());
  return true;
}

bool BGMusicStrategyOGG::read_buffer() {
  decoded_ = 0;
  if (decoder_ == nullptr) return false;
  for (;;) {
    int section = 0;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. One call usually yields
    // far less than requested, so the loop goes on until the area is full.
    const long got = ov_read(decoder_, reinterpret_cast<char*>(area_) + decoded_,
                             static_cast<int>(kDecodeAreaBytes - decoded_), 0, 2, 1, &section);
    if (got > 0) {
      decoded_ += static_cast<uint32_t>(got);
      if (decoded_ >= kDecodeAreaBytes) return true;
    } else if (got == 0) {
      // The end of the song: a last piece shorter than the area still counts, and the following
      // call finds nothing and returns false.
      return decoded_ != 0;
    } else {
      LogError("[BGMusicStrategyOGG::read_buffer]: ov_read failed! Error: %s \r\n",
               errorText(static_cast<int>(got)));
      // After an error the part already decoded is dropped as well.
      decoded_ = 0;
      return false;
    }
  }
}

int32_t BGMusicStrategyOGG::fillNewBuffer() {
  AutoRef<IAudioDevice> audio = device("create");
  if (!audio) return -1;
  if (!read_buffer() || decoded_ < 1) return -1;
  return audio->createBuffer(format_, area_, decoded_, rate_);
}

bool BGMusicStrategyOGG::refillBuffer(uint32_t bufferId) {
  AutoRef<IAudioDevice> audio = device("update");
  if (!audio) return false;
  if (!read_buffer() || decoded_ < 1) return false;
  return audio->updateBuffer(bufferId, format_, area_, decoded_, rate_);
}

void BGMusicStrategyOGG::update() {
  if (!create()) return;
  AutoRef<IAudioDevice> audio = device("update");
  if (!audio || sourceId_ == 0) return;
  const int32_t finished = audio->getSourceProcessedBufferCount(sourceId_);
  // Finished buffers come off the front of the queue one by one and go back to its end, which
  // keeps the pieces in playing order. id receives the name of the buffer taken off.
  for (int32_t i = 0; i < finished; ++i) {
    uint32_t id[1] = {0};
    audio->unqueueSourceBuffers(sourceId_, id, 1);
    // At the end of the song the buffer is not queued again, so the queue empties and the source
    // stops. Its id stays in buffers_ for destroy().
    if (refillBuffer(id[0])) audio->queueSourceBuffers(sourceId_, id, 1);
  }
}

bool BGMusicStrategyOGG::complete() {
  // A stream still held means the song is loading, which must not be taken for its end.
  if (stream_ != nullptr) return false;
  AutoRef<IAudioDevice> audio = device("complete");
  if (!audio) return false;
  if (sourceId_ == 0) return true;
  return !audio->isSourcePlaying(sourceId_);
}

void BGMusicStrategyOGG::play() {
  // While the file is still loading there is no source and nothing is played; update() finishes
  // the job.
  create();
  AutoRef<IAudioDevice> audio = device("play");
  if (audio && sourceId_ != 0) audio->play(sourceId_);
}

void BGMusicStrategyOGG::stop() {
  AutoRef<IAudioDevice> audio = device("stop");
  if (audio && sourceId_ != 0) audio->stop(sourceId_);
}

void BGMusicStrategyOGG::pause() {
  AutoRef<IAudioDevice> audio = device("pause");
  if (audio && sourceId_ != 0) audio->pause(sourceId_);
}

void BGMusicStrategyOGG::volumn(float gain) {
  AutoRef<IAudioDevice> audio = device("volumn");
  if (audio && sourceId_ != 0) audio->setSourceGain(sourceId_, gain);
}

void BGMusicStrategyOGG::destroy() {
  if (sourceId_ != 0) {
    AutoRef<IAudioDevice> audio = device("destroy");
    if (!audio) return;
    audio->stop(sourceId_);
    // The source goes before its buffers, since the library refuses to delete a buffer that a
    // source still uses.
    audio->deleteSource(sourceId_);
    sourceId_ = 0;
    for (int32_t& id : buffers_) {
      if (id == -1) continue;
      audio->deleteBuffer(static_cast<uint32_t>(id));
      id = -1;
    }
  }
  if (decoder_ != nullptr) {
    ov_clear(decoder_);
    delete decoder_;
    decoder_ = nullptr;
  }
  // Reached with data when no decoder took charge of the bytes, as after a failed open; otherwise
  // ov_clear has already released them.
  if (memory_.data != nullptr) {
    delete[] memory_.data;
    memory_ = MemorySource{};
  }
  // The song was dropped before its file had loaded.
  if (stream_ != nullptr) {
    q5Kernel_CloseStream(stream_);
    stream_ = nullptr;
  }
}

}  // namespace orvix::engine
