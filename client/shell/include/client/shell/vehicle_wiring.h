#pragma once
// The vehicles in the scripts: the binding step of the vehicles registers
// "CClientCharVehicle", "ClientSeat", "ClientVehicleInfo" and "SeatInfo".
namespace client::shell {

void WireVehicles();

}  // namespace client::shell
