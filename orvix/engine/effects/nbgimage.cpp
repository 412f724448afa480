// The background image: its quad in clip space from the reference
// rectangle, its skin, its queueing and its attribute table.
#include "orvix/engine/effects/nbgimage.h"

#include <algorithm>
#include <memory>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/glrender/clip_space.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using orvix::kernel::AttribVec4;
using orvix::math::Vector3f;

namespace {

// Background skins are made with only this creation flag.
constexpr uint32_t kBackgroundSkinFlags = 0x200000;
constexpr int kBackgroundGroup = 0;
constexpr int kBackgroundBucket = 4;

// trunc(value) as an int; values beyond the int range are held at its ends
// (not a number gives 0).
int truncated(float value) {
  // Not a number is the one value unequal to itself. It would fail both range tests below and
  // reach a cast whose result is undefined.
  if (!(value == value)) return 0;
  // 2147483520 is the largest float below 2^31; the next float is 2^31 itself, which an int cannot
  // hold.
  if (value >= 2147483520.0f) return 2147483520;
  if (value <= -2147483520.0f) return -2147483520;
  return static_cast<int>(value);
}

Matrix44 mainCameraMatrix(const RenderCollector& collector) {
  Matrix44 out;
  if (collector._mainCamera != nullptr)
    std::copy_n(collector._mainCamera->getViewMatrix(), 16, out.data());
  return out;
}

}  // namespace

void NBGImage::screenToClip(int px, int py, int width, int height, float out[2]) {
  // Both values are set first, so the caller has defined numbers whatever PixelToClip writes.
  out[0] = out[1] = 0.0f;
  orvix::glrender::PixelToClip(px, py, width, height, out);
}

AttribVec4 NBGImage::getRect() const {
  AttribVec4 out;
  std::copy_n(rect_, 4, out.v);
  return out;
}

void NBGImage::setRect(const AttribVec4& rect) {
  std::copy_n(rect.v, 4, rect_);
  // The setters only mark the change. load does the work once a device is at hand, so several
  // changes before it cost one rebuild.
  rectDirty_ = true;
}

void NBGImage::setSkin(const std::string& name) {
  skinName_ = name;
  skinDirty_ = true;
}

bool NBGImage::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  // Set again at each load and taken back at the end for an empty name, so an image hidden that
  // way shows again once it is given a skin.
  shown_ = true;
  // Builds the parts of the quad that do not depend on the rectangle, once. It must come before
  // the rectangle step, because it sets rectDirty_ to have the positions filled in.
  if (quad_._primitiveCount == 0) {
    quad_.releaseBuffers();
    quad_._streamFlags = RenderDatas::kPositionFlag | RenderDatas::kNormalFlag |
                         RenderDatas::stageBits(0, static_cast<uint32_t>(quad_._texCoordSize[0]));
    quad_._indexed = false;
    quad_.clearTexCoords(0);
    // The texture corners follow the order in which the positions are added below: (0,0) falls on
    // the rectangle's origin p0 and (1,1) on the opposite corner p1. Changing one list without the
    // other distorts the image.
    quad_.addTexCoord(0, 0.0f, 0.0f);
    quad_.addTexCoord(0, 0.0f, 1.0f);
    quad_.addTexCoord(0, 1.0f, 1.0f);
    quad_.addTexCoord(0, 1.0f, 0.0f);
    quad_._normals.assign(4, Vector3f(0.0f, 0.0f, 1.0f));
    quad_._normalDirty = true;
    rectDirty_ = true;
    // A fan over four corners gives two triangles, 0-1-2 and 0-2-3, hence the count of 2.
    quad_._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_FAN;
    quad_._primitiveCount = 2;
  }
  if (rectDirty_) {
    // A width or height of 0 stands for the full reference size, so a rectangle of four zeros
    // covers the whole reference area. The size is not reduced by the origin: x 100 with width 0
    // ends 100 past the right edge.
    const float w = rect_[2] == 0.0f ? static_cast<float>(kReferenceWidth) : rect_[2];
    const float h = rect_[3] == 0.0f ? static_cast<float>(kReferenceHeight) : rect_[3];
    float p0[2], p1[2];
    // The far corner is truncated after the sum, not the size by itself: x 10.6 with width 20.6
    // runs from 10 to 31.
    screenToClip(truncated(rect_[0]), truncated(rect_[1]), kReferenceWidth, kReferenceHeight, p0);
    screenToClip(truncated(rect_[0] + w), truncated(rect_[1] + h), kReferenceWidth,
                 kReferenceHeight, p1);
    quad_.clearPositions();
    quad_.addPosition(p0[0], p0[1], kDepth);
    quad_.addPosition(p0[0], p1[1], kDepth);
    quad_.addPosition(p1[0], p1[1], kDepth);
    quad_.addPosition(p1[0], p0[1], kDepth);
    rectDirty_ = false;
  }
  if (skinDirty_) {
    // Cleared before the skin is made, so a creation that fails is not tried again each frame; the
    // next setSkin asks again.
    skinDirty_ = false;
    // An empty name hides the image and lets the old skin go, so a later
    // visit cannot show it again.
    if (skinName_.empty())
      skin_ = nullptr;
    else
      skin_ = Skin::createSkin(device, directory, skinName_.c_str(), kBackgroundSkinFlags, 0, 0);
  }
  if (skinName_.empty()) shown_ = false;
  return true;
}

void NBGImage::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                  RenderCollector* collector) {
  if (collector == nullptr) return;
  // Attributes changed since the last load take effect here. This comes before the shown_ and
  // skin_ tests because load may change both.
  if (rectDirty_ || skinDirty_) load(device, nullptr);
  if (!shown_ || !skin_ || skin_->updateLoadState() != 3) return;
  static const Matrix44 identity;
  collector->addRenderDatas(device, kBackgroundGroup, &quad_, mainCameraMatrix(*collector),
                            identity, this, renderSkinOf(skin_.get()), kBackgroundBucket);
}

void NBGImage::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  // Only out[0] is written; out[1] keeps what the caller put there.
  out[0] = mainCameraMatrix(collector);
}

bool NBGImage::updateBounds() {
  // A fixed extent that does not follow the rectangle, since the quad's corners are in clip space
  // and not in the scene.
  for (float& extent : box().extent) extent = 10.0f;
  return true;
}

NBGImage::NBGImage_ScriptInterface& NBGImage::NBGImage_ScriptInterface::instance() {
  static NBGImage_ScriptInterface table;
  return table;
}

NBGImage::NBGImage_ScriptInterface::NBGImage_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  // Four zeros as the default rectangle mean the full reference area, by the rule for zero sizes
  // in load.
  AttribVec4 zero;
  std::fill_n(zero.v, 4, 0.0f);
  add(std::make_unique<PersistentAttribAccessor<NBGImage, AttribVec4>>(
      "Rect", "Rect.", &NBGImage::setRect, &NBGImage::getRect, zero));
  add(std::make_unique<PersistentAttribAccessor<NBGImage, std::string>>(
      "Skin", "filename filter=skin file|*.skin;*.skinb", &NBGImage::setSkin, &NBGImage::getSkin,
      std::string()));
}

}  // namespace orvix::engine
