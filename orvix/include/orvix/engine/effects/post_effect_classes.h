#pragma once
// The post effects' part of the start-up: their twelve classes in the
// engine's class table (plain object attributes), and the cameras' queue
// factory and the engine script step of the tuning functions.

namespace orvix::engine {

// Fills the twelve post-effect entries of the engine class table.
void registerPostEffectClasses();
// Cameras make this library's queue; the engine's script registration
// defines the tuning functions. Once.
void InstallPostEffects();

}  // namespace orvix::engine
