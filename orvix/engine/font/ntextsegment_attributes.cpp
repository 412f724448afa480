// The text segment's attribute table: its eight persistent attributes,
// chained to Node's.
#include <memory>

#include "orvix/engine/font/ntextsegment.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

namespace {

using orvix::kernel::AttribVec4;
using orvix::kernel::PersistentAttribAccessor;

template <class V, class GetResult = V>
using SegmentAttrib = PersistentAttribAccessor<Ntextsegment, V, const V&, GetResult>;

}  // namespace

Ntextsegment::Ntextsegment_ScriptInterface& Ntextsegment::Ntextsegment_ScriptInterface::instance() {
  static Ntextsegment_ScriptInterface table;
  return table;
}

Ntextsegment::Ntextsegment_ScriptInterface::Ntextsegment_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  AttribVec4 clear;
  for (float& component : clear.v) component = 0.0f;
  // clang-format off
  add(std::make_unique<SegmentAttrib<std::string, const std::string&>>("string", nullptr, &Ntextsegment::setText, &Ntextsegment::getText, std::string()));
  add(std::make_unique<SegmentAttrib<std::u16string, const std::u16string&>>("wstring", nullptr, &Ntextsegment::setWideText, &Ntextsegment::getWideText, std::u16string()));
  add(std::make_unique<SegmentAttrib<int32_t>>("x", nullptr, &Ntextsegment::setX, &Ntextsegment::getX, 0));
  add(std::make_unique<SegmentAttrib<int32_t>>("y", nullptr, &Ntextsegment::setY, &Ntextsegment::getY, 0));
  add(std::make_unique<SegmentAttrib<float>>("z", nullptr, &Ntextsegment::setDepth, &Ntextsegment::getDepth, 0.0f));
  add(std::make_unique<SegmentAttrib<std::string, const std::string&>>("font", nullptr, &Ntextsegment::setFontNameAttribute, &Ntextsegment::getFontName, std::string()));
  add(std::make_unique<SegmentAttrib<AttribVec4>>("color", "color", &Ntextsegment::setTextColourVector, &Ntextsegment::getTextColour, clear));
  add(std::make_unique<SegmentAttrib<AttribVec4>>("outlinecolor", "outlinecolor", &Ntextsegment::setOutlineColourVector, &Ntextsegment::getOutlineColour, clear));
  // clang-format on
}

}  // namespace orvix::engine
