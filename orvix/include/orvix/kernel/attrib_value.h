#pragma once
// A tagged attribute value: a type code and a growable array of elements of
// the code's element type. A scalar code holds exactly one element, an array
// code any number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/autoref.h"

namespace orvix::kernel {

// The type code of a C++ element type (scalar) or of a vector of one (array).
template <class T>
struct AttribCodeOf;
template <>
struct AttribCodeOf<int32_t> {
  static constexpr uint32_t code = ATTRIB_INT;
};
template <>
struct AttribCodeOf<float> {
  static constexpr uint32_t code = ATTRIB_FLOAT;
};
template <>
struct AttribCodeOf<std::string> {
  static constexpr uint32_t code = ATTRIB_STRING;
};
template <>
struct AttribCodeOf<std::u16string> {
  static constexpr uint32_t code = ATTRIB_WSTRING;
};
template <>
struct AttribCodeOf<AttribVec2> {
  static constexpr uint32_t code = ATTRIB_VEC2;
};
template <>
struct AttribCodeOf<AttribVec3> {
  static constexpr uint32_t code = ATTRIB_VEC3;
};
template <>
struct AttribCodeOf<AttribVec4> {
  static constexpr uint32_t code = ATTRIB_VEC4;
};
template <>
struct AttribCodeOf<AttribMat22> {
  static constexpr uint32_t code = ATTRIB_MAT22;
};
template <>
struct AttribCodeOf<AttribMat33> {
  static constexpr uint32_t code = ATTRIB_MAT33;
};
template <>
struct AttribCodeOf<AttribMat44> {
  static constexpr uint32_t code = ATTRIB_MAT44;
};
template <>
struct AttribCodeOf<AutorefObject> {
  static constexpr uint32_t code = ATTRIB_OBJECT;
};
template <class E>
struct AttribCodeOf<std::vector<E>> {
  static constexpr uint32_t code = AttribCodeOf<E>::code + ATTRIB_ARRAY_OFFSET;
};

class AttribValue {
 public:
  AttribValue();
  explicit AttribValue(int32_t value);
  explicit AttribValue(float value);
  explicit AttribValue(const char* text);
  explicit AttribValue(const std::string& text);
  explicit AttribValue(const std::u16string& text);
  explicit AttribValue(const AttribVec2& value);
  explicit AttribValue(const AttribVec3& value);
  explicit AttribValue(const AttribVec4& value);
  explicit AttribValue(const AttribMat22& value);
  explicit AttribValue(const AttribMat33& value);
  explicit AttribValue(const AttribMat44& value);
  explicit AttribValue(const AutorefObject& value);
  // Array values.
  explicit AttribValue(std::vector<int32_t> items);
  explicit AttribValue(std::vector<float> items);
  explicit AttribValue(std::vector<std::string> items);
  explicit AttribValue(std::vector<std::u16string> items);
  explicit AttribValue(std::vector<AttribVec2> items);
  explicit AttribValue(std::vector<AttribVec3> items);
  explicit AttribValue(std::vector<AttribVec4> items);
  explicit AttribValue(std::vector<AttribMat22> items);
  explicit AttribValue(std::vector<AttribMat33> items);
  explicit AttribValue(std::vector<AttribMat44> items);
  explicit AttribValue(std::vector<AutorefObject> items);

  AttribValue(const AttribValue& other);  // each object reference adds a reference
  AttribValue(AttribValue&& other) noexcept;
  AttribValue& operator=(AttribValue other) noexcept;
  ~AttribValue();
  void swap(AttribValue& other) noexcept;

  uint32_t type() const { return code_; }
  // When the code differs: frees the data and creates the new code's default
  // (one default element for a scalar, an empty array for an array).
  void setType(uint32_t code);
  // Frees the data (object references are released) and becomes code 0.
  void clear();
  // Number of elements: 1 for a scalar, the length of an array, 0 otherwise.
  size_t size() const;

  // The address that goes on the argument stack: the single element of a
  // scalar, the element vector of an array; null for codes without data.
  void* argumentPointer();

  // The scalar element (T = element type) or the element vector
  // (T = std::vector<element>); null when the code is not T's.
  template <class T>
  T* get() {
    if (code_ != AttribCodeOf<T>::code) return nullptr;
    if constexpr (IsAttribArray(AttribCodeOf<T>::code)) {
      return &std::get<T>(data_);
    } else {
      return &std::get<std::vector<T>>(data_).front();
    }
  }
  template <class T>
  const T* get() const {
    return const_cast<AttribValue*>(this)->get<T>();
  }

  // False when the codes differ or lie outside 2 to 23. Floats compare
  // exactly (NaN equals nothing), texts by content, objects by identity.
  friend bool operator==(const AttribValue& a, const AttribValue& b);
  friend bool operator!=(const AttribValue& a, const AttribValue& b) { return !(a == b); }

 private:
  using Data =
      std::variant<std::monostate, std::vector<int32_t>, std::vector<float>,
                   std::vector<std::string>, std::vector<std::u16string>, std::vector<AttribVec2>,
                   std::vector<AttribVec3>, std::vector<AttribVec4>, std::vector<AttribMat22>,
                   std::vector<AttribMat33>, std::vector<AttribMat44>, std::vector<AutorefObject>>;
  template <size_t Index>
  void emplaceDefault(bool scalar);
  template <class E>
  void assign(const E& value);
  template <class E>
  void assignArray(std::vector<E>&& items);

  uint32_t code_ = ATTRIB_NONE;
  Data data_;
};

}  // namespace orvix::kernel
