// The sound table's queue: operation sequences from the input (flat and
// positioned plays at distances, frames, upkeep, stops, entity resets and
// sources that finish) on a recording audio output, checked against a
// model of the tags. Oracle: at most 13 requests wait after a play, a frame
// starts at most 8 sources, stopSound and resetSoundEntity answer true
// exactly for tags that wait or have a source, and tags are never 0 and
// never handed out twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "client/data/sound_db.h"
#include "quiet_log.h"
#include "support/recording_audio.h"

namespace {

enum class State { Waiting, Sourced };

struct Model {
  std::map<uint32_t, State> tags;
  std::map<uint32_t, size_t> sourceOf;            // sourced tags: their source's number
  std::vector<std::pair<float, uint32_t>> queue;  // waiting tags in request order
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  cvdata::test::RecordingAudio audio;
  audio.files["s.wav"] = 1;
  cvdata::SetAudioOutput(&audio);
  cvdata::SetSoundWorld(nullptr);
  cvdata::SoundDB::setSoundParam(10.0f, 30.0f, 1.0f);
  cvdata::SoundDB table;
  Model model;
  std::set<uint32_t> handed;
  std::vector<uint32_t> known;
  auto take = [&](uint32_t tag) {
    if (tag == 0) return false;
    if (!handed.insert(tag).second) std::abort();
    known.push_back(tag);
    return true;
  };
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    const uint8_t op = next() % 7;
    const uint8_t arg = next();
    switch (op) {
      case 0: {  // a positioned play
        const float distance = static_cast<float>(arg % 64) * 0.5f;
        const bool full = model.queue.size() > cvdata::SoundDB::kMaxPending;
        const uint32_t tag = table.playSoundByName("s.wav", true, {distance, 0, 0}, false);
        const bool queued = take(tag);
        if (queued != (!full && distance < 30.0f)) std::abort();
        if (queued) {
          model.tags[tag] = State::Waiting;
          model.queue.emplace_back(distance, tag);
        }
        if (table.pendingCount() > cvdata::SoundDB::kMaxPending + 1) std::abort();
        break;
      }
      case 1: {  // a flat play
        const uint32_t tag = table.playSoundByName("s.wav", false, {0, 0, 0}, arg & 1);
        if (!take(tag)) std::abort();
        model.tags[tag] = State::Sourced;
        model.sourceOf[tag] = audio.sources.size();
        break;
      }
      case 2: {  // a frame
        const size_t before = audio.sources.size();
        table.startQueued(arg, 0.016f);
        if (audio.sources.size() - before > cvdata::SoundDB::kStartsPerFrame) std::abort();
        std::stable_sort(model.queue.begin(), model.queue.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        size_t started = 0;
        for (const auto& [distance, tag] : model.queue) {
          if (started < cvdata::SoundDB::kStartsPerFrame) {
            model.tags[tag] = State::Sourced;
            model.sourceOf[tag] = before + ++started;
          } else {
            model.tags.erase(tag);
          }
        }
        model.queue.clear();
        if (table.pendingCount() != 0) std::abort();
        break;
      }
      case 3: {  // upkeep: finished sources let go of their tags
        table.update();
        for (auto it = model.sourceOf.begin(); it != model.sourceOf.end();) {
          if (!audio.source(it->second)->playing) {
            model.tags.erase(it->first);
            it = model.sourceOf.erase(it);
          } else {
            ++it;
          }
        }
        break;
      }
      case 4:    // stop
      case 5: {  // reset the followed entity
        if (known.empty()) break;
        const uint32_t tag = known[arg % known.size()];
        const auto found = model.tags.find(tag);
        const bool expected = found != model.tags.end();
        const bool answer = op == 4 ? table.stopSound(tag)
                                    : table.resetSoundEntity(tag, cvdata::SoundEntity{1, arg});
        if (answer != expected) std::abort();
        if (op == 4 && expected) {
          if (found->second == State::Waiting) {
            model.tags.erase(found);
            std::erase_if(model.queue, [tag](const auto& q) { return q.second == tag; });
          } else {
            audio.source(model.sourceOf[tag])->playing = false;
          }
        }
        break;
      }
      case 6: {  // a source finishes by itself
        if (audio.sources.empty()) break;
        audio.sources[arg % audio.sources.size()]->playing = false;
        break;
      }
    }
  }
  cvdata::SetAudioOutput(nullptr);
  return 0;
}
