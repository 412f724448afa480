#include "orvix/kernel/attrib_text.h"

#include <tinyxml.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <type_traits>

#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::kernel {
namespace {

// Object references nest objects inside objects; a document deeper than
// this is refused instead of running the stack out.
constexpr int kMaxObjectDepth = 64;
thread_local int t_objectDepth = 0;

const char kHexDigits[] = "0123456789abcdef";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is not a digit of these forms
}

// Calls f with a std::type_identity of the element type of a scalar code
// 2 to 11; false for other codes.
template <class F>
bool withElementType(uint32_t scalarCode, F&& f) {
  switch (scalarCode) {
    case ATTRIB_INT: f(std::type_identity<int32_t>{}); return true;
    case ATTRIB_FLOAT: f(std::type_identity<float>{}); return true;
    case ATTRIB_STRING: f(std::type_identity<std::string>{}); return true;
    case ATTRIB_WSTRING: f(std::type_identity<std::u16string>{}); return true;
    case ATTRIB_VEC2: f(std::type_identity<AttribVec2>{}); return true;
    case ATTRIB_VEC3: f(std::type_identity<AttribVec3>{}); return true;
    case ATTRIB_VEC4: f(std::type_identity<AttribVec4>{}); return true;
    case ATTRIB_MAT22: f(std::type_identity<AttribMat22>{}); return true;
    case ATTRIB_MAT33: f(std::type_identity<AttribMat33>{}); return true;
    case ATTRIB_MAT44: f(std::type_identity<AttribMat44>{}); return true;
    default: return false;
  }
}

// ---- writing ----

// "%f" without the locale: a decimal comma of the user's locale would make
// the text unreadable.
void appendFloat(std::string& out, float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  out.append(buffer, result.ptr);
}

void appendFloats(std::string& out, const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    appendFloat(out, values[i]);
  }
}

std::string toText(int32_t value) { return std::to_string(value); }
std::string toText(float value) {
  std::string out;
  appendFloat(out, value);
  return out;
}
std::string toText(const std::string& value) { return value; }
std::string toText(const std::u16string& value) { return EncodeWideAttribText(value); }
template <int N>
std::string toText(const AttribVec<N>& value) {
  std::string out;
  appendFloats(out, value.v, N);
  return out;
}
template <int N>
std::string toText(const AttribMat<N>& value) {
  std::string out;
  appendFloats(out, value.m, N * N);
  return out;
}
// The transposed matrix as 16 little-endian floats, two digits per byte.
std::string toText(const AttribMat44& value) {
  std::string out;
  out.reserve(128);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      uint32_t bits = std::bit_cast<uint32_t>(value.m[column * 4 + row]);
      for (int byte = 0; byte < 4; ++byte, bits >>= 8) {
        out += kHexDigits[(bits >> 4) & 0xF];
        out += kHexDigits[bits & 0xF];
      }
    }
  }
  return out;
}

// ---- reading ----

const char* skipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  return p;
}

// A decimal number from the leading characters: blanks, a sign, digits.
// Text that is no number gives 0; values beyond 32 bits are clamped.
int32_t parseInt(const char* text) {
  const char* p = skipBlanks(text);
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > (int64_t{1} << 31)) value = int64_t{1} << 31;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

// What the leading characters of a number text hold.
enum class NumberText {
  Number,   // a finite float, now in the value
  Absent,   // no number at all
  Refused,  // a number no float holds: NaN, an infinity or beyond the range
};

// One float from the leading characters. It is read as a double first, so
// that a number beyond the float range ("1e999", "1e40") is told from one
// inside it; a number no double holds either way is refused too.
NumberText parseFloat(const char*& p, float& value) {
  p = skipBlanks(p);
  const char* start = (*p == '+') ? p + 1 : p;
  const char* end = start + std::strlen(start);
  double number = 0.0;
  auto result = std::from_chars(start, end, number, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return NumberText::Absent;
  p = result.ptr;
  if (result.ec == std::errc::result_out_of_range || !AllFiniteFloats({number}))
    return NumberText::Refused;
  value = static_cast<float>(number);
  return NumberText::Number;
}

// Up to count numbers separated by commas (blanks allowed around them), as
// far as they go; the rest of values keeps its defaults. False when one of
// them is refused: the whole text is then unreadable.
bool parseFloats(const char* text, float* values, int count) {
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    float value;
    const NumberText read = parseFloat(p, value);
    if (read == NumberText::Refused) return false;
    if (read == NumberText::Absent) return true;
    values[i] = value;
    p = skipBlanks(p);
    if (*p != ',') return true;
    ++p;
  }
  return true;
}

bool fromText(const char* text, int32_t& value) {
  value = parseInt(text);
  return true;
}
// Text that is no number gives 0, as the older reader did.
bool fromText(const char* text, float& value) {
  const char* p = text;
  const NumberText read = parseFloat(p, value);
  if (read == NumberText::Absent) value = 0.0f;
  return read != NumberText::Refused;
}
bool fromText(const char* text, std::string& value) {
  value = text;
  return true;
}
bool fromText(const char* text, std::u16string& value) { return DecodeWideAttribText(text, value); }
template <int N>
bool fromText(const char* text, AttribVec<N>& value) {
  value = AttribVec<N>{};
  return parseFloats(text, value.v, N);
}
template <int N>
bool fromText(const char* text, AttribMat<N>& value) {
  value = AttribMat<N>{};
  return parseFloats(text, value.m, N * N);
}
bool fromText(const char* text, AttribMat44& value) {
  if (std::strlen(text) != 128) return false;
  float transposed[16];
  for (int i = 0; i < 16; ++i) {
    uint32_t bits = 0;
    for (int byte = 0; byte < 4; ++byte) {
      int high = hexValue(text[i * 8 + byte * 2]);
      int low = hexValue(text[i * 8 + byte * 2 + 1]);
      if (high < 0 || low < 0) return false;
      bits |= static_cast<uint32_t>(high * 16 + low) << (8 * byte);
    }
    transposed[i] = std::bit_cast<float>(bits);
    // The bits may spell a NaN or an infinity: refused as a number text
    // would be.
    if (!AllFiniteFloats({transposed[i]})) return false;
  }
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      value.m[column * 4 + row] = transposed[row * 4 + column];
  return true;
}

void logBadText(const char* name) {
  LogError("[q5Object::loadAttribute] the text of attribute \"%s\" cannot be read.\r\n", name);
}

// A new object of the child's "class", loaded from the child. Null when the
// child names no class or the class cannot be created.
AutorefObject loadChildObject(const TiXmlElement& child, const char* name, bool& wellFormed) {
  const char* className = child.Attribute("class");
  if (className == nullptr) return {};
  if (t_objectDepth >= kMaxObjectDepth) {
    LogError("[q5Object::loadAttribute] objects of attribute \"%s\" nest deeper than %d.\r\n", name,
             kMaxObjectDepth);
    wellFormed = false;
    return {};
  }
  AutorefObject object = q5Kernel_CreateObject(className);
  if (!object) {
    LogError("[q5Object::loadAttribute] class \"%s\" of attribute \"%s\" cannot be created.\r\n",
             className, name);
    wellFormed = false;
    return {};
  }
  ++t_objectDepth;
  if (!object->loadAttribute(const_cast<TiXmlElement*>(&child))) wellFormed = false;
  --t_objectDepth;
  return object;
}

void writeObject(TiXmlElement& element, const char* name, q5Object* object) {
  if (object == nullptr) return;
  auto* child = new TiXmlElement(name);
  if (object->saveAttribute(child))
    element.LinkEndChild(child);
  else
    delete child;
}

template <class E>
AttribReadResult readArray(const TiXmlElement& element, const char* name, uint32_t scalarCode,
                           std::vector<E>& items) {
  const TiXmlElement* child = element.FirstChildElement(name);
  if (child == nullptr) return AttribReadResult::Absent;
  std::vector<E> loaded;
  for (; child != nullptr; child = child->NextSiblingElement(name)) {
    const char* text = child->Attribute("value");
    if (text == nullptr) {
      if (scalarCode == ATTRIB_INT || scalarCode == ATTRIB_FLOAT) loaded.emplace_back();
      continue;
    }
    E item{};
    if (!fromText(text, item)) {
      logBadText(name);
      return AttribReadResult::Malformed;
    }
    loaded.push_back(std::move(item));
  }
  items = std::move(loaded);
  return AttribReadResult::Loaded;
}

}  // namespace

std::string EncodeWideAttribText(const std::u16string& text) {
  bool narrow = true;
  for (char16_t unit : text) narrow = narrow && unit <= 0xFF;
  std::string out;
  if (narrow) {
    out.reserve(text.size() * 2);
    for (char16_t unit : text) {
      out += kHexDigits[(unit >> 4) & 0xF];
      out += kHexDigits[unit & 0xF];
    }
    return out;
  }
  out.reserve(1 + text.size() * 4);
  out += '#';
  for (char16_t unit : text)
    for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(unit >> shift) & 0xF];
  return out;
}

bool DecodeWideAttribText(const char* encoded, std::u16string& text) {
  if (encoded == nullptr) return false;
  bool wide = encoded[0] == '#';
  const char* digits = wide ? encoded + 1 : encoded;
  const size_t perUnit = wide ? 4 : 2;
  const size_t length = std::strlen(digits);
  if (wide && length % perUnit != 0) return false;
  std::u16string decoded;
  decoded.reserve(length / perUnit + 1);
  // The older writer used "%02x", a minimum width: units above 0xFF took
  // three or four digits, so its texts may end in a lone digit. They are
  // read as that writer's reader read them, pair by pair, the lone digit
  // giving a unit of its own.
  for (size_t i = 0; i < length; i += perUnit) {
    unsigned unit = 0;
    for (size_t k = i; k < i + perUnit && k < length; ++k) {
      int digit = hexValue(digits[k]);
      if (digit < 0) return false;
      unit = unit * 16 + static_cast<unsigned>(digit);
    }
    decoded += static_cast<char16_t>(unit);
  }
  text = std::move(decoded);
  return true;
}

std::string AttribScalarToText(const AttribValue& value) {
  std::string text;
  if (!IsAttribScalar(value.type())) return text;
  withElementType(value.type(), [&](auto type) {
    using E = typename decltype(type)::type;
    text = toText(*value.get<E>());
  });
  return text;
}

bool AttribScalarFromText(const char* text, AttribValue& value) {
  if (text == nullptr || !IsAttribScalar(value.type())) return false;
  bool ok = false;
  withElementType(value.type(), [&](auto type) {
    using E = typename decltype(type)::type;
    E item{};
    ok = fromText(text, item);
    if (ok) *value.get<E>() = std::move(item);
  });
  return ok;
}

void WriteAttribXml(TiXmlElement& element, const char* name, const AttribValue& value) {
  uint32_t code = value.type();
  if (code == ATTRIB_OBJECT) {
    writeObject(element, name, value.get<AutorefObject>()->get());
  } else if (code == ATTRIB_OBJECT_ARRAY) {
    for (const AutorefObject& item : *value.get<std::vector<AutorefObject>>())
      writeObject(element, name, item.get());
  } else if (IsAttribScalar(code)) {
    element.SetAttribute(name, AttribScalarToText(value).c_str());
  } else if (IsAttribArray(code)) {
    withElementType(AttribScalarCode(code), [&](auto type) {
      using E = typename decltype(type)::type;
      for (const E& item : *value.get<std::vector<E>>()) {
        auto* child = new TiXmlElement(name);
        child->SetAttribute("value", toText(item).c_str());
        element.LinkEndChild(child);
      }
    });
  }
}

AttribReadResult ReadAttribXml(const TiXmlElement& element, const char* name, AttribValue& value) {
  uint32_t code = value.type();
  bool wellFormed = true;
  if (code == ATTRIB_OBJECT) {
    const TiXmlElement* child = element.FirstChildElement(name);
    if (child == nullptr) return AttribReadResult::Absent;
    AutorefObject object = loadChildObject(*child, name, wellFormed);
    if (!object) return wellFormed ? AttribReadResult::Absent : AttribReadResult::Malformed;
    *value.get<AutorefObject>() = object;
    return wellFormed ? AttribReadResult::Loaded : AttribReadResult::LoadedWithErrors;
  }
  if (code == ATTRIB_OBJECT_ARRAY) {
    const TiXmlElement* child = element.FirstChildElement(name);
    if (child == nullptr) return AttribReadResult::Absent;
    std::vector<AutorefObject> loaded;
    for (; child != nullptr; child = child->NextSiblingElement(name)) {
      AutorefObject object = loadChildObject(*child, name, wellFormed);
      if (object) loaded.push_back(std::move(object));
    }
    *value.get<std::vector<AutorefObject>>() = std::move(loaded);
    return wellFormed ? AttribReadResult::Loaded : AttribReadResult::LoadedWithErrors;
  }
  if (IsAttribScalar(code)) {
    const char* text = element.Attribute(name);
    if (text == nullptr) return AttribReadResult::Absent;
    if (AttribScalarFromText(text, value)) return AttribReadResult::Loaded;
    logBadText(name);
    return AttribReadResult::Malformed;
  }
  AttribReadResult result = AttribReadResult::Absent;
  withElementType(AttribScalarCode(code), [&](auto type) {
    using E = typename decltype(type)::type;
    result = readArray(element, name, AttribScalarCode(code), *value.get<std::vector<E>>());
  });
  return result;
}

}  // namespace orvix::kernel
