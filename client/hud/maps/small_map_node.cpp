// The mini-map's tile mosaic: the four slots' state, their quads and crops,
// the tile materials and the per-frame hand-over to the collector.
#include "client/hud/maps/small_map_node.h"

#include <cstring>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_types.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_objects.h"

namespace client::hud {

using orvix::engine::RenderDatas;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

namespace {

// Draws the mini-map as four textured quads meeting at one split point. The setters only store a
// slot's values and raise flags; collectSelf acts on them each frame, in the order placement,
// positions, texture coordinates, materials, queueing. Slot 0 uses the node's own render data and
// material and slots 1 to 3 the extra arrays, a difference that quad and materialRef hide.
// Positions and crops share one numbering: 0 upper left, 1 upper right, 2 lower left, 3 lower
// right.
void stripOfFour(RenderDatas& quad) {
  quad.markStreamsDirty();
  quad._indexed = false;
  quad._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
  quad._primitiveCount = 2;
  quad._positions.assign(4, Vector3f(0.0f, 0.0f, 0.0f));
  quad._streamFlags = RenderDatas::kPositionFlag | RenderDatas::stageBits(0, 2);
  quad._texCoords2[0].assign(4, Vector2f(0.0f, 0.0f));
  quad._texCoordDirty[0] = true;
  quad._positionDirty = true;
  quad._ready = false;
}

// The tile pass: the picture as it is, over the scene without light, fog
// or depth. The crops end on the tiles' edges, so the texture is clamped
// there rather than wrapped: a wrapped edge would blend in the far side of
// the tile.
void fillTilePass(orvix::engine::Pass2& pass, const std::string& picture) {
  // This has to name the same streams that stripOfFour sets up: positions and one set of
  // two-component texture coordinates.
  pass._nStreamMask = RenderDatas::kPositionFlag | RenderDatas::stageBits(0, 2);
  pass._bEnableLight = false;
  pass._bEnableFog = false;
  pass._bEnableZTest = false;
  pass._bEnableZWrite = false;
  // Blending by source alpha lets the scene show through where a tile picture is transparent.
  pass._bEnableAlphaBlend = true;
  pass._nSrcBlend = orvix::glrender::BLENDFUNC_SRCALPHA;
  pass._nDestBlend = orvix::glrender::BLENDFUNC_INV_SRCALPHA;
  pass._nCullMode = orvix::glrender::CULLMODE_NONE;
  pass._nStageCount = 1;
  orvix::engine::TextureStage* stage = pass.getStage(0);
  for (orvix::engine::ColorOperate* op : {&stage->_OpColor, &stage->_OpAlpha}) {
    // Colour and alpha both come from the texture alone, which suits quads that carry no vertex
    // colours.
    op->_nOperate = orvix::glrender::TEXTUREOP_REPLACE;
    op->_nArg1 = orvix::glrender::TEXTUREARG_TEXTURE;
    op->_nArg2 = orvix::glrender::TEXTUREARG_NONE;
    op->_nScaler = 1;
  }
  orvix::engine::TextureDef2* texture = pass.getTextureDef(0);
  texture->addFile(picture.c_str());
  texture->_bMipmap = false;
  texture->_nAddressMode = orvix::glrender::WRAP_CLAMP_TO_EDGE;
}

}  // namespace

GUIVSmallMap::GUIVSmallMap() {
  // The back pointer stays valid because the extra quads are members of the node they point to.
  for (RenderDatas& quad : extraQuads_) quad._pNode = this;
}

GUIVSmallMap::~GUIVSmallMap() {
  for (auto& material : extraMaterials_) material.reset();
}

// ---- the tile slots ----

void GUIVSmallMap::setTileTexMin(int k, float u, float v) {
  if (!validSlot(k)) return;
  TileSlot& slot = slots_[static_cast<size_t>(k)];
  slot.texMin[0] = u;
  slot.texMin[1] = v;
  // A call that sets only the minimum thus crops up to the tile's far edge. For another maximum,
  // setTileTexMax has to follow.
  slot.texMax[0] = slot.texMax[1] = 1.0f;
  texCoordsDirty_ = true;
}

void GUIVSmallMap::setTileTexMax(int k, float u, float v) {
  if (!validSlot(k)) return;
  TileSlot& slot = slots_[static_cast<size_t>(k)];
  slot.texMax[0] = u;
  slot.texMax[1] = v;
  texCoordsDirty_ = true;
}

void GUIVSmallMap::setTileShare(int k, float across, float down) {
  if (!validSlot(k)) return;
  TileSlot& slot = slots_[static_cast<size_t>(k)];
  slot.share[0] = across;
  slot.share[1] = down;
  // One positive axis is enough to keep a slot on; 0.0 across and 0.4 down still counts as
  // enabled.
  slot.enabled = !(across <= 0.0f && down <= 0.0f);
  positionsDirty_ = true;
}

void GUIVSmallMap::setTilePicture(int k, const char* name) {
  if (!validSlot(k) || name == nullptr) return;
  TileSlot& slot = slots_[static_cast<size_t>(k)];
  // An unchanged name raises no flag, so updateDotmapSkin can repeat its calls without a material
  // being rebuilt.
  if (slot.picture == name) return;
  slot.picture = name;
  slot.pictureChanged = true;
}

// ---- geometry ----

int32_t GUIVSmallMap::splitX() const {
  // Slot 0 alone sets the split, cut to a whole pixel: a share of 0.25 of 150 gives 37, and the
  // right column takes the other 113. With slot 0 off, both splits are 0 and slot 3 covers the
  // whole rectangle.
  return static_cast<int32_t>(slots_[0].share[0] * static_cast<float>(localRect_[2]));
}

int32_t GUIVSmallMap::splitY() const {
  return static_cast<int32_t>(slots_[0].share[1] * static_cast<float>(localRect_[3]));
}

RenderDatas& GUIVSmallMap::quad(int k) {
  const int slot = clampSlot(k);
  // The extra arrays begin with slot 1, hence the offset: slot 3 is extraQuads_[2].
  return slot == 0 ? static_cast<RenderDatas&>(*this) : extraQuads_[slot - 1];
}

orvix::engine::Skin2::Ref& GUIVSmallMap::materialRef(int k) {
  const int slot = clampSlot(k);
  return slot == 0 ? material_ : extraMaterials_[slot - 1];
}

orvix::engine::Skin2* GUIVSmallMap::tileMaterial(int k) const {
  const int slot = clampSlot(k);
  return slot == 0 ? material_.get() : extraMaterials_[slot - 1].get();
}

void GUIVSmallMap::setupGeometry() {
  for (int k = 0; k < kSlots; ++k) stripOfFour(quad(k));
}

void GUIVSmallMap::buildPositions() {
  if (widget_ == nullptr) return;
  for (int k = 0; k < kSlots; ++k)
    if (quad(k)._positions.size() < 4) return;
  int32_t W = 0, H = 0;
  screenSize(W, H);
  // The corners are divided by both sizes, so neither may be zero.
  if (W <= 0 || H <= 0) return;
  const float d = orvix::glrender::GetRenderConfig()->topLeftPixelOrigin != 0 ? 0.49f : 0.0f;
  const float kx = placement_[3], ky = placement_[4];
  const float w = static_cast<float>(localRect_[2]);
  const float h = static_cast<float>(localRect_[3]);
  const float sx = static_cast<float>(splitX());
  const float sy = static_cast<float>(splitY());
  const float z = widget_->getZDepth();
  auto corner = [&](float px, float py) {
    // Pixels become units in which the screen is 2 wide and 2 high, with y turned upward, measured
    // from the widget's centre. With d = 0, px = 250 on a width of 1000 gives 0.5 - kx, and py =
    // 150 on a height of 600 gives ky - 0.5.
    return Vector3f(2.0f * (px - d) / static_cast<float>(W) - kx,
                    ky - 2.0f * (py - d) / static_cast<float>(H), z);
  };
  // Per slot: left, top, right, bottom in the node's pixels.
  const float edges[kSlots][4] = {{0, 0, sx, sy}, {sx, 0, w, sy}, {0, sy, sx, h}, {sx, sy, w, h}};
  for (int k = 0; k < kSlots; ++k) {
    const float* e = edges[k];
    RenderDatas& q = quad(k);
    // The order is upper left, lower left, upper right, lower right, so that the strip's two
    // triangles fill the rectangle. buildTexCoords has to keep the same order or the picture is
    // twisted.
    q._positions[0] = corner(e[0], e[1]);
    q._positions[1] = corner(e[0], e[3]);
    q._positions[2] = corner(e[2], e[1]);
    q._positions[3] = corner(e[2], e[3]);
    q._positionDirty = true;
  }
}

void GUIVSmallMap::buildTexCoords() {
  for (int k = 0; k < kSlots; ++k)
    if (quad(k)._texCoords2[0].size() < 4) return;
  constexpr float e = kSeamInset;
  for (int k = 0; k < kSlots; ++k) {
    const TileSlot& slot = slots_[static_cast<size_t>(k)];
    // Slots on the right column start past the seam, those on the left end
    // before it; likewise the rows.
    const bool right = k == 1 || k == 3;
    const bool lower = k == 2 || k == 3;
    // Only the edges at the split are drawn in; the outer ones keep the exact crop. Slot 1 with u
    // from 0.0 to 0.25 therefore runs from kSeamInset to 0.25.
    const float a = slot.texMin[0] + (right ? e : 0.0f);
    const float c = slot.texMax[0] - (right ? 0.0f : e);
    const float b = slot.texMin[1] + (lower ? e : 0.0f);
    const float dd = slot.texMax[1] - (lower ? 0.0f : e);
    auto& uv = quad(k)._texCoords2[0];
    uv[0] = Vector2f(a, b);
    uv[1] = Vector2f(a, dd);
    uv[2] = Vector2f(c, b);
    uv[3] = Vector2f(c, dd);
    quad(k)._texCoordDirty[0] = true;
  }
}

// ---- materials ----

void GUIVSmallMap::buildTileMaterial(int k) {
  orvix::engine::Skin2::Ref& material = materialRef(k);
  if (!material) material = orvix::engine::Skin2::Ref(q5Kernel_CreateObject("Skin2"));
  if (!material) return;
  // The material and its technique are kept across picture changes and only the pass is replaced.
  // Without removing the old pass first, each change would add one more and the earlier picture
  // would still be drawn.
  orvix::engine::Technique2* technique = material->getTech("default");
  if (technique != nullptr)
    technique->removePass(0);
  else
    technique = material->addNewTech("default");
  if (technique == nullptr) return;
  orvix::engine::Pass2* pass = technique->addPass();
  if (pass == nullptr) return;
  TileSlot& slot = slots_[static_cast<size_t>(k)];
  fillTilePass(*pass, slot.picture);
  // Only builds that got as far as a filled pass are counted.
  ++slot.materialBuilds;
}

// ---- the frame step ----

orvix::math::Matrix44f GUIVSmallMap::worldMatrix(orvix::engine::RenderCollector* collector) {
  orvix::math::Matrix44f world;
  float* m = world.data();
  turnToWidgetAngle(world, collector);
  const float scale = widget_->getScale();
  // Scales from 0.99 to 1.001 are taken as 1 and leave the matrix alone. Only the x and y rows are
  // multiplied, so the depth is not scaled.
  if (scale > 1.001f || scale < 0.99f) {
    for (int column = 0; column < 3; ++column) {
      m[column] *= scale;
      m[4 + column] *= scale;
    }
  }
  // The quads are laid out about the widget's centre: the translation puts
  // that centre in place, so rotation and scale turn about it.
  m[3] = placement_[0];
  // Elements 3 and 7 hold the translation. The scaling loop stops before that column, so the
  // centre's place does not depend on the scale.
  m[7] = placement_[1];
  return world;
}

void GUIVSmallMap::collectSelf(orvix::glrender::IRenderDevice* device,
                               orvix::engine::RenderCollector* collector) {
  if (widget_ == nullptr || collector == nullptr) return;
  // The placement comes first because buildPositions reads it. A changed share also takes this
  // path and so renews the texture coordinates as well.
  if (transformDirty_ || positionsDirty_) {
    transformDirty_ = false;
    updatePlacement();
    positionsDirty_ = true;
    texCoordsDirty_ = true;
  }
  if (positionsDirty_) {
    positionsDirty_ = false;
    updateLocalRect();
    // Runs only while the node has no primitives yet. It has to precede both build steps, which
    // return early when a quad has fewer than four entries.
    if (_primitiveCount == 0) setupGeometry();
    buildPositions();
  }
  if (texCoordsDirty_) {
    texCoordsDirty_ = false;
    buildTexCoords();
  }

  orvix::math::Matrix44f view;
  // Without a camera, the view keeps its default-constructed value.
  if (orvix::engine::PassCamera* camera = collector->getCamera())
    std::memcpy(view.data(), camera->getViewMatrix(), 16 * sizeof(float));
  const orvix::math::Matrix44f world = worldMatrix(collector);
  lastWorld_ = world;
  queuedView_ = view;
  queuedModel_ = world;

  // Materials are renewed before the queueing loop, so a new picture is used in the same frame.
  // Slots that are off are renewed too.
  for (int k = 0; k < kSlots; ++k) {
    TileSlot& slot = slots_[static_cast<size_t>(k)];
    if (!slot.pictureChanged) continue;
    slot.pictureChanged = false;
    buildTileMaterial(k);
  }

  int32_t x = 0, y = 0;
  absolutePosition(x, y);
  collector->_hudRect[0] = x;
  collector->_hudRect[1] = y;
  collector->_hudRect[2] = localRect_[2];
  collector->_hudRect[3] = localRect_[3];
  // A slot that never had a picture has no material and draws nothing.
  for (int k = 0; k < kSlots; ++k) {
    orvix::engine::Skin2* material = materialRef(k).get();
    // A slot that is off keeps its material, so it can come back with the same picture without a
    // rebuild.
    if (!slots_[static_cast<size_t>(k)].enabled || material == nullptr) continue;
    collector->addSkin2RenderDatas(device, kBucket, &quad(k), view, world, this, material, 0);
  }
}

void RegisterSmallMapNodeClass() {
  // The flag makes repeated calls harmless: however many nodes are made, the class is registered
  // once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  q5Kernel_RegisterObjectType(
      GUIVSmallMap::kClassName, &orvix::engine::createEngineObject<GUIVSmallMap>,
      &orvix::engine::destroyEngineObject<GUIVSmallMap>,
      &orvix::engine::NodeContainerV::NodeContainerV_ScriptInterface::instance());
}

orvix::utils::AutoRef<GUIVSmallMap> MakeSmallMapNode() {
  // Registration has to come first, since the object is created by its class name.
  RegisterSmallMapNodeClass();
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject(GUIVSmallMap::kClassName);
  // If creation fails or yields another type, the cast gives null and the caller gets an empty
  // reference, which onInitDlg tests for. made holds the object until the returned reference has
  // been built.
  return orvix::utils::AutoRef<GUIVSmallMap>(dynamic_cast<GUIVSmallMap*>(made.get()));
}

}  // namespace client::hud
