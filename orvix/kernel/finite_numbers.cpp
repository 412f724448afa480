#include "orvix/kernel/finite_numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "orvix/kernel/logger.h"

namespace orvix::kernel {

namespace {

bool finiteFloat(double value) {
  return std::isfinite(value) && std::fabs(value) <= static_cast<double>(FLT_MAX);
}

std::string listed(std::initializer_list<double> values) {
  std::string out;
  for (double value : values) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%g", out.empty() ? "" : " ", value);
    out += text;
  }
  return out;
}

}  // namespace

bool AllFiniteFloats(std::initializer_list<double> values) {
  for (double value : values)
    if (!finiteFloat(value)) return false;
  return true;
}

bool RefuseNonFinite(const char* where, std::initializer_list<double> values) {
  if (AllFiniteFloats(values)) return false;
  LogError("[%s] refused (%s): not every value is a finite number; the old value stays.\r\n",
           where != nullptr ? where : "?", listed(values).c_str());
  return true;
}

}  // namespace orvix::kernel
