/*
 * Holds one value whose type is chosen at run time: a type code beside a variant of vectors. A
 * scalar is kept as a vector of one element, so a scalar and an array of the same element type use
 * the same variant alternative and only code_ tells them apart. The constructors set code and data
 * together, and setType builds default data for a given code. Code that changes one of the two
 * members must change the other with it.
 */
#include "orvix/kernel/attrib_value.h"

namespace orvix::kernel {

// The constructors and the copies live here, not in the header: each one
// touches the element variant, whose visiting tables cost every unit that
// includes the header most of a second to build.
template <class E>
void AttribValue::assign(const E& value) {
  code_ = AttribCodeOf<E>::code;
  data_ = std::vector<E>{value};
}

template <class E>
void AttribValue::assignArray(std::vector<E>&& items) {
  code_ = AttribCodeOf<std::vector<E>>::code;
  data_ = std::move(items);
}

AttribValue::AttribValue() = default;
AttribValue::AttribValue(int32_t value) { assign(value); }
AttribValue::AttribValue(float value) { assign(value); }
// A null text becomes an empty string, so the value is still a string scalar.
AttribValue::AttribValue(const char* text) { assign(std::string(text ? text : "")); }
AttribValue::AttribValue(const std::string& text) { assign(text); }
AttribValue::AttribValue(const std::u16string& text) { assign(text); }
AttribValue::AttribValue(const AttribVec2& value) { assign(value); }
AttribValue::AttribValue(const AttribVec3& value) { assign(value); }
AttribValue::AttribValue(const AttribVec4& value) { assign(value); }
AttribValue::AttribValue(const AttribMat22& value) { assign(value); }
AttribValue::AttribValue(const AttribMat33& value) { assign(value); }
AttribValue::AttribValue(const AttribMat44& value) { assign(value); }
AttribValue::AttribValue(const AutorefObject& value) { assign(value); }

AttribValue::AttribValue(std::vector<int32_t> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<float> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<std::string> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<std::u16string> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<AttribVec2> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<AttribVec3> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<AttribVec4> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<AttribMat22> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<AttribMat33> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<AttribMat44> items) { assignArray(std::move(items)); }
AttribValue::AttribValue(std::vector<AutorefObject> items) { assignArray(std::move(items)); }

AttribValue::AttribValue(const AttribValue& other) = default;
// The members start from their defaults, so after the swap other is as a default-constructed
// value.
AttribValue::AttribValue(AttribValue&& other) noexcept { swap(other); }
AttribValue::~AttribValue() = default;

// The parameter is taken by value: the copy is finished before the swap, so a copy that throws
// leaves this value untouched, and assigning a value to itself works.
AttribValue& AttribValue::operator=(AttribValue other) noexcept {
  swap(other);
  return *this;
}

void AttribValue::swap(AttribValue& other) noexcept {
  std::swap(code_, other.code_);
  data_.swap(other.data_);
}

// Index is the variant position of the element vector: the scalar code - 1.
template <size_t Index>
void AttribValue::emplaceDefault(bool scalar) {
  // emplace drops whatever was held and starts an empty vector. A scalar then needs its one
  // element, or argumentPointer would have nothing to point at.
  auto& items = data_.template emplace<Index>();
  if (scalar) items.emplace_back();
}

const char* AttribTypeName(uint32_t code) {
  static const char* const names[ATTRIB_OBJECT + 1] = {
      "",     "",     "int",   "float", "string", "wstring", "vec2",
      "vec3", "vec4", "mat22", "mat33", "mat44",  "object"};
  // An array code gives the name of its element type. This check must come before the table is
  // indexed, as it keeps unknown codes out of it.
  if (!IsAttribScalar(AttribScalarCode(code))) return "";
  return names[AttribScalarCode(code)];
}

void AttribValue::setType(uint32_t code) {
  // The same code keeps the present data. Any other code discards it without conversion, even from
  // an int to an int array.
  if (code == code_) return;
  code_ = code;
  data_ = std::monostate{};
  uint32_t scalar = AttribScalarCode(code);
  // A code without an element type stays in code_ with no data behind it, so size() is 0 and
  // argumentPointer() is null.
  if (!IsAttribScalar(scalar)) return;
  bool one = IsAttribScalar(code);
  switch (scalar) {
    case ATTRIB_INT: emplaceDefault<1>(one); break;
    case ATTRIB_FLOAT: emplaceDefault<2>(one); break;
    case ATTRIB_STRING: emplaceDefault<3>(one); break;
    case ATTRIB_WSTRING: emplaceDefault<4>(one); break;
    case ATTRIB_VEC2: emplaceDefault<5>(one); break;
    case ATTRIB_VEC3: emplaceDefault<6>(one); break;
    case ATTRIB_VEC4: emplaceDefault<7>(one); break;
    case ATTRIB_MAT22: emplaceDefault<8>(one); break;
    case ATTRIB_MAT33: emplaceDefault<9>(one); break;
    case ATTRIB_MAT44: emplaceDefault<10>(one); break;
    case ATTRIB_OBJECT: emplaceDefault<11>(one); break;
  }
}

void AttribValue::clear() {
  data_ = std::monostate{};
  code_ = ATTRIB_NONE;
}

// Counts elements, not components: a vec3 scalar gives 1, and an array of four vec3 gives 4.
size_t AttribValue::size() const {
  return std::visit(
      [](const auto& items) -> size_t {
        if constexpr (std::is_same_v<std::decay_t<decltype(items)>, std::monostate>)
          return 0;
        else
          return items.size();
      },
      data_);
}

void* AttribValue::argumentPointer() {
  return std::visit(
      [this](auto& items) -> void* {
        if constexpr (std::is_same_v<std::decay_t<decltype(items)>, std::monostate>) {
          return nullptr;
        } else {
          // What the pointer points at depends on the code: an int array gives the
          // std::vector<int32_t> itself, an int scalar the int32_t inside it. A later change of
          // type or clear() leaves the pointer dangling.
          if (IsAttribArray(code_)) return &items;
          return items.empty() ? nullptr : &items.front();
        }
      },
      data_);
}

bool operator==(const AttribValue& a, const AttribValue& b) {
  // The data alone cannot decide: the scalar 5 and an int array holding just 5 have equal vectors
  // but are different values.
  if (a.code_ != b.code_) return false;
  // Values without an element type are unequal to everything, their own copies included.
  if (!IsAttribScalar(AttribScalarCode(a.code_))) return false;
  return a.data_ == b.data_;
}

}  // namespace orvix::kernel
