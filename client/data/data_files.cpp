// Reading the data tables' files.
#include "client/data/data_files.h"

#include <tinyxml.h>

#include <cctype>
#include <cmath>
#include <utility>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/xml_text.h"

namespace cvdata {
namespace {

// Reads whole table files into memory and turns them into XML documents or typed attribute values.
// The readers that take a bare name put the shared folder in front of it, and those that take a
// path use it as given; both end in readWhole, which opens, measures, reads and closes the file.
// Failures that are logged pass through the caller's FileFailureLog, so one log object lets the
// same line out once. The folder is a single static string without a lock, and DataDirectory
// returns a reference to it, so a later SetDataDirectory shows through.
std::string& directory() {
  static std::string folder = "/data/config/";
  return folder;
}

constexpr uint32_t kOpenRead = 17;
// Read without the text mode's line-end translation.
constexpr uint32_t kOpenBinaryRead = 1;

}  // namespace

const std::string& DataDirectory() { return directory(); }

void SetDataDirectory(std::string folder) {
  // Paths are built by plain joining, so the folder must end in a slash; an empty folder becomes
  // "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  directory() = std::move(folder);
}

bool FileFailureLog::first(const std::string& line) {
  // The end mark keeps a line from matching the start of a longer one: after "parse error", a
  // plain "parse" still counts as new.
  const std::string entry = line + "\n\x01";
  if (written_.find(entry) != std::string::npos) return false;
  written_ += entry;
  return true;
}

std::string DataFilePath(const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : DataDirectory() + name;
}

namespace {

ReadResult readWhole(const char* path, uint32_t mode, std::string& bytes, FileFailureLog& log) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, mode);
  if (file == nullptr) return ReadResult::Missing;
  const int32_t size = file->GetSize();
  // The sign is tested first because the cast would turn a negative size into a huge one. The
  // limit is checked before the buffer is allocated.
  if (size < 0 || static_cast<uint64_t>(size) > kMaxTableFileBytes) {
    if (log.first("too large"))
      orvix::kernel::LogError("[cvdata]%s holds %d bytes, more than the %llu a table may read\r\n",
                              path, size, static_cast<unsigned long long>(kMaxTableFileBytes));
    q5Kernel_CloseFile(file);
    return ReadResult::TooLarge;
  }
  bytes.assign(static_cast<size_t>(size), '\0');
  // An empty file skips the read and still counts as Read, with no bytes. A short read is not an
  // error either: the buffer shrinks to what arrived.
  const uint32_t got = size > 0 ? file->Read(bytes.data(), static_cast<uint32_t>(size)) : 0;
  bytes.resize(got);
  q5Kernel_CloseFile(file);
  return ReadResult::Read;
}

}  // namespace

ReadResult ReadDataFile(const char* name, std::string& bytes, FileFailureLog& log) {
  return readWhole((DataDirectory() + name).c_str(), kOpenRead, bytes, log);
}

ReadResult ReadVirtualFile(const char* path, std::string& bytes, FileFailureLog& log) {
  return readWhole(path, kOpenBinaryRead, bytes, log);
}

void LoadDataXml(const char* name, TiXmlDocument& document, FileFailureLog& log) {
  LoadVirtualXml((DataDirectory() + name).c_str(), document, log);
}

// A parse failure still returns Read, because the file itself was read; only the emptied document
// shows that there is no table.
ReadResult LoadVirtualXml(const char* path, TiXmlDocument& document, FileFailureLog& log) {
  std::string text;
  const ReadResult read = readWhole(path, kOpenRead, text, log);
  if (read != ReadResult::Read) return read;
  std::string refusal;
  if (orvix::kernel::ParseXmlText(document, text, path, TIXML_DEFAULT_ENCODING, &refusal))
    return read;
  // What the reader built before its error is not a table: the tables see
  // an empty document, as for a missing file.
  document.Clear();
  if (!refusal.empty()) {
    if (log.first(refusal)) orvix::kernel::LogError("%s", refusal.c_str());
  } else if (log.first("parse")) {
    // Clear removes the nodes but not the error state, so the description, row and column still
    // belong to the failed parse.
    orvix::kernel::LogError("[LoadXML]%s: %s, line: %d, col: %d\r\n", path, document.ErrorDesc(),
                            document.ErrorRow(), document.ErrorCol());
  }
  return read;
}

const TiXmlElement* RootOf(const TiXmlDocument& document) {
  return document.FirstChildElement("root");
}

// Reading stops at the first character that is not a digit, without reporting it: "12abc" gives
// 12, while "abc" and null give 0. Values out of range saturate.
int64_t ParseWideInteger(const char* text) {
  if (text == nullptr) return 0;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  uint64_t magnitude = 0;
  bool held = false;
  for (; *text >= '0' && *text <= '9'; ++text) {
    const uint64_t digit = static_cast<uint64_t>(*text - '0');
    // Tested before multiplying, since unsigned overflow would wrap unnoticed. At
    // 1844674407370955161 a further 5 still fits, but a 6 sets held.
    if (magnitude > (UINT64_MAX - digit) / 10) {
      held = true;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (negative) {
    if (held || magnitude > uint64_t{INT64_MAX} + 1) return INT64_MIN;
    // The magnitude 2^63 has no positive int64_t counterpart, so it is answered directly instead
    // of being cast and negated.
    return magnitude == uint64_t{INT64_MAX} + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
  }
  if (held || magnitude > uint64_t{INT64_MAX}) return INT64_MAX;
  return static_cast<int64_t>(magnitude);
}

bool AttributeInteger(const TiXmlElement& element, const char* name, int64_t& value) {
  const char* text = element.Attribute(name);
  if (text == nullptr) return false;
  value = ParseWideInteger(text);
  return true;
}

bool AttributeHex(const TiXmlElement& element, const char* name, uint64_t& value) {
  const char* text = element.Attribute(name);
  if (text == nullptr) return false;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  // The prefix is skipped only when a hex digit follows it, so a bare "0x" reads as the digit 0.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      std::isxdigit(static_cast<unsigned char>(text[2])))
    text += 2;
  if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
  uint64_t result = 0;
  for (; std::isxdigit(static_cast<unsigned char>(*text)); ++text) {
    const int c = std::tolower(static_cast<unsigned char>(*text));
    const uint64_t digit = static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    // Shifting by four would push out set bits once the top four are in use, so the value
    // saturates; leading zeros do no harm.
    if (result > (UINT64_MAX >> 4)) {
      result = UINT64_MAX;
      break;
    }
    result = (result << 4) | digit;
  }
  value = result;
  return true;
}

std::string AttributeText(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text != nullptr ? text : "";
}

// Returns how many values were stored and leaves the rest of the array untouched: "3,-7,x" stores
// two.
int ReadIntegerList(const char* text, int32_t* values, int count) {
  const char* p = text != nullptr ? text : "";
  int read = 0;
  while (read < count) {
    while (*p == ' ' || *p == '\t') ++p;
    const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
    if (*digits < '0' || *digits > '9') break;
    const int64_t value = ParseWideInteger(p);
    values[read++] = value > INT32_MAX   ? INT32_MAX
                     : value < INT32_MIN ? INT32_MIN
                                         : static_cast<int32_t>(value);
    // ParseWideInteger does not tell where it stopped, so the digits are stepped over again here.
    p = digits;
    while (*p >= '0' && *p <= '9') ++p;
    // Blanks are allowed before a number but not before its comma: "1, 2" gives two values, "1 ,2"
    // only one.
    if (*p != ',') break;
    ++p;
  }
  return read;
}

bool AttributeFloat(const TiXmlElement& element, const char* name, float& value) {
  const char* text = element.Attribute(name);
  if (text == nullptr) return false;
  const float read = orvix::kernel::ParseFloatText(text);
  // Infinity and NaN become 0 and still count as present, which keeps them out of later
  // arithmetic.
  value = std::isfinite(read) ? read : 0.0f;
  return true;
}

}  // namespace cvdata
