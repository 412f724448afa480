// What a GL renderer's texture sampling can be trusted with, beyond the
// limits it reports.
#pragma once

#include <string_view>

namespace platform::window {

// The highest anisotropy worth asking of the renderer named `renderer`
// (its GL_RENDERER text) that reports `reported` as its limit. Mesa's
// software rasterizer takes, for any anisotropy above 1, a number of
// samples that grows with the footprint's stretch without the limit's
// bound: one draw of a face whose texture coordinates barely change along
// one axis keeps a rasterizer thread for tens of seconds. There filtering
// stays isotropic (1); elsewhere the reported limit holds.
float usableMaxAnisotropy(std::string_view renderer, float reported);

}  // namespace platform::window
