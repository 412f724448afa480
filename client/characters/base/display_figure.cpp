// The display figure and the factory that makes it by default.
#include "client/characters/display_figure.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "client/characters/actor_lua.h"
#include "client/characters/char_model_config.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_callback.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace client::characters {

using orvix::kernel::LogInfo;
using orvix::math::Vector3f;

namespace {

std::array<ClientCharFactory::Maker, kClientCharKindCount>& makers() {
  static std::array<ClientCharFactory::Maker, kClientCharKindCount> table;
  return table;
}

// A value outside the kinds is a player, as its name says.
size_t indexOf(ClientCharKind kind) {
  const auto index = static_cast<size_t>(kind);
  return index < static_cast<size_t>(kClientCharKindCount) ? index : 0;
}

// A node of the class from the kernel's factory; null, with a line, when
// the class gives none.
template <typename T>
orvix::utils::AutoRef<T> makeNode(const char* className) {
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject(className);
  orvix::utils::AutoRef<T> node(dynamic_cast<T*>(made.get()));
  if (node == nullptr)
    LogInfo("[DisplayFigure] no engine node of class %s; the figure stands without it.\r\n",
            className);
  return node;
}

// Where the ray first meets the box of the two corners (0 from inside);
// false when it misses or the box lies behind.
bool rayMeetsBox(const Vector3f& origin, const Vector3f& direction, const float low[3],
                 const float high[3], float& distance) {
  const float from[3] = {origin.x, origin.y, origin.z};
  const float along[3] = {direction.x, direction.y, direction.z};
  float enter = 0.0f;
  float leave = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(along[axis]) < 1e-9f) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
      continue;
    }
    float a = (low[axis] - from[axis]) / along[axis];
    float b = (high[axis] - from[axis]) / along[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  distance = enter;
  return true;
}

bool allFinite(const Vector3f& v) { return orvix::kernel::AllFiniteFloats({v.x, v.y, v.z}); }

}  // namespace

bool IsSimpleCharacterFile(const std::string& file) {
  static constexpr std::string_view kExtension = ".charsimple";
  if (file.size() < kExtension.size()) return false;
  return std::equal(
      kExtension.begin(), kExtension.end(), file.end() - kExtension.size(),
      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

const char* ClientCharKindName(ClientCharKind kind) {
  switch (kind) {
    case ClientCharKind::User: return "CClientCharUser";
    case ClientCharKind::Npc: return "CClientCharNPC";
    case ClientCharKind::Pet: return "CClientCharPet";
    case ClientCharKind::Mercenary: return "CClientCharMercenary";
    case ClientCharKind::Vehicle: return "CClientCharVehicle";
    default: return "CClientCharPlayer";
  }
}

void ClientCharFactory::setMaker(ClientCharKind kind, Maker maker) {
  makers()[indexOf(kind)] = std::move(maker);
}

std::unique_ptr<ClientCharFigure> ClientCharFactory::make(ClientCharKind kind) {
  const size_t index = indexOf(kind);
  const Maker& maker = makers()[index];
  const auto made = static_cast<ClientCharKind>(index);
  return maker ? maker(made) : makeDefault(made);
}

std::unique_ptr<ClientCharFigure> ClientCharFactory::makeDefault(ClientCharKind kind) {
  return std::make_unique<DisplayFigure>(kind);
}

namespace {

DisplayFigure::ModelReplaced& filledModelReplaced() {
  static DisplayFigure::ModelReplaced point = nullptr;
  return point;
}

}  // namespace

void DisplayFigure::setModelReplacedPoint(ModelReplaced point) { filledModelReplaced() = point; }
DisplayFigure::ModelReplaced DisplayFigure::modelReplacedPoint() { return filledModelReplaced(); }

DisplayFigure::DisplayFigure(ClientCharKind kind) : kind_(kind) {
  for (orvix::math::Vector4f& colour : colours_) colour = orvix::math::Vector4f(1, 1, 1, 1);
  transform_ = makeNode<orvix::engine::Ntransform>("Ntransform");
  place();
}

// The node keeps its model: a screen may hold the node longer.
DisplayFigure::~DisplayFigure() = default;

orvix::engine::Ncharsimple* DisplayFigure::model() const {
  return dynamic_cast<orvix::engine::Ncharsimple*>(model_.get());
}

void DisplayFigure::loadModel() {
  // Loaded here and now on the view's device, as the scene reader loads a
  // node (its files wait for no background load); without a device the
  // frame pass loads it when it first meets it.
  orvix::kernel::AutorefObject holder = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(holder.get());
  if (device == nullptr || model_ == nullptr || model_->isLoaded()) return;
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  const bool wasAsync = loader.setAsyncLoad(false);
  if (!model_->load(device, nullptr))
    LogInfo("[DisplayFigure::setLook] the model of look %u does not load yet.\r\n", getLook());
  loader.setAsyncLoad(wasAsync);
}

void DisplayFigure::dropModel() {
  if (model_ != nullptr)
    model_->removeRenderCallback(&orvix::engine::DefaultHilightCallback::instance());
  if (model_ != nullptr && transform_ != nullptr)
    transform_->remove(orvix::engine::Group::NodeRef(model_.get()));
  model_ = nullptr;
}

void DisplayFigure::setHighlight(bool on) {
  highlighted_ = on;
  applyHighlight();
}

void DisplayFigure::applyHighlight() {
  if (model_ == nullptr) return;
  orvix::engine::DefaultHilightCallback* glow = &orvix::engine::DefaultHilightCallback::instance();
  if (highlighted_)
    model_->addRenderCallback(glow);
  else
    model_->removeRenderCallback(glow);
}

bool DisplayFigure::setLook(uint32_t lookId, int32_t) {
  if (!CharModelConfigLoaded()) LoadCharModelConfig();
  if (config_ != nullptr && config_->_nLookID == lookId) return model_ != nullptr;
  // An unknown id gives look 0 with the table's line; none at all leaves
  // the figure without a model.
  config_ = client::characters::GetModelConfig(lookId);
  // Held through the rebuild: the point meets both models alive.
  const orvix::utils::AutoRef<orvix::engine::Character> previous = model_;
  dropModel();
  const bool built = config_ != nullptr && buildModel();
  if (built) {
    // The frame pass poses it (its skeleton's state) every frame.
    model_->setUpdateEnabled(true);
    if (modelShown_ && transform_ != nullptr)
      transform_->append(orvix::engine::Group::NodeRef(model_.get()));
    loadModel();
    tint();
    applyHighlight();
    // A look whose build fails leaves no model to move to: what hung on
    // the old one goes with it.
    ModelReplaced replaced = modelReplacedPoint();
    if (replaced != nullptr && previous != nullptr && previous.get() != model_.get())
      replaced(previous.get(), model_.get());
  }
  place();
  return built;
}

bool DisplayFigure::buildModel() {
  if (actor_ != nullptr) return buildByActor();
  const char* file = config_->_xmlNode.Attribute("file");
  if (file == nullptr || *file == '\0') {
    LogInfo("[DisplayFigure::setLook] look %u names no model file.\r\n", config_->_nLookID);
    return false;
  }
  const char* engineClass = config_->_xmlNode.Attribute("class");
  if (!IsSimpleCharacterFile(file) && engineClass != nullptr && *engineClass != '\0')
    return buildOfClass(engineClass, file);
  orvix::utils::AutoRef<orvix::engine::Ncharsimple> simple =
      makeNode<orvix::engine::Ncharsimple>("Ncharsimple");
  if (simple == nullptr) return false;
  simple->setAttribFile(file);
  model_ = orvix::utils::AutoRef<orvix::engine::Character>(simple.get());
  return true;
}

bool DisplayFigure::buildOfClass(const char* engineClass, const char* file) {
  orvix::utils::AutoRef<orvix::engine::Character> model =
      makeNode<orvix::engine::Character>(engineClass);
  if (model == nullptr) return false;
  if (!q5Kernel_SetObjectAttrib(model.get(), "file", orvix::kernel::AttribValue(file))) {
    LogInfo("[DisplayFigure::setLook] a %s of look %u takes no model file.\r\n", engineClass,
            config_->_nLookID);
    return false;
  }
  model_ = model;
  return true;
}

bool DisplayFigure::buildByActor() {
  // The look's element and its scale, as the look change hands them over;
  // the scripts build the model and answer it as their bone 0.
  const float* scale = config_->_vScale3;
  const Vector3f scaled(scale[0], scale[1], scale[2]);
  if (!actor_->createModel(&config_->_xmlNode, &scaled)) {
    LogInfo("[DisplayFigure::setLook] the actor's scripts build no model of look %u.\r\n",
            config_->_nLookID);
    return false;
  }
  orvix::utils::AutoRef<orvix::engine::Character> built;
  std::string bone;
  if (!actor_->getBone(0, built, bone) || built == nullptr) {
    LogInfo("[DisplayFigure::setLook] the actor's scripts answer no model of look %u.\r\n",
            config_->_nLookID);
    return false;
  }
  model_ = built;
  // The build reset the actor's look colours: the figure's go again.
  for (int index = 0; index < 3; ++index) setLookColour(index, colours_[index]);
  return true;
}

void DisplayFigure::setLookColour(int index, const orvix::math::Vector4f& colour) {
  colours_[index] = colour;
  if (actor_ == nullptr) {
    if (index == 1) tint();
    return;
  }
  if (index == 0)
    actor_->setHairColor(colour);
  else if (index == 1)
    actor_->setSkinColor(colour);
  else
    actor_->setEyeColor(colour);
}

// The figure's own model is all skin: the skin colour tints it (the
// render data's colour through the node's colour).
void DisplayFigure::tint() {
  if (actor_ == nullptr && model_ != nullptr) model_->setColor(colours_[1]);
}

uint32_t DisplayFigure::getLook() const { return config_ != nullptr ? config_->_nLookID : 0; }

void DisplayFigure::setLookInfo(const uint8_t* info) {
  if (info == nullptr)
    lookInfo_.fill(0);
  else
    std::memcpy(lookInfo_.data(), info, lookInfo_.size());
}

void DisplayFigure::setPetShowVisible(bool modelShown, int32_t nameShown) {
  nameShown_ = nameShown;
  if (modelShown == modelShown_) return;
  modelShown_ = modelShown;
  if (model_ == nullptr || transform_ == nullptr) return;
  const orvix::engine::Group::NodeRef model(model_.get());
  if (modelShown)
    transform_->append(model);
  else
    transform_->remove(model);
}

uint32_t DisplayFigure::setEquipData(const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr) length = 0;
  equipData_.assign(bytes, bytes + length);
  return length;
}

void DisplayFigure::setPosition(const Vector3f& position) {
  if (!allFinite(position)) return;
  position_ = position;
  place();
}

void DisplayFigure::setDirection(const Vector3f& direction) {
  const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  if (!std::isfinite(length) || length < 1e-6f) return;
  direction_ = Vector3f(direction.x / length, 0.0f, direction.z / length);
  place();
}

void DisplayFigure::turn(float radians) {
  if (!std::isfinite(radians)) return;
  // The turn of the facing about the vertical axis, as the transform turns.
  const float angle = std::atan2(direction_.x, direction_.z) + radians;
  direction_ = Vector3f(std::sin(angle), 0.0f, std::cos(angle));
  place();
}

void DisplayFigure::update(float seconds) {
  if (std::isfinite(seconds) && seconds > 0.0f) seconds_ += seconds;
}

bool DisplayFigure::checkPositionCollision(const Vector3f& origin, const Vector3f& direction,
                                           float& distance) {
  if (!modelShown_ || model_ == nullptr || !allFinite(origin) || !allFinite(direction))
    return false;
  const float* scale = config_->_vScale3;
  const float height =
      (config_->_fHeight > 0.0f ? config_->_fHeight : kFigureDefaultHeight) * scale[1];
  const float halfX = kFigureWidth / 2.0f * std::fabs(scale[0]);
  const float halfZ = kFigureWidth / 2.0f * std::fabs(scale[2]);
  const float low[3] = {position_.x - halfX, position_.y, position_.z - halfZ};
  const float high[3] = {position_.x + halfX, position_.y + height, position_.z + halfZ};
  return rayMeetsBox(origin, direction, low, high, distance);
}

void DisplayFigure::setBattleState(bool first, bool second) {
  battle_[0] = first;
  battle_[1] = second;
}

bool DisplayFigure::equip(int32_t position, int32_t component) {
  equipment_[position] = component;
  return true;
}

void DisplayFigure::place() {
  if (transform_ == nullptr) return;
  const float angle = std::atan2(direction_.x, direction_.z);
  // Turned about its own origin, then moved to its place; the inverse
  // follows the matrix.
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  transform_->setMatrix(kIdentity);
  transform_->rotate(Vector3f(0.0f, 1.0f, 0.0f), angle);
  if (actor_ == nullptr && config_ != nullptr) {
    // A model built here takes the look's scale (an actor's scripts scale
    // the model they build): it fits the pick box, which the look scales.
    float scaled[16];
    std::copy_n(transform_->getMatrix(), 16, scaled);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        scaled[row * 4 + column] *= config_->_vScale3[column];
    transform_->setMatrix(scaled);
  }
  transform_->setTranslation(position_);
  transform_->setMatrix(transform_->getMatrix());
}

}  // namespace client::characters
