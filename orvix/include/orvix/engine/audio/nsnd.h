#pragma once
// The sound-emitter node ("Nsnd"): one WAV sound played at the node's
// place in the world, once or again and again after a random pause, while
// the viewpoint of the collection pass is within its maximum distance. It
// draws nothing. It holds its sound buffer and, only while it plays, a
// counted reference to a sound source of the audio manager (so that the
// manager does not hand that source to anyone else meanwhile). Scene files
// and the level's ambient sounds make it by class name. Main thread only.
#include <cstdint>
#include <string>

#include "orvix/engine/audio/snd_source.h"
#include "orvix/engine/level_sound_set.h"
#include "orvix/engine/sound_buffer.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Nsnd : public SoundEmitterNode {
 public:
  class Nsnd_ScriptInterface;

  Nsnd();
  // Stops a playing source and lets go of the source and the buffer.
  ~Nsnd() override;

  // Attributes. Each setter stores only a changed value; a changed file
  // name is loaded at the next collection pass, a changed maximum distance
  // flags the bounds out of date.
  std::string getFile() const { return file_; }
  void setFile(const std::string& file);
  int32_t getLoop() const { return loop_ ? 1 : 0; }
  void setLoop(const int32_t& loop) { loop_ = loop != 0; }
  float getGain() const { return gain_; }
  void setGain(const float& gain) { store(gain_, gain); }
  float getGainMin() const { return gainMin_; }
  void setGainMin(const float& gain) { store(gainMin_, gain); }
  float getGainMax() const { return gainMax_; }
  void setGainMax(const float& gain) { store(gainMax_, gain); }
  float getPitch() const { return pitch_; }
  void setPitch(const float& pitch) { store(pitch_, pitch); }
  int32_t getPosRelative() const { return posRelative_ ? 1 : 0; }
  void setPosRelative(const int32_t& relative) { posRelative_ = relative != 0; }
  float getRefDistance() const { return refDistance_; }
  void setRefDistance(const float& distance) { store(refDistance_, distance); }
  float getMaxDistance() const { return maxDistance_; }
  void setMaxDistance(const float& distance);
  float getRolloff() const { return rolloff_; }
  void setRolloff(const float& factor) { store(rolloff_, factor); }
  float getInner() const { return inner_; }
  void setInner(const float& degrees) { store(inner_, degrees); }
  float getOuter() const { return outer_; }
  void setOuter(const float& degrees) { store(outer_, degrees); }
  float getOuterGain() const { return outerGain_; }
  void setOuterGain(const float& gain) { store(outerGain_, gain); }

  // Stores both pauses and draws a new countdown between them.
  void setInterval(float shortest, float longest) override;
  // The translation of the node's world matrix.
  void setPosition(float x, float y, float z);
  // The local direction, turned by the world matrix when the sound starts.
  void setDirection(float x, float y, float z);
  void setDirection(const orvix::math::Vector3f& direction) override;
  // Stops a playing source and lets go of it; true when nothing played,
  // else the stop's result.
  bool stopSound();
  void stop() override { stopSound(); }

  // Lets go of a source that no longer plays; counts the node's time.
  void updateTime(uint32_t tick, float dt) override;
  // The range test against the pass's viewpoint, and the start of the
  // sound when its time has come; queues nothing.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  // Loads a changed file as "sndBuffer"; true.
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override;
  // Centre 0, half-extents half the maximum distance.
  bool updateBounds() override;

  // Takes a source when none is held, sets it up and plays it: false when
  // the manager gives none, else the source's play. The node's first
  // start writes an Info line naming its file.
  bool play();

  const orvix::utils::AutoRef<sndSource>& source() const { return source_; }
  const orvix::utils::AutoRef<sndBuffer>& buffer() const { return buffer_; }
  float countdown() const { return countdown_; }
  float elapsed() const { return elapsed_; }
  bool playedOnce() const { return playedOnce_; }
  float intervalFrom() const { return intervalFrom_; }
  float intervalTo() const { return intervalTo_; }
  float startDelay() const { return start_; }

 private:
  static void store(float& field, float value) {
    if (field != value) field = value;
  }
  orvix::math::Vector3f worldPosition() const;
  void drawCountdown();
  // Drops the source, stopping it first when it plays.
  void dropSource();

  std::string file_;
  bool fileChanged_ = false;
  orvix::utils::AutoRef<sndBuffer> buffer_;
  orvix::utils::AutoRef<sndSource> source_;
  bool loop_ = true;
  bool playedOnce_ = false;
  bool announced_ = false;  // the first start has been logged
  float gain_ = 1.0f;
  float gainMin_ = 0.0f;
  float gainMax_ = 1.0f;
  float pitch_ = 1.0f;
  bool posRelative_ = false;
  float refDistance_ = 1.0f;
  float maxDistance_ = 100.0f;
  float rolloff_ = 0.5f;
  orvix::math::Vector3f direction_{0.0f, 0.0f, 1.0f};
  float inner_ = 360.0f;
  float outer_ = 360.0f;
  float outerGain_ = 0.5f;
  float lastFrameTime_ = 0.0f;
  float elapsed_ = 0.0f;
  float countdown_ = 0.0f;
  float start_ = 0.0f;
  float intervalFrom_ = 0.0f;
  float intervalTo_ = 0.0f;
  // The world position noted at the start of the collection pass.
  orvix::math::Vector3f notedPosition_{0.0f, 0.0f, 0.0f};
};

// The 16 attributes of the node, looked up before Node's.
class Nsnd::Nsnd_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nsnd_ScriptInterface& instance();

 private:
  Nsnd_ScriptInterface();
};

}  // namespace orvix::engine
