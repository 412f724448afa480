// The sound table's queue and the effect table's load against plain ways
// of doing the same work, measured in the same run: 100 frames of 1,000
// positioned sound requests each (queued within hearing range, 8 started
// nearest first, the rest dropped, the finished sources let go) against
// the same number of std::multimap<float, int> inserts and erases; and
// CEffectRes::LoadEffect of 200 names (on a counting effects manager)
// against TinyXML's Clone of the same 200 elements. Google Benchmark
// measures each way; then ten alternating rounds of each pair give medians
// and their ratio. Aim: the queue at most 3 times its anchor.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/data/data_files.h"
#include "client/data/effect_res.h"
#include "client/data/sound_db.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

// One call of soundFrames or multimapFrames does the whole load of 100 x 1,000 = 100,000 requests,
// so the two times compare directly. Changing kFrames or kRequests changes both sides alike, and
// kEffects sizes both the names looked up and the elements cloned.
constexpr int kFrames = 100;
constexpr int kRequests = 1000;
constexpr int kEffects = 200;

// Sources that remember only whether they play; handed out again when free.
class QuietSource : public cvdata::SoundSource {
 public:
  void setRelative(bool) override {}
  void setPosition(const orvix::math::Vector3f&) override {}
  void setReferenceDistance(float) override {}
  void setMaxDistance(float) override {}
  void setRolloff(float) override {}
  void setBuffer(const cvdata::SoundBufferRef&) override {}
  void setLoop(bool) override {}
  void play() override { playing = true; }
  void stop() override { playing = false; }
  bool isPlaying() override { return playing; }
  void update(uint32_t, float) override {}
  // Set by play() and stop(), and cleared directly by soundFrames to end a sound; allocSource
  // reads it to find a free source.
  bool playing = false;
};

class QuietBuffer : public cvdata::SoundBuffer {
 public:
  std::string file() const override { return "s.wav"; }
};

// Owns the sources and hands out raw pointers to them. Each source sits behind a unique_ptr, so
// those pointers stay valid when the vector grows.
class QuietAudio : public cvdata::AudioOutput {
 public:
  // Takes the first source that is not playing and adds one only when the rest are busy. A source
  // counts as taken from play() on, not from this call: two calls with no play() between them give
  // the same source.
  cvdata::SoundSource* allocSource() override {
    for (auto& source : sources)
      if (!source->playing) return source.get();
    sources.push_back(std::make_unique<QuietSource>());
    return sources.back().get();
  }
  // The file name is ignored and the one shared buffer returned, so no sound file has to exist on
  // the disk.
  cvdata::SoundBufferRef loadBuffer(const std::string&) override { return buffer; }
  void musicSetDisabled(bool) override {}
  void musicSetVolume(float) override {}
  void musicPlayOne(const std::string&, uint32_t) override {}
  std::vector<std::unique_ptr<QuietSource>> sources;
  cvdata::SoundBufferRef buffer = std::make_shared<QuietBuffer>();
};

// An effects manager that builds no node and counts.
class CountingEffects : public cvdata::EffectManager {
 public:
  // The null node keeps the building of nodes out of the LoadEffect time. effectLoads therefore
  // counts the pointer LoadEffect returns, not the node.
  cvdata::NodeRef LoadEffectNode(const TiXmlElement&) override {
    ++loads;
    return nullptr;
  }
  // The insert and add calls from here on answer the constant 1 and keep no record, so their
  // results do not tell one effect from another.
  int32_t insertEffect(Node*, const cvdata::Matrix44f&, float, orvix::engine::Group*, Node*,
                       float) override {
    return 1;
  }
  int32_t AddAttach(Node*, Node*, const std::string&, float, float, const cvdata::Matrix44f*, bool,
                    int32_t) override {
    return 1;
  }
  int32_t AddEmission(Node*, Node*, const std::string&, Node*, const std::string&, float, float,
                      float, float, const cvdata::Vector3f&, float, orvix::engine::Character*,
                      orvix::engine::Character*) override {
    return 1;
  }
  int32_t AddEmissionToDir(Node*, Node*, const std::string&, const cvdata::Vector3f&, float, float,
                           float, float, bool) override {
    return 1;
  }
  int32_t AddEmissionToPos(Node*, Node*, const std::string&, const cvdata::Vector3f&, float, float,
                           float, float) override {
    return 1;
  }
  int32_t AddChannel(Node*, Node*, const std::string&, Node*, const std::string&, float,
                     float) override {
    return 1;
  }
  int32_t AddChannelToPos(Node*, Node*, const std::string&, const cvdata::Vector3f&, float, float,
                          float, float, bool) override {
    return 1;
  }
  // Answers false and leaves the position argument unwritten.
  bool CalcCollidePosition(int32_t, Node*, const std::string&, cvdata::Vector3f&, float, float,
                           bool, int32_t) override {
    return false;
  }
  void SetArriveEffect(int32_t, Node*, float, float, bool) override {}
  void SetCollideEffect(int32_t, const std::string&, float) override {}
  void Remove(int32_t, float) override {}
  void SetEffectMatrix(int32_t, const cvdata::Matrix44f&) override {}
  void SetEffectLife(int32_t, float) override {}
  size_t loads = 0;
};

// The registered audio and effects pointers refer to members, so a World must stay at one address.
// sounds and table are declared last, so they are destroyed first, while audio, effects and the
// folder still exist. For the same reason they are constructed before the body below writes the
// XML and registers the two outputs.
struct World {
  World() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    // Maps the virtual folder onto the temporary directory, so the texiao.xml written through disk
    // further down shows up under the data directory set next.
    q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str());
    cvdata::SetDataDirectory("/data/config/");
    // The same text goes to the file and to document, so both ways start from the same 200
    // elements, effect_0 to effect_199, with six attributes each.
    std::string xml = "<root>\n";
    for (int i = 0; i < kEffects; ++i) {
      names.push_back("effect_" + std::to_string(i));
      xml += "  <effect effectname=\"" + names.back() +
             "\" duration=\"2\" file=\"/data/effect/e.scn\" move_target_speed=\"9\" "
             "move_target_muzzle_velocity=\"1,2,3\" effect_arrive_target=\"hit\"/>\n";
    }
    xml += "</root>\n";
    disk.write("texiao.xml", xml);
    document.Parse(xml.c_str());
    // The elements stay owned by document; these pointers hold only while it is neither changed
    // nor destroyed.
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("effect"); e;
         e = e->NextSiblingElement("effect"))
      elements.push_back(e);
    cvdata::SetAudioOutput(&audio);
    cvdata::SetEffectManager(&effects);
    // 37 and 400 share no factor, so the first 400 requests get 400 different distances from 0 to
    // 39.9 in scattered order, and later ones repeat them: i = 11 gives 407 % 400 = 7, so 0.7, and
    // i = 411 gives 0.7 again. Both queues thus get unsorted input with ties.
    for (int i = 0; i < kRequests; ++i)
      distances.push_back(static_cast<float>((i * 37) % 400) / 10);
  }
  orvix::test::TempDir disk;
  std::vector<std::string> names;
  TiXmlDocument document;
  std::vector<const TiXmlElement*> elements;
  std::vector<float> distances;
  QuietAudio audio;
  CountingEffects effects;
  cvdata::SoundDB sounds;
  cvdata::CEffectRes table;
};

World& world() {
  static World instance;
  return instance;
}

// The order within a frame matters: requests are queued, some are started, the sources are marked
// finished, and only then does update() run, so that it finds them stopped. The next frame can
// take the same sources again, so the pool need not grow from frame to frame. The count of nonzero
// tags is returned to give the work a visible result.
size_t soundFrames() {
  World& w = world();
  size_t tags = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    // The distance goes into x alone, so it is also the distance from the origin.
    for (const float distance : w.distances)
      tags += w.sounds.playBuffer(w.audio.buffer, true, {distance, 0, 0}, false) != 0;
    w.sounds.startQueued(static_cast<uint32_t>(frame), 0.016f);
    for (auto& source : w.audio.sources) source->playing = false;
    w.sounds.update();
  }
  return tags;
}

// Fills the map in arrival order and empties it from the nearest on. It has to be a multimap, as a
// plain map would drop the repeated distances. Reading the value touches each node before it goes;
// the odd numbers among 0 to 999 add 500 a frame, 50,000 a call.
size_t multimapFrames() {
  const std::vector<float>& distances = world().distances;
  size_t kept = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    std::multimap<float, int> queue;
    int n = 0;
    for (const float distance : distances) queue.emplace(distance, n++);
    for (auto it = queue.begin(); it != queue.end();) {
      kept += static_cast<size_t>(it->second & 1);
      // erase invalidates the iterator it is given, so the loop goes on from the one it returns.
      it = queue.erase(it);
    }
  }
  return kept;
}

// Asks for each of the 200 names once. The node reference is new for each name, so no result is
// carried over into the next call.
size_t effectLoads() {
  World& w = world();
  size_t found = 0;
  for (const std::string& name : w.names) {
    cvdata::NodeRef node;
    found += w.table.LoadEffect(name.c_str(), node) != nullptr;
  }
  return found;
}

size_t elementClones() {
  size_t made = 0;
  for (const TiXmlElement* element : world().elements) {
    // Clone allocates a copy that the caller owns. Deleting it at once puts the freeing into the
    // measured time too and keeps memory level over many iterations.
    TiXmlNode* copy = element->Clone();
    made += copy != nullptr;
    delete copy;
  }
  return made;
}

// Calling world() ahead of the loop keeps the setup out of the timing. One iteration is one whole
// call of work, not one request or one name.
void run(benchmark::State& state, size_t (*work)()) {
  world();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

// These register as run/SoundQueueFrames and so on, the names main passes to printRatio, so a
// rename has to be made in both places.
BENCHMARK_CAPTURE(run, SoundQueueFrames, soundFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, MultimapFrames, multimapFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, LoadEffect, effectLoads)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, TinyXmlClone, elementClones)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  // The reporter gathers its times during this call, so the ratios can be printed only after it.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times:\n");
  reporter.printRatio("sound queue / multimap", "run/SoundQueueFrames", "run/MultimapFrames");
  reporter.printRatio("LoadEffect / Clone", "run/LoadEffect", "run/TinyXmlClone");
  std::printf("\nTen alternating rounds, %d frames of %d requests, %d effects:\n", kFrames,
              kRequests, kEffects);
  // These rounds call the work functions directly, outside Google Benchmark's loop, on the same
  // World.
  orvix::bench::AlternatingRounds("sound queue / multimap", soundFrames, multimapFrames);
  orvix::bench::AlternatingRounds("LoadEffect / TinyXML Clone", effectLoads, elementClones);
  benchmark::Shutdown();
  // The ratios are only printed; missing the aim does not change the exit status.
  return 0;
}
