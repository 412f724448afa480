// The signed game-file list: the SHA-256 file, the signature over the list
// and that file, game files checked against it, and the worker that starts
// nothing from an unsigned or altered list. The signed bytes are built here
// from their documented layout and signed with OpenSSL directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game_files_fixture.h"
#include "launcher/core/file_digest.h"
#include "launcher/core/file_list_signature.h"
#include "launcher/signing_key.h"
#include "support/capture_appender.h"

namespace launcher::core {
namespace {

using orvix::test::fileListMessage;
using orvix::test::sha256Of;
using orvix::test::SigningKey;

// The zone is 8 hours ahead of UTC, the 28800 seconds given to ParseGameFileList below, so the
// number stands for 11:46:46 UTC.
constexpr int64_t kListTime = 1356608806;  // "2012-12-27 19:46:46" of the patch server's zone
// The lengths 7 and 3 have to agree with the sizes in kList. Altered contents such as "client?"
// and "PAK" keep the same length on purpose, so that only the hash can tell them apart.
const std::string kClient = "client!";
const std::string kPak = "pak";
// Each file is a group of name, size and time. Names use a backslash here and a slash in the hash
// file, so the two forms have to be matched with each other.
const std::string kList = "cv_clients;7;2012-12-27 19:46:46;data\\a b.pak;3;2012-12-27 19:46:46;";

// The lines follow the order of the argument, which matters because hashes in another order than
// the list are refused. Digest and name are separated by exactly two blanks.
std::string hashesOf(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string text;
  for (const auto& [name, bytes] : files) text += sha256Of(bytes) + "  " + name + "\n";
  return text;
}

// Built from the constants above while the program starts. Objects in one source file are
// initialised from top to bottom, so this has to stay below kClient and kPak.
const std::string kHashes = hashesOf({{"cv_clients", kClient}, {"data/a b.pak", kPak}});

std::vector<uint8_t> bytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(FileListHashes, LinesReadPrintBackAndBadLinesAreRefused) {
  std::vector<FileHash> hashes;
  // Capital digits and a backslash are accepted on reading and normalised to small digits and a
  // slash, so a line may print back differently from how it was read.
  ASSERT_TRUE(ParseFileListHashes(
      std::string(64, 'A') + "  data\\x.pak\n" + std::string(64, '0') + "  a\n", hashes));
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_EQ(hashes[0].sha256, std::string(64, 'a'));
  EXPECT_EQ(hashes[0].name, "data/x.pak");
  EXPECT_EQ(FileListHashLine(hashes[1]), std::string(64, '0') + "  a\n");
  // An empty text is a valid list of no files. It also replaces the two entries from the parse
  // before.
  EXPECT_TRUE(ParseFileListHashes("", hashes));
  EXPECT_TRUE(hashes.empty());

  std::string digest;
  orvix::test::TempDir folder;
  ASSERT_TRUE(FileSha256(folder.write("f", kClient), digest));
  EXPECT_EQ(digest, sha256Of(kClient));
  EXPECT_FALSE(FileSha256(folder.file("missing"), digest));

  const std::string digits(64, 'b');
  // Each text breaks one rule of the line format, so a parser that relaxes a single rule fails
  // under that rule's name.
  const std::pair<const char*, std::string> refused[] = {
      {"no final line feed", digits + "  a"},
      {"63 digits", digits.substr(1) + "  a\n"},
      {"one blank", digits + " a\n"},
      {"no name", digits + "  \n"},
      {"not hex", "g" + digits.substr(1) + "  a\n"},
      {"a name that leaves the folder", digits + "  ../a\n"},
      {"a carriage return", digits + "  a\r\n"},
      {"an empty line", "\n"},
  };
  for (const auto& [name, text] : refused) {
    orvix::test::CaptureAppender log;
    // An old entry is planted so that a refusal has to empty the list. Merely leaving it untouched
    // would let stale hashes pass for the new ones.
    hashes = {{"old", "x"}};
    EXPECT_FALSE(ParseFileListHashes(text, hashes)) << name;
    EXPECT_TRUE(hashes.empty()) << name;
    EXPECT_TRUE(log.contains("<Error>")) << name;
  }
}

TEST(SignedFileList, TheSignatureCoversTheListAndEveryHash) {
  SigningKey key, stranger;
  const std::vector<uint8_t> signature = key.sign(fileListMessage(kList, kHashes));
  std::vector<PatchFileEntry> files;
  ASSERT_TRUE(ParseGameFileList(kList, 28800, files));
  // Acceptance does more than answer: it copies each digest into the matching entry of the files,
  // where UpdateGameFiles looks for it.
  ASSERT_EQ(CheckSignedFileList(kList, kHashes, signature, key.publicHex(), files),
            FileListCheck::kAccepted);
  EXPECT_EQ(files[0].sha256, sha256Of(kClient));
  EXPECT_EQ(files[1].sha256, sha256Of(kPak));

  // Only the size changes, from 7 to 8, and the text keeps its length. The signature thus has to
  // cover the list's content and not just its length.
  const std::string otherList =
      "cv_clients;8;2012-12-27 19:46:46;data\\a b.pak;3;2012-12-27 19:46:46;";
  const std::string otherHashes = hashesOf({{"cv_clients", "client?"}, {"data/a b.pak", kPak}});
  // This text and the next are signed correctly in the cases below, so only the comparison of the
  // hash lines with the list can refuse them.
  const std::string reordered = hashesOf({{"data/a b.pak", kPak}, {"cv_clients", kClient}});
  const std::string oneMissing = hashesOf({{"cv_clients", kClient}});
  // In the case of the moved bytes, list and hashes joined together are the same bytes as before.
  // Only the list's length in the signed header fixes where one ends and the other begins. Without
  // that number, five characters could move across the border under a valid signature.
  const struct {
    const char* name;
    std::string list, hashes;
    std::vector<uint8_t> signature;
    std::string key;
    FileListCheck expected;
  } cases[] = {
      {"another list, the old signature", otherList, kHashes, signature, key.publicHex(),
       FileListCheck::kBadSignature},
      {"another hash, the old signature", kList, otherHashes, signature, key.publicHex(),
       FileListCheck::kBadSignature},
      {"the list alone signed", kList, kHashes, key.sign(bytesOf(kList)), key.publicHex(),
       FileListCheck::kBadSignature},
      {"bytes moved from the hashes into the list", kList + kHashes.substr(0, 5), kHashes.substr(5),
       key.sign(bytesOf("patchfilelist " + std::to_string(kList.size()) + "\n" + kList + kHashes)),
       key.publicHex(), FileListCheck::kBadSignature},
      {"a foreign signature", kList, kHashes, stranger.sign(fileListMessage(kList, kHashes)),
       key.publicHex(), FileListCheck::kBadSignature},
      {"no signature", kList, kHashes, {}, key.publicHex(), FileListCheck::kBadSignature},
      {"no key", kList, kHashes, signature, "", FileListCheck::kNoKey},
      {"a key that does not read", kList, kHashes, signature, "zz" + key.publicHex().substr(2),
       FileListCheck::kNoKey},
      {"signed hashes in another order", kList, reordered,
       key.sign(fileListMessage(kList, reordered)), key.publicHex(), FileListCheck::kBadHashes},
      {"a signed file without its hash", kList, oneMissing,
       key.sign(fileListMessage(kList, oneMissing)), key.publicHex(), FileListCheck::kBadHashes},
  };
  for (const auto& c : cases) {
    orvix::test::CaptureAppender log;
    // The files are parsed anew for each case, because the accepted check above has filled in
    // their hashes and the test for empty ones would otherwise fail.
    ASSERT_TRUE(ParseGameFileList(kList, 28800, files));
    EXPECT_EQ(CheckSignedFileList(c.list, c.hashes, c.signature, c.key, files), c.expected)
        << c.name;
    EXPECT_TRUE(files[0].sha256.empty() && files[1].sha256.empty())
        << c.name << ": no hash of a refused list is used";
  }
}

TEST_F(GameFilesTest, SignedHashesDecideWhatIsCurrentAndAForeignFileIsRemoved) {
  server_.folder.write("pv_1.0.0.1/cv_clients", kClient);
  server_.folder.write("pv_1.0.0.1/data/a b.pak", "PAK");  // the right size, other bytes
  cache_.write("system/cv_clients", "client?");            // the right size and time, other bytes
  // The time is set after the write, which would otherwise leave the present time on the file.
  // Size and time now agree with the list, and only the digest differs.
  platform::setFileTime(cache_.file("system/cv_clients").c_str(), kListTime);
  GameFileUpdate work = update();
  ASSERT_TRUE(ParseGameFileList(kList, 28800, work.files));
  // The hashes are set by hand, so this test depends on the updater alone and not on the signature
  // check.
  work.files[0].sha256 = sha256Of(kClient);
  work.files[1].sha256 = sha256Of(kPak);

  orvix::test::CaptureAppender log;
  // One refused file makes the whole result a failure, yet the client, whose bytes are right, is
  // still replaced.
  EXPECT_EQ(UpdateGameFiles(work), GameFilesResult::kFailed);
  EXPECT_EQ(cache_.read("system/cv_clients"), kClient)
      << "size and time alone do not make a copy current";
  EXPECT_FALSE(cache_.exists("system/data/a b.pak")) << "a refused file is not left for use";
  // The file is requested five times before the updater gives up. The blank in its name is sent as
  // %20.
  EXPECT_EQ(std::count(server_.fetched.begin(), server_.fetched.end(), "pv_1.0.0.1/data/a%20b.pak"),
            5);
  EXPECT_TRUE(log.contains("<Error>"));
  EXPECT_TRUE(
      log.contains("pv_1.0.0.1/data/a%20b.pak refused: its SHA-256 differs from the signed list."));

  // With the right bytes on the server, the same work succeeds. The run after it must fetch
  // nothing, which shows that the digest of a local copy is accepted as well as refused.
  server_.folder.write("pv_1.0.0.1/data/a b.pak", kPak);
  EXPECT_EQ(UpdateGameFiles(work), GameFilesResult::kDone);
  server_.fetched.clear();
  EXPECT_EQ(UpdateGameFiles(work), GameFilesResult::kDone);
  EXPECT_TRUE(server_.fetched.empty()) << "matching copies are current";
}

// The worker with "file_list_key" set; the server holds a correctly signed
// list for the task's one file unless a case changes it.
class SignedWorkerTest : public WorkerTest {
 protected:
  // The last group may go without its closing semicolon. The signature is over these exact bytes,
  // so the text the page passes must match it to the character.
  static constexpr const char* kOneFile = "cv_clients;7;2012-12-27 19:46:46";

  void publish(const std::string& client, const std::string& hashes,
               const std::vector<uint8_t>& signature) {
    // The cache is emptied so that a client from an earlier case cannot count as current. The
    // signature is removed separately because an empty one is not written, and the previous case's
    // file would remain.
    std::filesystem::remove_all(home_.file("cache"));
    std::filesystem::remove(server_.folder.file("pv_1.0.0.1/patchfilelist.sig"));
    server_.folder.write("pv_1.0.0.1/cv_clients", client);
    server_.folder.write("pv_1.0.0.1/patchfilelist.sha256", hashes);
    if (!signature.empty()) server_.folder.write("pv_1.0.0.1/patchfilelist.sig", signature);
    server_.fetched.clear();
    started_.clear();
  }
  LaunchWorkerTask signedTask() {
    LaunchWorkerTask out = task();
    // The key is what turns the check on. A task without it runs as it did before, as the last
    // test shows.
    out.fileListKey = key_.publicHex();
    return out;
  }
  const std::string oneHash_ = hashesOf({{"cv_clients", kClient}});
  SigningKey key_;
};

TEST_F(SignedWorkerTest, ASignedListStartsTheCheckedClient) {
  orvix::test::CaptureAppender log;
  publish(kClient, oneHash_, key_.sign(fileListMessage(kOneFile, oneHash_)));
  const LaunchWorkerResult result = RunLaunchWorker(signedTask());
  EXPECT_TRUE(result.clientStarted);
  // The order matters: the hashes and the signature come first, and the client is requested only
  // once both have been accepted.
  EXPECT_EQ(server_.fetched,
            (std::vector<std::string>{"pv_1.0.0.1/patchfilelist.sha256",
                                      "pv_1.0.0.1/patchfilelist.sig", "pv_1.0.0.1/cv_clients"}));
  // The two fetched files are only needed for the check, so their temporary copies must be gone
  // afterwards.
  EXPECT_FALSE(std::filesystem::exists(result.cacheFolder + "patchfilelist.sig.tmp"));
  EXPECT_FALSE(std::filesystem::exists(result.cacheFolder + "patchfilelist.sha256.tmp"));
  EXPECT_FALSE(log.contains("<Warn>"));
  EXPECT_FALSE(log.contains("<Error>"));
}

TEST_F(SignedWorkerTest, AnUnsignedOrAlteredListStartsNothing) {
  SigningKey stranger;
  const std::vector<uint8_t> signature = key_.sign(fileListMessage(kOneFile, oneHash_));
  const std::string otherHash = hashesOf({{"cv_clients", "client?"}});
  // Each case names the message it expects, since "nothing started" alone could come from a
  // different failure. The altered page list differs by one second, and the other client comes
  // with its own correct hash, so only the old signature is wrong there.
  const struct {
    const char* name;
    std::string client, hashes;
    std::vector<uint8_t> signature;
    std::string pageList;
    std::string logged;
  } cases[] = {
      {"no signature", kClient, oneHash_, {}, kOneFile, "patchfilelist.sig could not be fetched"},
      {"a foreign signature", kClient, oneHash_, stranger.sign(fileListMessage(kOneFile, oneHash_)),
       kOneFile, "the game-file list is refused: signature does not match"},
      {"the page's list altered", kClient, oneHash_, signature, "cv_clients;7;2012-12-27 19:46:47",
       "the game-file list is refused: signature does not match"},
      {"another client, its correct hash, the old signature", "client?", otherHash, signature,
       kOneFile, "the game-file list is refused: signature does not match"},
      {"the client on the server altered", "client?", oneHash_, signature, kOneFile,
       "refused: its SHA-256 differs from the signed list"},
      {"the client not in the signed list", kClient, hashesOf({{"other", kClient}}),
       key_.sign(fileListMessage("other;7;2012-12-27 19:46:46", hashesOf({{"other", kClient}}))),
       "other;7;2012-12-27 19:46:46", "cv_clients is not in the signed game-file list"},
  };
  for (const auto& c : cases) {
    orvix::test::CaptureAppender log;
    publish(c.client, c.hashes, c.signature);
    // The file "other" is really on the server, so the update itself can succeed and the start
    // fails only because the client is not in the list.
    if (c.pageList.rfind("other", 0) == 0) server_.folder.write("pv_1.0.0.1/other", kClient);
    LaunchWorkerTask work = signedTask();
    work.settings.fileList = c.pageList;
    EXPECT_FALSE(RunLaunchWorker(work).clientStarted) << c.name;
    EXPECT_TRUE(started_.empty()) << c.name;
    EXPECT_TRUE(log.contains("<Error>")) << c.name;
    EXPECT_TRUE(log.contains(c.logged)) << c.name;
    // The client may be requested only where its own bytes are wrong. There the list was accepted,
    // and the mismatch shows only after the download. In the other cases the run ends without
    // asking for it.
    EXPECT_EQ(
        std::count(server_.fetched.begin(), server_.fetched.end(), "pv_1.0.0.1/cv_clients") > 0,
        c.logged.find("SHA-256 differs") != std::string::npos)
        << c.name << ": nothing of a refused list is fetched";
  }
}

TEST_F(SignedWorkerTest, SkipPatchStillChecksWithAKeyAndWithoutOneWarnsOnce) {
  publish(kClient, oneHash_, key_.sign(fileListMessage(kOneFile, oneHash_)));
  const std::string local = home_.file("cache") + "/gencache/p1/system/cv_clients";
  // The planted copy has the listed size and time, so it looks current unless its digest is
  // computed. The time again has to be set after the write.
  const auto plantAlteredCopy = [&] {
    std::filesystem::create_directories(std::filesystem::path(local).parent_path());
    home_.write("cache/gencache/p1/system/cv_clients", "client?");
    platform::setFileTime(local.c_str(), kListTime);
  };
  orvix::test::CaptureAppender log;
  plantAlteredCopy();
  LaunchWorkerTask work = signedTask();
  // With a key the setting must not get round the check: the run fetches and compares as usual and
  // logs that it ignored the setting.
  work.settings.skipPatch = true;
  EXPECT_TRUE(RunLaunchWorker(work).clientStarted);
  EXPECT_EQ(orvix::test::TempDir::readFile(local), kClient)
      << "the altered copy was replaced before the start";
  EXPECT_TRUE(log.contains("skippatch is ignored"));

  // The first run repaired the copy and left log lines and requests behind. All three are put back
  // to their starting state, or the counts below would include the first run.
  log.clear();
  plantAlteredCopy();
  server_.fetched.clear();
  // Only the key changes from the run above, so the different outcome is due to it alone.
  work.fileListKey.clear();
  EXPECT_TRUE(RunLaunchWorker(work).clientStarted)
      << "without a key as before: skippatch skips the check";
  EXPECT_TRUE(server_.fetched.empty());
  const std::vector<std::string> lines = log.lines();
  // Warnings are counted and not just looked for, so a message repeated for each file or step
  // would fail here.
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& line) { return line.find("<Warn>") != std::string::npos; }),
            1);
  EXPECT_TRUE(
      log.contains("no file_list_key: the game files are not checked against a signed list."));
}

}  // namespace
}  // namespace launcher::core
