#include "orvix/kernel/attrib_value.h"

namespace orvix::kernel {

// Index is the variant position of the element vector: the scalar code - 1.
template <size_t Index>
void AttribValue::emplaceDefault(bool scalar) {
  auto& items = data_.template emplace<Index>();
  if (scalar) items.emplace_back();
}

const char* AttribTypeName(uint32_t code) {
  static const char* const names[ATTRIB_OBJECT + 1] = {
      "",     "",     "int",   "float", "string", "wstring", "vec2",
      "vec3", "vec4", "mat22", "mat33", "mat44",  "object"};
  if (!IsAttribScalar(AttribScalarCode(code))) return "";
  return names[AttribScalarCode(code)];
}

void AttribValue::setType(uint32_t code) {
  if (code == code_) return;
  code_ = code;
  data_ = std::monostate{};
  uint32_t scalar = AttribScalarCode(code);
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
          if (IsAttribArray(code_)) return &items;
          return items.empty() ? nullptr : &items.front();
        }
      },
      data_);
}

bool operator==(const AttribValue& a, const AttribValue& b) {
  if (a.code_ != b.code_) return false;
  if (!IsAttribScalar(AttribScalarCode(a.code_))) return false;
  return a.data_ == b.data_;
}

}  // namespace orvix::kernel
