// The transform node's attribute table ("matrix") and its scene-file form.
#include <memory>

#include "orvix/engine/ntransform.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using orvix::kernel::AttribMat44;

orvix::kernel::AttribMat44 Ntransform::attribMatrix() const {
  AttribMat44 out;
  std::copy(matrix_.data(), matrix_.data() + 16, out.m);
  return out;
}

void Ntransform::setAttribMatrix(const AttribMat44& matrix) { setMatrix(matrix.m); }

// Only the attribute tables: a transform node's box is always recomputed
// from its children, so no "refaabb" is written.
bool Ntransform::saveAttribute(TiXmlElement* element) { return q5Object::saveAttribute(element); }

Ntransform::Ntransform_ScriptInterface& Ntransform::Ntransform_ScriptInterface::instance() {
  static Ntransform_ScriptInterface table;
  return table;
}

Ntransform::Ntransform_ScriptInterface::Ntransform_ScriptInterface()
    : ScriptInterfaceTable(&Group::Group_ScriptInterface::instance()) {
  add(std::make_unique<orvix::kernel::PersistentAttribAccessor<Ntransform, AttribMat44>>(
      "matrix", nullptr, &Ntransform::setAttribMatrix, &Ntransform::attribMatrix, AttribMat44()));
}

}  // namespace orvix::engine
