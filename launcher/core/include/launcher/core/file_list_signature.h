#pragma once
// The signed game-file list. The page's list carries names, sizes and times
// only, so the patch server keeps two files beside the game files (under
// the same "pv_a.b.c.d/" folder, fetched over the same mirrors):
// "patchfilelist.sha256", one line per list entry in list order, the
// file's SHA-256 in hex, two blanks and its name ("/"-separated), each line
// ended by a line feed; and "patchfilelist.sig", the raw 64-byte Ed25519
// signature of the bytes SignedFileListMessage gives, made with the key
// whose public half is the configuration's "file_list_key".
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/core/game_file_list.h"

namespace launcher::core {

inline constexpr char kFileListHashesName[] = "patchfilelist.sha256";
inline constexpr char kFileListSignatureName[] = "patchfilelist.sig";

// The signed bytes: "patchfilelist ", the list text's length in decimal, a
// line feed, the list text exactly as the page's "patchfilelist" gave it,
// then the hash file's bytes. The length keeps the two parts apart.
std::vector<uint8_t> SignedFileListMessage(const std::string& listText,
                                           const std::string& hashesText);

struct FileHash {
  std::string name;    // "/"-separated, checked (CheckGameFileName)
  std::string sha256;  // 64 lower-case hex digits
};

// Reads the hash file. False with an Error line, and out emptied, when a
// line is not 64 hex digits, two blanks and a name that passes the name
// check, or the text does not end with a line feed.
bool ParseFileListHashes(const std::string& text, std::vector<FileHash>& out);

// One line of the hash file, as ParseFileListHashes reads it.
std::string FileListHashLine(const FileHash& hash);

enum class FileListCheck {
  kAccepted,
  kNoKey,         // the key is not 64 hex digits
  kBadSignature,  // missing, malformed or not made by the key
  kBadHashes,     // the hash file does not read or does not name the list's files in order
};

// Checks the signature over the list text and the hash file, then that the
// hash file names the parsed list's files one for one; on kAccepted each
// entry of files gets its SHA-256, otherwise files is left as it was.
FileListCheck CheckSignedFileList(const std::string& listText, const std::string& hashesText,
                                  const std::vector<uint8_t>& signature, const std::string& keyHex,
                                  std::vector<PatchFileEntry>& files);

const char* FileListCheckText(FileListCheck result);

}  // namespace launcher::core
