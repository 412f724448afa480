#pragma once
// Full-window video playback over GStreamer: one playbin per video, whose
// video goes to an appsink as RGBA frames (the newest one is kept for the
// drawer, which puts it over the destination rectangle) and whose audio
// goes to the default audio sink. A file of the disk plays from its host
// path; a file that lives only in a pack or the remote store is read
// through the virtual file system into memory and fed to playbin through
// appsrc. Starting a video pauses the background music. Main thread only;
// the pipeline runs its own threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvix::engine {

class VideoPlayer {
 public:
  struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
    uint64_t number = 0;        // frames received so far
  };
  struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
  };
  // Puts the newest frame over the destination rectangle. It runs while the
  // frame is locked against the pipeline's thread: it must not call
  // newestFrame.
  using Drawer = std::function<void(const Frame& frame, const Rect& destination)>;

  static VideoPlayer& instance();

  // False for no file, a path the conversion refuses and a pipeline that
  // cannot start (nothing stays held then); a video already playing is
  // released first. True pauses the music.
  bool play(const char* file, void* window);
  void stop();
  // Paused runs again and playing pauses; any other state stays.
  void togglePause();
  // Reads the pending end-of-stream and error messages without waiting; an
  // end (or an error, with an Info line) stops the video, releases
  // everything and clears the caller's flag (which may be null). A video
  // that should play but has given no new frame and no new position for
  // kStallMs has stalled: it ends the same way, with an Info line. Draws
  // the newest frame.
  void checkEvents(bool* playing);
  static constexpr uint32_t kStallMs = 10000;
  void setVideoPosition(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void repaint(void* window);
  void releaseAll();

  // The virtual path as a URI for playbin: absolute with a file name, then
  // the host file behind the mount ("file://"), else "appsrc://" for a file
  // read through the virtual file system. False (out untouched) otherwise.
  static bool toNativePath(const char* virtualPath, std::string& uri);

  void setDrawer(Drawer drawer) { drawer_ = std::move(drawer); }
  // The millisecond clock of the stall check (null: the kernel's tick).
  using TickSource = uint32_t (*)();
  void setTickSource(TickSource source) { tickSource_ = source; }
  // The clock the next pipelines run on (a GstClock*, referenced while
  // set); null: the one each pipeline chooses.
  void setPipelineClock(void* clock);
  // The audio sink's element factory ("fakesink" in tests); empty: the
  // default audio sink.
  void setAudioSink(std::string factory) { audioSink_ = std::move(factory); }

  bool active() const { return pipeline_ != nullptr; }
  // PLAYING or PAUSED as the pipeline reports it after its change.
  bool isPaused();
  bool newestFrame(Frame& out);
  Rect destination() const { return destination_; }
  // True while the current video plays from memory.
  bool fromMemory() const { return memory_ != nullptr; }

 private:
  struct Memory;
  struct Sink;
  VideoPlayer() = default;
  void draw();
  uint32_t tick() const;
  // True once the playing video has made no progress for kStallMs.
  bool stalled();

  void* pipeline_ = nullptr;  // GstElement*
  std::string file_;
  Rect destination_;
  Drawer drawer_;
  std::string audioSink_;
  std::shared_ptr<Memory> memory_;
  std::shared_ptr<Sink> sink_;
  TickSource tickSource_ = nullptr;
  void* pipelineClock_ = nullptr;  // GstClock*
  bool paused_ = false;            // paused through togglePause
  uint64_t seenFrames_ = 0;
  int64_t seenPosition_ = -1;
  uint32_t progressAt_ = 0;
};

}  // namespace orvix::engine
