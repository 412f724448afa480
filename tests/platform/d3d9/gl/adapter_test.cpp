// The layer's one adapter: its identity from the GL strings, the modes of
// the display, the capabilities from GL limits, the format table's answers
// and the refusal when the GL renderer lacks what the layer needs.
#include <GL/gl.h>

#include <cstring>
#include <string>

#include "layer_fixture.h"
#include "platform/window/gl_context.h"
#include "platform/window/video.h"

namespace orvix::test {
namespace {

// The tests put questions to a Direct3D object built over OpenGL and compare the answers with
// values they read themselves from GL and the window layer, or with fixed tables. The fixture
// makes a new object for each test. Tests that need GL values open a small hidden GL window and a
// context first, because GL answers only with a current context. The hidden extension and the
// shader translator are set through free functions and not on the object, so TearDown resets both
// to keep them from the next test. The final Release must return 0, which obliges a test to
// release its devices first.
class LayerAdapter : public ::testing::Test {
 protected:
  void SetUp() override {
    direct3d = d3dgl::CreateDirect3D9OverGL(D3D_SDK_VERSION);
    ASSERT_NE(direct3d, nullptr);
  }
  void TearDown() override {
    d3dgl::HideGLExtensionForTests("");
    d3dgl::SetShaderTranslator({});
    EXPECT_EQ(direct3d->Release(), 0u);
  }
  // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole life
  // of direct3d.
  LayerLog log;
  IDirect3D9* direct3d = nullptr;
};

TEST_F(LayerAdapter, OneAdapterNamedByTheGLRenderer) {
  EXPECT_EQ(direct3d->GetAdapterCount(), 1u);
  D3DADAPTER_IDENTIFIER9 identifier{};
  ASSERT_EQ(direct3d->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
  // The renderer's own string, as a context on the display reads it.
  auto window = pw::Window::create("strings", 0, 0, 16, 16, pw::kOpenGL | pw::kHidden);
  ASSERT_NE(window, nullptr);
  auto context = pw::GLContext::create(*window, pw::GLPixelFormat{});
  ASSERT_NE(context, nullptr);
  EXPECT_STREQ(identifier.Description, pw::glString(pw::GLString::Renderer));
  EXPECT_STREQ(identifier.Driver, pw::glString(pw::GLString::Vendor));
  // With one adapter, index 0 is the only valid one. A bad index is an invalid call, while an
  // unsupported device type below is merely not available.
  EXPECT_EQ(direct3d->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);
}

TEST_F(LayerAdapter, OnlyTheHardwareDeviceTypeExists) {
  D3DCAPS9 caps{};
  EXPECT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
            D3DERR_NOTAVAILABLE);
  // The back buffer may have alpha over a display format without it. The 16-bit full-screen pair
  // after it is refused, in line with the zero modes listed for D3DFMT_R5G6B5.
  EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE),
            D3D_OK);
  EXPECT_EQ(direct3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE),
            D3DERR_NOTAVAILABLE);
}

TEST_F(LayerAdapter, DisplayModesAreTheWindowLayersInX8R8G8B8) {
  const UINT count = direct3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
  ASSERT_GE(count, 1u);
  EXPECT_EQ(direct3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);
  pw::DisplayMode desktop;
  ASSERT_TRUE(pw::desktopMode(&desktop));
  D3DDISPLAYMODE current{};
  ASSERT_EQ(direct3d->GetAdapterDisplayMode(0, &current), D3D_OK);
  EXPECT_EQ(current.Width, static_cast<UINT>(desktop.width));
  EXPECT_EQ(current.Height, static_cast<UINT>(desktop.height));
  EXPECT_EQ(current.Format, D3DFMT_X8R8G8B8);
  bool desktopListed = false;
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(direct3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // Size alone decides: the same size may be listed at several refresh rates, and one match is
    // enough.
    if (mode.Width == current.Width && mode.Height == current.Height) desktopListed = true;
  }
  EXPECT_TRUE(desktopListed);
  D3DDISPLAYMODE mode{};
  // Indices run from 0 to count - 1, so count is the first one past the end.
  EXPECT_EQ(direct3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, count, &mode), D3DERR_INVALIDCALL);
}

TEST_F(LayerAdapter, CapabilitiesComeFromTheGLLimits) {
  auto window = pw::Window::create("limits", 0, 0, 16, 16, pw::kOpenGL | pw::kHidden);
  ASSERT_NE(window, nullptr);
  auto context = pw::GLContext::create(*window, pw::GLPixelFormat{});
  ASSERT_NE(context, nullptr);
  GLint textureSize = 0, clipPlanes = 0;
  // These are read through the test's own context, so the comparison holds on different GL drivers
  // without fixed numbers.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
  glGetIntegerv(0x0D32 /* GL_MAX_CLIP_DISTANCES */, &clipPlanes);
  D3DCAPS9 caps{};
  ASSERT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.MaxTextureWidth, static_cast<DWORD>(textureSize));
  EXPECT_EQ(caps.MaxTextureHeight, static_cast<DWORD>(textureSize));
  EXPECT_EQ(caps.MaxUserClipPlanes, static_cast<DWORD>(clipPlanes));
  EXPECT_GE(caps.MaxAnisotropy, 1u);
  // Stages and lights are checked against fixed numbers and not against a limit read from GL.
  EXPECT_EQ(caps.MaxTextureBlendStages, 8u);
  EXPECT_EQ(caps.MaxActiveLights, 8u);
  EXPECT_NE(caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP, 0u);
  EXPECT_NE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
  // No shader versions without a translator; the translator's arrival
  // brings them.
  EXPECT_EQ(caps.VertexShaderVersion, 0u);
  EXPECT_EQ(caps.PixelShaderVersion, 0u);
  // This translator refuses every shader, yet installing it is enough to raise the versions to
  // 3.0: the capabilities depend on its presence, not on its results. They are fetched again
  // because caps is a copy from before.
  d3dgl::SetShaderTranslator([](d3dgl::ShaderStage, const DWORD*, d3dgl::ShaderTranslation*,
                                std::string*) { return false; });
  ASSERT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(3, 0));
  EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(3, 0));
}

TEST_F(LayerAdapter, FormatChecksFollowTheFormatTable) {
  // Each row is asked with X8R8G8B8 as the display format. Usage 0 asks for a plain texture, so
  // D3DFMT_DXT5 can be refused as a render target while other block formats pass as textures.
  const struct {
    D3DFORMAT format;
    DWORD usage;
    D3DRESOURCETYPE type;
    // The exact code is compared because D3DOK_NOAUTOGEN also counts as success: the DXT5 row says
    // that the format works but gets no automatic mipmaps.
    HRESULT expected;
  } cases[] = {
      {D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_A8R8G8B8, D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3D_OK},
      {D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_A8, 0, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_L8, 0, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_A8L8, 0, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_R16F, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_R32F, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_DXT1, 0, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_DXT3, 0, D3DRTYPE_CUBETEXTURE, D3D_OK},
      {D3DFMT_DXT5, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DERR_NOTAVAILABLE},
      {D3DFMT_DXT5, D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, D3DOK_NOAUTOGEN},
      {D3DFMT_A8R8G8B8, D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_D24S8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3D_OK},
      {D3DFMT_D24X8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3D_OK},
      {D3DFMT_D32, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3D_OK},
      {D3DFMT_D16, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_TEXTURE, D3D_OK},
      {D3DFMT_D24FS8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3D_OK},
      {D3DFMT_D15S1, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DERR_NOTAVAILABLE},
      {D3DFMT_D24X4S4, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DERR_NOTAVAILABLE},
      {D3DFMT_D24S8, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DERR_NOTAVAILABLE},
      {D3DFMT_A8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DERR_NOTAVAILABLE},
      {D3DFMT_P8, 0, D3DRTYPE_TEXTURE, D3DERR_NOTAVAILABLE},
      {D3DFMT_A8R8G8B8, 0, D3DRTYPE_VOLUMETEXTURE, D3DERR_NOTAVAILABLE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.type, c.format),
        c.expected)
        << "format " << c.format << " usage " << c.usage << " type " << c.type;
  }
  // The same format and usage are accepted for the hardware device, so the refusal comes from the
  // device type.
  EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                        D3DFMT_A8R8G8B8),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                             D3DFMT_D24S8),
            D3D_OK);
  EXPECT_EQ(direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                             D3DFMT_D15S1),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(
      direct3d->CheckDeviceFormatConversion(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8),
      D3D_OK);
  // Conversion between the two 32-bit formats passes, but a compressed source is refused.
  EXPECT_EQ(direct3d->CheckDeviceFormatConversion(0, D3DDEVTYPE_HAL, D3DFMT_DXT1, D3DFMT_X8R8G8B8),
            D3DERR_NOTAVAILABLE);
}

TEST_F(LayerAdapter, NonMaskableQualityLevelsAreTheSampleCounts) {
  auto window = pw::Window::create("samples", 0, 0, 16, 16, pw::kOpenGL | pw::kHidden);
  ASSERT_NE(window, nullptr);
  auto context = pw::GLContext::create(*window, pw::GLPixelFormat{});
  ASSERT_NE(context, nullptr);
  GLint maxSamples = 0;
  glGetIntegerv(0x8D57 /* GL_MAX_SAMPLES */, &maxSamples);
  DWORD expected = 0;
  // There is one quality level for each power of two from 2 up to the GL limit, capped at 16. A
  // limit of 8 gives 2, 4 and 8, so three levels; a limit of 32 gives four; a limit below 2 gives
  // none, and the check is then expected to fail.
  for (int samples = 2; samples <= maxSamples && samples <= 16; samples *= 2) ++expected;
  DWORD levels = 0;
  ASSERT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, TRUE,
                                                 D3DMULTISAMPLE_NONMASKABLE, &levels),
            expected > 0 ? D3D_OK : D3DERR_NOTAVAILABLE);
  EXPECT_EQ(levels, expected);
  // The pointer for the quality count is optional, so null is passed here and in the next call.
  EXPECT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, TRUE,
                                                 D3DMULTISAMPLE_NONE, nullptr),
            D3D_OK);
  // The numbered sample types have their sample count as value, so the cast asks for one sample
  // more than GL offers.
  EXPECT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, TRUE,
                                                 static_cast<D3DMULTISAMPLE_TYPE>(maxSamples + 1),
                                                 nullptr),
            D3DERR_NOTAVAILABLE);
}

// Without one of the GL features the layer draws with, CreateDevice
// refuses and says which.
TEST_F(LayerAdapter, CreateDeviceRefusesWhenAnExtensionIsMissing) {
  auto window = pw::Window::create("refused", 0, 0, 64, 64, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(window, nullptr);
  D3DPRESENT_PARAMETERS parameters = DefaultParameters(window->nativeId());
  IDirect3DDevice9* device = nullptr;
  // The extension is hidden by name from the layer's own check; the driver underneath does not
  // change.
  d3dgl::HideGLExtensionForTests("GL_ARB_clip_control");
  EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window->nativeId(), 0, &parameters, &device),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device, nullptr);
  EXPECT_TRUE(log.contains("GL_ARB_clip_control")) << log.text();
  d3dgl::HideGLExtensionForTests("");
  // The same object, window and parameters now succeed, which ties the refusal to the hidden
  // extension and shows that a refused call leaves the Direct3D object usable.
  ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window->nativeId(), 0, &parameters, &device),
            D3D_OK)
      << log.text();
  // The device holds a reference to the Direct3D object, so it has to go before TearDown expects
  // that count to reach 0.
  EXPECT_EQ(device->Release(), 0u);
}

TEST_F(LayerAdapter, CreateDeviceRefusesAWindowThatIsNotAGLWindowOfTheProgram) {
  auto plain = pw::Window::create("plain", 0, 0, 64, 64, pw::kBorderless);
  ASSERT_NE(plain, nullptr);
  // The first handle is a real window made without pw::kOpenGL; the second is a number meant to
  // belong to no window. Both are bad arguments, hence D3DERR_INVALIDCALL and not the
  // D3DERR_NOTAVAILABLE of a missing extension.
  for (HWND handle : {static_cast<HWND>(plain->nativeId()), static_cast<HWND>(0x7FFFFFF0)}) {
    D3DPRESENT_PARAMETERS parameters = DefaultParameters(handle);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, handle, 0, &parameters, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
  }
  // The log is read once after both attempts, so this proves the message for at least one of them.
  EXPECT_TRUE(log.contains("no GL window")) << log.text();
}

}  // namespace
}  // namespace orvix::test
