// The nodes of the item cell grid: cell backgrounds, the cool-down sweep
// and the autocast sparks.
#include <algorithm>
#include <cmath>

#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/nodes/cell_nodes.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

using orvix::math::Vector2f;
using orvix::math::Vector3f;

namespace {

// Positions and one colour for every vertex: the fixed-function device
// draws a pass's colour through the vertex colours. The device arrays stay,
// as for every interface node (the render thread may still draw them).
void setupFlat(RenderDatas* datas, int32_t primitive, uint32_t primitives, size_t vertices,
               uint32_t colour) {
  datas->markStreamsDirty();
  datas->_indexed = false;
  datas->_primitiveType = primitive;
  datas->_primitiveCount = primitives;
  datas->_positions.assign(vertices, Vector3f(0.0f, 0.0f, 0.0f));
  datas->_colors.assign(vertices, colour);
  // The arrays must agree with _streamFlags, which names positions and colours and no texture
  // coordinates.
  datas->_texCoords2[0].clear();
  datas->_streamFlags = RenderDatas::kPositionFlag | RenderDatas::kColorFlag;
  datas->_positionDirty = datas->_colorDirty = true;
  datas->_ready = false;
}

// Takes channels from 0 to 1 and rounds to the nearest byte, so 0.5 gives 127.5 and then 128.
// Nothing is clamped here, so callers must stay in that range.
uint32_t packUnitColour(const float rgba[4]) {
  auto byte = [](float unit) { return static_cast<int32_t>(std::lround(unit * 255.0f)); };
  return packColourBytes(byte(rgba[0]), byte(rgba[1]), byte(rgba[2]), byte(rgba[3]),
                         UseD3DColourOrder());
}

float frameSeconds() { return static_cast<float>(GuiFrameIntervalMs()) * 0.001f; }

}  // namespace

// Nodes that ask for the same name share one material, found through the object registry. The type
// is set when the material is created, but the colour is written on every call, so the latest
// caller's colour holds for all users. Returns null if the default material cannot be made.
Skin2::Ref SharedFlatMaterial(const char* name, uint32_t type, const float rgba[4]) {
  Skin2::Ref material(q5Kernel_FindObject(name));
  if (!material) {
    // The flat blended pass of the default material; its colour values
    // are those the node puts in its vertices.
    material = NodeContainerV::createDefaultMaterial();
    if (!material) return nullptr;
    material->SetObjectName(name);
    material->_nType = type;
  }
  Technique2* technique = material->getTech("default");
  Pass2* pass =
      technique != nullptr && technique->getPassCount() > 0 ? technique->getPass(0) : nullptr;
  if (pass != nullptr) {
    pass->_ConstColor.SetConstant(rgba[0], rgba[1], rgba[2], rgba[3]);
    pass->_vCurrConstColor = orvix::math::Vector4f(rgba[0], rgba[1], rgba[2], rgba[3]);
  }
  return material;
}

// ---- cell backgrounds ----

bool GUIVNode_cell::setWidget(Widget* widget) {
  // Only a GUI_cell is accepted, and the static_casts in setupGeometry() and buildPositions() rely
  // on that.
  if (dynamic_cast<GUI_cell*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

// The base sets up its own geometry first, then the sizes are replaced: two triangles per cell
// with six vertices of their own. Ten cells give 20 triangles and 60 vertices. buildPositions()
// writes into these arrays by cell index, so this must run again before it when the number of
// cells grows.
void GUIVNode_cell::setupGeometry() {
  NodeContainerV::setupGeometry();
  auto* grid = static_cast<GUI_cell*>(widget_);
  const uint32_t cells = static_cast<uint32_t>(grid->getCellPositions().size());
  _primitiveCount = cells * 2;
  const size_t vertices = static_cast<size_t>(cells) * 6;
  _positions.assign(vertices, Vector3f(0.0f, 0.0f, 0.0f));
  _colors.assign(vertices, colour_);
  _texCoords2[0].assign(vertices, Vector2f(0.0f, 0.0f));
}

void GUIVNode_cell::buildPositions() {
  auto* grid = static_cast<GUI_cell*>(widget_);
  const auto& cells = grid->getCellPositions();
  const int32_t w = grid->getCellWidth(), h = grid->getCellHeight();
  for (size_t i = 0; i < cells.size(); ++i)
    setQuadRect(static_cast<uint32_t>(i), cells[i].first, cells[i].second, w, h);
}

void GUIVNode_cell::buildTexCoords() {
  const GUIStyle* style = widget_->getStyle();
  if (style == nullptr) return;
  // Every cell shows the same part of the style's image. The quad count comes from the vertex
  // array, so it matches the last setupGeometry(); without a style the coordinates keep their
  // zeros.
  const auto& body = style->parts[0];
  const uint32_t quads = static_cast<uint32_t>(_positions.size() / 6);
  for (uint32_t i = 0; i < quads; ++i) setQuadTexRect(i, body[0], body[1], body[2], body[3]);
}

// ---- cool-down sweep ----

void GUIVNode_cooldown::loadImage(orvix::glrender::IRenderDevice* /*device*/) {
  const orvix::math::Vector4f& colour = Skin2Config::getInstance()._vCooldownColor;
  const float rgba[4] = {colour.x, colour.y, colour.z, colour.w};
  // collectSelf() looks at skin_ before material_, so a skin left here would be drawn instead of
  // the flat material.
  skin_.reset();
  material_ = SharedFlatMaterial(kMaterialName, 2, rgba);
  const uint32_t fill = packUnitColour(rgba);
  // Existing vertices are recoloured only on a real change; fill_ also serves the next
  // setupGeometry().
  if (fill != fill_) {
    fill_ = fill;
    std::fill(_colors.begin(), _colors.end(), fill_);
    _colorDirty = true;
  }
}

bool GUIVNode_cooldown::syncFromWidget() {
  if (auto* cooldown = dynamic_cast<GUI_cooldown*>(widget_)) {
    cooldown->update(frameSeconds());
    fraction_ = cooldown->getElapsed() / cooldown->getTotal();
  }
  // The sweep moves with time and not with a change of the widget, so the fan is rebuilt in every
  // frame step that gets here. The base version is not called, so its tracking of state, colour
  // and size does not run for this node.
  positionsDirty_ = true;
  return true;
}

void GUIVNode_cooldown::setupGeometry() {
  // The fan's eight triangles as a list: interface batches are merged as
  // triangle lists, and a fan would be drawn apart, out of order.
  setupFlat(this, orvix::glrender::PRIMITIVE_TRIANGLES, 8, 24, fill_);
}

void GUIVNode_cooldown::buildPositions() {
  // Not above 0.999 and not NaN: a finished or broken sweep draws nothing.
  if (!(fraction_ <= 0.999f)) {
    // The count goes to zero, on which collectSelf() returns after building the positions and
    // queues nothing.
    _primitiveCount = 0;
    return;
  }
  const int32_t w = localRect_[2], h = localRect_[3];
  const int32_t cx = w / 2, cy = h / 2;
  // The sweep is measured in eighths, each half an edge long, clockwise from the middle of the
  // top. P is the point reached on the border: f 1 is the top right corner, 3 the bottom right, 5
  // the bottom left, 7 the top left.
  const float f = fraction_ * 8.0f;
  // Sets the count back to 8 after a finished sweep; one that has barely begun draws nothing.
  _primitiveCount = f < 0.001f ? 0 : 8;
  auto truncated = [](float value) { return static_cast<int32_t>(value); };
  int32_t px = 0, py = 0;
  if (f <= 1) {
    px = truncated(f * cx + cx);
  } else if (f <= 3) {
    px = w;
    py = truncated((f - 1) * h * 0.5f);
  } else if (f <= 5) {
    px = truncated(w - w * (f - 3) * 0.5f);
    py = h;
  } else if (f <= 7) {
    py = truncated(h - h * (f - 5) * 0.5f);
  } else {
    px = truncated((f - 7) * cx);
  }
  // Corner k of the fan is P once the sweep has passed it, else its rest.
  const int32_t rest[8][2] = {{0, 0}, {0, cy}, {0, h}, {cx, h}, {w, h}, {w, cy}, {w, 0}, {cx, 0}};
  int32_t fan[10][2] = {{cx, cy}, {cx, 0}};
  for (int32_t k = 0; k < 8; ++k) {
    // The corners run anticlockwise, so the sweep passes the last ones first. With a fraction of
    // 0.25 on a 64 by 64 cell, f is 2 and P is (64, 32). Corners 7 and 6 move to P, the last two
    // triangles lose their area, and the other six cover the remaining three quarters.
    const bool passed = f > static_cast<float>(7 - k);
    fan[k + 2][0] = passed ? px : rest[k][0];
    fan[k + 2][1] = passed ? py : rest[k][1];
  }
  for (uint32_t t = 0; t < 8; ++t) {
    setVertexPoint(3 * t, fan[0][0], fan[0][1]);
    setVertexPoint(3 * t + 1, fan[t + 1][0], fan[t + 1][1]);
    setVertexPoint(3 * t + 2, fan[t + 2][0], fan[t + 2][1]);
  }
}

// ---- autocast sparks ----

void GUIVNode_autocast::loadImage(orvix::glrender::IRenderDevice* /*device*/) {
  static const float kColour[4] = {0.5f, 0.5f, 0.1f, 0.5f};
  // As with the sweep, the skin must go so that the flat material is the one queued.
  skin_.reset();
  material_ = SharedFlatMaterial(kMaterialName, 3, kColour);
  fill_ = packUnitColour(kColour);
}

bool GUIVNode_autocast::syncFromWidget() {
  NodeContainerV::syncFromWidget();
  stepTime_ += frameSeconds();
  // One step at most per frame, and the time beyond 0.1 s is dropped. With frames of 16 ms the
  // phase moves every seventh frame, at 112 ms. Positions are marked only on a step, so the frames
  // between reuse the vertices.
  if (stepTime_ > 0.1f) {
    stepTime_ = 0.0f;
    phase_ = (phase_ + 1) % 16;
    positionsDirty_ = true;
  }
  return true;
}

void GUIVNode_autocast::setupGeometry() {
  // A spark has 8 vertices and 4 triangles. setupFlat() switches indexing off, so it must be
  // switched on again after the call.
  setupFlat(this, orvix::glrender::PRIMITIVE_TRIANGLES, kSparks * 4, kSparks * 8, fill_);
  _indexed = true;
  indicesBuilt_ = false;
}

void GUIVNode_autocast::buildPositions() {
  if (!indicesBuilt_) {
    // Vertices 0 to 3 are the inner square and 4 to 7 the outer one. Each triangle stands on a
    // diagonal of the inner square and has its tip at an outer corner, which together make a
    // four-pointed star.
    static const uint16_t kSpark[12] = {0, 2, 5, 3, 1, 4, 0, 7, 2, 3, 6, 1};
    std::vector<uint16_t> indices;
    indices.reserve(kSparks * 12);
    // The indices are 16 bits wide, which is enough for up to 8192 sparks of 8 vertices.
    for (uint32_t k = 0; k < kSparks; ++k)
      for (uint16_t offset : kSpark) indices.push_back(static_cast<uint16_t>(8 * k + offset));
    _indices.clear();
    addIndices(indices.data(), static_cast<uint32_t>(indices.size()));
    _indexed = true;
    indicesBuilt_ = true;
  }
  const float width = static_cast<float>(localRect_[2]);
  const float height = static_cast<float>(localRect_[3]);
  for (uint32_t i = 0; i < kSparks; ++i) {
    // The half size t runs from 1 to 2.875. Adding 16 keeps the remainder from going negative. At
    // phase 3, spark 3 gets 0 and is smallest, while spark 2 gets 15 and is largest, so the large
    // end travels along with the phase, in the same way on every side.
    const float t =
        1.0f + 0.125f * static_cast<float>((static_cast<int32_t>(i) - phase_ + 16) % 16);
    const float s = 0.4f * t;
    const float step = static_cast<float>(i % 16) / 16.0f;
    float x = 0.0f, y = 0.0f;
    // Sixteen sparks to a side, clockwise from the top left corner. Spark 20 is on side 1 with
    // step 0.25, a quarter of the way down the right edge.
    switch (i / 16) {
      case 0: x = step; break;
      case 1:
        x = 1.0f;
        y = step;
        break;
      case 2:
        x = 1.0f - step;
        y = 1.0f;
        break;
      default: y = 1.0f - step; break;
    }
    const float cx = width * x, cy = height * y;
    const uint32_t b = 8 * i;
    // The offsets s and t do not depend on the widget's size, so sparks stay equally large on
    // small and big cells.
    setVertexPoint(b + 0, cx - s, cy - s);
    setVertexPoint(b + 1, cx - s, cy + s);
    setVertexPoint(b + 2, cx + s, cy + s);
    setVertexPoint(b + 3, cx + s, cy - s);
    setVertexPoint(b + 4, cx - t, cy - t);
    setVertexPoint(b + 5, cx - t, cy + t);
    setVertexPoint(b + 6, cx + t, cy + t);
    setVertexPoint(b + 7, cx + t, cy - t);
  }
}

}  // namespace orvix::engine
