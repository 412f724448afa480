// Tomb texts: entries "id,x,z,y" separated by ';'. Each entry is read as the
// format "%d,%f,%f,%f" reads it, stopping at the first mismatch; what an
// entry does not supply keeps its default (id -1, position 0). The text
// order puts the height last.
#include <string>

#include "region/region_numbers.h"
#include "zephrin/server_region.h"

namespace zephrin {
namespace {

TombPoint readEntry(const std::string& entry) {
  TombPoint point;
  const char* p = entry.c_str();
  if (!region_numbers::readInt(p, point.id)) return point;
  float* targets[3] = {&point.x, &point.z, &point.y};
  for (float* target : targets) {
    if (*p != ',') break;
    ++p;
    if (!region_numbers::readFloat(p, *target)) break;
  }
  return point;
}

}  // namespace

void parseTombPoints(const char* text, std::vector<TombPoint>& points) {
  points.clear();
  if (text == nullptr || *text == 0) return;
  std::string rest(text);
  if (rest.back() != ';') rest.push_back(';');
  size_t start = 0;
  for (size_t end; (end = rest.find(';', start)) != std::string::npos; start = end + 1)
    points.push_back(readEntry(rest.substr(start, end - start)));
}

}  // namespace zephrin
