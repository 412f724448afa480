#pragma once
// The process-wide tuning values of the bloom, HDR and depth-of-field
// effects and the thirteen script functions that set and read them.
// Scripts write them on the main thread while the effects read them on the
// rendering thread: each value is atomic and read once per pass, so a pass
// sees the old or the new value; the three depth-of-field values of one
// call may be seen half-updated for one frame.
#include <atomic>

namespace orvix::engine {

struct PostEffectTuning {
  std::atomic<float> bloomExposure{1.2f};
  std::atomic<float> bloomColorBlendRatio{0.7f};
  std::atomic<float> bloomBlendRatio{0.5f};
  std::atomic<float> hdrExposure{0.3f};
  std::atomic<float> hdrLuminanceParam{1.5f};
  std::atomic<float> hdrBloomParam{0.4f};
  std::atomic<float> dofParams[4] = {0.04f, 0.08f, 0.5f, 0.0f};
};
// The one set of values, initialised before any code runs.
PostEffectTuning& postEffectTuning();

// The script functions; setters store the value unchanged.
void DoF_SetParam(float a, float b, float c);  // the fourth value becomes 0
void HDR_SetBloomParam(float value);
float HDR_GetBloomParam();
void HDR_SetLuminanceParam(float value);
float HDR_GetLuminanceParam();
void HDR_SetExposureParam(float value);
float HDR_GetExposureParam();
void Bloom_SetBloomBlendRatio(float value);
float Bloom_GetBloomBlendRatio();
void Bloom_SetColorBlendRatio(float value);
float Bloom_GetColorBlendRatio();
void Bloom_SetExposureParam(float value);
float Bloom_GetExposureParam();

// Defines the thirteen functions as globals of the script manager's main
// state, in the order above.
void registerPostEffectFunctions();

}  // namespace orvix::engine
