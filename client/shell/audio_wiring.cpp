// The client's audio: the view's start-up and listener services, the
// manager's and the music's frame and teardown steps, the view's music
// services, and the sound table's point over the manager's sources, the
// sound buffers and the background music.
#include "client/shell/audio_wiring.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/hud/settings/sound_config.h"
#include "client/view/my_view.h"
#include "orvix/engine/audio/aud_manager.h"
#include "orvix/engine/audio/bg_music.h"
#include "orvix/engine/audio/video_player.h"
#include "orvix/engine/audio/video_screen.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/sound_buffer.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace client::shell {

namespace {

using orvix::engine::audManager;
using orvix::engine::BGMusic;
using orvix::engine::sndBuffer;
using orvix::engine::sndSource;
using orvix::engine::VideoPlayer;

class EngineSoundBuffer : public cvdata::SoundBuffer {
 public:
  explicit EngineSoundBuffer(orvix::utils::AutoRef<sndBuffer> buffer)
      : buffer_(std::move(buffer)) {}
  std::string file() const override {
    return std::string(buffer_->getPath()) + buffer_->getFileName();
  }
  const orvix::utils::AutoRef<sndBuffer>& buffer() const { return buffer_; }

 private:
  orvix::utils::AutoRef<sndBuffer> buffer_;
};

// The sources of the sound table's plays; the first start of each file
// writes an Info line (the sounds a run has played, which a silent output
// does not show).
class EngineSoundSource : public cvdata::SoundSource {
 public:
  EngineSoundSource(sndSource* source, std::set<std::string>& started)
      : source_(source), started_(started) {}
  void setRelative(bool relative) override { source_->setPosRelated(relative); }
  void setPosition(const orvix::math::Vector3f& position) override { source_->setPos(position); }
  void setReferenceDistance(float distance) override { source_->setReferenceDistance(distance); }
  void setMaxDistance(float distance) override { source_->setMaxDistance(distance); }
  void setRolloff(float factor) override { source_->setRolloffFactor(factor); }
  void setBuffer(const cvdata::SoundBufferRef& buffer) override {
    const auto* engine = dynamic_cast<const EngineSoundBuffer*>(buffer.get());
    source_->setBuffer(engine != nullptr ? engine->buffer() : nullptr);
    file_ = engine != nullptr ? engine->file() : std::string();
  }
  void setLoop(bool loop) override { source_->setLoop(loop); }
  // A source whose buffer still loads starts once it has loaded.
  void play() override {
    const bool started = source_->play();
    if ((started || source_->isPlaying()) && started_.insert(file_).second)
      orvix::kernel::LogInfo("[SoundDB] playing %s \r\n", file_.c_str());
  }
  void stop() override { source_->stop(); }
  bool isPlaying() override { return source_->isPlaying(); }
  void update(uint32_t timeMs, float elapsed) override { source_->update(timeMs, elapsed); }

 private:
  sndSource* source_;
  std::set<std::string>& started_;
  std::string file_;
};

}  // namespace

// A source lives as long as its manager; a wrapper is keyed by the source,
// so a later manager's source at the same address is the same voice to it.
struct EngineAudioOutput::Wrappers {
  std::unordered_map<sndSource*, std::unique_ptr<EngineSoundSource>> bySource;
  std::set<std::string> started;  // the files that have played
};

EngineAudioOutput::EngineAudioOutput() : wrappers_(std::make_unique<Wrappers>()) {}
EngineAudioOutput::~EngineAudioOutput() = default;

cvdata::SoundSource* EngineAudioOutput::allocSource() {
  sndSource* source = audManager::instance()->acquireSource();
  if (source == nullptr) return nullptr;
  std::unique_ptr<EngineSoundSource>& wrapper = wrappers_->bySource[source];
  if (!wrapper) wrapper = std::make_unique<EngineSoundSource>(source, wrappers_->started);
  return wrapper.get();
}

cvdata::SoundBufferRef EngineAudioOutput::loadBuffer(const std::string& name) {
  orvix::utils::AutoRef<sndBuffer> buffer(
      q5Kernel_LoadResource("sndBuffer", name.c_str(), true, 0, false));
  if (!buffer) return nullptr;
  return std::make_shared<EngineSoundBuffer>(std::move(buffer));
}

void EngineAudioOutput::musicSetDisabled(bool disabled) {
  BGMusic::instance().setDisabled(disabled);
}
void EngineAudioOutput::musicSetVolume(float volume) { BGMusic::instance().setVolume(volume); }
void EngineAudioOutput::musicPlayOne(const std::string& file, uint32_t intervalMs) {
  BGMusic::instance().playFile(file.c_str(), intervalMs);
}

void WireVideo(client::view::MyView& view) {
  client::view::ViewServices& services = view.services();
  // The frames go through the view's render device; its texture goes when
  // the video ends.
  auto screen = std::make_shared<orvix::engine::VideoScreen>(view);
  VideoPlayer::instance().setDrawer(
      [screen](const VideoPlayer::Frame& frame, const VideoPlayer::Rect& destination) {
        screen->draw(frame, destination);
      });
  services.startVideo = [&view](const std::string& file) {
    VideoPlayer& player = VideoPlayer::instance();
    if (!player.play(file.c_str(), view.getWindow())) return false;
    player.setVideoPosition(0, 0, view.getWindowWidth(), view.getWindowHeight());
    return true;
  };
  services.stopVideoPlayer = [screen] {
    VideoPlayer::instance().stop();
    screen->release();
  };
  services.toggleVideoPause = [] { VideoPlayer::instance().togglePause(); };
  services.updateVideo = [screen] {
    bool playing = true;
    VideoPlayer::instance().checkEvents(&playing);
    if (!playing) screen->release();
    return playing;
  };
  services.videoResize = [](int32_t width, int32_t height) {
    VideoPlayer::instance().setVideoPosition(0, 0, width, height);
  };
  services.videoRepaint = [&view] { VideoPlayer::instance().repaint(view.getWindow()); };
}

void WireAudio(client::view::MyView& view) {
  orvix::engine::installAudioViewSteps();
  view.services().musicEnabled = [] { return !BGMusic::instance().isDisabled(); };
  view.services().playMusic = [](const std::vector<std::string>& playlist, uint32_t gapMs) {
    BGMusic::instance().setPlaylist(playlist, gapMs);
  };
  view.services().setMusicVolume = [] {
    using client::hud::CDlgSystem_SoundConfig;
    BGMusic::instance().setVolume(
        CDlgSystem_SoundConfig::Instance()->keptVolume(CDlgSystem_SoundConfig::kMusicVolume));
  };
  view.services().initAudio = [](const char* system) {
    return audManager::instance()->initialize("al", system);
  };
  // The view's start-up gives the music its own thread.
  view.services().initMusic = [] { return BGMusic::instance().setUseThread(true); };
  // Effects play a file by name at their place; the dialog manager plays
  // a sound of the table at the origin.
  view.services().playSoundByName = [](const char* name, const orvix::math::Vector3f& at,
                                       int32_t mode) {
    cvdata::SoundDB::instance().playSoundByName(name, mode != 0, at, false);
  };
  view.services().playSoundById = [](int32_t soundId) {
    cvdata::SoundDB::instance().playSoundByID(soundId, true, orvix::math::Vector3f(0, 0, 0), false);
  };
  view.services().installDialogSoundHook = [](std::function<void(int32_t soundId)> hook) {
    orvix::engine::CDlgMgr::instance().setSoundCallout(std::move(hook));
  };
  view.services().placeListener = [](const orvix::math::Vector3f& at,
                                     const orvix::math::Vector3f& direction,
                                     const orvix::math::Vector3f& up) {
    audManager* manager = audManager::existing();
    if (manager == nullptr) return;
    manager->setListenerOrientation(direction, up);
    manager->setListenerPos(at);
  };
  WireVideo(view);
  static EngineAudioOutput output;
  cvdata::SetAudioOutput(&output);
}

}  // namespace client::shell
