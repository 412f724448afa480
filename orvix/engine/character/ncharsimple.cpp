// The simple character: the ".charsimple" reader, the core cache, show
// switching and the node's class and script registrations.
#include "orvix/engine/character/ncharsimple.h"

#include <tinyxml.h>
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"
#include "script/registration_once.h"

namespace orvix::engine {

namespace {

// Counts the terminating zero, so the longest joined path has 259 characters: a base of 200 and a
// csf of 59 pass the check in readText, while a csf of 60 makes 260 and is left out.
constexpr uint32_t kJoinedPathSize = 260;
// The most skin slots a show may name.
constexpr int kMaxSkinSlots = 256;

// Keyed by the file name exactly as given. Each entry holds a reference, so a core stays alive
// without any character until ClearCoreCache().
std::map<std::string, orvix::utils::AutoRef<CoreCharacterSimple>>& coreCache() {
  static std::map<std::string, orvix::utils::AutoRef<CoreCharacterSimple>> cache;
  return cache;
}

// The value joined to the base directory; false, with an Error line, for a
// path that does not fit.
bool joinPath(const char* value, const std::string& base, std::string& out) {
  char joined[kJoinedPathSize];
  if (CombinePath(value, base.c_str(), joined, sizeof joined) == nullptr) {
    orvix::kernel::LogError("[CoreCharacterSimple]path too long, left out: %s%s\r\n", base.c_str(),
                            value);
    return false;
  }
  out = joined;
  return true;
}

}  // namespace

bool CoreCharacterSimple::checkLoaded() {
  return kernel::ovRes::checkLoaded() && CoreCharacter::checkLoaded();
}

bool CoreCharacterSimple::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->size() == 0 || stream->getBuffer() == nullptr) return false;
  std::string directory = getPath();
  // readText puts base and csf together without a separator, so the directory must end in a slash;
  // an empty path becomes "/".
  if (directory.empty() || directory.back() != '/') directory += '/';
  setBaseDirectory(directory);
  return readText(reinterpret_cast<const char*>(stream->getBuffer()), stream->size(),
                  directory + getFileName());
}

// Returns false only for a text without a root element or csf attribute, and then the shows and
// actions of an earlier read stay. Shows, skins and actions that cannot be used are passed over
// one by one and the result is still true.
bool CoreCharacterSimple::readText(const char* text, size_t size, const std::string& fileName) {
  TiXmlDocument document;
  kernel::ParseXmlText(document, std::string_view(text, size), fileName.c_str());
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr) {
    kernel::LogError("Invalid file %s, no root element.\r\n", fileName.c_str());
    return false;
  }
  const char* csf = root->Attribute("csf");
  if (csf == nullptr) {
    kernel::LogError("Invalid file %s, no skeleton file.\r\n", fileName.c_str());
    return false;
  }
  const std::string base = baseDirectory();
  if (csf[0] == '/') {
    setSkeletonFile(csf);
  } else if (base.size() + std::strlen(csf) >= kJoinedPathSize) {
    kernel::LogError("[CoreCharacterSimple]path too long, left out: %s%s\r\n", base.c_str(), csf);
    setSkeletonFile("");
  } else {
    setSkeletonFile(base + csf);
  }

  shows_.clear();
  for (const TiXmlElement* show = root->FirstChildElement("show"); show != nullptr;
       show = show->NextSiblingElement("show")) {
    int id = 0;
    if (show->QueryIntAttribute("id", &id) != TIXML_SUCCESS) continue;
    // The entry exists from here on, even when skinslot is refused below, so findShow then returns
    // a show rather than null. A repeated id goes on filling the same entry, and its meshes add
    // up.
    CharShow& entry = shows_[id];
    int slots = 0;
    if (show->QueryIntAttribute("skinslot", &slots) == TIXML_SUCCESS) {
      // Slots are material thread ids: a count beyond them is a broken
      // file, not a reason to allocate billions of records.
      if (slots < 0 || slots > kMaxSkinSlots) {
        kernel::LogError("Invalid file %s, skinslot %d out of range.\r\n", fileName.c_str(), slots);
        continue;
      }
      // Slots that no skin element names keep default records: in a new entry, skinslot 3 with one
      // skin of index 1 gives three skins, of which 0 and 2 are default. The position in this
      // vector is the slot number load() passes to setSlotSkin().
      entry.skins.resize(static_cast<size_t>(slots));
      for (const TiXmlElement* skin = show->FirstChildElement("skin"); skin != nullptr;
           skin = skin->NextSiblingElement("skin")) {
        int index = 0;
        // index stays 0 when the attribute is absent, so such a skin fills slot 0. Of two skins
        // with the same index the later one stays.
        skin->QueryIntAttribute("index", &index);
        if (index < 0 || index >= slots) continue;
        SkinInfo info;
        info.load(skin, base.c_str());
        entry.skins[static_cast<size_t>(index)] = info;
      }
      for (const TiXmlElement* mesh = show->FirstChildElement("mesh"); mesh != nullptr;
           mesh = mesh->NextSiblingElement("mesh")) {
        const char* file = mesh->Attribute("file");
        std::string joined;
        if (file != nullptr && joinPath(file, base, joined)) entry.meshes.push_back(joined);
      }
    } else if (const char* mesh = show->Attribute("mesh")) {
      // The short form: one mesh and one skin, both given on the show element itself. When the
      // path is too long, the skin is dropped with the mesh.
      std::string joined;
      if (!joinPath(mesh, base, joined)) continue;
      SkinInfo info;
      info.load(show, base.c_str());
      entry.skins.push_back(info);
      entry.meshes.push_back(joined);
    }
  }

  actions_.clear();
  for (const TiXmlElement* action = root->FirstChildElement("action"); action != nullptr;
       action = action->NextSiblingElement("action")) {
    // Of two actions with the same id, the later replaces the earlier.
    Action record;
    if (record.load(action, base.c_str())) actions_[record.id] = record;
  }
  return true;
}

const CharShow* CoreCharacterSimple::findShow(int32_t id) const {
  auto found = shows_.find(id);
  return found == shows_.end() ? nullptr : &found->second;
}

Action* CoreCharacterSimple::findAction(int32_t id) {
  auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : &found->second;
}

// The result is cached even when it is null, so a name that failed is not asked for again until
// ClearCoreCache(). A core may come back before its data is read, hence the checkLoaded() test in
// load(). The pointer is borrowed from the cache; the caller gets no reference of its own.
CoreCharacterSimple* Ncharsimple::CachedCore(const std::string& file) {
  auto& cache = coreCache();
  auto found = cache.find(file);
  if (found != cache.end()) return found->second.get();
  orvix::utils::AutoRef<kernel::q5Resource> resource =
      q5Kernel_LoadResource("CoreCharacterSimple", file.c_str(), false, 0, false);
  orvix::utils::AutoRef<CoreCharacterSimple> core(
      dynamic_cast<CoreCharacterSimple*>(resource.get()));
  cache[file] = core;
  return core.get();
}

void Ncharsimple::ClearCoreCache() { coreCache().clear(); }

size_t Ncharsimple::CoreCacheSize() { return coreCache().size(); }

// Lets only a CoreCharacterSimple through, which load() and findAction() depend on when they cast
// getCore().
bool Ncharsimple::create(CoreCharacter* core) {
  if (core == nullptr) {
    kernel::LogInfo("[Ncharsimple::create]: Invalid params.\r\n");
    return false;
  }
  if (dynamic_cast<CoreCharacterSimple*>(core) == nullptr) {
    kernel::LogInfo("[Ncharsimple::create]: We need CoreCharacterSimple object.\r\n");
    return false;
  }
  return Character::create(core);
}

Action* Ncharsimple::findAction(int32_t id, ActionTable*) {
  auto* core = dynamic_cast<CoreCharacterSimple*>(getCore());
  return core != nullptr ? core->findAction(id) : nullptr;
}

// Only notes the name; the next load() or collectRenderDatas() acts on it. Setting the same name
// again causes no rebuild.
void Ncharsimple::setAttribFile(const std::string& file) {
  if (file == file_) return;
  file_ = file;
  fileChanged_ = true;
}

// Returns false while the core is still being read, so one call may not be enough. Once the core
// is ready, the model is created if the file name is new, the requested show is applied if it
// differs from the applied one, and loadCharacter() gives the result.
bool Ncharsimple::load(orvix::glrender::IRenderDevice* device, const char*) {
  CoreCharacterSimple* core = dynamic_cast<CoreCharacterSimple*>(getCore());
  bool recreated = false;
  if (fileChanged_ && !file_.empty()) {
    fileChanged_ = false;
    created_ = false;
    core = CachedCore(file_);
  } else if (core == nullptr && !created_ && !file_.empty()) {
    // The core asked for at an earlier call, still being read then.
    core = CachedCore(file_);
  }
  if (core == nullptr || !core->checkLoaded()) return false;
  if (!created_) {
    // Set before create(), so a create that fails is not tried again at each call; a new file name
    // clears it.
    created_ = true;
    if (!create(core)) return false;
    startDefaultCycles();
    applyBindAttribute(device);
    recreated = true;
  }
  // A new model has none of the old one's meshes: the current show is
  // applied again, with nothing to detach.
  if (recreated) appliedShow_ = -1;
  if (requestedShow_ != appliedShow_) {
    const CharShow* old = recreated ? nullptr : core->findShow(appliedShow_);
    const CharShow* next = core->findShow(requestedShow_);
    // Recorded before the lookup result is tested, so a missing show is not logged again at each
    // call. Asking for 7 in a core with only show 0 logs the error, sets both numbers to 0 and
    // applies show 0.
    appliedShow_ = requestedShow_;
    if (next == nullptr) {
      kernel::LogError("Can't find show %d in %s\r\n", requestedShow_, file_.c_str());
      if (requestedShow_ != 0) {
        requestedShow_ = 0;
        appliedShow_ = 0;
        next = core->findShow(0);
      }
    }
    // Detaching comes first because meshes go by name: one listed in both shows would otherwise be
    // attached and then taken off again.
    if (old != nullptr)
      for (const std::string& mesh : old->meshes) detachMesh(mesh);
    if (next != nullptr) {
      for (const std::string& mesh : next->meshes) attachMesh(mesh, 0);
      if (CharacterRender* renderer = getRenderer())
        for (size_t i = 0; i < next->skins.size(); ++i)
          renderer->setSlotSkin(device, static_cast<int32_t>(i), next->skins[i]);
    }
  }
  return loadCharacter(device);
}

// Changes made since the last load() are picked up here, at drawing time. The result of load() is
// not looked at: collectCharacter() runs either way.
void Ncharsimple::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                     RenderCollector* collector) {
  if (fileChanged_ || requestedShow_ != appliedShow_) load(device, nullptr);
  collectCharacter(device, collector);
}

Ncharsimple::Ncharsimple_ScriptInterface& Ncharsimple::Ncharsimple_ScriptInterface::instance() {
  static Ncharsimple_ScriptInterface table;
  return table;
}

Ncharsimple::Ncharsimple_ScriptInterface::Ncharsimple_ScriptInterface()
    : ScriptInterfaceTable(&Character::Character_ScriptInterface::instance()) {
  using kernel::PersistentAttribAccessor;
  add(std::make_unique<PersistentAttribAccessor<Ncharsimple, std::string>>(
      "file", "filter=charsimple file|*.charsimple||filename", &Ncharsimple::setAttribFile,
      &Ncharsimple::attribFile, std::string()));
  add(std::make_unique<PersistentAttribAccessor<Ncharsimple, int32_t>>(
      "curshow", "show.", &Ncharsimple::setAttribCurShow, &Ncharsimple::attribCurShow, 0));
}

void SetCharacterEngineClasses() {
  setEngineClass<Ncharsimple>("Ncharsimple", &Ncharsimple::Ncharsimple_ScriptInterface::instance());
  setEngineClass<CoreCharacterSimple>("CoreCharacterSimple",
                                      &kernel::q5Object::q5Object_ScriptInterface::Instance());
}

namespace {

Ncharsimple* autorefToNcharsimple(const kernel::AutorefObject& object) {
  return dynamic_cast<Ncharsimple*>(object.get());
}

}  // namespace

// luabind needs a base class registered before a class that derives from it, so the other
// character registrations run ahead of the module call.
void RegisterSimpleCharacterScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "RegisterSimpleCharacterScripts")) return;
  RegisterCharacterNodeScripts(L);
  RegisterPlayerCharacterScripts(L);
  luabind::module(L)[luabind::class_<Ncharsimple, Character>("OVNcharsimple"),
                     luabind::def("AutorefObject2Ncharsimple", &autorefToNcharsimple)];
}

}  // namespace orvix::engine
