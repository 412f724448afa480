#pragma once
// The characters' part of the engine start-up: the script classes
// ("OVICharacter", "OVCharacter", "OVCharacterPlayer", "OVNcharsimple" and
// their conversion functions) join the scene's script registration after
// the node classes, the character library's file loaders are registered,
// the class table gets its entries of "Ncharsimple",
// "CoreCharacterSimple", the avatar's classes, "SimpleModel" and
// "KeyframeModel", and the view's clearing releases the pooled character
// batches, the core caches and the equipment look table.
namespace orvix::engine {

// Call before the engine starts; calling it again changes nothing.
void InstallCharacterStartHooks();

}  // namespace orvix::engine
