// The Direct3D 9 device's life: its starting shadow state, the calls of
// its core when the Direct3D device is made, reset, lost and destroyed,
// and the re-application of the whole shadow state after a reset.
#include "d3d9_device.h"

#include <cstring>

#include "arrays/d3d9_array_managers.h"
#include "d3d9_modify_settings.h"
#include "d3d9_occlude_query.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/kernel/logger.h"
#include "texture/d3d9_texture.h"
#include "texture/d3d9_texture_manager.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// An identity equals its transpose, so the same table fills both the plain float arrays and the
// D3DXMATRIX values, whatever their row order.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

D3DXMATRIX IdentityMatrix() {
  D3DXMATRIX matrix;
  std::memcpy(matrix.m, kIdentity, sizeof kIdentity);
  return matrix;
}

}  // namespace

// Fills the shadow state first and makes the managers last, since each of them is handed this
// object. No Direct3D call is made here; the state reaches a device through OnResetDevice.
ID3D9Device::ID3D9Device() {
  KeepFogStamp();  // the fog getters are the base's
  std::memcpy(camera_.data(), kIdentity, sizeof kIdentity);
  world_ = camera_;
  projection_ = camera_;
  sentView_ = sentWorld_ = sentProjection_ = IdentityMatrix();
  for (int stage = 0; stage < kStages; ++stage) {
    // Each stage starts with the texture coordinate set of its own number, which is also
    // Direct3D's default.
    stages_[stage].texCoordIndex = static_cast<DWORD>(stage);
    textureMatrices_[stage] = IdentityMatrix();
  }
  stateChanged_ = true;
  textures_ = std::make_unique<ID3D9TextureManager>(this);
  vertexArrays_ = std::make_unique<ID3D9VBManager>(this);
  indexArrays_ = std::make_unique<ID3D9IBManager>(this);
  shaders_ = std::make_unique<IShaderManager>(this);
  texMaps_ = std::make_unique<ITexMapManager>(this);
}

ID3D9Device::~ID3D9Device() { Shutdown(); }

// Runs once: the flag is set before any work, so the destructor's call after an explicit Shutdown
// returns at once. The order matters, because the lost and destroy handlers still use the queries
// and the managers, which are therefore deleted after them.
void ID3D9Device::Shutdown() {
  if (shutDown_) return;
  shutDown_ = 1;
  RunPendingFrees();  // before the managers that free them go
  SetShader(nullptr);
  renderTarget_ = nullptr;
  cursorTexture_ = nullptr;
  shaders_.reset();
  texMaps_.reset();
  core_.Shutdown(0);
  // Both handlers null the pointers they release, so this object's own references are not released
  // twice if the handlers have already run.
  OnLostDevice();
  OnDestroyDevice();
  for (ID3D9OccludeQuery* query : queries_) delete query;
  queries_.clear();
  testStreams_.reset();
  vertexArrays_.reset();
  indexArrays_.reset();
  textures_.reset();
}

int ID3D9Device::Reset() {
  LogInfo("ID3D9Device::Reset\r\n");
  if (core_.settings() == nullptr) return 0;
  // Copied so that the argument does not refer to the settings object held by the core while the
  // core is changing it.
  const DeviceSettings settings = *core_.settings();
  return SUCCEEDED(core_.ChangeDevice(settings, nullptr, false)) ? 1 : 0;
}

// Accepts every combination, so this callback narrows nothing in the choice of a device.
bool ID3D9Device::IsDeviceAcceptable(const D3DCAPS9&, D3DFORMAT, D3DFORMAT, bool) { return true; }

bool ID3D9Device::ModifyDeviceSettings(DeviceSettings& settings, const D3DCAPS9& caps) {
  return ModifyD3D9DeviceSettings(core_.direct3d(), settings, caps);
}

// Stores the new device before telling the managers and programs, so that they find it when they
// build their resources. Shadow state is not sent here but in OnResetDevice.
HRESULT ID3D9Device::OnCreateDevice(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) {
  device_ = device;
  backBuffer_ = backBuffer;
  if (device_ != nullptr) device_->GetDeviceCaps(&caps_);
  if (textures_) {
    textures_->OnCreate();
    textures_->OnAlloc();
  }
  if (vertexArrays_) vertexArrays_->OnCreate();
  if (indexArrays_) indexArrays_->OnCreate();
  // Held while the programs are walked, so none can be attached or detached meanwhile. The mutex
  // is not recursive: a program's OnCreate must not call AttachProgram or DetachProgram on this
  // thread.
  std::lock_guard<std::mutex> lock(programsMutex_);
  for (ID3D9Object* program : programs_) program->OnCreate();
  return D3D_OK;
}

void ID3D9Device::AttachProgram(ID3D9Object* program) {
  std::lock_guard<std::mutex> lock(programsMutex_);
  programs_.insert(program);
}

void ID3D9Device::DetachProgram(ID3D9Object* program) {
  std::lock_guard<std::mutex> lock(programsMutex_);
  programs_.erase(program);
}

int ID3D9Device::ActiveStage() const { return textures_ ? textures_->GetActiveTextureLayer() : 0; }

// Made on first use and kept until OnDestroyDevice. The managed pool lets it survive a reset. The
// caller gets a borrowed pointer with no added reference, or null when there is no device or
// creation failed; a later call then tries again.
IDirect3DTexture9* ID3D9Device::WhiteTexture() {
  if (whiteTexture_ != nullptr || device_ == nullptr) return whiteTexture_;
  if (FAILED(device_->CreateTexture(1, 1, 1, 0, D3DFMT_A8B8G8R8, D3DPOOL_MANAGED, &whiteTexture_,
                                    nullptr))) {
    whiteTexture_ = nullptr;
    return nullptr;
  }
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(whiteTexture_->LockRect(0, &locked, nullptr, 0))) {
    // One texel of four bytes. With every byte at 0xFF it is opaque white whatever the channel
    // order.
    std::memset(locked.pBits, 0xFF, 4);
    whiteTexture_->UnlockRect(0);
  }
  return whiteTexture_;
}

// The test streams take precedence while they exist. The result is borrowed, and is null once
// Shutdown has dropped both.
D3D9Streams* ID3D9Device::Streams() const {
  return testStreams_ ? testStreams_.get() : vertexArrays_.get();
}

void ID3D9Device::OnDestroyDevice() {
  {
    // The inner block releases the lock before the managers are called.
    std::lock_guard<std::mutex> lock(programsMutex_);
    for (ID3D9Object* program : programs_) program->OnDestroyDevice();
  }
  // The bound shaders went with their programs'.
  currentVertexShader_ = nullptr;
  currentPixelShader_ = nullptr;
  if (textures_) textures_->OnDestroyDevice();
  if (whiteTexture_ != nullptr) whiteTexture_->Release();
  whiteTexture_ = nullptr;
  if (vertexArrays_) vertexArrays_->OnDestroyDevice();
  if (indexArrays_) indexArrays_->OnDestroyDevice();
  if (quadPattern_ != nullptr) quadPattern_->Release();
  quadPattern_ = nullptr;
  quadPatternQuads_ = 0;
  quadPatternBound_ = false;
  device_ = nullptr;
}

// Lets go of what would make a device Reset fail: default pool resources and references to the
// device's own surfaces. Managed ones such as the white texture stay. The device pointer is kept,
// since the same device may be reset.
void ID3D9Device::OnLostDevice() {
  for (ID3D9OccludeQuery* query : queries_) query->OnLostDevice();
  if (textures_) textures_->OnLostDevice();
  if (vertexArrays_) vertexArrays_->OnLostDevice();
  if (indexArrays_) indexArrays_->OnLostDevice();
  // This reference came from GetDepthStencilSurface in OnResetDevice, which fetches a new one
  // after the reset.
  if (depthStencil_ != nullptr) depthStencil_->Release();
  depthStencil_ = nullptr;
  // The pattern lives in the default pool, which must be empty for Reset.
  if (quadPattern_ != nullptr) quadPattern_->Release();
  quadPattern_ = nullptr;
  quadPatternQuads_ = 0;
  quadPatternBound_ = false;
  currentIndices_ = nullptr;
}

// Brings a device that holds Direct3D's defaults back to the shadow state. Resources are restored
// first, then lights, planes, render states, cursor, viewport and transforms are sent, and finally
// the cached bindings are forgotten.
HRESULT ID3D9Device::OnResetDevice(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) {
  device_ = device;
  backBuffer_ = backBuffer;
  // The null has already been stored by now, so later calls see that there is no device.
  if (device_ == nullptr) return D3DERR_INVALIDCALL;
  device_->GetDeviceCaps(&caps_);
  if (textures_) textures_->OnReset();
  if (vertexArrays_) vertexArrays_->OnReset();
  if (indexArrays_) indexArrays_->OnReset();
  for (int i = 0; i < kHardwareLights; ++i) {
    device_->LightEnable(static_cast<DWORD>(i), lightOn_[i] ? TRUE : FALSE);
    if (lightOn_[i]) device_->SetLight(static_cast<DWORD>(i), &d3dLights_[i]);
  }
  device_->SetMaterial(&material_);
  // No vertex shader is bound after a reset: the planes go in world space.
  std::memcpy(sentClipPlanes_, clipPlanes_, sizeof clipPlanes_);
  // Records that the planes just copied are the world space ones, matching what is sent below.
  clipSpacePlanes_ = 0;
  for (int i = 0; i < kClipPlanes; ++i)
    device_->SetClipPlane(static_cast<DWORD>(i), clipPlanes_[i]);
  ReapplyRenderStates();
  // The cursor image belongs to the device, so it is set again, provided the texture is loaded and
  // really is a Direct3D 9 one.
  if (cursorActive_ && cursorTexture_ && cursorTexture_->checkLoaded()) {
    if (auto* cursor = dynamic_cast<ID3D9Texture*>(cursorTexture_.get()))
      cursor->SetAsCursor(hotSpotX_, hotSpotY_);
  }
  if (depthStencil_ == nullptr) device_->GetDepthStencilSurface(&depthStencil_);
  ApplyViewport();
  // A reset sets every transform to the identity: send the kept ones again.
  ReapplyTransforms();
  // Nothing is bound on the device now. Stale values here could make a later bind of the same
  // shader or index buffer look redundant.
  currentVertexShader_ = nullptr;
  currentPixelShader_ = nullptr;
  currentIndices_ = nullptr;
  vertexProgramBound_ = 0;
  pixelProgramBound_ = 0;
  // Agrees with the FALSE that ReapplyRenderStates sends for D3DRS_SPECULARENABLE; change the two
  // together.
  specular_ = FALSE;
  return D3D_OK;
}

// Sends every state below without comparing it first: the reset changed the device but not the
// shadow, so a test for change would skip what is needed. A new shadowed state has to be added
// here too, or it falls back to its default after a reset.
void ID3D9Device::ReapplyRenderStates() {
  auto state = [this](D3DRENDERSTATETYPE type, DWORD value) {
    device_->SetRenderState(type, value);
  };
  // SetRenderState takes a DWORD, and float states expect the bit pattern: 1.0f must go as
  // 0x3F800000, while a plain cast would send 1.
  auto floatBits = [](float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  };
  // Maps 0, 1, 2 to solid, wireframe and point, which Direct3D numbers 3, 2 and 1. A value outside
  // the table is sent as solid, so the index cannot overrun.
  static constexpr DWORD kFillModes[] = {D3DFILL_SOLID, D3DFILL_WIREFRAME, D3DFILL_POINT};
  static constexpr DWORD kFogModes[] = {D3DFOG_EXP, D3DFOG_EXP2, D3DFOG_LINEAR};
  state(D3DRS_CLIPPLANEENABLE, clipPlaneMask_);
  state(D3DRS_CLIPPING, clipping_);
  state(D3DRS_DITHERENABLE, dither_);
  state(D3DRS_LIGHTING, lightingEnabled_);
  state(D3DRS_AMBIENT, ambientLight_);
  state(D3DRS_SPECULARENABLE, FALSE);
  state(D3DRS_ALPHABLENDENABLE, alphaBlendEnabled_);
  state(D3DRS_ALPHATESTENABLE, alphaTestEnabled_);
  // Through the cull table, so the front face counts as it does in SetCullMode.
  state(D3DRS_CULLMODE, CullValue(cullMode_));
  state(D3DRS_FILLMODE, fillMode_ >= 0 && fillMode_ <= 2 ? kFillModes[fillMode_] : D3DFILL_SOLID);
  state(D3DRS_SHADEMODE, shadeMode_);
  state(D3DRS_COLORWRITEENABLE, colorMask_);
  state(D3DRS_NORMALIZENORMALS, normalize_);
  state(D3DRS_ALPHAFUNC, alphaFunc_);
  state(D3DRS_ALPHAREF, alphaRef_);
  state(D3DRS_ZENABLE, zTestEnabled_);
  state(D3DRS_ZWRITEENABLE, zWriteEnabled_);
  state(D3DRS_BLENDOP, blendOp_);
  state(D3DRS_SRCBLEND, srcBlend_);
  state(D3DRS_DESTBLEND, dstBlend_);
  state(D3DRS_BLENDFACTOR, blendFactor_);
  state(D3DRS_ZFUNC, zFunc_);
  state(D3DRS_STENCILENABLE, stencilEnable_);
  state(D3DRS_TWOSIDEDSTENCILMODE, twoSidedStencil_);
  state(D3DRS_CCW_STENCILFAIL, ccwStencilFail_);
  state(D3DRS_CCW_STENCILZFAIL, ccwStencilZFail_);
  state(D3DRS_CCW_STENCILPASS, ccwStencilPass_);
  state(D3DRS_STENCILFAIL, stencilFail_);
  state(D3DRS_STENCILZFAIL, stencilZFail_);
  state(D3DRS_STENCILPASS, stencilPass_);
  state(D3DRS_STENCILFUNC, stencilFunc_);
  state(D3DRS_CCW_STENCILFUNC, ccwStencilFunc_);
  state(D3DRS_STENCILMASK, stencilMask_);
  state(D3DRS_STENCILWRITEMASK, stencilWriteMask_);
  state(D3DRS_STENCILREF, stencilRef_);
  state(D3DRS_LOCALVIEWER, localViewer_);
  state(D3DRS_FOGENABLE, fogEnabled_);
  state(D3DRS_FOGCOLOR, fogColorD3D_);
  state(D3DRS_FOGSTART, floatBits(fogStart_));
  state(D3DRS_FOGEND, floatBits(fogEnd_));
  state(D3DRS_FOGDENSITY, floatBits(fogDensity_));
  // Modes 0, 1 and 2 become EXP, EXP2 and LINEAR; anything else is sent as EXP.
  state(D3DRS_FOGTABLEMODE, fogMode_ >= 0 && fogMode_ <= 2 ? kFogModes[fogMode_] : D3DFOG_EXP);
  state(D3DRS_TEXTUREFACTOR, textureFactor_);
  state(D3DRS_SRGBWRITEENABLE, srgbWrite_);
  state(D3DRS_SLOPESCALEDEPTHBIAS, floatBits(slopeBias_));
  state(D3DRS_DEPTHBIAS, floatBits(depthBias_));
  for (int i = 0; i < kStages; ++i) {
    const DWORD stage = static_cast<DWORD>(i);
    const StageState& s = stages_[i];
    device_->SetTextureStageState(stage, D3DTSS_CONSTANT, s.constant);
    device_->SetTextureStageState(stage, D3DTSS_COLOROP, s.colorOp);
    device_->SetTextureStageState(stage, D3DTSS_COLORARG1, s.colorArg1);
    device_->SetTextureStageState(stage, D3DTSS_COLORARG2, s.colorArg2);
    device_->SetTextureStageState(stage, D3DTSS_COLORARG0, s.colorArg0);
    device_->SetTextureStageState(stage, D3DTSS_ALPHAOP, s.alphaOp);
    device_->SetTextureStageState(stage, D3DTSS_ALPHAARG1, s.alphaArg1);
    device_->SetTextureStageState(stage, D3DTSS_ALPHAARG2, s.alphaArg2);
    device_->SetTextureStageState(stage, D3DTSS_ALPHAARG0, s.alphaArg0);
    device_->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, s.texCoordIndex);
    device_->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, s.transformFlags);
    // One flag serves all stages, unlike the per-stage values above.
    device_->SetSamplerState(stage, D3DSAMP_SRGBTEXTURE, srgbTexture_);
  }
}

// Sends the matrices last given to the device, not camera_, world_ and projection_.
void ID3D9Device::ReapplyTransforms() {
  device_->SetTransform(D3DTS_VIEW, &sentView_);
  device_->SetTransform(D3DTS_WORLD, &sentWorld_);
  device_->SetTransform(D3DTS_PROJECTION, &sentProjection_);
  for (int stage = 0; stage < kStages; ++stage) {
    // The texture transforms are numbered consecutively, so stage 3 gives D3DTS_TEXTURE3.
    device_->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage),
                          &textureMatrices_[stage]);
  }
}

// The shadow holds 0x00RRGGBB, so alpha is not kept and reads back as 0xFF: 0x11223380 set comes
// back as 0x112233FF.
uint32_t ID3D9Device::GetAmbientColor() { return (ambientLight_ << 8) | 0xFF; }

void ID3D9Device::SetAmbientColor(uint32_t rgba) {
  const uint32_t colour = rgba >> 8;
  // Compared after the shift, so a change in alpha alone sends nothing.
  if (colour == ambientLight_) return;
  ambientLight_ = colour;
  RenderState(D3DRS_AMBIENT, colour);
}

// Swaps the lowest and third bytes to get Direct3D's ARGB order and leaves alpha and green in
// place: 0x11223344 becomes 0x11443322.
void ID3D9Device::SetClearColor(uint32_t abgr) {
  clearColor_ = (abgr & 0xFF00FF00u) | ((abgr & 0xFF) << 16) | ((abgr >> 16) & 0xFF);
}

namespace {

// Clamps to 0 to 255 and truncates, so 0.5 gives 127. The negated test also sends NaN to 0, which
// a plain comparison with zero would let through to the cast.
DWORD ColourByte(float value) {
  const float scaled = value * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 255.0f ? 255 : static_cast<DWORD>(scaled);
}

}  // namespace

// The fourth argument is not used: alpha is stored as 0xFF, and GetClearColor then reports 1.
void ID3D9Device::SetClearColor(float r, float g, float b, float) {
  clearColor_ = 0xFF000000u | (ColourByte(r) << 16) | (ColourByte(g) << 8) | ColourByte(b);
}

// Any pointer may be null to skip that channel. Values come back in steps of 1/255, so 0.5 set
// through the float overload reads as 127/255, about 0.498.
void ID3D9Device::GetClearColor(float* r, float* g, float* b, float* a) {
  if (r) *r = static_cast<float>((clearColor_ >> 16) & 0xFF) / 255.0f;
  if (g) *g = static_cast<float>((clearColor_ >> 8) & 0xFF) / 255.0f;
  if (b) *b = static_cast<float>(clearColor_ & 0xFF) / 255.0f;
  if (a) *a = static_cast<float>(clearColor_ >> 24) / 255.0f;
}

void ID3D9Device::SetClearDepth(float depth) { clearDepth_ = depth; }

void ID3D9Device::SetClearStencil(int value) { clearStencil_ = static_cast<DWORD>(value); }

}  // namespace orvix::glrender
