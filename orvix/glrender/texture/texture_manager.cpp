// The shared texture registry and the delayed release of unused textures.
#include "orvix/glrender/texture_manager.h"

#include <cstring>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/object_factory.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;
using orvix::kernel::ObjectLock;
using orvix::kernel::ScopedLock;

// Keeps a registry of plain texture pointers by name, and a dirty map that holds a reference to
// each texture awaiting release. FreeTexture moves a texture into that map once a single reference
// is left, and CollectUnusedTextures later returns it to use or drops it when its time is up.
// Functions that need both locks take the object lock before the manager's own. The functions that
// work on the dirty map take no lock themselves.
ITextureManager::~ITextureManager() { dirty_.clear(); }

AutoRef<ITexture> ITextureManager::FindTexture(const char* name) {
  if (name == nullptr) return nullptr;
  ScopedLock objects(ObjectLock());
  ScopedLock guard(*this);
  auto entry = registry_.find(name);
  // A count of 0 is a texture being destroyed: it is never revived.
  if (entry == registry_.end() || entry->second->getRefCount() <= 0) return nullptr;
  return AutoRef<ITexture>(entry->second);
}

void ITextureManager::InsertTexture(ITexture* texture) {
  ScopedLock guard(*this);
  // An entry already under this name stays, whereas RegisterTexture replaces it.
  registry_.emplace(texture->GetName(), texture);
}

void ITextureManager::RegisterTexture(ITexture* texture) {
  ScopedLock guard(*this);
  registry_[texture->GetName()] = texture;
}

bool ITextureManager::RemoveTexture(ITexture* texture) {
  ScopedLock guard(*this);
  auto entry = registry_.find(texture->GetName());
  // A texture renamed since it was entered (a saved light map) is found by
  // identity, so no entry outlives its texture.
  if (entry == registry_.end() || entry->second != texture) {
    for (entry = registry_.begin(); entry != registry_.end(); ++entry)
      if (entry->second == texture) break;
  }
  // A texture that still has references stays registered, so this works only once the count has
  // dropped to 0.
  if (entry == registry_.end() || texture->getRefCount() != 0) return false;
  registry_.erase(entry);
  return true;
}

void ITextureManager::RemoveAllTextures() {
  ScopedLock objects(ObjectLock());
  ScopedLock guard(*this);
  FreeUnusedTextures();
  registry_.clear();
}

void ITextureManager::FreeTexture(ITexture* texture) {
  if (texture == nullptr || texture->getRefCount() != 1) return;
  // The stamp is set only for a new entry, so freeing a waiting texture again does not restart its
  // keep time.
  if (dirty_.emplace(texture, AutoRef<ITexture>(texture)).second) texture->MarkUnused();
}

void ITextureManager::CollectUnusedTextures() {
  for (auto entry = dirty_.begin(); entry != dirty_.end();) {
    ITexture* texture = entry->first;
    // The dirty map holds one reference itself, so a count above 1 means the texture is in use
    // again.
    if (texture->getRefCount() > 1) {
      texture->MarkUsed();
      entry = dirty_.erase(entry);
    } else if (texture->IsExpired()) {
      // Erasing may destroy the texture, so the pointer must not be used after this.
      entry = dirty_.erase(entry);
    } else {
      ++entry;
    }
  }
}

void ITextureManager::FreeUnusedTextures() {
  // Textures that others still hold survive the clear, so their idle stamp is reset first.
  for (auto& [texture, reference] : dirty_)
    if (texture->getRefCount() > 1) texture->MarkUsed();
  dirty_.clear();
}

std::vector<AutoRef<ITexture>> ITextureManager::RegisteredTextures() {
  ScopedLock objects(ObjectLock());
  ScopedLock guard(*this);
  std::vector<AutoRef<ITexture>> textures;
  for (auto& [name, texture] : registry_)
    if (texture->getRefCount() > 0) textures.emplace_back(texture);
  return textures;
}

size_t ITextureManager::GetTextureCount() {
  ScopedLock guard(*this);
  return registry_.size();
}

void ITextureManager::DumpTextures(bool saveFiles) {
  LogInfo("ITextureManager::TotalTexture count=%d.\r\n", static_cast<int>(GetTextureCount()));
  LogInfo("ITextureManager::DirtyTexture count=%d.\r\n", static_cast<int>(dirty_.size()));
  if (!saveFiles) return;
  static constexpr const char kPrefix[] = "/game/texuse/";
  ScopedLock guard(*this);
  for (auto& [name, texture] : registry_) {
    LogInfo("ITextureManager::%s.\r\n", name.c_str());
    std::string file = texture->getFileName();
    file = file.empty() ? name + ".dds" : std::string(texture->getPath()) + file;
    // Path separators are replaced too, so the dump stays in one directory: "maps/a.dds" is saved
    // as "maps_a.dds".
    for (char& c : file)
      if (std::strchr("/\\?<>:|*", c) != nullptr) c = '_';
    texture->SaveToDiskFile((kPrefix + file).c_str());
  }
}

// 0 gives 1, 5 gives 8 and 8 stays 8. Above 0x80000000 no 32-bit power is large enough, and n
// comes back unchanged.
uint32_t ITextureManager::NextPowerOfTwo(uint32_t n) {
  uint32_t power = 1;
  while (power < n && power != 0x80000000u) power <<= 1;
  return power < n ? n : power;
}

}  // namespace orvix::glrender
