// The water manager: entries per frame parity, contexts matched by plane,
// the refresh every 100 ms, the reflection render narrowed to the water's
// screen rectangle, its draw into the context's texture, the materials per
// context and colour, and the water volumes of the listed nodes.
#include "orvix/engine/environment/water_manager.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <cmath>
#include <set>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/material/prepare_load.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_start.h"
#include "script/script_call.h"

namespace orvix::engine {

namespace gl = orvix::glrender;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// The skins made here carry this type, and update asks the config for the technique of the same
// type, so the setting that switches reflections is the one for these materials.
constexpr uint32_t kWaterType = 5;
constexpr uint32_t kWaterCollideMask = COLLIDE_BARRIER | COLLIDE_WATER;
// A render target (usage 0x81) of one level: the reflection is sampled at
// about its own size, and a target with mipmaps would have its whole chain
// made again after every render.
constexpr uint32_t kTargetFlags = gl::TEXTURE_2D | gl::TEXTURE_RENDERTARGET | gl::TEXTURE_NOMIPMAP;
// A point counts as inside only from this distance on. In renderReflection, with a near distance
// of zero or more, this keeps z below zero after the cut, so the later division by z has a nonzero
// divisor.
constexpr float kNearInside = 0.001f;
// A convex quad cut by one plane has at most five corners, so eight leaves room.
constexpr int kMaxClipPoints = 8;

// The planes match: normals less than about 11.5 degrees apart and heights
// at most 0.1 apart, in single precision.
bool planesMatch(const float a[4], const float b[4]) {
  // Both normals must have unit length for the dot product to be a cosine. Matching does not carry
  // over: of the heights 0, 0.08 and 0.16 each neighbouring pair matches, but the first and the
  // last do not.
  const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return dot > 0.98f && std::fabs(a[3] - b[3]) <= 0.1f;
}

// Exact comparison is enough, because a variant's key is a plain copy of the colour it was taken
// for.
bool sameColour(const float a[4], const float b[4]) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// Sutherland–Hodgman against one plane (n·p + d ≥ kNearInside is inside);
// the polygon keeps at most kMaxClipPoints points.
int clipPolygonByPlane(const Vector3f* in, int count, const float plane[4], Vector3f* out) {
  const auto distance = [plane](const Vector3f& p) {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
  };
  int written = 0;
  // Each corner is paired with its successor; the modulo closes the polygon from the last corner
  // back to the first.
  for (int i = 0; i < count && written < kMaxClipPoints; ++i) {
    const Vector3f& a = in[i];
    const Vector3f& b = in[(i + 1) % count];
    const float da = distance(a);
    const float db = distance(b);
    const bool aInside = da >= kNearInside;
    const bool bInside = db >= kNearInside;
    if (aInside) out[written++] = a;
    if (aInside != bInside && written < kMaxClipPoints) {
      // The two distances lie on different sides of the threshold, so their difference is not
      // zero. With da = 3.001 and db = -0.999, t is 3 / 4 = 0.75, three quarters of the way from a
      // to b.
      const float t = (da - kNearInside) / (da - db);
      out[written++] =
          Vector3f(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
  }
  return written;
}

// The mirror in the plane (a, b, c, d) with a unit normal.
Matrix44f makeReflectionMatrix(const float p[4]) {
  const float a = p[0], b = p[1], c = p[2], d = p[3];
  // Written row by row, with the translation in the fourth column. For water at height 2 the plane
  // is (0, 1, 0, -2) and the second row becomes (0, -1, 0, 4), so a point at y = 5 lands at -5 + 4
  // = -1.
  const float rows[16] = {1 - 2 * a * a,
                          -2 * a * b,
                          -2 * a * c,
                          -2 * a * d,
                          -2 * a * b,
                          1 - 2 * b * b,
                          -2 * b * c,
                          -2 * b * d,
                          -2 * a * c,
                          -2 * b * c,
                          1 - 2 * c * c,
                          -2 * c * d,
                          0,
                          0,
                          0,
                          1};
  return Matrix44f(rows);
}

Matrix44f matrixOf(const float* elements) {
  Matrix44f m;
  std::copy(elements, elements + 16, m.data());
  return m;
}

// The caller's holder keeps the reference behind the returned pointer, so the pointer may be used
// only while the holder lives. The result is null when the object is not a render device.
gl::IRenderDevice* registeredDevice(orvix::kernel::AutorefObject& holder) {
  holder = q5Kernel_FindObject("$RenderDevice");
  return dynamic_cast<gl::IRenderDevice*>(holder.get());
}

}  // namespace

// Points on a face count as inside. A skippedAxis of 0, 1 or 2 leaves that axis out of the test;
// -1 tests all three.
bool boxContainsPoint(const Box& box, const Vector3f& point, int skippedAxis) {
  const float p[3] = {point.x, point.y, point.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (axis == skippedAxis) continue;
    // The negated form makes a NaN coordinate fail the test, so such a point is outside.
    if (!(std::fabs(p[axis] - box.center[axis]) <= box.extent[axis])) return false;
  }
  return true;
}

// The id is also the context's index in contexts_ and makes the texture name unique: id 0 gives
// "$ov_water_tex__refl_0". addSkin hands this name to the script and renderReflection creates the
// texture under it, so both must use the same string.
WaterManager::context::context(int32_t contextId)
    : id(contextId),
      reflectionTextureName("$ov_water_tex__refl_" + std::to_string(contextId)),
      clipPlane(std::make_unique<CullClipPlane>()) {
  reflectionCamera.setViewport(0, 0, kTextureSize, kTextureSize);
  reflectionCamera.setRenderFlags(1);
  reflectionCamera.setPassFlags(1);
  reflectionCamera.occlusionSlot = kOcclusionSlot;
  // The camera gets a plain pointer while the context owns the plane, which is why release clears
  // the pointer before it destroys the plane.
  reflectionCamera.cullObject = clipPlane.get();
  // The target starts clean every draw: only mirrored geometry lands in it.
  reflectionCamera.setClearColour(true);
  reflectionCamera.setClearColourValue(0.0f, 0.0f, 0.0f, 0.0f);
}

// Without a device only the texture reference is dropped. releaseAll calls release with the device
// first, so the texture is already gone when this runs from there.
WaterManager::context::~context() { release(nullptr); }

// Leaves the context unfit for another reflection, since renderReflection writes through
// clipPlane; releaseAll discards the contexts right afterwards.
void WaterManager::context::release(gl::IRenderDevice* device) {
  reflectionCamera.releaseRenderData();
  if (reflectionTexture && device != nullptr) device->FreeTexture(reflectionTexture.get());
  reflectionTexture.reset();
  reflectionCamera.cullObject = nullptr;
  clipPlane.reset();
  skinVariants.clear();
}

// Used variants always form the front of the list: getContext frees all of them together and this
// method takes the first free one. Reaching a free variant therefore proves that the colour has
// none yet. Colours A, B, A take variant 0, then variant 1, then find variant 0 again.
Skin2* WaterManager::context::getSkin(const float colour[4]) {
  size_t taken = skinVariants.size();
  for (size_t i = 0; i < skinVariants.size(); ++i) {
    SkinVariant& variant = skinVariants[i];
    if (!variant.used) {
      taken = i;
      break;
    }
    if (sameColour(variant.key, colour)) return variant.skin.get();
  }
  // addSkin appends a variant even when no skin could be made, so the index is valid afterwards.
  // The reference is taken only then, because the append may move the list.
  if (taken == skinVariants.size()) addSkin();
  SkinVariant& variant = skinVariants[taken];
  variant.used = true;
  std::copy(colour, colour + 4, variant.key);
  // The colour goes to the technique that draws with reflections as well
  // as to the default one.
  for (const char* name : {"default", "refl_refr"}) {
    // A variant without a skin, or a skin without one of the techniques, is skipped; in the first
    // case the caller gets null.
    Technique2* technique = variant.skin ? variant.skin->getTech(name) : nullptr;
    Pass2* pass = technique != nullptr ? technique->getPass(0) : nullptr;
    if (pass == nullptr) continue;
    pass->_ConstColor.SetConstant(colour[0], colour[1], colour[2], colour[3]);
    pass->_vCurrConstColor = orvix::math::Vector4f(colour[0], colour[1], colour[2], colour[3]);
  }
  return variant.skin.get();
}

// The skin is filled by the Lua function createSkin2_Water, which receives the texture name as its
// argument and finds the skin to fill in the "skin2" field of the load object.
void WaterManager::context::addSkin() {
  Skin2::registerClass();
  orvix::kernel::AutorefObject object = q5Kernel_CreateObject("Skin2");
  Skin2::Ref skin(dynamic_cast<Skin2*>(object.get()));
  if (skin) {
    skin->_nType = kWaterType;
    skin->_nCollideMask = kWaterCollideMask;
    const std::string texture = reflectionTextureName;
    orvix::script::ScriptCall("WaterManager::context::addSkin", [&](lua_State* L) {
      luabind::object factory = luabind::globals(L)["createSkin2_Water"];
      // Without the function the skin is still kept, with only its type and collision mask set.
      if (luabind::type(factory) != LUA_TFUNCTION) return;
      luabind::object load = PrepareLoad();
      if (!load.is_valid()) return;
      // The plain pointer: the variant holds the reference.
      load["skin2"] = skin.get();
      try {
        factory(texture);
      } catch (...) {
        // The field is cleared on the failing path as on the normal one, so that Lua does not keep
        // a plain pointer that may outlive the skin.
        load["skin2"] = luabind::object();
        throw;
      }
      load["skin2"] = luabind::object();
    });
  }
  SkinVariant variant;
  variant.skin = skin;
  skinVariants.push_back(std::move(variant));
}

WaterManager& WaterManager::getInstance() {
  // Kept to the end of the process: nodes and materials it holds may
  // outlive every other static.
  static WaterManager* manager = new WaterManager;
  return *manager;
}

WaterManager::~WaterManager() { releaseAll(); }

// Adding, clearing, update and assignSkins pick the list by the same expression, so they meet the
// same entries only while g_FrameParity keeps its value. The node must not be null, since update
// calls through it.
void WaterManager::addWaterEntry(const float plane[4], Nwater* node) {
  WaterEntry entry;
  entry.node = node;
  std::copy(plane, plane + 4, entry.plane);
  entries_[g_FrameParity ? 1 : 0].push_back(std::move(entry));
}

void WaterManager::clearWaterEntries() { entries_[g_FrameParity ? 1 : 0].clear(); }

// Looks for a matching context first, then for one that is free in this slot, and only then adds
// one. Contexts are not removed singly, so id and index stay equal, and the unique_ptr keeps each
// address stable while the list grows.
WaterManager::context* WaterManager::getContext(const float plane[4]) {
  // The same slot that update has just stored in activeSlot_ when it calls this during a refresh.
  const int slot = g_FrameParity ? 0 : 1;
  for (const auto& candidate : contexts_)
    if (candidate->active[slot] && planesMatch(candidate->plane, plane)) return candidate.get();
  context* taken = nullptr;
  for (const auto& candidate : contexts_)
    if (!candidate->active[slot]) {
      taken = candidate.get();
      break;
    }
  if (taken == nullptr) {
    contexts_.push_back(std::make_unique<context>(static_cast<int32_t>(contexts_.size())));
    taken = contexts_.back().get();
  }
  // A context free in this slot may still be flagged in the other one; its plane is overwritten
  // all the same, so users of the old plane need their own copy.
  std::copy(plane, plane + 4, taken->plane);
  taken->box = Box();
  // The skins are kept and only marked free, so getSkin can recolour them instead of running the
  // script again.
  for (SkinVariant& variant : taken->skinVariants) variant.used = false;
  taken->active[slot] = true;
  return taken;
}

// Searches the slot of the last refresh, whatever the current parity is, and takes nothing. Water
// that has moved by more than the match allows gets no context until the next refresh.
WaterManager::context* WaterManager::findContext(const float plane[4]) {
  for (const auto& candidate : contexts_)
    if (candidate->active[activeSlot_] && planesMatch(candidate->plane, plane))
      return candidate.get();
  return nullptr;
}

void WaterManager::update(View& view, Camera& mainCamera) {
  Skin2Config& config = Skin2Config::getInstance();
  if (reflectionTechnique_ == nullptr) reflectionTechnique_ = config.internName("refl_refr");
  // This compares pointers, not text, and so relies on GetTechName returning interned names.
  const bool enabled = config.GetTechName(kWaterType) == reflectionTechnique_;
  if (enabled != reflectionEnabled_) {
    reflectionEnabled_ = enabled;
    // Lets assignSkins empty the collectors once after each switch-off.
    if (!enabled) collectorsCleared_ = false;
  }

  const bool parity = g_FrameParity;
  refreshThisFrame_ = false;
  msSinceRefresh_ += static_cast<int32_t>(q5Kernel_GetFrameInterval());
  // The negative slot forces a refresh on the first call. After that the sum must exceed the
  // limit: with 100 ms and frames of 40 ms it runs 40, 80, 120, so the third frame refreshes and
  // the count restarts at 0.
  if (activeSlot_ < 0 || msSinceRefresh_ > kRefreshMs) {
    refreshThisFrame_ = true;
    msSinceRefresh_ = 0;
    activeSlot_ = parity ? 0 : 1;
  }

  std::vector<WaterEntry>& entries = entries_[parity ? 1 : 0];
  if (refreshThisFrame_) {
    // Only the slot being refreshed is cleared; the flags of the other one stay as they were.
    for (const auto& c : contexts_) c->active[activeSlot_] = false;
    const bool occlusion = g_bEnableOccludeCulling.load() && mainCamera.occlusionSlot >= 0;
    std::set<int32_t> takenThisRefresh;
    for (WaterEntry& entry : entries) {
      entry.contextId = -1;
      if (occlusion) {
        const OcclusionRecord* record = entry.node->getOcclusionRecord(mainCamera.occlusionSlot);
        // Water whose last record shows no visible sample keeps contextId -1 and takes no context.
        // Water without a record counts as visible, or it might never be drawn and measured.
        if (record != nullptr && record->visibleSamples == 0) continue;
      }
      context* target = getContext(entry.plane);
      entry.contextId = target->id;
      Box world;
      entry.node->getWorldBox(world, true);
      // The first water of a context replaces the box; uniting with the default Box would let that
      // box take part in the result. Later waters in the same plane widen it.
      if (takenThisRefresh.insert(target->id).second)
        target->box = world;
      else
        target->box = Box::unite(target->box, world);
    }
  } else {
    for (WaterEntry& entry : entries) {
      context* found = findContext(entry.plane);
      entry.contextId = found != nullptr ? found->id : -1;
    }
  }

  // The context ids are set by now, so assignSkins still hands out skins per colour while
  // reflections are off.
  if (!reflectionEnabled_) return;
  for (const auto& c : contexts_) {
    if (c->active[activeSlot_]) {
      renderReflection(view, mainCamera, *c);
    } else if (!c->active[0] && !c->active[1]) {
      // A context flagged in neither slot is thawed and emptied, so that it keeps no old
      // collection. One flagged only in the other slot is left alone.
      c->reflectionCamera.setFreezeCollection(false);
      if (c->reflectionCamera.hasCollectors()) c->reflectionCamera.getRenderCollector()->reset();
    }
  }
}

void WaterManager::renderReflection(View& view, Camera& mainCamera, context& target) {
  Camera& camera = target.reflectionCamera;
  if (!target.reflectionTexture && view.getDevice() != nullptr)
    target.reflectionTexture =
        view.getDevice()->CreateTexture(target.reflectionTextureName.c_str(), nullptr, kTextureSize,
                                        kTextureSize, 0, orvix::basic::PF_RGBA8, kTargetFlags);
  camera.sourceCamera = &mainCamera;
  const Matrix44f projection = mainCamera.getProjectionMatrix();
  // The camera's view matrix maps camera space to world space, so it has to be inverted below to
  // bring the water into view space.
  const Matrix44f cameraToWorld = matrixOf(mainCamera.getViewMatrix());
  camera.setUseFixedProjection(true);
  camera.setFixedProjection(projection);
  camera.setUseFixedView(true);
  camera.setFixedView(cameraToWorld);
  // Between refreshes the collection is frozen and the culling camera and mirror stay as last set,
  // while the fixed view and projection above still follow the main camera each frame.
  camera.setFreezeCollection(!refreshThisFrame_);
  if (!refreshThisFrame_) {
    view.renderScene(&camera, nullptr, true);
    return;
  }

  // The water's quad in the main camera's view space, cut at the near plane.
  const Box& box = target.box;
  // The water is taken as a flat rectangle at the middle height of the box; the box's vertical
  // extent plays no part.
  const float y = box.center[1];
  const float x0 = box.center[0] - box.extent[0], x1 = box.center[0] + box.extent[0];
  const float z0 = box.center[2] - box.extent[2], z1 = box.center[2] + box.extent[2];
  Matrix44f worldToCamera = cameraToWorld;
  if (!worldToCamera.invertAffine()) return;
  Vector3f quad[4] = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
  for (Vector3f& corner : quad) Matrix44f::TransformPoint(corner, worldToCamera, corner);
  // The camera looks along -z, so the distance is -z - near. With near = 0.5, z = -2 gives 1.5 and
  // is inside, while z = 0 gives -0.5 and is cut.
  const float nearPlane[4] = {0.0f, 0.0f, -1.0f, -mainCamera.nearPlane};
  Vector3f clipped[kMaxClipPoints];
  const int count = clipPolygonByPlane(quad, 4, nearPlane, clipped);
  if (count == 0) return;

  // Its screen rectangle, each point first moved along its eye ray to the
  // middle depth of the frustum.
  const float middle = -(mainCamera.nearPlane + mainCamera.farPlane) * 0.5f;
  float minX = 99999.0f, maxX = -99999.0f, minY = 99999.0f, maxY = -99999.0f;
  for (int i = 0; i < count; ++i) {
    // Both values are negative, so the scale is positive. With near 1 and far 99 the middle is
    // -50; a point at x = 2, z = -4 is scaled by 12.5 to x = 25. The ratio x / z is unchanged, and
    // so is its place on a perspective screen.
    const float scale = middle / clipped[i].z;
    Vector3f p(clipped[i].x * scale, clipped[i].y * scale, middle);
    Matrix44f::TransformPoint(p, projection, p);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  minX = std::clamp(minX, -1.0f, 1.0f);
  maxX = std::clamp(maxX, -1.0f, 1.0f);
  minY = std::clamp(minY, -1.0f, 1.0f);
  maxY = std::clamp(maxY, -1.0f, 1.0f);
  // A rectangle wholly off the screen collapses onto an edge in the clamp: 1.3 to 2 becomes 1 to
  // 1. It would give a frustum without width, so nothing is rendered.
  if (minX >= 1.0f || maxX <= -1.0f || minY >= 1.0f || maxY <= -1.0f) return;
  // The half size serves as a scale for the frustum: the full screen, -1 to 1, gives 1 and changes
  // nothing, while 0 to 1 gives 0.5 and halves the width.
  const float halfW = (maxX - minX) * 0.5f;
  const float halfH = (maxY - minY) * 0.5f;
  Matrix44f back = projection;
  if (!back.invert()) return;
  // The combined matrix first undoes the projection and then goes from camera to world space, so
  // the rectangle's centre becomes a world point to aim at.
  Matrix44f::Multiply(back, cameraToWorld, back);
  Vector3f centre(minX + halfW, minY + halfH, 0.5f);
  Matrix44f::TransformPoint(centre, back, centre);

  // The mirrored camera looking at the rectangle's centre, its frustum
  // narrowed to the rectangle.
  const float* m = cameraToWorld.data();
  Matrix44f lookAt;
  // Elements 3, 7 and 11 hold the camera's position, and 1, 5 and 9 its up direction.
  lookAt.MakeLookAt(m[3], m[7], m[11], centre.x, centre.y, centre.z, m[1], m[5], m[9]);
  const Matrix44f mirror = makeReflectionMatrix(target.plane);
  Matrix44f placed;
  Matrix44f::Multiply(placed, mirror, lookAt);
  camera.setViewMatrix(placed.data());
  camera.perspective = mainCamera.perspective;
  camera.nearPlane = mainCamera.nearPlane;
  camera.farPlane = mainCamera.farPlane;
  camera.left = mainCamera.left * halfW;
  camera.right = mainCamera.right * halfW;
  camera.bottom = mainCamera.bottom * halfH;
  camera.top = mainCamera.top * halfH;
  // The frustum fields were written directly, so the camera must be told to derive its projection
  // and frustum again.
  camera.projectionDirty = true;
  camera.frustumDirty = true;

  // Drawn with the main camera's matrices, every world transform mirrored;
  // culled by the reflected camera and the negated plane.
  camera.getRenderCollector()->_mirror = mirror;
  camera.getDrawCollector()->_mirror = mirror;
  target.clipPlane->plane[0] = -target.plane[0];
  target.clipPlane->plane[1] = -target.plane[1];
  target.clipPlane->plane[2] = -target.plane[2];
  target.clipPlane->plane[3] = -target.plane[3];
  // Counts refreshes that reach the render; frozen frames and the early returns above are not
  // included.
  ++reflectionRenders_;
  view.renderScene(&camera, nullptr, true);
}

void WaterManager::drawReflections(View& view) {
  // What the hand-over chose: the collection of the next frame may take or
  // add contexts meanwhile.
  for (const DrawItem& item : drawList_) drawReflection(view, *item.target, item.plane);
}

void WaterManager::drawReflection(View& view, context& target, const float p[4]) {
  gl::IRenderDevice* device = view.getDevice();
  if (device == nullptr) return;
  orvix::utils::AutoRef<gl::ITexture> saved = device->GetRenderTarget();
  // For water at height 2 the plane gives 2.1 - y. Geometry at y = 5, mirrored to -1, yields 3.1,
  // while geometry at y = 1, mirrored to 3, yields -0.9. The 0.1 moves the border slightly past
  // the surface, so that no gap opens along the waterline.
  device->SetClipPlane(0, -p[0], -p[1], -p[2], 0.1f - p[3]);
  device->EnableClipPlane(0, true);
  device->SetRenderTarget(target.reflectionTexture.get());
  // Mirroring reverses the winding of the triangles, so front and back are exchanged for this
  // draw. The second call undoes it; the two must stay paired.
  device->InvertFrontFace();
  view.drawScene(&target.reflectionCamera);
  device->InvertFrontFace();
  device->SetRenderTarget(saved.get());
  device->EnableClipPlane(0, false);
}

void WaterManager::assignSkins(View&) {
  std::vector<WaterEntry>& entries = entries_[g_FrameParity ? 1 : 0];
  for (WaterEntry& entry : entries) {
    Nwater* node = entry.node.get();
    if (node == nullptr) continue;
    Skin2* chosen = nullptr;
    if (entry.contextId < 0 || entry.contextId >= static_cast<int32_t>(contexts_.size())) {
      // Water that has lost its context, for example while occluded, keeps its last skin. Only a
      // node without a skin gets the shared one without reflection.
      if (node->getSkin() != nullptr) continue;
      if (!noReflectionSkin_) {
        Skin2::CreateSkin2(noReflectionSkin_, "createSkin2_Water_NoRefl()", kWaterType, nullptr,
                           nullptr);
        if (noReflectionSkin_) noReflectionSkin_->loadToDevice(nullptr);
      }
      chosen = noReflectionSkin_.get();
    } else {
      const orvix::math::Vector4f& colour = node->getColor4();
      const float key[4] = {colour.x, colour.y, colour.z, colour.w};
      // Uses the id as an index, which holds because getContext numbers contexts by their place in
      // the list.
      chosen = contexts_[static_cast<size_t>(entry.contextId)]->getSkin(key);
    }
    if (chosen != node->getSkin()) node->setSkin(chosen);
  }
  // The draw stage's list: the contexts flagged for the parity it draws
  // with, read once here while nothing draws.
  drawList_.clear();
  if (reflectionEnabled_) {
    const int parity = g_FrameParity ? 1 : 0;
    for (const auto& c : contexts_)
      if (c->active[parity]) {
        DrawItem item{c.get(), {}};
        // The plane is copied because getContext may overwrite the context's own while the list is
        // still being drawn.
        std::copy(c->plane, c->plane + 4, item.plane);
        drawList_.push_back(item);
      }
  }
  if (!reflectionEnabled_) {
    // Runs once per switch-off; update lowers the flag again at the next one.
    if (!collectorsCleared_) {
      for (const auto& c : contexts_) {
        if (!c->reflectionCamera.hasCollectors()) continue;
        c->reflectionCamera.getRenderCollector()->reset();
        c->reflectionCamera.getDrawCollector()->reset();
      }
      collectorsCleared_ = true;
    }
    return;
  }
  // The swap covers all contexts, not only the active ones, and comes after the list is made, so
  // that drawReflections finds what was collected.
  for (const auto& c : contexts_) c->reflectionCamera.swapRenderCollectors();
}

// Each node is listed at most once, which lets removeWaterNode stop at the first match. Null is
// refused because the volume tests call through each listed node.
void WaterManager::addWaterNode(Nwater* node) {
  if (node == nullptr) return;
  for (const auto& listed : waterNodes_)
    if (listed.get() == node) return;
  waterNodes_.emplace_back(node);
}

void WaterManager::removeWaterNode(Nwater* node) {
  for (auto it = waterNodes_.begin(); it != waterNodes_.end(); ++it)
    if (it->get() == node) {
      waterNodes_.erase(it);
      return;
    }
}

bool WaterManager::isInWater(const Vector3f& point) const {
  for (const auto& node : waterNodes_)
    if (boxContainsPoint(node->getVolumeBox(), point, -1)) return true;
  return false;
}

// Tests the horizontal position only: axis 1 is skipped, so the 0 passed as height has no effect.
bool WaterManager::waterCovers(float x, float z) const {
  for (const auto& node : waterNodes_)
    if (boxContainsPoint(node->getVolumeBox(), Vector3f(x, 0.0f, z), 1)) return true;
  return false;
}

// The draw list holds plain pointers to contexts and is therefore emptied before they are
// destroyed.
void WaterManager::releaseAll() {
  entries_[0].clear();
  entries_[1].clear();
  drawList_.clear();
  // The contexts go whether or not a device is left; only the device's own
  // copies need it.
  orvix::kernel::AutorefObject holder;
  gl::IRenderDevice* device = registeredDevice(holder);
  for (const auto& c : contexts_) c->release(device);
  contexts_.clear();
  noReflectionSkin_.reset();
  waterNodes_.clear();
}

// The hooks hand data on: update sets the context ids that assignSkins reads, and assignSkins
// makes the list that drawReflections walks. The lambdas capture nothing and fetch the manager
// when called.
void InstallWaterSteps() {
  ViewFrameHooks& hooks = GetViewFrameHooks();
  hooks.waterClearVisible = [](bool) { WaterManager::getInstance().clearWaterEntries(); };
  hooks.waterCollect = [](View& view, Camera& camera) {
    WaterManager::getInstance().update(view, camera);
  };
  hooks.waterPrepare = [](View& view) { WaterManager::getInstance().assignSkins(view); };
  hooks.waterDraw = [](View& view) { WaterManager::getInstance().drawReflections(view); };
  // The manager from getInstance is never deleted, so its destructor does not run; this step frees
  // what it holds.
  SetTeardownStep(TeardownStep::kWater, [] { WaterManager::getInstance().releaseAll(); });
  SetUnderWaterTest(
      [](const Vector3f& point) { return WaterManager::getInstance().isInWater(point); });
}

}  // namespace orvix::engine
