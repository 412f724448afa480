// Scripts opening, reading, writing and seeking files in a disk folder of
// the installation's tree mounted at "/sf"; mounts made by scripts; the
// constants; refusals of folders and files outside the installation; files
// used after "CloseFile".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_buffer.h"
#include "script_state_fixture.h"
#include "support/pack_fixtures.h"
#include "support/temp_dir.h"

namespace {

using orvix::test::TempDir;

// Mounts a temporary folder that lies inside the installation, which file access requires, and
// keeps a second one outside it for the refusals.
class FileScript : public orvix::test::BufferAndFileScriptState {
 protected:
  FileScript() : inside_(std::filesystem::path(q5Kernel_GetKernelDir())) {}

  void SetUp() override {
    BufferAndFileScriptState::SetUp();
    q5Kernel_CreateDirectory("/sf");
    ASSERT_TRUE(q5Kernel_MountVFS("/sf", orvix::kernel::VFS_TYPE_PHYSICS, inside_.path().c_str()));
  }
  void TearDown() override {
    // Files still held by the script globals must be let go before the folder they lie in is
    // unmounted; closing the state then takes care of whatever is left.
    run("f = nil g = nil b = nil");
    ScriptState::TearDown();
    orvix::kernel::q5VFS* fs = q5Kernel_GetKernelServer()->GetFileSystem();
    // The paths below "/sf" come before "/sf" itself. The list covers what any test here may have
    // made, so for many tests some of the calls find nothing, and their results are ignored.
    for (const char* path :
         {"/sf/sub", "/sf/made", "/sf", "/sfalias", "/scriptmount", "/treefile.txt"}) {
      fs->UnmountVFS(path);
      fs->Delete(path);
    }
  }

  TempDir inside_;
  TempDir outside_;
};

TEST_F(FileScript, ConstantsHaveTheirValues) {
  // The open flags are separate bits, so scripts can combine them with +: OPENFILE_WRITE +
  // OPENFILE_APPEND is 6.
  EXPECT_EQ(eval("table.concat({OPENFILE_READ, OPENFILE_WRITE, OPENFILE_APPEND, OPENFILE_NODESTROY,"
                 " OPENFILE_TEXT, SEEK_SET, SEEK_CUR, SEEK_END}, ',')"),
            "1,2,4,8,16,0,1,2");
}

TEST_F(FileScript, WriteThenReadSeekAndPosition) {
  // The second write wants 4 bytes from offset 8 of a 10-byte buffer, which would end at 12. It is
  // refused as a whole instead of writing the 2 bytes that exist, so the file keeps its 10.
  ASSERT_EQ(run("b = luaBuffer(10)\n"
                "b:SetString(0, '0123456789')\n"
                "f = OpenFile('/sf/data.bin', OPENFILE_WRITE)\n"
                "written = f:Write(10, b, 0)\n"
                "partial = f:Write(4, b, 8)\n"
                "CloseFile(f)\n"),
            "");
  EXPECT_EQ(eval("written .. ',' .. partial"), "10,0");
  EXPECT_EQ(inside_.read("data.bin"), "0123456789");
  EXPECT_EQ(messages(), (std::vector<std::string>{"[writeFileFromBuffer]overflow!.\r\n"}));

  // From position 3, four bytes "3456" go to buffer offset 2, growing the empty buffer to 6 and
  // leaving the position at 7. The last two bytes "89" then fill offsets 0 and 1, giving "893456".
  // From the end at 10, seeking back 5 lands on 5.
  ASSERT_EQ(run("f = OpenFile('/sf/data.bin', OPENFILE_READ)\n"
                "b = luaBuffer()\n"
                "size = f:Size()\n"
                "f:Seek(3, SEEK_SET)\n"
                "first = f:Read(4, b, 2)\n"
                "pos = f:GetPosition()\n"
                "f:Seek(-2, SEEK_END)\n"
                "tail = f:Read(2, b, 0)\n"
                "beforeEnd = f:Eof()\n"
                "none = f:Read(1, luaBuffer(), 0)\n"
                "atEnd = f:Eof()\n"
                "f:Seek(-5, SEEK_CUR)\n"
                "back = f:GetPosition()\n"),
            "");
  EXPECT_EQ(eval("size .. ',' .. first .. ',' .. pos .. ',' .. tail .. ',' .. back"), "10,4,7,2,5");
  EXPECT_EQ(eval("b.Size .. ':' .. b:GetString(0)"), "6:893456");
  // The flag is set by a read that comes short, not by reaching the end.
  EXPECT_EQ(eval("tostring(beforeEnd) .. ',' .. none .. ',' .. tostring(atEnd)"), "false,0,true");
  run("CloseFile(f)");
}

TEST_F(FileScript, ReadBeyondTheEndGrowsTheBufferButCountsWhatCame) {
  inside_.write("short.txt", "abc");
  // The buffer is sized for the request, offset 1 + 10 = 11, before it is known how much the file
  // holds. The return value 3 is the count that came.
  ASSERT_EQ(run("f = OpenFile('/sf/short.txt', OPENFILE_READ)\n"
                "b = luaBuffer(2)\n"
                "n = f:Read(10, b, 1)\n"
                "CloseFile(f)"),
            "");
  EXPECT_EQ(eval("n .. ',' .. b.Size .. ',' .. b:GetString(1)"), "3,11,abc");

  // A read-only buffer takes nothing and the file position stays.
  const char bytes[4] = {'x', 'y', 'z', 0};
  // Built over const bytes, the buffer is read-only. The two bytes asked for would fit into its
  // four, and the read is refused all the same. The chunk sets ro to nil at its end, because the
  // buffer refers to a local array.
  luabind::globals(L)["ro"] = orvix::kernel::luaBuffer(bytes, 4);
  log_.clear();
  ASSERT_EQ(run("f = OpenFile('/sf/short.txt', OPENFILE_READ)\n"
                "n = f:Read(2, ro, 0)\n"
                "pos = f:GetPosition()\n"
                "CloseFile(f) ro = nil"),
            "");
  EXPECT_EQ(eval("n .. ',' .. pos"), "0,0");
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"[luaBuffer::Resize] resize a readonly buffer.\r\n"}));
  EXPECT_EQ(bytes[0], 'x');
}

TEST_F(FileScript, AppendKeepAndTextModes) {
  inside_.write("log.txt", "one\r\n");
  // Appending "two\n" makes the file 9 bytes long, and the text read returns 8 because CR LF
  // becomes one LF. The last open uses OPENFILE_NODESTROY, which keeps the content, so writing one
  // byte at the start turns "one" into "tne".
  ASSERT_EQ(run("b = luaBuffer(5) b:SetString(0, 'two\\n')\n"
                "f = OpenFile('/sf/log.txt', OPENFILE_WRITE + OPENFILE_APPEND) f:Write(4, b, 0) "
                "CloseFile(f)\n"
                "f = OpenFile('/sf/log.txt', OPENFILE_READ + OPENFILE_TEXT)\n"
                "t = luaBuffer() n = f:Read(100, t, 0) CloseFile(f)\n"
                "f = OpenFile('/sf/log.txt', OPENFILE_READ + OPENFILE_WRITE + OPENFILE_NODESTROY) "
                "f:Write(1, b, 0) CloseFile(f)"),
            "");
  // Text reads give LF for CR LF; the count is what the caller may use.
  EXPECT_EQ(eval("n .. ':' .. t:GetString(0):sub(1, n)"), "8:one\ntwo\n");
  EXPECT_EQ(inside_.read("log.txt"), "tne\r\ntwo\n");
}

TEST_F(FileScript, FailedOpensGiveNil) {
  // Mode 2 is OPENFILE_WRITE. It creates the file directly in the tree, outside the mounted disk
  // folder, where opening for reading and writing together is refused.
  q5Kernel_CloseFile(q5Kernel_OpenFile("/treefile.txt", 2));
  EXPECT_EQ(eval("OpenFile('/sf/missing.txt', OPENFILE_READ)"), "nil");
  EXPECT_EQ(eval("OpenFile('/treefile.txt', OPENFILE_READ + OPENFILE_WRITE)"), "nil");
  EXPECT_TRUE(log_.contains("Wrong open mode"));
}

TEST_F(FileScript, ClosedFilesAnswerWithErrors) {
  inside_.write("c.txt", "abc");
  // f and g are the same object, so closing through one closes the other. The second CloseFile
  // adds no message: the expected list holds one line for each of the six later calls and nothing
  // else. Seek stands apart from table.concat because its result is not used.
  ASSERT_EQ(run("f = OpenFile('/sf/c.txt', OPENFILE_READ)\n"
                "g = f\n"
                "CloseFile(f)\n"
                "CloseFile(g)\n"
                "b = luaBuffer(4)\n"
                "r = table.concat({g:Size(), g:GetPosition(), tostring(g:Eof()), g:Read(1, b, 0),"
                " g:Write(1, b, 0)}, ',')\n"
                "g:Seek(0, SEEK_SET)"),
            "");
  EXPECT_EQ(eval("r"), "0,0,false,0,0");
  EXPECT_EQ(messages(), (std::vector<std::string>{"[luaFile::Size] the file is closed.\r\n",
                                                  "[luaFile::GetPosition] the file is closed.\r\n",
                                                  "[luaFile::Eof] the file is closed.\r\n",
                                                  "[luaFile::Read] the file is closed.\r\n",
                                                  "[luaFile::Write] the file is closed.\r\n",
                                                  "[luaFile::Seek] the file is closed.\r\n"}));
}

TEST_F(FileScript, FileLeftOpenIsClosedWithItsLastReference) {
  orvix::kernel::q5VFS* fs = q5Kernel_GetKernelServer()->GetFileSystem();
  // Compared as a difference, so files that happen to be open elsewhere do not matter.
  const uint32_t openBefore = fs->GetOpenFileCount();
  ASSERT_EQ(run("f = OpenFile('/sf/left.txt', OPENFILE_WRITE) g = f"), "");
  EXPECT_EQ(fs->GetOpenFileCount(), openBefore + 1);
  // Both names refer to one file object, so both have to go before the collection can finalise it
  // and close the file.
  ASSERT_EQ(run("f = nil g = nil"), "");
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(fs->GetOpenFileCount(), openBefore);
}

TEST_F(FileScript, DirectoriesAndMountsFromScripts) {
  std::filesystem::create_directories(inside_.file("other"));
  inside_.write("other/o.txt", "o");
  const std::string other = inside_.file("other");
  EXPECT_EQ(eval("CreateDirectory('/sf/made')"), "true");
  EXPECT_EQ(eval("IsDirectory('/sf/made')"), "true");
  EXPECT_TRUE(std::filesystem::is_directory(inside_.file("made")));
  EXPECT_EQ(eval("IsDirectory('/sf/nothing')"), "false");
  // A directory that does not exist is made and mounted in one call.
  EXPECT_EQ(eval("MountFS('/scriptmount', 2, '" + other + "')"), "true");
  EXPECT_EQ(eval("OpenFile('/scriptmount/o.txt', OPENFILE_READ) ~= nil"), "true");
  // The file opened within the expression above was never stored or closed, so a collection is
  // what closes it.
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(eval("MountFS('/sfalias', 5, '/sf')"), "true");
  EXPECT_EQ(eval("IsDirectory('/sfalias/other')"), "true");
  // Below a disk folder the tree has no node to mount on.
  EXPECT_EQ(eval("MountFS('/scriptmount/inner', 5, '/sf')"), "false");
  EXPECT_EQ(eval("MountFS('/scriptmount', 3, '" + inside_.file("a.zip") + "')"), "false");
}

TEST_F(FileScript, PacksMountAndFilePackRequestsAnswer) {
  inside_.write("p.bxp",
                orvix::test::toText(orvix::test::makePack(
                    1, {orvix::test::packEntry("/in/pack.txt", orvix::test::toBytes("packed"))})));
  EXPECT_EQ(eval("MountFS('/scriptmount', 4, '" + inside_.file("p.bxp") + "')"), "true");
  // Asks for 100 bytes and gets the 6 that the packed file holds.
  ASSERT_EQ(run("f = OpenFile('/scriptmount/in/pack.txt', OPENFILE_READ)\n"
                "b = luaBuffer() n = f:Read(100, b, 0) CloseFile(f)"),
            "");
  EXPECT_EQ(eval("n .. ':' .. b:GetString(0)"), "6:packed");
  // Packs are read-only.
  EXPECT_EQ(eval("OpenFile('/scriptmount/in/new.txt', OPENFILE_WRITE)"), "nil");
  // Without a remote store at "/data" there is no pack to load; an
  // identifier never given out counts as complete.
  EXPECT_EQ(eval("LoadFilePack('maps', false) .. ',' .. LoadFilePack('maps', true)"), "0,0");
  EXPECT_EQ(eval("IsLoadFilePackComplete(12345)"), "true");
}

TEST_F(FileScript, OutsideTheInstallationIsRefused) {
  outside_.write("secret.txt", "secret");
  // The link itself lies inside the installation, so a check on the path's text alone would let it
  // pass. The cases cover a folder and a file given directly, the link as a mount source, and
  // reading and creating a file through it.
  std::filesystem::create_directory_symlink(outside_.path(), inside_.file("escape"));
  const std::string kernelDir = q5Kernel_GetKernelDir();
  const struct {
    std::string chunk;
    std::string line;
  } cases[] = {
      {"return MountFS('/scriptmount', 2, '" + outside_.path().string() + "')",
       "[MountFS] " + outside_.path().string()},
      {"return MountFS('/scriptmount', 4, '" + outside_.file("secret.txt") + "')",
       "[MountFS] " + outside_.file("secret.txt")},
      {"return MountFS('/scriptmount', 2, '" + inside_.file("escape") + "')",
       "[MountFS] " + inside_.file("escape")},
      {"return OpenFile('/sf/escape/secret.txt', OPENFILE_READ)",
       "[OpenFile] " + inside_.file("escape") + "/secret.txt"},
      {"return OpenFile('/sf/escape/new.txt', OPENFILE_WRITE)",
       "[OpenFile] " + inside_.file("escape") + "/new.txt"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the comparison below demands exactly one message per refusal.
    log_.clear();
    ASSERT_EQ(luaL_loadstring(L, c.chunk.c_str()), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    // OpenFile refuses with nil and MountFS with false, so either is accepted.
    EXPECT_TRUE(lua_isnil(L, -1) || (lua_isboolean(L, -1) && !lua_toboolean(L, -1))) << c.chunk;
    lua_pop(L, 1);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{c.line + " lies outside the installation folder " +
                                        kernelDir + ", refused.\r\n"}))
        << c.chunk;
  }
  // MountFS makes a missing directory when it succeeds; a refused call must not leave one behind.
  // In the same way, the refused open for writing must not have created new.txt.
  EXPECT_FALSE(q5Kernel_IsDirectory("/scriptmount"));
  EXPECT_FALSE(std::filesystem::exists(outside_.file("new.txt")));
}

}  // namespace
