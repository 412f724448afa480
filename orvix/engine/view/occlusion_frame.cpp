// The occlusion frame switch; the frame loop sets it once per frame.
#include "orvix/engine/occlusion_frame.h"

namespace orvix::engine {

bool g_OcclusionNewFrame = false;

}  // namespace orvix::engine
