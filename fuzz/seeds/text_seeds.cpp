// Seeds of the targets that read texts: the launcher's page addresses, file
// lists, version files, configuration and install records, the desktop's
// folder file, the kernel's key-value texts and the downloader's response
// headers and addresses. Each target gets texts it accepts in more than one
// shape, and one it must refuse.
#include <string>
#include <utility>
#include <vector>

#include "launcher/core/launcher_config.h"
#include "seed_output.h"

namespace orvix::seeds {

namespace {

// Hands literal texts to WriteSeed, each under a target and a seed name. Most are the whole input
// as the target reads it; configuration documents are assembled by launcherConfig, and the HTTP
// seeds get a leading byte that picks the parser. Ordinary texts stand beside ones with odd
// blanks, missing parts or paths that climb out of their folder. TextSeeds runs the four groups in
// turn, and they share no state, so a group can change without touching the others.
void launcherSeeds() {
  WriteSeed(
      "fuzz_launch_query", "launch",
      std::string(
          "http://127.0.0.1:8080/ovlauncher_startclient?productuid=p1&patchversion=1.0.0.1&"
          "patchurl=http://127.0.0.1:8080/&downloadurls=http://127.0.0.1:8080/d/&notembedproduct=1&"
          "targetenv=account%3da;pwd%3db;&bgcolor=1,2,3&loadingdur=0,5000,0&cachecurrdir=1"));
  // Three entries of name, size and time, split at semicolons. The second has a colon between date
  // and time where the others have a blank, and the last ends without a semicolon.
  WriteSeed("fuzz_game_file_list", "list",
            std::string("cv_clients;7;2012-12-27 "
                        "19:46:46;data\\a.pak;3;2012-12-27:19:46:47;b;0;2012-01-01 00:00:00"));
  WriteSeed("fuzz_version_file", "ver", std::string("5 1a2b3c4d\n"));
  // Each line is 64 hex digits, two blanks and a name. The second hash is 16 digits plus 48 times
  // 'f', in mixed case, and its name holds a blank, so a line cannot simply be split at blanks.
  WriteSeed("fuzz_file_list_hashes", "hashes",
            std::string(64, 'a') + "  cv_clients\n" +
                std::string("0123456789ABCDEF").append(48, 'f') + "  data\\a b.pak\n");
  WriteSeed(
      "fuzz_desktop_folder", "user-dirs",
      std::string(
          "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"/m\"\n"));
  WriteSeed("fuzz_install_records", "records",
            std::string("<root><app productuid=\"p1\" path=\"/home/u/g/\"/><app productuid=\"p2\" "
                        "path=\"/x/\"/></root>"));
  // Here the key is in mixed case, and the escapes in targetenv decode to "server=x y;".
  WriteSeed(
      "fuzz_launch_query", "embedded_stages",
      std::string("http://127.0.0.1:8080/ovlauncher_startclient?ProductUID=p2&notembedproduct=0&"
                  "loadingdur=1000,2000,3000&targetenv=server%3dx%20y;"));
  WriteSeed("fuzz_launch_query", "close", std::string("http://127.0.0.1:8080/close?productuid=p1"));
  WriteSeed("fuzz_launch_query", "no_query", std::string("http://127.0.0.1:8080/index.html"));
  WriteSeed("fuzz_game_file_list", "folders",
            std::string(
                "data/maps/a.map;1024;2013-01-02 03:04:05;data\\ui\\b.dds;0;2013-01-02:03:04:05;"));
  WriteSeed("fuzz_game_file_list", "escaped_name",
            std::string("data/a b#c.pak;12;2020-02-29 23:59:59"));
  WriteSeed("fuzz_game_file_list", "climbs_out", std::string("../a.pak;1;2013-01-01 00:00:00;"));
  // The largest signed 32-bit version with the largest 32-bit checksum.
  WriteSeed("fuzz_version_file", "full_crc", std::string("2147483647 ffffffff"));
  WriteSeed("fuzz_version_file", "blanks", std::string("  12   0\r\n"));
  WriteSeed("fuzz_version_file", "no_crc", std::string("7\n"));
  WriteSeed("fuzz_desktop_folder", "absolute",
            std::string("XDG_DESKTOP_DIR=\"/home/player/Schreibtisch/\"\n"));
  WriteSeed("fuzz_desktop_folder", "home_only", std::string("XDG_DESKTOP_DIR=\"$HOME\"\n"));
  // The first ".." cancels "a" and the second leaves the home folder, so the path ends beside it.
  // The download line before it has to be passed over to reach the desktop key.
  WriteSeed("fuzz_desktop_folder", "climbs_out",
            std::string("XDG_DOWNLOAD_DIR=\"$HOME/d\"\nXDG_DESKTOP_DIR=\"$HOME/a/../../b\"\n"));
  WriteSeed("fuzz_install_records", "empty", std::string("<root/>"));
  // Once the XML is read, the first record is "a&b" with the path "/g/<x>/"; the second has a path
  // but no productuid.
  WriteSeed("fuzz_install_records", "escaped",
            std::string(
                "<?xml version=\"1.0\"?><root><app productuid=\"a&amp;b\" path=\"/g/&lt;x&gt;/\"/>"
                "<app path=\"/no/uid/\"/></root>"));
}

// A configuration document of the given elements, each with its value.
std::string launcherConfig(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<launcher>\n";
  // Values are pasted in as they stand, so a caller must escape them itself, as "Title &amp; more"
  // does. The list of pairs keeps order and duplicates, which the document with a key given twice
  // relies on.
  for (const auto& [key, value] : values) text += "  <" + key + " value=\"" + value + "\"/>\n";
  return text + "</launcher>\n";
}

void launcherConfigSeeds() {
  WriteSeed("fuzz_launcher_config", "embedded", std::string(launcher::core::EmbeddedConfigText()));
  WriteSeed("fuzz_launcher_config", "every_key",
            launcherConfig({{"launcher_ver", "3"},
                            {"launcher_title", "Title &amp; more"},
                            {"launcher_w", "1024"},
                            {"launcher_h", "768"},
                            {"launcher_url", "http://127.0.0.1:8080/l/"},
                            {"version_url", "http://127.0.0.1:8080/v/"},
                            {"version_query_url", "http://h/q?v=1"},
                            {"loading_url", "http://h/loading.html"},
                            {"loading_rect", "1,2,3,4"},
                            {"key_launch", "start"},
                            {"key_close", "close"},
                            {"ctrl_ver", "1.0"},
                            {"shortcut_name", "Game"},
                            {"shortcut_dir", "3"},
                            {"shortcutweb_name", "Site"},
                            {"shortcutweb_url", "http://h/"},
                            {"shortcutweb_dir", "1"},
                            {"disable_new_window", "1"},
                            {"update_key", std::string(64, 'a')},
                            {"patch_time_offset", "-3600"},
                            {"client_program", "cv_clients"}}));
  // Values the numbers and the rectangle do not take, a key given twice,
  // keys the launcher does not know and an element without a value.
  std::string odd = launcherConfig({{"launcher_w", "wide"},
                                    {"launcher_h", "99999999999"},
                                    {"loading_rect", "1,2,3"},
                                    {"launcher_w", " 640px"},
                                    {"patch_time_offset", "-"},
                                    {"unknown", "1"},
                                    {"disable_new_window", "x"}});
  // Goes in before the closing tag, which launcherConfig always writes; if find failed, insert
  // would throw.
  odd.insert(odd.find("</launcher>"), "  <launcher_title/>\n");
  WriteSeed("fuzz_launcher_config", "odd_values", odd);
  // A document that does not read: the defaults stay.
  WriteSeed("fuzz_launcher_config", "unclosed", std::string("<launcher><launcher_w value=\"1\"/>"));
}

void keyValueSeeds() {
  WriteSeed(
      "fuzz_key_values", "launch",
      std::string("game_server_ip=127.0.0.1;game_server_port=7000;account= Player ;auto_login=1;"
                  "extpack=Pack1@v1+PACK2@v2+;"));
  // In turn: blanks around key and value, an empty value, an empty key, an empty item, a second
  // "=", a mixed-case key and a last item with no "=".
  WriteSeed("fuzz_key_values", "edges", std::string(" A = 1 ;b=;=c;;d==e; MixedCase =x;trailing"));
  // Split at "+", this gives five pieces: a plain pack, one with blanks around its parts, an empty
  // one, one with no name and one with no version.
  WriteSeed("fuzz_key_values", "packs", std::string("Pack1@v1+ pack2 @ v2 ++@x+Last@"));
}

// The downloader's target: a zero first byte parses the rest as a response
// header, a first byte of 1 as an address.
void httpSeeds() {
  auto header = [](const char* name, const std::string& text) {
    // The zero byte is built by count, because the literal "\0" would convert to an empty string
    // and add nothing.
    WriteSeed("fuzz_http_header", name, std::string(1, '\0') + text);
  };
  auto address = [](const char* name, const std::string& text) {
    WriteSeed("fuzz_http_header", name, "\x01" + text);
  };
  // The header promises 1234 bytes while only the four of "body" follow the blank line.
  header("ok",
         "HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n"
         "Last-Modified: Thu, 27 Dec 2012 19:46:46 GMT\r\nConnection: close\r\n\r\nbody");
  // Both ends of a byte range count, so 100-199 is 100 bytes and agrees with Content-Length. The
  // range header's name is in lower case, since HTTP ignores case there.
  header("partial",
         "HTTP/1.1 206 Partial Content\r\ncontent-range: bytes 100-199/5000\r\n"
         "Content-Length: 100\r\n\r\n");
  header("redirect", "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:8080/d/a.pak\r\n\r\n");
  // Stops inside a header name, before the blank line that would end the header.
  header("incomplete", "HTTP/1.1 200 OK\r\nContent-Len");
  address("url", "http://127.0.0.1:8080/d/data/a.pak");
  // Without a port, an http address means port 80.
  address("url_no_port", "http://patch.example.invalid/ver.txt");
}

}  // namespace

void TextSeeds() {
  launcherSeeds();
  launcherConfigSeeds();
  keyValueSeeds();
  httpSeeds();
}

}  // namespace orvix::seeds
