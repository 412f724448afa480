#pragma once
// ClientSeat, one seat of a vehicle: its record, its vehicle and index,
// the character riding on it (by entity type and id, looked up on every
// use), the passenger kept on the seat's attach bone, the abilities the
// passenger may drive the vehicle with, the turret bone and the reports of
// the passenger's location and the bone rotations while the local player
// sits here, and the jump of a passenger who leaves. Main thread only.
#include <cstdint>
#include <string>

#include "client/characters/client_char_base.h"
#include "orvix/kernel/bx_mpid.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace cvgame::vehicle {

class CClientCharVehicle;
struct ClientSeatInfo;

class ClientSeat : public client::characters::VehicleSeat {
 public:
  ClientSeat(ClientSeatInfo* info, CClientCharVehicle* vehicle, uint8_t index);
  ~ClientSeat() override;

  // Takes the character (stores its type and id, writes the vehicle and
  // index into it, attaches it when the models are ready) or, with null,
  // lets the one found go.
  void setPassenger(client::characters::CClientCharBase* passenger);
  // The passenger found by type and id; null when the seat is empty.
  client::characters::CClientCharBase* getPassenger() const;
  bool isEmpty() const { return getPassenger() == nullptr; }
  uint32_t passengerType() const { return passengerType_; }
  const orvix::kernel::bxMPID& passengerId() const { return passengerId_; }

  ClientSeatInfo* getSeatInfo() const { return info_; }
  CClientCharVehicle* vehicle() const { return vehicle_; }
  uint8_t index() const { return _cPos; }

  // The seat skills: the points from the server and the levels added to
  // the record's (slots 0 to 7; other slots read 0 and are ignored).
  uint32_t getSkillPoints() const { return skillPoints_; }
  void setSkillPoints(uint32_t points) { skillPoints_ = points; }
  uint32_t getSkillLevel(uint32_t slot) const;
  uint8_t getSkillLevelAdd(uint32_t slot) const;
  void setSkillLevelAdd(uint32_t slot, uint8_t level);
  void clearSkillLevelAdds();

  bool canDriveMove() const;
  bool canDriveTurn() const;
  bool canChangeSeat() const;
  bool hasTurnBone() const;

  // The attach bone's world position (the vehicle's without the bone) and
  // its position in the model's own frame (zero without the bone).
  orvix::math::Vector3f getBonePosition() const;
  orvix::math::Vector3f getLocalBonePosition() const;

  void onVehiclePosChange(const orvix::math::Vector3f& position);
  void onVehicleDirChange(const orvix::math::Vector3f& direction);
  void initPassenger();
  void update(float dt);
  // Whether the passenger's location is due to be reported (the record of
  // the last report is updated when it is).
  bool preSynchronizePassengerLocation();
  // The last reported location: seat index (255 never), position and
  // direction, as message 1322 carries them.
  uint8_t sentSeatIndex() const { return sentSeat_; }
  const orvix::math::Vector3f& sentPosition() const { return sentPosition_; }
  const orvix::math::Vector3f& sentDirection() const { return sentDirection_; }

  // The jump of a passenger leaving: direction, horizontal speed and yaw;
  // false (outputs untouched) when it cannot be computed.
  bool preJumpDown(orvix::math::Vector3f& direction, float& speed, float& yaw);

  // The turret bone: turned by the input, an interpolated turn to a
  // target, and its rotation as the server sets it (yaw, pitch).
  void turnTurnBone(float delta, float dt);
  void startTurnBoneTo(float target, float duration);
  void setTurnBoneRotation(float yaw, float pitch);
  // The attach bone: turned by an angle (reported), set to a value, and
  // set as the server says (flag 1: a message of the server, 0: the
  // vehicle's appearance).
  void rotateAttachBone(float angle);
  void setAttachBonePitch(float value);
  void setAttachBoneRotation(float angle, int32_t flag);
  // Reports the bone rotations when due (or when forced) while the local
  // player sits here: 1352 and 1399.
  void syncTurnBoneRotation(bool force);
  void syncAttachBoneRotation(bool force);

  // VehicleSeat
  uint8_t position() const override { return _cPos; }
  uint32_t skillLevel(uint32_t index) const override { return getSkillLevel(index); }
  // The record's leave flag, skills, base levels and default skill.
  const client::characters::VehicleSeatRecord* record() const override;
  bool isDriver() const override;
  bool canUseAbility(int32_t abilityId) const override;

  // The script class "ClientSeat".
  static void registerScript();

  uint8_t _cPos = 255;

  // The running interpolated turn of the turret bone.
  bool isTurning() const { return turning_; }
  // The turning time gathered since the last turn report.
  float turnTime() const { return turnTime_; }

  // The game's forward axis for its axis mode: (1, 0, 0), (0, 0, 1),
  // (-1, 0, 0) or (0, 0, -1) for modes 1 to 4, else (0, 0, 1).
  static orvix::math::Vector3f forwardAxis(int32_t axisMode);

 protected:
  // How the seat reaches the vehicle's engine model and the ground; each
  // false when there is no model (or it has not loaded), bone or ground.
  // Tests put their own model behind these.
  virtual bool modelReady(client::characters::CClientCharBase& character) const;
  virtual bool boneRotation(const std::string& bone, orvix::math::Vector3f& rotation) const;
  virtual bool setBoneRotation(const std::string& bone, const orvix::math::Vector3f& rotation);
  // The bone's matrix in the model's own frame, and in the world.
  virtual bool boneMatrix(const std::string& bone, orvix::math::Matrix44f& matrix) const;
  virtual bool boneWorldMatrix(const std::string& bone, orvix::math::Matrix44f& matrix) const;
  // The height of the ground straight below the character.
  virtual bool groundBelow(client::characters::CClientCharBase& character, float& height) const;

 private:
  // Attaches the found passenger when both models are ready and neither
  // is hidden; true when it did.
  bool attachWhenReady(client::characters::CClientCharBase& passenger);
  // Whether the local player is the passenger of this seat.
  bool userSits() const;
  void sendBoneReport(uint16_t id, float value, bool withTurnTime);

  float sentTurn_ = 0.0f;
  float turnSendTime_ = 0.0f;
  float turnTime_ = 0.0f;
  float lastTurnDelta_ = 0.0f;
  float sentAttach_ = 0.0f;
  float attachSendTime_ = 0.0f;
  float turnTarget_ = 0.0f;
  float turnDuration_ = 0.0f;
  float turnSpeed_ = 0.0f;
  bool turning_ = false;
  bool speedFollowsRemainder_ = false;

  ClientSeatInfo* info_ = nullptr;
  CClientCharVehicle* vehicle_ = nullptr;
  uint32_t skillPoints_ = 0;
  uint8_t skillLevelAdd_[8] = {};
  uint32_t passengerType_ = 0;
  orvix::kernel::bxMPID passengerId_;
  uint8_t sentSeat_ = 255;
  orvix::math::Vector3f sentPosition_{0, 0, 0};
  orvix::math::Vector3f sentDirection_{0, 0, 0};
  bool attached_ = false;
  mutable client::characters::VehicleSeatRecord record_;
};

}  // namespace cvgame::vehicle
