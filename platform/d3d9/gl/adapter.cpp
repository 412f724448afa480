// The layer's adapter: the probe, the capabilities, the format checks and
// the display modes.
#include "adapter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "device.h"
#include "format_table.h"
#include "gl_api.h"
#include "layer_log.h"
#include "platform/d3d9/gl/d3d9_gl.h"
#include "platform/window/gl_context.h"
#include "platform/window/gl_sampling_limits.h"
#include "platform/window/video.h"
#include "platform/window/window.h"

namespace platform::d3d9::gl {
namespace {

namespace pw = platform::window;

// Capability bits of the table that the shared declarations do not name.
constexpr DWORD kCaps2CanAutoGenMipmap = 0x40000000;
constexpr DWORD kCaps2DynamicTextures = 0x20000000;
constexpr DWORD kCursorCapsColor = 0x1;
constexpr DWORD kDevCapsDrawPrimitives2Ex = 0x8000;
constexpr DWORD kDevCapsHwRasterization = 0x80000;
constexpr DWORD kDevCapsPureDevice = 0x100000;
constexpr DWORD kMiscCapsCull = 0x10 | 0x20 | 0x40;
constexpr DWORD kMiscCapsBlendOp = 0x800;
constexpr DWORD kMiscCapsSeparateAlphaBlend = 0x20000;
constexpr DWORD kRasterCaps = 0x1 /*dither*/ | 0x10 /*z test*/ | 0x80 /*fog vertex*/ |
                              0x100 /*fog table*/ | 0x20000 /*anisotropy*/ | 0x1000000 /*scissor*/ |
                              0x2000000 /*slope bias*/ | 0x4000000 /*depth bias*/;
// One bit for each of the eight comparison functions, so 0xFF offers them all; the depth test and
// the alpha test share this mask in AdapterCaps.
constexpr DWORD kCompareCapsAll = 0xFF;
constexpr DWORD kBlendCapsAll = 0x3FFF;
constexpr DWORD kShadeCaps = 0x8 | 0x200 | 0x4000 | 0x80000;
constexpr DWORD kTextureCaps = 0x4 /*alpha*/ | 0x400 /*projected*/ | 0x800 /*cube map*/ |
                               D3DPTEXTURECAPS_MIPMAP | 0x10000 /*mip cube map*/;
constexpr DWORD kFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                              D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MIPFPOINT |
                              D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                              D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
constexpr DWORD kAddressCaps = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20;
constexpr DWORD kStencilCaps = 0x1FF;
constexpr DWORD kTextureOpCaps = 0x3FFFFFF;  // the 26 operations
constexpr DWORD kVertexProcessingCaps = 0x1 | 0x2 | 0x8 | 0x10 | 0x20 | 0x100;

// A function-local static is built at its first use, so a translator can be installed even from
// another source's static initialiser.
std::mutex& translatorMutex() {
  static std::mutex mutex;
  return mutex;
}
// Hands out the slot itself, not a copy, so a caller must hold translatorMutex for as long as it
// uses the reference.
ShaderTranslator& installedTranslator() {
  static ShaderTranslator translator;
  return translator;
}

// Opens a throwaway window and GL context, reads strings and limits from them, and closes both. ok
// is set only at the end, so each early return hands back a probe that still holds its defaults;
// callers test ok before they rely on the limits.
GLProbe runProbe() {
  GLProbe probe;
  std::string error;
  if (!pw::initialiseVideo(&error)) {
    LogLine("[Direct3D9 over GL] no window system: %s", error.c_str());
    return probe;
  }
  auto window =
      pw::Window::create("probe", 0, 0, 16, 16, pw::kOpenGL | pw::kHidden | pw::kBorderless);
  if (!window) {
    LogLine("[Direct3D9 over GL] probe window refused: %s", pw::lastError().c_str());
    return probe;
  }
  // The probe draws nothing, so it asks for no depth or stencil bits and puts fewer demands on the
  // pixel format.
  pw::GLPixelFormat format;
  format.depthBits = 0;
  format.stencilBits = 0;
  auto context = pw::GLContext::create(*window, format);
  if (!context) {
    LogLine("[Direct3D9 over GL] probe context refused: %s", pw::lastError().c_str());
    return probe;
  }
  // GL can be queried only with a context, so this has to stay after the context is created and
  // ahead of the gl calls below.
  LoadGLApi();
  probe.vendor = pw::glString(pw::GLString::Vendor);
  probe.renderer = pw::glString(pw::GLString::Renderer);
  probe.version = pw::glString(pw::GLString::Version);
  probe.extensions = pw::glString(pw::GLString::Extensions);
  // glGetIntegerv leaves its target alone when it rejects a name. Setting value to 0 before each
  // query keeps a rejected one from reporting the limit read just before it.
  GLint value = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
  probe.maxTextureSize = value;
  value = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &value);
  probe.maxTextureUnits = value;
  value = 0;
  glGetIntegerv(GL_MAX_CLIP_DISTANCES, &value);
  probe.maxClipPlanes = value;
  value = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &value);
  probe.maxSamples = value;
  value = 0;
  // Contexts older than GL 4.4 do not know this limit and leave value at 0; the probe then keeps
  // the default stride of GLProbe.
  glGetIntegerv(GL_MAX_VERTEX_ATTRIB_STRIDE, &value);
  if (value > 0) probe.maxAttribStride = value;
  // The anisotropy limit may be queried only when the extension is present. Without it the value
  // stays 1, which means no anisotropic filtering, and the max below keeps the result from falling
  // under 1.
  GLfloat anisotropy = 1;
  if (probe.extensions.find("GL_EXT_texture_filter_anisotropic") != std::string::npos)
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
  probe.maxAnisotropy = std::max(1.0f, pw::usableMaxAnisotropy(probe.renderer, anisotropy));
  // GL returns the smallest and the largest size as a pair; only the second is kept.
  GLfloat pointSizes[2] = {1, 1};
  glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
  probe.maxPointSize = pointSizes[1];
  // Each glGetError call clears one recorded error, so the loop drains those that rejected queries
  // above may have left.
  while (glGetError() != GL_NO_ERROR) {
  }
  // The context was created on the window, so it goes first.
  context.reset();
  window.reset();
  probe.ok = true;
  return probe;
}

// Copies text into a fixed field, cut to fit and always terminated: with size 4, "abcdef" becomes
// "abc" and the last byte keeps the zero from memset. size must be at least 1, or size - 1 wraps
// around.
void copyText(char* target, size_t size, const std::string& text) {
  std::memset(target, 0, size);
  std::memcpy(target, text.data(), std::min(size - 1, text.size()));
}

}  // namespace

// Runs the probe at the first call and keeps the result, a failed one too, so a failure is not
// retried. The lock is held while the probe runs: threads that call meanwhile wait and then get
// the same object. The reference stays valid until static destruction.
const GLProbe& ProbeGL() {
  static std::mutex mutex;
  static std::unique_ptr<GLProbe> probe;
  std::lock_guard<std::mutex> lock(mutex);
  if (!probe) probe = std::make_unique<GLProbe>(runProbe());
  return *probe;
}

// Replaces the previous translator; an empty one removes it, after which AdapterCaps reports no
// shader versions.
void SetShaderTranslator(ShaderTranslator translator) {
  std::lock_guard<std::mutex> lock(translatorMutex());
  installedTranslator() = std::move(translator);
}

// Returns a copy, so the caller can run the translator without the lock and is not disturbed when
// another thread installs a new one.
ShaderTranslator CurrentShaderTranslator() {
  std::lock_guard<std::mutex> lock(translatorMutex());
  return installedTranslator();
}

bool HasShaderTranslator() { return static_cast<bool>(CurrentShaderTranslator()); }

// Fills the table partly from fixed values and partly from the probe's limits. The table starts
// zeroed, so a capability that is not set here reads as unsupported. It does not look at probe.ok;
// GetDeviceCaps does that first.
D3DCAPS9 AdapterCaps(const GLProbe& probe) {
  D3DCAPS9 caps{};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.AdapterOrdinal = 0;
  caps.Caps2 = kCaps2CanAutoGenMipmap | kCaps2DynamicTextures;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                               D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_THREE |
                               D3DPRESENT_INTERVAL_FOUR;
  caps.CursorCaps = kCursorCapsColor;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | kDevCapsDrawPrimitives2Ex |
                 kDevCapsHwRasterization | kDevCapsPureDevice;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE | kMiscCapsCull | kMiscCapsBlendOp |
                           kMiscCapsSeparateAlphaBlend;
  caps.RasterCaps = kRasterCaps;
  caps.ZCmpCaps = kCompareCapsAll;
  caps.AlphaCmpCaps = kCompareCapsAll;
  caps.SrcBlendCaps = kBlendCapsAll;
  caps.DestBlendCaps = kBlendCapsAll;
  caps.ShadeCaps = kShadeCaps;
  caps.TextureCaps = kTextureCaps;
  caps.TextureFilterCaps = kFilterCaps;
  caps.CubeTextureFilterCaps = kFilterCaps;
  caps.TextureAddressCaps = kAddressCaps;
  caps.MaxTextureWidth = static_cast<DWORD>(probe.maxTextureSize);
  caps.MaxTextureHeight = static_cast<DWORD>(probe.maxTextureSize);
  caps.MaxVolumeExtent = 0;  // no volume textures
  caps.MaxTextureAspectRatio = static_cast<DWORD>(probe.maxTextureSize);
  caps.MaxAnisotropy = static_cast<DWORD>(probe.maxAnisotropy);
  caps.StencilCaps = kStencilCaps;
  caps.TextureOpCaps = kTextureOpCaps;
  caps.MaxTextureBlendStages = 8;
  // The fixed function has eight stages, so more units bring nothing here: 16 units report 8,
  // while 4 units report 4.
  caps.MaxSimultaneousTextures = static_cast<DWORD>(std::min(8, probe.maxTextureUnits));
  caps.VertexProcessingCaps = kVertexProcessingCaps;
  caps.MaxActiveLights = 8;
  caps.MaxUserClipPlanes = static_cast<DWORD>(probe.maxClipPlanes);
  caps.MaxVertexBlendMatrices = 0;  // no vertex blending in the fixed function
  caps.MaxVertexBlendMatrixIndex = 0;
  caps.MaxPointSize = probe.maxPointSize;
  caps.MaxPrimitiveCount = 0x00FFFFFF;
  caps.MaxVertexIndex = 0x00FFFFFF;
  caps.MaxStreams = 16;
  caps.MaxStreamStride = static_cast<DWORD>(probe.maxAttribStride);
  caps.NumSimultaneousRTs = 1;
  // Without a translator the shader versions stay 0 and a program that reads the table sees a
  // fixed-function adapter. The translator therefore has to be installed before the program asks
  // for the capabilities.
  if (HasShaderTranslator()) {
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShader1xMaxValue = 8.0f;
    // In order: flag bits, dynamic flow control depth, temporary registers, static flow control
    // depth. The pixel shader entry below has the same order and adds the instruction slots, 512.
    caps.VS20Caps = {0, 24, 32, 4};
    caps.PS20Caps = {D3DPS20CAPS_ARBITRARYSWIZZLE | D3DPS20CAPS_GRADIENTINSTRUCTIONS |
                         D3DPS20CAPS_NODEPENDENTREADLIMIT | D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT,
                     24, 32, 4, 512};
    caps.MaxVShaderInstructionsExecuted = 65535;
    caps.MaxPShaderInstructionsExecuted = 65535;
  }
  return caps;
}

// Shared first check of the methods that take a device type. A type Direct3D knows but this layer
// does not offer gives NOTAVAILABLE; an unknown type, or an adapter other than 0, gives
// INVALIDCALL.
HRESULT CheckAdapter(UINT adapter, D3DDEVTYPE deviceType) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  if (deviceType == D3DDEVTYPE_HAL) return D3D_OK;
  if (deviceType == D3DDEVTYPE_SW || deviceType == D3DDEVTYPE_REF ||
      deviceType == D3DDEVTYPE_NULLREF)
    return D3DERR_NOTAVAILABLE;
  return D3DERR_INVALIDCALL;
}

ULONG Direct3D::AddRef() { return ++references_; }

ULONG Direct3D::Release() {
  // The count is kept in a local because the object, and references_ with it, is gone after the
  // delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

UINT Direct3D::GetAdapterCount() { return 1; }

// Does not test probe.ok: after a failed probe the call still succeeds, with the driver and
// description texts the probe holds by default. The flags argument is ignored.
HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) {
  if (adapter != 0 || identifier == nullptr) return D3DERR_INVALIDCALL;
  const GLProbe& probe = ProbeGL();
  *identifier = D3DADAPTER_IDENTIFIER9{};
  copyText(identifier->Driver, sizeof identifier->Driver, probe.vendor);
  copyText(identifier->Description, sizeof identifier->Description, probe.renderer);
  copyText(identifier->DeviceName, sizeof identifier->DeviceName, "DISPLAY1");
  return D3D_OK;
}

// Builds the list afresh at each call and labels each mode kDisplayFormat. GetAdapterModeCount and
// EnumAdapterModes both use it, so an index counted by one refers to the same order in the other
// as long as the displays do not change.
std::vector<D3DDISPLAYMODE> Direct3D::modes() const {
  std::vector<D3DDISPLAYMODE> result;
  for (const pw::DisplayMode& mode : pw::displayModes()) {
    // A depth of 0 passes the filter; a 16-bit mode is dropped, since it could not be reported as
    // kDisplayFormat.
    if (mode.bitsPerPixel != 0 && mode.bitsPerPixel < 24) continue;
    result.push_back({static_cast<UINT>(mode.width), static_cast<UINT>(mode.height),
                      static_cast<UINT>(mode.refreshRate), kDisplayFormat});
  }
  return result;
}

UINT Direct3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
  if (adapter != 0 || format != kDisplayFormat) return 0;
  return static_cast<UINT>(modes().size());
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                   D3DDISPLAYMODE* displayMode) {
  if (adapter != 0 || displayMode == nullptr) return D3DERR_INVALIDCALL;
  if (format != kDisplayFormat) return D3DERR_NOTAVAILABLE;
  const std::vector<D3DDISPLAYMODE> all = modes();
  if (mode >= all.size()) return D3DERR_INVALIDCALL;
  *displayMode = all[mode];
  return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
  if (adapter != 0 || displayMode == nullptr) return D3DERR_INVALIDCALL;
  pw::DisplayMode desktop;
  if (!pw::desktopMode(&desktop)) {
    LogLine("[Direct3D9 over GL] the desktop mode cannot be read: %s", pw::lastError().c_str());
    return D3DERR_NOTAVAILABLE;
  }
  *displayMode = {static_cast<UINT>(desktop.width), static_cast<UINT>(desktop.height),
                  static_cast<UINT>(desktop.refreshRate), kDisplayFormat};
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) {
  if (HRESULT result = CheckAdapter(adapter, deviceType); FAILED(result)) return result;
  if (adapterFormat != kDisplayFormat) return D3DERR_NOTAVAILABLE;
  // In a window, an unknown back buffer format means the format of the display, which was accepted
  // just above. In full screen it falls through and is refused.
  if (backBufferFormat == D3DFMT_UNKNOWN && windowed) return D3D_OK;
  if (backBufferFormat != D3DFMT_X8R8G8B8 && backBufferFormat != D3DFMT_A8R8G8B8)
    return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

// A chain of refusals: the format passes only if no requested usage rules it out. Usage bits that
// no test names are ignored.
HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) {
  if (HRESULT result = CheckAdapter(adapter, deviceType); FAILED(result)) return result;
  if (adapterFormat != kDisplayFormat) return D3DERR_NOTAVAILABLE;
  const FormatInfo* info = FindFormat(checkFormat);
  if (info == nullptr) return D3DERR_NOTAVAILABLE;
  if (resourceType != D3DRTYPE_SURFACE && resourceType != D3DRTYPE_TEXTURE &&
      resourceType != D3DRTYPE_CUBETEXTURE)
    return D3DERR_NOTAVAILABLE;
  if ((usage & D3DUSAGE_RENDERTARGET) && !info->renderTarget) return D3DERR_NOTAVAILABLE;
  if ((usage & D3DUSAGE_DEPTHSTENCIL) && !info->depth) return D3DERR_NOTAVAILABLE;
  // A plain surface in a depth format must ask for depth-stencil usage, while a 2D texture in such
  // a format passes without it.
  if (info->depth && !(usage & D3DUSAGE_DEPTHSTENCIL) && resourceType == D3DRTYPE_SURFACE)
    return D3DERR_NOTAVAILABLE;
  if (info->depth && resourceType == D3DRTYPE_CUBETEXTURE) return D3DERR_NOTAVAILABLE;
  if ((usage & D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING) && !info->renderTarget)
    return D3DERR_NOTAVAILABLE;
  if ((usage & (D3DUSAGE_QUERY_SRGBREAD | D3DUSAGE_QUERY_SRGBWRITE)) && !info->srgb)
    return D3DERR_NOTAVAILABLE;
  // Writing sRGB needs both the srgb flag, tested above, and a format that can be rendered to.
  if ((usage & D3DUSAGE_QUERY_SRGBWRITE) && !info->renderTarget) return D3DERR_NOTAVAILABLE;
  if ((usage & D3DUSAGE_QUERY_LEGACYBUMPMAP) && !info->bump) return D3DERR_NOTAVAILABLE;
  if ((usage & D3DUSAGE_QUERY_VERTEXTEXTURE) && !info->floating) return D3DERR_NOTAVAILABLE;
  if ((usage & D3DUSAGE_QUERY_FILTER) && info->depth) return D3DERR_NOTAVAILABLE;
  // D3DOK_NOAUTOGEN is a success code: the format is usable, but its mipmaps are not generated. It
  // comes last so that a real refusal wins over it.
  if ((usage & D3DUSAGE_AUTOGENMIPMAP) && (info->block || info->depth)) return D3DOK_NOAUTOGEN;
  return D3D_OK;
}

// Doubles from 2 up to the GL limit, at most 16: a limit of 8 gives 2, 4, 8; a limit of 6 gives 2,
// 4; a limit of 0 or 1 gives an empty list.
std::vector<int> Direct3D::SampleCounts(const GLProbe& probe) {
  std::vector<int> counts;
  for (int samples = 2; samples <= probe.maxSamples && samples <= 16; samples *= 2)
    counts.push_back(samples);
  return counts;
}

// With a GL limit of 8 samples, the nonmaskable type reports three levels, for 2, 4 and 8 samples.
// The type for 4 samples reports one level, as its value is the sample count, and the type for 16
// is refused. On refusal qualityLevels is not written.
HRESULT Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType,
                                             D3DFORMAT surfaceFormat, BOOL,
                                             D3DMULTISAMPLE_TYPE multiSampleType,
                                             DWORD* qualityLevels) {
  if (HRESULT result = CheckAdapter(adapter, deviceType); FAILED(result)) return result;
  const FormatInfo* info = FindFormat(surfaceFormat);
  if (info == nullptr || (!info->renderTarget && !info->depth)) return D3DERR_NOTAVAILABLE;
  const GLProbe& probe = ProbeGL();
  const std::vector<int> counts = SampleCounts(probe);
  DWORD levels = 0;
  if (multiSampleType == D3DMULTISAMPLE_NONE) {
    levels = 1;
  } else if (multiSampleType == D3DMULTISAMPLE_NONMASKABLE) {
    // Quality level n is the (n + 1)th sample count from 2 up.
    levels = static_cast<DWORD>(counts.size());
  } else if (static_cast<int>(multiSampleType) <= probe.maxSamples) {
    levels = 1;
  }
  if (levels == 0) return D3DERR_NOTAVAILABLE;
  if (qualityLevels != nullptr) *qualityLevels = levels;
  return D3D_OK;
}

// Tests the two formats separately: any colour target goes with any depth format of the table.
HRESULT Direct3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                         D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) {
  if (HRESULT result = CheckAdapter(adapter, deviceType); FAILED(result)) return result;
  if (adapterFormat != kDisplayFormat) return D3DERR_NOTAVAILABLE;
  const FormatInfo* target = FindFormat(renderTargetFormat);
  const FormatInfo* depth = FindFormat(depthStencilFormat);
  if (target == nullptr || !target->renderTarget || depth == nullptr || !depth->depth)
    return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE deviceType,
                                              D3DFORMAT sourceFormat, D3DFORMAT targetFormat) {
  if (HRESULT result = CheckAdapter(adapter, deviceType); FAILED(result)) return result;
  const FormatInfo* source = FindFormat(sourceFormat);
  const FormatInfo* target = FindFormat(targetFormat);
  // StretchRect converts between colour targets; it cannot between blocks or depth.
  if (source == nullptr || target == nullptr || source->depth || target->depth || source->block ||
      target->block || !target->renderTarget)
    return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) {
  if (caps == nullptr) return D3DERR_INVALIDCALL;
  if (HRESULT result = CheckAdapter(adapter, deviceType); FAILED(result)) return result;
  const GLProbe& probe = ProbeGL();
  if (!probe.ok) return D3DERR_NOTAVAILABLE;
  *caps = AdapterCaps(probe);
  return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                               DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                               IDirect3DDevice9** returnedDevice) {
  // Both pointers are checked before the output is cleared; from there on, each refusal in this
  // method leaves the caller a null device.
  if (returnedDevice == nullptr || parameters == nullptr) return D3DERR_INVALIDCALL;
  *returnedDevice = nullptr;
  if (HRESULT result = CheckAdapter(adapter, deviceType); FAILED(result)) return result;
  const GLProbe& probe = ProbeGL();
  if (!probe.ok) return D3DERR_NOTAVAILABLE;
  // Missing extensions are gathered and logged in one line, joined by ", ", so that a single
  // attempt shows all that the renderer lacks.
  const std::vector<std::string> missing = MissingExtensions(probe.extensions);
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    LogLine("[Direct3D9 over GL] CreateDevice refused: the GL renderer lacks %s", names.c_str());
    return D3DERR_NOTAVAILABLE;
  }
  return Device::Create(this, focusWindow, behaviorFlags, parameters, returnedDevice);
}

// Has the signature of a creation hook; a null result reaches the caller of Direct3DCreate9 as its
// failure.
IDirect3D9* CreateDirect3D9OverGL(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) {
    LogLine("[Direct3D9 over GL] SDK version %u is not %u", sdkVersion, D3D_SDK_VERSION);
    return nullptr;
  }
  std::string error;
  if (!pw::initialiseVideo(&error)) {
    LogLine("[Direct3D9 over GL] no window system: %s", error.c_str());
    return nullptr;
  }
  // Must come from new, as Release deletes the object when its count reaches zero.
  return new Direct3D();
}

// From this call on Direct3DCreate9 goes through this layer. The hook that was installed before is
// returned by SetCreationHook and dropped here.
void InstallDirect3D9OverGL() { SetCreationHook(&CreateDirect3D9OverGL); }

}  // namespace platform::d3d9::gl
