// Video playback on GStreamer's playbin with an RGBA appsink.
#include "orvix/engine/audio/video_player.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstring>
#include <filesystem>
#include <mutex>

#include "orvix/engine/audio/bg_music.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"

namespace orvix::engine {

namespace {

constexpr const char* kMemoryUri = "appsrc://";

// GStreamer must be initialised before its other functions run. Threads that arrive together wait
// here until the first one has finished.
void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

GstElement* element(void* pipeline) { return static_cast<GstElement*>(pipeline); }

// The whole file through the virtual file system; false when it cannot be read.
bool readWhole(const char* path, std::vector<uint8_t>& out) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 1);
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  // A read of zero bytes ends the loop. With full reads, a file of 100000 bytes arrives as 65536
  // and 34464, then 0.
  for (;;) {
    const uint32_t got = q5Kernel_ReadFile(file, chunk, sizeof chunk);
    if (got == 0) break;
    out.insert(out.end(), chunk, chunk + got);
  }
  q5Kernel_CloseFile(file);
  return !out.empty();
}

}  // namespace

// The bytes of a video that plays from memory, handed to appsrc at once.
struct VideoPlayer::Memory {
  std::vector<uint8_t> bytes;
};

// The newest frame, written by the appsink's streaming thread.
struct VideoPlayer::Sink {
  // Guards frame, which the streaming thread writes while the player reads it. A frame number of 0
  // means that none has arrived yet.
  std::mutex mutex;
  Frame frame;
};

VideoPlayer& VideoPlayer::instance() {
  static VideoPlayer player;
  return player;
}

// Yields a file URI when the path maps to a regular file on disk, and otherwise kMemoryUri, which
// tells play() to read the bytes itself. Success does not mean the file exists; for the memory
// case readWhole() finds that out.
bool VideoPlayer::toNativePath(const char* virtualPath, std::string& uri) {
  if (virtualPath == nullptr || virtualPath[0] != '/') return false;
  const std::string path = virtualPath;
  const size_t slash = path.rfind('/');
  // Refuses a path without a file name: in "/movies/" the last slash is at 7 and the size is 8, so
  // 7 + 1 reaches the end.
  if (slash + 1 >= path.size()) return false;
  initialiseOnce();
  char real[4096] = {};
  if (q5Kernel_MountedPathToReal(virtualPath, real, sizeof real)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(real, error)) {
      gchar* fileUri = gst_filename_to_uri(real, nullptr);
      if (fileUri != nullptr) {
        uri = fileUri;
        g_free(fileUri);
        return true;
      }
    }
  }
  uri = kMemoryUri;
  return true;
}

bool VideoPlayer::play(const char* file, void*) {
  if (file == nullptr || *file == '\0') return false;
  // A running video is released before the next one takes its place.
  if (pipeline_ != nullptr) releaseAll();
  initialiseOnce();
  std::string uri;
  if (!toNativePath(file, uri)) return false;
  std::shared_ptr<Memory> memory;
  if (uri == kMemoryUri) {
    memory = std::make_shared<Memory>();
    if (!readWhole(file, memory->bytes)) return false;
  }

  // Either element can be missing if its plugin is not installed, so both are checked and
  // whichever was made is released.
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  GstElement* videoSink = gst_element_factory_make("appsink", nullptr);
  if (playbin == nullptr || videoSink == nullptr) {
    if (playbin != nullptr) gst_object_unref(playbin);
    if (videoSink != nullptr) gst_object_unref(videoSink);
    return false;
  }
  auto sink = std::make_shared<Sink>();
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGBA", nullptr);
  // RGBA caps make the four bytes per pixel in the copy below hold. With sync on, frames arrive at
  // their presentation time instead of as fast as they decode.
  g_object_set(videoSink, "caps", caps, "sync", TRUE, nullptr);
  gst_caps_unref(caps);
  GstAppSinkCallbacks callbacks = {};
  // Runs on a streaming thread, so it touches only the shared Sink and no member of the player.
  // The pulled sample belongs to this callback and is released on the way out.
  callbacks.new_sample = [](GstAppSink* appsink, gpointer user) -> GstFlowReturn {
    Sink* target = static_cast<std::shared_ptr<Sink>*>(user)->get();
    GstSample* sample = gst_app_sink_pull_sample(appsink);
    if (sample == nullptr) return GST_FLOW_OK;
    GstVideoInfo info;
    GstVideoFrame frame;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
      std::lock_guard<std::mutex> guard(target->mutex);
      Frame& kept = target->frame;
      kept.width = GST_VIDEO_INFO_WIDTH(&info);
      kept.height = GST_VIDEO_INFO_HEIGHT(&info);
      kept.rgba.resize(static_cast<size_t>(kept.width) * kept.height * 4);
      const auto* plane = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
      // Rows in the mapped frame may be padded, while the kept copy is tight. At 100 pixels and a
      // stride of 448, row 2 is read from byte 896 and written to byte 800.
      const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
      for (int32_t row = 0; row < kept.height; ++row)
        std::memcpy(kept.rgba.data() + static_cast<size_t>(row) * kept.width * 4,
                    plane + static_cast<ptrdiff_t>(row) * stride,
                    static_cast<size_t>(kept.width) * 4);
      // Raised under the lock together with the pixels; stalled() compares this number to see
      // progress.
      ++kept.number;
      gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
  };
  // The sink's callbacks hold a reference of their own to the frame store.
  gst_app_sink_set_callbacks(
      GST_APP_SINK(videoSink), &callbacks, new std::shared_ptr<Sink>(sink),
      [](gpointer user) { delete static_cast<std::shared_ptr<Sink>*>(user); });
  g_object_set(playbin, "uri", uri.c_str(), "video-sink", videoSink, nullptr);
  // An empty name, or an element that cannot be made, leaves the choice of audio output to
  // playbin.
  if (!audioSink_.empty()) {
    GstElement* audio = gst_element_factory_make(audioSink_.c_str(), nullptr);
    if (audio != nullptr) g_object_set(playbin, "audio-sink", audio, nullptr);
  }
  if (memory) {
    // The signal comes once playbin has created the appsrc, the earliest point at which it can be
    // filled. The size is set before the data, the whole file goes in as one copied buffer, and
    // end of stream follows so that the demuxer does not wait for more. The closure owns its own
    // reference to the bytes.
    g_signal_connect_data(
        playbin, "source-setup", G_CALLBACK(+[](GstElement*, GstElement* source, gpointer user) {
          const auto& bytes = (*static_cast<std::shared_ptr<Memory>*>(user))->bytes;
          g_object_set(source, "size", static_cast<gint64>(bytes.size()), "format",
                       GST_FORMAT_BYTES, nullptr);
          GstBuffer* buffer = gst_buffer_new_memdup(bytes.data(), bytes.size());
          gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
          gst_app_src_end_of_stream(GST_APP_SRC(source));
        }),
        new std::shared_ptr<Memory>(memory),
        [](gpointer user, GClosure*) { delete static_cast<std::shared_ptr<Memory>*>(user); },
        G_CONNECT_DEFAULT);
  }
  // The clock is set before the pipeline starts, because the elements receive it on the way to
  // playing.
  if (pipelineClock_ != nullptr)
    gst_pipeline_use_clock(GST_PIPELINE(playbin), static_cast<GstClock*>(pipelineClock_));
  // Only an outright failure is caught here. The start normally completes asynchronously, and
  // later errors reach checkEvents() through the bus.
  if (gst_element_set_state(playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    // Nothing of a failed start stays held.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return false;
  }
  // Members are filled only after a successful start, so a non-null pipeline_ means that a video
  // is held.
  pipeline_ = playbin;
  file_ = file;
  memory_ = std::move(memory);
  sink_ = std::move(sink);
  paused_ = false;
  seenFrames_ = 0;
  // These values equal what stalled() reads before any frame or position exists, so a pipeline
  // that never delivers anything is timed from progressAt_ on.
  seenPosition_ = -1;
  progressAt_ = tick();
  BGMusic::instance().pause();
  return true;
}

void VideoPlayer::stop() {
  if (pipeline_ != nullptr) gst_element_set_state(element(pipeline_), GST_STATE_NULL);
  releaseAll();
}

// Asks the pipeline rather than paused_, and waits without a time limit for a pending state change
// to settle.
bool VideoPlayer::isPaused() {
  if (pipeline_ == nullptr) return false;
  GstState state = GST_STATE_NULL;
  gst_element_get_state(element(pipeline_), &state, nullptr, GST_CLOCK_TIME_NONE);
  return state == GST_STATE_PAUSED;
}

void VideoPlayer::togglePause() {
  if (pipeline_ == nullptr) return;
  GstState state = GST_STATE_NULL;
  if (gst_element_get_state(element(pipeline_), &state, nullptr, GST_CLOCK_TIME_NONE) ==
      GST_STATE_CHANGE_FAILURE)
    return;
  if (state == GST_STATE_PAUSED) {
    gst_element_set_state(element(pipeline_), GST_STATE_PLAYING);
    paused_ = false;
    // The stall timer restarts on resuming, so time spent paused is not counted as idle.
    progressAt_ = tick();
  } else if (state == GST_STATE_PLAYING) {
    gst_element_set_state(element(pipeline_), GST_STATE_PAUSED);
    paused_ = true;
  }
}

// The player keeps its own reference to the clock. play() is where it is applied, so a running
// video keeps the clock it has.
void VideoPlayer::setPipelineClock(void* clock) {
  if (pipelineClock_ != nullptr) gst_object_unref(pipelineClock_);
  pipelineClock_ = clock != nullptr ? gst_object_ref(clock) : nullptr;
}

uint32_t VideoPlayer::tick() const {
  return tickSource_ != nullptr ? tickSource_() : orvix::kernel::GetTickMs();
}

// A damaged stream can leave the pipeline waiting for data that never come,
// with neither an end of stream nor an error on the bus: progress is a new
// frame or a new position, and a paused video makes none by its nature.
bool VideoPlayer::stalled() {
  uint64_t frames = 0;
  if (sink_) {
    std::lock_guard<std::mutex> guard(sink_->mutex);
    frames = sink_->frame.number;
  }
  gint64 position = -1;
  // A failed query reads as -1, so repeated failures look like an unchanged position and not like
  // progress.
  if (!gst_element_query_position(element(pipeline_), GST_FORMAT_TIME, &position)) position = -1;
  const uint32_t now = tick();
  if (paused_ || frames != seenFrames_ || position != seenPosition_) {
    seenFrames_ = frames;
    seenPosition_ = position;
    progressAt_ = now;
    return false;
  }
  // Unsigned subtraction stays right when the tick wraps: from 4294967290 to 10 is 16 ms.
  const uint32_t idle = now - progressAt_;
  if (idle < kStallMs) return false;
  orvix::kernel::LogInfo("[VideoPlayer::checkEvents]: %s stalled: no new frame for %u ms\r\n",
                         file_.c_str(), idle);
  return true;
}

// Has to be called regularly while a video runs, as it both detects the end and draws the newest
// frame. *playing is written only when the video ends, never set to true.
void VideoPlayer::checkEvents(bool* playing) {
  if (pipeline_ == nullptr) return;
  GstBus* bus = gst_element_get_bus(element(pipeline_));
  bool ended = false;
  // Popping does not wait; the loop drains the bus and discards messages of other types.
  while (GstMessage* message = gst_bus_pop_filtered(
             bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && !ended) {
      // A decoding error raises no end of stream: it ends the video as one.
      // The elements after the failing one report their own errors on top
      // of it; the first names the cause.
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      orvix::kernel::LogInfo("[VideoPlayer::checkEvents]: %s ended on an error: %s\r\n",
                             file_.c_str(), error != nullptr ? error->message : "");
      if (error != nullptr) g_error_free(error);
    }
    ended = true;
    gst_message_unref(message);
  }
  gst_object_unref(bus);
  if (!ended) ended = stalled();
  if (ended) {
    stop();
    if (playing != nullptr) *playing = false;
    return;
  }
  draw();
}

// Ignored without a video, so it belongs after play(). The rectangle is not cleared on release and
// carries over to the next video.
void VideoPlayer::setVideoPosition(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (pipeline_ == nullptr) return;
  destination_ = Rect{left, top, right, bottom};
}

void VideoPlayer::repaint(void*) { draw(); }

void VideoPlayer::draw() {
  if (pipeline_ == nullptr || !drawer_ || !sink_) return;
  // The lock is held while drawer_ runs, so the streaming thread cannot overwrite the pixels
  // meanwhile. drawer_ must not call newestFrame(), which would lock the same mutex again.
  std::lock_guard<std::mutex> guard(sink_->mutex);
  if (sink_->frame.number != 0) drawer_(sink_->frame, destination_);
}

// Copies the frame under the lock, so the caller can keep it. Before the first frame, out is left
// untouched.
bool VideoPlayer::newestFrame(Frame& out) {
  if (!sink_) return false;
  std::lock_guard<std::mutex> guard(sink_->mutex);
  if (sink_->frame.number == 0) return false;
  out = sink_->frame;
  return true;
}

void VideoPlayer::releaseAll() {
  if (pipeline_ != nullptr) {
    // An element must be in the NULL state before its last reference goes; this also ends the
    // streaming threads.
    gst_element_set_state(element(pipeline_), GST_STATE_NULL);
    gst_object_unref(element(pipeline_));
    pipeline_ = nullptr;
  }
  memory_.reset();
  sink_.reset();
  file_.clear();
  paused_ = false;
}

}  // namespace orvix::engine
