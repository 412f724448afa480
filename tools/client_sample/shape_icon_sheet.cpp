// The sheets of shape icons.
#include "shape_icon_sheet.h"

#include "sample_screen.h"

namespace orvix::sample {

namespace {

void drawIcon(Canvas& canvas, const ShapeIcon& icon, uint32_t index, uint32_t cell) {
  const auto left = static_cast<int32_t>(index * cell);
  const auto side = static_cast<int32_t>(cell);
  canvas.fill(left, 0, side, side, kIconBack);
  canvas.frame(left, 0, side, side, kIconFrame);
  const int64_t radius = side - 4;
  for (int32_t y = 1; y < side - 1; ++y)
    for (int32_t x = 1; x < side - 1; ++x)
      if (icon.shape(2 * x + 1 - side, 2 * y + 1 - side, radius))
        canvas.fill(left + x, y, 1, 1, icon.colour);
}

}  // namespace

bool DrawShapeIconSheet(std::span<const ShapeIcon> icons, uint32_t cell, Canvas& canvas) {
  if (cell < 8 || cell > 64) return false;
  canvas = Canvas(cell * static_cast<uint32_t>(icons.size()), cell);
  for (uint32_t index = 0; index < icons.size(); ++index)
    drawIcon(canvas, icons[index], index, cell);
  return true;
}

bool MakeShapeIconSheet(std::span<const ShapeIcon> icons, const char* what,
                        const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  const std::string word = entry.arguments.size() == 1 ? entry.arguments[0] : "";
  const bool digits = !word.empty() && word.size() <= 2 &&
                      word.find_first_not_of("0123456789") == std::string::npos;
  Canvas canvas(0, 0);
  if (!digits || !DrawShapeIconSheet(icons, static_cast<uint32_t>(std::stoul(word)), canvas)) {
    error = std::string("the ") + what + " want the side of an icon, 8 to 64";
    return false;
  }
  if (!EncodePng(canvas, bytes)) {
    error = std::string("the ") + what + " sheet was not drawn";
    return false;
  }
  return true;
}

}  // namespace orvix::sample
