#pragma once
// Fills the class-table entries "Npolygon", "Nunderpolygon", "NSpeedUp"
// and "Ndynatape" (part of registerEffectClasses).

namespace orvix::engine {

void registerPolygonEffectClasses();

}  // namespace orvix::engine
