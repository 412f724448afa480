#pragma once
// The checked formatter: printf-style formats that come from data files,
// applied to arguments whose kinds travel with them. A conversion prints
// only when the next argument is of its kind; everything else is written
// as it stands, so a downloaded text can never read memory that was not
// given to it.
//
// Conversions: d i u x X c (integers), s (texts), f e g (floating point)
// and %%, with the flags - + space # 0, a width and a precision of at most
// kMaxFormatField each, and the length modifiers hh h l ll, which narrow or
// widen the integer as printf's would. "%n", "*", a width or precision
// beyond the limit, an unknown letter, a missing argument or an argument
// of another kind leave the conversion's own text in the output (a
// mismatched argument is used up all the same, so the later conversions
// keep their places).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace cvdata {

inline constexpr int kMaxFormatField = 512;

struct FormatArg {
  enum class Kind : uint8_t { Signed, Unsigned, Floating, Text };

  Kind kind = Kind::Signed;
  int64_t signedValue = 0;
  uint64_t unsignedValue = 0;
  double floating = 0.0;
  const char* text = "";

  template <class T>
  requires(std::is_integral_v<T>&& std::is_signed_v<T>) FormatArg(T value)
      : kind(Kind::Signed), signedValue(value) {}
  template <class T>
  requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
      FormatArg(T value)
      : kind(Kind::Unsigned), unsignedValue(value) {}
  FormatArg(bool value) : kind(Kind::Signed), signedValue(value ? 1 : 0) {}
  template <class T>
  requires std::is_floating_point_v<T> FormatArg(T value)
      : kind(Kind::Floating), floating(static_cast<double>(value)) {}
  FormatArg(const char* value) : kind(Kind::Text), text(value != nullptr ? value : "(null)") {}
  FormatArg(char* value) : FormatArg(static_cast<const char*>(value)) {}
  FormatArg(const std::string& value) : kind(Kind::Text), text(value.c_str()) {}
};

// Formats into out (replacing it). The text is cut to at most limit bytes;
// the result is the length the whole text has, so a result above limit
// tells that it was cut.
size_t FormatChecked(std::string& out, size_t limit, const char* format,
                     std::span<const FormatArg> args);

inline size_t FormatChecked(std::string& out, size_t limit, const char* format,
                            std::initializer_list<FormatArg> args) {
  return FormatChecked(out, limit, format, std::span<const FormatArg>(args.begin(), args.size()));
}

// The whole formatted text, without a limit.
inline std::string FormatText(const char* format, std::initializer_list<FormatArg> args) {
  std::string out;
  FormatChecked(out, SIZE_MAX, format, args);
  return out;
}

}  // namespace cvdata
