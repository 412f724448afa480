/*
** The text of a number, exactly as LUA_NUMBER_FMT ("%.14g") writes it.
**
** A number that becomes a string (a concatenation, a string key, tostring)
** is most often a small integer, and the general formatter spends about two
** thousand instructions on each. An integer of at most 14 digits is written
** by "%.14g" in full, without exponent or point, so its digits are written
** here directly; every other number (fractions, large ones, -0, inf, nan)
** goes through the formatter.
*/
#ifndef number_text_h
#define number_text_h

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string_view>

#include "luaconf.h"

static_assert(std::string_view(LUA_NUMBER_FMT) == "%.14g",
              "the integer path writes what \"%.14g\" writes");

/* integers below this in magnitude have at most 14 digits */
#define LUAR_FULLDIGITSLIMIT 1e14

/* Writes the digits of v (below LUAR_FULLDIGITSLIMIT in magnitude) into s;
** returns their number. */
static inline size_t luaR_integertext(char* s, long long v) {
  char digits[16];
  size_t n = 0;
  unsigned long long magnitude = (v < 0) ? 0ull - (unsigned long long)v : (unsigned long long)v;
  do {
    digits[n++] = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t len = 0;
  if (v < 0) s[len++] = '-';
  while (n > 0) s[len++] = digits[--n];
  s[len] = '\0';
  return len;
}

/* Writes the text of n into s, of size bytes (LUAI_MAXNUMBER2STR or more),
** and returns its length. */
static inline size_t luaR_numbertext(char* s, size_t size, lua_Number n) {
  /* the range test comes first: it fails for nan, and the conversion to an
  ** integer is defined only inside it */
  if (n > -LUAR_FULLDIGITSLIMIT && n < LUAR_FULLDIGITSLIMIT && n == (lua_Number)(long long)n &&
      !(n == 0 && signbit(n)))
    return luaR_integertext(s, (long long)n);
  if (snprintf(s, size, LUA_NUMBER_FMT, n) < 0) s[0] = '\0';
  return strlen(s);
}

#endif
