#pragma once
// Little-endian fields at fixed offsets, loaded and stored byte by byte (no
// record is ever laid over the bytes). A record's field list is written
// once as a function of an "io" that takes (offset, field); FieldDecoder and
// FieldEncoder are the two directions of it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace cvdata {

template <class T>
T LoadLittle(const uint8_t* bytes) {
  using Unsigned = std::make_unsigned_t<T>;
  Unsigned value = 0;
  for (size_t i = 0; i < sizeof(T); ++i)
    value = static_cast<Unsigned>(value | (static_cast<Unsigned>(bytes[i]) << (8 * i)));
  return static_cast<T>(value);
}

template <class T>
void StoreLittle(uint8_t* bytes, T field) {
  const auto value = static_cast<std::make_unsigned_t<T>>(field);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

struct FieldDecoder {
  const uint8_t* bytes;
  template <class T>
  void operator()(size_t offset, T& field) const {
    field = LoadLittle<T>(bytes + offset);
  }
};

struct FieldEncoder {
  uint8_t* bytes;
  template <class T>
  void operator()(size_t offset, const T& field) const {
    StoreLittle<T>(bytes + offset, field);
  }
};

// The texts of a record, each behind its unsigned 16-bit length, read from
// data[at..size) (at advanced past them); false when one is cut.
inline bool ReadShortTexts(const uint8_t* data, size_t size, size_t& at,
                           std::initializer_list<std::string*> texts) {
  for (std::string* text : texts) {
    if (size - at < 2) return false;
    const uint16_t length = LoadLittle<uint16_t>(data + at);
    at += 2;
    if (size - at < length) return false;
    text->assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
  }
  return true;
}

// Appends the texts behind their lengths; false (nothing appended) when one
// is longer than 65,535 bytes.
inline bool AppendShortTexts(std::string& out, std::initializer_list<const std::string*> texts) {
  for (const std::string* text : texts)
    if (text->size() > UINT16_MAX) return false;
  for (const std::string* text : texts) {
    uint8_t length[2];
    StoreLittle<uint16_t>(length, static_cast<uint16_t>(text->size()));
    out.append(reinterpret_cast<const char*>(length), 2);
    out += *text;
  }
  return true;
}

}  // namespace cvdata
