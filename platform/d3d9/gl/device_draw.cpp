// Streams, indices, programs and the two draw calls, with the range checks
// that keep every draw inside its buffers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "device.h"
#include "gl_api.h"
#include "layer_log.h"
#include "range_checks.h"

namespace platform::d3d9::gl {
namespace {

// Direct3D's pixel centres lie at whole coordinates, GL's half a pixel
// further: the geometry moves half a pixel right and down (clip y points
// up) to land where Direct3D puts it, in clip units per w. GL's rule for an
// edge through a pixel centre then takes the left edge and, with the
// upper-left origin, the bottom one; Direct3D takes the left and the top.
// So the shift down stops 1/128 of a pixel short: an edge through a centre
// lies just above it, and a top edge takes the centre while a bottom edge
// leaves it. Rasterisers snap to at least 1/256 of a pixel, so the
// difference survives the snap.
std::array<float, 4> PixelCentreOffset(const D3DVIEWPORT9& viewport) {
  // Clip space spans two units across the viewport, so one pixel is 2 / width and half a pixel 1 /
  // width. For a viewport of 200 x 100 the shift right is 1 / 200 = 0.005, and the shift down is
  // 63/64 of 1 / 100, about 0.00984 instead of 0.01. Both sizes must be nonzero: SetViewport
  // refuses a viewport with a zero side, which keeps these divisions finite.
  const float height = static_cast<float>(viewport.Height);
  return {1.0f / static_cast<float>(viewport.Width), -(1.0f - 1.0f / 64) / height, 0, 0};
}

// Render and stage states keep their floats as raw bit patterns in a DWORD. Copying the bytes
// recovers the value: 0x3F800000 gives 1.0f, where a numeric cast would give 1065353216.
float bitsFloat(DWORD bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Row-vector product a * b, as Direct3D multiplies its matrices.
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Row i of a meets column j of b. With row vectors the left matrix acts first, so
      // multiply(world, view) applies world and then view; swapping the arguments gives another
      // transform.
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

// The inverse transpose of the upper 3 x 3, for normals; the result as a
// 4 x 4 for upload.
D3DMATRIX normalMatrix(const D3DMATRIX& m) {
  // The nine elements are named row by row, so i here is element _33 and not an index. The fourth
  // row and column are not read, which keeps the translation away from normals.
  const float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31,
              h = m._32, i = m._33;
  // The determinant, expanded along the first row; the cofactors below are divided by it.
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // A matrix that flattens space has no inverse. Its scale becomes 0, so the normals come out as
  // zero vectors and not as infinities or NaNs. For a uniform scale of 2, det is 8, s is 1/8 and
  // each diagonal element becomes 4 / 8 = 0.5.
  const float s = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
  D3DMATRIX r{};
  // Inverse (row-major), then transposed.
  const float inv[3][3] = {{(e * i - f * h) * s, (c * h - b * i) * s, (b * f - c * e) * s},
                           {(f * g - d * i) * s, (a * i - c * g) * s, (c * d - a * f) * s},
                           {(d * h - e * g) * s, (b * g - a * h) * s, (a * e - b * d) * s}};
  // Reading inv with the indices swapped makes the transpose. Under a nonuniform scale this keeps
  // a normal perpendicular to its surface, which the plain matrix would not.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) r.m[row][column] = inv[column][row];
  r._44 = 1;
  return r;
}

// A row-vector point times a matrix.
void transformPoint(const D3DMATRIX& m, const D3DVECTOR& v, float w, float out[4]) {
  // Row 3 of the matrix holds the translation and counts w times: w = 1 moves a position, w = 0
  // leaves a direction only turned and scaled. All four components are written, so out needs room
  // for four floats.
  for (int j = 0; j < 4; ++j)
    out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + w * m.m[3][j];
}

// The vertex count of a draw, or 0 where it does not fit a UINT: 1,500,000,000 triangles of a list
// need 4,500,000,000 vertices, past 4,294,967,295. The draw calls read 0 together with a nonzero
// primitive count as a refusal, so the two cases must stay distinguishable there.
UINT verticesOf(D3DPRIMITIVETYPE type, UINT primitives) {
  const uint64_t count = VerticesOfPrimitives(type, primitives);
  return count > UINT32_MAX ? 0 : static_cast<UINT>(count);
}

// Triangle lists take the default branch, as does a value outside the enumeration.
GLenum modeOf(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// How GL reads one vertex element, and how much of the vertex it covers. bindVertexInput uses
// bytes for its range check and the other three fields for the attribute setup.
struct AttributeFormat {
  // The number of components, or GL_BGRA, which GL accepts in this place to swap red and blue
  // while fetching. It is therefore not usable as a plain count.
  GLint size;
  GLenum type;
  // GL_TRUE maps the integer range to 0..1, or to -1..1 for signed types; GL_FALSE hands the
  // shader the integer converted to a float, so a byte of 255 arrives as 255.0.
  GLboolean normalized;
  // The element's size in the vertex. GL is never given it; it must agree with size and type, or
  // the range check would measure other bytes than GL fetches.
  unsigned bytes;
};

// Direct3D's element types as GL attribute formats. A new type needs its byte size here as well as
// its GL format, since the range check relies on it. GL allows GL_BGRA only with normalized set,
// which is also what a colour in 0..1 wants.
AttributeFormat attributeFormat(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE, 4};
    case D3DDECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE, 8};
    case D3DDECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE, 12};
    case D3DDECLTYPE_FLOAT4: return {4, GL_FLOAT, GL_FALSE, 16};
    // D3DCOLOR is 0xAARRGGBB: bytes B, G, R, A in memory.
    case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case D3DDECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE, 4};
    case D3DDECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE, 4};
    case D3DDECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE, 8};
    case D3DDECLTYPE_UBYTE4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case D3DDECLTYPE_SHORT2N: return {2, GL_SHORT, GL_TRUE, 4};
    case D3DDECLTYPE_SHORT4N: return {4, GL_SHORT, GL_TRUE, 8};
    case D3DDECLTYPE_USHORT2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE, 4};
    case D3DDECLTYPE_USHORT4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE, 8};
    // GL takes its packed 2_10_10_10 types only as four components (or GL_BGRA), hence size 4 for
    // a type that names three.
    case D3DDECLTYPE_UDEC3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE, 4};
    case D3DDECLTYPE_DEC3N: return {4, GL_INT_2_10_10_10_REV, GL_TRUE, 4};
    // Half floats take two bytes each, so two of them fill 4 bytes and four fill 8.
    case D3DDECLTYPE_FLOAT16_2: return {2, GL_HALF_FLOAT, GL_FALSE, 4};
    case D3DDECLTYPE_FLOAT16_4: return {4, GL_HALF_FLOAT, GL_FALSE, 8};
    default: return {0, 0, GL_FALSE, 0};
  }
}

void colourOf(const D3DCOLORVALUE& c, float out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Splits a packed 0xAARRGGBB colour into floats in the order R, G, B, A that the uniforms take.
// 0x80FF4000 gives 1.0, 64/255 = 0.251, 0.0 and 128/255 = 0.502.
void unpackColour(DWORD c, float out[4]) {
  out[0] = ((c >> 16) & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

}  // namespace

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Ownership is checked before the downcast below, which is valid only for an object of this
  // layer's own class. Null passes and clears the declaration; a later draw is then refused by
  // prepareDraw.
  if (declaration != nullptr && !owns(declaration)) {
    LogLine(
        "[IDirect3DDevice9::SetVertexDeclaration] a declaration of another or a released "
        "device");
    return D3DERR_INVALIDCALL;
  }
  auto* next = static_cast<VertexDeclaration*>(declaration);
  if (next == declaration_) return D3D_OK;
  // The device holds one reference to the declaration it uses, so the application may release its
  // own at once. The early return above keeps the count unchanged when the same declaration is set
  // again.
  if (next != nullptr) next->AddRef();
  if (declaration_ != nullptr) declaration_->Release();
  declaration_ = next;
  // The attribute layout comes from the declaration, and so do parts of the fixed-function key,
  // such as whether there are normals or colours. Both have to be worked out anew.
  dirty_ |= kDirtyVertexInput | kDirtyProgram;
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData,
                                UINT offsetInBytes, UINT stride) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (streamNumber >= streams_.size()) return D3DERR_INVALIDCALL;
  if (streamData != nullptr && !owns(streamData)) {
    LogLine("[IDirect3DDevice9::SetStreamSource] a buffer of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  auto* buffer = static_cast<VertexBuffer*>(streamData);
  Stream& stream = streams_[streamNumber];
  // Setting the same buffer with another offset or stride leaves its reference count alone; the
  // device keeps one reference for each stream that uses the buffer.
  if (buffer != stream.buffer) {
    if (buffer != nullptr) buffer->AddRef();
    if (stream.buffer != nullptr) stream.buffer->Release();
  }
  // Offset and stride are stored unchecked. The check against the buffer's length waits for the
  // draw, where the vertices to be read are known. A null buffer empties the stream.
  stream = {buffer, offsetInBytes, stride};
  dirty_ |= kDirtyVertexInput;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indexData) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (indexData != nullptr && !owns(indexData)) {
    LogLine("[IDirect3DDevice9::SetIndices] a buffer of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  auto* buffer = static_cast<IndexBuffer*>(indexData);
  if (buffer == indices_) return D3D_OK;
  if (buffer != nullptr) buffer->AddRef();
  if (indices_ != nullptr) indices_->Release();
  // No dirty bit is set: DrawIndexedPrimitive reads this member and binds the buffer at each
  // indexed draw.
  indices_ = buffer;
  return D3D_OK;
}

// Selects the vertex program; null hands the vertex half back to the fixed function. Nothing is
// sent to GL here, so the call needs no current context: bindProgram picks up the change at the
// next draw.
HRESULT Device::SetVertexShader(IDirect3DVertexShader9* shader) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (shader != nullptr && !owns(shader)) {
    LogLine("[IDirect3DDevice9::SetVertexShader] a shader of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  auto* next = static_cast<VertexShader*>(shader);
  if (next == vertexShader_) return D3D_OK;
  if (next != nullptr) next->AddRef();
  if (vertexShader_ != nullptr) vertexShader_->Release();
  vertexShader_ = next;
  // Uniform values belong to a program object in GL, so a newly chosen program has not seen the
  // registers written while another one was set. Marking the constants has them sent to it.
  dirty_ |= kDirtyProgram | kDirtyVertexConstants;
  return D3D_OK;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* shader) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (shader != nullptr && !owns(shader)) {
    LogLine("[IDirect3DDevice9::SetPixelShader] a shader of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  auto* next = static_cast<PixelShader*>(shader);
  if (next == pixelShader_) return D3D_OK;
  if (next != nullptr) next->AddRef();
  if (pixelShader_ != nullptr) pixelShader_->Release();
  pixelShader_ = next;
  // The pixel half has its own constant bit, so a change of pixel shader does not by itself have
  // the vertex registers uploaded again.
  dirty_ |= kDirtyProgram | kDirtyPixelConstants;
  return D3D_OK;
}

namespace {

// Copies count registers of width values each into the file from start;
// false for a range past the file.
template <class T, class Source, size_t N>
bool setRegisters(std::array<T, N>& file, UINT start, const Source* data, UINT count, UINT width,
                  const char* call) {
  // The sum is made in 64 bits, so a start near the top of UINT cannot wrap round and pass. N /
  // width is the number of registers: in a file of 256, start 250 with count 6 ends exactly at the
  // limit and passes, while count 7 is refused before anything is copied.
  if (data == nullptr || static_cast<uint64_t>(start) + count > N / width) {
    LogLine("[IDirect3DDevice9::%s] registers %u to %u outside the %zu there are", call, start,
            start + count, N / width);
    return false;
  }
  // The product is formed as size_t for the same reason. A count of 0 copies nothing and still
  // succeeds, provided data is not null.
  for (size_t i = 0; i < static_cast<size_t>(count) * width; ++i)
    file[start * width + i] = static_cast<T>(data[i]);
  return true;
}

}  // namespace

// Keeps the registers in the device's copy and marks them; bindProgram uploads them at the next
// draw. Many calls between two draws thus cost one upload, and the values survive a change of
// shader.
HRESULT Device::SetVertexShaderConstantF(UINT start, const float* data, UINT count) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!setRegisters(vertexFloats_, start, data, count, 4, "SetVertexShaderConstantF"))
    return D3DERR_INVALIDCALL;
  dirty_ |= kDirtyVertexConstants;
  return D3D_OK;
}
HRESULT Device::SetVertexShaderConstantI(UINT start, const int* data, UINT count) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!setRegisters(vertexInts_, start, data, count, 4, "SetVertexShaderConstantI"))
    return D3DERR_INVALIDCALL;
  dirty_ |= kDirtyVertexConstants;
  return D3D_OK;
}
HRESULT Device::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // A boolean register is a single value, so the width is 1 here and 4 for the float and integer
  // registers.
  if (!setRegisters(vertexBools_, start, data, count, 1, "SetVertexShaderConstantB"))
    return D3DERR_INVALIDCALL;
  dirty_ |= kDirtyVertexConstants;
  return D3D_OK;
}
// The pixel registers live in arrays of their own and mark only the pixel bit; writing register 0
// here leaves the vertex shader's register 0 as it was.
HRESULT Device::SetPixelShaderConstantF(UINT start, const float* data, UINT count) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!setRegisters(pixelFloats_, start, data, count, 4, "SetPixelShaderConstantF"))
    return D3DERR_INVALIDCALL;
  dirty_ |= kDirtyPixelConstants;
  return D3D_OK;
}
HRESULT Device::SetPixelShaderConstantI(UINT start, const int* data, UINT count) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!setRegisters(pixelInts_, start, data, count, 4, "SetPixelShaderConstantI"))
    return D3DERR_INVALIDCALL;
  dirty_ |= kDirtyPixelConstants;
  return D3D_OK;
}
HRESULT Device::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!setRegisters(pixelBools_, start, data, count, 1, "SetPixelShaderConstantB"))
    return D3DERR_INVALIDCALL;
  dirty_ |= kDirtyPixelConstants;
  return D3D_OK;
}

// Sends the whole register files of one stage to its program. That stage must have a shader set,
// as its pointer is followed unchecked; bindProgram tests this first. ProgramUniform writes to the
// named program, so it need not be bound.
void Device::uploadShaderRegisters(bool vertex) {
  const GLApi& gl = Gl();
  const ShaderProgram& p = vertex ? vertexShader_->program() : pixelShader_->program();
  // A negative location means the program has no such uniform, and the upload is skipped. The
  // counts passed below are registers and not floats: 256 vertex registers are 1024 floats.
  if (p.floats >= 0) {
    if (vertex)
      gl.ProgramUniform4fv(p.program, p.floats, 256, vertexFloats_.data());
    else
      gl.ProgramUniform4fv(p.program, p.floats, 224, pixelFloats_.data());
  }
  if (p.ints >= 0)
    gl.ProgramUniform4iv(p.program, p.ints, 16, vertex ? vertexInts_.data() : pixelInts_.data());
  if (p.bools >= 0)
    gl.ProgramUniform1iv(p.program, p.bools, 16, vertex ? vertexBools_.data() : pixelBools_.data());
  // The half-pixel shift depends on the viewport but travels with the vertex constants, which is
  // why SetViewport marks those too.
  if (vertex && p.viewportOffset >= 0) {
    const std::array<float, 4> offset = PixelCentreOffset(viewport_);
    gl.ProgramUniform4fv(p.program, p.viewportOffset, 1, offset.data());
  }
}

// A program's clip distances cut on some drivers whether or not their planes
// are enabled (Mesa's software rasterizers among them): a disabled plane
// goes as 0, whose distance is never negative.
void Device::uploadShaderClipPlanes() {
  // As for the registers, a vertex shader must be set. The planes go up with the kDirtyTransforms
  // group, which both SetClipPlane and a change of D3DRS_CLIPPLANEENABLE mark.
  const ShaderProgram& p = vertexShader_->program();
  if (p.clipPlanes < 0) return;
  std::array<float, 32> planes{};
  const DWORD enabled = renderStates_[D3DRS_CLIPPLANEENABLE];
  // Four floats make a plane, so i / 4 is the plane's number: with the enable mask 0b10 only
  // floats 4 to 7 are copied, and the other 28 stay 0.
  for (size_t i = 0; i < planes.size(); ++i)
    if (enabled & (1u << (i / 4))) planes[i] = clipPlanes_[i];
  Gl().ProgramUniform4fv(p.program, p.clipPlanes, 8, planes.data());
}

// Collects what decides the text of a fixed-function program; mere values go up as uniforms. A
// state read here must mark kDirtyProgram in its setter, or bindProgram would keep the old
// program. The declaration must be set, which prepareDraw has checked.
FixedFunctionKey Device::fixedFunctionKey() const {
  FixedFunctionKey key;
  const auto& rs = renderStates_;
  const VertexDeclaration* d = declaration_;
  key.pretransformed = d->pretransformed();
  key.color0 = d->has(D3DDECLUSAGE_COLOR, 0);
  key.color1 = d->has(D3DDECLUSAGE_COLOR, 1);
  key.normal = d->has(D3DDECLUSAGE_NORMAL, 0);
  // Pretransformed vertices are already in screen space, so they are not lit, whatever the render
  // state says.
  key.lighting = rs[D3DRS_LIGHTING] != 0 && !key.pretransformed;
  key.specular = rs[D3DRS_SPECULARENABLE] != 0;
  key.flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  if (key.lighting) {
    key.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    key.normalize = rs[D3DRS_NORMALIZENORMALS] != 0;
    // With COLORVERTEX off each source becomes 0, which is D3DMCS_MATERIAL: the vertex colours are
    // then ignored and the material's are used.
    const bool colourVertex = rs[D3DRS_COLORVERTEX] != 0;
    key.diffuseSource = colourVertex ? static_cast<uint8_t>(rs[D3DRS_DIFFUSEMATERIALSOURCE]) : 0;
    key.specularSource = colourVertex ? static_cast<uint8_t>(rs[D3DRS_SPECULARMATERIALSOURCE]) : 0;
    key.ambientSource = colourVertex ? static_cast<uint8_t>(rs[D3DRS_AMBIENTMATERIALSOURCE]) : 0;
    key.emissiveSource = colourVertex ? static_cast<uint8_t>(rs[D3DRS_EMISSIVEMATERIALSOURCE]) : 0;
    // Only the type of an enabled light enters the key, and 0 stands for a disabled one. Moving or
    // recolouring a light keeps the program; switching it on or changing its type selects another.
    for (size_t i = 0; i < lights_.size(); ++i)
      key.lightTypes[i] = lightEnabled_[i] ? static_cast<uint8_t>(lights_[i].Type) : 0;
  } else {
    key.diffuseSource = key.specularSource = 0;
  }
  for (const D3DVERTEXELEMENT9& element : d->elements()) {
    // Only texture coordinate sets 0 to 5 are recorded; the mask gets one bit for each, so sets 0
    // and 2 give 0b101.
    if (element.Usage != D3DDECLUSAGE_TEXCOORD || element.UsageIndex >= 6) continue;
    key.texcoordSets |= static_cast<uint8_t>(1u << element.UsageIndex);
    // FLOAT1 to FLOAT4 are the values 0 to 3, so the type plus one is the number of components:
    // FLOAT3 is 2 and gives 3. The other types count as two components.
    key.texcoordSizes[element.UsageIndex] =
        element.Type <= D3DDECLTYPE_FLOAT4 ? static_cast<uint8_t>(element.Type + 1) : 2;
  }
  key.fogAttribute = d->has(D3DDECLUSAGE_FOG, 0);
  if (!key.pretransformed) key.clipPlanes = static_cast<uint8_t>(rs[D3DRS_CLIPPLANEENABLE]);
  if (rs[D3DRS_FOGENABLE]) {
    // Table fog is tested first and so wins when both fog modes are set. Vertex fog needs
    // untransformed vertices; with pretransformed ones and no table mode, the vertices' own value
    // is used.
    if (rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE) {
      key.fogSource = 1;
      key.fogFormula = static_cast<uint8_t>(rs[D3DRS_FOGTABLEMODE]);
    } else if (rs[D3DRS_FOGVERTEXMODE] != D3DFOG_NONE && !key.pretransformed) {
      key.fogSource = 2;
      key.fogFormula = static_cast<uint8_t>(rs[D3DRS_FOGVERTEXMODE]);
      key.rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0;
    } else {
      key.fogSource = 3;  // the vertices' own fog value
    }
  }
  for (size_t stage = 0; stage < 8; ++stage) {
    const auto& s = stageStates_[stage];
    auto& k = key.stages[stage];
    k.colorOp = static_cast<uint8_t>(s[D3DTSS_COLOROP]);
    // The first disabled stage ends the chain, as in Direct3D. The stages after it keep the key's
    // initial values, so settings left over in them do not lead to further programs.
    if (k.colorOp == D3DTOP_DISABLE) break;
    k.colorArg[0] = static_cast<uint8_t>(s[D3DTSS_COLORARG0]);
    k.colorArg[1] = static_cast<uint8_t>(s[D3DTSS_COLORARG1]);
    k.colorArg[2] = static_cast<uint8_t>(s[D3DTSS_COLORARG2]);
    k.alphaOp = static_cast<uint8_t>(s[D3DTSS_ALPHAOP]);
    k.alphaArg[0] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG0]);
    k.alphaArg[1] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG1]);
    k.alphaArg[2] = static_cast<uint8_t>(s[D3DTSS_ALPHAARG2]);
    k.resultArg = static_cast<uint8_t>(s[D3DTSS_RESULTARG]);
    // TEXCOORDINDEX carries two values: the set in the low half and the generation mode in the
    // high half. 0x00020001 reads as set 1 with mode 2, camera-space position.
    k.texcoord = static_cast<uint8_t>(s[D3DTSS_TEXCOORDINDEX] & 7);
    k.texgen = static_cast<uint8_t>((s[D3DTSS_TEXCOORDINDEX] >> 16) & 7);
    // Direct3D defines the modes 0 to 4; a higher one counts as no generation.
    if (k.texgen > 4) k.texgen = 0;
    // The low byte is the component count and the projected flag lies above it: 0x103 gives a
    // count of 3 with projected set. Counts past 4 are cut to 4.
    k.transformCount =
        static_cast<uint8_t>(std::min<DWORD>(s[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF, 4));
    k.projected = (s[D3DTSS_TEXTURETRANSFORMFLAGS] & D3DTTFF_PROJECTED) != 0;
    const IDirect3DBaseTexture9* bound = textures_[stage];
    // 0 for no texture, 1 for a 2D one and 2 for a cube, since the sampler type is part of the
    // program. This is why SetTexture marks the program as well as the textures.
    k.texture = bound == nullptr ? 0 : StoreOf(textures_[stage])->cube() ? 2 : 1;
  }
  // A disabled alpha test is keyed as ALWAYS, so it shares its program with an enabled test that
  // always passes. The reference value is a uniform and stays out of the key.
  key.alphaFunc = rs[D3DRS_ALPHATESTENABLE] ? static_cast<uint8_t>(rs[D3DRS_ALPHAFUNC])
                                            : static_cast<uint8_t>(D3DCMP_ALWAYS);
  return key;
}

bool Device::bindProgram() {
  const GLApi& gl = Gl();
  // The fixed function stands in for a stage without a program.
  const bool fixedFunction = vertexShader_ == nullptr || pixelShader_ == nullptr;
  // The key is built only after a change that can affect it, or when there is no program yet. A
  // draw with unchanged state skips both the key and the lookup.
  if (fixedFunction && ((dirty_ & kDirtyProgram) || currentProgram_ == nullptr)) {
    const FixedFunctionKey key = fixedFunctionKey();
    auto found = programs_.find(key);
    if (found == programs_.end()) {
      auto program = std::make_unique<FixedFunctionProgram>();
      std::string error;
      // On failure nothing is stored and kDirtyProgram stays set, so the next draw tries again.
      // The caller drops the draw.
      if (!CompileFixedFunction(key, program.get(), &error)) {
        LogLine("[IDirect3DDevice9] fixed-function program refused: %s", error.c_str());
        return false;
      }
      ++programsMade_;
      found = programs_.emplace(key, std::move(program)).first;
    } else {
      ++programHits_;
    }
    // Another program holds its own uniform values, possibly from many draws ago, so they are all
    // sent again even if no transform has changed since.
    if (currentProgram_ != found->second.get()) dirty_ |= kDirtyTransforms;
    currentProgram_ = found->second.get();
  } else if (fixedFunction) {
    ++programHits_;
  }
  dirty_ &= ~kDirtyProgram;
  // Each half is chosen by itself: with a vertex shader and no pixel shader, the shader's program
  // is paired with the pixel half of the fixed-function one.
  const GLuint vertex =
      vertexShader_ != nullptr ? vertexShader_->program().program : currentProgram_->vertex;
  const GLuint pixel =
      pixelShader_ != nullptr ? pixelShader_->program().program : currentProgram_->pixel;
  // Stages are attached only when they change. The bits marked here are tested further down, so
  // these two blocks have to stay ahead of the uploads.
  if (vertex != boundVertex_) {
    gl.UseProgramStages(pipeline_, GL_VERTEX_SHADER_BIT, vertex);
    boundVertex_ = vertex;
    dirty_ |= kDirtyVertexConstants | kDirtyTransforms;
  }
  if (pixel != boundPixel_) {
    gl.UseProgramStages(pipeline_, GL_FRAGMENT_SHADER_BIT, pixel);
    boundPixel_ = pixel;
    dirty_ |= kDirtyPixelConstants | kDirtyTransforms;
  }
  // A program made current with UseProgram takes precedence over a bound pipeline, so it is
  // cleared for the pipeline to have effect.
  gl.UseProgram(0);
  gl.BindProgramPipeline(pipeline_);
  // User clip planes cut what the fixed function's vertex half draws (the
  // planes in world space) and what a vertex shader draws (the planes in
  // its clip space, each distance written by the translated program).
  const uint32_t clip = vertexShader_ != nullptr || currentProgram_ != nullptr
                            ? renderStates_[D3DRS_CLIPPLANEENABLE] & 0xFF
                            : 0;
  // Compares with what GL was last told and touches the eight switches only on a difference. Each
  // bit is one plane: a mask of 0x05 enables distances 0 and 2 and disables the rest.
  if (clip != enabledClipPlanes_) {
    for (GLenum plane = 0; plane < 8; ++plane) {
      if (clip & (1u << plane))
        glEnable(GL_CLIP_DISTANCE0 + plane);
      else
        glDisable(GL_CLIP_DISTANCE0 + plane);
    }
    enabledClipPlanes_ = clip;
  }
  // The fixed function's uniforms go up when either stage lacks a shader, as both of its halves
  // share one structure of locations. The transform bit also covers the shader's clip planes, so
  // it is cleared only after both uploads.
  if (fixedFunction && (dirty_ & kDirtyTransforms)) uploadFixedFunctionUniforms(*currentProgram_);
  if (vertexShader_ != nullptr && (dirty_ & kDirtyVertexConstants)) uploadShaderRegisters(true);
  if (vertexShader_ != nullptr && (dirty_ & kDirtyTransforms)) uploadShaderClipPlanes();
  if (pixelShader_ != nullptr && (dirty_ & kDirtyPixelConstants)) uploadShaderRegisters(false);
  dirty_ &= ~(kDirtyTransforms | kDirtyVertexConstants | kDirtyPixelConstants);
  return true;
}

// Sends each uniform the program has, whichever one changed: the kDirtyTransforms group stands for
// materials, lights, fog and stage constants as well as matrices. Vertex uniforms go to v and
// pixel uniforms to f, as the two halves are separate program objects.
void Device::uploadFixedFunctionUniforms(const FixedFunctionProgram& p) {
  const GLApi& gl = Gl();
  const GLuint v = p.vertex, f = p.pixel;
  const D3DMATRIX world = transform(D3DTS_WORLD);
  const D3DMATRIX view = transform(D3DTS_VIEW);
  const D3DMATRIX worldView = multiply(world, view);
  const D3DMATRIX all = multiply(worldView, transform(D3DTS_PROJECTION));
  // Direct3D's row-major matrices loaded as GL's column-major ones are
  // their transposes, so M * v in GLSL is Direct3D's v * M.
  if (p.worldViewProjection >= 0)
    gl.ProgramUniformMatrix4fv(v, p.worldViewProjection, 1, GL_FALSE, &all.m[0][0]);
  if (p.worldView >= 0) gl.ProgramUniformMatrix4fv(v, p.worldView, 1, GL_FALSE, &worldView.m[0][0]);
  // The inverse is worked out only for programs that use normals. It is taken from world times
  // view, since lighting happens in camera space.
  if (p.normalMatrix >= 0) {
    const D3DMATRIX normals = normalMatrix(worldView);
    gl.ProgramUniformMatrix4fv(v, p.normalMatrix, 1, GL_FALSE, &normals.m[0][0]);
  }
  const std::array<float, 4> offset = PixelCentreOffset(viewport_);
  if (p.viewportOffset >= 0) gl.ProgramUniform4fv(v, p.viewportOffset, 1, offset.data());
  const float rect[4] = {static_cast<float>(viewport_.X), static_cast<float>(viewport_.Y),
                         static_cast<float>(viewport_.Width), static_cast<float>(viewport_.Height)};
  if (p.viewportRect >= 0) gl.ProgramUniform4fv(v, p.viewportRect, 1, rect);
  if (p.pointSize >= 0)
    gl.ProgramUniform1f(v, p.pointSize, bitsFloat(renderStates_[D3DRS_POINTSIZE]));
  float colour[4];
  // A lit program: a material colour that the vertices give is not among
  // its uniforms, so any of them tells.
  const bool lit = p.materialDiffuse >= 0 || p.materialAmbient >= 0 || p.materialEmissive >= 0 ||
                   p.globalAmbient >= 0 || p.lightDiffuse >= 0;
  // Inside this block locations are not tested one by one: GL silently ignores an upload to
  // location -1, so a uniform the program lacks does no harm.
  if (lit) {
    colourOf(material_.Diffuse, colour);
    gl.ProgramUniform4fv(v, p.materialDiffuse, 1, colour);
    colourOf(material_.Ambient, colour);
    gl.ProgramUniform4fv(v, p.materialAmbient, 1, colour);
    colourOf(material_.Specular, colour);
    gl.ProgramUniform4fv(v, p.materialSpecular, 1, colour);
    colourOf(material_.Emissive, colour);
    gl.ProgramUniform4fv(v, p.materialEmissive, 1, colour);
    gl.ProgramUniform1f(v, p.materialPower, material_.Power);
    unpackColour(renderStates_[D3DRS_AMBIENT], colour);
    gl.ProgramUniform4fv(v, p.globalAmbient, 1, colour);
    // Eight lights of four floats fill 32. They start at zero, so components not written below,
    // such as the fourth of spot, are 0.
    float diffuse[32] = {}, specular[32] = {}, ambient[32] = {}, position[32] = {},
          direction[32] = {}, attenuation[32] = {}, spot[32] = {};
    for (size_t i = 0; i < lights_.size(); ++i) {
      // Disabled lights are sent too. Which of them count was settled when the key recorded their
      // types, so their slots must keep their places.
      const D3DLIGHT9& light = lights_[i];
      colourOf(light.Diffuse, diffuse + 4 * i);
      colourOf(light.Specular, specular + 4 * i);
      colourOf(light.Ambient, ambient + 4 * i);
      // Lights are given in world space and lit in camera space.
      transformPoint(view, light.Position, 1.0f, position + 4 * i);
      // With w = 0 the view's translation drops out and the direction is only turned.
      transformPoint(view, light.Direction, 0.0f, direction + 4 * i);
      attenuation[4 * i] = light.Attenuation0;
      attenuation[4 * i + 1] = light.Attenuation1;
      attenuation[4 * i + 2] = light.Attenuation2;
      attenuation[4 * i + 3] = light.Range;
      // Theta and Phi are the full angles of the inner and outer cone, so the half angle is
      // measured from the axis: 60 degrees gives cos 30 = 0.866. A cosine can be compared directly
      // with the dot product of two unit vectors.
      spot[4 * i] = std::cos(light.Theta / 2);
      spot[4 * i + 1] = std::cos(light.Phi / 2);
      spot[4 * i + 2] = light.Falloff;
    }
    gl.ProgramUniform4fv(v, p.lightDiffuse, 8, diffuse);
    gl.ProgramUniform4fv(v, p.lightSpecular, 8, specular);
    gl.ProgramUniform4fv(v, p.lightAmbient, 8, ambient);
    gl.ProgramUniform4fv(v, p.lightPosition, 8, position);
    gl.ProgramUniform4fv(v, p.lightDirection, 8, direction);
    gl.ProgramUniform4fv(v, p.lightAttenuation, 8, attenuation);
    gl.ProgramUniform4fv(v, p.lightSpot, 8, spot);
  }
  if (p.textureFactor >= 0) {
    unpackColour(renderStates_[D3DRS_TEXTUREFACTOR], colour);
    gl.ProgramUniform4fv(f, p.textureFactor, 1, colour);
  }
  if (p.stageConstant >= 0) {
    float constants[32];
    for (size_t i = 0; i < 8; ++i)
      unpackColour(stageStates_[i][D3DTSS_CONSTANT], constants + 4 * i);
    gl.ProgramUniform4fv(f, p.stageConstant, 8, constants);
  }
  // Only the low byte of the reference counts; 128 becomes 0.502, on the same 0..1 scale as the
  // alpha it is compared with.
  if (p.alphaRef >= 0)
    gl.ProgramUniform1f(f, p.alphaRef, (renderStates_[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
  if (p.bumpMatrices >= 0) {
    // Each stage takes one vector of four for its matrix and one for luminance, which uses two
    // components and leaves the other two at 0.
    float matrices[32] = {}, luminance[32] = {};
    for (size_t i = 0; i < 8; ++i) {
      const auto& stage = stageStates_[i];
      matrices[4 * i] = bitsFloat(stage[D3DTSS_BUMPENVMAT00]);
      matrices[4 * i + 1] = bitsFloat(stage[D3DTSS_BUMPENVMAT01]);
      matrices[4 * i + 2] = bitsFloat(stage[D3DTSS_BUMPENVMAT10]);
      matrices[4 * i + 3] = bitsFloat(stage[D3DTSS_BUMPENVMAT11]);
      luminance[4 * i] = bitsFloat(stage[D3DTSS_BUMPENVLSCALE]);
      luminance[4 * i + 1] = bitsFloat(stage[D3DTSS_BUMPENVLOFFSET]);
    }
    gl.ProgramUniform4fv(f, p.bumpMatrices, 8, matrices);
    gl.ProgramUniform4fv(f, p.bumpLuminance, 8, luminance);
  }
  if (p.textureMatrices >= 0) {
    float matrices[128];
    // Stages without a matrix of their own get the identity from transform(), so all 8 x 16 = 128
    // floats are filled.
    for (uint32_t i = 0; i < 8; ++i) {
      const D3DMATRIX m = transform(D3DTS_TEXTURE0 + i);
      std::memcpy(matrices + 16 * i, &m.m[0][0], sizeof m.m);
    }
    gl.ProgramUniformMatrix4fv(v, p.textureMatrices, 8, GL_FALSE, matrices);
  }
  if (p.world >= 0) gl.ProgramUniformMatrix4fv(v, p.world, 1, GL_FALSE, &world.m[0][0]);
  // The planes go up unmasked here, in contrast to the vertex shader path: the fixed-function key
  // already says which are enabled.
  if (p.clipPlanes >= 0) gl.ProgramUniform4fv(v, p.clipPlanes, 8, clipPlanes_.data());
  // Both halves take the same vector of start, end and density; the program has the location for
  // whichever half works the fog out.
  const float fog[4] = {bitsFloat(renderStates_[D3DRS_FOGSTART]),
                        bitsFloat(renderStates_[D3DRS_FOGEND]),
                        bitsFloat(renderStates_[D3DRS_FOGDENSITY]), 0};
  if (p.fogVertex >= 0) gl.ProgramUniform4fv(v, p.fogVertex, 1, fog);
  if (p.fogPixel >= 0) gl.ProgramUniform4fv(f, p.fogPixel, 1, fog);
  if (p.fogColor >= 0) {
    unpackColour(renderStates_[D3DRS_FOGCOLOR], colour);
    gl.ProgramUniform4fv(f, p.fogColor, 1, colour);
  }
}

// Checks the vertices a draw will read, then brings the vertex array up to date. The check runs at
// each draw, even with nothing dirty, because the range comes from the call and not from the
// state.
bool Device::bindVertexInput(INT baseVertex, UINT firstVertex, UINT vertexRange, const char* call) {
  const GLApi& gl = Gl();
  // Every element's bytes of the vertices the draw reads lie inside its
  // stream's buffer.
  std::vector<ElementExtent> elements;
  for (const D3DVERTEXELEMENT9& element : declaration_->elements())
    elements.push_back({element.Stream, element.Offset, attributeFormat(element.Type).bytes});
  // A stream without a buffer keeps its default extent, so the entries stay in step with the
  // stream numbers that the elements name.
  std::vector<StreamExtent> extents(streams_.size());
  for (size_t i = 0; i < streams_.size(); ++i)
    if (streams_[i].buffer != nullptr)
      extents[i] = {true, streams_[i].buffer->length(), streams_[i].offset, streams_[i].stride};
  std::string why;
  // The first vertex is summed in 64 bits, as baseVertex may be negative: -10 with a firstVertex
  // of 12 starts at vertex 2. A refusal returns before any GL call and leaves the dirty bit for
  // the next draw.
  if (!VerticesInside(elements, extents, static_cast<int64_t>(baseVertex) + firstVertex,
                      vertexRange, &why)) {
    LogLine("[IDirect3DDevice9::%s] %s", call, why.c_str());
    return false;
  }
  // Bound before the calls below, since attribute formats and buffer bindings are recorded in the
  // vertex array that is bound at the time.
  gl.BindVertexArray(vertexArray_);
  if (dirty_ & kDirtyVertexInput) {
    uint32_t enabled = 0;
    for (const D3DVERTEXELEMENT9& element : declaration_->elements()) {
      const int location = AttributeLocation(element.Usage, element.UsageIndex);
      // Elements without a location are skipped, and of two that map to one location the first in
      // the declaration wins.
      if (location < 0 || (enabled & (1u << location))) continue;
      const AttributeFormat format = attributeFormat(element.Type);
      // The format holds the offset inside a vertex; the stream's own offset and stride go with
      // the buffer binding below. A new buffer thus needs no new format.
      gl.VertexAttribFormat(static_cast<GLuint>(location), format.size, format.type,
                            format.normalized, element.Offset);
      gl.VertexAttribBinding(static_cast<GLuint>(location), element.Stream);
      enabled |= 1u << location;
    }
    for (GLuint location = 0; location < 16; ++location) {
      // Compares the wanted set with the one last enabled and changes only the differences. With
      // 0b0011 enabled and 0b0101 wanted, location 1 goes off and location 2 comes on.
      const bool on = (enabled & (1u << location)) != 0;
      if (on && !(enabledAttributes_ & (1u << location)))
        gl.EnableVertexAttribArray(location);
      else if (!on && (enabledAttributes_ & (1u << location)))
        gl.DisableVertexAttribArray(location);
    }
    enabledAttributes_ = enabled;
    for (size_t number = 0; number < streams_.size(); ++number) {
      const Stream& stream = streams_[number];
      // Streams without a buffer are bound to 0, so that no buffer from an earlier setup stays
      // attached.
      gl.BindVertexBuffer(static_cast<GLuint>(number),
                          stream.buffer != nullptr ? stream.buffer->buffer() : 0, stream.offset,
                          static_cast<GLsizei>(stream.stride));
    }
    dirty_ &= ~kDirtyVertexInput;
  }
  return true;
}

// Runs the checks shared by both draws and then readies GL; false means the draw must not be
// issued. The tests that need no context come first, and makeCurrent comes ahead of everything
// that calls GL.
bool Device::prepareDraw(D3DPRIMITIVETYPE type, UINT vertexCount, INT baseVertex, UINT firstVertex,
                         UINT vertexRange, const char* call) {
  if (vertexCount == 0) return false;
  if (declaration_ == nullptr) {
    LogLine("[IDirect3DDevice9::%s] no vertex declaration is set", call);
    return false;
  }
  if (renderTarget_ == nullptr) {
    LogLine("[IDirect3DDevice9::%s] no render target: the last Reset failed", call);
    return false;
  }
  (void)type;
  if (!makeCurrent()) {
    LogLine("[IDirect3DDevice9::%s] needs the device's own thread", call);
    return false;
  }
  // The range check goes before applyState and bindProgram, so a refused draw leaves their dirty
  // bits in place.
  if (!bindVertexInput(baseVertex, firstVertex, vertexRange, call)) return false;
  applyState();
  return bindProgram();
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                              UINT primitiveCount) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const UINT count = verticesOf(primitiveType, primitiveCount);
  // Primitives were asked for but their vertex count came back as 0, so it cannot be drawn. This
  // test has to precede the next one, which accepts a draw of nothing as a success.
  if (count == 0 && primitiveCount != 0) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0) return D3D_OK;
  // Without indices the draw reads count vertices from startVertex on, so they serve as the range
  // and the base is 0.
  if (!prepareDraw(primitiveType, count, 0, startVertex, count, "DrawPrimitive"))
    return D3DERR_INVALIDCALL;
  glDrawArrays(modeOf(primitiveType), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
  return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, INT baseVertexIndex,
                                     UINT minVertexIndex, UINT numVertices, UINT startIndex,
                                     UINT primitiveCount) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const UINT count = verticesOf(primitiveType, primitiveCount);
  if (count == 0 && primitiveCount != 0) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0) return D3D_OK;
  if (indices_ == nullptr) {
    LogLine("[IDirect3DDevice9::DrawIndexedPrimitive] no index buffer is set");
    return D3DERR_INVALIDCALL;
  }
  // The divisor and multiplier for everything counted in indices below; a format other than
  // INDEX32 is taken as 16 bits.
  const unsigned indexBytes = indices_->format() == D3DFMT_INDEX32 ? 4 : 2;
  // The indices lie inside the buffer, and inside the range the call
  // names, which the streams are checked against.
  std::string why;
  // The division rounds down, so a trailing part of an index does not count. A buffer of 100 bytes
  // holds 50 indices of 16 bits; a strip of 12 triangles from index 10 reads 14 of them, 10 to 23.
  if (!IndicesInside(indices_->data(), indexBytes, indices_->length() / indexBytes, startIndex,
                     count, minVertexIndex, numVertices, &why)) {
    LogLine("[IDirect3DDevice9::DrawIndexedPrimitive] %s", why.c_str());
    return D3DERR_INVALIDCALL;
  }
  // The streams are checked for numVertices vertices from baseVertexIndex + minVertexIndex on.
  // This covers the draw only because the indices were found to lie in that range just before.
  if (!prepareDraw(primitiveType, count, baseVertexIndex, minVertexIndex, numVertices,
                   "DrawIndexedPrimitive"))
    return D3DERR_INVALIDCALL;
  const GLApi& gl = Gl();
  // The element buffer binding is part of the vertex array, so it must follow prepareDraw, which
  // binds the device's own array. Earlier it would go into whichever array was bound then.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_->buffer());
  // With a buffer bound, the pointer argument is a byte offset: index 6 of a 32-bit buffer lies at
  // byte 24. GL adds baseVertexIndex to each index after fetching it.
  gl.DrawElementsBaseVertex(
      modeOf(primitiveType), static_cast<GLsizei>(count),
      indexBytes == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
      reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexBytes),
      baseVertexIndex);
  return D3D_OK;
}

}  // namespace platform::d3d9::gl
