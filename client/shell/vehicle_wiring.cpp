// The binding step of the vehicles: the vehicle character's script class
// with its seats' and records' classes.
#include "client/shell/vehicle_wiring.h"

#include "client/bindings/binding_steps.h"
#include "client/game/vehicle/client_char_vehicle.h"

namespace client::shell {
namespace {

constexpr int kVehiclesBindingStep = 30;

}  // namespace

void WireVehicles() {
  cvbind::setBindingStep(kVehiclesBindingStep,
                         [] { cvgame::vehicle::CClientCharVehicle::registerScript(); });
}

}  // namespace client::shell
