// Opening the Direct3D 9 render device on its window: the core makes the
// Direct3D device, and the process's render configuration takes the
// device's capabilities.
#include <algorithm>
#include <string>

#include "d3d9_device.h"
#include "orvix/glrender/platform_render_window.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/logger.h"
#include "texture/d3d9_texture_manager.h"

namespace orvix::glrender {

namespace {

// Stencil bits per pixel for a depth-stencil format: D3DFMT_D24S8 gives 8, and a format outside
// the listed cases, such as the stencil-less D3DFMT_D16, gives 0.
uint32_t stencilBitsOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D15S1: return 1;
    case D3DFMT_D24X4S4: return 4;
    case D3DFMT_D24S8:
    case D3DFMT_D24FS8: return 8;
    default: return 0;
  }
}

// Profiles accumulate downwards: a device of major version 3 gets vs_3_0, vs_2_0 and vs_1_1, plus
// the extended 2.x names if its capabilities allow. Major version 0, meaning no vertex shaders,
// adds nothing, and so does a major above 3.
void addVertexProfiles(const D3DCAPS9& caps, std::set<std::string>& profiles) {
  const DWORD major = D3DSHADER_VERSION_MAJOR(caps.VertexShaderVersion);
  if (major == 3) profiles.insert("vs_3_0");
  if (major == 2 || major == 3) {
    const D3DVSHADERCAPS2_0& vs = caps.VS20Caps;
    // The extended 2.x profiles need both predication and at least one level of dynamic flow
    // control; the temporary-register count then decides which. With 12 temporaries vs_2_x is
    // added alone, with 13 vs_2_a joins it.
    const bool flow = (vs.Caps & D3DVS20CAPS_PREDICATION) != 0 && vs.DynamicFlowControlDepth >= 1;
    if (flow && vs.NumTemps >= 12) profiles.insert("vs_2_x");
    if (flow && vs.NumTemps >= 13) profiles.insert("vs_2_a");
    profiles.insert("vs_2_0");
  }
  if (major >= 1 && major <= 3) profiles.insert("vs_1_1");
}

// Works like addVertexProfiles, but the minor version counts too: it separates the 1.x profiles
// from each other and adds ps_3_x above 3.0.
void addPixelProfiles(const D3DCAPS9& caps, std::set<std::string>& profiles) {
  const DWORD major = D3DSHADER_VERSION_MAJOR(caps.PixelShaderVersion);
  const DWORD minor = D3DSHADER_VERSION_MINOR(caps.PixelShaderVersion);
  if (major == 3) {
    profiles.insert("ps_3_0");
    if (minor > 0) profiles.insert("ps_3_x");
  }
  if (major == 2 || major == 3) {
    profiles.insert("ps_2_0");
    const D3DPSHADERCAPS2_0& ps = caps.PS20Caps;
    const bool noTextureLimit = (ps.Caps & D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT) != 0;
    // The b variant asks for fewer capability bits but more registers than the a variant. With 32
    // temporaries and no texture instruction limit as the sole capability, the result is ps_2_b
    // and ps_2_x without ps_2_a.
    const bool b = noTextureLimit && ps.NumTemps >= 32;
    const DWORD aBits = D3DPS20CAPS_ARBITRARYSWIZZLE | D3DPS20CAPS_GRADIENTINSTRUCTIONS |
                        D3DPS20CAPS_PREDICATION | D3DPS20CAPS_NODEPENDENTREADLIMIT |
                        D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT;
    // Comparing with the whole mask requires all five capabilities at once; a plain non-zero test
    // would accept a device that has just one of them.
    const bool a = (ps.Caps & aBits) == aBits && ps.NumTemps >= 22;
    if (b) profiles.insert("ps_2_b");
    if (a) profiles.insert("ps_2_a");
    if (a || b) profiles.insert("ps_2_x");
  }
  if (major >= 1 && major <= 3) {
    profiles.insert("ps_1_1");
    // Within major version 1 the minor version sets the ceiling: 1.3 yields ps_1_1, ps_1_2 and
    // ps_1_3 but not ps_1_4. Majors 2 and 3 take all four whatever their minor is.
    if (major > 1 || minor >= 4) profiles.insert("ps_1_4");
    if (major > 1 || minor >= 3) profiles.insert("ps_1_3");
    if (major >= 2 || minor >= 2) profiles.insert("ps_1_2");
  }
}

}  // namespace

bool ID3D9Device::Open(IRenderWindow* window) {
  if (window == nullptr) return false;
  SetWindow(window);
  // A platform window supplies its own native handle and fullscreen state; another kind of window
  // is opened windowed on the handle it reports.
  auto* platformWindow = dynamic_cast<PlatformRenderWindow*>(window);
  const bool fullscreen = platformWindow != nullptr && platformWindow->IsFullscreen();
  const WindowId handle =
      platformWindow != nullptr ? platformWindow->GetNativeWindow() : window->GetWindowHandle();
  // CreateDevice reports success as 0, so any other value ends the opening before the
  // configuration is touched.
  if (core_.CreateDevice(0, !fullscreen, static_cast<UINT>(window->GetClientWidth()),
                         static_cast<UINT>(window->GetClientHeight()), this, handle) != 0) {
    return false;
  }
  FillRenderConfig();
  return true;
}

// Translates the capabilities in caps_ into the shared RenderConfig and lowers the texture
// manager's settings to what the device can do. It reads caps_ and depthStencil_, so Open calls it
// after the device has been created.
void ID3D9Device::FillRenderConfig() {
  RenderConfig& config = *GetRenderConfig();
  const D3DCAPS9& caps = caps_;
  config.hardwareAccelerated = 1;
  config.topLeftPixelOrigin = 1;
  config.depthBiasMovesPolygons = 1;
  config.shadingLanguage = 0;
  // A unit is counted if it can be both sampled and blended, hence the smaller limit: 8 textures
  // with 4 blend stages give 4.
  config.textureUnits = std::min(caps.MaxSimultaneousTextures, caps.MaxTextureBlendStages);
  D3DSURFACE_DESC depthDesc{};
  config.stencilBits = depthStencil_ != nullptr && SUCCEEDED(depthStencil_->GetDesc(&depthDesc))
                           ? stencilBitsOf(depthDesc.Format)
                           : 0;
  config.maxAnisotropy = static_cast<float>(caps.MaxAnisotropy);
  // The manager's limit is lowered to the device's and never raised here, so a smaller value
  // chosen earlier survives.
  if (ID3D9TextureManager::MaxAnisotropy() > caps.MaxAnisotropy)
    ID3D9TextureManager::SetMaxAnisotropy(caps.MaxAnisotropy);
  config.anisotropicFiltering = caps.MaxAnisotropy > 1 ? 1 : 0;
  // Without any anisotropy on the device, a filter quality of 3 or more drops to 2; lower
  // qualities stay as they are.
  if (caps.MaxAnisotropy == 0 && ID3D9TextureManager::TextureFilterQuality() >= 3)
    ID3D9TextureManager::SetTextureFilterQuality(2);
  config.autoMipmaps = (caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0 ? 1 : 0;
  config.pbuffers = 0;
  config.renderToTexture = 0;
  config.fogCoord = 0;
  config.compiledVertexArrays = 0;
  config.maxClipPlanes = caps.MaxUserClipPlanes;
  // One number has to serve both axes, so the smaller one is taken: 4096 by 2048 is reported as
  // 2048.
  config.maxTextureSize = std::min(caps.MaxTextureWidth, caps.MaxTextureHeight);
  config.maxCubeMapSize = config.maxTextureSize;
  config.max3DTextureSize = caps.MaxVolumeExtent;
  const bool vertexShaders = D3DSHADER_VERSION_MAJOR(caps.VertexShaderVersion) >= 1;
  config.maxVertexIntConstants = vertexShaders ? 0 : 16;
  config.maxVertexBoolConstants = vertexShaders ? 0 : 16;
  config.maxVertexConstants = caps.MaxVertexShaderConst;
  // A major version other than 1, 2 or 3 leaves the three pixel constant limits at the values they
  // already had.
  switch (D3DSHADER_VERSION_MAJOR(caps.PixelShaderVersion)) {
    case 1:
      config.maxPixelIntConstants = 0;
      config.maxPixelBoolConstants = 0;
      config.maxPixelConstants = 8;
      break;
    case 2:
      config.maxPixelIntConstants = 16;
      config.maxPixelBoolConstants = 16;
      config.maxPixelConstants = 32;
      break;
    case 3:
      config.maxPixelIntConstants = 16;
      config.maxPixelBoolConstants = 16;
      config.maxPixelConstants = 224;
      break;
    default: break;
  }
  // The configuration outlives this call, so names from an earlier fill are dropped before the
  // present device's are added.
  config.shaderProfiles.clear();
  addVertexProfiles(caps, config.shaderProfiles);
  addPixelProfiles(caps, config.shaderProfiles);
  std::string line = "Device support: ";
  for (const std::string& profile : config.shaderProfiles) line += profile + ", ";
  orvix::kernel::LogInfo("%s\r\n", line.c_str());
}

// A lost device still has a non-null pointer, so both conditions are needed.
bool ID3D9Device::CanDraw() const { return device_ != nullptr && !core_.deviceLost(); }

// The new size is handed to the device change as it is: the Direct3D layer
// has no window system of its own to learn the client size from.
void ID3D9Device::ResizeBackBuffer(int width, int height) {
  const DeviceSettings* settings = core_.settings();
  // A zero size is refused here because Direct3D reads a zero back buffer dimension in windowed
  // mode as a request to use the window's client size.
  if (device_ == nullptr || settings == nullptr || width <= 0 || height <= 0) return;
  // An unchanged size returns early, which spares a device change that would have no effect on the
  // size.
  if (settings->pp.BackBufferWidth == static_cast<UINT>(width) &&
      settings->pp.BackBufferHeight == static_cast<UINT>(height)) {
    return;
  }
  // The change works on a copy of the current settings, so everything but the back buffer size is
  // carried over.
  DeviceSettings resized = *settings;
  resized.pp.BackBufferWidth = static_cast<UINT>(width);
  resized.pp.BackBufferHeight = static_cast<UINT>(height);
  core_.ChangeDevice(resized, nullptr, false);
  orvix::kernel::LogInfo("[CD3D9CoreDevice::CheckChangeDevice] size chagne, change device\r\n");
}

}  // namespace orvix::glrender
