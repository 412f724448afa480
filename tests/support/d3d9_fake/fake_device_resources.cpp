// Resources the fake device makes.
#include "support/d3d9_fake/fake_device.h"

namespace orvix::test::d3d9 {
namespace {

// A shader's byte code ends with the end token; longer code is refused.
constexpr DWORD kShaderEndToken = 0x0000FFFF;
// The scan in shaderTokens covers at most 65,536 tokens, the end token included, so code with no
// end token can't keep it reading without limit.
constexpr size_t kMaxShaderTokens = 1 << 16;
// Declarations longer than this are refused.
constexpr size_t kMaxDeclarationElements = 64;

bool validTextureFormat(D3DFORMAT format) { return FakeFormatSizeOf(format).unitBytes != 0; }

// The level count a texture gets: 0 is the full chain; a texture that
// makes its own mipmaps keeps the full chain behind one visible level.
uint32_t levelsFor(UINT levels, DWORD usage, uint32_t width, uint32_t height) {
  // For 256x64 the full chain has 9 levels, so a request for 0 gives 9 and a request for 3 gives
  // 3. A request for 12 comes back as 12: the count isn't clamped here, and the callers refuse it
  // against the full chain.
  const uint32_t full = FakeFullChainLength(width, height);
  if (levels == 0 || (usage & D3DUSAGE_AUTOGENMIPMAP)) return full;
  return levels;
}

}  // namespace

// Takes the world's lock, passes the call to enter, returns an injected result if there is one,
// and only then checks the arguments and makes the object. Because enter comes before the checks,
// it sees refused calls too. On every failure path *texture is left unwritten.
HRESULT FakeDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                  void* sharedHandle) {
  Lock lock(world_->mutex);
  if (auto injected =
          world_->enter("CreateTexture", FakeArgs(width, height, levels, usage, format, pool))) {
    return *injected;
  }
  if (texture == nullptr || width == 0 || height == 0 || !validTextureFormat(format) ||
      width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight) {
    return D3DERR_INVALIDCALL;
  }
  // Render targets and depth textures have to live in the default pool. Breaking that is reported
  // as a violation besides failing the call, while the other refusals here only return an error
  // code.
  if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && pool != D3DPOOL_DEFAULT) {
    world_->violation("CreateTexture: a render target outside the default pool");
    return D3DERR_INVALIDCALL;
  }
  if ((usage & D3DUSAGE_AUTOGENMIPMAP) && levels > 1) return D3DERR_INVALIDCALL;
  const uint32_t count = levelsFor(levels, usage, width, height);
  // Only an explicit count can fail here: 10 levels for a 256x256 texture is refused because its
  // chain has 9.
  if (count > FakeFullChainLength(width, height)) return D3DERR_INVALIDCALL;
  *texture = new FakeTexture(world_, this, format, width, height, count, {usage, pool});
  return D3D_OK;
}

// Works as CreateTexture does, with one edge length standing for both width and height, so the cap
// tested is MaxTextureWidth. An edge of 64 gives a full chain of 7 levels.
HRESULT FakeDevice::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DCubeTexture9** cubeTexture,
                                      void* sharedHandle) {
  Lock lock(world_->mutex);
  if (auto injected =
          world_->enter("CreateCubeTexture", FakeArgs(edgeLength, levels, usage, format, pool))) {
    return *injected;
  }
  if (cubeTexture == nullptr || edgeLength == 0 || !validTextureFormat(format) ||
      edgeLength > caps_.MaxTextureWidth) {
    return D3DERR_INVALIDCALL;
  }
  if ((usage & D3DUSAGE_AUTOGENMIPMAP) && levels > 1) return D3DERR_INVALIDCALL;
  const uint32_t count = levelsFor(levels, usage, edgeLength, edgeLength);
  if (count > FakeFullChainLength(edgeLength, edgeLength)) return D3DERR_INVALIDCALL;
  *cubeTexture = new FakeCubeTexture(world_, this, format, edgeLength, count, {usage, pool});
  return D3D_OK;
}

HRESULT FakeDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** vertexBuffer, void* sharedHandle) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("CreateVertexBuffer", FakeArgs(length, usage, fvf, pool))) {
    return *injected;
  }
  if (vertexBuffer == nullptr || length == 0) return D3DERR_INVALIDCALL;
  *vertexBuffer = new FakeVertexBuffer(world_, this, length, usage, fvf, pool);
  return D3D_OK;
}

// The format must be one of the two index types, as it fixes the index size: 2 bytes for
// D3DFMT_INDEX16 and 4 for D3DFMT_INDEX32.
HRESULT FakeDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** indexBuffer, void* sharedHandle) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("CreateIndexBuffer", FakeArgs(length, usage, format, pool))) {
    return *injected;
  }
  if (indexBuffer == nullptr || length == 0 ||
      (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
    return D3DERR_INVALIDCALL;
  }
  *indexBuffer = new FakeIndexBuffer(world_, this, length, usage, format, pool);
  return D3D_OK;
}

// The surface gets a single level of its own and is tagged with depth-stencil usage in the default
// pool, since the call has no parameter for either.
HRESULT FakeDevice::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample,
                                              DWORD multisampleQuality, BOOL discard,
                                              IDirect3DSurface9** surface, void* sharedHandle) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("CreateDepthStencilSurface",
                                    FakeArgs(width, height, format, multiSample))) {
    return *injected;
  }
  if (surface == nullptr || width == 0 || height == 0 || !validTextureFormat(format)) {
    return D3DERR_INVALIDCALL;
  }
  *surface = new FakeSurface(world_, this, std::make_shared<FakeLevel>(format, width, height),
                             {D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT}, nullptr, false);
  return D3D_OK;
}

// The usage is fixed at 0, so a surface made here fails the D3DUSAGE_RENDERTARGET test in
// SetRenderTarget; the pool is the caller's choice.
HRESULT FakeDevice::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                                D3DPOOL pool, IDirect3DSurface9** surface,
                                                void* sharedHandle) {
  Lock lock(world_->mutex);
  if (auto injected =
          world_->enter("CreateOffscreenPlainSurface", FakeArgs(width, height, format, pool))) {
    return *injected;
  }
  if (surface == nullptr || width == 0 || height == 0 || !validTextureFormat(format)) {
    return D3DERR_INVALIDCALL;
  }
  *surface = new FakeSurface(world_, this, std::make_shared<FakeLevel>(format, width, height),
                             {0, pool}, nullptr, false);
  return D3D_OK;
}

// The type is tested before the result pointer, so an unsupported type gives D3DERR_NOTAVAILABLE
// whether or not query is null.
HRESULT FakeDevice::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("CreateQuery", FakeArgs(type))) return *injected;
  if (type != D3DQUERYTYPE_OCCLUSION && type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
  // A null result asks only whether the type is supported.
  if (query != nullptr) *query = new FakeQuery(world_, this, type);
  return D3D_OK;
}

// The elements are read before enter because their text is the argument passed to it. The end
// marker must be among the first 64 entries, so at most 63 real elements are accepted, and it
// isn't copied into the list. Null elements skip the loop and leave ended false, which refuses the
// call.
HRESULT FakeDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) {
  Lock lock(world_->mutex);
  std::vector<D3DVERTEXELEMENT9> list;
  std::string text;
  bool ended = false;
  for (size_t i = 0; elements != nullptr && i < kMaxDeclarationElements; ++i) {
    if (IsD3DDeclEnd(elements[i])) {
      ended = true;
      break;
    }
    list.push_back(elements[i]);
    const auto& e = elements[i];
    text += (text.empty() ? "" : " ") + FakeArgs(e.Stream, e.Offset, e.Type, e.Usage, e.UsageIndex);
  }
  if (auto injected = world_->enter("CreateVertexDeclaration", text)) return *injected;
  if (declaration == nullptr || !ended) return D3DERR_INVALIDCALL;
  *declaration = new FakeVertexDeclaration(world_, this, std::move(list));
  return D3D_OK;
}

namespace {

// Copies the code up to and including the end token, so an accepted shader has at least one token.
// An empty result therefore means refusal: function was null, or no end token came within the
// limit.
std::vector<DWORD> shaderTokens(const DWORD* function) {
  std::vector<DWORD> tokens;
  for (size_t i = 0; function != nullptr && i < kMaxShaderTokens; ++i) {
    tokens.push_back(function[i]);
    if (function[i] == kShaderEndToken) return tokens;
  }
  return {};
}

}  // namespace

// The token count is all that enter gets of the byte code: one token followed by the end token is
// passed as 2, and null or unended code as 0.
HRESULT FakeDevice::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
  Lock lock(world_->mutex);
  std::vector<DWORD> tokens = shaderTokens(function);
  if (auto injected = world_->enter("CreateVertexShader", FakeArgs(tokens.size()))) {
    return *injected;
  }
  if (shader == nullptr || tokens.empty()) return D3DERR_INVALIDCALL;
  *shader = new FakeShader<IDirect3DVertexShader9>(world_, this, "VertexShader", std::move(tokens));
  return D3D_OK;
}

HRESULT FakeDevice::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) {
  Lock lock(world_->mutex);
  std::vector<DWORD> tokens = shaderTokens(function);
  if (auto injected = world_->enter("CreatePixelShader", FakeArgs(tokens.size()))) {
    return *injected;
  }
  if (shader == nullptr || tokens.empty()) return D3DERR_INVALIDCALL;
  *shader = new FakeShader<IDirect3DPixelShader9>(world_, this, "PixelShader", std::move(tokens));
  return D3D_OK;
}

}  // namespace orvix::test::d3d9
