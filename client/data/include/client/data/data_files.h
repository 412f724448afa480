#pragma once
// Where the data tables find their files, and how they read them: whole
// files through the virtual file system with a size limit, XML documents
// through the kernel's zero-padded parse, and numbers held at the limits of
// their fields. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace cvdata {

// The folder of every data table ("/data/config/" until the engine
// configuration takes it over); ends with "/".
const std::string& DataDirectory();
void SetDataDirectory(std::string folder);

// The largest ".bin" table read whole.
inline constexpr uint64_t kMaxTableFileBytes = 256ull << 20;

// The failure lines of one data file: written while the file has not been
// read, once each, and allowed again after a read that succeeded.
class FileFailureLog {
 public:
  // True when this line has not been written since the last success (and
  // marks it written).
  bool first(const std::string& line);
  void succeeded() { written_.clear(); }

 private:
  std::string written_;  // the lines written, each ended by "\n\x01"
};

enum class ReadResult : uint8_t { Read, Missing, TooLarge };

// The whole file of the data folder in bytes. Missing: not opened (no log
// line). TooLarge: over kMaxTableFileBytes, refused with an Error line
// (once, by log).
ReadResult ReadDataFile(const char* name, std::string& bytes, FileFailureLog& log);
// The same for a full path of the virtual file system, read as bytes (no
// line-end translation): the binary files of the maps.
ReadResult ReadVirtualFile(const char* path, std::string& bytes, FileFailureLog& log);
// A file named in a data file: relative names lie in the data folder, a name
// starting with "/" is a full path of the virtual file system.
std::string DataFilePath(const std::string& name);

// Parses the XML file of the data folder into document. A missing file
// leaves it empty; a malformed one, or one the kernel refuses for its size
// or nesting, is logged (as the script runtime's XML reader logs it, once
// by log) and leaves it empty too, with the document's error set.
void LoadDataXml(const char* name, TiXmlDocument& document, FileFailureLog& log);
// The same for a full path of the virtual file system (read as text): Read
// when the file was opened, whether or not it parsed.
ReadResult LoadVirtualXml(const char* path, TiXmlDocument& document, FileFailureLog& log);

// The first child element "root" of the document, or null.
const TiXmlElement* RootOf(const TiXmlDocument& document);

// A decimal integer attribute read in 64 bits and held at the 64-bit
// limits (leading blanks and a sign as atoi reads them, 0 without digits).
// Absent: false and value unchanged.
bool AttributeInteger(const TiXmlElement& element, const char* name, int64_t& value);
// A hexadecimal attribute ("0x" accepted) held at 64 bits; false when
// absent or without a hexadecimal digit.
bool AttributeHex(const TiXmlElement& element, const char* name, uint64_t& value);
// The integer text read as AttributeInteger reads it.
int64_t ParseWideInteger(const char* text);

// The attribute cut to the field's width, as the C conversion to the
// field's type cuts it ("4000000000" stays in a u32; "-1" in a u16 is
// 65535). Absent: false, field unchanged.
template <class Field>
bool ReadField(const TiXmlElement& element, const char* name, Field& field) {
  int64_t value = 0;
  if (!AttributeInteger(element, name, value)) return false;
  field = static_cast<Field>(static_cast<uint64_t>(value));
  return true;
}

// The attribute read as ReadField reads it, or the fallback when absent.
template <class Field>
Field FieldOr(const TiXmlElement& element, const char* name, Field fallback) {
  Field value = fallback;
  ReadField(element, name, value);
  return value;
}
// The attribute's text, empty when absent.
std::string AttributeText(const TiXmlElement& element, const char* name);

// Up to count integers of a "%d,%d,..." text into values, each held at the
// 32-bit limits; the reading stops at the first text that is not a number,
// and the values not reached keep what they held. Returns how many were read.
int ReadIntegerList(const char* text, int32_t* values, int count);

// Fractions through the kernel's float reader; a non-finite value is 0.
bool AttributeFloat(const TiXmlElement& element, const char* name, float& value);

}  // namespace cvdata
