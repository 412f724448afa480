#pragma once
// The base of the engine's configuration objects. It places data files by
// kind ("font", "texture", ...): either by joining a name to a directory or
// by searching the directory trees registered for the kind, remembering what
// it found; it loads resources by such names; and it applies
// "/data/config/vfsex.xml", which mounts further file systems into the
// virtual file system and registers the search directories of each kind.
// Main thread (it walks the root file system).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orvix/kernel/autoref.h"

namespace orvix::kernel {

class q5Resource;

class KernelConfig {
 public:
  KernelConfig() = default;
  virtual ~KernelConfig() = default;

  // Places fileName of a kind. search false (join mode): a name beginning
  // with "/" as it is, else firstDirectory + "/" + fileName. search true:
  // an absolute name that exists as it is, else a search below
  // firstDirectory, then the kind's cache (unless refresh), the kind's
  // directories and last the whole virtual file system. False with an
  // Error line for missing arguments or a kind never registered; false and
  // an empty path when nothing is found.
  virtual bool seekFilePath(const char* kind, const char* firstDirectory, const char* fileName,
                            std::string& path, bool refresh, bool search);
  // Loads the resource of that class by a name placed in join mode (an
  // absolute name directly). The result is counted for the caller; null
  // with an Error line when the arguments are missing or the name cannot
  // be placed, null when loading fails.
  virtual orvix::utils::AutoRef<q5Resource> seekAndLoadResource(const char* firstDirectory,
                                                                const char* kind,
                                                                const char* className,
                                                                const char* fileName, bool rawRead,
                                                                bool refresh);
  // Reads "/data/config/vfsex.xml" and applies its elements (mounts,
  // aliases, remote stores, search directories). False with an Info line
  // when the file cannot be opened.
  bool mountVFSEx();
  // Applies the elements of a vfsex document given as text; what mountVFSEx
  // does once the file is read. Parse errors are logged with their
  // position and the elements read before the error are applied.
  void mountVFSExText(const std::string& text, const char* path);

  // Searches name in the virtual directory dir (ending with "/") and,
  // depth-first, below it. Found: dir becomes the file's path and true.
  // Otherwise dir becomes empty and false.
  bool findFileInTree(const std::string& name, std::string& dir);

  // The search directories of each kind, in the order they were added.
  const std::map<std::string, std::vector<std::string>>& seekDirectories() const {
    return seekDirectories_;
  }

 protected:
  // Values of derived configurations; nothing here uses them.
  std::map<std::string, std::string> stringVariables_;
  std::map<std::string, int32_t> integerVariables_;
  std::map<std::string, float> floatVariables_;

 private:
  void addSeekDirectory(const std::string& kind, const std::string& path);

  // kind -> directories (each kept once)
  std::map<std::string, std::vector<std::string>> seekDirectories_;
  // kind -> (file name -> found path)
  std::map<std::string, std::map<std::string, std::string>> seekCache_;
};

}  // namespace orvix::kernel
