// q5AbstractFS: paths, the tree, mounts and searches.
#include "orvix/kernel/vfs/abstract_fs.h"

#include <algorithm>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "vfs/abstract_fs_records.h"
#include "vfs/disk/physics_fs.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {

namespace {

// Limit on the alias links followed in one go, so that a chain that runs in a circle still ends.
constexpr int kMaxAliasDepth = 32;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Keeps the low 32 bits for the %08X fields of the log messages; the value is not usable as a
// pointer.
unsigned pointerBits(const void* pointer) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

// "/a/" becomes "/a", while "/" stays as it is.
std::string withoutTrailingSlash(const std::string& path) {
  return path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

}  // namespace

// With a null buffer the result is the size needed, terminator included: 5 for "/tmp". With a
// buffer the result is 0, also when the text was cut to size - 1 characters, so a caller who needs
// the whole text asks for the size first.
uint32_t CopyToBuffer(const char* text, size_t length, char* buffer, uint32_t size) {
  if (buffer == nullptr) return static_cast<uint32_t>(length + 1);
  if (size == 0) return 0;
  const size_t count = std::min<size_t>(length, size - 1);
  if (count != 0) std::memcpy(buffer, text, count);
  buffer[count] = '\0';
  return 0;
}

namespace {

// One round of clean-up: blanks at either end, one trailing separator, "."
// and ".." steps. Removing a step can leave a blank or a separator at the end
// again ("/a /." becomes "/a "), so callers repeat it until nothing changes.
std::string NormaliseOnce(std::string text, const std::string& currentPath) {
  size_t begin = 0;
  while (begin < text.size() && isBlank(text[begin])) ++begin;
  text.erase(0, begin);
  std::replace(text.begin(), text.end(), '\\', '/');  // data paths may use either
  // A relative path continues from the current one: "b" in "/a" gives "/a/b". The root already
  // ends in a separator and gets no second one.
  if (text.empty() || text[0] != '/') text = (currentPath == "/" ? "/" : currentPath + "/") + text;
  while (!text.empty() && isBlank(text.back())) text.pop_back();
  // "/a/" loses its separator, but "/a//" keeps both; IsNormalVirtualPath follows the same rule,
  // and the two must agree.
  if (text.size() > 1 && text.back() == '/' && text[text.size() - 2] != '/') text.pop_back();

  for (size_t i = text.find("/."); i != std::string::npos; i = text.find("/.", i)) {
    const size_t after = i + 2;
    if (after == text.size() || text[after] == '/') {  // "/."
      text.erase(i, 2);
      // The position stays put, because the text after the removed step has moved up to it and may
      // begin with another dots step.
      continue;
    }
    if (text[after] == '.' && (after + 1 == text.size() || text[after + 1] == '/')) {  // "/.."
      // In "/a/b/../c" the step starts at 4 and the previous separator is at 2, so five characters
      // go and "/a/c" remains. At the start of the text only the ".." step itself goes: a path
      // can't climb above the root.
      const size_t previous = i == 0 ? 0 : text.rfind('/', i - 1);
      text.erase(previous, after + 1 - previous);
      i = previous;
      continue;
    }
    i = after;  // a name that begins with a dot
  }
  // Every step was taken away, as in "/a/..", which is the root.
  return text.empty() ? "/" : text;
}

// True when a round of clean-up would leave the text as it is: absolute,
// no "\\", no blank or single separator at the end, no "." or ".." step.
// Most paths arrive like that, and skip the rounds.
bool IsNormalVirtualPath(const char* text) {
  if (text[0] != '/') return false;
  // The text begins with "/", so the size is at least 1 and the last character exists.
  const size_t size = std::strlen(text);
  const char last = text[size - 1];
  if (isBlank(last) || (size > 1 && last == '/' && text[size - 2] != '/')) return false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\\') return false;
    if (*c != '/' || c[1] != '.') continue;
    // Each further character is read only after the one before it proved not to be the terminator,
    // so the look-ahead stays within the text.
    const char after = c[2];
    if (after == '\0' || after == '/' || (after == '.' && (c[3] == '\0' || c[3] == '/')))
      return false;
  }
  return true;
}

}  // namespace

// The result is its own normal form: every call that takes a path normalises
// it, so a path that changed on a second pass would name a directory that
// could be made but never found, unmounted or deleted again. Each round after
// the first only shortens the text, so the loop ends.
std::string NormaliseVirtualPath(const char* path, const std::string& currentPath) {
  if (path != nullptr && IsNormalVirtualPath(path)) return path;
  std::string text = NormaliseOnce(path != nullptr ? path : "", currentPath);
  while (!IsNormalVirtualPath(text.c_str())) {
    std::string next = NormaliseOnce(text, currentPath);
    if (next == text) break;
    text = std::move(next);
  }
  return text;
}

q5AbstractFS::q5AbstractFS() {
  root_ = std::make_unique<VfsNode>();
  root_->owner = this;
  root_->path = "/";
  root_->fs = this;
  // The root has no parent, so both dots entries lead back to it. Dots links are not counted in
  // linkCount; otherwise no directory could ever be deleted.
  for (const char* dots : {".", ".."}) {
    auto child = std::make_unique<VfsNode>();
    child->name = dots;
    child->link = root_.get();
    child->parent = root_.get();
    child->owner = this;
    child->path = "/";
    root_->children.push_back(std::move(child));
  }
  current_ = root_.get();
}

q5AbstractFS::~q5AbstractFS() {
  // Searches and open files refer to nodes and mounted file systems, so they are closed before
  // DestroyTree frees those. Handles are slot numbers plus one.
  for (size_t i = 0; i < searches_.size(); ++i) FindClose(static_cast<uint32_t>(i + 1));
  for (auto& record : openFiles_)
    if (record) Close(record->file.get());
  openFiles_.clear();
  Refresh();
  DestroyTree(root_.get());
}

// Works from the bottom up: everything below a node, including directories hidden by a mount, goes
// before the node's own mounted file system.
void q5AbstractFS::DestroyTree(VfsNode* node) {
  // Aliases first: they only borrow their target's file system.
  for (auto& child : node->children)
    if (!child->isDots() && child->kind == VFS_NODE_DIRECTORY) DestroyTree(child.get());
  node->children.clear();
  node->mounted.reset();
}

// Names are compared byte by byte in the tree, so case is folded here, once, for every path that
// comes in.
std::string q5AbstractFS::FullPath(const char* path) const {
  std::string full = NormaliseVirtualPath(path, currentPath_);
  return foldCase_ ? ToLowerAscii(full) : full;
}

q5VFS* q5AbstractFS::ServingFileSystem(const char* path, std::string* inner) {
  const Place place = Locate(FullPath(path));
  if (place.fs != nullptr) {
    if (inner != nullptr) *inner = place.inner;
    return place.fs;
  }
  if (inner != nullptr) *inner = place.full;
  // A path of this tree is answered with this file system even when nothing exists there; null is
  // left for an alias that can't be resolved.
  return place.exact || !IsForeign(place.node) ? this : nullptr;
}

// A foreign directory has its contents served from elsewhere: by a mounted file system or through
// an alias. The link is tested separately because an alias to a plain directory has this tree as
// its file system. Dots entries have links too but are not aliases.
bool q5AbstractFS::IsForeign(const VfsNode* node) const {
  return node != nullptr && node->kind == VFS_NODE_DIRECTORY && !node->isDots() &&
         (node->fs != this || node->link != nullptr);
}

void q5AbstractFS::RefreshAliases(VfsNode* node) {
  for (auto& child : node->children) {
    if (child->isDots()) continue;
    if (child->link != nullptr) {
      // An alias borrows its target's file system; the target's own mount
      // may since have been replaced or taken off, freeing the old one.
      const VfsNode* end = child->link;
      // Only the end of the chain owns or names a file system. A chain still unfinished at the
      // limit falls back to this tree.
      for (int hops = 0; end->link != nullptr && hops < kMaxAliasDepth; ++hops) end = end->link;
      child->fs = end->link == nullptr ? end->fs : this;
    }
    RefreshAliases(child.get());
  }
}

// Directory nodes store their path as "/a/", while mounts_ holds normalised paths such as "/a";
// every lookup in mounts_ by node has to go through here.
std::string q5AbstractFS::MountKey(const VfsNode* node) { return withoutTrailingSlash(node->path); }

// Walks down one name at a time. With exact set, the result is the node of the whole path;
// otherwise it is the last node reached, which is either the directory where a name was missing or
// the foreign directory that serves the rest. Callers tell the two apart with IsForeign.
VfsNode* q5AbstractFS::FindNode(const std::string& path, bool* exact, VfsNode* start) {
  VfsNode* node = start != nullptr ? start : root_.get();
  std::string full = path;
  if (start == nullptr || start == root_.get()) {
    if (full.empty() || full[0] != '/') full = FullPath(path.c_str());
    full.erase(0, 1);
  }
  // A view into full, which must not change while the walk runs.
  std::string_view rest = full;
  for (;;) {
    if (rest.empty()) {
      *exact = true;
      return node;
    }
    if (node->kind != VFS_NODE_DIRECTORY || IsForeign(node) || node->isDots()) break;
    VfsNode* next = nullptr;
    for (auto& child : node->children) {
      if (child->isDots()) continue;
      const std::string& name = child->name;
      if (rest.size() < name.size() || rest.compare(0, name.size(), name) != 0) continue;
      if (rest.size() == name.size()) {
        *exact = true;
        return child.get();
      }
      // A child "ab" also matches the start of "abc"; only a separator right after it makes it a
      // whole step.
      if (rest[name.size()] != '/') continue;
      // With a mount at "/data", the path "/data/x/y" stops here at "/data"; MapToInner then
      // translates "/x/y".
      if (IsForeign(child.get())) {
        *exact = false;
        return child.get();
      }
      next = child.get();
      rest.remove_prefix(name.size() + 1);
      break;
    }
    if (next == nullptr) break;
    node = next;
  }
  *exact = false;
  return node;
}

std::string q5AbstractFS::Compose(q5VFS* fs, const std::string& directory,
                                  const std::string& name) {
  if (fs == nullptr) return directory + name;
  // The first call asks for the size with its terminator, the second fills the text, and the
  // resize drops the terminator again.
  const uint32_t needed = fs->ComposePath(directory.c_str(), name.c_str(), nullptr, 0);
  if (needed == 0) return "";
  std::string out(needed, '\0');
  fs->ComposePath(directory.c_str(), name.c_str(), out.data(), needed);
  out.resize(std::strlen(out.c_str()));
  return out;
}

q5AbstractFS::Mapped q5AbstractFS::MapToInner(VfsNode* node, const std::string& fullPath) {
  // For the node "/data/" the base is 5, so "/data/x" leaves "/x", and "/data" itself leaves
  // nothing.
  const size_t base = node->path.size() - 1;  // the remainder keeps its leading "/"
  const std::string rest = fullPath.size() > base ? fullPath.substr(base) : "";
  std::string mapped = Compose(node->fs, node->rootPath, rest);
  // Each link puts its target's place in front of what has been mapped so far. With "/a" an alias
  // of the plain directory "/b", "/a/x" becomes "/x" first and then "/b/x".
  for (int hops = 0; node->link != nullptr && hops < kMaxAliasDepth; ++hops) {
    node = node->link;
    // A plain directory of this tree has no root in another file system:
    // the path continues from its own place in the tree.
    const bool plain = node->link == nullptr && node->fs == this;
    mapped = Compose(node->fs, plain ? node->path : node->rootPath, mapped);
  }
  // Still on an alias after the limit: no file system serves the path.
  if (node->link != nullptr) return {nullptr, ""};
  return {node, mapped};
}

// Resolves a path to a node of this tree, or to a mounted file system and the path inside it.
// followMountPoint decides what the exact path of a mount or alias means: the node itself when
// false, as needed to delete or rename it, or what it leads to when true, as needed to list it.
q5AbstractFS::Place q5AbstractFS::Locate(const std::string& fullPath, bool followMountPoint,
                                         int depth) {
  Place place;
  place.full = fullPath;
  place.node = FindNode(fullPath, &place.exact);
  if (!IsForeign(place.node) || (place.exact && !followMountPoint)) return place;
  const Mapped mapped = MapToInner(place.node, fullPath);
  if (mapped.serving == nullptr) {
    place.exact = false;
    return place;
  }
  if (mapped.serving->fs != this) {
    // From here on exact means "a node of this tree"; callers ask place.fs for anything inside a
    // mount, so both are never set together.
    place.exact = false;
    place.fs = mapped.serving->fs;
    place.inner = mapped.path;
    return place;
  }
  // The alias leads to a place in this tree, which may lie behind a further alias, so the new path
  // is resolved from the start. An unchanged path would repeat forever.
  if (depth < kMaxAliasDepth && mapped.path != fullPath)
    return Locate(mapped.path, followMountPoint, depth + 1);
  place.exact = false;  // an alias that leads nowhere
  return place;
}

// The name that could be created at this place, or an empty string. Only the last step may be
// missing: below "/a/", the path "/a/b" gives "b", while "/a/b/c" leaves "b/c" and is refused.
std::string q5AbstractFS::MissingName(const Place& place) const {
  if (place.exact || place.fs != nullptr || place.node->kind != VFS_NODE_DIRECTORY ||
      IsForeign(place.node))
    return "";
  if (place.full.size() <= place.node->path.size()) return "";
  const std::string name = place.full.substr(place.node->path.size());
  return name.find('/') == std::string::npos ? name : "";
}

VfsNode* q5AbstractFS::NewDirectory(VfsNode* parent, const std::string& name) {
  auto node = std::make_unique<VfsNode>();
  VfsNode* dir = node.get();
  dir->name = name;
  dir->parent = parent;
  dir->owner = this;
  dir->path = parent->path + name + "/";
  dir->fs = this;
  parent->children.push_back(std::move(node));
  // Reported once the node is in the tree, and before its dots entries are.
  OnNodeCreated(dir);
  for (const char* dots : {".", ".."}) {
    auto child = std::make_unique<VfsNode>();
    child->name = dots;
    // The test tells "." from "..": the first links to the new directory, the second to its
    // parent.
    child->link = dots[1] == '\0' ? dir : parent;
    child->parent = dir;
    child->owner = this;
    child->path = dir->path;
    VfsNode* created = child.get();
    dir->children.push_back(std::move(child));
    OnNodeCreated(created);
  }
  return dir;
}

// Nodes store their full path, so a change of name has to reach the whole subtree. The parent's
// path must be right first, since each child's is built from it.
void q5AbstractFS::RebuildPaths(VfsNode* node) {
  if (node->parent != nullptr)
    node->path = node->parent->path + node->name + (node->kind == VFS_NODE_DIRECTORY ? "/" : "");
  for (auto& child : node->children) {
    if (child->isDots())
      child->path = node->path;
    else
      RebuildPaths(child.get());
  }
}

// For a current directory inside a mount, current_ is the node that leads there, so this protects
// the mount point as well.
bool q5AbstractFS::IsCurrentOrAncestor(const VfsNode* node) const {
  for (const VfsNode* walk = current_; walk != nullptr; walk = walk->parent)
    if (walk == node) return true;
  return false;
}

bool q5AbstractFS::HasOpenFile(const VfsNode* node) {
  ScopedLock guard(lock_);
  for (auto& record : openFiles_)
    if (record && record->node == node) return true;
  return false;
}

bool q5AbstractFS::InSearch(const VfsNode* node) const {
  for (auto& search : searches_) {
    if (!search) continue;
    if (search->node == node) return true;
    // The search's iterator stands on this entry, and removing the entry would leave FindNext with
    // a dead iterator. Forwarded searches have no such iterator, hence the fs test.
    if (search->fs == nullptr && search->child != search->node->children.end() &&
        search->child->get() == node)
      return true;
  }
  return false;
}

// The two dots entries don't count.
bool q5AbstractFS::HasEntries(const VfsNode* node) const { return node->children.size() > 2; }

// Makes no checks of its own: callers have made sure that nothing refers to the node. The notice
// goes out first, because the removal frees the node.
void q5AbstractFS::DestroyNode(VfsNode* parent, VfsNode* node) {
  OnNodeDestroyed(node);
  parent->children.remove_if(
      [node](const std::unique_ptr<VfsNode>& child) { return child.get() == node; });
}

bool q5AbstractFS::HiddenTreeInUse(const VfsNode* node) const {
  for (const auto& child : node->children) {
    if (child->isDots()) continue;
    if (child->linkCount > 0 || child->mounted || child->link != nullptr || InSearch(child.get()) ||
        HiddenTreeInUse(child.get()))
      return true;
  }
  return false;
}

bool q5AbstractFS::DeleteNode(VfsNode* node) {
  if (node->isDots() || node->parent == nullptr) return false;
  if (node->link != nullptr) {  // an alias
    // The directories it hides go with it: one that another alias shows or
    // that holds a mount keeps it. An alias that another alias leads to is
    // that alias's target and stays too.
    if (node->linkCount > 0 || IsCurrentOrAncestor(node) || InSearch(node) || HiddenTreeInUse(node))
      return false;
    // The target's count and the mount key are settled while the node still exists; its path is
    // needed for the key.
    node->link->linkCount--;
    mounts_.erase(MountKey(node));
    DestroyNode(node->parent, node);
    return true;
  }
  // A node that an alias leads to must stay, or the alias's link would point at freed memory.
  if (node->linkCount > 0 || InSearch(node)) return false;
  if (node->kind == VFS_NODE_FILE) {
    if (HasOpenFile(node)) return false;
  } else if (IsCurrentOrAncestor(node) || HasEntries(node) || mounts_.count(MountKey(node)) != 0) {
    return false;
  }
  DestroyNode(node->parent, node);
  return true;
}

const char* q5AbstractFS::FindFirst(const char* path, uint32_t* handle) {
  if (handle != nullptr) *handle = 0;
  if (path == nullptr) return nullptr;
  const Place place = Locate(FullPath(path), true);
  auto record = std::make_unique<SearchRecord>();
  const char* name = nullptr;
  if (place.fs != nullptr) {
    uint32_t inner = 0;
    name = place.fs->FindFirst(place.inner.c_str(), &inner);
    // A zero handle means that the mounted file system opened no search, so there is nothing to
    // record or close later.
    if (inner == 0) return nullptr;
    record->node = place.node;
    record->fs = place.fs;
    record->innerHandle = inner;
  } else if (place.exact && place.node->kind == VFS_NODE_DIRECTORY && !IsForeign(place.node)) {
    record->node = place.node;
    record->child = place.node->children.begin();
    // The dots entries are made with the directory, so there is a first child even when it is
    // otherwise empty, and it is ".".
    name = record->child->get()->name.c_str();
  } else {
    return nullptr;
  }
  // A closed search leaves an empty slot that is used again. Slot 0 becomes handle 1, which keeps
  // 0 free to mean no search.
  auto slot = std::find(searches_.begin(), searches_.end(), nullptr);
  if (slot == searches_.end()) slot = searches_.insert(searches_.end(), nullptr);
  *slot = std::move(record);
  if (handle != nullptr) *handle = static_cast<uint32_t>(slot - searches_.begin() + 1);
  return name;
}

const char* q5AbstractFS::FindNext(uint32_t handle) {
  if (handle == 0 || handle > searches_.size() || !searches_[handle - 1]) return nullptr;
  SearchRecord& search = *searches_[handle - 1];
  if (search.fs != nullptr) return search.fs->FindNext(search.innerHandle);
  auto next = std::next(search.child);
  if (next == search.node->children.end()) return nullptr;  // stays on the last entry
  // The iterator rests on the entry just returned, so InSearch keeps that node, and with it the
  // returned name, from being deleted.
  search.child = next;
  return next->get()->name.c_str();
}

void q5AbstractFS::FindClose(uint32_t handle) {
  if (handle == 0 || handle > searches_.size() || !searches_[handle - 1]) return;
  SearchRecord& search = *searches_[handle - 1];
  if (search.fs != nullptr) search.fs->FindClose(search.innerHandle);
  // The slot is emptied but not removed, as the handles of later searches depend on their
  // positions.
  searches_[handle - 1].reset();
}

bool q5AbstractFS::IsFileExist(const char* path) {
  if (path == nullptr) return false;
  const Place place = Locate(FullPath(path));
  // Directories count as existing too, and a mount point found in the tree is answered without
  // asking what is mounted there.
  if (place.exact) return true;
  return place.fs != nullptr && place.fs->IsFileExist(place.inner.c_str());
}

bool q5AbstractFS::IsDirectory(const char* path) {
  if (path == nullptr) return false;
  const Place place = Locate(FullPath(path));
  if (place.exact) return place.node->kind == VFS_NODE_DIRECTORY;
  return place.fs != nullptr && place.fs->IsDirectory(place.inner.c_str());
}

bool q5AbstractFS::IsEmpty(const char* path) {
  if (path == nullptr) return false;
  // Follows the mount point, so a mounted directory is judged by what it shows and not by the
  // entries it hides.
  const Place place = Locate(FullPath(path), true);
  if (place.fs != nullptr) return place.fs->IsEmpty(place.inner.c_str());
  if (!place.exact) return false;
  if (place.node->kind == VFS_NODE_FILE) return place.node->data.empty();
  return !HasEntries(place.node);
}

bool q5AbstractFS::CreateDirectory(const char* path) {
  if (path == nullptr) return false;
  const std::string full = FullPath(path);
  const Place existing = Locate(full);
  if (existing.exact) {
    // A file is never replaced by a directory: its bytes would be lost.
    if (existing.node->kind == VFS_NODE_FILE) return false;
    // An existing directory is taken down and made anew. Both results are ignored, since the
    // lookup that follows shows whether the directory has gone.
    UnmountVFS(full.c_str());
    Delete(full.c_str());
    if (Locate(full).exact) return false;  // in use, or not empty
  }
  // Looked up again because the tree may have changed and the earlier node may have been freed.
  const Place place = Locate(full);
  if (place.fs != nullptr) return place.fs->CreateDirectory(place.inner.c_str());
  const std::string name = MissingName(place);
  if (name.empty()) return false;
  NewDirectory(place.node, name);
  return true;
}

bool q5AbstractFS::ForceCreateDir(const char* path) {
  if (path == nullptr) return false;
  std::string full = FullPath(path);
  // Returning here also keeps CreateDirectory from replacing a directory that already exists. A
  // file of that name counts as success.
  if (IsFileExist(full.c_str())) return true;
  for (size_t slash = full.find('/', 1); slash != std::string::npos;
       slash = full.find('/', slash + 1)) {
    // For "/a/b/c" this tries "/a" and "/a/b"; the full path is made after the loop.
    const std::string prefix = full.substr(0, slash);
    if (!IsDirectory(prefix.c_str()) && !CreateDirectory(prefix.c_str())) return false;
  }
  return CreateDirectory(full.c_str());
}

bool q5AbstractFS::Delete(const char* path) {
  if (path == nullptr) return false;
  const Place place = Locate(FullPath(path));
  if (place.fs != nullptr) return place.fs->Delete(place.inner.c_str());
  return place.exact && DeleteNode(place.node);
}

uint32_t q5AbstractFS::DeleteBelow(VfsNode* dir, bool* somethingStayed) {
  uint32_t count = 0;
  // Collected first, because DestroyNode takes entries out of the list that would be walked.
  std::vector<VfsNode*> entries;
  for (auto& child : dir->children)
    if (!child->isDots()) entries.push_back(child.get());
  for (VfsNode* child : entries) {
    // Mount points and aliases stay, and so does what they lead to: removing
    // a virtual directory never reaches into a disk folder mounted below it.
    const bool inUse = child->linkCount > 0 || InSearch(child) || IsCurrentOrAncestor(child) ||
                       IsForeign(child) || mounts_.count(MountKey(child)) != 0 ||
                       (child->kind == VFS_NODE_FILE && HasOpenFile(child));
    if (inUse) {
      *somethingStayed = true;
      continue;
    }
    if (child->kind == VFS_NODE_DIRECTORY) {
      // A fresh flag for each child: a directory that kept something inside must stay itself, and
      // its parent learns of it through somethingStayed.
      bool below = false;
      count += DeleteBelow(child, &below);
      if (below) {
        *somethingStayed = true;
        continue;
      }
    }
    DestroyNode(dir, child);
    ++count;
  }
  return count;
}

uint32_t q5AbstractFS::DeleteTree(const char* path) {
  if (path == nullptr) return 0;
  const Place place = Locate(FullPath(path));
  if (place.fs != nullptr) return place.fs->DeleteTree(place.inner.c_str());
  if (!place.exact) return 0;
  VfsNode* node = place.node;
  // A file or an alias is a single entry; for an alias only the link goes, and its target keeps
  // its contents.
  if (node->kind != VFS_NODE_DIRECTORY || node->link != nullptr) return DeleteNode(node) ? 1 : 0;
  // Tested before anything is deleted, so a refusal here leaves the subtree whole.
  if (node->isDots() || node->linkCount > 0 || InSearch(node) || current_ == node ||
      mounts_.count(MountKey(node)) != 0)
    return 0;
  bool stayed = false;
  uint32_t count = DeleteBelow(node, &stayed);
  // The root is emptied but not removed or counted, since DeleteNode refuses a node without a
  // parent.
  if (!stayed && DeleteNode(node)) ++count;
  return count;
}

bool q5AbstractFS::Rename(const char* path, const char* newName) {
  if (path == nullptr || newName == nullptr || newName[0] == '\0' ||
      std::strpbrk(newName, "/\\") != nullptr || std::strcmp(newName, ".") == 0 ||
      std::strcmp(newName, "..") == 0)
    return false;
  const std::string full = FullPath(path);
  const Place place = Locate(full);
  if (place.fs != nullptr) {
    // The new name stays in the file's own directory, inside the same mount.
    const size_t slash = full.rfind('/');
    const std::string target = full.substr(0, slash + 1) + newName;
    const Place targetPlace = Locate(target);
    // The new name may belong to another mount or to this tree, and then the mounted file system
    // can't do the rename.
    if (targetPlace.fs != place.fs) return false;
    return place.fs->Rename(place.inner.c_str(), targetPlace.inner.c_str());
  }
  if (!place.exact) return false;
  VfsNode* node = place.node;
  // currentPath_ is kept as text and is not rewritten by a rename, so the current directory and
  // those above it keep their names.
  if (node->isDots() || node->parent == nullptr || IsCurrentOrAncestor(node) || HasOpenFile(node))
    return false;
  for (auto& sibling : node->parent->children)
    if (sibling->name == newName) return false;
  // Taken before RebuildPaths changes the node's path.
  const std::string oldKey = MountKey(node);
  node->name = newName;
  RebuildPaths(node);
  // Mount points at or below the node move with it.
  const std::string newKey = MountKey(node);
  std::vector<std::string> moved;
  // The added separator keeps "/ab" from moving along with "/a". The keys are collected first,
  // because the next loop changes mounts_.
  for (const std::string& key : mounts_)
    if (key == oldKey || key.rfind(oldKey + "/", 0) == 0) moved.push_back(key);
  for (const std::string& key : moved) {
    mounts_.erase(key);
    // When "/a" becomes "/b", the key "/a/m" turns into "/b" plus "/m".
    mounts_.insert(newKey + key.substr(oldKey.size()));
  }
  return true;
}

uint32_t q5AbstractFS::GetTempDir(char* buffer, uint32_t size) {
  return CopyToBuffer("/tmp", 4, buffer, size);
}

uint32_t q5AbstractFS::GetCurrentDirectory(char* buffer, uint32_t size) {
  return CopyToBuffer(currentPath_.data(), currentPath_.size(), buffer, size);
}

bool q5AbstractFS::SetCurrentDirectory(const char* path) {
  if (path == nullptr) return false;
  const std::string full = FullPath(path);
  const Place place = Locate(full);
  if (place.fs != nullptr) {
    // The mounted file system keeps a current directory of its own, which has to accept the move
    // before this one changes.
    if (!place.fs->SetCurrentDirectory(place.inner.c_str())) return false;
  } else if (!place.exact || place.node->kind != VFS_NODE_DIRECTORY) {
    return false;
  }
  // The node may only be the mount point, so the text is needed to hold the full path inside the
  // mount.
  current_ = place.node;
  currentPath_ = full;
  return true;
}

uint32_t q5AbstractFS::GetFullPath(const char* path, char* buffer, uint32_t size) {
  const std::string full = FullPath(path);
  return CopyToBuffer(full.data(), full.size(), buffer, size);
}

bool q5AbstractFS::IsAbsolutePath(const char* path) {
  return path != nullptr && (path[0] == '/' || path[0] == '\\');
}

bool q5AbstractFS::IsParentOf(const char* parent, const char* child) {
  if (parent == nullptr || child == nullptr) {
    LogInfo("[q5AbstractFS::IsParentOf] Invalid arguments: 0x%08X, 0x%08X.\n", pointerBits(parent),
            pointerBits(child));
    return false;
  }
  std::string parentPath = FullPath(parent);
  if (!IsDirectory(parentPath.c_str())) return false;
  // With the separator, "/a" contains neither "/ab" nor itself.
  if (parentPath.back() != '/') parentPath += '/';
  return FullPath(child).rfind(parentPath, 0) == 0;
}

uint32_t q5AbstractFS::GetFileDir(const char* path, char* buffer, uint32_t size) {
  const std::string full = FullPath(path);
  // The directory keeps its separator: "/a/b" gives "/a/". A normalised path has at least one, so
  // the search can't fail.
  return CopyToBuffer(full.data(), full.rfind('/') + 1, buffer, size);
}

uint32_t q5AbstractFS::GetFileName(const char* path, char* buffer, uint32_t size) {
  const std::string full = FullPath(path);
  const size_t start = full.rfind('/') + 1;
  return CopyToBuffer(full.data() + start, full.size() - start, buffer, size);
}

uint32_t q5AbstractFS::ComposePath(const char* directory, const char* name, char* buffer,
                                   uint32_t size) {
  if (directory == nullptr || name == nullptr) return 0;
  std::string text = directory;
  // Exactly one separator ends up between the parts, and one at the end is dropped: "/a/" and
  // "/b/" give "/a/b".
  if (text.empty() || text.back() != '/') text += '/';
  text += name[0] == '/' ? name + 1 : name;
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return CopyToBuffer(text.data(), text.size(), buffer, size);
}

std::unique_ptr<q5VFS> q5AbstractFS::CreateMountedFS(const std::string& mountPath, int32_t type,
                                                     const char* argument) {
  // Only disk folders can be made here; any other type is logged and gives null, on which MountVFS
  // gives up before it has changed anything.
  if (type == VFS_TYPE_PHYSICS) return std::make_unique<q5PhysicsFS>();
  LogError("q5AbstractFS::MountVFS(%s), mount type %d is not available.\r\n", mountPath.c_str(),
           type);
  return nullptr;
}

bool q5AbstractFS::MountVFS(const char* path, int32_t type, const char* argument) {
  if (path == nullptr || argument == nullptr || type < VFS_TYPE_PHYSICS || type > VFS_TYPE_REMOTE)
    return false;
  const std::string full = FullPath(path);
  if (!IsDirectory(full.c_str())) return false;
  bool exact = false;
  VfsNode* node = FindNode(full, &exact);
  // A directory that exists only inside another mount has no node here to carry the new one.
  if (!exact) return false;
  // A file system over the root (by any spelling, "." and ".." included)
  // would hide the whole tree with every mount in it, and could not be taken
  // off again while the current directory is the root.
  if (node == root_.get() || node->isDots()) {
    LogError("q5AbstractFS::MountVFS(%s), nothing is mounted over the root or a dots name.\r\n",
             full.c_str());
    return false;
  }
  if (mounts_.count(full) != 0) LogWarn("<%s> has already mounted. \r\n", full.c_str());
  // Open files belong to the file system that would be destroyed by the replacement.
  if (node->mounted && node->mounted->GetOpenFileCount() != 0) {
    LogError("q5AbstractFS::MountVFS(%s), the mounted file system is in use.\r\n", full.c_str());
    return false;
  }

  std::unique_ptr<q5VFS> fs;
  std::string rootPath;
  VfsNode* target = nullptr;
  if (type == VFS_TYPE_ZIP) {
    LogError("[mount].zip not supported.\r\n");
    return false;
  }
  if (type == VFS_TYPE_ALIAS) {
    const std::string targetPath = FullPath(argument);
    bool targetExact = false;
    target = FindNode(targetPath, &targetExact);
    // The target must be a directory of this tree or lie inside a mount, and
    // must not be the alias itself or below it (that would never end).
    bool usable = target->kind == VFS_NODE_DIRECTORY && (targetExact || IsForeign(target)) &&
                  targetPath.rfind(node->path, 0) != 0 && targetPath + "/" != node->path &&
                  target != node;
    // Follows the target's own links, since an alias to an alias of this node would form a circle.
    for (const VfsNode* walk = target; usable && walk != nullptr; walk = walk->link)
      if (walk == node) usable = false;  // the chain would lead back here
    if (!usable) {
      LogError("q5AbstractFS::MountVFS(%s), can't find it.\r\n", argument);
      return false;
    }
    // A target inside a mount is kept as that mount's node plus the rest: "/data/sub" with
    // "/data/" mounted leaves "sub".
    rootPath = targetExact ? "" : targetPath.substr(target->path.size());
  } else {
    fs = CreateMountedFS(full, type, argument);
    if (!fs) return false;
    if (type == VFS_TYPE_PHYSICS) {
      if (!fs->IsDirectory(argument)) return false;
      // The full path is stored, so the mount doesn't depend on how the argument was written.
      const uint32_t needed = fs->GetFullPath(argument, nullptr, 0);
      rootPath.assign(needed, '\0');
      fs->GetFullPath(argument, rootPath.data(), needed);
      rootPath.resize(std::strlen(rootPath.c_str()));
    } else {
      rootPath = "/";
    }
  }

  // Replace what was mounted here before.
  if (node->link != nullptr) node->link->linkCount--;
  // Every step that can fail lies above, so a refused mount leaves the old one working.
  node->link = nullptr;
  node->mounted.reset();
  if (target != nullptr) {
    node->link = target;
    target->linkCount++;
    node->fs = target->fs;
  } else {
    node->mounted = std::move(fs);
    node->fs = node->mounted.get();
  }
  node->kind = VFS_NODE_DIRECTORY;
  node->rootPath = rootPath;
  mounts_.insert(full);
  // Aliases may still hold the file system that was just freed or replaced, so they are updated
  // before anyone uses them.
  RefreshAliases(root_.get());
  return true;
}

bool q5AbstractFS::UnmountVFS(const char* path) {
  if (path == nullptr) return false;
  const std::string full = FullPath(path);
  if (mounts_.count(full) == 0) return false;
  bool exact = false;
  VfsNode* node = FindNode(full, &exact);
  // The current directory may lie inside this mount and would be lost with it.
  if (!exact || IsCurrentOrAncestor(node)) return false;
  if (node->mounted && node->mounted->GetOpenFileCount() != 0) return false;
  for (auto& search : searches_)  // a forwarded search would outlive its file system
    if (search && (search->node == node || (node->mounted && search->fs == node->mounted.get())))
      return false;
  if (node->mounted) node->mounted->Refresh();
  node->mounted.reset();
  if (node->link != nullptr) node->link->linkCount--;
  node->link = nullptr;
  // The node is a plain directory again, and the entries that the mount had hidden can be reached
  // once more.
  node->fs = this;
  node->rootPath.clear();
  mounts_.erase(full);
  RefreshAliases(root_.get());
  return true;
}

uint32_t q5AbstractFS::MountedPathToReal(const char* path, char* buffer, uint32_t size) {
  if (path == nullptr) {
    LogInfo("[q5AbstractFS::MountedPathToReal] Invalid argument: 0x%08X.\n", pointerBits(path));
    return 0;
  }
  const std::string full = FullPath(path);
  bool exact = false;
  VfsNode* node = FindNode(full, &exact);
  std::string real;
  if (exact && mounts_.count(full) != 0)
    real = node->rootPath;
  else if (!exact && IsForeign(node) && MapToInner(node, full).serving != nullptr)
    real = MapToInner(node, full).path;
  else
    return 0;
  // The result is the length without the terminator, so a path of 10 characters needs a size of
  // 11. A null or short buffer gives 0, not the size needed.
  if (buffer == nullptr || size <= real.size()) return 0;
  std::memcpy(buffer, real.c_str(), real.size() + 1);
  return static_cast<uint32_t>(real.size());
}

uint32_t q5AbstractFS::RealPathToMounted(const char* realPath, char* buffer, uint32_t size) {
  if (realPath == nullptr || buffer == nullptr) {
    LogInfo("[q5AbstractFS::RealPathToMounted] Invalid arguments: 0x%08X, 0x%08X, %d.\n",
            pointerBits(realPath), pointerBits(buffer), static_cast<int>(size));
    return 0;
  }
  if (size == 0) return 0;
  buffer[0] = '\0';
  const std::string real = realPath;
  // Follows the style of the given path, so that the root compares equal to its beginning.
  const char separator = real.find('/') != std::string::npos ? '/' : '\\';
  const VfsNode* best = nullptr;
  size_t bestLength = 0;
  for (const std::string& key : mounts_) {
    bool exact = false;
    VfsNode* node = FindNode(key, &exact);
    // Aliases have no real root of their own: their target's mount answers.
    if (!exact || node->kind != VFS_NODE_DIRECTORY || node->fs == this || node->link != nullptr)
      continue;
    const uint32_t needed = node->fs->GetFullPath(node->rootPath.c_str(), nullptr, 0);
    std::string root(needed, '\0');
    node->fs->GetFullPath(node->rootPath.c_str(), root.data(), needed);
    root.resize(std::strlen(root.c_str()));
    if (root.empty()) continue;
    // The closing separator makes the match end at a whole name: the root "/srv/a/" does not match
    // "/srv/ab/x".
    if (root.back() != '/' && root.back() != '\\') root += separator;
    // Skips a root that leaves no name after it, and one no longer than the best so far; of nested
    // mounts the innermost answers.
    if (root.size() >= real.size() || root.size() <= bestLength) continue;
    bool same = true;
    for (size_t i = 0; i < root.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(root[i])) ==
             std::tolower(static_cast<unsigned char>(real[i]));
    if (!same) continue;
    best = node;
    bestLength = root.size();
  }
  if (best == nullptr) return 0;
  // Both the node's path and the compared root end in a separator: with "/srv/a" mounted at "/m",
  // "/srv/a/x" gives "/m/" plus "x".
  std::string result = best->path + real.substr(bestLength);
  std::replace(result.begin(), result.end(), '\\', '/');
  if (result.size() >= size) return 0;
  std::memcpy(buffer, result.c_str(), result.size() + 1);
  return static_cast<uint32_t>(result.size());
}

void q5AbstractFS::Refresh() {
  for (const std::string& key : mounts_) {
    bool exact = false;
    VfsNode* node = FindNode(key, &exact);
    // Aliases own no file system, so each mounted one is refreshed once, through its own mount
    // point.
    if (exact && node->mounted) node->mounted->Refresh();
  }
}

bool q5AbstractFS::IsDriveRoot(const char* path) {
  return path != nullptr && (path[0] == '/' || path[0] == '\\');
}

}  // namespace orvix::kernel
