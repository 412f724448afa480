#pragma once
// Typed accessors of one class's attribute. V is the value type as an
// AttribValue holds it (int32_t, float, std::string, std::u16string, the
// vector and matrix types, AutorefObject, or a std::vector of one of them).
// The setter may take another parameter type and the getter may return
// another type as long as they convert: "const char*" texts, bool flags
// (published as "int", set from the integer's low byte), typed AutoRef
// pointers.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/script_interface.h"

uintptr_t q5Kernel_GetArg(int depth);

namespace orvix::kernel {
namespace attrib_detail {

template <class Arg, class V>
decltype(auto) toSetterArgument(const V& value) {
  using Plain = std::remove_cv_t<std::remove_reference_t<Arg>>;
  // A flag published as an integer takes the integer's low byte, as a
  // flag member does: 256 clears it.
  if constexpr (std::is_same_v<Plain, bool> && std::is_same_v<V, int32_t>)
    return static_cast<uint8_t>(value & 0xff) != 0;
  else if constexpr (std::is_same_v<Plain, const char*> && std::is_same_v<V, std::string>)
    return value.c_str();
  else if constexpr (std::is_same_v<Plain, const char16_t*> && std::is_same_v<V, std::u16string>)
    return value.c_str();
  else
    return (value);
}

template <class V, class Result>
V fromGetterResult(Result&& result) {
  using Plain = std::decay_t<Result>;
  if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*> ||
                std::is_same_v<Plain, const char16_t*> || std::is_same_v<Plain, char16_t*>)
    return result ? V(result) : V();
  else
    return V(std::forward<Result>(result));
}

}  // namespace attrib_detail

template <class C, class V, class SetArg = const V&, class GetResult = V>
class AttribAccessor : public AttribAccessorBase {
 public:
  using Setter = void (C::*)(SetArg);
  using Getter = GetResult (C::*)() const;
  using MutableGetter = GetResult (C::*)();

  // A null setter makes the attribute read only.
  AttribAccessor(const char* name, const char* description, Setter setter, Getter getter)
      : AttribAccessorBase(name, AttribTypeName(AttribCodeOf<V>::code), description,
                           AttribCodeOf<V>::code),
        setter_(setter),
        getter_(getter) {}
  // For getters that are not const; used when there is no const getter.
  AttribAccessor(const char* name, const char* description, Setter setter, MutableGetter getter)
      : AttribAccessorBase(name, AttribTypeName(AttribCodeOf<V>::code), description,
                           AttribCodeOf<V>::code),
        setter_(setter),
        mutableGetter_(getter) {}

  void set(q5Object* object) override {
    C* target = dynamic_cast<C*>(object);
    const V* value = reinterpret_cast<const V*>(q5Kernel_GetArg(1));
    if (setter_ == nullptr || target == nullptr || value == nullptr) return;
    (target->*setter_)(attrib_detail::toSetterArgument<SetArg>(*value));
  }
  bool getDefault() override { return false; }
  void get(q5Object* object) override {
    C* target = dynamic_cast<C*>(object);
    V* out = reinterpret_cast<V*>(q5Kernel_GetArg(0));
    if (target == nullptr || out == nullptr) return;
    if (getter_ != nullptr)
      *out = attrib_detail::fromGetterResult<V>((target->*getter_)());
    else if (mutableGetter_ != nullptr)
      *out = attrib_detail::fromGetterResult<V>((target->*mutableGetter_)());
  }
  bool isReadOnly() override { return setter_ == nullptr; }
  bool isPersistent() override { return false; }
  bool hasDefault() override { return false; }

 private:
  Setter setter_ = nullptr;
  Getter getter_ = nullptr;
  MutableGetter mutableGetter_ = nullptr;
};

// An attribute that loadAttribute and saveAttribute read and write; a value
// equal to the default is not written.
template <class C, class V, class SetArg = const V&, class GetResult = V>
class PersistentAttribAccessor : public AttribAccessor<C, V, SetArg, GetResult> {
  using Base = AttribAccessor<C, V, SetArg, GetResult>;

 public:
  // Without a default.
  template <class Getter>
  PersistentAttribAccessor(const char* name, const char* description, typename Base::Setter setter,
                           Getter getter)
      : Base(name, description, setter, getter) {}
  // With a default.
  template <class Getter>
  PersistentAttribAccessor(const char* name, const char* description, typename Base::Setter setter,
                           Getter getter, V defaultValue)
      : Base(name, description, setter, getter),
        hasDefault_(true),
        default_(std::move(defaultValue)) {}

  bool getDefault() override {
    V* out = reinterpret_cast<V*>(q5Kernel_GetArg(0));
    if (!hasDefault_ || out == nullptr) return false;
    *out = default_;
    return true;
  }
  bool isPersistent() override { return true; }
  bool hasDefault() override { return hasDefault_; }

 private:
  bool hasDefault_ = false;
  V default_{};
};

// A persistent attribute kept in a data member of C that the reader writes
// directly, with no setter call and so no side effect. A bool member is
// published with the integer code and set from the value's low byte. The
// entry always has its default and is never read only; its type name is
// empty, as it names a member rather than an accessor pair.
template <class C, class M>
class NodeMemberAttribAcccessor : public AttribAccessorBase {
  static constexpr bool kFlag = std::is_same_v<M, bool>;
  using V = std::conditional_t<kFlag, int32_t, M>;

 public:
  NodeMemberAttribAcccessor(const char* name, const char* description, M C::*member, M defaultValue)
      : AttribAccessorBase(name, "", description, AttribCodeOf<V>::code),
        member_(member),
        default_(std::move(defaultValue)) {}

  void set(q5Object* object) override {
    C* target = dynamic_cast<C*>(object);
    const V* value = reinterpret_cast<const V*>(q5Kernel_GetArg(1));
    if (target == nullptr || value == nullptr) return;
    if constexpr (kFlag)
      target->*member_ = static_cast<uint8_t>(*value & 0xff) != 0;
    else
      target->*member_ = *value;
  }
  bool getDefault() override {
    V* out = reinterpret_cast<V*>(q5Kernel_GetArg(0));
    if (out == nullptr) return false;
    *out = static_cast<V>(default_);
    return true;
  }
  void get(q5Object* object) override {
    C* target = dynamic_cast<C*>(object);
    V* out = reinterpret_cast<V*>(q5Kernel_GetArg(0));
    if (target == nullptr || out == nullptr) return;
    *out = static_cast<V>(target->*member_);
  }
  bool isReadOnly() override { return false; }
  bool isPersistent() override { return true; }
  bool hasDefault() override { return true; }

 private:
  M C::*member_;
  M default_;
};

}  // namespace orvix::kernel
