#pragma once
// The occlusion frame the frame loop advances: g_OcclusionFrame (declared
// with the other per-frame values) counts the frames that issue occlusion
// queries; g_OcclusionNewFrame is true during a frame in which it moved, and
// only then does the queue run its batch of queries. The queue reads a
// node's answer from the previous occlusion frame.
#include "orvix/glrender/frame_values.h"

namespace orvix::engine {

using orvix::glrender::g_OcclusionFrame;
extern bool g_OcclusionNewFrame;

}  // namespace orvix::engine
