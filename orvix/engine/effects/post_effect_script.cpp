// The post effects' tuning values and their script functions.
#include <luabind/luabind.hpp>

#include "orvix/engine/effects/post_effect_tuning.h"
#include "script/lua_manager.h"

namespace orvix::engine {

namespace {

// Keeps one process-wide set of tuning values that Lua scripts write and the effects read while
// drawing. Scripts reach it through the setters and getters bound in registerPostEffectFunctions,
// C++ code through postEffectTuning. constinit makes the values ready before any dynamic
// initialiser runs, so no start-up order has to be kept.
constinit PostEffectTuning g_tuning;

// Relaxed order is enough for independent numbers: each float is read whole, but nothing is
// promised about the order in which two different values become visible.
float read(const std::atomic<float>& value) { return value.load(std::memory_order_relaxed); }
void write(std::atomic<float>& value, float to) { value.store(to, std::memory_order_relaxed); }

}  // namespace

// The reference stays good for the whole process, so callers may keep it.
PostEffectTuning& postEffectTuning() { return g_tuning; }

// Scripts set three of the four components and the last is always written as 0.
// PostEffectDoF::apply sends all four as one vector, vDoFParam.
void DoF_SetParam(float a, float b, float c) {
  write(g_tuning.dofParams[0], a);
  write(g_tuning.dofParams[1], b);
  write(g_tuning.dofParams[2], c);
  write(g_tuning.dofParams[3], 0.0f);
}
void HDR_SetBloomParam(float value) { write(g_tuning.hdrBloomParam, value); }
float HDR_GetBloomParam() { return read(g_tuning.hdrBloomParam); }
void HDR_SetLuminanceParam(float value) { write(g_tuning.hdrLuminanceParam, value); }
float HDR_GetLuminanceParam() { return read(g_tuning.hdrLuminanceParam); }
void HDR_SetExposureParam(float value) { write(g_tuning.hdrExposure, value); }
float HDR_GetExposureParam() { return read(g_tuning.hdrExposure); }
void Bloom_SetBloomBlendRatio(float value) { write(g_tuning.bloomBlendRatio, value); }
float Bloom_GetBloomBlendRatio() { return read(g_tuning.bloomBlendRatio); }
void Bloom_SetColorBlendRatio(float value) { write(g_tuning.bloomColorBlendRatio, value); }
float Bloom_GetColorBlendRatio() { return read(g_tuning.bloomColorBlendRatio); }
void Bloom_SetExposureParam(float value) { write(g_tuning.bloomExposure, value); }
float Bloom_GetExposureParam() { return read(g_tuning.bloomExposure); }

// The main Lua state must exist and be opened for luabind before this runs. The strings are the
// names scripts call, so renaming one breaks those scripts even though the C++ still builds.
void registerPostEffectFunctions() {
  using luabind::def;
  luabind::module(LuaManager::getInstance()
                      ->getMainState())[def("DoF_SetParam", &DoF_SetParam),
                                        def("HDR_SetBloomParam", &HDR_SetBloomParam),
                                        def("HDR_GetBloomParam", &HDR_GetBloomParam),
                                        def("HDR_SetLuminanceParam", &HDR_SetLuminanceParam),
                                        def("HDR_GetLuminanceParam", &HDR_GetLuminanceParam),
                                        def("HDR_SetExposureParam", &HDR_SetExposureParam),
                                        def("HDR_GetExposureParam", &HDR_GetExposureParam),
                                        def("Bloom_SetBloomBlendRatio", &Bloom_SetBloomBlendRatio),
                                        def("Bloom_GetBloomBlendRatio", &Bloom_GetBloomBlendRatio),
                                        def("Bloom_SetColorBlendRatio", &Bloom_SetColorBlendRatio),
                                        def("Bloom_GetColorBlendRatio", &Bloom_GetColorBlendRatio),
                                        def("Bloom_SetExposureParam", &Bloom_SetExposureParam),
                                        def("Bloom_GetExposureParam", &Bloom_GetExposureParam)];
}

}  // namespace orvix::engine
