#pragma once
// The scene graph's part of the engine start-up: fills the registration
// points of q5Font_Init with the collision library's start and the engine
// class registration, so that the start-up starts the one and, once the font
// system runs, registers the built-in classes with the object factory. It
// also fills the class table's entry of the text segment ("Ntextsegment") and
// installs the GPU program scripts (their names and their load step) and
// the characters' classes, script classes and teardown steps.
namespace orvix::engine {

// Call before q5Font_Init; calling it again changes nothing.
void installSceneStartHooks();

}  // namespace orvix::engine
