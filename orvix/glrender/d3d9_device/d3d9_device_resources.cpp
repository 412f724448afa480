// Resources on the Direct3D 9 device: textures and texture layers,
// shaders and passes, texture maps, GPU programs with their constants,
// render targets, read-back and surface copies, and the manager reports.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "arrays/d3d9_array_managers.h"
#include "d3d9_device.h"
#include "d3d9_gpu_program.h"
#include "d3d9_occlude_query.h"
#include "device_managers.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/resource_name.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "texture/d3d9_texture.h"
#include "texture/d3d9_texture_manager.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Bit tested in a texture's type flags by SetRenderTarget before it accepts the texture.
constexpr uint32_t kRenderTargetFlag = 0x1;

}  // namespace

// ---- textures: the operations of the Direct3D 9 texture manager

namespace {
// One value for the whole process, not per device; it is atomic so that threads can read and store
// it without a lock.
std::atomic<int32_t> gTextureLOD{0};
}  // namespace

int ID3D9Device::GetTextureLODValue() { return gTextureLOD.load(); }

// The resource name is built from the requested name and, if the parameters carry a file list, its
// file. Null parameters or an absent texture manager give null.
AutoRef<ITexture> ID3D9Device::LoadTexture(const char* name, const TextureLoadParams* params) {
  if (!textures_ || params == nullptr) return nullptr;
  const char* file = params->files ? params->files->file.c_str() : nullptr;
  const std::string resourceName = MakeResourceName(name, file);
  return textures_->LoadTexture(resourceName.c_str(), params);
}

AutoRef<ITexture> ID3D9Device::LoadTextureFile(const char* name, const char* fileName,
                                               uint32_t flags, int format, uint32_t loadValue) {
  if (!textures_) return nullptr;
  const std::string resourceName = MakeResourceName(name, fileName);
  return textures_->AllocateTextureFromFile(resourceName.c_str(), fileName, format, flags,
                                            loadValue);
}

AutoRef<ITexture> ID3D9Device::CreateTexture(const char* name, const void* data, uint32_t width,
                                             uint32_t height, uint32_t depth, int format,
                                             uint32_t flags) {
  if (!textures_) return nullptr;
  // A given name is used exactly as it stands, unlike in LoadTexture, where it passes through
  // MakeResourceName; that function is used here just to produce a name when none was given.
  const std::string resourceName =
      name != nullptr ? std::string(name) : MakeResourceName(nullptr, nullptr);
  return textures_->AllocateTexture(data, static_cast<int>(width), static_cast<int>(height),
                                    static_cast<int>(depth), format, flags, resourceName.c_str());
}

// Logs the call and returns null, as do the 2D, 3D, DDS and cube map variants below; callers have
// to be ready for a null texture.
AutoRef<ITexture> ID3D9Device::Create1DTexture(const char*, const char*, int, bool, bool, bool) {
  LogInfo("These CreateXXXTexture methods are not implements\n");
  return nullptr;
}

AutoRef<ITexture> ID3D9Device::Create2DTexture(const char*, const char*, int, bool, bool, bool,
                                               bool) {
  LogInfo("These CreateXXXTexture methods are not implements\n");
  return nullptr;
}

AutoRef<ITexture> ID3D9Device::Create3DTexture(const char*, const void*, uint32_t, uint32_t,
                                               uint32_t, int, bool, bool) {
  LogInfo("These CreateXXXTexture methods are not implements\n");
  return nullptr;
}

AutoRef<ITexture> ID3D9Device::CreateDDSTexture(const char*, const void*, uint32_t) {
  LogInfo("These CreateXXXTexture methods are not implements\n");
  return nullptr;
}

AutoRef<ITexture> ID3D9Device::CreateCubeMap(const char*, const char* const*, const int*, bool,
                                             bool, bool, bool) {
  LogInfo("CreateCubeMap, this method is not supported now\n");
  return nullptr;
}

AutoRef<ITexture> ID3D9Device::FindTexture(const char* name) {
  return textures_ ? textures_->FindTexture(name) : nullptr;
}

bool ID3D9Device::OnTextureDestroyed(ITexture* texture) {
  // Without a manager there is no registration to remove, and the answer is true.
  return textures_ ? textures_->RemoveTexture(texture) : true;
}

void ID3D9Device::FreeTexture(ITexture* texture) {
  if (textures_) textures_->FreeTexture(texture);
}

void ID3D9Device::FreeUnusedTextures() {
  if (textures_) textures_->FreeUnusedTextures();
}

void ID3D9Device::BindTexture(ITexture* texture) {
  if (textures_) textures_->BindTexture(texture);
}

AutoRef<ITexture> ID3D9Device::GetBoundTexture(int layer) {
  return textures_ ? textures_->GetBoundTexture(layer) : nullptr;
}

void ID3D9Device::SetTextureFilter(ITexture* texture, int which, FilterMode mode,
                                   bool markChanged) {
  if (textures_) textures_->SetTextureFilter(texture, which, static_cast<int>(mode));
  // The change flag is raised on the caller's request even if no manager was there to take the
  // setting; the two setters below follow the same rule.
  if (markChanged) stateChanged_ = true;
}

void ID3D9Device::EnableAnisotropicFilter(ITexture* texture, bool enable, bool markChanged) {
  if (textures_) textures_->EnableAnisotropicFilter(texture, enable);
  if (markChanged) stateChanged_ = true;
}

void ID3D9Device::SetTextureWrapping(ITexture* texture, int axis, WrapMode mode, bool markChanged) {
  if (textures_) textures_->SetTextureWrapping(texture, axis, static_cast<int>(mode));
  if (markChanged) stateChanged_ = true;
}

void ID3D9Device::ActivateTextureLayer(int layer) {
  if (textures_) textures_->ActivateTextureLayer(layer);
}

int ID3D9Device::GetActiveTextureLayer() { return ActiveStage(); }

void ID3D9Device::SetTextureLOD(int value) {
  // A negative value leaves the stored level alone, yet the stored level is still applied to this
  // device's manager. After SetTextureLOD(2), SetTextureLOD(-1) applies 2 again.
  if (value >= 0) gTextureLOD.store(value);
  if (textures_) textures_->SetTextureLOD(gTextureLOD.load());
}

// ---- the hardware cursor

bool ID3D9Device::SetCursorTexture(ITexture* texture, int hotX, int hotY) {
  std::lock_guard<std::mutex> lock(cursorLock_);  // the drawing thread may be advancing it
  // Null removes the cursor texture. Setting cursorLoaded_ to 1 here tells DrawCursor that nothing
  // is waiting to be loaded.
  if (texture == nullptr) {
    cursorTexture_ = nullptr;
    cursorActive_ = 0;
    cursorLoaded_ = 1;
    deviceCursor_ = 0;
    return true;
  }
  if (texture != cursorTexture_.get()) cursorTexture_ = texture;
  // A texture that is still loading is remembered with its hot spot, and DrawCursor hands it to
  // the device later. The call returns true in that case as well.
  cursorLoaded_ = texture->checkLoaded() ? 1 : 0;
  hotSpotX_ = hotX;
  hotSpotY_ = hotY;
  cursorActive_ = 1;
  deviceCursor_ = 1;
  if (cursorLoaded_) {
    if (auto* cursor = dynamic_cast<ID3D9Texture*>(texture)) cursor->SetAsCursor(hotX, hotY);
  }
  return true;
}

// Finishes what SetCursorTexture had to postpone: once the pending texture has loaded, it becomes
// the device cursor with the remembered hot spot. The flag is set first, so later calls return at
// once. The position arguments are not used.
void ID3D9Device::DrawCursor(int, int) {
  if (cursorLoaded_ || !cursorTexture_ || !cursorTexture_->checkLoaded()) return;
  cursorLoaded_ = 1;
  if (auto* cursor = dynamic_cast<ID3D9Texture*>(cursorTexture_.get()))
    cursor->SetAsCursor(hotSpotX_, hotSpotY_);
}

// ---- arrays: the vertex- and index-buffer managers

IVertexArray* ID3D9Device::AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) {
  return vertexArrays_ ? vertexArrays_->AllocVertexArray(format, usage, count) : nullptr;
}

IVertexArray* ID3D9Device::AllocShadowVertexArray(uint32_t, IVertexArray*) {
  LogInfo("AllocShadowVertexArray, this method is not supported now\n");
  return nullptr;
}

// The frame in progress may still draw from the array: another thread's
// free waits for its end (see FreeBesideFrame).
void ID3D9Device::FreeVertexArray(IVertexArray* array) {
  FreeBesideFrame([this, array] {
    if (vertexArrays_) vertexArrays_->FreeVertexArray(array);
  });
}

IIndexArray* ID3D9Device::AllocIndexArray(BufferUsage usage, uint32_t count) {
  return indexArrays_ ? indexArrays_->AllocIndexArray(usage, count) : nullptr;
}

void ID3D9Device::FreeIndexArray(IIndexArray* array) {
  FreeBesideFrame([this, array] {
    // The current index array is a plain pointer, so it is cleared before the array goes;
    // otherwise it would dangle, and a new array at the same address would look as if it were
    // already current.
    if (array == currentIndices_) currentIndices_ = nullptr;
    if (indexArrays_) indexArrays_->FreeIndexArray(array);
  });
}

// ---- shaders, passes, texture maps

IShader* ID3D9Device::AllocShader(const char* name) {
  return shaders_ ? shaders_->AllocShader(MakeResourceName(name, nullptr).c_str()) : nullptr;
}

IShader* ID3D9Device::LoadShader(const char* text, int* errorLine) {
  // Null text is rejected before the reader sees it; the log prints the null as 0 followed by the
  // errorLine pointer.
  if (text == nullptr) {
    LogInfo("[IGLDevice::LoadShader] Invalid arguments: 0x%08X, 0x%08X.\n", 0u,
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(errorLine)));
    return nullptr;
  }
  return ReadShaderText(this, text, errorLine);
}

IShader* ID3D9Device::LookupShader(const char* name) {
  return shaders_ ? shaders_->LookupShader(name) : nullptr;
}

void ID3D9Device::FreeShader(IShader* shader) {
  // The current shader is unset whichever shader is being freed, so the device cannot go on using
  // one that the manager is about to release.
  SetShader(nullptr);
  if (shaders_) shaders_->FreeShader(shader);
}

// The caller receives a pass made with new and gives it back through FreeShaderPass, which deletes
// it.
IShaderPass* ID3D9Device::AllocShaderPass() { return new ID3D9ShaderPass(this); }

void ID3D9Device::FreeShaderPass(IShaderPass* pass) {
  // Clears the current pass before the delete so that currentPass_ never points to a deleted
  // object; a null pass is harmless to delete.
  if (pass == currentPass_) currentPass_ = nullptr;
  delete pass;
}

AutoRef<ITexMap> ID3D9Device::AllocTexMap(TexMapType type, const char* name) {
  return texMaps_ ? texMaps_->AllocTexMap(type, MakeResourceName(name, nullptr).c_str()) : nullptr;
}

AutoRef<ITexMap> ID3D9Device::LoadTexMap(const char* text, int* errorLine) {
  return ReadTexMapText(this, text, errorLine);
}

AutoRef<ITexMap> ID3D9Device::LookupTexMap(const char* name) {
  return texMaps_ ? AutoRef<ITexMap>(texMaps_->LookupTexMap(name)) : nullptr;
}

void ID3D9Device::FreeTexMap(ITexMap* map) {
  if (texMaps_) texMaps_->RemoveTexMap(map);
}

void ID3D9Device::DumpManager(ResourceManagerKind kind, bool saveFiles) {
  // A manager that does not exist is passed as null.
  ReportDeviceManager(kind, saveFiles, texMaps_.get(), textures_.get(), vertexArrays_.get(),
                      indexArrays_.get(), shaders_.get());
}

// ---- queries

IHardwareOccludeQuery* ID3D9Device::CreateOcclusionQuery() {
  auto* query = new ID3D9OccludeQuery(this);
  // The set records the queries this device has created and not yet destroyed;
  // DestroyOcclusionQuery relies on it to decide what may be deleted.
  queries_.insert(query);
  return query;
}

void ID3D9Device::DestroyOcclusionQuery(IHardwareOccludeQuery* query) {
  auto* d3dQuery = static_cast<ID3D9OccludeQuery*>(query);
  // The delete depends on the erase having found the query, so null, a query of another device or
  // a second destroy of the same pointer does nothing.
  if (queries_.erase(d3dQuery) != 0) delete d3dQuery;
}

// ---- GPU programs

AutoRef<GPUProgram2> ID3D9Device::CreateGPUProgram(const char* name) {
  AutoRef<orvix::kernel::q5Resource> resource =
      q5Kernel_LoadResource("D3D9_GPUProgram2", name, true, 0, false);
  // The loader returns a general resource; if it is null or not a GPUProgram2, the cast makes the
  // result null.
  return AutoRef<GPUProgram2>(dynamic_cast<GPUProgram2*>(resource.get()));
}

// Sets the program's shader on the device, marks its stage as bound and points that stage's
// constant buffer at the program. A program of another class, a missing device or a shader that
// has not been created leaves everything as it was.
void ID3D9Device::BindGPUProgram(GPUProgram2* program) {
  auto* d3dProgram = dynamic_cast<D3D9GPUProgram*>(program);
  if (d3dProgram == nullptr || device_ == nullptr) return;
  // Kind 0 is the vertex stage; every other kind is folded to 1, the pixel stage.
  const int kind = d3dProgram->GetProgramKind() == 0 ? 0 : 1;
  HRESULT result = D3D_OK;
  if (kind == 0) {
    IDirect3DVertexShader9* shader = d3dProgram->GetVertexShader();
    if (shader == nullptr) return;
    // The device call is skipped if this shader is already set. The remembered pointer moves on
    // only after success, so a failed set is tried again at the next bind.
    if (shader != currentVertexShader_) {
      result = device_->SetVertexShader(shader);
      if (SUCCEEDED(result)) currentVertexShader_ = shader;
    }
  } else {
    IDirect3DPixelShader9* shader = d3dProgram->GetPixelShader();
    if (shader == nullptr) return;
    if (shader != currentPixelShader_) {
      result = device_->SetPixelShader(shader);
      if (SUCCEEDED(result)) currentPixelShader_ = shader;
    }
  }
  if (FAILED(result)) {
    LogInfo("[ID3D9Device::BindGPUProgram(%s)]failed.\r\n", d3dProgram->GetProgramFileName());
    return;
  }
  (kind == 0 ? vertexProgramBound_ : pixelProgramBound_) = 1;
  // This runs even if the device call was skipped, because the constant buffer follows the
  // program's serial and not the shader pointer.
  if (GPUConstantBuffer* buffer = ConstantBuffer(kind)) {
    buffer->bindProgram(program->programSerial(), d3dProgram->GetConstantCount());
  }
}

void ID3D9Device::UnbindGPUProgram(int kind) {
  if (kind == 0) {
    // The remembered shader is forgotten only once the device has accepted the null shader; after
    // a failure it stays, and the next unbind tries again. The bound flag is cleared in either
    // case.
    if (currentVertexShader_ != nullptr && device_ != nullptr &&
        SUCCEEDED(device_->SetVertexShader(nullptr))) {
      currentVertexShader_ = nullptr;
    }
    vertexProgramBound_ = 0;
    return;
  }
  if (currentPixelShader_ != nullptr && device_ != nullptr &&
      SUCCEEDED(device_->SetPixelShader(nullptr))) {
    currentPixelShader_ = nullptr;
  }
  pixelProgramBound_ = 0;
}

// For boolean constants, count is the number of single values, so data must hold count ints. Null
// data, a count below 1 or a negative register is ignored.
void ID3D9Device::SetShaderConstantB(int kind, int reg, const int* data, int count) {
  if (device_ == nullptr || data == nullptr || count <= 0 || reg < 0) return;
  if (kind == 0) {
    device_->SetVertexShaderConstantB(static_cast<UINT>(reg), data, static_cast<UINT>(count));
  } else {
    device_->SetPixelShaderConstantB(static_cast<UINT>(reg), data, static_cast<UINT>(count));
  }
}

// An integer register has four components, so data must hold four ints for each one counted: a
// count of 2 reads 8 ints.
void ID3D9Device::SetShaderConstantI(int kind, int reg, const int* data, int count) {
  if (device_ == nullptr || data == nullptr || count <= 0 || reg < 0) return;
  if (kind == 0) {
    device_->SetVertexShaderConstantI(static_cast<UINT>(reg), data, static_cast<UINT>(count));
  } else {
    device_->SetPixelShaderConstantI(static_cast<UINT>(reg), data, static_cast<UINT>(count));
  }
}

// Sends the float constants changed since the last commit as one contiguous run. Nothing reaches
// the shader until this is called, so it belongs after the constants are written and before the
// draw that needs them.
void ID3D9Device::CommitShaderConstants(int kind) {
  GPUConstantBuffer* buffer = ConstantBuffer(kind);
  if (buffer == nullptr || buffer->dirtyRange().count <= 0) return;
  // Takes the range out of the buffer, which is why it is copied to a local before the upload uses
  // it.
  const GPUConstantBuffer::Range range = buffer->takeDirty();
  if (device_ == nullptr) return;
  // Registers are four floats wide, so a range starting at register 10 begins at float 40.
  // Direct3D also counts in registers, so first and count go to it unscaled.
  const float* data = buffer->registers() + size_t(range.first) * 4;
  if (kind == 0) {
    device_->SetVertexShaderConstantF(static_cast<UINT>(range.first), data,
                                      static_cast<UINT>(range.count));
  } else {
    device_->SetPixelShaderConstantF(static_cast<UINT>(range.first), data,
                                     static_cast<UINT>(range.count));
  }
}

// ---- render targets, read-back and copies

bool ID3D9Device::SetRenderTarget(ITexture* target) {
  // Setting the target that is already active changes nothing, so its rendering is not ended and
  // begun again.
  if (target == renderTarget_ && target != nullptr) return true;
  if (target == nullptr) {
    if (renderTarget_ == nullptr) return true;
    // The texture's rendering is ended before the back buffer returns as the target.
    renderTarget_->EndRender();
    renderTarget_ = nullptr;
    if (device_ != nullptr) {
      IDirect3DSurface9* backBuffer = nullptr;
      if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        device_->SetRenderTarget(0, backBuffer);
        // GetBackBuffer adds a reference, which has to be given back here; the device keeps its
        // own while the surface is set. A leaked back buffer reference would make a later device
        // reset fail.
        backBuffer->Release();
      }
      // The depth surface is set separately because changing the colour target does not change it;
      // the texture's depth surface would otherwise stay in use.
      device_->SetDepthStencilSurface(depthStencil_);
    }
    // Direct3D resets its own viewport to the full surface when target 0 changes, so the stored
    // one is brought back to the back buffer's size. The scissor rectangle is cleared because it
    // was meant for the old target.
    viewport_.X = 0;
    viewport_.Y = 0;
    viewport_.Width = backBuffer_.Width;
    viewport_.Height = backBuffer_.Height;
    std::memset(scissorRect_, 0, sizeof scissorRect_);
    stateChanged_ = true;
    return true;
  }
  // Checked before the old target is ended, so a texture without the flag is refused and the
  // current target stays active.
  if ((target->GetTypeFlags() & kRenderTargetFlag) == 0) {
    LogInfo("[ID3D9Device::SetRenderTarget] Texture was not created with RENDERTARGET flag.\n");
    return false;
  }
  // The old target is ended and forgotten before the new one begins, so after a failure below
  // renderTarget_ is null and does not name a texture whose rendering has ended.
  if (renderTarget_ != nullptr) renderTarget_->EndRender();
  renderTarget_ = nullptr;
  auto* d3dTarget = dynamic_cast<ID3D9Texture*>(target);
  if (!target->BeginRender() || d3dTarget == nullptr ||
      d3dTarget->GetRenderTargetSurface() == nullptr) {
    LogInfo("[ID3D9Device::SetRenderTarget] BeginRender() failed.\n");
    return false;
  }
  // Colour comes first, then depth; a null depth surface turns depth off for this target. If
  // either call fails, the rendering just begun is ended again and the target is not recorded.
  if (device_ == nullptr ||
      FAILED(device_->SetRenderTarget(0, d3dTarget->GetRenderTargetSurface())) ||
      FAILED(device_->SetDepthStencilSurface(d3dTarget->GetDepthSurface()))) {
    target->EndRender();
    return false;
  }
  renderTarget_ = target;
  // The viewport covers the whole of the new target, at its own size and not the back buffer's: a
  // 256 by 256 texture gets 0, 0, 256, 256.
  viewport_.X = 0;
  viewport_.Y = 0;
  viewport_.Width = target->GetWidth();
  viewport_.Height = target->GetHeight();
  ApplyViewport();
  std::memset(scissorRect_, 0, sizeof scissorRect_);
  stateChanged_ = true;
  return true;
}

AutoRef<ITexture> ID3D9Device::GetRenderTarget() { return AutoRef<ITexture>(renderTarget_); }

namespace {

constexpr int kUnsignedBytePixels = 5;

// Releases a Direct3D object at the end of a scope.
template <typename T>
struct ReleaseOnExit {
  // Starts out null and is filled through its address by the Direct3D calls, so an early return
  // releases exactly what had been obtained by then.
  T* object = nullptr;
  ~ReleaseOnExit() {
    if (object != nullptr) object->Release();
  }
};

}  // namespace

// The target is copied into a plain 32-bit surface and read from there,
// top row first, converted to the asked-for format of unsigned bytes. The
// rectangle is clipped to the target on both axes; the caller's rows keep
// the asked-for width.
bool ID3D9Device::ReadColorBuffer(int x, int y, int width, int height, PixelFormat format,
                                  PixelType type, void* data) {
  // The output format must fill whole bytes, as the copy below steps through the caller's buffer
  // by bytes; a format of unknown size, reported as 0 bits, is refused as well.
  const uint32_t bits = orvix::basic::GetBitsPerPixel(format);
  if (type != kUnsignedBytePixels || bits == 0 || bits % 8 != 0) {
    LogInfo("[ID3D9Device::ReadColorBuffer] Invalid format: %d, %d.\n", static_cast<int>(format),
            static_cast<int>(type));
    return false;
  }
  if (device_ == nullptr || data == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0) {
    return false;
  }
  ReleaseOnExit<IDirect3DSurface9> current, copy, system;
  ReleaseOnExit<IDirect3DTexture9> copyTexture;
  D3DSURFACE_DESC desc{};
  // This is whatever target is set on the device, so while a texture is being rendered to, its
  // pixels are read and not the back buffer's.
  if (FAILED(device_->GetRenderTarget(0, &current.object)) ||
      FAILED(current.object->GetDesc(&desc))) {
    return false;
  }
  // With the origin inside the surface, the clipping below leaves at least one column and one row.
  if (static_cast<UINT>(x) >= desc.Width || static_cast<UINT>(y) >= desc.Height) return false;
  // The intermediate target gives the pixels a known format and resolves multisampling.
  // GetRenderTargetData can do neither: it needs a source without multisampling and a destination
  // of equal size and format.
  if (FAILED(device_->CreateTexture(desc.Width, desc.Height, 1, D3DUSAGE_RENDERTARGET,
                                    D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &copyTexture.object,
                                    nullptr)) ||
      FAILED(copyTexture.object->GetSurfaceLevel(0, &copy.object)) ||
      FAILED(device_->StretchRect(current.object, nullptr, copy.object, nullptr, D3DTEXF_LINEAR))) {
    return false;
  }
  // Clips at the right edge: x 600 and width 100 on a surface 640 wide leave 40 columns. Rows are
  // clipped the same way, with a log entry.
  const int columns = std::min<int>(width, static_cast<int>(desc.Width) - x);
  int rows = height;
  if (rows > static_cast<int>(desc.Height) - y) {
    rows = static_cast<int>(desc.Height) - y;
    LogError("[ID3D9Device::ReadColorBuffer]height becomes smaller when screen shootting\r\n");
  }
  // The processor reads from a system-memory surface, since the render target texture itself
  // cannot be locked.
  if (FAILED(device_->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_SYSTEMMEM, &system.object, nullptr)) ||
      FAILED(device_->GetRenderTargetData(copy.object, system.object))) {
    return false;
  }
  // Locking just this area makes pBits point at pixel (x, y), so the loops below count from 0 with
  // no offset added.
  const RECT area{x, y, x + columns, y + rows};
  D3DLOCKED_RECT locked{};
  if (FAILED(system.object->LockRect(&locked, &area, D3DLOCK_READONLY))) return false;
  const size_t pixelBytes = bits / 8;
  // The stride comes from the requested width, not the clipped one. At 3 bytes per pixel and width
  // 100, rows start 300 bytes apart even if 40 columns are written; the rest of each row keeps its
  // old contents.
  const size_t rowBytes = pixelBytes * static_cast<size_t>(width);
  for (int row = 0; row < rows; ++row) {
    // Source rows are stepped by the pitch, which may be larger than four bytes times the width.
    const auto* source = static_cast<const uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch;
    uint8_t* destination = static_cast<uint8_t*>(data) + size_t(row) * rowBytes;
    for (int column = 0; column < columns; ++column) {
      // D3DFMT_A8R8G8B8 lies in memory as blue, green, red, alpha, hence PF_BGRA8 as the source
      // format and 4 bytes per source pixel.
      orvix::basic::ConvertPixel(orvix::basic::PF_BGRA8, format, source + size_t(column) * 4,
                                 destination + size_t(column) * pixelBytes);
    }
  }
  system.object->UnlockRect();
  return true;
}

// Depth cannot be read back: the call returns false and leaves the caller's buffer untouched.
bool ID3D9Device::ReadDepthBuffer(int, int, int, int, PixelType, void*) { return false; }

bool ID3D9Device::ReadStencilBuffer(int, int, int, int, PixelType, void*) {
  LogError("ID3D9Device::ReadStencilBuffer, No implement\n");
  return false;
}

namespace {

RECT rectOf(const RenderRect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

// A counted reference to the texture's level-0 surface, or its depth surface.
IDirect3DSurface9* surfaceOf(ITexture* texture, bool depth) {
  // A null texture or one of another class yields null, which StretchRect treats as a failure.
  auto* d3d9 = dynamic_cast<ID3D9Texture*>(texture);
  if (d3d9 == nullptr) return nullptr;
  if (depth) {
    IDirect3DSurface9* surface = d3d9->GetDepthSurface();
    // GetDepthSurface is used here as lending its pointer, while GetSurfaceLevel below adds a
    // reference. The extra AddRef makes both paths alike, so the caller releases once in either
    // case.
    if (surface != nullptr) surface->AddRef();
    return surface;
  }
  IDirect3DSurface9* surface = nullptr;
  if (d3d9->GetD3DTexture() == nullptr ||
      FAILED(d3d9->GetD3DTexture()->GetSurfaceLevel(0, &surface)))
    return nullptr;
  return surface;
}

}  // namespace

// Copies the back buffer or depth buffer (null source), or a texture's
// level 0 or depth surface, into the destination texture's level 0.
bool ID3D9Device::StretchRect(ITexture* source, const RenderRect* sourceRect, ITexture* destination,
                              const RenderRect* destRect, int filter, bool depth) {
  if (device_ == nullptr) return false;
  ReleaseOnExit<IDirect3DSurface9> from, to;
  // With no source texture, the surface now set on the device is used, which is a texture's while
  // one is the render target.
  if (source == nullptr) {
    const HRESULT got = depth ? device_->GetDepthStencilSurface(&from.object)
                              : device_->GetRenderTarget(0, &from.object);
    if (FAILED(got)) from.object = nullptr;
  } else {
    from.object = surfaceOf(source, depth);
  }
  if (from.object == nullptr) return false;
  // The destination is its level-0 surface even for a depth copy, because a depth texture holds
  // its depth values in that level.
  to.object = surfaceOf(destination, false);
  if (to.object == nullptr) return false;
  RECT sourceArea{};
  RECT destArea{};
  // Without a rectangle, Direct3D gets a null pointer and takes the whole surface; passing the
  // zeroed RECT instead would describe an empty area.
  if (sourceRect != nullptr) sourceArea = rectOf(*sourceRect);
  if (destRect != nullptr) destArea = rectOf(*destRect);
  // Filter 1 selects linear filtering and any other value point sampling.
  return SUCCEEDED(device_->StretchRect(from.object, sourceRect != nullptr ? &sourceArea : nullptr,
                                        to.object, destRect != nullptr ? &destArea : nullptr,
                                        filter == 1 ? D3DTEXF_LINEAR : D3DTEXF_POINT));
}

bool ID3D9Device::CopyColorBufferToTexture(ITexture* source, const RenderRect* sourceRect,
                                           ITexture* destination, const RenderRect* destRect,
                                           int filter) {
  return destination != nullptr &&
         StretchRect(source, sourceRect, destination, destRect, filter, false);
}

bool ID3D9Device::CopyDepthBufferToTexture(const RenderRect* sourceRect, ITexture* destination,
                                           const RenderRect* destRect) {
  auto* depth = dynamic_cast<ID3D9Texture*>(destination);
  // The destination must be a depth texture of this device; the cast also turns away null.
  if (depth == nullptr || !depth->IsDepthTexture()) return false;
  // Sizes are compared, not positions, and only when both rectangles are given: 64 by 64 onto 32
  // by 32 is refused, since a depth copy cannot be scaled.
  if (sourceRect != nullptr && destRect != nullptr &&
      (sourceRect->right - sourceRect->left != destRect->right - destRect->left ||
       sourceRect->bottom - sourceRect->top != destRect->bottom - destRect->top))
    return false;
  // The null source with depth set selects the device's current depth surface, and filter 0 means
  // point sampling, as depth values must not be blended.
  return StretchRect(nullptr, sourceRect, destination, destRect, 0, true);
}

}  // namespace orvix::glrender
