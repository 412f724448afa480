// The speech bubbles' frame step (ChatBleb::update) with 50 bubbles over
// 50 players in view, on headless "chat_bleb.xml" dialogs, against a plain
// loop over 50 rectangles doing the same std::map lookups (the bubble by
// its key, the speaker by category and key) and the same placement
// arithmetic. Aim: under 3x, under 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/dialogs/social/bubbles/chat_bleb.h"
#include "headless_dialogs.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::characters::CClientCharBase;
using client::dialogs::ChatBleb;
using orvix::kernel::bxMPID;

// Sets the number of speakers, bubbles and plain boxes together. The positions in Scene are laid
// out for it: the last speaker, i = 49, stands at x = 40 + 539 = 579 and y = 100 + 343 = 443,
// still inside the 640 x 480 view, while a much larger count would run out of it.
constexpr int32_t kBubbles = 50;

// A character with its screen position filled in by hand, so nothing has to be projected. The
// depth of 0.5 passes the plain loop's test of at most 1.
class Speaker : public CClientCharBase {
 public:
  Speaker(uint32_t key, int32_t x, int32_t y) : CClientCharBase(0) {
    _nCharType = 1;
    MPID.key = key;
    _nHeadScreenX = x;
    _nHeadScreenY = y;
    _fScreenZ = 0.5f;
  }
};

// The numbers are left, top, width and height. The tail starts at 107, three units above the lower
// edge of the 110 high window, and ends at 130, inside the root's 140. Its height of 23 is also
// what the plain loop leaves between box and head.
std::string BubbleLayout() {
  orvix::test::LayoutControl root{"window", "chat_bleb", {0, 0, 300, 140}};
  root.children.push_back({"window", "chat_bleb.window.window", {0, 0, 300, 110}});
  root.children.push_back({"editlog", "char_bleb.editlog.msg", {5, 5, 290, 100}});
  root.children.push_back({"window", "chat_bleb.window.tail", {0, 107, 29, 23}});
  return orvix::test::WriteAttributeLayout({root});
}

// The speaker callback holds this, so a Scene must not move. bubbles is declared last and so is
// destroyed before the map and the speakers.
struct Scene {
  Scene() {
    orvix::bench::StartHeadlessDialogs();
    // The temporary stream is closed at the end of this statement, so the layout is complete on
    // disk before the ChatBleb further down is made.
    std::ofstream(guiFolder.root() + "/chat_bleb.xml", std::ios::binary) << BubbleLayout();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    guiMounted =
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, guiFolder.root().c_str());
    for (int32_t i = 0; i < kBubbles; ++i)
      speakers.push_back(
          std::make_unique<Speaker>(static_cast<uint32_t>(i + 1), 40 + 11 * i, 100 + 7 * i));
    // Keys 1 to 50 differ, so the map gets 50 entries, under category 0 as in the plain loop's
    // lookup. The speakers sit behind unique_ptr, which keeps these raw pointers valid.
    for (const auto& speaker : speakers) present[{0, speaker->getMPID()}] = speaker.get();
    client::dialogs::SpeechBubbleServices s;
    s.speaker = [this](int32_t category, const bxMPID& key) -> CClientCharBase* {
      const auto found = present.find({category, key});
      return found != present.end() ? found->second : nullptr;
    };
    s.viewSize = [] { return std::pair<int32_t, int32_t>(640, 480); };
    // Installed before the bubbles are made and shown, so the lookup and the view size can answer
    // from the first call on.
    client::dialogs::SetSpeechBubbleServices(std::move(s));
    bubbles = std::make_unique<ChatBleb>();
    for (const auto& speaker : speakers) bubbles->show("hello there", *speaker, 0);
  }
  // Run by main on both ways out, ahead of static destruction. The bubbles go first, while the
  // services still answer; then the callback that points into this Scene is replaced.
  void release() {
    bubbles.reset();
    client::dialogs::SetSpeechBubbleServices({});
  }

  orvix::test::TempDir guiFolder;
  bool guiMounted = false;
  std::vector<std::unique_ptr<Speaker>> speakers;
  std::map<std::pair<int32_t, bxMPID>, CClientCharBase*> present;
  std::unique_ptr<ChatBleb> bubbles;
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_ChatBlebUpdate(benchmark::State& state) {
  Scene& s = scene();
  // The zero step lets no time pass, matching the zero the plain loop adds to its ages, so the
  // work is not meant to change with the number of iterations.
  for (auto _ : state) s.bubbles->update(0.0f);
  benchmark::DoNotOptimize(s.bubbles->shownCount());
}
BENCHMARK(BM_ChatBlebUpdate)->Unit(benchmark::kMicrosecond);

// The floor: 50 rectangles in a map by key, each aged, its speaker found
// in the same map as the services', placed and kept inside the view.
void BM_PlainRectangles(benchmark::State& state) {
  Scene& s = scene();
  struct Box {
    float age = 0;
    int32_t rect[4] = {0, 0, 41, 30};
    bool shown = true;
  };
  std::map<bxMPID, Box> boxes;
  for (const auto& speaker : s.speakers) boxes[speaker->getMPID()] = Box{};
  for (auto _ : state) {
    for (auto it = boxes.begin(); it != boxes.end();) {
      Box& box = it->second;
      box.age += 0.0f;
      const auto found = s.present.find({0, it->first});
      // With a zero step and a fixed set of speakers this branch is not taken, but its tests
      // belong to the work being compared.
      if (box.age >= 3.0f || found == s.present.end()) {
        it = boxes.erase(it);
        continue;
      }
      const CClientCharBase& c = *found->second;
      // The first speaker at (40, 100) gives left = 40 - 41 / 2 = 20 and top = 100 - 30 - 23 = 47;
      // the last, at (579, 443), gives 559 and 390, so the 50 boxes stay shown. A box that just
      // touches the edge of the view still counts as shown.
      const int32_t left = c._nHeadScreenX - box.rect[2] / 2;
      const int32_t top = c._nHeadScreenY - box.rect[3] - 23;
      box.shown = c._fScreenZ <= 1.0f && left <= 640 && top <= 480 && left + box.rect[2] >= 0 &&
                  top + box.rect[3] >= 0;
      if (box.shown) {
        box.rect[0] = left;
        box.rect[1] = top;
      }
      // Makes the compiler treat the box as used, so the placement is not optimised away.
      benchmark::DoNotOptimize(box);
      ++it;
    }
  }
}
BENCHMARK(BM_PlainRectangles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Scene& s = scene();
  // Checked before the first update: with a failed mount or missing bubbles the step would have
  // less to do and the ratio would mean nothing.
  if (!s.guiMounted || s.bubbles->createdCount() != kBubbles ||
      s.bubbles->shownCount() != kBubbles) {
    std::fprintf(stderr, "the bubbles did not come up: mounted %d, %zu made, %zu shown\n",
                 s.guiMounted, s.bubbles->createdCount(), s.bubbles->shownCount());
    s.release();
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nthe bubbles' frame step with %d bubbles against plain rectangles (us):\n",
              kBubbles);
  reporter.printRatio("update / plain rectangles", "BM_ChatBlebUpdate", "BM_PlainRectangles");
  std::printf("aim: under 3x, under 100 us a frame\n");
  benchmark::Shutdown();
  s.release();
  return 0;
}
