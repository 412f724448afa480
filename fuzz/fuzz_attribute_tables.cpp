// Feeds attribute text to loadAttribute for every registered interface,
// image, network, level, effect and sound class. The input names a class
// and one of its stored keys on its first two lines (a name that matches
// none picks one by its bytes); the rest is the key's text, one array item
// a line for array keys. Invariants: nothing crashes; a refused text leaves
// the value the object had; a value that loaded is saved, and the save
// loads into a fresh object to the same value (for values holding floats,
// to the same text, as files hold floats to six decimals); no object
// outlives the input.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/engine/class_tables/registered_classes.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/resource.h"
#include "quiet_log.h"

namespace {

using namespace orvix::kernel;

constexpr size_t kMaxItems = 16;

struct ClassKeys {
  std::string name;
  std::vector<AttribAccessorBase*> stored;  // the persistent entries, index order
};

// The classes whose tables are the interface, image, network, level,
// effect and sound tables, as far as they are registered.
std::vector<ClassKeys>& Classes() {
  static std::vector<ClassKeys> classes;
  return classes;
}

bool OfTheseTables(const std::string& name) {
  static const char* const kNames[] = {"NodeContainerV",
                                       "Ntextsegment",
                                       "q5Image",
                                       "HeightField",
                                       "IJpegCodec",
                                       "IPNGCodec",
                                       "IBmpCodec",
                                       "IGifCodec",
                                       "ITiffCodec",
                                       "IAnyCodec",
                                       "IDDSCodec",
                                       "NetTCPSelect",
                                       "NetTCPNBlock",
                                       "NetTCPCompIO",
                                       "Npolygonsoup",
                                       "Nwindgrass",
                                       "Nbbgrass",
                                       "Nwater",
                                       "Nlandscape",
                                       "Nlevelconfig",
                                       "NPortalWorld",
                                       "landscape::PatchEx",
                                       "landscape::TerrainLg",
                                       "landscape::PatchLg",
                                       "BlackBackGround",
                                       "Npolygon",
                                       "Nunderpolygon",
                                       "NSpeedUp",
                                       "Ndynatape",
                                       "Ntape",
                                       "Nfirering",
                                       "Nparticlesys",
                                       "Nparticlering",
                                       "Nparticlevertexsys",
                                       "NShake",
                                       "NFaint",
                                       "NPostEffect",
                                       "Nfade",
                                       "NBGImage",
                                       "Ncluster",
                                       "Nlensflare",
                                       "Nsnd"};
  if (name.rfind("GUI_", 0) == 0 || name.rfind("GUIVNode_", 0) == 0) return true;
  for (const char* known : kNames)
    if (name == known) return true;
  return false;
}

bool HoldsFloats(uint32_t code) {
  const uint32_t scalar = AttribScalarCode(code);
  return scalar != ATTRIB_INT && scalar != ATTRIB_STRING && scalar != ATTRIB_WSTRING;
}

std::string Print(const TiXmlElement& element) {
  TiXmlPrinter printer;
  element.Accept(&printer);
  return printer.Str();
}

// The value in the form a file holds it.
std::string FileText(const char* key, const AttribValue& value) {
  TiXmlElement element("v");
  WriteAttribXml(element, key, value);
  return Print(element);
}

[[noreturn]] void Fail(const char* what, const ClassKeys& cls, const AttribAccessorBase& entry,
                       const std::string& detail) {
  std::fprintf(stderr, "%s: %s.%s\n%s\n", what, cls.name.c_str(), entry.name(), detail.c_str());
  std::abort();
}

size_t Pick(std::string_view line, size_t count) {
  size_t hash = 0;
  for (unsigned char c : line) hash = hash * 31 + c;
  return hash % count;
}

std::string_view NextLine(std::string_view& rest) {
  const size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

void Check(const ClassKeys& cls, AttribAccessorBase& entry, std::string_view text) {
  const char* key = entry.name();
  TiXmlElement element("node");
  if (IsAttribArray(entry.typeCode())) {
    for (size_t n = 0; n < kMaxItems && !text.empty(); ++n) {
      TiXmlElement item(key);
      const std::string_view line = NextLine(text);
      if (!line.empty()) item.SetAttribute("value", std::string(line).c_str());
      element.InsertEndChild(item);
    }
  } else {
    element.SetAttribute(key, std::string(text).c_str());
  }

  q5ObjectFactory* factory = q5Kernel_GetKernelServer()->GetFactory();
  const size_t liveBefore = factory->GetLiveObjectCount();
  AttribValue before, loaded;
  {
    AutorefObject object = q5Kernel_CreateObject(cls.name.c_str());
    if (!object || !entry.getValue(object.get(), before)) return;
    const bool accepted = object->loadAttribute(&element);
    if (!entry.getValue(object.get(), loaded)) Fail("the value cannot be read", cls, entry, "");
    if (!accepted) {
      if (FileText(key, loaded) != FileText(key, before))
        Fail("a refused text changed the value", cls, entry,
             FileText(key, before) + "\n" + FileText(key, loaded));
      return;
    }
    TiXmlElement saved("node");
    object->saveAttribute(&saved);
    // A landscape node that holds a large-format terrain saves the terrain's
    // inline description as its file: the save reads back to that.
    if (cls.name == "Nlandscape" && std::string_view(key) == "file")
      entry.getValue(object.get(), loaded);
    element = saved;
  }
  if (factory->GetLiveObjectCount() != liveBefore)
    Fail("the object outlived its use", cls, entry, "");
  // A fresh object reads the save; the first is gone, so its name is free.
  AutorefObject fresh = q5Kernel_CreateObject(cls.name.c_str());
  AttribValue start;
  if (!entry.getValue(fresh.get(), start)) return;
  if (!fresh->loadAttribute(&element)) Fail("a save does not load", cls, entry, Print(element));
  AttribValue reread;
  entry.getValue(fresh.get(), reread);
  // A value equal to the default (-0 equals 0) is not written, unless the
  // class writes it itself because it starts elsewhere: the fresh object
  // keeps its own start.
  AttribValue defaultValue;
  if (IsAttribScalar(loaded.type()) && entry.getDefaultValue(defaultValue) &&
      loaded == defaultValue && element.Attribute(key) == nullptr) {
    if (reread != start) Fail("an unwritten key changed", cls, entry, Print(element));
    return;
  }
  const bool same = HoldsFloats(entry.typeCode()) ? FileText(key, reread) == FileText(key, loaded)
                                                  : reread == loaded;
  if (!same)
    Fail("a saved value reads back otherwise", cls, entry,
         FileText(key, loaded) + "\n" + FileText(key, reread));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  keepKernelLogPrivate();
  orvix::test::RegisterClassesBuiltSoFar();
  // Released resources would wait in the resource cache; each input's
  // objects are to go with the input.
  q5Resource::setCacheSize(0);
  for (const std::string& name : q5Kernel_GetKernelServer()->GetFactory()->GetClassNames()) {
    if (!OfTheseTables(name) || !q5Kernel_CreateObject(name.c_str())) continue;
    ClassKeys cls{name, {}};
    const int32_t count = q5Kernel_GetAttribCount(name.c_str());
    for (int32_t i = 0; i < count; ++i) {
      AttribAccessorBase* entry =
          q5Kernel_GetAttribAccessor(name.c_str(), q5Kernel_GetAttribName(name.c_str(), i));
      if (entry != nullptr && entry->isPersistent()) cls.stored.push_back(entry);
    }
    if (!cls.stored.empty()) Classes().push_back(std::move(cls));
  }
  if (Classes().empty()) {
    std::fprintf(stderr, "no class of these tables is registered\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  q5ObjectFactory* factory = q5Kernel_GetKernelServer()->GetFactory();
  const size_t liveBefore = factory->GetLiveObjectCount();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view className = NextLine(rest);
  const std::string_view keyName = NextLine(rest);

  const ClassKeys* cls = nullptr;
  for (const ClassKeys& candidate : Classes())
    if (candidate.name == className) cls = &candidate;
  if (cls == nullptr) cls = &Classes()[Pick(className, Classes().size())];
  AttribAccessorBase* entry = nullptr;
  for (AttribAccessorBase* candidate : cls->stored)
    if (keyName == candidate->name()) entry = candidate;
  if (entry == nullptr) entry = cls->stored[Pick(keyName, cls->stored.size())];

  Check(*cls, *entry, rest);
  if (factory->GetLiveObjectCount() != liveBefore) {
    std::fprintf(stderr, "objects outlived the input\n");
    std::abort();
  }
  return 0;
}
