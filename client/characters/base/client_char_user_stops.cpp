// CClientCharUser: stopping and jumping, which a driving seat leaves to
// its vehicle, and the end of a walked path, which the maps and the
// automatic walk follow.
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"

namespace client::characters {
namespace {

// The vehicle the user drives; null unless seated on a driving seat.
CClientCharBase* drivenVehicle(CClientCharUser& user) {
  VehicleSeat* seat = user.getVehicleSeat();
  return seat != nullptr && seat->isDriver() ? user.getVehicle() : nullptr;
}

}  // namespace

bool CClientCharUser::isJumping() {
  if (CClientCharBase* vehicle = drivenVehicle(*this)) return vehicle->isJumping();
  return CClientCharPlayer::isJumping();
}

void CClientCharUser::StopMove() {
  if (CClientCharBase* vehicle = drivenVehicle(*this)) {
    vehicle->StopMove();
    return;
  }
  if (!isMoving()) return;
  CClientCharPlayer::StopMove();
  clearPath();
  if (_bAutoMoving != 0) {
    _bAutoMoving = 0;
    userDialogs().hideMessageOnUser();
  }
}

void CClientCharUser::clearPath() {
  CClientCharPlayer::clearPath();
  userDialogs().clearPathOnMaps();
}

}  // namespace client::characters
