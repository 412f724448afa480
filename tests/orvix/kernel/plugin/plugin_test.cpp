/*
 * Loads probe libraries by path through the kernel server, then checks the outcome from three
 * sides: the classes in the object factory, the exact log lines, and whether the system still
 * holds the library. The fixture's tests share the process's one server, so each ends by unloading
 * every plug-in. Besides the normal load and unload, they cover libraries that are refused, the
 * library wrapper used by itself, and the folders a plug-in may come from.
 */
#include "orvix/kernel/plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/plugin_folders.h"
#include "platform/dynamic_library.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using orvix::kernel::q5Object;
using orvix::test::CaptureAppender;

const std::string kDir = ORVIX_PLUGIN_DIR;

// The test program's own class for the name "PluginClash", which the probe library's record 3 also
// carries. As it is a type of its own, a dynamic_cast tells which side's class the factory made.
class HostClash : public q5Object {};
q5Object* createHostClash() { return new HostClash; }
void destroyHostClash(q5Object* object) { delete object; }

class Plugins : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = q5Kernel_GetKernelServer();
    server_->Initialize();
    factory_ = server_->GetFactory();
    ASSERT_NE(factory_, nullptr);
    // Registered before any test loads a plug-in, so that the library's class of the same name is
    // the one that comes second.
    q5Kernel_RegisterObjectType("PluginClash", &createHostClash, &destroyHostClash,
                                &q5Object::q5Object_ScriptInterface::Instance());
  }
  void TearDown() override { server_->UnloadAllPlugins(); }

  // Counts messages equal to the whole text, line end included. A count of 1 thus also shows that
  // the line was not repeated.
  int linesWith(const std::string& text) const {
    const auto messages = log_.messages();
    return static_cast<int>(std::count(messages.begin(), messages.end(), text));
  }
  // Asks the system, not the server, whether the library is loaded. The handle found is given back
  // at once, as a held one could keep the library loaded and spoil later checks; after that it is
  // only compared with null.
  static bool loaded(const std::string& file) {
    platform::LibraryHandle library = platform::findLoadedLibrary((kDir + "/" + file).c_str());
    platform::closeLibrary(library);
    return library != nullptr;
  }

  CaptureAppender log_;
  orvix::kernel::q5KernelServer* server_ = nullptr;
  orvix::kernel::q5ObjectFactory* factory_ = nullptr;
};

TEST_F(Plugins, RegistersItsClassesOnceAndUnregistersThemOnUnload) {
  ASSERT_TRUE(q5Kernel_LoadPlugin((kDir + "/probe_plugin").c_str()));
  EXPECT_TRUE(loaded("probe_plugin.so"));
  EXPECT_EQ(linesWith("Plugin Probe plug-in loaded.\n"), 1);
  // A bad record is skipped and does not end the walk. Of the five records, 0 and 2 are
  // registered, though 1 between them is null; 3 clashes with the host's class and 4 has no
  // destroy function. The last three cost one log line each.
  EXPECT_TRUE(factory_->IsClassRegistered("PluginProbeFirst"));
  EXPECT_TRUE(factory_->IsClassRegistered("PluginProbeSecond"));
  EXPECT_FALSE(factory_->IsClassRegistered("PluginProbeBroken"));
  EXPECT_EQ(linesWith("[q5Plugin::RegisterObjectTypes] Class information pointer is NULL.\n"), 1);
  EXPECT_EQ(
      linesWith("[q5Plugin::RegisterObjectTypes] Warning: class PluginClash already registered.\n"),
      1);
  EXPECT_EQ(
      linesWith("[q5Plugin::RegisterObjectTypes] Invalid class creation/deletion functions.\n"), 1);

  {
    // The inner scope lets both objects go before UnloadAllPlugins below: the functions that make
    // and destroy a PluginProbeSecond lie in the library, which must still be loaded when the
    // object ends.
    auto fromPlugin = q5Kernel_CreateObject("PluginProbeSecond");
    ASSERT_TRUE(fromPlugin);
    EXPECT_STREQ(fromPlugin->GetClassName(), "PluginProbeSecond");
    auto clash = q5Kernel_CreateObject("PluginClash");
    ASSERT_TRUE(clash);
    EXPECT_NE(dynamic_cast<HostClash*>(clash.get()), nullptr) << "the earlier class must stay";
  }

  // A second library with the same description is dropped; the answer is
  // still true and nothing of it is registered.
  EXPECT_TRUE(q5Kernel_LoadPlugin((kDir + "/probe_plugin_twin").c_str()));
  // Loading the first library again is answered the same way: true, with the count still at 1 and
  // no second "loaded" line.
  EXPECT_TRUE(q5Kernel_LoadPlugin((kDir + "/probe_plugin").c_str()));
  EXPECT_EQ(server_->GetPluginCount(), 1u);
  EXPECT_FALSE(factory_->IsClassRegistered("PluginTwinFirst"));
  EXPECT_FALSE(loaded("probe_plugin_twin.so"));
  EXPECT_EQ(linesWith("Plugin Probe plug-in loaded.\n"), 1);

  server_->UnloadAllPlugins();
  EXPECT_EQ(linesWith("Plugin Probe plug-in unloaded.\n"), 1);
  EXPECT_FALSE(factory_->IsClassRegistered("PluginProbeFirst"));
  EXPECT_FALSE(factory_->IsClassRegistered("PluginProbeSecond"));
  // The library named this class too, but its registration was turned down. The unload may only
  // take out what the plug-in really registered, or the host would lose its own class.
  EXPECT_TRUE(factory_->IsClassRegistered("PluginClash"));
  EXPECT_FALSE(loaded("probe_plugin.so"));
  EXPECT_EQ(server_->GetPluginCount(), 0u);
}

TEST_F(Plugins, LibrariesThatAreNoPluginsAreRefused) {
  struct Case {
    const char* name;
    const char* line;
  };
  const std::string withSuffix = kDir + "/probe_plugin.so";  // opens probe_plugin.so.so
  const std::string half = kDir + "/probe_no_class_info";
  const std::string missing = kDir + "/no_such_plugin";
  // A null line stands for the usual refusal, built below from the name as it was passed, without
  // the added suffix. Only the case with a null name brings its own line, so std::string never
  // gets a null pointer.
  for (const Case& c :
       {Case{withSuffix.c_str(), nullptr}, Case{half.c_str(), nullptr},
        Case{missing.c_str(), nullptr},
        Case{nullptr, "[q5KernelServer::LoadPlugin] Invalid arguments: 0x00000000.\n"}}) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    log_.clear();
    EXPECT_FALSE(q5Kernel_LoadPlugin(c.name));
    const std::string expected =
        c.line != nullptr ? c.line : "Invalid plugin library " + std::string(c.name) + ".\n";
    EXPECT_EQ(linesWith(expected), 1);
  }
  EXPECT_FALSE(loaded("probe_no_class_info.so"))
      << "a library without every export is closed again";
  EXPECT_FALSE(factory_->IsClassRegistered("PluginHalfFirst"));
  EXPECT_EQ(server_->GetPluginCount(), 0u);
}

TEST_F(Plugins, DynamicLibOpensByNameAndSuffix) {
  orvix::kernel::DynamicLib library;
  // Asking before any library is open gives null and a line of its own, not a crash.
  EXPECT_EQ(library.QuerySymbol("q5Plugin_GetVersion"), nullptr);
  EXPECT_EQ(linesWith("[DynamicLib::QuerySymbol] Dyamic library not opened.\n"), 1);
  EXPECT_FALSE(library.Open(nullptr));
  EXPECT_EQ(linesWith("[DynamicLib::Open] Invalid arguments: 0x00000000.\n"), 1);

  ASSERT_TRUE(library.Open((kDir + "/probe_plugin").c_str()));
  EXPECT_EQ(library.path(), kDir + "/probe_plugin.so");
  // The lookup gives an untyped address, so the cast must match the export's real signature: no
  // arguments and a uint32_t result, 7 in the probe library.
  auto version = reinterpret_cast<uint32_t (*)()>(library.QuerySymbol("q5Plugin_GetVersion"));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version(), 7u);
  EXPECT_EQ(library.QuerySymbol("noSuchExport"), nullptr);
  EXPECT_EQ(library.QuerySymbol(nullptr), nullptr);
  // Only the null name writes this line. The unknown name before it gave null without it, and the
  // earlier Open(nullptr) wrote one under another prefix.
  EXPECT_EQ(linesWith("[DynamicLib::QuerySymbol] Invalid arguments: 0x00000000.\n"), 1);

  // A failed open leaves the object closed.
  EXPECT_FALSE(library.Open((kDir + "/no_such_plugin").c_str()));
  EXPECT_FALSE(library.IsOpen());
  EXPECT_TRUE(library.path().empty());
  // The failed open also let go of the library that was open before it, so the object does not
  // fall back to the old one.
  EXPECT_FALSE(loaded("probe_plugin.so"));

  // The suffix can be chosen at construction. With this one the name becomes probe_plugin.so.so,
  // which is not there.
  orvix::kernel::DynamicLib other(".so.so");
  EXPECT_FALSE(other.Open((kDir + "/probe_plugin").c_str()));
}

// A plug-in runs its constructors when it is opened: only the program's
// folder and its plug-in folder are asked, by the path with every link
// followed and every ".." applied.
TEST_F(Plugins, OnlyTheProgramsFoldersAreAskedForPlugins) {
  namespace fs = std::filesystem;
  const std::string program = orvix::kernel::ProgramFolder();
  ASSERT_EQ(orvix::kernel::PluginFolder(), fs::canonical(kDir).string()) << "the fixtures' folder";
  orvix::test::TempDir outside;
  // A copy of a plug-in that loads well from its own folder, so only the place can be the reason
  // for the refusal.
  fs::copy_file(kDir + "/probe_plugin.so", outside.path() / "probe_outside.so");
  std::string upToTheRoot = kDir;
  // Adds one "/.." for each slash in kDir. For a folder such as "/a/b/plugins" that makes three,
  // enough to climb to the root, so the case below starts with the plug-in folder's text and yet
  // ends outside it.
  for (const char* c = kDir.c_str(); *c != '\0'; ++c)
    if (*c == '/') upToTheRoot += "/..";
  struct Case {
    std::string name;
    const char* loads;  // the description of the plug-in it loads, or null when refused
  };
  for (const Case& c : {
           Case{kDir + "/probe_plugin", "Probe plug-in"},
           Case{"plugins/probe_plugin", "Probe plug-in"},  // a relative name is the program's
           Case{kDir + "/../plugins/./probe_plugin", "Probe plug-in"},
           Case{kDir + "/linked_inside", "Probe plug-in"},
           Case{program + "/probe_beside", "Beside plug-in"},
           Case{outside.root() + "/probe_outside", nullptr},
           Case{upToTheRoot + outside.root() + "/probe_outside", nullptr},
           Case{kDir + "/../elsewhere/probe_elsewhere", nullptr},  // neither of the two folders
           Case{kDir + "/linked_elsewhere", nullptr},
       }) {
    SCOPED_TRACE(c.name);
    log_.clear();
    EXPECT_EQ(q5Kernel_LoadPlugin(c.name.c_str()), c.loads != nullptr);
    if (c.loads != nullptr) {
      EXPECT_EQ(linesWith("Plugin " + std::string(c.loads) + " loaded.\n"), 1);
    } else {
      // The line quotes the name as it was asked for, with the suffix, and not the path it leads
      // to.
      EXPECT_EQ(linesWith("[q5Plugin::Open] " + c.name + ".so lies outside the program's folder " +
                          program + " and its plug-in folder, refused.\n"),
                1);
      EXPECT_EQ(server_->GetPluginCount(), 0u);
    }
    // Several cases load a plug-in with the same description. If one stayed loaded, the next would
    // be dropped as its double, without the "loaded" line that is counted above.
    server_->UnloadAllPlugins();
  }
  for (const std::string& refused :
       {outside.root() + "/probe_outside.so", program + "/elsewhere/probe_elsewhere.so"}) {
    // loaded() cannot serve here because it puts kDir in front of the name.
    platform::LibraryHandle library = platform::findLoadedLibrary(refused.c_str());
    EXPECT_EQ(library, nullptr) << refused << " was opened (its constructors ran)";
    platform::closeLibrary(library);
  }
}

}  // namespace
