// Node attributes in scene XML ("refaabb" beside the attribute table) and
// cloning through the persistent attributes.
#include <tinyxml.h>

#include <cstdio>

#include "orvix/engine/node.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

// Reads centre x, y, z and then extent x, y, z, the order saveAttribute writes. The numbers go
// into a local array first, so out is untouched on failure: "1,2,3,4,5" reads five and is refused.
// The finite check is needed because %f also accepts "nan" and "inf".
bool parseReferenceBox(const char* text, float out[6]) {
  if (text == nullptr) return false;
  float values[6];
  const int read = std::sscanf(text, "%f,%f,%f,%f,%f,%f", &values[0], &values[1], &values[2],
                               &values[3], &values[4], &values[5]);
  if (read != 6) return false;
  // A box with a NaN or an infinity would spread through every bound and
  // scale read from it.
  if (orvix::kernel::RefuseNonFinite(
          "parseReferenceBox", {values[0], values[1], values[2], values[3], values[4], values[5]}))
    return false;
  for (int i = 0; i < 6; ++i) out[i] = values[i];
  return true;
}

bool Node::loadAttribute(TiXmlElement* element) {
  q5Object::loadAttribute(element);
  if (element == nullptr) return true;
  const char* text = element->Attribute("refaabb");
  if (text == nullptr) return true;
  // A text without all six numbers keeps the box as it was.
  if (!parseReferenceBox(text, referenceBox_)) {
    orvix::kernel::LogInfo(
        "[Node::loadAttribute]refaabb <%s> is not six numbers; the reference box is kept.\r\n",
        text);
    return true;
  }
  // Runs only after the box has really changed.
  updateMaxScale();
  return true;
}

bool Node::saveAttribute(TiXmlElement* element) {
  if (!q5Object::saveAttribute(element)) return false;
  // What is written is the box of the loaded node, not the reference box read earlier. A node that
  // has not loaded, or whose x extent is 0.001 or less, writes no "refaabb".
  if (loaded_ && box_.extent[0] > 0.001f) {
    char text[256];
    std::snprintf(text, sizeof(text), "%f,%f,%f,%f,%f,%f", box_.center[0], box_.center[1],
                  box_.center[2], box_.extent[0], box_.extent[1], box_.extent[2]);
    element->SetAttribute("refaabb", text);
  }
  return true;
}

// The copy is created by run-time class name, so a derived node clones as its own class; out is
// null if that fails. Since out is overwritten before the attributes are read, the caller must
// hold this node by some other reference.
orvix::utils::AutoRef<Node>& Node::clone(orvix::utils::AutoRef<Node>& out,
                                         orvix::glrender::IRenderDevice* device) {
  out = orvix::utils::AutoRef<Node>(q5Kernel_CreateObject(GetClassName()));
  if (!out) return out;
  const char* className = GetClassName();
  const int32_t count = q5Kernel_GetAttribCount(className);
  for (int32_t i = 0; i < count; ++i) {
    orvix::kernel::AttribAccessorBase* accessor =
        q5Kernel_GetAttribAccessor(className, q5Kernel_GetAttribName(className, i));
    if (accessor == nullptr || !accessor->isPersistent()) continue;
    orvix::kernel::AttribValue value;
    // Values pass through the accessors in table order, so any effect a setter has also happens on
    // the copy. An attribute that cannot be read leaves the copy's initial value.
    if (accessor->getValue(this, value)) accessor->setValue(out.get(), value);
  }
  out->load(device, nullptr);
  return out;
}

}  // namespace orvix::engine
