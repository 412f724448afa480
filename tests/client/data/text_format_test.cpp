// The checked formatter: matching conversions print what snprintf prints,
// everything else stays as written, and the limit holds.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/data/text_format.h"

namespace cvdata {
namespace {

struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  std::string expected;
};

std::string formatted(const FormatCase& c) {
  std::string out;
  FormatChecked(out, SIZE_MAX, c.format, std::span<const FormatArg>(c.args));
  return out;
}

TEST(CheckedFormatTest, ConversionsOfEveryKind) {
  const std::vector<FormatCase> cases = {
      {"%s got %d", {"Ann", 5}, "Ann got 5"},
      {"%i|%u|%x|%X", {-7, 7u, 255, 255u}, "-7|7|ff|FF"},
      {"%c%c", {'o', 107}, "ok"},
      {"%-5d|%05d|%+d|% d", {1, 2, 3, 4}, "1    |00002|+3| 4"},
      {"%#x|%#o", {255}, "0xff|%#o"},
      {"%.3f|%e|%g", {3.14159, 1000.0, 0.5}, "3.142|1.000000e+03|0.5"},
      {"%10.2f", {2.5f}, "      2.50"},
      {"%.2s", {"abc"}, "ab"},
      {"100%%", {}, "100%"},
      {"%hhd %hd %lld", {511, 70000, int64_t{1} << 40}, "-1 4464 1099511627776"},
      {"%u", {-1}, "4294967295"},
      {"%d", {4000000000u}, "-294967296"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(formatted(c), c.expected) << c.format;
}

// Each of these would read memory or write through an argument in printf.
TEST(CheckedFormatTest, UncheckedConversionsStayLiteral) {
  const std::vector<FormatCase> cases = {
      {"%s", {5}, "%s"},               // an integer given for a text
      {"%d", {"five"}, "%d"},          // a text given for an integer
      {"%f", {5}, "%f"},               // an integer for a fraction
      {"%s and %d", {}, "%s and %d"},  // missing arguments
      {"%s %s", {"a"}, "a %s"},        // one missing
      {"%n", {5}, "%n"},               // never written through
      {"%*d", {5, 6}, "%*d"},          // width from the arguments
      {"%.*d", {5, 6}, "%.*d"},
      {"%q%y", {1}, "%q%y"},    // unknown letters
      {"%513d", {1}, "%513d"},  // width beyond the limit
      {"%.600f", {1.0}, "%.600f"},
      {"%p", {"x"}, "%p"},
      {"ends with %", {}, "ends with %"},
      {"%s then %d", {7, 8}, "%s then 8"},  // the mismatch uses its argument
  };
  for (const FormatCase& c : cases) EXPECT_EQ(formatted(c), c.expected) << c.format;
}

TEST(CheckedFormatTest, WidthsUpToTheLimitPrint) {
  std::string out;
  FormatChecked(out, SIZE_MAX, "%512d", {1});
  EXPECT_EQ(out.size(), 512u);
  FormatChecked(out, SIZE_MAX, "%.512f", {1.0});
  EXPECT_EQ(out.size(), 514u);
}

TEST(CheckedFormatTest, ResultIsCutToTheLimitAndTellsTheWholeLength) {
  std::string out;
  EXPECT_EQ(FormatChecked(out, 5, "%s-%d", {"abcdef", 12}), 9u);
  EXPECT_EQ(out, "abcde");
  EXPECT_EQ(FormatChecked(out, 0, "xyz", {}), 3u);
  EXPECT_EQ(out, "");
}

// One string formatted into line after line, as the tooltips do, and a
// string whose own text is the format or an argument (a longer text first,
// so that the room is reused and must be replaced whole).
TEST(CheckedFormatTest, TheOutputMayHoldTheFormatOrAnArgument) {
  std::string out = "a long line of earlier text, longer than any result below";
  EXPECT_EQ(FormatChecked(out, SIZE_MAX, "%d|%s", {7, "x"}), 3u);
  EXPECT_EQ(out, "7|x");
  out = "<%s:%d> and some more text to leave the string's own short room";
  FormatChecked(out, SIZE_MAX, out.c_str(), {"key", 12});
  EXPECT_EQ(out, "<key:12> and some more text to leave the string's own short room");
  out = "an argument of some length, beyond the short room";
  FormatChecked(out, SIZE_MAX, "[%s|%s]", {out, out.c_str() + 3});
  EXPECT_EQ(out,
            "[an argument of some length, beyond the short room|"
            "argument of some length, beyond the short room]");
  out = "short";
  FormatChecked(out, 4, "%s%s", {out, out});
  EXPECT_EQ(out, "shor");
}

TEST(CheckedFormatTest, AgreesWithSnprintfOnMatchingConversions) {
  char expected[256];
  std::snprintf(expected, sizeof expected, "%08.3f|%-+6d|%#X|%5.1s|%lld", -2.25, 42, 3054u, "xyz",
                LLONG_MIN);
  std::string out;
  FormatChecked(out, SIZE_MAX, "%08.3f|%-+6d|%#X|%5.1s|%lld",
                {-2.25, 42, 3054u, "xyz", static_cast<long long>(LLONG_MIN)});
  EXPECT_EQ(out, expected);
}

// The plain conversions, printed without the C library, against snprintf
// given the C type each length names.
TEST(CheckedFormatTest, PlainConversionsAgreeWithSnprintf) {
  const int64_t values[] = {
      0,     1,     -1,     INT_MIN,  INT_MAX,          127,       128,       255,     256, -129,
      65535, 65536, -32769, UINT_MAX, int64_t{1} << 40, LLONG_MIN, LLONG_MAX, 0xABCDEF};
  const char* const directives[] = {"%d", "%i",   "%hhd", "%hd", "%ld",  "%lld",
                                    "%u", "%hhu", "%hu",  "%lu", "%llu", "%x",
                                    "%X", "%hhx", "%hX",  "%lx", "%llX", "%c"};
  for (const char* directive : directives) {
    const bool wide = std::strstr(directive, "l") != nullptr;
    const bool isSigned = std::strpbrk(directive, "di") != nullptr;
    for (int64_t value : values) {
      char expected[64];
      if (wide)
        std::snprintf(expected, sizeof expected, directive, static_cast<long long>(value));
      else if (isSigned)
        std::snprintf(expected, sizeof expected, directive, static_cast<int>(value));
      else
        std::snprintf(expected, sizeof expected, directive, static_cast<unsigned>(value));
      const size_t length =
          std::strlen(directive) == 2 && directive[1] == 'c' && (value & 0xFF) == 0
              ? 1
              : std::strlen(expected);
      for (const FormatArg& arg : {FormatArg(value), FormatArg(static_cast<uint64_t>(value))}) {
        std::string out;
        FormatChecked(out, SIZE_MAX, directive, {arg});
        EXPECT_EQ(out, std::string(expected, length)) << directive << " " << value;
      }
    }
  }
  std::string out;
  FormatChecked(out, SIZE_MAX, "[%s|%s]", {"", "text"});
  EXPECT_EQ(out, "[|text]");
}

}  // namespace
}  // namespace cvdata
