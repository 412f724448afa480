// The terrain tile: initialisation from its terrain, levels of detail and
// their switching distances, the shared index list, collection and drawing.
#include "orvix/engine/landscape/patch_ex.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "orvix/engine/camera_base.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/patch_indices.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

CollidePropertyTerrain& CollidePropertyTerrain::instance() {
  static CollidePropertyTerrain* property = new CollidePropertyTerrain();
  return *property;
}

}  // namespace orvix::engine

namespace orvix::engine::landscape {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// The height of the block triangle's plane under the point (u, v) of a
// block (0..1 across it) whose corner heights are y00, y10 (next column),
// y01 (next row) and y11; the diagonal runs from (1, 0) to (0, 1) unless
// mainDiagonal, which joins (0, 0) and (1, 1).
[[maybe_unused]] float planeHeight(float u, float v, float y00, float y10, float y01, float y11,
                                   bool mainDiagonal) {
  if (!mainDiagonal) {
    if (u + v <= 1.0f) return y00 + u * (y10 - y00) + v * (y01 - y00);
    return y11 + (1.0f - u) * (y01 - y11) + (1.0f - v) * (y10 - y11);
  }
  if (u >= v) return y00 + (u - v) * (y10 - y00) + v * (y11 - y00);
  return y00 + u * (y11 - y00) + (v - u) * (y01 - y00);
}

// Lanes of the block error's rows; the heights carry this many more.
constexpr size_t kLodLanes = 4;

// The largest distance between the heights of the s-cell block at (r0, c0)
// and the two triangles its corners span. s is a power of two, so
// multiplying by its inverse divides exactly, and every lane computes what
// planeHeight computes, in the same order.
float blockError(const float* heights, size_t w, int32_t r0, int32_t c0, int32_t s,
                 bool mainDiagonal) {
  const auto at = [&](int32_t r, int32_t c) {
    return heights[static_cast<size_t>(r) * w + static_cast<size_t>(c)];
  };
  const float y00 = at(r0, c0), y10 = at(r0, c0 + s);
  const float y01 = at(r0 + s, c0), y11 = at(r0 + s, c0 + s);
  const float inverse = 1.0f / static_cast<float>(s);
  float delta = 0.0f;
#if defined(__SSE2__)
  const __m128 sign = _mm_set1_ps(-0.0f), one = _mm_set1_ps(1.0f), inv = _mm_set1_ps(inverse);
  const __m128 a00 = _mm_set1_ps(y00), a11 = _mm_set1_ps(y11);
  const __m128 d10 = _mm_set1_ps(y10 - y00), d01 = _mm_set1_ps(y01 - y00);
  const __m128 e01 = _mm_set1_ps(y01 - y11), e10 = _mm_set1_ps(y10 - y11);
  const __m128 d11 = _mm_set1_ps(y11 - y00);
  __m128 best = _mm_setzero_ps();
  // Lane groups of a row: at most 33 vertices, so at most 9 groups.
  constexpr int32_t kGroups = 9;
  const int32_t groups = s / static_cast<int32_t>(kLodLanes) + 1;
  __m128 u[kGroups], inside[kGroups], firstRow[kGroups], lastRow[kGroups];
  for (int32_t g = 0; g < groups && g < kGroups; ++g) {
    const __m128i lane = _mm_add_epi32(_mm_set1_epi32(g * static_cast<int32_t>(kLodLanes)),
                                       _mm_set_epi32(3, 2, 1, 0));
    u[g] = _mm_mul_ps(_mm_cvtepi32_ps(lane), inv);
    inside[g] = _mm_castsi128_ps(_mm_cmplt_epi32(lane, _mm_set1_epi32(s + 1)));
    // The row-independent halves of the two triangles' heights.
    firstRow[g] = _mm_add_ps(a00, _mm_mul_ps(u[g], d10));
    lastRow[g] = _mm_add_ps(a11, _mm_mul_ps(_mm_sub_ps(one, u[g]), e01));
  }
  for (int32_t r = r0; r <= r0 + s; ++r) {
    const __m128 v = _mm_set1_ps(static_cast<float>(r - r0) * inverse);
    const __m128 down = _mm_mul_ps(v, d01), up = _mm_mul_ps(_mm_sub_ps(one, v), e10);
    const float* row = heights + static_cast<size_t>(r) * w + static_cast<size_t>(c0);
    for (int32_t g = 0; g < groups && g < kGroups; ++g) {
      __m128 plane;
      if (!mainDiagonal) {
        const __m128 first = _mm_cmple_ps(_mm_add_ps(u[g], v), one);
        plane = _mm_or_ps(_mm_and_ps(first, _mm_add_ps(firstRow[g], down)),
                          _mm_andnot_ps(first, _mm_add_ps(lastRow[g], up)));
      } else {
        const __m128 right =
            _mm_add_ps(_mm_add_ps(a00, _mm_mul_ps(_mm_sub_ps(u[g], v), d10)), _mm_mul_ps(v, d11));
        const __m128 left = _mm_add_ps(_mm_add_ps(a00, _mm_mul_ps(u[g], d11)),
                                       _mm_mul_ps(_mm_sub_ps(v, u[g]), d01));
        const __m128 first = _mm_cmpge_ps(u[g], v);
        plane = _mm_or_ps(_mm_and_ps(first, right), _mm_andnot_ps(first, left));
      }
      const float* at4 = row + static_cast<size_t>(g) * kLodLanes;
      const __m128 error =
          _mm_and_ps(inside[g], _mm_andnot_ps(sign, _mm_sub_ps(_mm_loadu_ps(at4), plane)));
      best = _mm_max_ps(error, best);
    }
  }
  alignas(16) float lanes[kLodLanes];
  _mm_store_ps(lanes, best);
  for (float lane : lanes) delta = std::max(delta, lane);
#else
  for (int32_t r = r0; r <= r0 + s; ++r)
    for (int32_t c = c0; c <= c0 + s; ++c) {
      const float u = static_cast<float>(c - c0) * inverse;
      const float v = static_cast<float>(r - r0) * inverse;
      const float plane = planeHeight(u, v, y00, y10, y01, y11, mainDiagonal);
      delta = std::max(delta, std::fabs(at(r, c) - plane));
    }
#endif
  return delta;
}

}  // namespace

// The render data's own primitive is a point per vertex, which the data
// always form: the tile draws its shared index list itself.
PatchEx::PatchEx() {
  _pNode = this;
  _primitiveType = orvix::glrender::PRIMITIVE_POINTS;
  _streamFlags = kPositionFlag | kNormalFlag;
}

PatchEx::~PatchEx() { releaseCollision(); }

int32_t PatchEx::tileSize() const { return terrain != nullptr ? terrain->tileSize : 32; }

bool PatchEx::init(int32_t x, int32_t y, int32_t /*index*/,
                   const std::vector<TerrainDetail>& details, Terrain* owner, bool keepData,
                   bool hide) {
  _pNode = this;
  if (owner == nullptr) return false;
  terrain = owner;
  hidden = hide;
  if (!keepData) {
    const int32_t t = owner->tileSize;
    const int32_t levels = owner->maxMipLevel;
    if (levels < 0 || levels > 15 || (levels != 0 && (1 << (levels - 1)) + 1 > t)) {
      orvix::kernel::LogInfo(
          "Invalid maximum mipmap specifed, must be n, such that 2^(n-1)+1 < tileSize \n");
      return false;
    }
    if (HeightField* field = owner->getHeightField())
      std::copy(field->scale, field->scale + 3, scale);
    originX = x;
    originY = y;
    details_ = details;
    std::vector<SplatLayer> layers;
    for (const TerrainDetail& detail : details) {
      SplatLayer layer;
      layer.texture = detail.texture;
      layer.alphaFile = detail.alphaFile;
      layer.tile = detail.tile;
      layer.collide = detail.collide;
      if (!detail.alphaFile.empty()) {
        auto image = orvix::kernel::ResLoader::instance().Load(
            "q5Image", "", detail.alphaFile.c_str(), true, owner->getPriority() - 16384, false);
        layer.alphaImage = orvix::utils::AutoRef<orvix::basic::q5Image>(
            dynamic_cast<orvix::basic::q5Image*>(image.get()));
      }
      layers.push_back(std::move(layer));
    }
    tileX = originX / t;
    tileY = originY / t;
    const float tx = static_cast<float>(t) * scale[0], tz = static_cast<float>(t) * scale[2];
    const float wx = static_cast<float>(owner->width) * scale[0];
    const float wz = static_cast<float>(owner->width) * scale[2];
    Matrix44f tileMatrix, terrainMatrix;
    const float tileRows[16] = {1 / tx, 0, 0,      static_cast<float>(-tileX),
                                0,      0, 1 / tz, static_cast<float>(-tileY),
                                0,      1, 0,      0,
                                0,      0, 0,      1};
    const float terrainRows[16] = {1 / wx, 0, 0, 0, 0, 0, 1 / wz, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    std::copy(tileRows, tileRows + 16, tileMatrix.data());
    std::copy(terrainRows, terrainRows + 16, terrainMatrix.data());
    layerGroup.init(layers, owner, tileMatrix, terrainMatrix);
    initialised = true;
    lod = 1;
    pixelScale = static_cast<float>(owner->screenHeight) /
                 (2.0f * static_cast<float>(std::max(owner->minPixelError, 1)));
  }
  buildGeometry();
  if (!keepData) computeLodDistances();
  return true;
}

void PatchEx::buildGeometry() {
  if (terrain == nullptr) return;
  HeightField* field = terrain->getHeightField();
  const int32_t t = tileSize();
  const size_t side = static_cast<size_t>(t) + 1;
  _positionDirty = _normalDirty = true;
  _boxStale = true;
  _ready = false;
  const size_t fieldSide = field != nullptr ? static_cast<size_t>(field->size) + 1 : 0;
  const size_t x0 = static_cast<size_t>(originX), y0 = static_cast<size_t>(originY);
  if (field != nullptr && field->size > 0 && x0 + side <= fieldSide && y0 + side <= fieldSide &&
      field->positions.size() >= fieldSide * fieldSide &&
      field->normals.size() >= fieldSide * fieldSide) {
    // The whole tile lies inside the field: its rows are runs of the field's.
    _positions.clear();
    _normals.clear();
    _positions.reserve(side * side);
    _normals.reserve(side * side);
    for (size_t r = 0; r < side; ++r) {
      const auto from = static_cast<ptrdiff_t>((y0 + r) * fieldSide + x0);
      const auto to = from + static_cast<ptrdiff_t>(side);
      _positions.insert(_positions.end(), field->positions.begin() + from,
                        field->positions.begin() + to);
      _normals.insert(_normals.end(), field->normals.begin() + from, field->normals.begin() + to);
    }
  } else {
    _positions.assign(side * side, Vector3f(0, 0, 0));
    _normals.assign(side * side, Vector3f(0, 1, 0));
    if (field == nullptr || field->size <= 0) return;
    copyClampedVertices(*field);
  }
  Vector3f low = _positions.front(), high = _positions.front();
  for (const Vector3f& p : _positions) {
    low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  const Vector3f centre((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
  Vector3f half(high.x - centre.x, high.y - centre.y, high.z - centre.z);
  half.y = std::max(half.y, 0.001f);
  Box& nodeBox = box();
  nodeBox.center[0] = centre.x, nodeBox.center[1] = centre.y, nodeBox.center[2] = centre.z;
  nodeBox.extent[0] = half.x, nodeBox.extent[1] = half.y, nodeBox.extent[2] = half.z;
  setBoundingBox(centre, half);
  _primitiveCount = static_cast<uint32_t>(_positions.size());
  buildCollision(low, high);
}

// A tile that reaches past the field's last row or column repeats them.
void PatchEx::copyClampedVertices(const HeightField& field) {
  const size_t side = static_cast<size_t>(tileSize()) + 1;
  const size_t fieldSide = static_cast<size_t>(field.size) + 1;
  for (size_t r = 0; r < side; ++r) {
    const size_t row = std::min(static_cast<size_t>(originY) + r, fieldSide - 1);
    for (size_t c = 0; c < side; ++c) {
      const size_t column = std::min(static_cast<size_t>(originX) + c, fieldSide - 1);
      const size_t from = row * fieldSide + column;
      if (from >= field.positions.size()) continue;
      _positions[r * side + c] = field.positions[from];
      if (from < field.normals.size()) _normals[r * side + c] = field.normals[from];
    }
  }
}

void PatchEx::computeLodDistances() {
  const Box& b = box();
  const float hx = b.extent[0], hy = b.extent[1], hz = b.extent[2];
  boxDiagonalSq = 4.0f * (hx * hx + hy * hy + hz * hz);
  const int32_t levels = terrain != nullptr ? std::clamp(terrain->maxMipLevel, 0, 15) : 0;
  lodDistanceSq.assign(static_cast<size_t>(levels) + 1, boxDiagonalSq);
  const int32_t t = tileSize();
  const size_t w = static_cast<size_t>(t) + 1;
  if (_positions.size() < w * w) return;
  // The heights in rows, with room for a short row's last lanes.
  std::vector<float> heights(w * w + kLodLanes, 0.0f);
  for (size_t i = 0; i < w * w; ++i) heights[i] = _positions[i].y;
  const bool strips = terrain != nullptr && terrain->useStrips;
  for (int32_t level = 1; level <= levels; ++level) {
    const int32_t s = 1 << level;
    if (s > t) break;
    float delta = 0.0f;
    for (int32_t r0 = 0; r0 + s <= t; r0 += s) {
      const bool mainDiagonal = strips && (r0 / s) % 2 != 0;
      for (int32_t c0 = 0; c0 + s <= t; c0 += s)
        delta = std::max(delta, blockError(heights.data(), w, r0, c0, s, mainDiagonal));
    }
    lodDistanceSq[static_cast<size_t>(level)] =
        std::max(7.5f * delta * delta * boxDiagonalSq, boxDiagonalSq);
  }
}

void PatchEx::updateLod(CameraBase& camera) {
  if (terrain == nullptr) return;
  if (terrain->forcedLod >= 0) {
    lod = terrain->forcedLod;
    return;
  }
  int32_t x = 0, y = 0, width = 0, height = 0;
  camera.getViewport(x, y, width, height);
  const float wanted =
      static_cast<float>(height) / (2.0f * static_cast<float>(std::max(terrain->minPixelError, 1)));
  if (std::fabs(wanted - pixelScale) > 0.01f) {
    pixelScale = wanted;
    computeLodDistances();
  }
  const Vector3f eye = camera.transform.getTranslation();
  Vector3f centre;
  const Box& b = box();
  Matrix44f::TransformPoint(centre, getWorldMatrix(),
                            Vector3f(b.center[0], b.center[1], b.center[2]));
  const float dx = eye.x - centre.x, dy = eye.y - centre.y, dz = eye.z - centre.z;
  const float distanceSq = dx * dx + dy * dy + dz * dz;
  farFromCamera =
      terrain->useBasemap && distanceSq > terrain->basemapDistance * terrain->basemapDistance;
  lod = 0;
  for (int32_t level = static_cast<int32_t>(lodDistanceSq.size()) - 1; level >= 0; --level) {
    if (distanceSq >= lodDistanceSq[static_cast<size_t>(level)]) {
      lod = level;
      break;
    }
  }
  if (terrain->lodCap >= 1 && lod > terrain->lodCap) lod = terrain->lodCap;
}

orvix::glrender::IIndexArray* PatchEx::selectIndexBuffer(orvix::glrender::IRenderDevice* device) {
  const bool strips = terrain != nullptr && terrain->useStrips;
  if (strips) lod = stripLevel(lod, tileSize());
  if (terrain != nullptr && terrain->maxLodDelta >= 0) {
    for (PatchEx* neighbour :
         {neighbourNextCol, neighbourPrevCol, neighbourPrevRow, neighbourNextRow}) {
      if (neighbour != nullptr && neighbour->lod - lod > terrain->maxLodDelta)
        lod = neighbour->lod - terrain->maxLodDelta;
    }
  }
  const struct {
    PatchEx* neighbour;
    PatchSide side;
  } sides[4] = {{neighbourPrevRow, kSidePrevRow},
                {neighbourNextRow, kSideNextRow},
                {neighbourPrevCol, kSidePrevCol},
                {neighbourNextCol, kSideNextCol}};
  mask_ = 0;
  for (const auto& entry : sides) {
    if (entry.neighbour == nullptr || entry.neighbour->lod <= lod) continue;
    mask_ |= sideMask(entry.side, static_cast<uint32_t>(entry.neighbour->lod - lod));
  }
  indexBuffer = PatchExIndexCache::instance().find(device, lod, mask_, tileSize(), strips);
  return indexBuffer;
}

void PatchEx::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                 RenderCollector* collector) {
  if (hidden || collector == nullptr) return;
  if (_positions.empty()) buildGeometry();
  PassCamera* camera = collector->getCamera();
  if (camera != nullptr && camera->renderFlags == 0) updateLod(*camera);
  selectIndexBuffer(device);
  Skin2::Ref skin = layerGroup.getSkin(device);
  collector->addSkin2RenderDatas(device, 1, this, collector->_world, *collector->getTransform(),
                                 this, skin.get(), 0);
}

void PatchEx::drawIndexed(orvix::glrender::IRenderDevice* device) {
  if (device == nullptr || indexBuffer == nullptr) return;
  const int count = static_cast<int>(indexBuffer->GetIndexCount());
  const bool strips = terrain != nullptr && terrain->useStrips;
  if (strips)
    device->RenderStreamsIndexed(indexBuffer, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP, count - 2,
                                 0, 0, 0);
  else
    device->RenderStreamsIndexed(indexBuffer, orvix::glrender::PRIMITIVE_TRIANGLES, count / 3, 0, 0,
                                 0);
}

void PatchEx::render(orvix::glrender::IRenderDevice* device) {
  orvix::glrender::IShader* shader = layerGroup.getShader(device, farFromCamera);
  if (shader == nullptr) return;
  for (int i = 0; i < shader->GetNumPasses(); ++i) {
    orvix::glrender::TexMapGroup* group = shader->GetPass(i)->GetTexMapGroup();
    if (group != nullptr && group->UpdateLoadState() != orvix::glrender::TEXMAP_READY) return;
  }
  drawIndexed(device);
}

void PatchEx::renderRaw(orvix::glrender::IRenderDevice* device, Pass2*) { drawIndexed(device); }

void PatchEx::renderGeometry(orvix::glrender::IRenderDevice* device) { drawIndexed(device); }

bool PatchEx::shaderConstant(const char* name, float out[4]) const {
  if (name == nullptr || name[0] == '\0') return false;
  const float t = static_cast<float>(tileSize());
  const float w = static_cast<float>(terrain != nullptr ? terrain->width : 0);
  const float sx = scale[0], sz = scale[2];
  const char first = name[0];
  std::fill(out, out + 4, 0.0f);
  if (first >= '0' && first <= '3') {
    const size_t layer = static_cast<size_t>(first - '0');
    const float tiling = layer < details_.size() ? static_cast<float>(details_[layer].tile) : 0.0f;
    out[0] = tiling / (t * sx);
    out[1] = tiling / (t * sz);
    return true;
  }
  switch (first) {
    case 'a': out[0] = 1 / (t * sx), out[1] = 1 / (t * sz); return true;
    case 'l': out[0] = 1 / (w * sx), out[1] = 1 / (w * sz); return true;
    case 'p':
      out[0] = static_cast<float>(originX) * sx, out[2] = static_cast<float>(originY) * sz;
      return true;
    default: return false;
  }
}

void sendNamedConstant(orvix::glrender::IRenderDevice* device,
                       orvix::glrender::GPUProgram2* program,
                       orvix::glrender::GPUProgramConstant* constant,
                       const std::function<bool(const char*, float*)>& valueOf) {
  if (device == nullptr || program == nullptr || constant == nullptr) return;
  float value[4];
  if (!valueOf(constant->name.c_str(), value)) return;
  device->SetShaderConstantF(program->type == 0 ? 0 : 1, constant->registerIndex, value, 1);
}

void PatchEx::setShaderConstants(orvix::glrender::IRenderDevice* device,
                                 orvix::glrender::GPUProgram2* program,
                                 orvix::glrender::GPUProgramConstant* constant) {
  sendNamedConstant(device, program, constant,
                    [this](const char* name, float* out) { return shaderConstant(name, out); });
}

}  // namespace orvix::engine::landscape
