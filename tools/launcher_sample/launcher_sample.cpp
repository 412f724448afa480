// ov_launcher_sample TEMPLATES OUT PORT STANDIN [autostart]
// Writes the sample patch server's tree into OUT from the templates: the
// launcher page (its launch link carries the marker and the page
// parameters), the loading page, "ver.txt" equal to the launcher's version,
// the game files under "pv_1.0.0.1/" with set times (the client's stand-in
// first), the nginx configuration for 127.0.0.1:PORT and the launcher's
// configuration file. The list is signed with an Ed25519 key made afresh
// for the tree: "patchfilelist.sha256" and "patchfilelist.sig" lie beside
// the game files, and the key's public half is the configuration's
// "file_list_key"; the private half is not kept. "autostart" makes the
// launcher open the page with the switch that starts the game by itself.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/core/file_digest.h"
#include "launcher/core/file_list_signature.h"
#include "launcher/signing_key.h"
#include "platform/files.h"
#include "sample_kit/template_fill.h"

namespace {

namespace fs = std::filesystem;

// The files' time: 2012-12-27 19:46:46 on the patch server's clock, eight
// hours east of UTC.
constexpr int64_t kFileTime = 1356608806;
constexpr int64_t kServerOffset = 28800;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: ov_launcher_sample TEMPLATES OUT PORT STANDIN [autostart]\n");
    return 2;
  }
  const fs::path templates = argv[1], out = fs::absolute(argv[2]);
  const std::string port = argv[3];
  const bool autostart = argc > 5 && std::string(argv[5]) == "autostart";
  const fs::path www = out / "www";
  const std::string base = "http://127.0.0.1:" + port + "/";

  SampleList list;
  gameFile(www, "ov_client_standin", readText(argv[4]), list);
  gameFile(www, "data/readme.txt", "The sample tree of the launcher.\n", list);
  gameFile(www, "data/table.bin", std::string(4096, '\x5a'), list);
  const std::string& files = list.text;
  const std::string launch =
      base + "launcher/ovlauncher_startclient?productuid=sample&patchversion=1.0.0.1" +
      "&patchurl=" + base + "&patchfilelist=" + files + "&downloadurls=" + base + "data/" +
      "&targetenv=account%3dplayer;client_patch_version%3d1.0.0.1;encrypt%3d0;&bgcolor=16,32,48&"
      "textcolor=200,200,200" +
      "&progresscolor=255,138,21&loadingdur=2000,4000,1000&reporturl=" + base + "report";
  const orvix::sample::TemplateValues values = {{"@PORT@", port},
                                                {"@ROOT@", out.string()},
                                                {"@LAUNCH_URL@", launch},
                                                {"@START_QUERY@", autostart ? "?autostart=1" : ""},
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
