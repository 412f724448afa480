#include "log_format.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace orvix::kernel {
namespace {

// One format run through the own formatter and through vsnprintf, each into
// a buffer of the given capacity that starts filled with a marker byte, so
// that the comparison also covers the bytes neither should touch.
struct Outcome {
  bool handled = false;
  std::string text;
  int length = 0;
  std::string expected;
  int expectedLength = 0;
};

constexpr size_t kGuard = 8;

// whole: the formatter as the logger calls it (its own part or vsnprintf);
// otherwise its own part alone.
Outcome compare(bool whole, size_t capacity, const char* format, va_list args) {
  Outcome outcome;
  std::vector<char> own(capacity + kGuard, '\x5a');
  std::vector<char> reference(capacity + kGuard, '\x5a');
  va_list copy;
  va_copy(copy, args);
  if (whole) {
    outcome.handled = true;
    outcome.length = FormatLogText(capacity != 0 ? own.data() : nullptr, capacity, format, args);
  } else {
    outcome.handled = TryFormatLogText(capacity != 0 ? own.data() : nullptr, capacity, format, args,
                                       outcome.length);
  }
  outcome.expectedLength =
      std::vsnprintf(capacity != 0 ? reference.data() : nullptr, capacity, format, copy);
  va_end(copy);
  outcome.text.assign(own.begin(), own.end());
  outcome.expected.assign(reference.begin(), reference.end());
  return outcome;
}

template <bool kWhole>
Outcome formatted(size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Outcome outcome = compare(kWhole, capacity, format, args);
  va_end(args);
  return outcome;
}

// The own part alone, and the whole formatter.
constexpr auto run = &formatted<false>;
constexpr auto runWhole = &formatted<true>;

struct Case {
  const char* name;
  Outcome outcome;
};

void expectSameAsVsnprintf(const Case& c, bool handled) {
  EXPECT_EQ(c.outcome.handled, handled) << c.name;
  if (!c.outcome.handled) return;
  EXPECT_EQ(c.outcome.text, c.outcome.expected) << c.name;
  EXPECT_EQ(c.outcome.length, c.outcome.expectedLength) << c.name;
}

int kAnything;

TEST(LogFormat, HandledConversionsGiveVsnprintfsBytes) {
  const Case cases[] = {
      {"log line", run(64, "[Test::line] value %d of %s\r\n", 42, "run")},
      {"no conversion", run(32, "plain text\r\n")},
      {"percent", run(32, "100%% done %d%%", 5)},
      {"negative", run(32, "%d %i", -17, INT32_MIN)},
      {"unsigned", run(32, "%u %u", 0u, UINT32_MAX)},
      {"hex",
       run(48, "%x %X %08X %8X %#x %#X %#08x", 0xbeefu, 0xbeefu, 0x1a2bu, 0xffu, 255u, 0u, 1u)},
      {"signs on unsigned", run(32, "[%+u] [% x] [%+X]", 5u, 5u, 5u)},
      {"flags", run(96, "[%+d] [% d] [%+ d] [%-6d] [%06d] [%-06d] [%+06d] [% 05d]", 3, 3, 3, -3, -3,
                    7, 7, -7)},
      {"precision", run(96, "[%.3d] [%.0d] [%5.0d] [%+.0d] [%.5x] [%#.5x] [%08.3d] [%-8.3u]", 7, 0,
                        0, 0, 0xabu, 0xabu, -12, 5u)},
      {"zero with alternate hex", run(32, "[%#x] [%#.0x] [%#5x]", 0u, 0u, 0u)},
      {"star fields", run(96, "[%*d] [%-*d] [%*d] [%.*d] [%.*d] [%*.*x]", 6, 42, 6, 42, -6, 42, 4,
                          7, -1, 7, 8, 3, 0x1fu)},
      {"char lengths",
       run(64, "%hhd %hhu %hd %hu %hhx", 300, 300, 70000, 70000, static_cast<int>(-1))},
      {"long lengths", run(160, "%ld %lu %lld %llu %lx %llX %jd %ju %zd %zu %td %tx", INT64_MIN,
                           UINT64_MAX, INT64_MIN + 1, UINT64_MAX - 1, 0xdeadbeefcafeul,
                           0xfeedfaceull, INTMAX_MAX, UINTMAX_MAX, static_cast<ssize_t>(-5),
                           SIZE_MAX, static_cast<ptrdiff_t>(-9), static_cast<ptrdiff_t>(-9))},
      {"digit counts", run(256, "%llu %llu %llu %llu %llu %llu %llu %llu", 9ull, 10ull, 99ull,
                           100ull, 999999999ull, 1000000000ull, 4294967295ull, 4294967296ull)},
      {"power edges", run(256, "%llu %llu %llu %llu", 9999999999999999999ull,
                          10000000000000000000ull, 999999999999999999ull, 1000000000000000000ull)},
      {"characters", run(32, "[%c] [%3c] [%-3c] [%c]", 'a', 'b', 'c', 0xe9)},
      {"strings", run(96, "[%s] [%8s] [%-8s] [%.2s] [%8.2s] [%-8.9s] [%.0s] [%s]", "abc", "abc",
                      "abc", "abc", "abc", "abc", "abc", "")},
      {"string precision past a short text", run(32, "[%.10s]", "ab")},
      {"percent inside an argument", run(64, "%s %d\r\n", "100% of %d and %s", 1)},
      {"pointer", run(64, "[%p] [%20p] [%-20p]", static_cast<void*>(&kAnything),
                      static_cast<void*>(&kAnything), static_cast<void*>(&kAnything))},
      {"cut inside a number", run(6, "ab%08X", 0x1234u)},
      {"cut inside padding", run(5, "%10d", 5)},
      {"cut inside a string", run(4, "%s!", "abcdef")},
      {"one byte", run(1, "%d", 123)},
      {"no room at all", run(0, "%s %d", "text", 123)},
      {"wide fields at the limit", run(5000, "%4096d|%-4096s|%.4096d", 1, "x", 2)},
  };
  for (const Case& c : cases) expectSameAsVsnprintf(c, true);
}

// The logger's most frequent forms, written out: they must not depend on
// the C library agreeing with itself.
TEST(LogFormat, CommonFormsHaveTheirKnownText) {
  char text[64];
  int length = 0;
  auto format = [&](const char* f, ...) {
    va_list args;
    va_start(args, f);
    const bool handled = TryFormatLogText(text, sizeof text, f, args, length);
    va_end(args);
    return handled;
  };
  ASSERT_TRUE(format("[CGame::on] id %08X from %s (%u, %zu)\r\n", 0xbeefu, "npc", 7u, size_t{9}));
  EXPECT_STREQ(text, "[CGame::on] id 0000BEEF from npc (7, 9)\r\n");
  EXPECT_EQ(length, 41);
  ASSERT_TRUE(format("%d|%x|%llu|%lld", -2147483647 - 1, 0xffffffffu, 18446744073709551615ull,
                     -9223372036854775807ll - 1));
  EXPECT_STREQ(text, "-2147483648|ffffffff|18446744073709551615|-9223372036854775808");
}

TEST(LogFormat, OtherFormatsGoToVsnprintf) {
  const Case cases[] = {
      {"float", run(32, "%f", 1.5)},
      {"float precision", run(32, "%.2f", 2.675)},
      {"exponent", run(32, "%e %g", 1e10, 0.1)},
      {"positional", run(32, "%2$d %1$d", 1, 2)},
      {"positional width", run(32, "%1$*2$d", 1, 5)},
      {"wide string", run(32, "%ls", L"wide")},
      {"wide character", run(32, "%lc", static_cast<wint_t>(L'w'))},
      {"null string", run(32, "[%s] [%.3s]", static_cast<const char*>(nullptr),
                          static_cast<const char*>(nullptr))},
      {"null pointer", run(32, "[%p]", static_cast<void*>(nullptr))},
      {"octal", run(32, "%o", 8u)},
      {"sign on a string", run(32, "%+s", "x")},
      {"zero on a string", run(32, "%05s", "x")},
      {"alternate decimal", run(32, "%#d", 5)},
      {"grouping", run(32, "%'d", 1234567)},
      {"width past the limit", run(32, "%4097d", 1)},
      {"star width past the limit", run(32, "%*d", 5000, 1)},
      {"long double", run(32, "%Lf", 1.0L)},
      {"format ends in a conversion", run(32, "abc%")},
      {"flag on a percent", run(32, "%5%")},
  };
  for (const Case& c : cases) expectSameAsVsnprintf(c, false);
  // A width of INT_MIN has no positive counterpart.
  char text[16];
  int length = 0;
  EXPECT_FALSE([&](const char* f, ...) {
    va_list args;
    va_start(args, f);
    const bool handled = TryFormatLogText(text, sizeof text, f, args, length);
    va_end(args);
    return handled;
  }("%*d", INT32_MIN, 1));

  // The whole formatter, as the logger calls it, on formats it hands on.
  const Case whole[] = {
      {"float", runWhole(32, "%s=%.2f\r\n", "ratio", 1.125)},
      {"null string", runWhole(32, "[%s]", static_cast<const char*>(nullptr))},
      {"positional", runWhole(32, "%2$s %1$d", 1, "two")},
      {"cut float", runWhole(4, "%f", 3.25)},
  };
  for (const Case& c : whole) {
    EXPECT_EQ(c.outcome.text, c.outcome.expected) << c.name;
    EXPECT_EQ(c.outcome.length, c.outcome.expectedLength) << c.name;
  }
}

}  // namespace
}  // namespace orvix::kernel
