// A seat's bones on the vehicle's engine model: the attach bone that
// carries the passenger, the turret bone that the seat turns, and the
// reports of both rotations while the local player sits here.
#include <cmath>

#include "client/characters/character_world.h"
#include "client/game/messages/login_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/client_seat.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "orvix/engine/character/character.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// A report is due when the rotation moved by more than this, or when the
// last one is older than the interval (seconds).
constexpr float kReportAngle = 0.2f;
constexpr float kReportInterval = 1.0f;
// The seat's turn-bone and attach-bone reports.
constexpr uint16_t kTurnBoneReport = 1352;
constexpr uint16_t kAttachBoneReport = 1399;

orvix::utils::AutoRef<orvix::engine::Character> engineModel(CClientCharBase& character) {
  orvix::utils::AutoRef<orvix::engine::Character> model;
  std::string name;
  character.getBone(0, model, name);
  return model;
}

}  // namespace

// Ready once its files have loaded: before, the model has no bones to
// glue a passenger to.
bool ClientSeat::modelReady(CClientCharBase& character) const {
  const orvix::utils::AutoRef<orvix::engine::Character> model = engineModel(character);
  return model != nullptr && model->isLoaded();
}

bool ClientSeat::boneRotation(const std::string& bone, Vector3f& rotation) const {
  auto model = engineModel(*vehicle_);
  return model != nullptr && !bone.empty() &&
         model->getBoneRotation(bone, rotation.x, rotation.y, rotation.z);
}

bool ClientSeat::setBoneRotation(const std::string& bone, const Vector3f& rotation) {
  auto model = engineModel(*vehicle_);
  return model != nullptr && !bone.empty() &&
         model->setBoneRotation(bone, rotation.x, rotation.y, rotation.z);
}

bool ClientSeat::boneMatrix(const std::string& bone, Matrix44f& matrix) const {
  return !bone.empty() && vehicle_->getBoneTransform(bone.c_str(), matrix);
}

bool ClientSeat::boneWorldMatrix(const std::string& bone, Matrix44f& matrix) const {
  return !bone.empty() && vehicle_->getBoneWorldTransform(bone.c_str(), matrix);
}

Vector3f ClientSeat::getBonePosition() const {
  Matrix44f world;
  if (info_ == nullptr || !boneWorldMatrix(info_->_sAttachBone, world)) return vehicle_->_vPosition;
  return {world.get(0, 3), world.get(1, 3), world.get(2, 3)};
}

Vector3f ClientSeat::getLocalBonePosition() const {
  Matrix44f local;
  if (info_ == nullptr || !boneMatrix(info_->_sAttachBone, local)) return {0, 0, 0};
  return {local.get(0, 3), local.get(1, 3), local.get(2, 3)};
}

bool ClientSeat::userSits() const {
  CClientCharBase* passenger = getPassenger();
  return passenger != nullptr && passenger->isGameUser();
}

void ClientSeat::sendBoneReport(uint16_t id, float value, bool withTurnTime) {
  msg::Bytes bytes;
  msg::MessageWriter out(bytes);
  out.u16(id);
  out.f32(value);
  if (withTurnTime) out.f32(turnTime_);
  client::characters::characterWorld().sendRequest(bytes.data(),
                                                   static_cast<uint32_t>(bytes.size()));
}

void ClientSeat::turnTurnBone(float delta, float dt) {
  if (info_ == nullptr) return;
  Vector3f rotation;
  if (boneRotation(info_->_sTurnBone, rotation)) {
    const float limit = std::fabs(info_->_fMaxPitch);
    rotation.y = std::fmax(-limit, std::fmin(limit, rotation.y - delta));
    setBoneRotation(info_->_sTurnBone, rotation);
  }
  bool force = false;
  if (delta != 0.0f && lastTurnDelta_ != 0.0f && (delta > 0.0f) != (lastTurnDelta_ > 0.0f)) {
    turnTime_ -= dt;
    force = turnTime_ > 0.0f;
  } else {
    turnTime_ += dt;
  }
  syncTurnBoneRotation(force);
  lastTurnDelta_ = delta;
}

void ClientSeat::syncTurnBoneRotation(bool force) {
  Vector3f rotation;
  if (info_ == nullptr || !userSits() || !boneRotation(info_->_sTurnBone, rotation)) return;
  const float now = vehicleWorld().gameTime();
  if (!force && std::fabs(rotation.y - sentTurn_) <= kReportAngle &&
      now - turnSendTime_ <= kReportInterval)
    return;
  sendBoneReport(kTurnBoneReport, rotation.y, true);
  sentTurn_ = rotation.y;
  turnSendTime_ = now;
  turnTime_ = 0.0f;
}

void ClientSeat::syncAttachBoneRotation(bool force) {
  Vector3f rotation;
  if (info_ == nullptr || !userSits() || !boneRotation(info_->_sAttachBone, rotation)) return;
  const float now = vehicleWorld().gameTime();
  if (!force && std::fabs(rotation.x - sentAttach_) <= kReportAngle &&
      now - attachSendTime_ <= kReportInterval)
    return;
  sendBoneReport(kAttachBoneReport, rotation.x, false);
  sentAttach_ = rotation.x;
  attachSendTime_ = now;
}

void ClientSeat::rotateAttachBone(float angle) {
  if (info_ == nullptr) return;
  Vector3f rotation;
  if (boneRotation(info_->_sAttachBone, rotation)) {
    rotation.x -= angle;
    setBoneRotation(info_->_sAttachBone, rotation);
  }
  syncAttachBoneRotation(false);
}

void ClientSeat::setAttachBonePitch(float value) {
  if (info_ == nullptr) return;
  Vector3f rotation;
  if (!boneRotation(info_->_sAttachBone, rotation)) return;
  rotation.x = value;
  setBoneRotation(info_->_sAttachBone, rotation);
}

// The server's report of another player's turret: its rotation, reached
// over the turning time that player reported.
void ClientSeat::setTurnBoneRotation(float yaw, float pitch) { startTurnBoneTo(yaw, pitch); }

// Both the server's report (flag 1) and the vehicle's appearance (flag 0)
// set the attach bone's angle.
void ClientSeat::setAttachBoneRotation(float angle, int32_t) { setAttachBonePitch(angle); }

}  // namespace cvgame::vehicle
