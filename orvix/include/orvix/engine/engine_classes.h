#pragma once
// The engine's class table: for each class that scene files, scripts and
// native code create by name, its create and destroy functions, its type id
// (the class's attribute table) and its name, in a fixed order of 123
// entries. The scene graph fills the entries of its own classes; the
// subsystems that build the other classes (widgets, terrain, characters,
// effects, sound, the scene-load helpers) fill theirs through
// setEngineClassEntry before the engine starts. registerEngineObjectTypes
// hands the filled entries to the object factory in table order.
#include "orvix/kernel/object_factory.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

struct EngineClassEntry {
  orvix::kernel::ObjectCreateFunc create = nullptr;
  orvix::kernel::ObjectDestroyFunc destroy = nullptr;
  orvix::kernel::ScriptInterfaceBase* typeId = nullptr;
  const char* className = nullptr;
};

constexpr int kEngineClassCount = 123;

// The class name of entry index (0 to 122), or null.
const char* engineClassName(int index);
// The index of the name in the table, or -1.
int engineClassIndex(const char* className);
// The entry of index; its functions are null until filled.
EngineClassEntry engineClassEntry(int index);

// Fills the entry of a class of the table. False for a name the table does
// not hold or a null function or type id.
bool setEngineClassEntry(const char* className, orvix::kernel::ObjectCreateFunc create,
                         orvix::kernel::ObjectDestroyFunc destroy,
                         orvix::kernel::ScriptInterfaceBase* typeId);

// Registers every filled entry with the object factory, in table order.
void registerEngineObjectTypes();

// The two families of factory functions: a new object as its q5Object
// part, and deletion of an object of the class (or one derived from it),
// nothing for any other object.
template <class T>
orvix::kernel::q5Object* createEngineObject() {
  return new T();
}

template <class T>
void destroyEngineObject(orvix::kernel::q5Object* object) {
  delete dynamic_cast<T*>(object);
}

// Fills the entry of className with T's functions and the type id.
template <class T>
bool setEngineClass(const char* className, orvix::kernel::ScriptInterfaceBase* typeId) {
  return setEngineClassEntry(className, &createEngineObject<T>, &destroyEngineObject<T>, typeId);
}

}  // namespace orvix::engine
