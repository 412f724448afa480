// The particle emitter's frame over 10,000 living particles: the particle
// step, the emission step and the camera-facing squares written for the
// collector, against the same arithmetic over a plain std::vector of
// 14-float records in the same run (target at most 2.5), and the
// allocations of a frame, counted by the program's own allocator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "counting_new.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/resource.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Nparticlesys;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr int kParticles = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLife = 1.0f;

// A collector that takes the batch and queues nothing.
class NullCollector : public orvix::engine::RenderCollector {
 public:
  NullCollector() {
    Matrix44f eye;
    eye.MakeTranslation(0.0f, 2.0f, 20.0f);
    camera.transform.setMatrix(eye.data());
    _mainCamera = &camera;
  }
  ~NullCollector() override { _mainCamera = nullptr; }
  void addRenderDatas(orvix::glrender::IRenderDevice*, int, orvix::engine::RenderDatas* data,
                      const Matrix44f&, const Matrix44f&, orvix::engine::Node*,
                      orvix::engine::RenderSkin*, int) override {
    benchmark::DoNotOptimize(data);
  }
  orvix::engine::PassCamera camera;
};

orvix::kernel::AttribVec3 vec3(float x, float y, float z) {
  orvix::kernel::AttribVec3 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z;
  return v;
}

struct World {
  orvix::engine::Skin::Ref skin;
  orvix::utils::AutoRef<Nparticlesys> node;
  NullCollector collector;
};

// An emitter with room for 10,000 particles that emits 10,000 a second
// (capped at 0.1 s a frame), each living one second, with gravity,
// resistance, colour and size change and spin: full after a second.
World& world() {
  static World* made = [] {
    orvix::kernel::LOGGER::instance().removeAppender(&orvix::kernel::Appender_Console::instance());
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterTexMapClasses();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    orvix::kernel::CSeedRand(3);
    auto* w = new World;
    w->skin = orvix::engine::Skin::Ref(q5Kernel_CreateObject("Skin", "/bench/spark.skin"));
    w->skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
    w->node = orvix::utils::AutoRef<Nparticlesys>(q5Kernel_CreateObject("Nparticlesys"));
    Nparticlesys& n = *w->node;
    n.setUpdateEnabled(true);
    n.setCountMax(kParticles);
    n.setEmitRate(static_cast<float>(kParticles) / kLife);
    n.setLife(kLife);
    n.setEmitRangeMin(vec3(-1, 0, -1));
    n.setEmitRangeMax(vec3(1, 0, 1));
    n.setGravity(vec3(0, -9.8f, 0));
    n.setResistance(0.2f);
    n.setSizeChange(0.1f);
    n.setRotateSpeedMin(-2.0f);
    n.setRotateSpeedMax(2.0f);
    orvix::kernel::AttribVec4 fade;
    fade.v[0] = 0.0f, fade.v[1] = -0.2f, fade.v[2] = -0.5f, fade.v[3] = -0.5f;
    n.setColorChange(fade);
    n.setSkin("/bench/spark.skin");
    for (int i = 0; i < 90; ++i) {
      n.update(0, kFrame);
      n.collectRenderDatas(nullptr, &w->collector);
    }
    return w;
  }();
  return *made;
}

void emitterFrame(World& w) {
  w.node->update(0, kFrame);
  w.node->collectRenderDatas(nullptr, &w.collector);
}

void BM_EmitterFrame(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) emitterFrame(w);
  state.counters["particles"] = static_cast<double>(w.node->particles().size());
}
BENCHMARK(BM_EmitterFrame);

// The anchor: 14-float records in a vector, the same steps; a dead record
// is drawn anew in place, so the count stays as the emitter's does.
struct Plain {
  float position[3], size, velocity[3], colour[4], age, angle, spin;
};
static_assert(sizeof(Plain) == 14 * sizeof(float));

struct PlainWorld {
  std::vector<Plain> records;
  std::vector<Vector3f> positions;
  std::vector<uint32_t> colours;
};

void drawPlain(Plain& p) {
  const Vector3f at = orvix::engine::randomVector3(vec3(-1, 0, -1), vec3(1, 0, 1));
  p = Plain{};
  p.position[0] = at.x, p.position[1] = at.y, p.position[2] = at.z;
  p.colour[0] = p.colour[1] = p.colour[2] = p.colour[3] = 1.0f;
  p.size = orvix::engine::randomRange(0.2f, 0.2f);
  Vector3f dir = orvix::engine::randomVector3(vec3(-0.5f, 1, -0.5f), vec3(0.5f, 1, 0.5f));
  dir.Normalize();
  const float speed = orvix::engine::randomRange(2.5f, 5.0f);
  p.velocity[0] = dir.x * speed, p.velocity[1] = dir.y * speed, p.velocity[2] = dir.z * speed;
  p.spin = orvix::engine::randomRange(-2.0f, 2.0f);
}

PlainWorld& plainWorld() {
  static PlainWorld* made = [] {
    auto* w = new PlainWorld;
    w->records.resize(kParticles);
    for (Plain& p : w->records) {
      drawPlain(p);
      p.age = static_cast<float>(orvix::kernel::CRand()) / 32767.0f * kLife;
    }
    w->positions.resize(6u * kParticles);
    w->colours.resize(6u * kParticles);
    return w;
  }();
  return *made;
}

void plainFrame(PlainWorld& w, const Matrix44f& cameraToWorld) {
  const float dt = kFrame;
  const float gravity[3] = {0, -9.8f, 0};
  const float colourChange[4] = {0.0f, -0.2f, -0.5f, -0.5f};
  for (Plain& p : w.records) {
    p.age += dt;
    if (p.age > kLife) drawPlain(p);
    const float damping = 1.0f - 0.2f * dt;
    for (int i = 0; i < 3; ++i) {
      p.velocity[i] = (p.velocity[i] + gravity[i] * dt) * damping;
      p.position[i] += p.velocity[i] * dt;
    }
    for (int i = 0; i < 4; ++i) p.colour[i] += colourChange[i] * dt;
    p.size += 0.1f * dt;
    p.angle += p.spin * dt;
  }
  Matrix44f view = cameraToWorld;
  view.invertAffine();
  size_t v = 0;
  for (const Plain& p : w.records) {
    Vector3f centre;
    Matrix44f::TransformPoint(centre, view, Vector3f(p.position[0], p.position[1], p.position[2]));
    Vector3f c[4] = {
        {-p.size, -p.size, 0}, {p.size, -p.size, 0}, {p.size, p.size, 0}, {-p.size, p.size, 0}};
    if (p.angle != 0.0f) {
      Matrix44f turn;
      turn.MakeRotation(p.angle, 0, 0, 1);
      for (Vector3f& k : c) Matrix44f::transformPoint(k, turn, k);
    }
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    const uint32_t colour = orvix::engine::packColor(p.colour);
    for (int i = 0; i < 6; ++i, ++v) {
      w.positions[v].Set(centre.x + c[kOrder[i]].x, centre.y + c[kOrder[i]].y, centre.z);
      w.colours[v] = colour;
    }
  }
  benchmark::DoNotOptimize(w.positions.data());
}

void BM_PlainVectorFrame(benchmark::State& state) {
  PlainWorld& w = plainWorld();
  Matrix44f eye;
  eye.MakeTranslation(0.0f, 2.0f, 20.0f);
  for (auto _ : state) plainFrame(w, eye);
}
BENCHMARK(BM_PlainVectorFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  World& w = world();
  const uint64_t before = g_allocations.load();
  for (int i = 0; i < 100; ++i) emitterFrame(w);
  const double perFrame = static_cast<double>(g_allocations.load() - before) / 100.0;
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nthe emitter's frame over %zu particles against the plain vector (target at most "
      "2.5)\n",
      w.node->particles().size());
  reporter.printRatio("frame", "BM_EmitterFrame", "BM_PlainVectorFrame");
  std::printf("allocations per frame: %.2f (one per particle emitted: %.0f a frame)\n", perFrame,
              static_cast<double>(kParticles) / kLife * kFrame);
  benchmark::Shutdown();
  return 0;
}
