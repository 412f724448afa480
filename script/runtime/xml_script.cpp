// TinyXML documents as scripts see them.
#include "script/xml_script.h"

#include <luabind/dependency_policy.hpp>
#include <luabind/luabind.hpp>

#include <cstdlib>
#include <string>

#include "script/registration_once.h"
#include "script/xml_file.h"

namespace orvix::script {
namespace {

bool openXml(TiXmlDocument& document, const std::string& path) {
  return LoadXML(path.c_str(), document);
}
bool saveXml(const TiXmlDocument& document, const std::string& path) {
  return SaveXML(path.c_str(), document);
}
void clearNode(TiXmlNode& node) { node.Clear(); }
TiXmlElement* rootElement(TiXmlDocument& document) { return document.RootElement(); }

TiXmlElement* firstChildElement(TiXmlNode& node, const std::string& name) {
  return node.FirstChildElement(name.c_str());
}
TiXmlElement* nextSiblingElement(TiXmlNode& node, const std::string& name) {
  return node.NextSiblingElement(name.c_str());
}

void setAttributeStr(TiXmlElement& element, const std::string& name, const std::string& text) {
  element.SetAttribute(name.c_str(), text.c_str());
}
const char* getAttributeStr(const TiXmlElement& element, const std::string& name) {
  return element.Attribute(name.c_str());
}
void setAttributeInt(TiXmlElement& element, const std::string& name, int value) {
  element.SetAttribute(name.c_str(), value);
}
int getAttributeInt(const TiXmlElement& element, const std::string& name) {
  const char* text = element.Attribute(name.c_str());
  return text ? std::atoi(text) : 0;
}
void setAttributeDbl(TiXmlElement& element, const std::string& name, double value) {
  element.SetDoubleAttribute(name.c_str(), value);
}
double getAttributeDbl(const TiXmlElement& element, const std::string& name) {
  const char* text = element.Attribute(name.c_str());
  return text ? std::atof(text) : 0.0;
}

// Any script value, written as the text that tostring gives.
void setAttributeAny(lua_State* L, TiXmlNode& node, const std::string& name,
                     const luabind::object& value) {
  TiXmlElement* element = node.ToElement();
  if (!element) return;
  lua_getglobal(L, "tostring");
  value.push(L);
  lua_call(L, 1, 1);
  const char* text = lua_tostring(L, -1);
  element->SetAttribute(name.c_str(), text ? text : "");
  lua_pop(L, 1);
}

const char* nodeValue(const TiXmlNode& node) { return node.Value(); }
void setNodeValue(TiXmlNode& node, const std::string& value) { node.SetValue(value.c_str()); }
TiXmlNode* insertEndChild(TiXmlNode& node, const TiXmlNode& child) {
  return node.InsertEndChild(child);
}
TiXmlNode* firstChild(TiXmlNode& node) { return node.FirstChild(); }
TiXmlNode* lastChild(TiXmlNode& node) { return node.LastChild(); }
TiXmlNode* nextSibling(TiXmlNode& node) { return node.NextSibling(); }
TiXmlNode* previousSibling(TiXmlNode& node) { return node.PreviousSibling(); }
TiXmlNode* firstChildNamed(TiXmlNode& node, const std::string& name) {
  return node.FirstChild(name.c_str());
}
TiXmlNode* lastChildNamed(TiXmlNode& node, const std::string& name) {
  return node.LastChild(name.c_str());
}
TiXmlNode* nextSiblingNamed(TiXmlNode& node, const std::string& name) {
  return node.NextSibling(name.c_str());
}
TiXmlNode* previousSiblingNamed(TiXmlNode& node, const std::string& name) {
  return node.PreviousSibling(name.c_str());
}

}  // namespace

void regTinyXml(lua_State* L) {
  if (!beginScriptRegistration(L, "xml")) return;
  using luabind::class_;
  using luabind::constructor;
  using luabind::dependency;
  using luabind::result;
  luabind::module(L)[class_<TiXmlNode>("TiXmlNode")
                         .property("Value", &nodeValue, &setNodeValue)
                         .def("InsertEndChild", &insertEndChild, dependency(result, _1))
                         .def("FirstChild", &firstChild, dependency(result, _1))
                         .def("LastChild", &lastChild, dependency(result, _1))
                         .def("NextSibling", &nextSibling, dependency(result, _1))
                         .def("PreviousSibling", &previousSibling, dependency(result, _1))
                         .def("FirstChild_Name", &firstChildNamed, dependency(result, _1))
                         .def("LastChild_Name", &lastChildNamed, dependency(result, _1))
                         .def("NextSibling_Name", &nextSiblingNamed, dependency(result, _1))
                         .def("PreviousSibling_Name", &previousSiblingNamed, dependency(result, _1))
                         .def("SetAttribute", &setAttributeAny),
                     class_<TiXmlDocument, TiXmlNode>("TiXmlDocument")
                         .def(constructor<>())
                         .def("OpenXml", &openXml)
                         .def("SaveXml", &saveXml)
                         .def("Clear", &clearNode)
                         .def("FirstChildElement", &firstChildElement, dependency(result, _1))
                         .def("RootElement", &rootElement, dependency(result, _1)),
                     class_<TiXmlElement, TiXmlNode>("TiXmlElement")
                         .def(constructor<const char*>())
                         .def("SetAttributeStr", &setAttributeStr)
                         .def("GetAttributeStr", &getAttributeStr)
                         .def("SetAttributeInt", &setAttributeInt)
                         .def("GetAttributeInt", &getAttributeInt)
                         .def("SetAttributeDbl", &setAttributeDbl)
                         .def("GetAttributeDbl", &getAttributeDbl)
                         .def("SetAttribute", &setAttributeAny)
                         .def("GetAttribute", &getAttributeStr)
                         .def("NextSiblingElement", &nextSiblingElement, dependency(result, _1))
                         .def("FirstChildElement", &firstChildElement, dependency(result, _1)),
                     class_<TiXmlText, TiXmlNode>("TiXmlText").def(constructor<const char*>())];
}

}  // namespace orvix::script
