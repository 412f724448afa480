// The head layout against its plain work, measured in the same run:
// updateHeadScreenLayout for 300 characters, each with a name, a guild and
// a prefix line and a reputation and a peerage icon, against 600 plain
// Matrix44f::TransformPoint projections of the same feet and heads with
// the same placing calls (three lines moved, two icons given their
// rectangles). Google Benchmark measures each way; then ten alternating
// rounds give medians and their ratio. Aim: at most 3 times the anchor.
// Meaningful in a release build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "alternating_rounds.h"
#include "client/characters/client_char_base.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "timing_reporter.h"

namespace {

using client::characters::CClientCharBase;
using orvix::engine::Ntextsegment;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr int kCharacters = 300;

orvix::utils::AutoRef<orvix::engine::Widget> icon() {
  const int32_t rect[4] = {0, 0, 0, 0};
  return orvix::engine::GUIManager::instance().createWidget("label", "", "", nullptr, rect, 0);
}

// 300 characters in a 20 x 15 grid before a camera, their lines and icons,
// and the camera's view-projection in an 800 x 600 viewport.
struct Crowd {
  Crowd() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    LuaManager::getInstance()->getMainState();
    orvix::engine::RegisterGUIClasses();
    q5Kernel_RegisterObjectType("Ntextsegment", &orvix::engine::createEngineObject<Ntextsegment>,
                                &orvix::engine::destroyEngineObject<Ntextsegment>,
                                &Ntextsegment::Ntextsegment_ScriptInterface::instance());
    Matrix44f view, perspective;
    view.MakeLookAt(20.0f, 8.0f, -20.0f, 20.0f, 0.0f, 15.0f, 0.0f, 1.0f, 0.0f);
    view.invertAffine();
    perspective.makePerspectiveOffCenter(-0.4f, 0.4f, -0.3f, 0.3f, 0.5f, 200.0f);
    Matrix44f::Multiply(projection.viewProjection, perspective, view);
    projection.width = 800;
    projection.height = 600;
    for (int i = 0; i < kCharacters; ++i) {
      auto character = std::make_unique<CClientCharBase>(client::characters::kCreateWorld);
      character->_vPosition =
          Vector3f(static_cast<float>(i % 20) * 2.0f, 0.0f, static_cast<float>(i / 20) * 2.0f);
      character->_bHeadNameShown = 1;
      for (auto& node : character->_aSceneNodes) {
        node = orvix::utils::AutoRef<orvix::engine::Node>(
            q5Kernel_CreateObject("Ntextsegment", nullptr));
        if (!node) {
          std::fprintf(stderr, "bench_char_head_layout: no text line is made\n");
          std::exit(1);
        }
      }
      character->_guiNodeB = icon();
      character->_bReputationIconShown = 1;
      character->_guiNodeE = icon();
      character->_bPeerageIconShown = 1;
      characters.push_back(std::move(character));
    }
  }

  client::characters::HeadScreenProjection projection;
  std::vector<std::unique_ptr<CClientCharBase>> characters;
};

Crowd& crowd() {
  static Crowd instance;
  return instance;
}

size_t layoutRound() {
  Crowd& c = crowd();
  size_t placed = 0;
  for (auto& character : c.characters) {
    character->updateHeadScreenLayout(c.projection);
    placed += character->_fScreenZ < 1.0f ? 1 : 0;
  }
  return placed;
}

int32_t pixels(float ndc, int32_t size) {
  return static_cast<int32_t>(static_cast<float>(size) * (ndc + 1.0f) / 2.0f + 0.5f);
}

// The anchor: the two projections and the five placing calls by hand.
size_t plainRound() {
  Crowd& c = crowd();
  size_t placed = 0;
  for (auto& character : c.characters) {
    const Vector3f& feet = character->_vPosition;
    Vector3f foot, head;
    Matrix44f::TransformPoint(foot, c.projection.viewProjection, feet);
    Matrix44f::TransformPoint(head, c.projection.viewProjection,
                              Vector3f(feet.x, feet.y + character->Height + 0.2f, feet.z));
    const int32_t hx = pixels(head.x, c.projection.width);
    const int32_t hy = pixels(-head.y, c.projection.height);
    for (int line = 0; line < 3; ++line)
      static_cast<Ntextsegment*>(character->_aSceneNodes[line].get())
          ->setPosition(hx, hy - 20 * (line + 1));
    const int32_t reputation[4] = {hx + 5, hy - 23, 20, 20};
    character->_guiNodeB->setRect(reputation);
    const int32_t peerage[4] = {hx + 30, hy - 23, 20, 20};
    character->_guiNodeE->setRect(peerage);
    placed += foot.z < 1.0f ? 1 : 0;
  }
  return placed;
}

void run(benchmark::State& state, size_t (*work)()) {
  crowd();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, UpdateHeadScreenLayout, layoutRound)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, PlainProjections, plainRound)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (layoutRound() != static_cast<size_t>(kCharacters) ||
      plainRound() != static_cast<size_t>(kCharacters)) {
    std::fprintf(stderr, "bench_char_head_layout: a character is behind the far plane\n");
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (us):\n");
  reporter.printRatio("updateHeadScreenLayout / plain", "run/UpdateHeadScreenLayout",
                      "run/PlainProjections");
  std::printf("\nTen alternating rounds, %d characters:\n", kCharacters);
  orvix::bench::AlternatingRounds("updateHeadScreenLayout / plain", layoutRound, plainRound);
  benchmark::Shutdown();
  return 0;
}
