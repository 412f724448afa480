/*
 * Maps the character set of a locale to a Windows code page number and keeps the process's number
 * formatting fixed. A locale name is opened as a temporary locale object, and its code set name is
 * looked up first in a table and then as a prefix followed by a number. Null names, locales that
 * cannot be opened and unknown code sets all end in the same default, so callers cannot tell a
 * fallback from a real match. Only the numeric category of the process locale is ever changed.
 */
#include "platform/locale.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {
namespace {

constexpr int kDefaultCodePage = 936;

struct CodesetEntry {
  const char* codeset;
  int codePage;
};

// Code sets whose name does not carry the number, with the Windows code page
// that holds the same characters.
constexpr CodesetEntry kCodesets[] = {
    {"UTF-8", 65001},     {"UTF8", 65001},      {"GBK", 936},          {"GB2312", 936},
    {"GB18030", 936},     {"EUC-CN", 936},      {"BIG5", 950},         {"BIG5-HKSCS", 950},
    {"EUC-KR", 949},      {"UHC", 949},         {"SHIFT_JIS", 932},    {"SJIS", 932},
    {"TIS-620", 874},     {"ISO-8859-1", 1252}, {"ISO-8859-15", 1252}, {"ISO-8859-2", 1250},
    {"ISO-8859-5", 1251}, {"KOI8-R", 1251},     {"ISO-8859-7", 1253},  {"ISO-8859-9", 1254},
    {"ISO-8859-8", 1255}, {"ISO-8859-6", 1256}, {"ISO-8859-13", 1257},
};

// The number after a prefix such as "CP" or "WINDOWS-"; 0 when the rest is
// not all digits.
int numberAfterPrefix(const char* codeset, const char* prefix) {
  const size_t prefixLength = std::strlen(prefix);
  if (strncasecmp(codeset, prefix, prefixLength) != 0) return 0;
  const char* digits = codeset + prefixLength;
  // At most five digits pass, which keeps the atoi result within 99999 and so free of overflow.
  if (*digits == '\0' || std::strlen(digits) > 5) return 0;
  for (const char* c = digits; *c != '\0'; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c))) return 0;
  return std::atoi(digits);
}

}  // namespace

bool initialiseProcessLocale() { return setlocale(LC_NUMERIC, "C") != nullptr; }

int codePageOfCodeset(const char* codeset) {
  if (codeset == nullptr) return kDefaultCodePage;
  for (const CodesetEntry& entry : kCodesets)
    if (strcasecmp(codeset, entry.codeset) == 0) return entry.codePage;
  // Reached only when the table has no match. "windows-1251" gives 1251, as case is ignored; "CP0"
  // gives 0, which counts as no match.
  for (const char* prefix : {"CP", "WINDOWS-"}) {
    const int number = numberAfterPrefix(codeset, prefix);
    if (number > 0) return number;
  }
  return kDefaultCodePage;
}

int codePageOfLocale(const char* localeName) {
  if (localeName == nullptr) return kDefaultCodePage;
  locale_t locale = newlocale(LC_CTYPE_MASK, localeName, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return kDefaultCodePage;
  // The code set string belongs to the locale object, so it must be translated before freelocale.
  const int codePage = codePageOfCodeset(nl_langinfo_l(CODESET, locale));
  freelocale(locale);
  return codePage;
}

int systemCodePage() { return codePageOfLocale(""); }

std::string userLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (value != nullptr && value[0] != '\0') return value;
  }
  return "C";
}

}  // namespace platform
