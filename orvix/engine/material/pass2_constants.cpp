// Skin2 passes: the automatic constants of a pass's GPU programs. Each
// declared constant's tag picks the value of the current draw that it
// receives; the values are built in fixed local storage and written into
// the device's register buffer (straight into it where the device hands it
// out, else through its constant operations), which the one commit per
// program kind uploads.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/register_copy.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

using orvix::glrender::GPUProgram2;
using orvix::glrender::GPUProgramConstant;
using orvix::glrender::IRenderDevice;
using orvix::glrender::LightDesc;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// One set of copies for the whole process, made on first use. DrawContext reads its shadow
// matrices and cascade mapping from here, and the cascade constant does so directly when there is
// no context.
ShadowDrawCopies& GetShadowDrawCopies() {
  static ShadowDrawCopies copies;
  return copies;
}

// Counts from 1, so 0 stays free to mean "no stamp". Relaxed order is enough: the numbers have to
// differ, not order other memory.
uint64_t NextDrawStamp() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

const Matrix44f* DrawContext::shadowMatrix(int index) const {
  return index >= 0 && index < 3 ? &GetShadowDrawCopies().matrices[index] : nullptr;
}

const float* DrawContext::shadowCascadeMapping() const {
  return GetShadowDrawCopies().cascadeMapping;
}

// Gives the world matrix only when the draw has a camera as well. On false `world` is left
// untouched and ConstantSource::world() falls back to the context's own matrix.
bool DrawContext::drawWorld(Matrix44f* world) const {
  const Matrix44f* own = worldMatrix();
  if (own == nullptr || viewMatrix() == nullptr) return false;
  *world = *own;
  return true;
}

namespace {

// The automatic codes (the tags the program scripts give).
enum AutomaticCode : int32_t {
  kWorld = 0,
  kView = 6,
  kCamera = 7,
  kProjection = 10,
  kProjectionView = 14,
  kWorldView = 18,
  kWorldViewProjection = 22,
  kFogColor = 27,
  kFogParameters = 28,
  kMaterialAmbient = 29,
  kMaterialDiffuse = 30,
  kMaterialSpecular = 31,
  kMaterialEmissive = 32,
  kMaterialPower = 33,
  kAmbient = 34,
  kLightDiffuse = 35,
  kLightSpecular = 36,
  kLightAttenuation = 37,
  kLightSpot = 38,
  kLightPosition = 39,
  kLightPositionObject = 40,
  kLightPositionView = 41,
  kLightDirection = 42,
  kLightDirectionObject = 43,
  kLightDirectionView = 44,
  kLightDiffuseArray = 47,
  kLightSpecularArray = 48,
  kLightAttenuationArray = 49,
  kLightPositionArray = 50,
  kLightPositionObjectArray = 51,
  kLightPositionViewArray = 52,
  kNodeAttribute = 69,
  kTime = 70,
  kFrameInterval = 86,
  kCameraRight = 94,
  kTextureSize = 105,
  kTextureInverseSize = 106,
  kTextureSizes = 107,
  kClipPlane = 108,
  kEnvironment = 109,
  kShadowMatrix = 110,
  kCascadeMapping = 111,
  kMaterialVariable = 112,
  kAlphaMode = 113,
  kNodeHook = 114,
  kRenderDataHook = 115,
  kMaterialSpecularPower = 116,
  kWorldViewNormalized = 117,
  kWorldViewProjection2 = 118,
  kShadowMatrix2 = 119,
  kProjection2 = 120,
  kTextureRows = 121,
  kTextureMatrix = 122,
  kConstColor = 123,
};

// Registers one array value may fill, and 3×3 matrices (three registers
// each).
constexpr uint32_t kArrayCap = 128;
constexpr uint32_t kMatrix33Cap = 42;

struct Vec4 {
  float v[4];
};

// Zero gives 0 instead of infinity, so a missing size or an empty fog range cannot spread
// infinities through a shader.
float reciprocal(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

// The smaller of the register count (a negative one is unknown and bounds
// nothing) and the other bounds.
uint32_t boundedCount(int32_t registerCount, uint32_t cap, size_t available) {
  // The cast turns a negative count into a huge unsigned number, so the minimum ignores it: -1
  // with a cap of 4 and 128 available gives 4, while a count of 2 gives 2.
  const uint32_t registers = static_cast<uint32_t>(registerCount);
  return static_cast<uint32_t>(
      std::min<size_t>(std::min(registers, cap), std::min<size_t>(available, UINT32_MAX)));
}

// Whole matrices of `rows` registers each that fit in the constant's
// registers (all of them when its count is unknown).
uint32_t matricesThatFit(int32_t registerCount, uint32_t rows) {
  // Division drops a matrix that fits only in part: 10 registers hold two matrices of 4 rows, and
  // the last two registers are left alone.
  return registerCount < 0 ? UINT32_MAX : static_cast<uint32_t>(registerCount) / rows;
}

bool isDirectional(const LightDesc* light) {
  return light != nullptr && light->type == orvix::glrender::LIGHT_DIRECTIONAL;
}

Vector3f lightPosition(const LightDesc* light) {
  return light != nullptr ? Vector3f(light->position[0], light->position[1], light->position[2])
                          : Vector3f(0.0f, 0.0f, 0.0f);
}

// The position of codes 39 to 41: none for a directional light.
Vector3f pointLightPosition(const LightDesc* light) {
  return light != nullptr && !isDirectional(light) ? lightPosition(light)
                                                   : Vector3f(0.0f, 0.0f, 0.0f);
}

// The inverse of the drawn world matrix. A singular one has none: the
// identity then keeps the light values finite.
Matrix44f inverseOf(const Matrix44f& world) {
  Matrix44f inverse;
  orvix::math::InvertMatrix44(inverse, world);
  return inverse;
}

// Position transform, translation included. It differs from rotated() below only by the capital
// letter of the matrix function it calls, so take care which one a new code uses: positions go
// through this one and directions through the other.
Vector3f carried(const Matrix44f& matrix, const Vector3f& point) {
  Vector3f out;
  Matrix44f::TransformPoint(out, matrix, point);
  return out;
}

Vector3f rotated(const Matrix44f& matrix, const Vector3f& direction) {
  Vector3f out;
  Matrix44f::transformPoint(out, matrix, direction);
  return out;
}

Vec4 vec(const Vector3f& v, float w) { return {{v.x, v.y, v.z, w}}; }

Matrix44f product(const Matrix44f& a, const Matrix44f& b) {
  Matrix44f out;
  Matrix44f::Multiply(out, a, b);
  return out;
}

using CameraConstants = Pass2::CameraConstants;

// Same bits: a value made from -0 may differ from one made from +0.
bool sameVector(const float a[3], const Vector3f& b) {
  // Comparing bytes also means that a NaN equals itself, so a bad input doesn't force the cached
  // value to be made again on each bind.
  const float v[3] = {b.x, b.y, b.z};
  return std::memcmp(a, v, sizeof v) == 0;
}

// What one bind reads of the draw, each part once. The values that depend
// on the camera alone come from the pass's camera cache while their inputs
// (compared by value) are those they were made from. On a device that hands
// out its register image the values go straight into it, as its constant
// operations would put them; otherwise through those operations.
class ConstantSource {
 public:
  // Records which parts the draw offers and reads no more than four matrix pointers; everything
  // else is made on first request. The object holds references to the states and the camera cache,
  // so both have to outlive it.
  ConstantSource(IRenderDevice* device, int kind, const DrawContext* context,
                 const PassDrawStates& states, CameraConstants& camera)
      : device_(device), kind_(kind), context_(context), states_(states), cache_(camera) {
    // Null when the device does not hand out its register image; the writers below then use its
    // constant operations.
    image_ = device->ConstantImage(kind);
    if (context != nullptr) {
      entryWorld_ = context->worldMatrix();
      // Mind the names: the context's viewMatrix() is the camera's placement, and its inverse is
      // what the V of the products means here.
      camera_ = context->viewMatrix();
    }
    hasEntry_ = entryWorld_ != nullptr;
    hasCollector_ = camera_ != nullptr;
    if (hasCollector_) view_ = context->inverseViewMatrix();
    if (hasEntry_) projection_ = context->projectionMatrix();
  }
  // These three tell which accessors may be used. world(), projection() and entryWorld() need the
  // entry, view() and camera() the collector, and the products of both need hasBoth(). The
  // accessors dereference without a test of their own.
  bool hasEntry() const { return hasEntry_; }
  bool hasCollector() const { return hasCollector_; }
  bool hasBoth() const { return hasEntry_ && hasCollector_; }
  const DrawContext* context() const { return context_; }
  // The material and alpha states of the draw.
  const PassDrawStates& states() const { return states_; }
  const orvix::glrender::Material& material() const { return states_.material; }

  // W, V, C, P, E; valid only with what each needs.
  const Matrix44f& world() {
    if (!worldRead_) {
      // The draw may supply a matrix of its own; when it declines, the context's world matrix
      // stands in. The result is kept, so the other world codes of this bind agree with it.
      if (!context_->drawWorld(&world_)) world_ = *entryWorld_;
      worldRead_ = true;
    }
    return world_;
  }
  const Matrix44f& inverseWorld() {
    if (!inverseWorldRead_) {
      inverseWorld_ = inverseOf(world());
      inverseWorldRead_ = true;
    }
    return inverseWorld_;
  }
  // V × W, shared by the view codes.
  const Matrix44f& viewWorld() {
    if (!viewWorldRead_) {
      Matrix44f::Multiply(viewWorld_, view(), world());
      viewWorldRead_ = true;
    }
    return viewWorld_;
  }
  const Matrix44f& view() const { return *view_; }
  // P × V.
  const Matrix44f& projectionView() {
    // Has to run first: it brings cache_.view up to date and drops a product made with another
    // view. After that, only the projection is left to compare.
    checkView();
    if (!cache_.projectionViewKnown || !(cache_.projection == projection())) {
      cache_.projection = projection();
      Matrix44f::Multiply(cache_.projectionView, cache_.projection, cache_.view);
      cache_.projectionViewKnown = true;
    }
    return cache_.projectionView;
  }
  // A light's point (V carries it) or direction (V rotates it) in camera
  // space, by the light's slot.
  Vector3f pointInView(int slot, const Vector3f& point) {
    return inView(slot, point, cache_.positions, &carried);
  }
  Vector3f directionInView(int slot, const Vector3f& direction) {
    return inView(slot, direction, cache_.directions, &rotated);
  }
  const Matrix44f& camera() const { return *camera_; }
  const Matrix44f& projection() const { return *projection_; }
  const Matrix44f& entryWorld() const { return *entryWorld_; }
  // Asked of the draw once a bind.
  bool screen() {
    if (!screenRead_) {
      screen_ = context_->screenSpace();
      screenRead_ = true;
    }
    return screen_;
  }
  // The light of a slot (0 to 9), asked of the draw once a bind.
  const LightDesc* light(int slot) {
    if (!hasCollector_) return nullptr;
    // One bit per slot records that the slot was asked, so an absent light, which is null, is
    // remembered as well and not asked again.
    const uint32_t bit = 1u << slot;
    if ((lightsRead_ & bit) == 0) {
      lights_[slot] = context_->light(slot);
      lightsRead_ |= bit;
    }
    return lights_[slot];
  }
  // The kept light inputs of the steps made every draw, valid for the
  // inputs of the bind: the plan's, handed in by the bind.
  void keepDrawLightInputs(Pass2::ConstantPlan* plan) { plan_ = plan; }
  // A point light's position (the origin otherwise) and a slot's direction
  // (lightDirection), from the kept inputs where the plan keeps them.
  Vector3f drawLightPoint(int slot) {
    // The work is passed as a lambda, so on a hit neither the light nor the device is consulted.
    return keptLightInput(slot, [&] { return pointLightPosition(light(slot)); });
  }
  Vector3f drawLightDirection(int slot) {
    // Directions are kept 8 entries after points, so slot 3 uses entry 3 for its point and entry
    // 11 for its direction.
    return keptLightInput(8 + slot, [&] { return lightDirection(slot); });
  }
  // The direction of codes 42 to 44 for a slot: towards the light for a
  // directional one, straight down otherwise; y mirrored for clockwise
  // front faces.
  Vector3f lightDirection(int slot) {
    const LightDesc* l = light(slot);
    Vector3f d(0.0f, -1.0f, 0.0f);
    if (isDirectional(l)) d = Vector3f(-l->direction[0], -l->direction[1], -l->direction[2]);
    // Asked of the device only once a bind and only when some code needs a direction.
    if (!frontFaceRead_) {
      mirrored_ = device_->GetFrontFace() == orvix::glrender::FRONTFACE_CW;
      frontFaceRead_ = true;
    }
    if (mirrored_) d.y = -d.y;
    return d;
  }

  orvix::glrender::GPUConstantBuffer* image() const { return image_; }

  // In line: the image's store; the device's operation only without an
  // image or for a range outside it (which it refuses).
  [[gnu::always_inline]] void vectors(int reg, const float* data, int count) {
    // The capture comes before the store, so the plan gets the value whichever way it goes to the
    // device.
    if (capture_ != nullptr) keep(data, count, 1);
    // setFloats() refuses a range outside the image by returning false; the device operation is
    // then called and counted.
    if (image_ == nullptr || !image_->setFloats(reg, data, count)) sendVectors(reg, data, count);
  }
  // The four floats as values, so that a value made in the processor's
  // registers goes into the image without a trip through memory.
  [[gnu::always_inline]] void vector(int reg, float x, float y, float z, float w) {
    if (capture_ != nullptr) {
      const Vec4 value{{x, y, z, w}};
      keep(value.v, 1, 1);
    }
    if (image_ == nullptr || !image_->setVector(reg, x, y, z, w)) {
      const Vec4 value{{x, y, z, w}};
      sendVectors(reg, value.v, 1);
    }
  }
  [[gnu::always_inline]] void vector(int reg, const Vec4& value) {
    vector(reg, value.v[0], value.v[1], value.v[2], value.v[3]);
  }
  [[gnu::always_inline]] void vector(int reg, const Vector3f& v, float w) {
    vector(reg, v.x, v.y, v.z, w);
  }
  [[gnu::always_inline]] void matrix(int reg, const Matrix44f& value) {
    matrixData(reg, value.data());
  }
  [[gnu::always_inline]] void matrixData(int reg, const float* value) {
    if (capture_ != nullptr) keep(value, 4, 2);
    if (image_ == nullptr || !image_->setMatrix(reg, value)) sendMatrix(reg, value);
  }

  // The next value written is also copied to `into` (room for the
  // registers the step may write); captured() then tells how it was sent
  // (0 nothing, 1 vectors, 2 a matrix) and its register count.
  void capture(float* into) {
    // Must be paired with captured() around one bindOne() call. If the step writes nothing, for
    // lack of a camera for instance, the record stays at 0 and a later replay writes nothing
    // either.
    capture_ = into;
    captured_ = 0;
    capturedRegisters_ = 0;
  }
  uint8_t captured(int32_t* registers) {
    // Ends the capture even if nothing was written, so the next step cannot write into this step's
    // room.
    capture_ = nullptr;
    *registers = capturedRegisters_;
    return captured_;
  }
  // How many values went to the device's operations instead of the image.
  uint32_t sentOutsideImage() const { return outside_; }

 private:
  template <typename Make>
  Vector3f keptLightInput(int bit, Make make) {
    const uint32_t mask = 1u << bit;
    // Without a plan, or for an input the plan does not keep, the value is simply made.
    if (plan_ == nullptr || (plan_->drawLightSlots & mask) == 0) return make();
    float* kept = plan_->drawLightInputs[bit];
    // The known bits are cleared by the bind when the frame's inputs changed, so a hit here
    // belongs to the same light and front face.
    if ((plan_->drawLightsKnown & mask) != 0) return Vector3f(kept[0], kept[1], kept[2]);
    const Vector3f value = make();
    kept[0] = value.x;
    kept[1] = value.y;
    kept[2] = value.z;
    plan_->drawLightsKnown |= mask;
    return value;
  }

  void keep(const float* data, int count, uint8_t how) {
    std::memcpy(capture_, data, size_t(count) * 4 * sizeof(float));
    captured_ = how;
    capturedRegisters_ = count;
    // Only the first value after capture() is kept. A second one would overwrite the room that was
    // sized for a single value.
    capture_ = nullptr;
  }
  [[gnu::noinline]] void sendVectors(int reg, const float* data, int count) {
    // The bind compares this count before and after a step; a rise means the register image lacks
    // that value and cannot be relied on for the next bind.
    ++outside_;
    device_->SetShaderConstantF(kind_, reg, data, count);
  }
  [[gnu::noinline]] void sendMatrix(int reg, const float* value) {
    ++outside_;
    device_->SetShaderConstantMatrices(kind_, reg, value, 1);
  }
  // Once a bind: cached values made with another view are dropped.
  void checkView() {
    // The view cannot change within a bind, so one comparison is enough. It is made by value,
    // which lets draws with different contexts but the same camera share the cached results.
    if (viewChecked_) return;
    viewChecked_ = true;
    if (cache_.viewKnown && cache_.view == view()) return;
    cache_.view = view();
    cache_.viewKnown = true;
    cache_.projectionViewKnown = false;
    // Light positions and directions in camera space were made with the old view, so all of them
    // go along with the product.
    for (int slot = 0; slot < CameraConstants::kSlots; ++slot) {
      cache_.positions[slot].known = false;
      cache_.directions[slot].known = false;
    }
  }
  Vector3f inView(int slot, const Vector3f& input, CameraConstants::InView* entries,
                  Vector3f (*carry)(const Matrix44f&, const Vector3f&)) {
    // A slot outside the cache still gets its value, made afresh on each call.
    if (slot < 0 || slot >= CameraConstants::kSlots) return carry(view(), input);
    checkView();
    CameraConstants::InView& entry = entries[slot];
    // Compares the input and not the light itself, so a light replaced by another at the same
    // place still hits.
    if (!entry.known || !sameVector(entry.input, input)) {
      const Vector3f output = carry(cache_.view, input);
      entry = {true, {input.x, input.y, input.z}, {output.x, output.y, output.z}};
    }
    return Vector3f(entry.output[0], entry.output[1], entry.output[2]);
  }

  IRenderDevice* device_;
  int kind_;
  const DrawContext* context_;
  const PassDrawStates& states_;
  CameraConstants& cache_;
  orvix::glrender::GPUConstantBuffer* image_ = nullptr;
  float* capture_ = nullptr;
  Pass2::ConstantPlan* plan_ = nullptr;
  uint8_t captured_ = 0;
  int32_t capturedRegisters_ = 0;
  uint32_t outside_ = 0;
  const Matrix44f* entryWorld_ = nullptr;
  const Matrix44f* camera_ = nullptr;
  const Matrix44f* view_ = nullptr;
  const Matrix44f* projection_ = nullptr;
  bool viewChecked_ = false;
  bool hasEntry_ = false;
  bool hasCollector_ = false;
  bool worldRead_ = false;
  bool inverseWorldRead_ = false;
  bool viewWorldRead_ = false;
  bool frontFaceRead_ = false;
  bool mirrored_ = false;
  bool screenRead_ = false;
  bool screen_ = false;
  uint32_t lightsRead_ = 0;
  const LightDesc* lights_[10] = {};
  Matrix44f world_;
  Matrix44f viewWorld_;
  Matrix44f inverseWorld_;
};

Vec4 diffuseOf(const LightDesc* l) {
  return l ? Vec4{{l->diffuse[0], l->diffuse[1], l->diffuse[2], l->diffuse[3]}}
           : Vec4{{0.0f, 0.0f, 0.0f, 1.0f}};
}

// Builds the whole array locally and sends it with one store. Diffuse and specular arrays start at
// slot 0 and take up to four lights; the others start at slot 1 and take up to three. A position
// array with 2 registers therefore reads slots 1 and 2.
void lightArray(ConstantSource& source, const GPUProgramConstant& c) {
  const bool allSlots = c.tag == kLightDiffuseArray || c.tag == kLightSpecularArray;
  if (!source.hasCollector()) return;
  // Object space needs the world matrix, which exists only with an entry; without it the registers
  // keep their earlier contents.
  if (c.tag == kLightPositionObjectArray && !source.hasEntry()) return;
  const int first = allSlots ? 0 : 1;
  const uint32_t count = boundedCount(c.registerCount, allSlots ? 4 : 3, kArrayCap);
  // Four entries are enough, since the count above is capped at 4 or 3.
  Vec4 values[4];
  for (uint32_t i = 0; i < count; ++i) {
    const LightDesc* l = source.light(first + static_cast<int>(i));
    Vec4& v = values[i];
    switch (c.tag) {
      case kLightDiffuseArray: v = diffuseOf(l); break;
      case kLightSpecularArray:
        v = l ? Vec4{{l->specular[0], l->specular[1], l->specular[2], l->specular[3]}}
              : Vec4{{0.0f, 0.0f, 0.0f, 1.0f}};
        break;
      case kLightAttenuationArray:
        v = l ? Vec4{{l->attenuation[0], l->attenuation[1], l->attenuation[2], 0.0f}}
              : Vec4{{1.0f, 1.0f, 0.0f, 0.0f}};
        break;
      case kLightPositionArray:
        v = l ? vec(lightPosition(l), 0.0f) : Vec4{{0.0f, 0.0f, 0.0f, 0.0f}};
        break;
      case kLightPositionObjectArray:
        v = l ? vec(carried(source.inverseWorld(), lightPosition(l)), 0.0f)
              : Vec4{{0.0f, 0.0f, 0.0f, 0.0f}};
        break;
      default:  // kLightPositionViewArray
        v = l ? vec(source.pointInView(first + static_cast<int>(i), lightPosition(l)), 0.0f)
              : Vec4{{0.0f, 0.0f, 0.0f, 0.0f}};
        break;
    }
  }
  source.vectors(c.registerIndex, values[0].v, static_cast<int>(count));
}

// Clip plane 0 in camera space, (0, 0, 0, 0) while it is off.
Vec4 clipPlaneValue(IRenderDevice* device, const Matrix44f& view) {
  // Zeros make the plane equation 0 for every point, so a shader that clips on negative values
  // keeps everything.
  if (!device->IsClipPlaneEnabled(0)) return {{0.0f, 0.0f, 0.0f, 0.0f}};
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
  device->GetClipPlane(0, &a, &b, &c, &d);
  const Vector3f normal(a, b, c);
  Vector3f n = rotated(view, normal);
  n.Normalize();
  // A point on the plane, taken as -d times its unit normal; it is moved with the view and the new
  // distance is worked out from it. With an identity view and the plane (0, 1, 0, -5) the point is
  // (0, 5, 0) and the result is (0, 1, 0, -5) again.
  const Vector3f q = carried(view, Vector3f(-d * a, -d * b, -d * c));
  return vec(n, -(n.x * q.x + n.y * q.y + n.z * q.z));
}

// (width, height, depth) of the texture bound on a unit; false without one.
bool boundTextureSize(IRenderDevice* device, int unit, float size[3]) {
  // The counted reference keeps the texture alive while its sizes are read.
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture = device->GetBoundTexture(unit);
  if (!texture) return false;
  size[0] = static_cast<float>(texture->GetWidth());
  size[1] = static_cast<float>(texture->GetHeight());
  size[2] = static_cast<float>(texture->GetDepth());
  return true;
}

using ConstantPlan = Pass2::ConstantPlan;

// The frame inputs a kept value reads.
enum FrameRead : uint32_t {
  kReadsView = 1u << 0,
  kReadsCamera = 1u << 1,
  kReadsProjection = 1u << 2,
  kReadsFog = 1u << 3,
  kReadsMaterial = 1u << 4,
  kReadsAlpha = 1u << 5,
  kReadsTick = 1u << 6,
  kReadsInterval = 1u << 7,
  kReadsAmbient = 1u << 8,
  kReadsFrontFace = 1u << 9,
  kReadsLights = 1u << 10,
};

// What a code's value reads when it depends on the frame alone; 0 for a
// value of the draw (or of things the plan does not compare).
uint32_t frameReads(int32_t tag) {
  switch (tag) {
    case kView:
    case kCameraRight: return kReadsView;
    case kCamera: return kReadsCamera;
    case kProjection:
    case kProjection2: return kReadsProjection;
    case kProjectionView: return kReadsView | kReadsProjection;
    case kFogColor:
    case kFogParameters: return kReadsFog;
    case kMaterialAmbient:
    case kMaterialDiffuse:
    case kMaterialSpecular:
    case kMaterialEmissive:
    case kMaterialPower:
    case kMaterialSpecularPower: return kReadsMaterial;
    case kAlphaMode: return kReadsAlpha;
    case kTime: return kReadsTick;
    case kFrameInterval: return kReadsInterval;
    case kAmbient: return kReadsAmbient;
    case kLightDiffuse:
    case kLightSpecular:
    case kLightAttenuation:
    case kLightSpot:
    case kLightPosition:
    case kLightDiffuseArray:
    case kLightSpecularArray:
    case kLightAttenuationArray:
    case kLightPositionArray: return kReadsLights;
    case kLightPositionView:
    case kLightPositionViewArray: return kReadsLights | kReadsView;
    case kLightDirection: return kReadsLights | kReadsFrontFace;
    case kLightDirectionView: return kReadsLights | kReadsView | kReadsFrontFace;
    // Codes that depend on the world matrix, bound textures, node or material end here and are
    // made for each draw.
    default: return 0;
  }
}

// Codes unknown to bindOne() are left out of the plan, so the bind spends no time on them. A new
// code has to be added here and in bindOne(), or it is never bound.
bool isListed(int32_t tag) {
  switch (tag) {
    case kWorld:
    case kWorldView:
    case kWorldViewProjection:
    case kWorldViewProjection2:
    case kWorldViewNormalized:
    case kShadowMatrix:
    case kShadowMatrix2:
    case kLightPositionObject:
    case kLightDirectionObject:
    case kLightPositionObjectArray:
    case kEnvironment:
    case kCascadeMapping:
    case kClipPlane:
    case kTextureSize:
    case kTextureInverseSize:
    case kTextureSizes:
    case kTextureRows:
    case kTextureMatrix:
    case kConstColor:
    case kNodeAttribute:
    case kMaterialVariable:
    case kNodeHook:
    case kRenderDataHook: return true;
    default: return frameReads(tag) != 0;
  }
}

// The registers a constant's code may write (at most), UINT32_MAX when
// unknown (the hooks write what they like).
uint32_t footprint(const GPUProgramConstant& c) {
  switch (c.tag) {
    case kWorld:
    case kView:
    case kCamera:
    case kProjection:
    case kProjection2:
    case kProjectionView:
    case kWorldView:
    case kWorldViewProjection:
    case kWorldViewProjection2:
    case kWorldViewNormalized:
    case kShadowMatrix:
    case kShadowMatrix2:
    case kTextureMatrix: return 4;
    case kLightDiffuseArray:
    case kLightSpecularArray: return boundedCount(c.registerCount, 4, kArrayCap);
    case kLightAttenuationArray:
    case kLightPositionArray:
    case kLightPositionObjectArray:
    case kLightPositionViewArray: return boundedCount(c.registerCount, 3, kArrayCap);
    case kCascadeMapping:
    case kTextureRows: return 2;
    // A value sends at most the constant's registers, one for a scalar;
    // with no count, up to 128 matrices.
    case kNodeAttribute:
    case kMaterialVariable:
      // A count of 4 gives 4 registers and a count of 0 gives 1. An unknown count gives 512, the
      // most that an array of 128 four-row matrices can fill.
      return c.registerCount > 0 ? static_cast<uint32_t>(c.registerCount)
                                 : (c.registerCount == 0 ? 1 : kArrayCap * 4);
    case kNodeHook:
    case kRenderDataHook: return UINT32_MAX;
    default: return 1;
  }
}

// The light slots a frame code reads; bits above 7 are slots the plan
// does not keep.
uint32_t lightSlotsOf(const GPUProgramConstant& c) {
  switch (c.tag) {
    case kLightDiffuseArray:
    // A count of 3 gives binary 111, which stands for slots 0 to 2.
    case kLightSpecularArray: return (1u << boundedCount(c.registerCount, 4, kArrayCap)) - 1u;
    case kLightAttenuationArray:
    case kLightPositionArray:
    case kLightPositionViewArray:
      // These arrays start at slot 1, so the mask is moved up by one: a count of 3 gives binary
      // 1110, slots 1 to 3.
      return ((1u << boundedCount(c.registerCount, 3, kArrayCap)) - 1u) << 1;
    default: return (frameReads(c.tag) & kReadsLights) != 0 ? 1u << c.argumentIndex() : 0u;
  }
}

bool overlaps(const GPUProgramConstant& a, const GPUProgramConstant& b) {
  const uint32_t na = footprint(a);
  const uint32_t nb = footprint(b);
  // The hooks may write anywhere, so a program with a hook counts as overlapping with each of its
  // constants.
  if (na == UINT32_MAX || nb == UINT32_MAX) return true;
  // Wider integers keep the sums below from overflowing for large register numbers.
  const int64_t a0 = a.registerIndex;
  const int64_t b0 = b.registerIndex;
  // Half-open ranges: registers 4 to 7 and a constant at 8 do not overlap, since 8 < 8 is false.
  return a0 < b0 + nb && b0 < a0 + na;
}

// Turns the program's constant list into steps, each either a frame value that can be kept or a
// draw value made every time. It runs again only when the program or its constants change, so the
// sorting and the pairwise overlap tests do not cost anything per draw.
void buildPlan(ConstantPlan& plan, const GPUProgram2& program) {
  // Also clears the known flags, so nothing made for the former program can be sent again.
  plan = ConstantPlan{};
  plan.program = program.programSerial();
  plan.revision = program.constantsRevision();
  const std::vector<GPUProgramConstant>& constants = program.constants();
  for (uint32_t i = 0; i < constants.size(); ++i) {
    const GPUProgramConstant& c = constants[i];
    if (!isListed(c.tag)) continue;
    ConstantPlan::Step step;
    step.constant = i;
    step.argument = static_cast<int8_t>(c.argumentIndex());
    step.tag = c.tag;
    step.reg = c.registerIndex;
    const uint32_t reads = frameReads(c.tag);
    const uint32_t slots = lightSlotsOf(c);
    // A value is kept only if all its lights lie in slots 0 to 7, the ones whose inputs are
    // compared. Argument 9 gives bit 512, which is above the limit, so that constant becomes a
    // draw step.
    if (reads != 0 && slots < (1u << 8)) {
      // An offset and not a pointer, because the vector may move while later steps enlarge it. A
      // kept matrix takes 16 floats, a single register 4.
      step.frameValue = static_cast<int32_t>(plan.frameValues.size());
      plan.frameValues.resize(plan.frameValues.size() + size_t(footprint(c)) * 4);
      plan.reads |= reads;
      plan.lightSlots |= slots;
    }
    // A draw step goes into both lists: `steps` is the complete one in the program's order, and
    // `drawSteps` serves the binds where the kept values are still in place.
    if (step.frameValue < 0) plan.drawSteps.push_back(step);
    plan.steps.push_back(step);
    // A draw step's light input, kept under the frame's inputs.
    const bool point = c.tag == kLightPositionObject, direction = c.tag == kLightDirectionObject;
    if (step.frameValue < 0 && (point || direction) && step.argument >= 0 && step.argument < 8) {
      plan.drawLightSlots |= 1u << (step.argument + (direction ? 8 : 0));
      plan.reads |= kReadsLights | (direction ? kReadsFrontFace : 0u);
      plan.lightSlots |= 1u << step.argument;
    }
  }
  // Steps of one code one after another: the bind then takes the same
  // branch in turn.
  bool drawDisjoint = true;
  // When two constants share registers, the later one in the program's order must win. Sorting
  // would change which one that is, so a single overlap among the draw steps keeps the original
  // order.
  for (size_t i = 0; i < plan.drawSteps.size() && drawDisjoint; ++i)
    for (size_t j = i + 1; j < plan.drawSteps.size() && drawDisjoint; ++j)
      if (overlaps(constants[plan.drawSteps[i].constant], constants[plan.drawSteps[j].constant]))
        drawDisjoint = false;
  if (drawDisjoint)
    std::stable_sort(
        plan.drawSteps.begin(), plan.drawSteps.end(),
        [](const ConstantPlan::Step& a, const ConstantPlan::Step& b) { return a.tag < b.tag; });
  // A kept value may stay in the image only if no other constant writes into its registers. With a
  // kept view matrix in registers 4 to 7 and a draw value at 6, the draw value would spoil the
  // matrix, and skipping the matrix on the next bind would change the outcome.
  plan.disjoint = true;
  for (const ConstantPlan::Step& kept : plan.steps) {
    if (kept.frameValue < 0) continue;
    for (const ConstantPlan::Step& other : plan.steps)
      if (&other != &kept && overlaps(constants[kept.constant], constants[other.constant]))
        plan.disjoint = false;
  }
}

// Compares this bind's frame inputs with those the kept values were made
// from, part by part in place, taking each part that differs.
class FrameCheck {
 public:
  bool same() const { return same_; }
  template <size_t Size>
  [[gnu::always_inline]] void take(void* kept, const void* now) {
    // A change does not end the comparison: each later part must still be taken, or the plan would
    // mix inputs of two binds and later report a match that never was.
    if (orvix::glrender::TakeChanged<Size>(kept, now)) same_ = false;
  }
  template <typename T>
  [[gnu::always_inline]] void take(T& kept, const T& now) {
    take<sizeof kept>(&kept, &now);
  }

 private:
  bool same_ = true;
};

// Facts that choose between ways of comparing are themselves part of the comparison. If one bind
// compared fog by stamp and the next by value, the bits differ and the bind counts as changed,
// whatever the older copies hold.
constexpr uint32_t kPartEntry = 1u;
constexpr uint32_t kPartCollector = 2u;
constexpr uint32_t kPartClockwise = 4u;
constexpr uint32_t kPartFogOverridden = 8u;
constexpr uint32_t kPartLightStamps = 16u;
constexpr uint32_t kPartFogStamp = 32u;

// Whether the frame inputs of this bind that the plan's kept values read
// are those they were made from; the plan keeps this bind's inputs.
bool sameFrame(ConstantPlan& plan, ConstantSource& source, IRenderDevice* device,
               const Pass2& pass) {
  ConstantPlan::FrameInputs& in = plan.made;
  const uint32_t reads = plan.reads;
  const DrawContext* context = source.context();
  FrameCheck check;
  uint32_t parts =
      (source.hasEntry() ? kPartEntry : 0u) | (source.hasCollector() ? kPartCollector : 0u);
  if ((reads & kReadsFrontFace) && device->GetFrontFace() == orvix::glrender::FRONTFACE_CW)
    parts |= kPartClockwise;
  // The device's fog by its stamp where it keeps one.
  uint64_t fogStamp = 0;
  if (reads & kReadsFog) {
    if (pass._bOverrideFog)
      parts |= kPartFogOverridden;
    else if ((fogStamp = device->FogStamp()) != 0)
      parts |= kPartFogStamp;
  }
  const uint64_t* stamps = nullptr;
  if (source.hasCollector() && (reads & kReadsLights)) {
    // Stamps are the cheap way: one number per slot in place of a whole light description. Null
    // means that the context has none, and the lights are then compared by content.
    stamps = context->lightStamps();
    if (stamps != nullptr) parts |= kPartLightStamps;
  }
  check.take(in.parts, parts);
  if (source.hasCollector()) {
    if (reads & kReadsView) check.take<sizeof in.view>(in.view, source.view().data());
    if (reads & kReadsCamera) check.take<sizeof in.camera>(in.camera, source.camera().data());
    if (reads & kReadsAmbient) {
      // An ambient colour has 1 as its fourth component and a missing one has 0, so a missing
      // colour is told apart from a black one.
      float ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      if (const float* a = context->ambientColor()) {
        std::memcpy(ambient, a, 3 * sizeof(float));
        ambient[3] = 1.0f;
      }
      check.take(in.ambient, ambient);
    }
    if (stamps != nullptr) {
      // Visits only the set bits, lowest first: for binary 1010 it handles slot 1, clears that
      // bit, handles slot 3 and ends.
      for (uint32_t slots = plan.lightSlots & 0xffu; slots != 0; slots &= slots - 1) {
        const int slot = __builtin_ctz(slots);
        check.take(in.lightStamps[slot], stamps[slot]);
      }
    } else if (reads & kReadsLights) {
      uint32_t present = 0;
      for (int slot = 0; slot < 8; ++slot) {
        if ((plan.lightSlots & (1u << slot)) == 0) continue;
        if (const LightDesc* l = source.light(slot)) {
          check.take(in.lights[slot], *l);
          present |= 1u << slot;
        }
      }
      // An absent light leaves its old description in the plan, so the presence mask is what
      // reveals that it went or came back.
      check.take(in.lightsPresent, present);
    }
  }
  if (source.hasEntry() && (reads & kReadsProjection))
    check.take<sizeof in.projection>(in.projection, source.projection().data());
  if (fogStamp != 0) {
    check.take(in.fogStamp, fogStamp);
  } else if (reads & kReadsFog) {
    float fog[7];
    if (pass._bOverrideFog) {
      std::memcpy(fog, pass._fogColor, 4 * sizeof(float));
      fog[4] = pass._fFogDensity;
      fog[5] = pass._fFogStart;
      fog[6] = pass._fFogEnd;
    } else {
      device->GetFogColor(&fog[0], &fog[1], &fog[2], &fog[3]);
      fog[4] = device->GetFogDensity();
      fog[5] = device->GetFogStart();
      fog[6] = device->GetFogEnd();
    }
    check.take(in.fog, fog);
  }
  if (reads & kReadsMaterial) {
    // Diffuse, specular, ambient, emissive and the power lie back to back,
    // as the kept copy holds them.
    using orvix::glrender::Material;
    static_assert(offsetof(Material, specular) == offsetof(Material, diffuse) + 16 &&
                      offsetof(Material, ambient) == offsetof(Material, diffuse) + 32 &&
                      offsetof(Material, emission) == offsetof(Material, diffuse) + 48 &&
                      offsetof(Material, shininess) == offsetof(Material, diffuse) + 64 &&
                      sizeof in.material == 68,
                  "the material's colours and power lie back to back");
    // Reads 68 bytes starting at the diffuse colour, four colours of 16 bytes and one float. The
    // assertion above stops the build if the material's layout no longer allows this.
    check.take<sizeof in.material>(in.material, source.material().diffuse);
  }
  if (reads & kReadsAlpha) {
    const PassDrawStates& states = source.states();
    const float alpha[3] = {states.alphaBlend ? 1.0f : 0.0f, states.alphaTest ? 1.0f : 0.0f,
                            states.alphaRef};
    check.take(in.alpha, alpha);
  }
  if (reads & kReadsTick) check.take(in.tick, orvix::glrender::g_FrameTick);
  if (reads & kReadsInterval) check.take(in.interval, MaterialFrameInterval());
  // On a new plan the stored inputs are only defaults, and a chance match with them must not
  // count; frameKnown is false until the first comparison is done.
  return check.same() && plan.frameKnown;
}

// One constant's value of the current draw, by its code (tag) and first
// register (reg), which the plan copied from the constant. In line: the
// bind's loops call it for every step.
[[gnu::always_inline]] inline void bindOne(Pass2& pass, GPUProgram2* program,
                                           ConstantSource& source, GPUProgramConstant& c,
                                           int32_t tag, int reg, int argument,
                                           const DrawContext* context) {
  IRenderDevice* device = pass._device.get();
  // Cases follow the needs set out at ConstantSource: camera codes test hasCollector(), projection
  // codes hasEntry() and combined ones hasBoth() before they touch a matrix.
  switch (tag) {
    // Transforms.
    case kWorld:
      if (source.hasBoth()) source.matrix(reg, source.world());
      break;
    case kView:
      if (source.hasCollector()) source.matrix(reg, source.view());
      break;
    case kCamera:
      if (source.hasCollector()) source.matrix(reg, source.camera());
      break;
    case kProjection:
    case kProjection2:
      if (source.hasEntry()) source.matrix(reg, source.projection());
      break;
    case kProjectionView:
      if (source.hasBoth()) source.matrix(reg, source.projectionView());
      break;
    case kWorldView:
      if (source.hasBoth())
        source.matrix(reg, source.screen() ? Matrix44f::Identity : source.viewWorld());
      break;
    case kWorldViewProjection:
    case kWorldViewProjection2:
      if (source.hasBoth())
        source.matrix(reg, source.screen() ? source.projection()
                                           : product(source.projection(), source.viewWorld()));
      break;
    case kWorldViewNormalized:
      if (source.hasBoth())
        source.matrix(reg, source.screen() ? Matrix44f::Identity
                                           : product(source.view(),
                                                     orvix::math::NormalizedRows(source.world())));
      break;
    case kShadowMatrix:
    case kShadowMatrix2: {
      if (!source.hasBoth()) break;
      const Matrix44f* shadow = context->shadowMatrix(0);
      Matrix44f value = shadow != nullptr ? *shadow : Matrix44f::Identity;
      // The product is shadow × extra × world, built from the left, so a vertex meets the world
      // matrix first. It uses the context's own world matrix, not the one drawWorld() may supply.
      if (const Matrix44f* extra = context->extraMatrix()) value = product(value, *extra);
      source.matrix(reg, product(value, source.entryWorld()));
      break;
    }
    case kCameraRight:
      if (source.hasCollector()) {
        // The first row of the view matrix is the camera's right axis in world space.
        const float* v = source.view().data();
        source.vector(reg, {{v[0], v[1], v[2], 1.0f}});
      }
      break;

    // One light slot.
    case kLightDiffuse:
      if (source.hasCollector()) source.vector(reg, diffuseOf(source.light(argument)));
      break;
    case kLightSpecular:
      if (source.hasCollector()) {
        const LightDesc* l = source.light(argument);
        source.vector(reg, l ? Vec4{{l->specular[0], l->specular[1], l->specular[2], 1.0f}}
                             : Vec4{{0.0f, 0.0f, 0.0f, 1.0f}});
      }
      break;
    case kLightAttenuation:
      if (source.hasCollector()) {
        const LightDesc* l = source.light(argument);
        source.vector(reg, l ? Vec4{{l->attenuation[0], l->attenuation[1], l->attenuation[2], 0.0f}}
                             : Vec4{{0.0f, 1.0f, 0.0f, 0.0f}});
      }
      break;
    case kLightSpot:
      if (source.hasCollector()) {
        const LightDesc* l = source.light(argument);
        source.vector(reg, l ? Vec4{{l->spotCutoff, l->spotExponent, l->range, 0.0f}}
                             : Vec4{{0.0f, 0.0f, 0.0f, 0.0f}});
      }
      break;
    case kLightPosition:
      if (source.hasCollector())
        source.vector(reg, pointLightPosition(source.light(argument)), 0.0f);
      break;
    case kLightPositionObject:
      if (source.hasBoth())
        source.vector(reg, carried(source.inverseWorld(), source.drawLightPoint(argument)), 0.0f);
      break;
    case kLightPositionView:
      if (source.hasCollector()) {
        const int k = argument;
        source.vector(reg, source.pointInView(k, pointLightPosition(source.light(k))), 0.0f);
      }
      break;
    case kLightDirection:
      if (source.hasCollector()) source.vector(reg, source.lightDirection(argument), 0.0f);
      break;
    case kLightDirectionObject:
      if (source.hasBoth()) {
        Vector3f d = rotated(source.inverseWorld(), source.drawLightDirection(argument));
        // The inverse world matrix may scale, so the length has to be restored after the rotation.
        d.Normalize();
        source.vector(reg, d, 0.0f);
      }
      break;
    case kLightDirectionView:
      if (source.hasCollector()) {
        const int k = argument;
        source.vector(reg, source.directionInView(k, source.lightDirection(k)), 0.0f);
      }
      break;

    // Light arrays.
    case kLightDiffuseArray:
    case kLightSpecularArray:
    case kLightAttenuationArray:
    case kLightPositionArray:
    case kLightPositionObjectArray:
    case kLightPositionViewArray: lightArray(source, c); break;

    // Fog, material and environment.
    case kFogColor: {
      // Starts from the pass's own colour and lets the device overwrite it unless the pass
      // overrides the fog.
      Vec4 value{{pass._fogColor[0], pass._fogColor[1], pass._fogColor[2], pass._fogColor[3]}};
      if (!pass._bOverrideFog)
        device->GetFogColor(&value.v[0], &value.v[1], &value.v[2], &value.v[3]);
      source.vector(reg, value);
      break;
    }
    case kFogParameters: {
      const float density = pass._bOverrideFog ? pass._fFogDensity : device->GetFogDensity();
      const float start = pass._bOverrideFog ? pass._fFogStart : device->GetFogStart();
      const float end = pass._bOverrideFog ? pass._fFogEnd : device->GetFogEnd();
      // Equal start and end would make the range's reciprocal infinite.
      source.vector(reg, {{density, start, end, reciprocal(end - start)}});
      break;
    }
    case kMaterialAmbient: source.vectors(reg, source.material().ambient, 1); break;
    case kMaterialDiffuse: source.vectors(reg, source.material().diffuse, 1); break;
    case kMaterialSpecular: source.vectors(reg, source.material().specular, 1); break;
    case kMaterialEmissive: source.vectors(reg, source.material().emission, 1); break;
    case kMaterialPower:
      source.vector(reg, {{source.material().shininess, 0.0f, 0.0f, 0.0f}});
      break;
    case kMaterialSpecularPower: {
      const orvix::glrender::Material& m = source.material();
      source.vector(reg, {{m.specular[0], m.specular[1], m.specular[2], m.shininess}});
      break;
    }
    case kAmbient:
      if (source.hasCollector()) {
        const float* a = context->ambientColor();
        const Vec4 value =
            a != nullptr ? Vec4{{a[0], a[1], a[2], 1.0f}} : Vec4{{0.0f, 0.0f, 0.0f, 1.0f}};
        source.vector(reg, value);
      }
      break;
    case kEnvironment:
      if (source.hasCollector()) {
        const float* v = context->environmentVector();
        // The components come from two sources: x and z from the vector, which may be missing, and
        // y and w from the two single values.
        source.vector(reg, {{v ? v[0] : 0.0f, context->environmentValue(1), v ? v[2] : 0.0f,
                             context->environmentValue(0)}});
      }
      break;
    case kCascadeMapping: {
      const float* mapping = context != nullptr ? context->shadowCascadeMapping()
                                                : GetShadowDrawCopies().cascadeMapping;
      source.vectors(reg, mapping, 2);
      break;
    }
    case kAlphaMode: {
      // The vector encodes the mode. Neither state gives (1, 1, 1, 0) and blending alone (0, 1, 1,
      // 1). An alpha test with reference 0.5 gives (1, 0, 0.5, 2), and both together (0, 0, 0.5,
      // 1), so blending decides the last component.
      Vec4 value{{1.0f, 1.0f, 1.0f, 0.0f}};
      const PassDrawStates& states = source.states();
      if (states.alphaBlend) {
        value.v[0] = 0.0f;
        value.v[3] = 1.0f;
      }
      if (states.alphaTest) {
        value.v[1] = 0.0f;
        value.v[2] = states.alphaRef;
        if (!states.alphaBlend) value.v[3] = 2.0f;
      }
      source.vector(reg, value);
      break;
    }
    case kTime:
      source.vector(
          reg, {{static_cast<float>(orvix::glrender::g_FrameTick) * 0.001f, 0.0f, 0.0f, 0.0f}});
      break;
    case kFrameInterval:
      source.vector(reg,
                    {{static_cast<float>(MaterialFrameInterval()) * 0.001f, 0.0f, 0.0f, 0.0f}});
      break;
    case kClipPlane:
      if (source.hasCollector()) source.vector(reg, clipPlaneValue(device, source.view()));
      break;

    // Textures and the technique's first pass.
    case kTextureSize:
    case kTextureInverseSize:
    case kTextureSizes: {
      float size[3];
      // Ones stand in when the unit has no texture, so a shader that divides by the size still
      // gets a finite result.
      Vec4 value{{1.0f, 1.0f, 1.0f, 1.0f}};
      if (boundTextureSize(device, argument, size)) {
        if (c.tag == kTextureSize)
          value = {{size[0], size[1], size[2], 1.0f}};
        else if (c.tag == kTextureInverseSize)
          value = {{reciprocal(size[0]), reciprocal(size[1]), reciprocal(size[2]), 1.0f}};
        else
          value = {{size[0], size[1], reciprocal(size[0]), reciprocal(size[1])}};
      }
      source.vector(reg, value);
      break;
    }
    case kTextureRows:
    case kTextureMatrix: {
      // The matrix comes from pass 0 of the owning technique, even when a later pass is being
      // bound, so all its passes move their texture coordinates alike.
      Pass2* first = pass._owner != nullptr ? pass._owner->getPass(0) : nullptr;
      TextureDef2* def =
          first != nullptr ? first->getTextureDef(static_cast<uint32_t>(argument)) : nullptr;
      if (def == nullptr) break;
      const Matrix44f t = def->currentMatrix();
      const float* m = t.data();
      if (c.tag == kTextureMatrix) {
        source.matrix(reg, t);
      } else {
        // Only the first two rows are sent, enough for u and v, with the fourth component of each
        // set to 0.
        const Vec4 rows[2] = {{{m[0], m[1], m[2], 0.0f}}, {{m[4], m[5], m[6], 0.0f}}};
        source.vectors(reg, rows[0].v, 2);
      }
      break;
    }
    case kConstColor: {
      // As with the texture matrix, the colour is the one of the technique's first pass, read
      // through its lock.
      Pass2* first = pass._owner != nullptr ? pass._owner->getPass(0) : nullptr;
      if (first != nullptr) {
        const orvix::math::Vector4f color = first->currentConstColor();
        source.vector(reg, {{color.x, color.y, color.z, color.w}});
      }
      break;
    }

    // Values of the node, the material and the batch.
    case kNodeAttribute: pass.bindNodeAttributeConstant(program, c, context); break;
    case kMaterialVariable: pass.bindMaterialVariableConstant(program, c); break;
    case kNodeHook:
      if (source.hasEntry()) context->nodeConstants(device, program, &c);
      // The hook is handed the device and writes to it directly, outside this class's capture and
      // counting. That fits the plan because footprint() treats hooks as overlapping everything.
      break;
    case kRenderDataHook:
      if (source.hasEntry()) context->renderDataConstants(device, program, &c);
      break;
    default: break;
  }
}

}  // namespace

// Runs in five steps: refresh the plan, compare the frame's inputs, choose between the short and
// the full loop, commit, and note what the image now holds. Stages must be bound before it, since
// the texture-size codes read the bound textures.
void Pass2::bindAutomaticConstants(GPUProgram2* program, const DrawContext* context,
                                   const PassDrawStates* states) {
  IRenderDevice* device = _device.get();
  if (program == nullptr || device == nullptr) return;
  // The local copy has to live as long as `source`, which holds only a reference to it. It is
  // filled from the pass only when the caller gave no states.
  const PassDrawStates own = states != nullptr ? PassDrawStates() : drawStates();
  const int kind = program->type == 0 ? 0 : 1;
  ConstantPlan& plan = constantPlans_[kind];
  // The serial tells another program apart, the revision a program whose constants were declared
  // anew.
  if (plan.program != program->programSerial() || plan.revision != program->constantsRevision())
    buildPlan(plan, *program);
  ConstantSource source(device, kind, context, states != nullptr ? *states : own, cameraConstants_);
  // The kept values hold while the frame's inputs are those they were made
  // from; the image still has them while nothing was stored into it since
  // the last bind left them there and it has nothing to upload.
  bool same = false;
  if (!plan.frameValues.empty() || plan.drawLightSlots != 0) {
    same = sameFrame(plan, source, device, *this);
    // Set only after the comparison, which must still see the old flag.
    plan.frameKnown = true;
  }
  if (plan.drawLightSlots != 0) {
    // The bits go, not the values: each light input is made again at its first use in this bind.
    if (!same) plan.drawLightsKnown = 0;
    source.keepDrawLightInputs(&plan);
  }
  orvix::glrender::GPUConstantBuffer* image = source.image();
  // All of these must hold to skip the kept values. The stamp shows whether another pass has
  // stored into the image since, and an empty dirty range shows that nothing is waiting to be
  // uploaded.
  const bool held = same && plan.disjoint && plan.imageHolds && image != nullptr &&
                    plan.image == image && image->stamp() == plan.imageStamp &&
                    image->dirtyRange().count == 0 && image->constantCount() > 0;
  bool holds = true;
  // The hooks are handed the constant as they always were.
  std::vector<GPUProgramConstant>& constants =
      const_cast<std::vector<GPUProgramConstant>&>(program->constants());
  if (held) {
    // The image holds every kept value: only the draw's own are made.
    for (const ConstantPlan::Step& step : plan.drawSteps)
      bindOne(*this, program, source, constants[step.constant], step.tag, step.reg, step.argument,
              context);
  } else {
    // The full loop follows the program's own order, so where constants overlap the later one wins
    // as declared.
    for (ConstantPlan::Step& step : plan.steps) {
      GPUProgramConstant& c = constants[step.constant];
      const bool kept = step.frameValue >= 0;
      float* value = kept ? plan.frameValues.data() + step.frameValue : nullptr;
      const uint32_t outside = source.sentOutsideImage();
      if (kept && same) {
        // Unchanged inputs but a disturbed image: the stored value is written again the same way
        // it first went, without being computed. A step that wrote nothing then writes nothing
        // now.
        if (step.written == 1)
          source.vectors(c.registerIndex, value, step.registers);
        else if (step.written == 2)
          source.matrixData(c.registerIndex, value);
      } else {
        // Opens the capture only for kept steps; draw steps have no room in frameValues.
        if (kept) source.capture(value);
        bindOne(*this, program, source, c, c.tag, c.registerIndex, step.argument, context);
        if (kept) step.written = source.captured(&step.registers);
      }
      // A kept value that bypassed the image cannot be assumed to be there next time, so the next
      // bind has to take the full loop.
      if (kept && source.sentOutsideImage() != outside) holds = false;
    }
  }
  // Called even if no step wrote anything, and once per program kind, after all values are in
  // place.
  device->CommitShaderConstants(kind);
  plan.image = image;
  // Read after the commit and after this bind's own stores, so the next bind sees a difference
  // only if something else wrote in between.
  plan.imageStamp = image != nullptr ? image->stamp() : 0;
  // On the short path nothing kept was sent, so the image holds those values as before.
  plan.imageHolds = held || holds;
}

void Pass2::bindNodeAttributeConstant(const GPUProgram2* program,
                                      const GPUProgramConstant& constant,
                                      const DrawContext* context) {
  // The attribute is looked up by the constant's definition text, so a constant without one is
  // skipped. If the node lacks the attribute, the registers stay unchanged.
  if (context == nullptr || context->worldMatrix() == nullptr || constant.defText.empty()) return;
  AttribValue value;
  if (context->nodeAttribute(constant.defText.c_str(), value))
    bindConstantFromValue(_device.get(), value, program, constant);
}

void Pass2::bindMaterialVariableConstant(const GPUProgram2* program,
                                         const GPUProgramConstant& constant) {
  // Looked up by the constant's name on the skin that owns this pass; a pass without a skin or a
  // variable that is not found leaves the registers as they are.
  const Skin2* material = getSkin();
  if (material == nullptr) return;
  const AttribValue* value = material->findVar(constant.name.c_str());
  if (value != nullptr) bindConstantFromValue(_device.get(), *value, program, constant);
}

// The value's type decides how many registers are written and through which device operation.
// Scalars and short vectors are filled up with zeros to a whole register.
void Pass2::bindConstantFromValue(IRenderDevice* device, const AttribValue& value,
                                  const GPUProgram2* program, const GPUProgramConstant& constant) {
  namespace k = orvix::kernel;
  if (device == nullptr || program == nullptr) return;
  const int kind = program->type == 0 ? 0 : 1;
  const int reg = constant.registerIndex;
  // Room for the largest array: 128 registers, or 42 3×3 matrices.
  float buffer[kArrayCap * 4];
  auto sendVectors = [&](int count) { device->SetShaderConstantF(kind, reg, buffer, count); };
  auto put = [&](uint32_t index, float x, float y, float z, float w) {
    float* v = buffer + index * 4;
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
  };
  // The three columns of a 3×3 matrix stored by rows, from register index.
  auto putColumns = [&](uint32_t index, const float* m) {
    // For elements 1 to 9 the registers become (1, 4, 7, 0), (2, 5, 8, 0) and (3, 6, 9, 0).
    for (uint32_t j = 0; j < 3; ++j) put(index + j, m[j], m[3 + j], m[6 + j], 0.0f);
  };
  switch (value.type()) {
    case k::ATTRIB_INT: {
      const int v[4] = {*value.get<int32_t>(), 0, 0, 0};
      device->SetShaderConstantI(kind, reg, v, 1);
      break;
    }
    case k::ATTRIB_FLOAT:
      put(0, *value.get<float>(), 0.0f, 0.0f, 0.0f);
      sendVectors(1);
      break;
    case k::ATTRIB_VEC2: {
      const float* v = value.get<k::AttribVec2>()->v;
      put(0, v[0], v[1], 0.0f, 0.0f);
      sendVectors(1);
      break;
    }
    case k::ATTRIB_VEC3: {
      const float* v = value.get<k::AttribVec3>()->v;
      put(0, v[0], v[1], v[2], 0.0f);
      sendVectors(1);
      break;
    }
    case k::ATTRIB_VEC4:
      device->SetShaderConstantF(kind, reg, value.get<k::AttribVec4>()->v, 1);
      break;
    case k::ATTRIB_MAT22:
      // The four floats of a 2×2 matrix fill exactly one register.
      device->SetShaderConstantF(kind, reg, value.get<k::AttribMat22>()->m, 1);
      break;
    case k::ATTRIB_MAT33: {
      // A matrix fills only the registers the constant has: the rest belong
      // to other constants.
      const uint32_t rows = std::min<uint32_t>(3, matricesThatFit(constant.registerCount, 1));
      putColumns(0, value.get<k::AttribMat33>()->m);
      sendVectors(static_cast<int>(rows));
      break;
    }
    case k::ATTRIB_MAT44: {
      const float* m = value.get<k::AttribMat44>()->m;
      // An unknown count is taken as enough for the whole matrix. With 1 to 3 registers only that
      // many groups of four floats are sent, as plain vectors, and with none nothing is sent.
      if (matricesThatFit(constant.registerCount, 4) >= 1)
        device->SetShaderConstantMatrices(kind, reg, m, 1);
      else if (constant.registerCount > 0)
        device->SetShaderConstantF(kind, reg, m, constant.registerCount);
      break;
    }
    case k::ATTRIB_INT_ARRAY: {
      const std::vector<int32_t>& items = *value.get<std::vector<int32_t>>();
      const uint32_t count = boundedCount(constant.registerCount, kArrayCap, items.size());
      // Zeroed as a whole because the loop writes just the first of each four integers.
      int ints[kArrayCap * 4] = {};
      for (uint32_t i = 0; i < count; ++i) ints[i * 4] = items[i];
      device->SetShaderConstantI(kind, reg, ints, static_cast<int>(count));
      break;
    }
    case k::ATTRIB_FLOAT_ARRAY: {
      const std::vector<float>& items = *value.get<std::vector<float>>();
      const uint32_t count = boundedCount(constant.registerCount, kArrayCap, items.size());
      for (uint32_t i = 0; i < count; ++i) put(i, items[i], 0.0f, 0.0f, 0.0f);
      sendVectors(static_cast<int>(count));
      break;
    }
    case k::ATTRIB_VEC2_ARRAY: {
      const auto& items = *value.get<std::vector<k::AttribVec2>>();
      const uint32_t count = boundedCount(constant.registerCount, kArrayCap, items.size());
      for (uint32_t i = 0; i < count; ++i) put(i, items[i].v[0], items[i].v[1], 0.0f, 0.0f);
      sendVectors(static_cast<int>(count));
      break;
    }
    case k::ATTRIB_VEC3_ARRAY: {
      const auto& items = *value.get<std::vector<k::AttribVec3>>();
      const uint32_t count = boundedCount(constant.registerCount, kArrayCap, items.size());
      for (uint32_t i = 0; i < count; ++i)
        put(i, items[i].v[0], items[i].v[1], items[i].v[2], 0.0f);
      sendVectors(static_cast<int>(count));
      break;
    }
    case k::ATTRIB_VEC4_ARRAY: {
      const auto& items = *value.get<std::vector<k::AttribVec4>>();
      const uint32_t count = boundedCount(constant.registerCount, kArrayCap, items.size());
      for (uint32_t i = 0; i < count; ++i)
        put(i, items[i].v[0], items[i].v[1], items[i].v[2], items[i].v[3]);
      sendVectors(static_cast<int>(count));
      break;
    }
    case k::ATTRIB_MAT33_ARRAY: {
      const auto& items = *value.get<std::vector<k::AttribMat33>>();
      // Two limits meet: the constant's registers and the buffer. With 7 registers and five
      // matrices, two are sent and the seventh register is not touched; 42 matrices take 126
      // registers, which stays inside the buffer's 128.
      const uint32_t count = std::min(matricesThatFit(constant.registerCount, 3),
                                      boundedCount(-1, kMatrix33Cap, items.size()));
      for (uint32_t i = 0; i < count; ++i) putColumns(i * 3, items[i].m);
      sendVectors(static_cast<int>(count * 3));
      break;
    }
    case k::ATTRIB_MAT44_ARRAY: {
      static_assert(sizeof(k::AttribMat44) == 16 * sizeof(float), "matrices lie back to back");
      const auto& items = *value.get<std::vector<k::AttribMat44>>();
      const uint32_t count = std::min(matricesThatFit(constant.registerCount, 4),
                                      boundedCount(-1, kArrayCap, items.size()));
      // Taking front() of an empty array is undefined, so the test must come before it. The
      // matrices are sent straight from the vector, which is why the assertion above checks that
      // they have no padding.
      if (count > 0)
        device->SetShaderConstantMatrices(kind, reg, items.front().m, static_cast<int>(count));
      break;
    }
    default: break;
  }
}

}  // namespace orvix::engine
