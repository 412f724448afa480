#pragma once
// The short texts characters say, grouped by a numeric group id and
// numbered from 0 within a group. They load on the first lookup from
// "/config/talk.bin", or from "/config/talk.xml" when there is no binary
// form; scripts add texts at run time ("AddTalk"). Main thread.
//
// talk.bin, little-endian u32 throughout: the group count, then per group
// its id, its text count and per text its byte length and bytes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiXmlDocument;

namespace zephrin {

struct TalkGroup {
  uint32_t id = 0;
  std::vector<std::string> texts;
};

class TalkRes {
 public:
  static constexpr const char* kBinPath = "/config/talk.bin";
  static constexpr const char* kXmlPath = "/config/talk.xml";

  // Empty and not loaded; the paths are virtual.
  explicit TalkRes(std::string binPath = kBinPath, std::string xmlPath = kXmlPath)
      : binPath_(std::move(binPath)), xmlPath_(std::move(xmlPath)) {}

  // Text number (index mod count) of the group, or "Can't find talk(g, i)."
  // when the group is missing or empty. Loads once on the first call.
  std::string getTalk(uint32_t groupId, uint32_t index);
  // A negative index or one past the count appends; 0 to count - 1 inserts
  // before that text. A null text adds an empty one.
  void addTalk(uint32_t groupId, const char* text, int32_t index);

  // The binary form, else the XML form when that parses.
  bool load();
  // False when the binary file cannot be opened. A group or text that runs
  // past the end of the file (counts and lengths are checked against the
  // bytes left before anything is allocated) ends the reading.
  bool loadFromBin();
  // Reads a bin image already in memory by the same rules.
  void readBin(const std::string& bytes);
  // Appends the texts of every "group" of the document's "root"; a "string"
  // without "value" counts as an empty text.
  void loadFromXml(const TiXmlDocument& document);
  // Writes the binary form to a file of the operating system; false with an
  // Error line when it cannot be written.
  bool saveToBin(const char* path) const;

  const std::map<uint32_t, TalkGroup>& groups() const { return groups_; }

 private:
  TalkGroup& group(uint32_t id);

  std::string binPath_;
  std::string xmlPath_;
  std::map<uint32_t, TalkGroup> groups_;
  bool loaded_ = false;
};

// Turns a talk XML file of the operating system into its binary form
// beside it: the path with its last three characters replaced by "bin".
// False with an Error line for a path shorter than three characters or a
// file that does not parse (nothing is written then).
bool OptimizeTalk(const char* path);

}  // namespace zephrin
