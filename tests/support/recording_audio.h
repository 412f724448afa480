#pragma once
// Test peers of the sound table: an audio output whose sources record
// their settings, plays and stops into one log ("s1 play", "s2 position
// 1,2,3"), with a settable "still playing" answer and sources handed out
// again when the test frees them; buffers of the files it was given; and
// a world with a listener, a game stage and characters that are plain
// records standing for the client characters.
#include <lua.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/data/sound_db.h"
#include "support/recording_effects.h"

namespace cvdata::test {

inline std::string SoundNumber(float value) { return Number(value); }
inline std::string SoundVector(const Vector3f& v) { return VectorText(v); }

class TestBuffer : public SoundBuffer {
 public:
  explicit TestBuffer(std::string file) : file_(std::move(file)) {}
  std::string file() const override { return file_; }

 private:
  std::string file_;
};

class RecordingSource : public SoundSource {
 public:
  RecordingSource(std::string name, std::vector<std::string>& log)
      : name(std::move(name)), log_(log) {}
  void setRelative(bool relative) override { note("relative " + std::to_string(relative)); }
  void setPosition(const Vector3f& p) override {
    position = p;
    note("position " + SoundVector(p));
  }
  void setReferenceDistance(float d) override { note("reference " + SoundNumber(d)); }
  void setMaxDistance(float d) override { note("maximum " + SoundNumber(d)); }
  void setRolloff(float f) override { note("rolloff " + SoundNumber(f)); }
  void setBuffer(const SoundBufferRef& buffer) override {
    note("buffer " + (buffer ? buffer->file() : std::string("none")));
  }
  void setLoop(bool loop) override { note("loop " + std::to_string(loop)); }
  void play() override {
    playing = true;
    note("play");
  }
  void stop() override {
    playing = false;
    note("stop");
  }
  bool isPlaying() override { return playing; }
  void update(uint32_t timeMs, float elapsed) override {
    note("update " + std::to_string(timeMs) + " " + SoundNumber(elapsed));
  }

  std::string name;
  bool playing = false;
  Vector3f position;

 private:
  void note(const std::string& what) { log_.push_back(name + " " + what); }
  std::vector<std::string>& log_;
};

class RecordingAudio : public AudioOutput {
 public:
  std::vector<std::string> log;
  // Files that load as buffers, and how often each was loaded.
  std::map<std::string, int> files;
  std::map<std::string, int> loads;
  bool refuseSources = false;
  // Sources freed by the test, handed out again first.
  std::vector<RecordingSource*> freed;

  SoundSource* allocSource() override {
    if (refuseSources) return nullptr;
    if (!freed.empty()) {
      RecordingSource* again = freed.back();
      freed.pop_back();
      return again;
    }
    sources.push_back(
        std::make_unique<RecordingSource>("s" + std::to_string(sources.size() + 1), log));
    return sources.back().get();
  }
  SoundBufferRef loadBuffer(const std::string& name) override {
    ++loads[name];
    if (files.count(name) == 0) return nullptr;
    return std::make_shared<TestBuffer>(name);
  }
  void musicSetDisabled(bool disabled) override {
    log.push_back("music disabled " + std::to_string(disabled));
  }
  void musicSetVolume(float volume) override {
    log.push_back("music volume " + SoundNumber(volume));
  }
  void musicPlayOne(const std::string& file, uint32_t interval) override {
    log.push_back("music play " + file + " " + std::to_string(interval));
  }

  RecordingSource* source(size_t n) { return sources.at(n - 1).get(); }
  std::vector<std::unique_ptr<RecordingSource>> sources;
};

// One character of the test world.
struct SoundCharacter {
  SoundEntity entity;
  Vector3f position;
  std::vector<uint32_t> cleared;  // the tags it was told to forget
  CClientCharBase* handle() { return reinterpret_cast<CClientCharBase*>(this); }
};

class TestSoundWorld : public SoundWorld {
 public:
  Vector3f at{0.0f, 0.0f, 0.0f};
  bool game = true;
  std::vector<SoundCharacter*> characters;

  Vector3f listener() override { return at; }
  bool inGame() override { return game; }
  CClientCharBase* lookup(const SoundEntity& entity) override {
    for (SoundCharacter* c : characters)
      if (c->entity == entity) return c->handle();
    return nullptr;
  }
  SoundEntity entityOf(CClientCharBase* character) override { return of(character).entity; }
  Vector3f positionOf(CClientCharBase* character) override { return of(character).position; }
  void clearLinkedId(CClientCharBase* character, uint32_t tag) override {
    of(character).cleared.push_back(tag);
  }
  // A character's script object is a table holding its id.
  void pushScriptObject(lua_State* L, CClientCharBase* character) override {
    lua_newtable(L);
    lua_pushnumber(L, static_cast<lua_Number>(of(character).entity.id));
    lua_setfield(L, -2, "id");
  }

 private:
  static SoundCharacter& of(CClientCharBase* character) {
    return *reinterpret_cast<SoundCharacter*>(character);
  }
};

}  // namespace cvdata::test
