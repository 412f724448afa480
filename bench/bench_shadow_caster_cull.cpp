// The widest shadow cascade's caster culler over 50,000 boxes (nodes below
// one transform, a light looking down at the viewer's frustum) against a
// plain test of the same boxes, taken into light space, against the same
// six light-space planes written with glm. The culler does more: it takes
// each box into light space itself, stretches it away from the light and
// writes the caster box. Prints the ratio; the target is at most 1.5.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "orvix/engine/camera_base.h"
#include "orvix/engine/cull_shadow_caster.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_collector.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::CullShadowCaster;
using orvix::math::Matrix44f;
using Box = orvix::geometry::Aabb<float>;

constexpr int kBoxes = 50000;

struct CullWorld {
  CullWorld() {
    orvix::engine::CameraBase viewer;
    viewer.setPerspective(1.0471976f, 16.0f / 9.0f, 0.5f, 300.0f);
    viewer.setLookAt({0, 10, 0}, {100, 0, 60}, {0, 1, 0});
    Matrix44f placement;
    placement.MakeLookAt(-120, 250, -80, 0, 0, 0, 0, 1, 0);
    light = placement;
    light.invertAffine();
    const float first[4] = {-16, 16, -16, 16}, second[4] = {-64, 64, -64, 64};
    cull.unionBox = &unionBox;
    cull.casterBox = &casterBox;
    cull.extension = 100.0f;
    cull.beginFrame(light, viewer.getFrustum(), first, second);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(-300.0f, 300.0f), height(0.0f, 40.0f),
        size(0.5f, 6.0f);
    for (int i = 0; i < kBoxes; ++i) {
      Box box;
      box.center[0] = where(random);
      box.center[1] = height(random);
      box.center[2] = where(random);
      for (float& e : box.extent) e = size(random);
      boxes.push_back(box);
      // The same box in light space, for the plain test.
      const Box lit = box.transformed(light);
      litCentres.emplace_back(lit.center[0], lit.center[1], lit.center[2]);
      litHalves.emplace_back(lit.extent[0], lit.extent[1], lit.extent[2]);
    }
    orvix::engine::Frustum lightPlanes;
    orvix::engine::frustumInSpace(viewer.getFrustum(), light, lightPlanes);
    for (int p = 0; p < 6; ++p) {
      const orvix::engine::FrustumPlane& q = lightPlanes.planes[p];
      planes[p] = glm::vec4(q.a, q.b, q.c, q.d);
    }
  }
  Matrix44f light;
  CullShadowCaster cull;
  orvix::engine::ShadowCasterBox unionBox, casterBox;
  std::vector<Box> boxes;
  std::vector<glm::vec3> litCentres, litHalves;
  glm::vec4 planes[6];
};

CullWorld& world() {
  static CullWorld w;
  return w;
}

void BM_CullShadowCaster(benchmark::State& state) {
  CullWorld& w = world();
  orvix::engine::RenderCollector collector;
  orvix::engine::Node node;
  const Matrix44f identity;
  for (auto _ : state) {
    int culled = 0;
    for (const Box& box : w.boxes) culled += w.cull.isCulled(collector, identity, box, node);
    benchmark::DoNotOptimize(culled);
  }
}

// The box against six planes: outside when the box's farthest point along
// a plane's normal lies behind it.
void BM_GlmBoxAgainstSixPlanes(benchmark::State& state) {
  CullWorld& w = world();
  for (auto _ : state) {
    int culled = 0;
    for (size_t i = 0; i < w.litCentres.size(); ++i) {
      const glm::vec3& c = w.litCentres[i];
      const glm::vec3& h = w.litHalves[i];
      bool outside = false;
      for (const glm::vec4& p : w.planes) {
        const glm::vec3 n(p);
        outside |= glm::dot(n, c) + p.w + glm::dot(glm::abs(n), h) < 0.0f;
      }
      culled += outside;
    }
    benchmark::DoNotOptimize(culled);
  }
}

BENCHMARK(BM_CullShadowCaster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlmBoxAgainstSixPlanes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nCullShadowCaster::isCulled over %d boxes against glm's box against six planes "
      "(target at most 1.5)\n",
      kBoxes);
  reporter.printRatio("caster culling", "BM_CullShadowCaster", "BM_GlmBoxAgainstSixPlanes");
  benchmark::Shutdown();
  return 0;
}
