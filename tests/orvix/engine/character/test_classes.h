#pragma once
// Registers a test class with the kernel's factory: objects made by the
// factory are destroyed by it on their last release.
#include "orvix/engine/character/core_character.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/object.h"

namespace orvix::test {

template <class T>
void RegisterTestClass(const char* name) {
  q5Kernel_RegisterObjectType(
      name, []() -> orvix::kernel::q5Object* { return new T; },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<T*>(object); },
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

// The character core of the tests: its skeleton file is set by hand.
class FigureCore : public orvix::engine::CoreCharacter {};

}  // namespace orvix::test
