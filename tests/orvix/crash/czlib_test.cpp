/*
 * Packs files from a temporary folder into a zip, reads it back with readZip and compares entry
 * names and contents, then checks the calls that must fail. The archive is closed before it is
 * read.
 */
#include "orvix/crash/czlib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "crash_support.h"
#include "support/temp_dir.h"

namespace {

using orvix::test::TempDir;

TEST(CZLib, StoresFilesUnderTheirPathWithoutTheFirstComponent) {
  TempDir dir;
  std::string big;
  // The lines add up to 48,890 bytes: eleven full blocks and a partial one.
  for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i) + "\n";  // several 4 KiB blocks
  const std::string first = dir.write("logs/first.log", big);
  const std::string empty = dir.write("empty.txt", "");
  orvix::crash::CZLib archive;
  ASSERT_TRUE(archive.open(dir.file("report.zip").c_str()));
  EXPECT_TRUE(archive.addFile(first.c_str()));
  EXPECT_TRUE(archive.addFile(empty.c_str()));
  EXPECT_FALSE(archive.addFile(dir.file("missing.txt").c_str()));
  EXPECT_FALSE(archive.addFile("no-separator.txt")) << "no entry name can be formed";
  archive.close();

  const auto entries = orvix::test::readZip(dir.file("report.zip"));
  // Neither refused file leaves an entry behind, and the refusals do not spoil the files added
  // before them.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.at(first.substr(1)), big);  // "/tmp/..." is stored as "tmp/..."
  EXPECT_EQ(entries.at(empty.substr(1)), "");
}

TEST(CZLib, FailsWithoutAnOpenArchive) {
  TempDir dir;
  orvix::crash::CZLib archive;
  EXPECT_FALSE(archive.addFile(dir.write("a.txt", "a").c_str()));
  EXPECT_FALSE(archive.open(dir.file("no/such/folder/report.zip").c_str()));
  EXPECT_FALSE(archive.open(nullptr));
}

}  // namespace
