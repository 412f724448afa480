#include "orvix/kernel/flat_objects.h"

#include "kernel_services.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/script_interface.h"

using orvix::kernel::AttribAccessorBase;
using orvix::kernel::AttribValue;
using orvix::kernel::AutorefObject;
using orvix::kernel::q5Object;
using orvix::kernel::q5ObjectFactory;

namespace {

// The factory while the kernel is initialised, otherwise null.
q5ObjectFactory* factory() {
  orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer();
  return server ? server->GetFactory() : nullptr;
}

AttribAccessorBase* accessorOf(const char* className, const char* attribName) {
  q5ObjectFactory* objects = factory();
  if (objects == nullptr) return nullptr;
  AttribAccessorBase* accessor = objects->GetAttribAccessor(className, attribName);
  if (accessor == nullptr || accessor->typeCode() >= orvix::kernel::ATTRIB_TYPE_COUNT)
    return nullptr;
  return accessor;
}

}  // namespace

void q5Kernel_RegisterObjectType(const char* className, orvix::kernel::ObjectCreateFunc create,
                                 orvix::kernel::ObjectDestroyFunc destroy,
                                 orvix::kernel::ScriptInterfaceBase* typeId) {
  if (q5ObjectFactory* objects = factory())
    objects->RegisterClass(className, create, destroy, typeId);
}

// The reference is added while the factory's lock is held, so an object
// cannot be destroyed between being found and being counted.
AutorefObject q5Kernel_CreateObject(const char* className, const char* objectName, bool* existed) {
  q5ObjectFactory* objects = factory();
  if (objects == nullptr) return {};
  orvix::kernel::ScopedLock guard(*objects);
  return AutorefObject(objects->CreateObject(className, objectName, existed));
}

AutorefObject q5Kernel_FindObject(const char* objectName) {
  q5ObjectFactory* objects = factory();
  if (objects == nullptr) return {};
  orvix::kernel::ScopedLock guard(*objects);
  return AutorefObject(objects->FindNamedObject(objectName));
}

// Every counted pointer ends here: the factory is asked through the kernel's
// services (one load) rather than through the server.
void q5Kernel_ReleaseObject(q5Object* object) {
  if (object != nullptr && orvix::kernel::KernelServices::factory() != nullptr) object->release();
}

void q5Kernel_ReportObjects(bool listEveryObject) {
  if (q5ObjectFactory* objects = factory()) objects->ReportCounts(listEveryObject);
}

int32_t q5Kernel_GetAttribCount(const char* className) {
  q5ObjectFactory* objects = factory();
  return objects ? objects->GetAttribCount(className) : 0;
}

const char* q5Kernel_GetAttribName(const char* className, int32_t index) {
  q5ObjectFactory* objects = factory();
  AttribAccessorBase* accessor = objects ? objects->GetAttribAccessorAt(className, index) : nullptr;
  return accessor ? accessor->name() : nullptr;
}

AttribAccessorBase* q5Kernel_GetAttribAccessor(const char* className, const char* attribName) {
  return accessorOf(className, attribName);
}

uint32_t q5Kernel_GetAttribType(const char* className, const char* attribName) {
  AttribAccessorBase* accessor = accessorOf(className, attribName);
  return accessor ? accessor->typeCode() : 0;
}

bool q5Kernel_IsAttribPersistent(const char* className, const char* attribName) {
  AttribAccessorBase* accessor = accessorOf(className, attribName);
  return accessor && accessor->isPersistent();
}

bool q5Kernel_HasAttribDefault(const char* className, const char* attribName) {
  AttribAccessorBase* accessor = accessorOf(className, attribName);
  return accessor && accessor->hasDefault();
}

bool q5Kernel_GetAttribDefault(const char* className, const char* attribName, AttribValue& value) {
  AttribAccessorBase* accessor = accessorOf(className, attribName);
  return accessor && accessor->getDefaultValue(value);
}

bool q5Kernel_GetObjectAttrib(q5Object* object, const char* attribName, AttribValue& value) {
  if (object == nullptr) return false;
  AttribAccessorBase* accessor = accessorOf(object->GetClassName(), attribName);
  return accessor && accessor->getValue(object, value);
}

bool q5Kernel_SetObjectAttrib(q5Object* object, const char* attribName, const AttribValue& value) {
  if (object == nullptr) return false;
  AttribAccessorBase* accessor = accessorOf(object->GetClassName(), attribName);
  return accessor && accessor->setValue(object, value);
}
