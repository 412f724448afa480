#pragma once
// The deepest scene tree the engine builds. Every walk over a tree recurses
// once per level, and so does the XML reader over a scene text, so trees and
// scene texts deeper than this are refused rather than allowed to exhaust
// the stack.
namespace orvix::engine {

constexpr int kMaxTreeDepth = 256;

// The default cull distance of nodes ("culldis" of the engine
// configuration, 50 until it is read). The configuration stores it here so
// that nodes read it without depending on the configuration object.
float getConfiguredCullDistance();
void setConfiguredCullDistance(float distance);

}  // namespace orvix::engine
