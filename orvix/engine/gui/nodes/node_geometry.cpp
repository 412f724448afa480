// The widget nodes' quads: one for a single image, nine for a nine-part
// style, three for a three-part style, with texture coordinates from the
// style's part rectangles and the widget's colour in every vertex.
#include <algorithm>

#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/glrender/render_config.h"

namespace orvix::engine {

using orvix::math::Vector2f;
using orvix::math::Vector3f;

namespace {

// Builds a widget's background from separate quads. The placement holds the widget's centre and
// size relative to the screen, and the vertices are offsets from that centre. setupGeometry sizes
// the arrays from the image mode and style; the position, texture and colour builders then fill
// them. The builders have to number their quads in the same way, since a quad outside the arrays
// is ignored.
constexpr uint32_t kVerticesPerQuad = 6;

int32_t scaled(int32_t value, float scale) {
  return static_cast<int32_t>(static_cast<float>(value) * scale);
}

}  // namespace

// Components are clamped so that none spills into its neighbour's byte. For 255, 128, 0, 255 the
// result is 0xFFFF8000 in Direct3D order and 0xFF0080FF otherwise.
uint32_t packColourBytes(int32_t r, int32_t g, int32_t b, int32_t a, bool d3dOrder) {
  const uint32_t R = static_cast<uint32_t>(std::clamp(r, 0, 255));
  const uint32_t G = static_cast<uint32_t>(std::clamp(g, 0, 255));
  const uint32_t B = static_cast<uint32_t>(std::clamp(b, 0, 255));
  const uint32_t A = static_cast<uint32_t>(std::clamp(a, 0, 255));
  return d3dOrder ? (A << 24 | R << 16 | G << 8 | B) : (A << 24 | B << 16 | G << 8 | R);
}

uint32_t packColourBytes(const int32_t rgba[4]) {
  return packColourBytes(rgba[0], rgba[1], rgba[2], rgba[3], UseD3DColourOrder());
}

// buildPositions takes its width and height from here, so this must run first after a change of
// size.
void NodeContainerV::updateLocalRect() {
  localRect_[0] = 0;
  localRect_[1] = 0;
  localRect_[2] = widget_->getWidth();
  localRect_[3] = widget_->getHeight();
}

void NodeContainerV::updatePlacement() {
  int32_t W = 0, H = 0;
  screenSize(W, H);
  // Without a screen size the previous placement is kept, which also avoids dividing by zero.
  if (W <= 0 || H <= 0) return;
  const float x = static_cast<float>(screenPosition_[0]);
  const float y = static_cast<float>(screenPosition_[1]);
  const float w = static_cast<float>(widget_->getWidth());
  const float h = static_cast<float>(widget_->getHeight());
  // Maps the centre to -1 to 1, with y turned round because pixels count downwards. A 200 by 100
  // widget at (300, 250) on an 800 by 600 screen has its centre at 0, 0.
  placement_[0] = (x + 0.5f * w) * 2.0f / static_cast<float>(W) - 1.0f;
  placement_[1] = 1.0f - (y + 0.5f * h) * 2.0f / static_cast<float>(H);
  placement_[2] = 0.5f;
  placement_[3] = w / static_cast<float>(W);
  // Half the size in the same units, since the screen spans 2: 200 of 800 pixels gives 0.25.
  // setVertexPoint subtracts this.
  placement_[4] = h / static_cast<float>(H);
  placement_[5] = 0.0f;
}

// The device arrays stay: a widget marked dirty every frame (a progress
// bar, a count down) is rebuilt on the main thread while the render thread
// may still draw the frame before, which would find its arrays gone.
void NodeContainerV::setupGeometry() {
  markStreamsDirty();
  _indexed = false;
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  // Two triangles for each quad: 6 vertices for a plain image, 18 for three parts and 54 for nine.
  uint32_t triangles = 2;
  const GUIStyle* style = widget_->getStyle();
  if (widget_->getImageMode() == kImageStyle && style != nullptr) {
    if (style->renderMode == kRenderNine)
      triangles = 18;
    else if (style->renderMode == kRenderThree)
      triangles = 6;
  }
  _primitiveCount = triangles;
  const size_t vertices = static_cast<size_t>(triangles) * 3;
  // A quad that no builder fills stays collapsed in one point and covers nothing.
  _positions.assign(vertices, Vector3f(0.0f, 0.0f, 0.0f));
  _colors.assign(vertices, colour_);
  _texCoords2[0].assign(vertices, Vector2f(0.0f, 0.0f));
  _streamFlags = kPositionFlag | kColorFlag | stageBits(0, 2);
  _positionDirty = _colorDirty = _texCoordDirty[0] = true;
  _ready = false;
}

// The arrays have just been reset, so positions and texture coordinates are flagged to be filled
// again, along with the colours.
void NodeContainerV::rebuild() {
  setupGeometry();
  positionsDirty_ = true;
  texCoordsDirty_ = true;
  coloursDirty_ = true;
}

// Takes pixels from the widget's top left corner and needs a current placement. With 200 of 800
// pixels, x = 0 becomes -0.25 and x = 200 becomes 0.25.
void NodeContainerV::setVertexPoint(uint32_t index, float px, float py) {
  if (index >= _positions.size()) return;
  int32_t W = 0, H = 0;
  screenSize(W, H);
  if (W <= 0 || H <= 0) return;
  if (orvix::glrender::GetRenderConfig()->topLeftPixelOrigin != 0) {
    px -= 0.49f;
    py -= 0.49f;
  }
  const float depth = widget_->getZDepth();
  _positions[index] =
      Vector3f(px * 2.0f / static_cast<float>(W) - placement_[3],
               placement_[4] - py * 2.0f / static_cast<float>(H), depth > 0.01f ? depth : 0.5f);
  _positionDirty = true;
}

void NodeContainerV::setVertexPoint(uint32_t index, int32_t x, int32_t y) {
  setVertexPoint(index, static_cast<float>(x), static_cast<float>(y));
}

// Both triangles share the diagonal from top left to bottom right. The corner order must match
// setQuadTexCoords, or the image would be distorted.
void NodeContainerV::setQuadRect(uint32_t index, int32_t x, int32_t y, int32_t width,
                                 int32_t height) {
  const uint32_t first = index * kVerticesPerQuad;
  if (first + kVerticesPerQuad > _positions.size()) return;
  const int32_t right = x + width, bottom = y + height;
  setVertexPoint(first + 0, x, y);
  setVertexPoint(first + 1, x, bottom);
  setVertexPoint(first + 2, right, bottom);
  setVertexPoint(first + 3, right, bottom);
  setVertexPoint(first + 4, right, y);
  setVertexPoint(first + 5, x, y);
}

void NodeContainerV::setQuadTexCoords(uint32_t index, float u0, float v0, float u1, float v1) {
  const uint32_t first = index * kVerticesPerQuad;
  std::vector<Vector2f>& uv = _texCoords2[0];
  if (first + kVerticesPerQuad > uv.size()) return;
  uv[first + 0] = Vector2f(u0, v0);
  uv[first + 1] = Vector2f(u0, v1);
  uv[first + 2] = Vector2f(u1, v1);
  uv[first + 3] = Vector2f(u1, v1);
  uv[first + 4] = Vector2f(u1, v0);
  uv[first + 5] = Vector2f(u0, v0);
  _texCoordDirty[0] = true;
}

void NodeContainerV::setQuadTexRect(uint32_t index, int32_t x, int32_t y, int32_t width,
                                    int32_t height) {
  const int32_t tw = textureSize_[0], th = textureSize_[1];
  if (tw == 0 || th == 0 || width <= 0) {
    setQuadTexCoords(index, 0.0f, 0.0f, 1.0f, 1.0f);
    return;
  }
  const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
  setQuadTexCoords(index, static_cast<float>(x) / fw, static_cast<float>(y) / fh,
                   static_cast<float>(x + width) / fw, static_cast<float>(y + height) / fh);
}

void NodeContainerV::buildPositions() {
  const int32_t w = localRect_[2], h = localRect_[3];
  const float s = GetGUIScale();
  const int32_t mode = widget_->getImageMode();
  const GUIStyle* style = widget_->getStyle();
  if (mode >= kImageFile && mode <= kImageFileRects) {
    setQuadRect(0, 0, 0, w, h);
    return;
  }
  if (mode != kImageStyle || style == nullptr) return;
  const auto& p = style->parts;
  switch (style->renderMode) {
    case kRenderNormal: setQuadRect(0, 0, 0, w, h); break;
    case kRenderThree: {
      // The ends keep their scaled width and the middle takes the rest: with 10 and 12 in a width
      // of 100, the middle is 78 wide from x = 10.
      const int32_t left = scaled(p[0][2], s), right = scaled(p[2][2], s);
      setQuadRect(0, 0, 0, left, h);
      setQuadRect(1, left, 0, w - right - left, h);
      setQuadRect(2, w - right, 0, right, h);
      break;
    }
    case kRenderNine: {
      const int32_t top = scaled(p[0][3], s), bottom = scaled(p[6][3], s);
      const int32_t middle = h - bottom - top;
      // Each entry holds a row's top, its height and its first part. With a height of 60, a top of
      // 8 and a bottom of 12, the middle row is 40 high.
      const int32_t rows[3][3] = {{0, top, 0}, {top, middle, 3}, {h - bottom, bottom, 6}};
      for (const auto& row : rows) {
        const int32_t first = row[2];
        // Side widths are read for each row, so a style may have wider corners than edges.
        const int32_t left = scaled(p[first][2], s), right = scaled(p[first + 2][2], s);
        setQuadRect(first, 0, row[0], left, row[1]);
        setQuadRect(first + 1, left, row[0], w - right - left, row[1]);
        setQuadRect(first + 2, w - right, row[0], right, row[1]);
      }
      break;
    }
    default: break;
  }
}

void NodeContainerV::buildTexCoords() {
  const int32_t mode = widget_->getImageMode();
  if (mode >= kImageFile && mode <= kImageFileRects) {
    const float* r = widget_->getImageRect(0);
    // In UV mode the four numbers are already two corners; otherwise they are a position and a
    // size in texels.
    if (!widget_->getUVMode())
      setQuadTexRect(0, static_cast<int32_t>(r[0]), static_cast<int32_t>(r[1]),
                     static_cast<int32_t>(r[2]), static_cast<int32_t>(r[3]));
    else
      setQuadTexCoords(0, r[0], r[1], r[2], r[3]);
    return;
  }
  if (mode != kImageStyle) return;
  buildStyleTexCoords(std::clamp(widget_->getState(), 0, 3));
}

// The variant selects the part for the widget's state. Three-part styles store three parts for
// each variant, so variant 2 uses parts 6 to 8; nine-part styles look the same in every state.
void NodeContainerV::buildStyleTexCoords(int32_t variant) {
  const GUIStyle* style = widget_->getStyle();
  if (style == nullptr) return;
  const auto& p = style->parts;
  auto part = [&](uint32_t quad, int32_t index) {
    setQuadTexRect(quad, p[index][0], p[index][1], p[index][2], p[index][3]);
  };
  switch (style->renderMode) {
    case kRenderNormal: part(0, variant); break;
    case kRenderNine:
      for (int32_t k = 0; k < 9; ++k) part(static_cast<uint32_t>(k), k);
      break;
    case kRenderThree:
      for (int32_t k = 0; k < 3; ++k) part(static_cast<uint32_t>(k), variant * 3 + k);
      break;
    default: break;
  }
}

void NodeContainerV::buildColours() {
  std::fill(_colors.begin(), _colors.end(), colour_);
  _colorDirty = true;
}

}  // namespace orvix::engine
