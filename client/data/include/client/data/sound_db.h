#pragma once
// The sound table of "soundres.xml": sound ids mapped to files whose
// buffers load on first play, the three background-music lists, and the
// playing of game sounds. Flat sounds start at once; positioned sounds
// within hearing range are queued and started once per frame, nearest
// first and at most 8 a frame. Every started or queued sound gets a tag
// (a running number from 1, never 0) by which it is stopped or moved to
// another character. Main thread only.
//
// The table reaches the audio system through one point that the audio
// subsystem fills at start-up (and tests fake); while it is empty no
// source is made and every play answers 0. What the table reads of the
// world (the listener, the game stage, the characters) comes through a
// second point; while that is empty the listener stands at the origin and
// no character is followed.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "orvix/math/vector3f.h"

struct lua_State;

namespace client::characters {
class CClientCharBase;
}

namespace cvdata {

using client::characters::CClientCharBase;
using orvix::math::Vector3f;

// A loaded sound buffer, shared by the plays of its sound.
class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // The resource's directory followed by its name.
  virtual std::string file() const = 0;
};
using SoundBufferRef = std::shared_ptr<SoundBuffer>;

// One sound source of the audio manager (recycled by it).
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual void setRelative(bool relative) = 0;
  virtual void setPosition(const Vector3f& position) = 0;
  virtual void setReferenceDistance(float distance) = 0;
  virtual void setMaxDistance(float distance) = 0;
  virtual void setRolloff(float factor) = 0;
  virtual void setBuffer(const SoundBufferRef& buffer) = 0;
  virtual void setLoop(bool loop) = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() = 0;
  virtual void update(uint32_t timeMs, float elapsed) = 0;
};

// The audio manager's sources and buffers and the background music.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // A free source (a new one when none is free); null when none can be made.
  virtual SoundSource* allocSource() = 0;
  // A "sndBuffer" resource by name; null when it does not load.
  virtual SoundBufferRef loadBuffer(const std::string& name) = 0;
  virtual void musicSetDisabled(bool disabled) = 0;
  virtual void musicSetVolume(float volume) = 0;
  // One file as the whole playlist, with the pause between its plays.
  virtual void musicPlayOne(const std::string& file, uint32_t intervalMs) = 0;
};

// The entity a sound follows: a character's kind and 64-bit id; kind and
// id 0 follow none.
struct SoundEntity {
  uint8_t kind = 0;
  uint64_t id = 0;
  bool none() const { return kind == 0 && id == 0; }
  bool operator==(const SoundEntity&) const = default;
};

// What the sound table reads of the world.
class SoundWorld {
 public:
  virtual ~SoundWorld() = default;
  // The listener: the main view's camera.
  virtual Vector3f listener() = 0;
  // The client is in its in-game state (characters are followed only then).
  virtual bool inGame() = 0;
  virtual CClientCharBase* lookup(const SoundEntity& entity) = 0;
  virtual SoundEntity entityOf(CClientCharBase* character) = 0;
  virtual Vector3f positionOf(CClientCharBase* character) = 0;
  // The character forgets the tag when it is one of its remembered tags.
  virtual void clearLinkedId(CClientCharBase* character, uint32_t tag) = 0;
  // Pushes the character's script object (nil when it has none).
  virtual void pushScriptObject(lua_State* L, CClientCharBase* character) = 0;
};

void SetAudioOutput(AudioOutput* audio);
AudioOutput* GetAudioOutput();
void SetSoundWorld(SoundWorld* world);
SoundWorld* GetSoundWorld();

class SoundDB {
 public:
  static constexpr size_t kMaxPending = 12;
  static constexpr int kStartsPerFrame = 8;
  static constexpr uint32_t kMusicIntervalMs = 20000;

  // The process-wide table, made on first use.
  static SoundDB& instance();

  SoundDB() = default;
  SoundDB(const SoundDB&) = delete;
  SoundDB& operator=(const SoundDB&) = delete;

  void loadRes();
  SoundBufferRef loadSndBuffer(int32_t id);
  // Kind 0 login, 1 character selection, 2 battle; any other kind: 0.
  const std::vector<std::string>& getMusicList(int32_t kind);
  uint32_t playSoundByID(int32_t id, bool positioned, const Vector3f& position, bool loop);
  uint32_t playSoundByName(const char* name, bool positioned, const Vector3f& position, bool loop);
  uint32_t playSoundByIDOnChar(int32_t id, CClientCharBase* character, bool loop);
  uint32_t playBuffer(const SoundBufferRef& buffer, bool positioned, const Vector3f& position,
                      bool loop);
  uint32_t playBufferOnChar(const SoundBufferRef& buffer, CClientCharBase* character, bool loop);
  bool stopSound(uint32_t tag);
  bool resetSoundEntity(uint32_t tag, const SoundEntity& entity);
  bool isTagPlaying(uint32_t tag) const;
  // The attenuation of every source made from now on (process-wide).
  static void setSoundParam(float reference, float maximum, float rolloff);
  // The per-frame upkeep of the playing sources, then the start of the
  // queued requests (timeMs: the client's time, elapsed: the frame's).
  void update();
  void startQueued(uint32_t timeMs, float elapsed);
  // The element's own sound, or the interface's default one for 0, flat.
  uint32_t playInterfaceSound(int32_t elementSound);
  // "SoundEx.playSoundByNameXYZ" with its eight arguments; its tag, 0 when
  // the script has no such function or fails.
  int32_t playSoundByNameScript(const char* name, bool flag, const Vector3f* position, bool option,
                                CClientCharBase* character, bool exclusive);
  void clear();

  static int32_t eventSoundId(int32_t id) { return id + 1000; }
  static int32_t successSoundId(int32_t id) { return id + 1200; }
  static int32_t failSoundId(int32_t id) { return id + 1400; }

  size_t pendingCount() const { return pending_.size(); }
  size_t playingCount() const { return playing_.size(); }
  bool loaded() const { return loaded_; }
  // The tag counter; tests start it near the wrap.
  void setLastTag(uint32_t tag) { lastTag_ = tag; }

 private:
  struct Entry {
    std::string path;
    SoundBufferRef buffer;
  };
  struct Playing {
    SoundEntity entity;
    uint32_t tag = 0;
  };
  struct Request {
    SoundBufferRef buffer;
    SoundEntity entity;
    Vector3f position;
    bool loop = false;
    SoundSource* source = nullptr;
    uint32_t tag = 0;
    float distance = 0.0f;
  };
  using RequestList = std::list<Request>;
  struct Tagged {
    SoundSource* source = nullptr;    // the playing source, or
    RequestList::iterator request{};  // the pending request
    bool isSource = false;
  };

  void loadWhenNeeded();
  uint32_t nextTag();
  SoundSource* newSource();
  // Forgets the tag; a pending request of it is released.
  void forgetTag(uint32_t tag);
  void dropRequest(RequestList::iterator request);
  uint32_t queue(const SoundBufferRef& buffer, const SoundEntity& entity, const Vector3f& position,
                 bool loop);

  std::map<int32_t, Entry> sounds_;
  std::array<std::vector<std::string>, 3> music_;
  bool loaded_ = false;
  uint32_t lastTag_ = 0;
  std::map<SoundSource*, Playing> playing_;
  RequestList pending_;
  std::map<float, std::vector<RequestList::iterator>> byDistance_;
  std::map<uint32_t, Tagged> tags_;
  FileFailureLog log_;
};

}  // namespace cvdata
