// ov_launcher_sample TEMPLATES OUT PORT PROGRAM [autostart]
//                    [--server GAMEPORT] [--system DIR] [--lib FILE]...
// Writes the sample patch server's tree into OUT from the templates: the
// launcher page (its launch link carries the marker and the page
// parameters), the loading page, "ver.txt" equal to the launcher's version,
// the game files under "pv_1.0.0.1/" with set times (the game program
// first, under its own file name, which becomes the configuration's
// "client_program"), the nginx configuration for 127.0.0.1:PORT and the
// launcher's configuration file. PROGRAM is the client cv_clients or the
// launcher tests' stand-in. "--server" puts the game server's address,
// 127.0.0.1:GAMEPORT, into the page's "targetenv"; every file of
// "--system" DIR (the client's coreconfig.xml and launcher_config.xml)
// and every "--lib" FILE (a shared library the program loads from its own
// folder) becomes a game file beside the program. The list is signed with an Ed25519 key made
// afresh for the tree: "patchfilelist.sha256" and "patchfilelist.sig" lie beside the game files,
// and the key's public half is the configuration's "file_list_key"; the private half is not kept.
// "autostart" makes the launcher open the page with the switch that starts the game by itself.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/core/file_digest.h"
#include "launcher/core/file_list_signature.h"
#include "launcher/signing_key.h"
#include "platform/files.h"
#include "sample_kit/template_fill.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The files' time: 2012-12-27 19:46:46 on the patch server's clock, eight
// hours east of UTC.
constexpr int64_t kFileTime = 1356608806;
constexpr int64_t kServerOffset = 28800;

// Whole files through the stream's buffer: a character at a time, the
// client program of the sample road (over 150 MB in the sanitizer build)
// took most of the tool's ten seconds.
std::string readText(const fs::path& path) { return orvix::test::ReadWholeFile(path.string()); }

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string listTime() {
  const std::time_t serverClock = static_cast<std::time_t>(kFileTime + kServerOffset);
  std::tm fields{};
  gmtime_r(&serverClock, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d:%H:%M:%S", &fields);
  return text;
}

struct SampleList {
  std::string text;    // the page's "patchfilelist"
  std::string hashes;  // "patchfilelist.sha256"
};

// Puts a game file under pv_1.0.0.1/ with the set time and adds its list
// entry and its hash line.
void gameFile(const fs::path& www, const std::string& name, const std::string& bytes,
              SampleList& list) {
  const fs::path path = www / "pv_1.0.0.1" / name;
  writeText(path, bytes);
  platform::setFileTime(path.string().c_str(), static_cast<uint32_t>(kFileTime));
  list.text += name + ";" + std::to_string(bytes.size()) + ";" + listTime() + ";";
  launcher::core::FileHash hash{name, ""};
  launcher::core::FileSha256(path.string(), hash.sha256);
  list.hashes += launcher::core::FileListHashLine(hash);
}

// Signs the list with the fresh key; returns the key's public half.
std::string signList(const fs::path& www, const SampleList& list) {
  const orvix::test::SigningKey key;
  const std::vector<uint8_t> signature =
      key.sign(launcher::core::SignedFileListMessage(list.text, list.hashes));
  writeText(www / "pv_1.0.0.1" / launcher::core::kFileListHashesName, list.hashes);
  writeText(www / "pv_1.0.0.1" / launcher::core::kFileListSignatureName,
            std::string(signature.begin(), signature.end()));
  return key.publicHex();
}

struct Arguments {
  fs::path templates, out, program, system;
  std::string port, serverPort;
  bool autostart = false;
  std::vector<fs::path> libraries;
};

bool isPort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long value = std::stol(text);
  return value > 0 && value < 65536;
}

bool readArguments(int argc, char** argv, Arguments& arguments) {
  if (argc < 5) return false;
  arguments.templates = argv[1];
  arguments.out = fs::absolute(argv[2]);
  arguments.port = argv[3];
  arguments.program = argv[4];
  for (int i = 5; i < argc; ++i) {
    const std::string word = argv[i];
    const bool more = i + 1 < argc;
    if (word == "autostart") {
      arguments.autostart = true;
    } else if (word == "--server" && more) {
      arguments.serverPort = argv[++i];
      if (!isPort(arguments.serverPort)) return false;
    } else if (word == "--system" && more) {
      arguments.system = argv[++i];
    } else if (word == "--lib" && more) {
      arguments.libraries.emplace_back(argv[++i]);
    } else {
      return false;
    }
  }
  return isPort(arguments.port);
}

// The page's "targetenv": the account, the client's data version and, with
// a game server, its address.
std::string targetEnvironment(const Arguments& arguments) {
  std::string text = "account%3dplayer;client_patch_version%3d1.0.0.1;encrypt%3d0;";
  if (!arguments.serverPort.empty())
    text += "game_server_ip%3d127.0.0.1;game_server_port%3d" + arguments.serverPort +
            ";game_server_version%3d1.0.0.1;";
  return text;
}

// The game files: the program, its system files and libraries, then the
// sample's data files. False, with a line on standard error, when one of
// the given files cannot be read.
bool gameFiles(const fs::path& www, const Arguments& arguments, SampleList& list) {
  std::vector<fs::path> besides = arguments.libraries;
  if (!arguments.system.empty()) {
    std::error_code error;
    std::vector<fs::path> system;
    for (const auto& entry : fs::directory_iterator(arguments.system, error))
      if (entry.is_regular_file()) system.push_back(entry.path());
    if (error) {
      std::fprintf(stderr, "ov_launcher_sample: no folder %s\n", arguments.system.c_str());
      return false;
    }
    std::sort(system.begin(), system.end());
    besides.insert(besides.begin(), system.begin(), system.end());
  }
  for (const fs::path& file : besides)
    if (!fs::is_regular_file(file)) {
      std::fprintf(stderr, "ov_launcher_sample: no file %s\n", file.c_str());
      return false;
    }
  if (!fs::is_regular_file(arguments.program)) {
    std::fprintf(stderr, "ov_launcher_sample: no program %s\n", arguments.program.c_str());
    return false;
  }
  gameFile(www, arguments.program.filename().string(), readText(arguments.program), list);
  for (const fs::path& file : besides)
    gameFile(www, file.filename().string(), readText(file), list);
  gameFile(www, "data/readme.txt", "The sample tree of the launcher.\n", list);
  gameFile(www, "data/table.bin", std::string(4096, '\x5a'), list);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!readArguments(argc, argv, arguments)) {
    std::fprintf(stderr,
                 "usage: ov_launcher_sample TEMPLATES OUT PORT PROGRAM [autostart] "
                 "[--server GAMEPORT] [--system DIR] [--lib FILE]...\n");
    return 2;
  }
  const fs::path& templates = arguments.templates;
  const fs::path& out = arguments.out;
  const std::string& port = arguments.port;
  const fs::path www = out / "www";
  const std::string base = "http://127.0.0.1:" + port + "/";

  SampleList list;
  if (!gameFiles(www, arguments, list)) return 1;
  const std::string& files = list.text;
  const std::string launch =
      base + "launcher/ovlauncher_startclient?productuid=sample&patchversion=1.0.0.1" +
      "&patchurl=" + base + "&patchfilelist=" + files + "&downloadurls=" + base + "data/" +
      "&targetenv=" + targetEnvironment(arguments) + "&bgcolor=16,32,48&textcolor=200,200,200" +
      "&progresscolor=255,138,21&loadingdur=2000,4000,1000&reporturl=" + base + "report";
  const orvix::sample::TemplateValues values = {
      {"@PORT@", port},
      {"@CLIENT_PROGRAM@", arguments.program.filename().string()},
      {"@ROOT@", out.string()},
      {"@LAUNCH_URL@", launch},
      {"@START_QUERY@", arguments.autostart ? "?autostart=1" : ""},
      {"@FILE_LIST_KEY@", signList(www, list)}};
  writeText(www / "launcher/index.html",
            orvix::sample::filled(readText(templates / "index.html"), values));
  writeText(www / "launcher/loading.html", readText(templates / "loading.html"));
  writeText(www / "launcher/ver.txt", "1 0\n");
  writeText(www / "report", "");
  writeText(out / "nginx/nginx.conf",
            orvix::sample::filled(readText(templates / "nginx.conf"), values));
  writeText(out / "launcher.xml",
            orvix::sample::filled(readText(templates / "launcher.xml"), values));
  std::printf("%s\n", out.string().c_str());
  return 0;
}
