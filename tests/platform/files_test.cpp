/*
 * Checks File in text and binary mode, and the calls that list, copy, move, resize and inspect
 * paths, against real files in a temporary folder. Test files are prepared and read back with
 * standard streams in binary mode, so the expected bytes do not depend on the code being tested.
 * Tables of cases carry the edge conditions, above all the line ends split between two reads.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Owns a fresh folder for each test and helpers that take names relative to it; the folder is
// removed with all its contents at the end.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "platform_files_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::string path(const std::string& name) const { return root + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // test opens the file.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string root;
};

TEST_F(Folder, TextReadsFoldLineEndsAcrossChunkBoundaries) {
  // The bytes on disk, the buffer size given to each read, and the text expected once all reads
  // are joined.
  struct Case {
    std::string bytes;
    size_t chunk;
    std::string text;
  };
  const Case cases[] = {
      {"ab\r\ncd", 3, "ab\ncd"},  // the CR ends a chunk, its LF starts the next
      {"ab\r\ncd", 100, "ab\ncd"},
      {"ab\rX", 3, "ab\rX"},  // a lone CR stays
      {"x\r", 1, "x\r"},      // a CR at the end of the file
      {"\r\n\r\n", 1, "\n\n"},
      {"\r\r\n", 2, "\r\n"},
      {"", 4, ""},
      {"plain", 2, "plain"},
      // line ends after a run of plain bytes, in one chunk or across two
      {"plain text\r\nmore\rX\r\n", 100, "plain text\nmore\rX\n"},
      {"plain text\r\nmore", 11, "plain text\nmore"},
  };
  for (const Case& c : cases) {
    write("t", c.bytes);
    platform::File file;
    ASSERT_TRUE(file.open(path("t").c_str(), "rt"));
    std::string text;
    std::vector<char> chunk(c.chunk);
    // A count of 0 ends the loop, so a read must not return 0 while text remains. With "\r\n\r\n"
    // and a chunk of 1, the reads give "\n", "\n" and then 0, although each line end takes two
    // bytes from the file.
    for (size_t got; (got = file.read(chunk.data(), chunk.size())) != 0;)
      text.append(chunk.data(), got);
    EXPECT_EQ(text, c.text) << "chunk " << c.chunk;
    // The size counts bytes on disk, not folded text: "ab\r\ncd" is 6 here although only 5
    // characters were read.
    EXPECT_EQ(file.size(), static_cast<int64_t>(c.bytes.size()));
  }
}

TEST_F(Folder, BinaryReadsAndWritesKeepBytes) {
  platform::File file;
  ASSERT_TRUE(file.open(path("b").c_str(), "wt"));  // text writes pass bytes unchanged
  EXPECT_EQ(file.write("a\r\nb\n", 5), 5u);
  EXPECT_EQ(file.size(), 5);  // counts buffered bytes
  file.close();
  EXPECT_EQ(read("b"), "a\r\nb\n");
  ASSERT_TRUE(file.open(path("b").c_str(), "rb"));
  char buffer[8] = {};
  EXPECT_EQ(file.read(buffer, 8), 5u);
  // Origin 2 is the end of the file, so -2 in a five-byte file lands on position 3.
  EXPECT_TRUE(file.seek(-2, 2));
  EXPECT_EQ(file.tell(), 3);
  // Only 0, 1 and 2 are valid origins: start, current position and end.
  EXPECT_FALSE(file.seek(0, 3));
  // The object still had a file open. A failed open must leave it closed and not on the old file,
  // so reads then give 0 and the size is -1.
  EXPECT_FALSE(file.open(path("missing").c_str(), "rb"));
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.read(buffer, 1), 0u);
  EXPECT_EQ(file.size(), -1);
}

TEST_F(Folder, ListingStatusAndChanges) {
  write("f", "12345");
  ASSERT_TRUE(platform::makeDirectory(path("d").c_str()));
  // An existing folder is a failure here, whereas makeParentDirs accepts folders that are already
  // there.
  EXPECT_FALSE(platform::makeDirectory(path("d").c_str()));
  std::vector<platform::DirectoryEntry> entries;
  ASSERT_TRUE(platform::listDirectory(root.c_str(), entries));
  // The file system lists entries in no fixed order, so they are sorted before being compared by
  // index.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  // Just the two made above: the "." and ".." entries must not be listed.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "d");
  EXPECT_TRUE(entries[0].isDirectory);
  EXPECT_EQ(entries[1].name, "f");
  EXPECT_FALSE(entries[1].isDirectory);
  EXPECT_FALSE(platform::listDirectory(path("f").c_str(), entries));

  platform::PathStatus status;
  ASSERT_TRUE(platform::statPath(path("f").c_str(), status));
  EXPECT_EQ(status.size, 5u);
  EXPECT_FALSE(platform::statPath(path("none").c_str(), status));

  EXPECT_TRUE(platform::copyFile(path("f").c_str(), path("d/g").c_str()));
  EXPECT_EQ(read("d/g"), "12345");
  EXPECT_FALSE(platform::copyFile(path("d").c_str(), path("x").c_str()));  // a folder
  EXPECT_FALSE(platform::removeDirectory(path("d").c_str()));              // not empty
  // Moving the copy out empties the folder, which is why removing it now succeeds.
  EXPECT_TRUE(platform::movePath(path("d/g").c_str(), path("h").c_str()));
  EXPECT_TRUE(platform::removeDirectory(path("d").c_str()));
  EXPECT_TRUE(platform::removeFile(path("h").c_str()));
  EXPECT_FALSE(platform::removeFile(path("h").c_str()));
  // The two sides must agree: the path ends in a slash only when it is the root itself.
  EXPECT_EQ(platform::temporaryDirectory().back() == '/', platform::temporaryDirectory() == "/");
}

TEST_F(Folder, SizingAFileKeepsItsBytesUpToTheNewLength) {
  struct Case {
    const char* name;
    const char* before;  // null: no file
    uint64_t size;
    // Expected contents; those with zero bytes are built with an explicit length, since a plain
    // literal would end at the first zero.
    std::string after;
  };
  const Case cases[] = {
      {"made", nullptr, 4, std::string(4, '\0')},
      {"made empty", nullptr, 0, ""},
      {"cut", "abcdef", 3, "abc"},
      {"grown", "ab", 5, std::string("ab\0\0\0", 5)},
      {"kept", "abc", 3, "abc"},
  };
  for (const Case& c : cases) {
    if (c.before != nullptr) write(c.name, c.before);
    // Starts at the opposite of the expected value, here and in the failing cases below, so the
    // call has to set it.
    bool opened = false;
    EXPECT_TRUE(platform::sizeFile(path(c.name).c_str(), c.size, opened)) << c.name;
    EXPECT_TRUE(opened) << c.name;
    EXPECT_EQ(read(c.name), c.after) << c.name;
  }
  ASSERT_TRUE(platform::makeDirectory(path("d").c_str()));
  // One name is a folder and the other has no parent folder; both fail before a file is opened.
  for (const char* name : {"d", "none/f"}) {
    bool opened = true;
    EXPECT_FALSE(platform::sizeFile(path(name).c_str(), 1, opened)) << name;
    EXPECT_FALSE(opened) << name;
  }
  // The failed call must not have made the missing folder or the file.
  EXPECT_FALSE(platform::fileExists(path("none/f").c_str()));
}

TEST_F(Folder, AReadableFilesStatusComesFromTheOpenedFile) {
  write("f", "12345");
  ASSERT_TRUE(platform::setFileTime(path("f").c_str(), 1600000000));
  platform::PathStatus status;
  ASSERT_TRUE(platform::statReadableFile(path("f").c_str(), status));
  EXPECT_FALSE(status.isDirectory);
  EXPECT_EQ(status.size, 5u);
  EXPECT_EQ(status.modifiedTime, 1600000000u);
  ASSERT_TRUE(platform::makeDirectory(path("d").c_str()));
  for (const char* name : {"d", "none"})
    EXPECT_FALSE(platform::statReadableFile(path(name).c_str(), status)) << name;
}

}  // namespace
