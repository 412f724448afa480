// The glyph quads of one atlas page as render data: vertices in device
// units, packed colours, the italic lean, the shadow copy, and the page's
// material from the text material scripts.
#include <lua.h>

#include <algorithm>
#include <cmath>
#include <luabind/luabind.hpp>

#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/prepare_load.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/math/vector4f.h"
#include "script/script_call.h"

namespace orvix::engine {

using orvix::font::FONT_ITALIC;
using orvix::font::FONT_OUTLINE;
using orvix::font::FONT_SHADOW;
using orvix::math::Vector2f;
using orvix::math::Vector3f;
using orvix::math::Vector4f;

bool UseD3DColourOrder() { return orvix::glrender::useDirect3D9 != 0; }

uint32_t packColour(const float rgba[4], bool d3dOrder) {
  uint32_t bytes[4];
  for (int i = 0; i < 4; ++i) {
    // NaN compares false both ways and becomes 0.
    const float clamped = rgba[i] > 0.0f ? std::min(rgba[i], 1.0f) : 0.0f;
    bytes[i] = static_cast<uint32_t>(clamped * 255.0f);
  }
  const uint32_t r = bytes[0], g = bytes[1], b = bytes[2], a = bytes[3];
  return d3dOrder ? (a << 24) | (r << 16) | (g << 8) | b : (a << 24) | (b << 16) | (g << 8) | r;
}

uint32_t packColour(const float rgba[4]) { return packColour(rgba, UseD3DColourOrder()); }

namespace {

constexpr float kDepthTestAbove = 0.02f;
constexpr float kDepthWithoutTest = 0.5f;
constexpr int kVerticesPerQuad = 6;

void copyColour(float out[4], const float in[4]) { std::copy(in, in + 4, out); }

// The viewport of the collector's camera; false when it has no extent.
bool cameraViewport(RenderCollector& collector, int* width, int* height) {
  PassCamera* camera = collector.getCamera();
  if (camera == nullptr) return false;
  int32_t x = 0, y = 0;
  camera->getViewport(x, y, *width, *height);
  return *width > 0 && *height > 0;
}

}  // namespace

RenderDatasGlyph::RenderDatasGlyph(const float text[4], const float outline[4],
                                   const float shadowColor[4],
                                   const orvix::font::FontSubfamily* effect)
    : subfamily(effect) {
  copyColour(textColour, text);
  copyColour(outlineColour, outline);
  copyColour(shadowColour, shadowColor);
}

RenderDatasGlyph::~RenderDatasGlyph() = default;

void RenderDatasGlyph::setColour(const float rgba[4]) {
  copyColour(textColour, rgba);
  std::fill(_colors.begin(), _colors.end(), packColour(textColour));
  _colorDirty = true;
}

void RenderDatasGlyph::setOutlineColour(const float rgba[4]) {
  copyColour(outlineColour, rgba);
  std::fill(_colors2.begin(), _colors2.end(), packColour(outlineColour));
  _color2Dirty = true;
}

void RenderDatasGlyph::createTextSkin() {
  const bool wantDepthTest = depth > kDepthTestAbove;
  if (wantDepthTest == depthTest && skin) return;
  depthTest = wantDepthTest;
  orvix::kernel::AutorefObject created = q5Kernel_CreateObject("Skin2");
  skin = dynamic_cast<Skin2*>(created.get());
  if (!skin) return;
  const bool outlined = hasEffect(FONT_OUTLINE);
  const char* function = outlined ? "createSkin2_Text_Outline" : "createSkin2_Text_Normal";
  orvix::script::ScriptCall("RenderDatasGlyph::createTextSkin", [&](lua_State* L) {
    luabind::object load = PrepareLoad();
    if (!load.is_valid()) return;
    // The page holds the material through the call.
    load["skin2"] = skin.get();
    const luabind::object global = luabind::globals(L)[function];
    if (luabind::type(global) == LUA_TFUNCTION) {
      const Vector4f text(textColour[0], textColour[1], textColour[2], textColour[3]);
      if (outlined) {
        const Vector4f outline(outlineColour[0], outlineColour[1], outlineColour[2],
                               outlineColour[3]);
        luabind::call_function<void>(global, texMapName.c_str(), depthTest, text, outline);
      } else {
        luabind::call_function<void>(global, texMapName.c_str(), depthTest, text);
      }
    }
    load["skin2"] = luabind::object();
  });
}

void RenderDatasGlyph::update(RenderCollector& collector) {
  int width = 0, height = 0;
  if (!cameraViewport(collector, &width, &height)) return;
  if (rebuild) {
    rebuild = false;
    depthChanged = false;
    rebuildVertices(width, height);
  } else if (depthChanged) {
    depthChanged = false;
    writeDepth();
  }
}

void RenderDatasGlyph::rebuildVertices(int width, int height) {
  const size_t count = quads.size() * kVerticesPerQuad;
  releaseBuffers();
  _positions.assign(count, Vector3f());
  _texCoords2[0].assign(count, Vector2f());
  _colors.assign(count, packColour(textColour));
  const bool outlined = hasEffect(FONT_OUTLINE);
  if (outlined)
    _colors2.assign(count, packColour(outlineColour));
  else
    _colors2.clear();
  _indexed = false;
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  _primitiveCount = static_cast<uint32_t>(quads.size() * 2);
  _streamFlags = kPositionFlag | kColorFlag | stageBits(0, 2) | (outlined ? kColor2Flag : 0u);
  _positionDirty = _colorDirty = _color2Dirty = _texCoordDirty[0] = true;
  _ready = false;

  const float z = depthTest ? depth : kDepthWithoutTest;
  const float shift = orvix::glrender::GetRenderConfig()->topLeftPixelOrigin != 0 ? 0.5f : 0.0f;
  const float sx = 2.0f / static_cast<float>(width);
  const float sy = -2.0f / static_cast<float>(height);
  const float lean =
      hasEffect(FONT_ITALIC)
          ? std::tan(static_cast<float>(subfamily->italicLean) * 3.14159265f / 180.0f)
          : 0.0f;
  for (size_t q = 0; q < quads.size(); ++q) {
    const GlyphQuad& quad = quads[q];
    const float left = (quad.x0 - shift) * sx, right = (quad.x1 - shift) * sx;
    const float top = (quad.y0 - shift) * sy, bottom = (quad.y1 - shift) * sy;
    // The top edge leans right by the lean times the glyph's height.
    const float topMove = lean * (top - bottom);
    Vector3f* v = &_positions[q * kVerticesPerQuad];
    v[0] = Vector3f(left + topMove, top, z);
    v[1] = Vector3f(left, bottom, z);
    v[2] = Vector3f(right, bottom, z);
    v[3] = v[0];
    v[4] = v[2];
    v[5] = Vector3f(right + topMove, top, z);
    Vector2f* t = &_texCoords2[0][q * kVerticesPerQuad];
    t[0] = Vector2f(quad.umin, quad.vmin);
    t[1] = Vector2f(quad.umin, quad.vmax);
    t[2] = Vector2f(quad.umax, quad.vmax);
    t[3] = t[0];
    t[4] = t[2];
    t[5] = Vector2f(quad.umax, quad.vmin);
  }
  _boxStale = true;

  if (hasEffect(FONT_SHADOW)) {
    shadow.releaseBuffers();
    shadow._positions = _positions;
    shadow._texCoords2[0] = _texCoords2[0];
    shadow._colors.assign(count, packColour(shadowColour));
    shadow._indexed = false;
    shadow._primitiveType = _primitiveType;
    shadow._primitiveCount = _primitiveCount;
    shadow._streamFlags = kPositionFlag | kColorFlag | stageBits(0, 2);
    shadow._positionDirty = shadow._colorDirty = shadow._texCoordDirty[0] = true;
    shadow._boxStale = true;
    shadow._ready = false;
  }
}

void RenderDatasGlyph::writeDepth() {
  const float z = depthTest ? depth : kDepthWithoutTest;
  for (Vector3f& position : mutablePositions()) position.z = z;
  if (hasEffect(FONT_SHADOW))
    for (Vector3f& position : shadow.mutablePositions()) position.z = z;
}

}  // namespace orvix::engine
