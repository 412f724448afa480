#pragma once
// The process's locale. The engine never changes the global locale except
// through initialiseProcessLocale: numbers must parse and print with "." as
// the decimal point wherever the program runs (configuration files, scripts,
// log lines), and the user's code set is read without switching to it.

#include <string>

namespace platform {

// Sets LC_NUMERIC to "C" for the whole process. The client calls it first
// thing at start-up, before any thread starts (setlocale is not thread-safe).
// False when the C library refuses, which does not happen on a sane system.
bool initialiseProcessLocale();

// The code page of the user's locale (from LANG, LC_ALL, LC_CTYPE), read
// through a private locale object: 65001 for UTF-8, 936 for GBK, GB2312 and
// GB18030, 950 for BIG5, other code sets by name, 936 when unknown.
int systemCodePage();

// The name of the user's locale as the environment gives it: the first
// non-empty of LC_ALL, LC_CTYPE and LANG, or "C" when none is set.
std::string userLocaleName();

// The same for a named locale ("" means the user's); 936 when the locale
// does not exist or its code set is unknown.
int codePageOfLocale(const char* localeName);

// The code page of a code-set name as nl_langinfo(CODESET) reports it
// ("UTF-8", "GBK", "CP1251", ...); 936 when unknown or null.
int codePageOfCodeset(const char* codeset);

}  // namespace platform
