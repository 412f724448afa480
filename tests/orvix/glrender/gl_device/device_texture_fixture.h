#pragma once
// The OpenGL device on a window with the kernel running, the render and
// image classes registered, loads made at once, and helpers that write files
// into the in-memory file system, draw a texture over the window through the
// device and read a texture's parameters.
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "orvix/basic/q5_image.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file.h"
#include "support/textured_shader.h"

namespace orvix::test {

using Bytes = std::vector<uint8_t>;
inline constexpr TextureKind kTexture2D = static_cast<TextureKind>(1);

// width x height pixels of one colour (as many bytes a pixel as it has).
inline Bytes Solid(uint32_t width, uint32_t height, std::vector<uint8_t> colour) {
  Bytes out;
  for (uint32_t i = 0; i < width * height; ++i) out.insert(out.end(), colour.begin(), colour.end());
  return out;
}

class DeviceTextures : public GLDeviceTest {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterRenderClasses();
    orvix::basic::RegisterImageClasses();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    GLDeviceTest::SetUp();
    q5Kernel_CreateDirectory("/tex");
  }
  void TearDown() override {
    GLDeviceTest::TearDown();
    orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  }

  static void writeFile(const std::string& path, const Bytes& bytes) {
    orvix::kernel::q5File* file = q5Kernel_OpenFile(path.c_str(), 2);
    ASSERT_NE(file, nullptr) << path;
    q5Kernel_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    q5Kernel_CloseFile(file);
  }

  // Draws the texture over the whole window through the device, its colour
  // replacing the vertex colour, sampled without filtering.
  void drawTextured(ITexture* texture) {
    device->ActivateTextureLayer(0);
    device->BindTexture(texture);
    device->SetTextureFilter(texture, 0, FILTER_NEAREST, false);
    device->SetTextureFilter(texture, 1, FILTER_NEAREST, false);
    device->EnableTexture(kTexture2D, true);
    device->SetTextureBlendColorOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1.0f, false);
    device->EnableAlphaBlend(false, false);
    drawTexturedQuad();
  }
  // A window-filling quad with texture coordinates 0..1 on layer 0, the
  // 2D texture of layer 0 switched on while it is drawn.
  void drawTexturedQuad() {
    device->ActivateTextureLayer(0);
    device->EnableTexture(kTexture2D, true);
    ASSERT_TRUE(device->Begin(PRIMITIVE_QUADS));
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      device->TexCoord(0, c[0], c[1]);
      device->Vertex(c[0] * 2 - 1, c[1] * 2 - 1, 0);
    }
    device->End();
    device->EnableTexture(kTexture2D, false);
  }

  GLint parameter(ITexture* texture, GLenum name) {
    auto* gl = dynamic_cast<IGLTexture*>(texture);
    GLint value = -1;
    glBindTexture(GL_TEXTURE_2D, gl->GetGLName());
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
  }
};

}  // namespace orvix::test
