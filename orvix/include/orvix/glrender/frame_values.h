#pragma once
// Values of the current frame that the view writes once per frame and that
// scene nodes and texture definitions read: the frame tick in milliseconds,
// the time scale, the view matrix and the eye position of the camera being
// drawn.
#include <cstdint>

#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::glrender {

extern uint32_t g_FrameTick;
extern float g_TimeScale;
extern orvix::math::Matrix44f g_CurrentViewMatrix;
extern orvix::math::Vector3f g_CurrentEyePosition;
// The scene-wide focus point: the main view writes it every frame (and the
// game when a level loads); the large-format terrain pages around it.
extern orvix::math::Vector3f g_FocusPosition;
// The main camera's far distance, 300 until the view's main pass writes it.
extern float g_MainCameraFarDistance;
// Counts the frames that issue occlusion queries; a node tests at most once
// per camera slot in each.
extern uint32_t g_OcclusionFrame;

}  // namespace orvix::glrender
