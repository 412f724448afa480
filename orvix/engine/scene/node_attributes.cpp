// Node's attribute table: the 16 persistent attributes that scene files,
// the attribute functions and the cloner see, chained to q5Object's.
#include <memory>

#include "orvix/engine/node.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

namespace {

using orvix::kernel::AttribVec4;
using orvix::kernel::PersistentAttribAccessor;

// Binds attribute names to Node's getters and setters, so that generic code can read and write a
// node by name. The alias fixes the accessor form used here: the setter takes a const reference
// and the getter returns a value. The table is one static object, built on first use and chained
// to the q5Object table, and derived classes such as Nlod chain theirs to this one.
template <class V>
using NodeAttrib = PersistentAttribAccessor<Node, V, const V&, V>;

}  // namespace

AttribVec4 Node::attribNodeColor() const {
  AttribVec4 out;
  // Reads the node colour itself, not the effective colour, so a fade or the second colour does
  // not end up in a saved scene.
  for (int i = 0; i < 4; ++i) out.v[i] = nodeColor_.get(i);
  return out;
}

void Node::setAttribNodeColor(const AttribVec4& color) {
  // Goes through setNodeColor so that the effective colour and the tint callback are updated along
  // with the value.
  setNodeColor(Color4(color.v[0], color.v[1], color.v[2], color.v[3]));
}

Node::Node_ScriptInterface& Node::Node_ScriptInterface::instance() {
  static Node_ScriptInterface table;
  return table;
}

Node::Node_ScriptInterface::Node_ScriptInterface()
    : ScriptInterfaceTable(&q5Object::q5Object_ScriptInterface::Instance()) {
  // The node colour is a factor in updateColor, so its neutral value is 1 in all four components;
  // zeros would make the node black and fully transparent.
  AttribVec4 white;
  for (float& component : white.v) component = 1.0f;
  // clang-format off
  add(std::make_unique<NodeAttrib<AttribVec4>>("NodeColor", "color", &Node::setAttribNodeColor, &Node::attribNodeColor, white));
  add(std::make_unique<NodeAttrib<std::vector<AttribVec4>>>("DynaNodeColor", "color", &Node::setDynaNodeColor, &Node::attribDynaNodeColor, std::vector<AttribVec4>()));
  add(std::make_unique<NodeAttrib<std::vector<float>>>("DynaNodeColorTime", nullptr, &Node::setDynaNodeColorTime, &Node::attribDynaNodeColorTime, std::vector<float>()));
  add(std::make_unique<NodeAttrib<int32_t>>("Reflection", nullptr, &Node::setAttribReflection, &Node::attribReflection, 0));
  add(std::make_unique<NodeAttrib<int32_t>>("Refraction", nullptr, &Node::setAttribRefraction, &Node::attribRefraction, 0));
  add(std::make_unique<NodeAttrib<int32_t>>("CastShadow", nullptr, &Node::setAttribCastShadow, &Node::attribCastShadow, 0));
  add(std::make_unique<NodeAttrib<int32_t>>("Projectable", nullptr, &Node::setAttribProjectable, &Node::attribProjectable, 0));
  add(std::make_unique<NodeAttrib<int32_t>>("Show", nullptr, &Node::setAttribShow, &Node::attribShow, 1));
  add(std::make_unique<NodeAttrib<int32_t>>("Backlighting", nullptr, &Node::setAttribBacklighting, &Node::attribBacklighting, 0));
  add(std::make_unique<NodeAttrib<float>>("UpdateSpeed", nullptr, &Node::setAttribUpdateSpeed, &Node::attribUpdateSpeed, 1.0f));
  add(std::make_unique<NodeAttrib<float>>("ForSky", nullptr, &Node::setAttribForSky, &Node::attribForSky, 0.0f));
  // Zero stands for "not set": getCullDistance then uses the configured distance times the largest
  // box extent, for example 50 times 2, or 100. The setter refuses a non-finite value and keeps
  // the old one.
  add(std::make_unique<NodeAttrib<float>>("CullDistance", nullptr, &Node::setAttribCullDistance, &Node::attribCullDistance, 0.0f));
  add(std::make_unique<NodeAttrib<int32_t>>("Priority", nullptr, &Node::setAttribPriority, &Node::attribPriority, 0));
  add(std::make_unique<NodeAttrib<std::string>>("Desc", nullptr, &Node::setAttribDesc, &Node::attribDesc, std::string()));
  add(std::make_unique<NodeAttrib<std::string>>("script", "multiline", &Node::setAttribScript, &Node::attribScript, std::string()));
  add(std::make_unique<NodeAttrib<std::string>>("ExInfo", nullptr, &Node::setAttribExInfo, &Node::attribExInfo, std::string()));
  // clang-format on
}

}  // namespace orvix::engine
