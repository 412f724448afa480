#pragma once
// Named configuration variables of three kinds (text, 32-bit integer, 32-bit
// float), read from and written to XML files such as "coreconfig.xml":
//
//   <?xml version="1.0" encoding="gb2312" ?>
//   <config>
//       <string name="SEHFtp" value="ftp://..." />
//       <integer name="codepage_internal" value="65001" />
//       <float name="scale" value="1.500000" />
//   </config>
//
// Names are folded to lower case (ASCII) before every store and lookup, so
// "SEH" and "seh" are one variable; a name is at most 239 bytes (longer ones
// are refused with an Error line). The three kinds are separate name spaces.
// Not locked: set up on the main thread, then only read by other threads.
#include <cstdint>
#include <map>
#include <string>

namespace orvix::kernel {

class CoreConfig {
 public:
  static constexpr size_t kMaxNameLength = 239;

  // Builds an empty store and loads the kernel directory + "/" + fileName
  // (null: "coreconfig.xml"). A failed load logs an Error line; the store is
  // usable either way and holds what the load left.
  explicit CoreConfig(const char* fileName = "coreconfig.xml");
  virtual ~CoreConfig() = default;

  // The process-wide store, loaded from "coreconfig.xml" at first use.
  static CoreConfig& instance();

  // Loads the file (a given name replaces the stored one first). False when
  // the file cannot be read or is not well-formed (variables unchanged), when
  // it has no "config" root (store now empty), or at the first variable
  // element without "name" or "value" (variables read before it stay).
  bool load(const char* fileName = nullptr);
  // Writes every variable (a given name replaces the stored one first):
  // texts, then integers, then floats, each sorted by name. False when the
  // file cannot be written completely.
  bool save(const char* fileName = nullptr);

  // 0 when the integer variable does not exist (Error line for a null name).
  int32_t getIntegerVar(const char* name) const;
  // False (out untouched) for a null name or a missing variable.
  bool tryGetIntegerVar(const char* name, int32_t* out) const;
  // The stored text, or null when the text variable does not exist (Error
  // line for a null name). Valid until the variable is set again or the
  // store is reloaded or destroyed.
  const char* getStringVar(const char* name) const;

  // Create or overwrite; a null name (or text) does nothing.
  void setIntegerVar(const char* name, int32_t value);
  void setFloatVar(const char* name, float value);
  void setStringVar(const char* name, const char* text);

  // The path the store was loaded from and is saved to.
  const std::string& fileName() const { return fileName_; }

 private:
  std::map<std::string, std::string> strings_;
  std::map<std::string, int32_t> integers_;
  std::map<std::string, float> floats_;
  std::string fileName_;
};

}  // namespace orvix::kernel
