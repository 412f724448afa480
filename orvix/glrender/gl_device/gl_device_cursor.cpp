// The mouse cursor on the OpenGL device: its texture drawn as a quad at the
// mouse position over the finished frame. The device's matrices go through
// its own transform operations and come back afterwards; every other state
// the quad needs is changed inside an attribute bracket, so the states the
// device and its texture manager keep still match OpenGL afterwards.
#include <algorithm>

#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/render_window.h"

namespace orvix::glrender {

void IGLDevice::DrawCursor(int x, int y) {
  IRenderDevice::DrawCursor(x, y);
  auto* texture = dynamic_cast<IGLTexture*>(cursorTexture_.get());
  const int width = cursorViewport_[0];
  const int height = cursorViewport_[1];
  if (texture == nullptr || cursorLoaded_ == 0 || texture->GetGLName() == 0 || width <= 0 ||
      height <= 0 || inBeginEnd_)
    return;

  Matrix saved[3];
  const TransformType kinds[3] = {TRANSFORM_CAMERA, TRANSFORM_WORLD, TRANSFORM_PROJECTION};
  for (int i = 0; i < 3; ++i) GetTransform(kinds[i], saved[i].data());
  // The view is a translation to the mouse; the camera is its inverse.
  Matrix camera;
  camera.MakeTranslation(-2.0f * static_cast<float>(x) / static_cast<float>(width),
                         -2.0f * static_cast<float>(y) / static_cast<float>(height), 0.0f);
  SetTransform(TRANSFORM_CAMERA, camera.data());
  SetTransform(TRANSFORM_WORLD, Matrix::Identity.data());
  SetTransform(TRANSFORM_PROJECTION, Matrix::Identity.data());

  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT |
               GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT | GL_FOG_BIT);
  if (IRenderWindow* window = GetWindow())
    glViewport(0, 0, window->GetClientWidth(), window->GetClientHeight());
  // Only layer 0 samples, the cursor's texture replacing the colour.
  const int layers = multitexture_ ? std::min(kMaxLayers, textureUnits_) : 1;
  for (int layer = layers - 1; layer >= 0; --layer) {
    if (gl_.activeTexture != nullptr) gl_.activeTexture(GL_TEXTURE0 + layer);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    if (GetGLCapabilities()->has("GL_EXT_texture3D")) glDisable(GL_TEXTURE_3D);
    if (GetGLCapabilities()->has("GL_ARB_texture_cube_map")) glDisable(GL_TEXTURE_CUBE_MAP);
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture->GetGLName());
  // Texel for pixel, whatever levels the texture has; the bracket gives the
  // texture its own filters back.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // The image's first row at the top.
  const float corners[4][4] = {{cursorRect_[0], cursorRect_[1], 0.0f, 1.0f},
                               {cursorRect_[2], cursorRect_[1], 1.0f, 1.0f},
                               {cursorRect_[2], cursorRect_[3], 1.0f, 0.0f},
                               {cursorRect_[0], cursorRect_[3], 0.0f, 0.0f}};
  glBegin(GL_TRIANGLE_FAN);
  for (const auto& corner : corners) {
    glTexCoord2f(corner[2], corner[3]);
    glVertex3f(corner[0], corner[1], 0.0f);
  }
  glEnd();
  glPopAttrib();
  // The bracket gave OpenGL back its active unit; the next switch is made
  // whatever the device believes.
  glLayer_ = -1;
  unitsInUse_ = ~0u;
  ForgetCombiners(-1);

  for (int i = 0; i < 3; ++i) SetTransform(kinds[i], saved[i].data());
}

}  // namespace orvix::glrender
