// q5Object::loadAttribute and q5Object::saveAttribute: the persistent
// attributes of the object's class, found through the factory by class name.
#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "kernel_services.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/object.h"

namespace orvix::kernel {
namespace {

// Objects being saved on this thread, outermost first: an object that refers
// back to one of them would otherwise be written without end.
thread_local std::vector<const q5Object*> t_savingChain;

// The persistent accessor at the index, or null.
AttribAccessorBase* persistentAccessorAt(const char* className, int32_t index) {
  q5ObjectFactory* factory = KernelServices::factory();
  AttribAccessorBase* accessor = factory ? factory->GetAttribAccessorAt(className, index) : nullptr;
  return accessor != nullptr && accessor->isPersistent() ? accessor : nullptr;
}

}  // namespace

bool q5Object::loadAttribute(TiXmlElement* element) {
  if (element == nullptr) return false;
  const char* className = GetClassName();
  bool wellFormed = true;
  int32_t count = q5Kernel_GetAttribCount(className);
  for (int32_t i = 0; i < count; ++i) {
    AttribAccessorBase* accessor = persistentAccessorAt(className, i);
    if (accessor == nullptr) continue;
    AttribValue value;
    value.setType(accessor->typeCode());
    switch (ReadAttribXml(*element, accessor->name(), value)) {
      case AttribReadResult::Loaded: accessor->setValue(this, value); break;
      case AttribReadResult::LoadedWithErrors:
        accessor->setValue(this, value);
        wellFormed = false;
        break;
      case AttribReadResult::Malformed: wellFormed = false; break;
      case AttribReadResult::Absent: break;
    }
  }
  return wellFormed;
}

bool q5Object::saveAttribute(TiXmlElement* element) {
  if (element == nullptr) return false;
  if (std::find(t_savingChain.begin(), t_savingChain.end(), this) != t_savingChain.end()) {
    LogError("[q5Object::saveAttribute] object [%s] refers back to itself; not written again.\r\n",
             GetObjectName());
    return false;
  }
  t_savingChain.push_back(this);
  const char* className = GetClassName();
  element->SetAttribute("class", className);
  if (GetObjectName()[0] != '\0') element->SetAttribute("name", GetObjectName());
  int32_t count = q5Kernel_GetAttribCount(className);
  for (int32_t i = 0; i < count; ++i) {
    AttribAccessorBase* accessor = persistentAccessorAt(className, i);
    if (accessor == nullptr) continue;
    AttribValue value;
    if (!accessor->getValue(this, value)) continue;
    if (IsAttribScalar(value.type()) && accessor->hasDefault()) {
      AttribValue defaultValue;
      if (accessor->getDefaultValue(defaultValue) && value == defaultValue) continue;
    }
    WriteAttribXml(*element, accessor->name(), value);
  }
  t_savingChain.pop_back();
  return true;
}

}  // namespace orvix::kernel
