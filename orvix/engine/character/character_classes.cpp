/*
 * Enters four character loader classes in the kernel's object type table, each with a create and a
 * destroy function stamped out from one template.
 */
#include "orvix/engine/character/character_classes.h"

#include "orvix/engine/character/cal_load_helpers.h"
#include "orvix/engine/character/skin_slots.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {
namespace {

template <class T>
kernel::q5Object* createLoader() {
  return new T;
}
// The cast makes this a no-op for null or for an object of another type, so only a T is deleted.
template <class T>
void destroyLoader(kernel::q5Object* object) {
  if (T* loader = dynamic_cast<T*>(object)) delete loader;
}

template <class T>
void registerLoader(const char* name) {
  q5Kernel_RegisterObjectType(name, &createLoader<T>, &destroyLoader<T>,
                              &kernel::q5Object::q5Object_ScriptInterface::Instance());
}

}  // namespace

void RegisterCharacterLoaderClasses() {
  registerLoader<CalMeshLoadHelper>("CalMeshLoadHelper");
  registerLoader<CalActionLoadHelper>("CalActionLoadHelper");
  registerLoader<CalSKLoadHelper>("CalSKLoadHelper");
  registerLoader<ResSkinSlotVector>("ResSkinSlotVector");
}

}  // namespace orvix::engine
