// Spline evaluation of a path over 1,000 keys against GSL's natural cubic
// spline (gsl_spline_eval with an accelerator) on the same keys and times,
// in the same run. A path value has three components, so the anchor
// evaluates three GSL splines, one per component, at each time; the ratio
// against a single component is printed too. Prints the ratios.
#include <benchmark/benchmark.h>
#include <gsl/gsl_spline.h>

#include <cstdio>
#include <vector>

#include "orvix/engine/path.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Path;

constexpr int kKeys = 1000;
constexpr int kSamples = 1024;

// Keys every 250 ms with uneven values per component, and kSamples times
// spread over the track in a scattered order (not sorted, so no evaluation
// can lean on the previous segment alone).
struct PathTrack {
  PathTrack() {
    for (int i = 0; i < kKeys; ++i) {
      times.push_back(i * 250.0);
      values[0].push_back(static_cast<double>((i * 37) % 11) * 0.1);
      values[1].push_back(static_cast<double>((i * 13) % 7) * 0.5 - 1.0);
      values[2].push_back(static_cast<double>((i * 29) % 17) * 0.25);
    }
    const int span = (kKeys - 1) * 250;
    for (int i = 0; i < kSamples; ++i) samples.push_back((i * 7919) % (span + 1));
  }
  std::vector<double> times, values[3];
  std::vector<int32_t> samples;
};

const PathTrack& pathTrack() {
  static const PathTrack track;
  return track;
}

void BM_PathSpline(benchmark::State& state) {
  const PathTrack& track = pathTrack();
  Path path;
  for (size_t i = 0; i < track.times.size(); ++i)
    path.insertKey(static_cast<int32_t>(track.times[i]),
                   {static_cast<float>(track.values[0][i]), static_cast<float>(track.values[1][i]),
                    static_cast<float>(track.values[2][i])});
  path.setInterp(Path::INTERP_SPLINE);
  path.evaluate(0);  // the spline is set up once, when the keys change
  for (auto _ : state) {
    float sum = 0;
    for (int32_t t : track.samples) {
      const auto value = path.evaluate(t);
      sum += value.x + value.y + value.z;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void gslSplines(benchmark::State& state, int components) {
  const PathTrack& track = pathTrack();
  gsl_spline* splines[3];
  gsl_interp_accel* accels[3];
  for (int c = 0; c < components; ++c) {
    splines[c] = gsl_spline_alloc(gsl_interp_cspline, track.times.size());
    accels[c] = gsl_interp_accel_alloc();
    gsl_spline_init(splines[c], track.times.data(), track.values[c].data(), track.times.size());
  }
  for (auto _ : state) {
    double sum = 0;
    for (int32_t t : track.samples)
      for (int c = 0; c < components; ++c) sum += gsl_spline_eval(splines[c], t, accels[c]);
    benchmark::DoNotOptimize(sum);
  }
  for (int c = 0; c < components; ++c) {
    gsl_interp_accel_free(accels[c]);
    gsl_spline_free(splines[c]);
  }
}

void BM_GslSplineEval3(benchmark::State& state) { gslSplines(state, 3); }
void BM_GslSplineEval1(benchmark::State& state) { gslSplines(state, 1); }

BENCHMARK(BM_PathSpline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GslSplineEval3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GslSplineEval1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nPath::evaluate (spline, 1000 keys) against gsl_spline_eval (target at most 1.5)\n");
  reporter.printRatio("three components", "BM_PathSpline", "BM_GslSplineEval3");
  reporter.printRatio("against one component", "BM_PathSpline", "BM_GslSplineEval1");
  benchmark::Shutdown();
  return 0;
}
