// The signed game-file list: the signed bytes, the hash file and the check.
#include "launcher/core/file_list_signature.h"

#include <cctype>

#include "orvix/kernel/logger.h"
#include "signature_check.h"

namespace launcher::core {

namespace {

constexpr size_t kHexDigits = 64;

bool refuse(const char* what, size_t line) {
  orvix::kernel::LogError("[CheckSignedFileList] %s %s in line %zu.\r\n", kFileListHashesName, what,
                          line);
  return false;
}

// Lower-case hex of the 64 digits at the line's start; false when one is
// not a hex digit.
bool readDigits(const std::string& line, std::string& out) {
  out = line.substr(0, kHexDigits);
  for (char& c : out) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return true;
}

}  // namespace

std::vector<uint8_t> SignedFileListMessage(const std::string& listText,
                                           const std::string& hashesText) {
  const std::string head = "patchfilelist " + std::to_string(listText.size()) + "\n";
  std::vector<uint8_t> message(head.begin(), head.end());
  message.insert(message.end(), listText.begin(), listText.end());
  message.insert(message.end(), hashesText.begin(), hashesText.end());
  return message;
}

bool ParseFileListHashes(const std::string& text, std::vector<FileHash>& out) {
  out.clear();
  std::vector<FileHash> hashes;
  size_t lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    ++lineNumber;
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) return refuse("does not end with a line feed", lineNumber);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    FileHash hash;
    if (line.size() <= kHexDigits + 2 || !readDigits(line, hash.sha256))
      return refuse("has no SHA-256 of 64 hex digits", lineNumber);
    if (line.compare(kHexDigits, 2, "  ") != 0)
      return refuse("has no two blanks after the SHA-256", lineNumber);
    hash.name = line.substr(kHexDigits + 2);
    if (!CheckGameFileName(hash.name)) return refuse("names no plain relative path", lineNumber);
    hashes.push_back(std::move(hash));
  }
  out = std::move(hashes);
  return true;
}

std::string FileListHashLine(const FileHash& hash) { return hash.sha256 + "  " + hash.name + "\n"; }

FileListCheck CheckSignedFileList(const std::string& listText, const std::string& hashesText,
                                  const std::vector<uint8_t>& signature, const std::string& keyHex,
                                  std::vector<PatchFileEntry>& files) {
  if (!IsEd25519KeyText(keyHex)) return FileListCheck::kNoKey;
  if (!Ed25519SignatureMatches(SignedFileListMessage(listText, hashesText), signature, keyHex))
    return FileListCheck::kBadSignature;
  std::vector<FileHash> hashes;
  if (!ParseFileListHashes(hashesText, hashes) || hashes.size() != files.size())
    return FileListCheck::kBadHashes;
  for (size_t index = 0; index < files.size(); ++index)
    if (hashes[index].name != files[index].name) return FileListCheck::kBadHashes;
  for (size_t index = 0; index < files.size(); ++index) files[index].sha256 = hashes[index].sha256;
  return FileListCheck::kAccepted;
}

const char* FileListCheckText(FileListCheck result) {
  switch (result) {
    case FileListCheck::kAccepted: return "accepted";
    case FileListCheck::kNoKey: return "file_list_key is not 64 hex digits";
    case FileListCheck::kBadSignature: return "signature does not match";
    case FileListCheck::kBadHashes:
      return "the SHA-256 file does not name the list's files in order";
  }
  return "";
}

}  // namespace launcher::core
