#include "orvix/kernel/script_interface.h"

#include <cstring>

#include "orvix/kernel/argument_stack.h"
#include "orvix/kernel/attrib_value.h"

namespace orvix::kernel {

int32_t ScriptInterfaceTable::GetAttribCount() {
  int32_t inherited = base_ ? base_->GetAttribCount() : 0;
  return inherited + static_cast<int32_t>(accessors_.size());
}

AttribAccessorBase* ScriptInterfaceTable::GetAttribAccessor(const char* name) {
  if (name == nullptr) return nullptr;
  for (const auto& accessor : accessors_)
    if (std::strcmp(accessor->name(), name) == 0) return accessor.get();
  return base_ != nullptr ? base_->GetAttribAccessor(name) : nullptr;
}

AttribAccessorBase* ScriptInterfaceTable::GetAttribAccessorAt(int32_t index) {
  if (index < 0) return nullptr;
  size_t own = accessors_.size();
  if (static_cast<size_t>(index) < own) return accessors_[static_cast<size_t>(index)].get();
  return base_ != nullptr ? base_->GetAttribAccessorAt(index - static_cast<int32_t>(own)) : nullptr;
}

AttribAccessorBase* ScriptInterfaceTable::add(std::unique_ptr<AttribAccessorBase> accessor) {
  accessors_.push_back(std::move(accessor));
  return accessors_.back().get();
}

// The three requests push their words on the calling thread's stack, call
// the accessor and pop what they pushed.

bool AttribAccessorBase::setValue(q5Object* object, const AttribValue& value) {
  if (value.type() != typeCode_ || !IsAttribScalar(AttribScalarCode(typeCode_))) return false;
  ArgumentStack& stack = ArgumentStack::Instance();
  stack.Push(reinterpret_cast<uintptr_t>(const_cast<AttribValue&>(value).argumentPointer()));
  stack.Push(0);
  set(object);
  stack.Pop(2);
  return true;
}

bool AttribAccessorBase::getValue(q5Object* object, AttribValue& value) {
  if (!IsAttribScalar(AttribScalarCode(typeCode_))) return false;
  value.setType(typeCode_);
  ArgumentStack& stack = ArgumentStack::Instance();
  stack.Push(reinterpret_cast<uintptr_t>(value.argumentPointer()));
  get(object);
  stack.Pop(1);
  return true;
}

bool AttribAccessorBase::getDefaultValue(AttribValue& value) {
  if (!IsAttribScalar(AttribScalarCode(typeCode_))) return false;
  value.setType(typeCode_);
  ArgumentStack& stack = ArgumentStack::Instance();
  stack.Push(reinterpret_cast<uintptr_t>(value.argumentPointer()));
  bool result = getDefault();
  stack.Pop(1);
  return result;
}

}  // namespace orvix::kernel
