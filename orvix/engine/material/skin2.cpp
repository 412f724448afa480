// Skin2 materials: the technique map, texture priority, technique choice,
// the named values and the class registration.
#include "orvix/engine/material/skin2.h"

#include <tinyxml.h>

#include <cstring>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

// Holds a material's techniques by name and picks the one to draw with. Technique names are
// interned in Skin2Config, so a stored name is a pooled pointer that can be compared by address.
// chooseTechnique maps the material's type to a configured name, falls back when that is absent,
// and remembers its choice for getChosenTechnique. Named values live per material, while the
// shader-to-skin2 table is shared by the whole process.
orvix::kernel::q5Object* createSkin2Object() { return new Skin2(); }
// An object that is not a Skin2 casts to null, and deleting null does nothing.
void destroySkin2Object(orvix::kernel::q5Object* object) { delete dynamic_cast<Skin2*>(object); }

std::map<std::string, std::string>& shaderTable() {
  static std::map<std::string, std::string> table;
  return table;
}

}  // namespace

Skin2::Skin2_ScriptInterface& Skin2::Skin2_ScriptInterface::instance() {
  static Skin2_ScriptInterface table;
  return table;
}

Skin2::Skin2_ScriptInterface::Skin2_ScriptInterface()
    : ScriptInterfaceTable(&orvix::kernel::q5Object::q5Object_ScriptInterface::Instance()) {}

void Skin2::registerClass() {
  q5Kernel_RegisterObjectType("Skin2", &createSkin2Object, &destroySkin2Object,
                              &Skin2_ScriptInterface::instance());
}

Skin2::~Skin2() {
  closePendingScript();
  _variables.clear();
  // Handles from techHandle can keep a technique alive after its material, so the back pointer is
  // cleared here rather than left dangling.
  for (auto& entry : _techniques) entry.second->_owner = nullptr;
  _chosenTechnique = nullptr;
}

Technique2* Skin2::addNewTech(const char* typeName) {
  const char* name = Skin2Config::getInstance().internName(typeName ? typeName : "");
  std::shared_ptr<Technique2>& technique = _techniques[name];
  // Adding a name twice returns the technique already stored, with its contents kept. A null name
  // is stored as the empty name.
  if (!technique) technique = std::make_shared<Technique2>();
  technique->_owner = this;
  technique->_typeName = name;
  return technique.get();
}

Technique2* Skin2::getTech(const char* typeName) const {
  if (_techniques.empty()) return nullptr;
  if (typeName == nullptr) return _techniques.begin()->second.get();
  // findName does not add to the pool, so asking for unknown names leaves it unchanged. A text
  // that was never interned cannot be a technique key.
  const char* name = Skin2Config::getInstance().findName(typeName);
  if (name == nullptr) return nullptr;
  auto found = _techniques.find(name);
  return found == _techniques.end() ? nullptr : found->second.get();
}

std::shared_ptr<Technique2> Skin2::techHandle(const Technique2* technique) const {
  if (technique == nullptr) return nullptr;
  auto found = _techniques.find(technique->_typeName);
  // The identity test refuses a technique of another material that has the same name. The pointer
  // passed in must still be alive, because its name is read first.
  if (found == _techniques.end() || found->second.get() != technique) return nullptr;
  return found->second;
}

void Skin2::setTexturePriority(int32_t value) {
  if (value == _texturePriority) return;
  _texturePriority = value;
  for (auto& entry : _techniques) entry.second->setTexturePriority(value);
}

Technique2* Skin2::chooseTechnique(const char* name) {
  if (_techniques.empty()) return nullptr;
  if (name != nullptr) {
    // Equal addresses are only a shortcut; a caller's own copy of the text goes on to the strcmp
    // loop. A name found in neither way falls through to the choice by type.
    if (_chosenTechnique != nullptr && _chosenTechnique->_typeName == name) return _chosenTechnique;
    for (auto& entry : _techniques) {
      if (std::strcmp(entry.first, name) == 0) return _chosenTechnique = entry.second.get();
    }
  }
  Skin2Config& config = Skin2Config::getInstance();
  const char* wanted = config.GetTechName(_nType);
  if (_chosenTechnique != nullptr && wanted != nullptr && _chosenTechnique->_typeName == wanted)
    return _chosenTechnique;
  Technique2* found = nullptr;
  auto entry = _techniques.find(wanted);
  if (entry != _techniques.end()) found = entry->second.get();
  if (found == nullptr) {
    // Reported once per material and name: the collector asks every frame.
    if (missingReported_.insert(wanted).second)
      orvix::kernel::LogError("[Skin2::chooseTechnique] can't find tech(%s)\r\n",
                              wanted ? wanted : "(null)");
    // If "glow" is wanted and only "default" and "plain" exist, "default" is taken. The search
    // repeats on the next call, since the remembered name still differs from "glow".
    if (wanted != config.defaultName()) {
      entry = _techniques.find(config.defaultName());
      if (entry != _techniques.end()) found = entry->second.get();
    }
  }
  // The map was checked for entries at the top, so begin() is valid as the last resort.
  if (found == nullptr) found = _techniques.begin()->second.get();
  return _chosenTechnique = found;
}

// Once a choice exists it is returned without looking at the configuration. Only
// chooseTechnique(nullptr) notices a changed technique name.
Technique2* Skin2::getChosenTechnique() {
  return _chosenTechnique ? _chosenTechnique : chooseTechnique(nullptr);
}

void Skin2::setVar(const char* name, const orvix::kernel::AttribValue& value) {
  if (name == nullptr) return;
  _variables[name] = value;
}

// The result points into the material's own storage, so it must not be used after that variable is
// removed or the material destroyed.
const orvix::kernel::AttribValue* Skin2::findVar(const char* name) const {
  if (name == nullptr) return nullptr;
  auto found = _variables.find(name);
  return found == _variables.end() ? nullptr : &found->second;
}

void Skin2::removeVar(const char* name) {
  if (name != nullptr) _variables.erase(name);
}

void Skin2::readShaderSkin2Table(TiXmlElement* element) {
  if (element == nullptr) return;
  for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const char* shader = child->Attribute("shader");
    const char* skin2 = child->Attribute("skin2");
    // Repeated calls add to the same table, and a later entry for a shader replaces the earlier
    // one. Elements lacking either attribute are skipped.
    if (shader != nullptr && skin2 != nullptr) shaderTable()[shader] = skin2;
  }
}

const std::map<std::string, std::string>& Skin2::shaderSkin2Table() { return shaderTable(); }

}  // namespace orvix::engine
