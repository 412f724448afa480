// Reading a q5Image resource for the mouse cursor.
#include "orvix/basic/q5_image.h"
#include "orvix/glrender/cursor_image.h"

namespace orvix::glrender {

bool ReadImageResource(orvix::kernel::q5Resource* image, CursorImage* out) {
  // The cast yields null for a null image as well as for a resource of another type; on each
  // refusal out keeps its old contents.
  auto* pixels = dynamic_cast<orvix::basic::q5Image*>(image);
  if (pixels == nullptr || out == nullptr || pixels->getData() == nullptr) return false;
  *out = CursorImage{pixels->getData(), static_cast<uint32_t>(pixels->getWidth()),
                     static_cast<uint32_t>(pixels->getHeight()), pixels->getFormat()};
  return true;
}

}  // namespace orvix::glrender
