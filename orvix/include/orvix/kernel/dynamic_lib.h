#pragma once
// One shared library loaded at run time. The file name is the name given to
// Open followed by the suffix given at construction (".so" by default). The
// library stays loaded until Close or destruction.
#include <string>

namespace orvix::kernel {

class DynamicLib {
 public:
  explicit DynamicLib(const char* suffix = nullptr);
  // Closes the library when it is open.
  virtual ~DynamicLib();
  DynamicLib(const DynamicLib&) = delete;
  DynamicLib& operator=(const DynamicLib&) = delete;

  // Closes any open library, then loads name + suffix (a name that already
  // ends in the suffix gets it twice). A null name logs an Info line; false
  // on failure, with the object closed.
  virtual bool Open(const char* name);
  // Unloads the library when one is open.
  virtual void Close();
  virtual bool IsOpen() const { return module_ != nullptr; }
  // The exported symbol's address; null (with an Info line) for a null
  // name or a closed library, null when the library does not export it.
  virtual void* QuerySymbol(const char* name);

  // The path the library was loaded from; empty while closed.
  const std::string& path() const { return path_; }
  const std::string& suffix() const { return suffix_; }

 protected:
  // Closes any open library, then loads the file at exactly this path.
  bool OpenFile(const std::string& path);

 private:
  void* module_ = nullptr;
  std::string path_;
  std::string suffix_;
};

}  // namespace orvix::kernel
