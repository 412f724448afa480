// "/data/config/vfsex.xml": mounts of disk folders, packs, remote stores and
// aliases, and the search directories of each kind of file.
#include <tinyxml.h>

#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/install_tree.h"
#include "orvix/kernel/kernel_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/sys_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/kernel/xml_text.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {

namespace {

constexpr const char* kVfsExPath = "/data/config/vfsex.xml";
// The kernel's open bits: read (1) and text (16).
constexpr uint32_t kReadText = 1 | 16;

bool ReadWholeFile(const char* path, std::string& text) {
  q5File* file = q5Kernel_OpenFile(path, kReadText);
  if (file == nullptr) return false;
  char chunk[4096];
  for (uint32_t count; (count = q5Kernel_ReadFile(file, chunk, sizeof chunk)) != 0;)
    text.append(chunk, count);
  q5Kernel_CloseFile(file);
  return true;
}

std::string Extension(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

void ApplyMount(const char* osfs, const char* vfs) {
  if (osfs == nullptr || vfs == nullptr || vfs[0] != '/') return;
  // The file can come from the patch server: it may only reach the
  // installation's own folders.
  if (!ConfineToKernelDir(osfs, "KernelConfig::mountVFSEx")) return;
  q5Kernel_CreateDirectory(vfs);
  const std::string extension = Extension(osfs);
  if (q5Kernel_SysIsDirectory(osfs)) {
    q5Kernel_MountVFS(vfs, VFS_TYPE_PHYSICS, osfs);
  } else if (extension == "bxp") {
    q5Kernel_MountVFS(vfs, VFS_TYPE_BXP, osfs);
  } else if (extension == "zip") {
    q5Kernel_MountVFS(vfs, VFS_TYPE_ZIP, osfs);
  } else if (q5Kernel_SysIsFileExist(osfs)) {
    LogInfo("mount: %s as bxp.\r\n", osfs);
    q5Kernel_MountVFS(vfs, VFS_TYPE_BXP, osfs);
  } else {
    LogError("unknown mount type for %s.\r\n", osfs);
  }
}

void ApplyRemote(const char* vfs, const char* url) {
  if (vfs == nullptr || url == nullptr) return;
  q5Kernel_CreateDirectory(vfs);
  q5Kernel_MountVFS(vfs, VFS_TYPE_REMOTE, url);
}

void ApplyAlias(const char* target, const char* vfs) {
  if (target == nullptr || vfs == nullptr) {
    LogError("vfs mount %s as %s.\r\n", target != nullptr ? target : "(null)",
             vfs != nullptr ? vfs : "(null)");
    return;
  }
  q5Kernel_CreateDirectory(vfs);
  q5Kernel_MountVFS(vfs, VFS_TYPE_ALIAS, target);
}

}  // namespace

bool KernelConfig::mountVFSEx() {
  std::string text;
  if (!ReadWholeFile(kVfsExPath, text)) {
    LogInfo("[KernelConfig::mountVFSEx]: load file /config/vfsex.xml failed! \r\n");
    return false;
  }
  mountVFSExText(text, kVfsExPath);
  return true;
}

void KernelConfig::mountVFSExText(const std::string& text, const char* path) {
  TiXmlDocument document;
  ParseXmlText(document, text, path);
  // The line of the script runtime's XML reader, which the kernel cannot
  // call; TinyXML's row and column already count from 1.
  if (document.Error() && !XmlTextRefused(document))
    LogError("[LoadXML]%s: %s, line: %d, col: %d\r\n", path != nullptr ? path : "",
             document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());

  // Parents before their children, siblings in document order; walked with
  // a stack of its own so that deep nesting cannot exhaust the thread's.
  std::vector<const TiXmlElement*> pending;
  for (const TiXmlElement* top = document.FirstChildElement(); top != nullptr;
       top = top->NextSiblingElement())
    pending.insert(pending.begin(), top);
  while (!pending.empty()) {
    const TiXmlElement* element = pending.back();
    pending.pop_back();
    const std::string name = ToLowerAscii(element->Value() != nullptr ? element->Value() : "");
    if (name == "mount") {
      ApplyMount(element->Attribute("osfs"), element->Attribute("vfs"));
    } else if (name == "mount_remote") {
      ApplyRemote(element->Attribute("vfs"), element->Attribute("url"));
    } else if (name == "alias") {
      ApplyAlias(element->Attribute("target"), element->Attribute("vfs"));
    } else if (name == "directory") {
      const char* kind = element->Attribute("type");
      const char* directory = element->Attribute("path");
      if (kind != nullptr && directory != nullptr && directory[0] == '/')
        addSeekDirectory(kind, directory);
    }
    const size_t insertAt = pending.size();
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      pending.insert(pending.begin() + static_cast<std::ptrdiff_t>(insertAt), child);
  }
}

}  // namespace orvix::kernel
