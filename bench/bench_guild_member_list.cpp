// The guild window (CDlgGuild) on a headless "guild.xml" with 500 members,
// half of them online and the offline ones shown: one refreshMemberList
// sorts the copy's members (the sort column switching between name and
// level each time, so that every rebuild really sorts), splits them into
// online and offline rows, fills the four headless list boxes with the
// name, level, job and rank texts and colours every row. The anchor, in
// the same run: std::sort of the same records by the same alternating
// column plus formatting the four texts of every row into strings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/social/guild_dialog.h"
#include "client/dialogs/social/guild_window_port.h"
#include "client/game/messages/guild_messages.h"
#include "headless_dialogs.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgGuild;
using client::dialogs::GuildCopy;

// An even count, so the i % 2 tests in the set-up give exactly 250 online and 250 offline members.
// main compares both the stored records and the shown rows with it.
constexpr int32_t kMembers = 500;

// The member list needs the own character and its id; nothing else.
class BenchPort : public client::dialogs::GuildWindowPort {
 public:
  bool hasUser() override { return true; }
  // Matches the first member fed in, whose nDBID is 0 + 1 and who is online.
  int32_t ownDBID() override { return 1; }
  std::string formatText(const std::string& key, const std::vector<client::dialogs::GuildTextArg>&,
                         size_t most) override {
    // The key itself is the text, cut to the caller's limit, and the arguments are ignored, so no
    // real text formatting enters the measured time.
    return key.substr(0, most);
  }
};

// The four columns stand side by side without gaps: 10 + 120 = 130, 130 + 50 = 180, 180 + 100 =
// 280. The control names are lookup keys; the set-up below finds the checkbox by the same string.
std::string GuildLayout() {
  orvix::test::LayoutControl window{"window", "guild", {20, 20, 440, 400}};
  window.children.push_back({"listbox", "guild.listbox.name", {10, 100, 120, 160}});
  window.children.push_back({"listbox", "guild.listbox.level", {130, 100, 50, 160}});
  window.children.push_back({"listbox", "guild.listbox.profession", {180, 100, 100, 160}});
  window.children.push_back({"listbox", "guild.listbox.position", {280, 100, 120, 160}});
  window.children.push_back({"checkbox", "guild.checkbox.showoffline", {10, 270, 120, 20}});
  return orvix::test::WriteAttributeLayout({window});
}

// Gives the message in its wire form. feed takes the message id from the first two bytes, so the
// encoding has to start with it.
template <typename Message>
msg::Bytes bytesOf(const Message& message) {
  msg::Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

// Drives the dialog through the same message handler as real traffic instead of filling its lists
// directly. Files are written before they are mounted or loaded, and the port is installed before
// the dialog is first asked for.
struct Guild {
  Guild() {
    orvix::bench::StartHeadlessDialogs();
    // The temporary stream closes at the end of the statement, so the whole layout is on disk
    // before the folder is mounted.
    std::ofstream(guiFolder.root() + "/guild.xml", std::ios::binary) << GuildLayout();
    std::ofstream(dataFolder.root() + "/stringres.xml", std::ios::binary)
        << "<root><string id=\"STRING_JOB_0\" str=\"Blade\"/>"
           "<string id=\"STRING_JOB_1\" str=\"Staff\"/></root>";
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    // The result is kept because release may only unmount what was mounted, and main reports a
    // failed mount.
    guiMounted =
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, guiFolder.root().c_str());
    data = std::make_unique<orvix::test::DataConfigMount>(dataFolder.root());
    cvdata::StringRes::instance().load();
    client::dialogs::InstallGuildWindowPort(&port);
    CDlgGuild& dialog = *CDlgGuild::Instance();
    // A missing checkbox is passed over here. main's row count, which expects the offline members
    // too, is the later check.
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(
            dialog.control("guild.checkbox.showoffline")))
      box->setChecked(true);
    msg::GuildDataMessage guild;
    guild.guild.nDBID = 50;
    msg::setFieldText(guild.guild.name, sizeof guild.guild.name, "Oak");
    feed(bytesOf(guild));
    for (int32_t i = 0; i < kMembers; ++i) {
      msg::GuildAddMember add;
      add.member.nDBID = i + 1;
      // Names in no order, levels with many equal ones.
      const std::string name = "M" + std::to_string((i * 7919) % 100003);
      // Member 12 is "M95028" and member 13 wraps round to "M2944". All names differ because
      // 100003 is prime and larger than every i, and the largest product, 3951581, fits an
      // int32_t.
      msg::setFieldText(add.member.name, sizeof add.member.name, name);
      add.member.cRank = static_cast<uint8_t>(i % 6);
      add.member.cJob = static_cast<uint8_t>(i % 2);
      // Levels run from 1 to 60. Levels 1 to 20 occur nine times and the others eight, so sorting
      // by level meets many ties.
      add.member.wLvl = static_cast<uint16_t>(1 + i % 60);
      // Even members are online. They also have job 0, so every online row is a "Blade" and every
      // offline row a "Staff".
      add.member.cOnline = i % 2 == 0 ? 1 : 0;
      add.reason = 0;
      feed(bytesOf(add));
    }
    records = dialog.copy().members();
  }
  // The id is read low byte first: 0x34, 0x12 gives 0x1234. The buffer must hold at least those
  // two bytes.
  void feed(const msg::Bytes& bytes) {
    CDlgGuild::Instance()->copy().handle(static_cast<uint16_t>(bytes[0] | bytes[1] << 8),
                                         bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // main calls this on both ways out, so the dialog goes before the port and the mounts it was
  // built on, and none of it waits for static destruction.
  void release() {
    CDlgGuild::destroy();
    client::dialogs::InstallGuildWindowPort(nullptr);
    data.reset();
    if (guiMounted) q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
  }

  orvix::test::TempDir guiFolder;
  orvix::test::TempDir dataFolder;
  // Declared after dataFolder, so even without release the mount is destroyed before its folder.
  std::unique_ptr<orvix::test::DataConfigMount> data;
  bool guiMounted = false;
  BenchPort port;
  std::vector<zephrin::GuildMemberData> records;
};

Guild& guild() {
  static Guild instance;
  return instance;
}

// Starting from flip 0, the first call picks the level, the second the name, and so on. Two calls
// in a row never pick the same column.
int32_t nextSort(int32_t& flip) {
  flip ^= 1;
  return flip != 0 ? GuildCopy::kByLevel : GuildCopy::kByName;
}

// Relies on main having built the guild, since it only fetches the dialog instance.
void BM_RefreshMemberList(benchmark::State& state) {
  CDlgGuild& dialog = *CDlgGuild::Instance();
  int32_t flip = 0;
  for (auto _ : state) {
    GuildCopy::sortType = nextSort(flip);
    dialog.refreshMemberList(-1);
    benchmark::DoNotOptimize(dialog.column(CDlgGuild::kName)->getItemCount());
  }
}
BENCHMARK(BM_RefreshMemberList)->Unit(benchmark::kMicrosecond);

void BM_SortAndFormatFloor(benchmark::State& state) {
  // A private copy, sorted in place. Each pass starts from the order the other column left behind,
  // so the sort never gets input already in its own order.
  std::vector<zephrin::GuildMemberData> members = guild().records;
  std::vector<std::string> texts;
  // Room for 2000 strings. clear keeps this capacity, so the vector does not grow inside the timed
  // loop.
  texts.reserve(members.size() * 4);
  int32_t flip = 0;
  for (auto _ : state) {
    GuildCopy::sortType = nextSort(flip);
    std::sort(members.begin(), members.end(), GuildCopy::compareMembers);
    texts.clear();
    for (const zephrin::GuildMemberData& member : members) {
      texts.push_back(GuildCopy::nameOf(member));
      texts.push_back(std::to_string(member.wLvl));
      texts.push_back(member.cJob == 0 ? "Blade" : "Staff");
      texts.push_back("GUILD_RANK_" + std::to_string(member.cRank));
    }
    benchmark::DoNotOptimize(texts.data());
  }
}
BENCHMARK(BM_SortAndFormatFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Guild& b = guild();
  // One untimed refresh shows that the rows really appear before anything is measured.
  CDlgGuild::Instance()->refreshMemberList(-1);
  const int32_t rows = CDlgGuild::Instance()->column(CDlgGuild::kName)->getItemCount();
  if (!b.guiMounted || static_cast<int32_t>(b.records.size()) != kMembers || rows != kMembers) {
    std::fprintf(stderr, "the guild did not come up: mounted %d, %zu members, %d rows\n",
                 b.guiMounted, b.records.size(), rows);
    b.release();
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nthe member list of %d members (%d rows) against sorting and formatting them (us):\n",
      kMembers, rows);
  reporter.printRatio("refresh / sort and format", "BM_RefreshMemberList", "BM_SortAndFormatFloor");
  // The aim is only printed; missing it does not change the exit code.
  std::printf("aim: under 10x, under 2000 us\n");
  benchmark::Shutdown();
  b.release();
  return 0;
}
