// The shared values of the current frame.
#include "orvix/glrender/frame_values.h"

namespace orvix::glrender {

uint32_t g_FrameTick = 0;
float g_TimeScale = 1.0f;
orvix::math::Matrix44f g_CurrentViewMatrix;
orvix::math::Vector3f g_CurrentEyePosition;
orvix::math::Vector3f g_FocusPosition;
float g_MainCameraFarDistance = 300.0f;
uint32_t g_OcclusionFrame = 0;

}  // namespace orvix::glrender
