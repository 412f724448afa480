// Spline evaluation of the animated values against GSL's natural cubic
// spline (gsl_spline_eval with an accelerator) on the same keys and the same
// times, spread over the whole track, in the same run. Prints the ratios.
#include <benchmark/benchmark.h>
#include <gsl/gsl_spline.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvix/math/dynamic_value.h"
#include "timing_reporter.h"

namespace {

using orvix::math::DynamicValue;

constexpr int kSamples = 1024;

// Keys every 250 ms with uneven values, and kSamples times spread over the
// track in a scattered order (not sorted, so no evaluation can lean on the
// previous segment alone).
struct Track {
  explicit Track(int keys) {
    for (int i = 0; i < keys; ++i) {
      times.push_back(i * 250.0);
      values.push_back(static_cast<double>((i * 37) % 11) * 0.1);
    }
    const int span = (keys - 1) * 250;
    for (int i = 0; i < kSamples; ++i) samples.push_back((i * 7919) % (span + 1));
  }
  std::vector<double> times, values;
  std::vector<int32_t> samples;
};

void BM_GetValue(benchmark::State& state) {
  const Track track(static_cast<int>(state.range(0)));
  DynamicValue<float> value;
  for (size_t i = 0; i < track.times.size(); ++i)
    value.InsertKey(static_cast<int32_t>(track.times[i]), static_cast<float>(track.values[i]));
  value.SetInterpType(orvix::math::INTERP_SPLINE);
  value.GetValue(0);  // the spline is solved once, when the keys change
  for (auto _ : state) {
    float sum = 0;
    for (int32_t t : track.samples) sum += value.GetValue(t);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_GslSplineEval(benchmark::State& state) {
  const Track track(static_cast<int>(state.range(0)));
  gsl_spline* spline = gsl_spline_alloc(gsl_interp_cspline, track.times.size());
  gsl_interp_accel* accel = gsl_interp_accel_alloc();
  gsl_spline_init(spline, track.times.data(), track.values.data(), track.times.size());
  for (auto _ : state) {
    double sum = 0;
    for (int32_t t : track.samples) sum += gsl_spline_eval(spline, t, accel);
    benchmark::DoNotOptimize(sum);
  }
  gsl_interp_accel_free(accel);
  gsl_spline_free(spline);
}

BENCHMARK(BM_GetValue)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GslSplineEval)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGetValue (spline) against gsl_spline_eval (target at most 1.5)\n");
  for (const char* keys : {"4", "16", "64"}) {
    const std::string label = std::string(keys) + " keys";
    reporter.printRatio(label.c_str(), std::string("BM_GetValue/") + keys,
                        std::string("BM_GslSplineEval/") + keys);
  }
  benchmark::Shutdown();
  return 0;
}
