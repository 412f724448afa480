// State setters of the fake device: kept as set and logged, with objects of
// other devices refused.
#include "support/d3d9_fake/fake_device.h"

namespace orvix::test::d3d9 {
namespace {

// Writes the 16 values row by row with a space between them, so a whole matrix forms one log
// argument.
std::string matrixText(const D3DMATRIX& m) {
  std::string text;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      text += (text.empty() ? "" : " ") + FakeArgs(m.m[row][column]);
    }
  }
  return text;
}

std::string colourText(const D3DCOLORVALUE& c) { return FakeArgs(c.r, c.g, c.b, c.a); }

D3DMATRIX identityMatrix() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

}  // namespace

// Null is refused before enter because the log text reads the matrix, so a null call isn't passed
// to enter. The setters that take an object pointer call enter first instead. The matrix is stored
// only after enter lets the call through, so an injected failure leaves the earlier one in place.
HRESULT FakeDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  Lock lock(world_->mutex);
  if (matrix == nullptr) return D3DERR_INVALIDCALL;
  if (auto injected = world_->enter("SetTransform", FakeArgs(state, matrixText(*matrix)))) {
    return *injected;
  }
  transforms_[state] = *matrix;
  return D3D_OK;
}

// The getters in this file don't call enter, so they add nothing to the log and can't have a
// result injected.
HRESULT FakeDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  Lock lock(world_->mutex);
  if (matrix == nullptr) return D3DERR_INVALIDCALL;
  auto found = transforms_.find(state);
  *matrix = found != transforms_.end() ? found->second : identityMatrix();
  return D3D_OK;
}

HRESULT FakeDevice::SetViewport(const D3DVIEWPORT9* viewport) {
  Lock lock(world_->mutex);
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  const D3DVIEWPORT9& v = *viewport;
  if (auto injected =
          world_->enter("SetViewport", FakeArgs(v.X, v.Y, v.Width, v.Height, v.MinZ, v.MaxZ))) {
    return *injected;
  }
  // The zeroed description serves when no render target is bound: its size is then 0x0, and a
  // viewport with any width or height is refused.
  D3DSURFACE_DESC target{};
  if (renderTarget_ != nullptr) renderTarget_->GetDesc(&target);
  // The sums are made in 64 bits so that X = 4294967295 with Width = 2 can't wrap to 1 and pass.
  // Touching the edge is allowed: on a target 640 wide, X = 100 with Width = 540 passes and Width
  // = 541 is refused.
  if (uint64_t{v.X} + v.Width > target.Width || uint64_t{v.Y} + v.Height > target.Height) {
    world_->violation("SetViewport: the viewport leaves the render target");
    return D3DERR_INVALIDCALL;
  }
  viewport_ = v;
  return D3D_OK;
}

HRESULT FakeDevice::GetViewport(D3DVIEWPORT9* viewport) {
  Lock lock(world_->mutex);
  if (viewport == nullptr) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

// The material isn't stored on the device; its values go only into the log text, as five groups
// split by semicolons. enter returns an optional result, and value_or turns an empty one into
// D3D_OK.
HRESULT FakeDevice::SetMaterial(const D3DMATERIAL9* material) {
  Lock lock(world_->mutex);
  if (material == nullptr) return D3DERR_INVALIDCALL;
  const D3DMATERIAL9& m = *material;
  return world_
      ->enter("SetMaterial", colourText(m.Diffuse) + "; " + colourText(m.Ambient) + "; " +
                                 colourText(m.Specular) + "; " + colourText(m.Emissive) + "; " +
                                 FakeArgs(m.Power))
      .value_or(D3D_OK);
}

// Like SetMaterial, this keeps nothing on the device. The colours are written as diffuse,
// specular, ambient, while SetMaterial puts ambient before specular, which matters to a test that
// compares log text.
HRESULT FakeDevice::SetLight(DWORD index, const D3DLIGHT9* light) {
  Lock lock(world_->mutex);
  if (light == nullptr) return D3DERR_INVALIDCALL;
  const D3DLIGHT9& l = *light;
  return world_
      ->enter("SetLight", FakeArgs(index, l.Type) + "; " + colourText(l.Diffuse) + "; " +
                              colourText(l.Specular) + "; " + colourText(l.Ambient) + "; " +
                              FakeArgs(l.Position.x, l.Position.y, l.Position.z) + "; " +
                              FakeArgs(l.Direction.x, l.Direction.y, l.Direction.z) + "; " +
                              FakeArgs(l.Range, l.Falloff, l.Attenuation0, l.Attenuation1,
                                       l.Attenuation2, l.Theta, l.Phi))
      .value_or(D3D_OK);
}

HRESULT FakeDevice::LightEnable(DWORD index, BOOL enable) {
  Lock lock(world_->mutex);
  return world_->enter("LightEnable", FakeArgs(index, enable)).value_or(D3D_OK);
}

// plane must point to four floats, which are all read for the log text.
HRESULT FakeDevice::SetClipPlane(DWORD index, const float* plane) {
  Lock lock(world_->mutex);
  if (plane == nullptr) return D3DERR_INVALIDCALL;
  return world_->enter("SetClipPlane", FakeArgs(index, plane[0], plane[1], plane[2], plane[3]))
      .value_or(D3D_OK);
}

HRESULT FakeDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("SetRenderState", FakeArgs(state, value))) return *injected;
  renderStates_[state] = value;
  return D3D_OK;
}

HRESULT FakeDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  Lock lock(world_->mutex);
  if (value == nullptr) return D3DERR_INVALIDCALL;
  // A state with no entry reads as 0; find is used so that reading doesn't add one.
  auto found = renderStates_.find(state);
  *value = found != renderStates_.end() ? found->second : 0;
  return D3D_OK;
}

// enter comes first, so it also sees the calls refused below it. The binding changes last, after
// the stage and the owner have been checked, so a refused call keeps the earlier texture bound.
// The other object setters also rebind only after their checks.
HRESULT FakeDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("SetTexture", FakeArgs(stage, FakeObjectName(texture)))) {
    return *injected;
  }
  // Guards the textures_ index: valid stages run from 0 to kStages - 1.
  if (stage >= kStages) return D3DERR_INVALIDCALL;
  // The cast gives null for an object that isn't a FakeObject. Passing the original pointer beside
  // it lets mine tell such an object from a null argument.
  if (!mine(texture, dynamic_cast<FakeObject*>(texture), "SetTexture")) return D3DERR_INVALIDCALL;
  rebind(textures_[stage], texture);
  return D3D_OK;
}

// An empty stage is a success with a null texture, unlike GetDepthStencilSurface, which answers
// D3DERR_NOTFOUND. A non-null result carries a new reference that the caller has to release.
HRESULT FakeDevice::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  Lock lock(world_->mutex);
  if (texture == nullptr || stage >= kStages) return D3DERR_INVALIDCALL;
  *texture = textures_[stage];
  if (*texture != nullptr) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT FakeDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  Lock lock(world_->mutex);
  return world_->enter("SetTextureStageState", FakeArgs(stage, type, value)).value_or(D3D_OK);
}

HRESULT FakeDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  Lock lock(world_->mutex);
  return world_->enter("SetSamplerState", FakeArgs(sampler, type, value)).value_or(D3D_OK);
}

HRESULT FakeDevice::SetScissorRect(const RECT* rect) {
  Lock lock(world_->mutex);
  if (rect == nullptr) return D3DERR_INVALIDCALL;
  return world_->enter("SetScissorRect", FakeArgs(rect->left, rect->top, rect->right, rect->bottom))
      .value_or(D3D_OK);
}

// Binding a target also overwrites the viewport: a 256x128 surface sets it to 0, 0, 256, 128 with
// depth 0 to 1. A caller that wants another viewport has to set it after the target. Only index 0
// is accepted, and null is refused, so this call can't unbind the target.
HRESULT FakeDevice::SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) {
  Lock lock(world_->mutex);
  if (auto injected =
          world_->enter("SetRenderTarget", FakeArgs(index, FakeObjectName(renderTarget)))) {
    return *injected;
  }
  auto* fake = dynamic_cast<FakeSurface*>(renderTarget);
  if (index != 0 || renderTarget == nullptr) return D3DERR_INVALIDCALL;
  // Has to precede the usage test, which dereferences fake.
  if (!mine(renderTarget, fake, "SetRenderTarget")) return D3DERR_INVALIDCALL;
  if (!(fake->kind().usage & D3DUSAGE_RENDERTARGET)) {
    world_->violation("SetRenderTarget: a surface without D3DUSAGE_RENDERTARGET");
    return D3DERR_INVALIDCALL;
  }
  rebind(renderTarget_, renderTarget);
  // A new target resets the viewport to the whole target.
  viewport_ = D3DVIEWPORT9{0, 0, fake->level().width(), fake->level().height(), 0.0f, 1.0f};
  return D3D_OK;
}

// One code covers every refusal here: a null pointer, an index other than 0 and no bound target
// all give D3DERR_NOTFOUND.
HRESULT FakeDevice::GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) {
  Lock lock(world_->mutex);
  if (renderTarget == nullptr || index != 0 || renderTarget_ == nullptr) {
    return D3DERR_NOTFOUND;
  }
  renderTarget_->AddRef();
  *renderTarget = renderTarget_;
  return D3D_OK;
}

HRESULT FakeDevice::SetDepthStencilSurface(IDirect3DSurface9* depthStencil) {
  Lock lock(world_->mutex);
  if (auto injected =
          world_->enter("SetDepthStencilSurface", FakeArgs(FakeObjectName(depthStencil)))) {
    return *injected;
  }
  if (!mine(depthStencil, dynamic_cast<FakeObject*>(depthStencil), "SetDepthStencilSurface")) {
    return D3DERR_INVALIDCALL;
  }
  rebind(depthStencil_, depthStencil);
  return D3D_OK;
}

HRESULT FakeDevice::GetDepthStencilSurface(IDirect3DSurface9** depthStencil) {
  Lock lock(world_->mutex);
  if (depthStencil == nullptr) return D3DERR_INVALIDCALL;
  if (depthStencil_ == nullptr) return D3DERR_NOTFOUND;
  depthStencil_->AddRef();
  *depthStencil = depthStencil_;
  return D3D_OK;
}

HRESULT FakeDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  Lock lock(world_->mutex);
  if (auto injected =
          world_->enter("SetVertexDeclaration", FakeArgs(FakeObjectName(declaration)))) {
    return *injected;
  }
  if (!mine(declaration, dynamic_cast<FakeObject*>(declaration), "SetVertexDeclaration")) {
    return D3DERR_INVALIDCALL;
  }
  rebind(declaration_, declaration);
  return D3D_OK;
}

// Buffer, offset and stride are written together after all the checks, so a refused call leaves
// the stream's earlier three values matched.
HRESULT FakeDevice::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData,
                                    UINT offsetInBytes, UINT stride) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter(
          "SetStreamSource",
          FakeArgs(streamNumber, FakeObjectName(streamData), offsetInBytes, stride))) {
    return *injected;
  }
  if (streamNumber >= kStreams) return D3DERR_INVALIDCALL;
  if (!mine(streamData, dynamic_cast<FakeObject*>(streamData), "SetStreamSource")) {
    return D3DERR_INVALIDCALL;
  }
  rebind(streams_[streamNumber].buffer, streamData);
  streams_[streamNumber].offset = offsetInBytes;
  streams_[streamNumber].stride = stride;
  return D3D_OK;
}

HRESULT FakeDevice::SetIndices(IDirect3DIndexBuffer9* indexData) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("SetIndices", FakeArgs(FakeObjectName(indexData)))) {
    return *injected;
  }
  if (!mine(indexData, dynamic_cast<FakeObject*>(indexData), "SetIndices")) {
    return D3DERR_INVALIDCALL;
  }
  rebind(indices_, indexData);
  return D3D_OK;
}

// The vertex and pixel shaders are bound apart, so setting one leaves the other in place.
HRESULT FakeDevice::SetVertexShader(IDirect3DVertexShader9* shader) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("SetVertexShader", FakeArgs(FakeObjectName(shader)))) {
    return *injected;
  }
  if (!mine(shader, dynamic_cast<FakeObject*>(shader), "SetVertexShader")) {
    return D3DERR_INVALIDCALL;
  }
  rebind(vertexShader_, shader);
  return D3D_OK;
}

HRESULT FakeDevice::SetPixelShader(IDirect3DPixelShader9* shader) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("SetPixelShader", FakeArgs(FakeObjectName(shader)))) {
    return *injected;
  }
  if (!mine(shader, dynamic_cast<FakeObject*>(shader), "SetPixelShader")) {
    return D3DERR_INVALIDCALL;
  }
  rebind(pixelShader_, shader);
  return D3D_OK;
}

namespace {

// Starts each value with a comma so the text can follow straight after FakeArgs(startRegister,
// count): values a and b give ", a, b". Null data gives an empty text, which lets the constant
// setters log a null call before they refuse it.
template <typename T>
std::string valuesText(const T* data, UINT count) {
  std::string text;
  for (UINT i = 0; data != nullptr && i < count; ++i) {
    text += ", ";
    AppendFakeArgument(text, data[i]);
  }
  return text;
}

}  // namespace

// Constant setters log the first register, the count and every value.
#define ORVIX_FAKE_CONSTANT_SETTER(Name, Type, PerRegister, Registers)                          \
  HRESULT FakeDevice::Name(UINT startRegister, const Type* data, UINT count) {                  \
    Lock lock(world_->mutex);                                                                   \
    if (auto injected = world_->enter(                                                          \
            #Name, FakeArgs(startRegister, count) + valuesText(data, count * (PerRegister)))) { \
      return *injected;                                                                         \
    }                                                                                           \
    if (data == nullptr || uint64_t{startRegister} + count > (Registers)) {                     \
      world_->violation(std::string(#Name) + ": registers past the last one");                  \
      return D3DERR_INVALIDCALL;                                                                \
    }                                                                                           \
    return D3D_OK;                                                                              \
  }

// The third argument is the number of values per register, 4 for float and int and 1 for BOOL; the
// last is the register limit. With a limit of 224, start 220 with count 4 passes, while count 5 is
// refused as a violation, and so is null data. The values are read for the log before the limit is
// tested, so non-null data must hold all of them even in a call that is refused. They aren't
// stored.
ORVIX_FAKE_CONSTANT_SETTER(SetVertexShaderConstantF, float, 4, caps_.MaxVertexShaderConst)
ORVIX_FAKE_CONSTANT_SETTER(SetVertexShaderConstantI, int, 4, 16)
ORVIX_FAKE_CONSTANT_SETTER(SetVertexShaderConstantB, BOOL, 1, 16)
ORVIX_FAKE_CONSTANT_SETTER(SetPixelShaderConstantF, float, 4, 224)
ORVIX_FAKE_CONSTANT_SETTER(SetPixelShaderConstantI, int, 4, 16)
ORVIX_FAKE_CONSTANT_SETTER(SetPixelShaderConstantB, BOOL, 1, 16)
#undef ORVIX_FAKE_CONSTANT_SETTER

}  // namespace orvix::test::d3d9
