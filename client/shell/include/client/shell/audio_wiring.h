#pragma once
// The audio system inside the client: the view's audio start-up opens the
// OpenAL device (driver "al") under the system name the view gives, the
// camera places the listener (forward and up, then the position), the
// view's frame updates the audio manager and its teardown destroys it, and
// the sound table plays through the manager's recycled sources and the
// "sndBuffer" resources. The background music runs on its own thread; the
// view's music selection sets its playlist and the sound page's kept
// volume its volume.
// Main thread only.
#include <memory>
#include <string>

#include "client/data/sound_db.h"
#include "orvix/engine/audio/snd_source.h"

namespace client::view {
class MyView;
}

namespace client::shell {

// The sound table's audio point over the audio manager. Each manager
// source is seen through one wrapper for the manager's lifetime; the table
// keeps plain pointers, so a finished source goes back to the manager's
// pool.
class EngineAudioOutput : public cvdata::AudioOutput {
 public:
  EngineAudioOutput();
  ~EngineAudioOutput() override;
  cvdata::SoundSource* allocSource() override;
  cvdata::SoundBufferRef loadBuffer(const std::string& name) override;
  // The background-music player's switch, volume and one-file playlist.
  void musicSetDisabled(bool disabled) override;
  void musicSetVolume(float volume) override;
  void musicPlayOne(const std::string& file, uint32_t intervalMs) override;

 private:
  struct Wrappers;
  std::unique_ptr<Wrappers> wrappers_;
};

// Fills the view's audio services and steps and the sound table's point,
// the background music's start (on its own thread), the sounds that
// effects play by name and dialogs by id through the sound table, and the
// video services (WireVideo).
void WireAudio(client::view::MyView& view);
// The view's video services over the video player: start (over the whole
// window), stop, pause, the end check of every frame, resize and repaint.
void WireVideo(client::view::MyView& view);

}  // namespace client::shell
