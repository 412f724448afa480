// Clears, copies and draws of the fake device: clears and copies work on
// the texels, draws are checked against the bound buffers.
#include <algorithm>
#include <cstring>

#include "support/d3d9_fake/fake_device.h"

namespace orvix::test::d3d9 {
namespace {

// Counts in 64 bits because the product can pass 32: 1610612736 triangles in a list need
// 4831838208 vertices. Two triangles take 6 vertices as a list and 4 as a strip or fan.
uint64_t verticesOf(D3DPRIMITIVETYPE type, UINT primitives) {
  const uint64_t count = primitives;
  switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count * 2;
    case D3DPT_LINESTRIP: return count + 1;
    case D3DPT_TRIANGLELIST: return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count + 2;
  }
  // Reached by a value outside the listed types; the draws take 0 as an invalid call.
  return 0;
}

// Gives null for a null surface and for one of another implementation. The level belongs to the
// surface, so the pointer is good only while the surface lives.
FakeLevel* levelOf(IDirect3DSurface9* surface) {
  auto* fake = dynamic_cast<FakeSurface*>(surface);
  return fake ? &fake->level() : nullptr;
}

}  // namespace

HRESULT FakeDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("Clear", FakeArgs(count, flags, color, z, stencil))) {
    return *injected;
  }
  // The count and the array must come together: 2 with null fails, and so does 0 with a pointer.
  if ((count != 0) != (rects != nullptr)) return D3DERR_INVALIDCALL;
  // Depth and stencil are checked for a bound surface but no values are written; z and stencil
  // appear only in the log.
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && depthStencil_ == nullptr) {
    world_->violation("Clear: depth or stencil without a depth-stencil surface");
    return D3DERR_INVALIDCALL;
  }
  FakeLevel* target = levelOf(renderTarget_);
  // Without the target flag, or without a target, there are no texels to change and the call
  // succeeds.
  if (!(flags & D3DCLEAR_TARGET) || target == nullptr) return D3D_OK;
  // Turned into signed edges to compare with the signed D3DRECT: X 100 and Width 200 give left 100
  // and right 300.
  const RECT port{static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
                  static_cast<LONG>(viewport_.X + viewport_.Width),
                  static_cast<LONG>(viewport_.Y + viewport_.Height)};
  if (count == 0) {
    target->fill(port, color);
    return D3D_OK;
  }
  for (DWORD i = 0; i < count; ++i) {
    // Cuts each rectangle to the viewport. With a viewport from 100 to 300, a rectangle from 50 to
    // 150 fills 100 to 150.
    const RECT area{std::max(rects[i].x1, port.left), std::max(rects[i].y1, port.top),
                    std::min(rects[i].x2, port.right), std::min(rects[i].y2, port.bottom)};
    target->fill(area, color);
  }
  return D3D_OK;
}

HRESULT FakeDevice::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                  IDirect3DSurface9* destination, const POINT* destPoint) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter(
          "UpdateSurface", FakeArgs(FakeObjectName(source), FakeObjectName(destination)))) {
    return *injected;
  }
  auto* from = dynamic_cast<FakeSurface*>(source);
  auto* to = dynamic_cast<FakeSurface*>(destination);
  // The null tests must come first because mine accepts null. They also catch objects of another
  // implementation, which fail here without a logged breach.
  if (!from || !to || !mine(source, from, "UpdateSurface") ||
      !mine(destination, to, "UpdateSurface")) {
    return D3DERR_INVALIDCALL;
  }
  // The pools are checked before the rectangles, so a copy between wrong pools is logged as a
  // breach even when it also carries a rectangle.
  if (from->kind().pool != D3DPOOL_SYSTEMMEM || to->kind().pool != D3DPOOL_DEFAULT) {
    world_->violation("UpdateSurface: not from system memory to the default pool");
    return D3DERR_INVALIDCALL;
  }
  // Partial copies aren't supported and fail without a breach.
  if (sourceRect != nullptr || destPoint != nullptr) return D3DERR_INVALIDCALL;
  return to->level().copyFrom(from->level()) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT FakeDevice::UpdateTexture(IDirect3DBaseTexture9* source,
                                  IDirect3DBaseTexture9* destination) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter(
          "UpdateTexture", FakeArgs(FakeObjectName(source), FakeObjectName(destination)))) {
    return *injected;
  }
  auto* from = dynamic_cast<FakeTexture*>(source);
  auto* to = dynamic_cast<FakeTexture*>(destination);
  if (!from || !to || !mine(source, from, "UpdateTexture") ||
      !mine(destination, to, "UpdateTexture")) {
    return D3DERR_INVALIDCALL;
  }
  if (from->kind().pool != D3DPOOL_SYSTEMMEM || to->kind().pool != D3DPOOL_DEFAULT) {
    world_->violation("UpdateTexture: not from system memory to the default pool");
    return D3DERR_INVALIDCALL;
  }
  // Levels are paired by index from 0 and the shorter chain decides: a source with 1 level and a
  // destination with 10 copy level 0 alone.
  const uint32_t levels = std::min(from->storedLevels(), to->storedLevels());
  for (uint32_t i = 0; i < levels; ++i) {
    // A level that can't be copied stops the loop, and the levels before it stay copied.
    if (!to->level(i)->copyFrom(*from->level(i))) return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT FakeDevice::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                        IDirect3DSurface9* destination) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("GetRenderTargetData", FakeArgs(FakeObjectName(renderTarget),
                                                                    FakeObjectName(destination)))) {
    return *injected;
  }
  auto* from = dynamic_cast<FakeSurface*>(renderTarget);
  auto* to = dynamic_cast<FakeSurface*>(destination);
  if (!from || !to || !mine(renderTarget, from, "GetRenderTargetData") ||
      !mine(destination, to, "GetRenderTargetData")) {
    return D3DERR_INVALIDCALL;
  }
  // Usage is a set of flags, so the render target bit is tested by mask, while the pool is a
  // single value and is compared.
  if (!(from->kind().usage & D3DUSAGE_RENDERTARGET) || to->kind().pool != D3DPOOL_SYSTEMMEM) {
    world_->violation("GetRenderTargetData: not from a render target to system memory");
    return D3DERR_INVALIDCALL;
  }
  // Unlike in UpdateSurface, a copy that doesn't fit is also logged as a breach.
  if (!to->level().copyFrom(from->level())) {
    world_->violation("GetRenderTargetData: the surfaces differ in format or size");
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT FakeDevice::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                                IDirect3DSurface9* destination, const RECT* destRect,
                                D3DTEXTUREFILTERTYPE filter) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter(
          "StretchRect", FakeArgs(FakeObjectName(source), FakeObjectName(destination), filter))) {
    return *injected;
  }
  auto* from = dynamic_cast<FakeSurface*>(source);
  auto* to = dynamic_cast<FakeSurface*>(destination);
  if (!from || !to || !mine(source, from, "StretchRect") || !mine(destination, to, "StretchRect")) {
    return D3DERR_INVALIDCALL;
  }
  if (from->kind().pool != D3DPOOL_DEFAULT || to->kind().pool != D3DPOOL_DEFAULT) {
    world_->violation("StretchRect: a surface outside the default pool");
    return D3DERR_INVALIDCALL;
  }
  FakeLevel& in = from->level();
  FakeLevel& out = to->level();
  const RECT whole_in{0, 0, LONG(in.width()), LONG(in.height())};
  const RECT whole_out{0, 0, LONG(out.width()), LONG(out.height())};
  const RECT a = sourceRect ? *sourceRect : whole_in;
  const RECT b = destRect ? *destRect : whole_out;
  // The source's texel size serves both sides, because the layout check below lets through only
  // equal formats or two 32-bit ones.
  const uint32_t unit = FakeFormatSizeOf(in.format()).unitBytes;
  // Colour conversion is only between the two 32-bit RGB layouts (the
  // unused byte becomes opaque alpha).
  auto rgb32 = [](D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
  };
  const bool sameLayout =
      in.format() == out.format() || (rgb32(in.format()) && rgb32(out.format()));
  // Only the step from X8R8G8B8 to A8R8G8B8 needs a new alpha; the opposite direction copies the
  // four bytes unchanged.
  const bool opaque = in.format() == D3DFMT_X8R8G8B8 && out.format() == D3DFMT_A8R8G8B8;
  // Right and bottom are exclusive, so an edge equal to the width or height is allowed. Empty or
  // reversed rectangles are refused, which also keeps the divisors of the scaling below above
  // zero. Block formats are refused because the loop addresses single texels.
  if (!sameLayout || FakeFormatSizeOf(in.format()).block || a.left < 0 || a.top < 0 ||
      a.right > LONG(in.width()) || a.bottom > LONG(in.height()) || b.left < 0 || b.top < 0 ||
      b.right > LONG(out.width()) || b.bottom > LONG(out.height()) || a.right <= a.left ||
      a.bottom <= a.top || b.right <= b.left || b.bottom <= b.top) {
    world_->violation("StretchRect: rectangles outside the surfaces or formats differ");
    return D3DERR_INVALIDCALL;
  }
  // Nearest texel.
  for (LONG y = b.top; y < b.bottom; ++y) {
    // Multiplying before dividing keeps the fraction until the end: 4 source rows on 8 destination
    // rows map row 5 to 5 * 4 / 8 = 2. As y - b.top stays below the destination height, sy stays
    // below a.bottom.
    const LONG sy = a.top + (y - b.top) * (a.bottom - a.top) / (b.bottom - b.top);
    for (LONG x = b.left; x < b.right; ++x) {
      const LONG sx = a.left + (x - b.left) * (a.right - a.left) / (b.right - b.left);
      uint8_t* texel = out.row(y) + uint64_t(x) * unit;
      std::memcpy(texel, in.row(sy) + uint64_t(sx) * unit, unit);
      // Byte 3 is the highest byte of the little-endian 32-bit texel, where A8R8G8B8 keeps its
      // alpha.
      if (opaque) texel[3] = 0xFF;
    }
  }
  return D3D_OK;
}

// Every stream the draw reads must be bound and hold vertexEnd vertices.
bool FakeDevice::checkStreams(const char* method, uint64_t vertexEnd) {
  // Stream 0 is assumed when no declaration is bound. With one bound, the set is rebuilt from its
  // elements, so stream 0 is then checked only if an element names it.
  std::set<WORD> used{0};
  if (auto* declaration = dynamic_cast<FakeVertexDeclaration*>(declaration_)) {
    used.clear();
    for (const auto& element : declaration->elements()) used.insert(element.Stream);
  }
  // The set holds a stream once however many elements use it, and goes upwards, so the breach
  // names the lowest failing stream.
  for (WORD stream : used) {
    const Stream& bound = streams_[stream];
    auto* buffer = dynamic_cast<FakeVertexBuffer*>(bound.buffer);
    if (buffer == nullptr) {
      world_->violation(std::string(method) + ": stream " + std::to_string(stream) + " not bound");
      return false;
    }
    const uint64_t size = buffer->store().bytes().size();
    // The sum is 64-bit through vertexEnd. The last vertex must have its full stride: 4 vertices
    // of 20 bytes at offset 16 need 96 bytes, so 96 passes and 95 fails.
    if (bound.offset + vertexEnd * bound.stride > size) {
      world_->violation(std::string(method) + ": reads past the end of stream " +
                        std::to_string(stream));
      return false;
    }
  }
  return true;
}

HRESULT FakeDevice::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                                  UINT primitiveCount) {
  Lock lock(world_->mutex);
  if (auto injected =
          world_->enter("DrawPrimitive", FakeArgs(primitiveType, startVertex, primitiveCount))) {
    return *injected;
  }
  // Logged only; the result still depends on the checks that follow.
  if (!inScene_) world_->violation("DrawPrimitive outside BeginScene/EndScene");
  const uint64_t vertices = verticesOf(primitiveType, primitiveCount);
  // The primitive count is tested by itself because a strip or fan of 0 primitives still gives 2
  // from verticesOf.
  if (primitiveCount == 0 || vertices == 0) return D3DERR_INVALIDCALL;
  // The end is the start plus the count: a list of 2 triangles from vertex 3 needs 9 vertices in
  // each stream.
  return checkStreams("DrawPrimitive", startVertex + vertices) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT FakeDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, INT baseVertexIndex,
                                         UINT minVertexIndex, UINT numVertices, UINT startIndex,
                                         UINT primitiveCount) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("DrawIndexedPrimitive",
                                    FakeArgs(primitiveType, baseVertexIndex, minVertexIndex,
                                             numVertices, startIndex, primitiveCount))) {
    return *injected;
  }
  if (!inScene_) world_->violation("DrawIndexedPrimitive outside BeginScene/EndScene");
  auto* indices = dynamic_cast<FakeIndexBuffer*>(indices_);
  const uint64_t needed = verticesOf(primitiveType, primitiveCount);
  if (indices == nullptr || needed == 0) {
    world_->violation("DrawIndexedPrimitive: no index buffer or no primitives");
    return D3DERR_INVALIDCALL;
  }
  // A list of 2 triangles from index 6 needs 12 indices. This must come before the loop, which
  // reads the index buffer without checking again.
  if (startIndex + needed > indices->indexCount()) {
    world_->violation("DrawIndexedPrimitive: reads past the end of the index buffer");
    return D3DERR_INVALIDCALL;
  }
  // Starts below any valid vertex, so the first index read replaces it.
  int64_t highest = -1;
  for (uint64_t i = startIndex; i < startIndex + needed; ++i) {
    // The base may be negative, so the sum is signed and 64 bits wide: base -4 with index 4 is
    // vertex 0, while index 2 gives -2 and is refused.
    const int64_t vertex = int64_t{baseVertexIndex} + indices->indexAt(static_cast<UINT>(i));
    if (vertex < 0) {
      world_->violation("DrawIndexedPrimitive: an index below the first vertex");
      return D3DERR_INVALIDCALL;
    }
    highest = std::max(highest, vertex);
  }
  // The highest vertex is an index, so one more is the number of vertices needed: highest 3 asks
  // for 4.
  return checkStreams("DrawIndexedPrimitive", uint64_t(highest) + 1) ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace orvix::test::d3d9
