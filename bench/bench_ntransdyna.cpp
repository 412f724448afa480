// 1,000 running dynamic transform nodes per frame through the update set:
// each grows, spins about its axis and moves with a velocity and an
// acceleration inside its rest matrix, and its subtree's world matrices
// follow. Against the same motion integrated in a plain loop over plain
// structs (the same vector steps and matrix products, no node). Prints the
// time ratio (nodes / loop) at the end; the target is at most 3.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "orvix/engine/group.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "support/scene_test_nodes.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Ntransdyna;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr int kNodes = 1000;
constexpr float kFrame = 0.016f;

// Each node's motion: its index spreads the rates.
struct Motion {
  Vector3f scaling, axis, velocity, acceleration;
  float spin;
};

Motion motionOf(int i) {
  const float f = static_cast<float>(i % 17) * 0.01f;
  return {{f, f, f}, {0.0f, 1.0f, f}, {1.0f + f, 0.0f, -f}, {0.0f, -0.5f, 0.0f}, 0.5f + f};
}

AttribValue vec3Value(const Vector3f& v) {
  orvix::kernel::AttribVec3 out;
  out.v[0] = v.x, out.v[1] = v.y, out.v[2] = v.z;
  return AttribValue(out);
}

struct DynaNodes {
  DynaNodes() {
    orvix::test::registerSceneTestClasses();
    root = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    for (int i = 0; i < kNodes; ++i) {
      orvix::utils::AutoRef<Ntransdyna> node(q5Kernel_CreateObject("Ntransdyna"));
      root->append(orvix::utils::AutoRef<orvix::engine::Node>(node.get()));
      const Motion m = motionOf(i);
      q5Kernel_SetObjectAttrib(node.get(), "Scaling", vec3Value(m.scaling));
      q5Kernel_SetObjectAttrib(node.get(), "RotateAxis", vec3Value(m.axis));
      q5Kernel_SetObjectAttrib(node.get(), "RotSpeed", AttribValue(m.spin));
      q5Kernel_SetObjectAttrib(node.get(), "Translation", vec3Value(m.velocity));
      q5Kernel_SetObjectAttrib(node.get(), "Acceleration", vec3Value(m.acceleration));
      nodes.push_back(node);
    }
    root->setUpdateEnabled(true);
    orvix::engine::Node::updateAll(0.0f);    // into the update set
    orvix::engine::Node::updateAll(kFrame);  // running: the children follow
  }
  orvix::utils::AutoRef<orvix::engine::Group> root;
  std::vector<orvix::utils::AutoRef<Ntransdyna>> nodes;
};

DynaNodes& dynaNodes() {
  static DynaNodes all;
  return all;
}

// The plain form: the same state and steps, and the local and world
// matrices with their inverses, as the node keeps them.
struct PlainMotion {
  Motion motion;
  Vector3f scale{1, 1, 1}, velocity, offset;
  float angle = 0.0f;
  Matrix44f rest, local, inverseLocal, world, inverseWorld;

  void step(float dt, const Matrix44f& parent) {
    scale.Add(motion.scaling * dt);
    Matrix44f a;
    a.MakeScale(scale.x, scale.y, scale.z);
    angle += motion.spin * dt;
    Matrix44f turn;
    turn.MakeRotation(angle, motion.axis.x, motion.axis.y, motion.axis.z);
    Matrix44f::Multiply(a, turn, a);
    velocity.Add(motion.acceleration * dt);
    offset.Add(velocity * dt);
    float* e = a.data();
    e[3] += offset.x, e[7] += offset.y, e[11] += offset.z;
    Matrix44f::Multiply(local, rest, a);
    orvix::math::InvertMatrix44(inverseLocal, local);
    Matrix44f::Multiply(world, parent, local);
    orvix::math::InvertMatrix44(inverseWorld, world);
  }
};

std::vector<PlainMotion>& plainMotions() {
  static std::vector<PlainMotion> all = [] {
    std::vector<PlainMotion> out(kNodes);
    for (int i = 0; i < kNodes; ++i) {
      out[i].motion = motionOf(i);
      out[i].velocity = out[i].motion.velocity;
    }
    return out;
  }();
  return all;
}

void BM_DynaNodes(benchmark::State& state) {
  dynaNodes();
  for (auto _ : state) orvix::engine::Node::updateAll(kFrame);
  if (dynaNodes().nodes.front()->state() != Ntransdyna::kRunning)
    state.SkipWithError("the nodes stopped running");
}

void BM_PlainMotion(benchmark::State& state) {
  const Matrix44f parent;
  std::vector<PlainMotion>& all = plainMotions();
  for (auto _ : state) {
    for (PlainMotion& m : all) m.step(kFrame, parent);
    benchmark::DoNotOptimize(all.data());
  }
}

BENCHMARK(BM_DynaNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMotion)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("1000 dynamic transforms (target <= 3)", "BM_DynaNodes", "BM_PlainMotion");
  benchmark::Shutdown();
  std::printf("nodes in the update set: %zu\n", orvix::engine::Node::updateSetSize());
  return 0;
}
