/*
 * Each class only supplies a technique name, and the inversion also a priority; loading and
 * drawing come from PostEffectCommon, so no filter holds state of its own.
 */
#pragma once
// The one-pass filters: each draws one technique of the common material
// over the frame ("PostEffectInvertColor" last, at priority 100).
#include "orvix/engine/effects/post_effect.h"

namespace orvix::engine {

class PostEffectEmboss : public PostEffectCommon {
 public:
  const char* getTechniqueName() override { return "emboss"; }
};

class PostEffectMosaic : public PostEffectCommon {
 public:
  const char* getTechniqueName() override { return "mosaic"; }
};

class PostEffectSmooth : public PostEffectCommon {
 public:
  // Must match a technique of the common material, as the class name plays no part in the lookup.
  const char* getTechniqueName() override { return "gauss_smooth"; }
};

class PostEffectSharpen : public PostEffectCommon {
 public:
  const char* getTechniqueName() override { return "sharpen"; }
};

class PostEffectWaterColor : public PostEffectCommon {
 public:
  const char* getTechniqueName() override { return "water_color"; }
};

class PostEffectInvertColor : public PostEffectCommon {
 public:
  const char* getTechniqueName() override { return "invert_color"; }
  // Priorities run ascending, so 100 follows the filters at 0, the bloom at 10 and the light
  // shafts at 11.
  int getPriority() override { return 100; }
};

class PostEffectGray : public PostEffectCommon {
 public:
  const char* getTechniqueName() override { return "gray"; }
};

}  // namespace orvix::engine
