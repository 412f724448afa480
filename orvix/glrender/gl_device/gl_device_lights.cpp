// Hardware lights and the frame bracket on the OpenGL device. Lights are
// given in world space: the modelview holds the view alone while a light is
// programmed.
#include "gl_device/gl_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace {

void Light4(GLenum light, GLenum what, float a, float b, float c, float d) {
  const float values[4] = {a, b, c, d};
  glLightfv(light, what, values);
}

}  // namespace

int IGLDevice::EnableLight(int handle) {
  const int slot = IRenderDevice::EnableLight(handle);
  if (slot < 1 || slot > kHardwareLights) return 0;
  const LightDesc& e = lights_[handle - 1];
  if (e.type < LIGHT_POINT || e.type > LIGHT_DIRECTIONAL) return slot;
  const GLenum light = GL_LIGHT0 + slot - 1;
  PushMatrix(TRANSFORM_WORLD);
  LoadIdentity(TRANSFORM_WORLD);
  Light4(light, GL_AMBIENT, 0, 0, 0, 1);
  glLightfv(light, GL_DIFFUSE, e.diffuse);
  glLightfv(light, GL_SPECULAR, e.specular);
  if (e.type == LIGHT_DIRECTIONAL) {
    Light4(light, GL_POSITION, -e.direction[0], -e.direction[1], -e.direction[2], 0);
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightf(light, GL_SPOT_EXPONENT, 0.0f);
    glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
  } else {
    const bool spot = e.type == LIGHT_SPOT;
    Light4(light, GL_POSITION, e.position[0], e.position[1], e.position[2], 1);
    if (spot) {
      glLightfv(light, GL_SPOT_DIRECTION, e.direction);
    } else {
      const float down[3] = {0, 0, -1};
      glLightfv(light, GL_SPOT_DIRECTION, down);
    }
    glLightf(light, GL_SPOT_CUTOFF, spot ? e.spotCutoff : 180.0f);
    glLightf(light, GL_SPOT_EXPONENT, spot ? e.spotExponent : 0.0f);
    glLightf(light, GL_CONSTANT_ATTENUATION, e.attenuation[0]);
    glLightf(light, GL_LINEAR_ATTENUATION, e.attenuation[1]);
    glLightf(light, GL_QUADRATIC_ATTENUATION, e.attenuation[2]);
  }
  gl_.enable(light);
  PopMatrix(TRANSFORM_WORLD);
  return slot;
}

int IGLDevice::DisableLight(int handle) {
  const int slot = IRenderDevice::DisableLight(handle);
  if (slot >= 1 && slot <= kHardwareLights) gl_.disable(GL_LIGHT0 + slot - 1);
  return slot;
}

// The base's frame start already puts the lights back. Every build checks
// that the frame runs on the thread that holds the window's context: a
// frame begun elsewhere would send every call of it to no context, or to
// one that another thread is using, and draw nothing without a word
// (docs/frame-loop.md). The check is one read of the thread's current
// context per frame.
bool IGLDevice::BeginFrame() {
  if (IRenderWindow* window = GetWindow(); window != nullptr && !window->OwnsContext())
    orvix::kernel::LogError(
        "[IGLDevice::BeginFrame] frame begun on a thread that does not hold the GL context.\r\n");
  IRenderDevice::BeginFrame();
  // Textures dropped by other threads since the last frame.
  if (textures_ != nullptr && textures_->OnContextThread()) textures_->DeleteDeferred();
  return true;
}

void IGLDevice::EndFrame() { IRenderDevice::EndFrame(); }

void IGLDevice::Present() {
  if (cursorActive_ != 0) AdvanceCursor();
  ++frameNumber_;
  if (IRenderWindow* window = GetWindow()) window->SwapBuffers();
}

}  // namespace orvix::glrender
