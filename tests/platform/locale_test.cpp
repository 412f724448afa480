/*
 * Checks how codeset names, locale names and the environment turn into code page numbers, with 936
 * as the answer when nothing better is known. It also checks that numbers keep a decimal point and
 * which variable names the user's locale. Environment and locale belong to the whole process, so
 * the tests that change variables put them back afterwards.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace platform;

TEST(Locale, CodesetNamesMapToCodePages) {
  const struct {
    const char* codeset;
    int codePage;
  } cases[] = {
      {"UTF-8", 65001},
      {"utf8", 65001},
      {"GBK", 936},
      {"GB2312", 936},
      {"GB18030", 936},
      {"BIG5", 950},
      {"BIG5-HKSCS", 950},
      {"EUC-KR", 949},
      {"SHIFT_JIS", 932},
      {"CP1251", 1251},
      {"WINDOWS-1252", 1252},
      {"ISO-8859-1", 1252},
      {"ISO-8859-2", 1250},
      {"cp874", 874},
      // unknown or malformed: the default
      {"ANSI_X3.4-1968", 936},
      {"CP", 936},
      {"CP12x", 936},
      {"", 936},
      {nullptr, 936},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codePageOfCodeset(c.codeset), c.codePage) << (c.codeset ? c.codeset : "(null)");
}

TEST(Locale, NamedLocalesAreReadWithoutSwitching) {
  // A null name only queries the locale. The answer is copied because a later setlocale call may
  // overwrite the returned text.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  EXPECT_EQ(codePageOfLocale("C.UTF-8"), 65001);
  EXPECT_EQ(codePageOfLocale("C"), 936);
  EXPECT_EQ(codePageOfLocale("xx_NO.SUCH-LOCALE"), 936);
  EXPECT_EQ(codePageOfLocale(nullptr), 936);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST(Locale, SystemCodePageFollowsTheEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // the pointer only tells whether the variable was set.
  const std::string savedValue = saved ? saved : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(systemCodePage(), 65001);
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(systemCodePage(), 936);
  if (saved)
    setenv("LC_ALL", savedValue.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST(Locale, NumbersUseThePointAfterInitialisation) {
  ASSERT_TRUE(initialiseProcessLocale());
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char text[32];
  // In a locale with a decimal comma this would print 1,500000, and strtod would stop at the point
  // and give 2.
  std::snprintf(text, sizeof text, "%f", 1.5);
  EXPECT_STREQ(text, "1.500000");
  EXPECT_DOUBLE_EQ(std::strtod("2.25", nullptr), 2.25);
}

TEST(Locale, UserLocaleNameTakesTheFirstSetVariable) {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::string saved[3];
  // Kept apart from the values, since an unset variable and an empty one both save as an empty
  // string but must be restored differently.
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    saved[i] = value ? value : "";
  }
  const struct {
    const char* all;
    const char* ctype;
    const char* lang;
    const char* name;
  } cases[] = {
      {"zh_CN.GBK", "en_US.UTF-8", "de_DE", "zh_CN.GBK"},
      {"", "en_US.UTF-8", "de_DE", "en_US.UTF-8"},  // empty counts as unset
      {nullptr, nullptr, "de_DE.ISO-8859-1", "de_DE.ISO-8859-1"},
      {nullptr, nullptr, nullptr, "C"},
  };
  for (const auto& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    // All three variables are set or unset in every case, so neither the previous case nor the
    // machine's own settings leak in.
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        setenv(names[i], values[i], 1);
      else
        unsetenv(names[i]);
    }
    EXPECT_EQ(userLocaleName(), c.name);
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i])
      setenv(names[i], saved[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

}  // namespace
