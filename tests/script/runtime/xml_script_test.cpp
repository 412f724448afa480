// TinyXML documents seen from scripts, read and written through the virtual
// file system.
#include <fstream>

#include "runtime_fixture.h"
#include "script/xml_script.h"

namespace orvix::script {
namespace {

// Drives the script binding of TinyXML with Lua chunks and compares the results as text. Chunks
// leave documents and nodes in globals, so that later expressions in the same test can reach them.
// Values come back through the global __r, already turned into strings by tostring, so an absent
// node reads as "nil". Each test ends by clearing its globals and collecting, which drops the
// script's hold on the documents before the fixture is taken down.
class XmlScript : public test::MountedFolderTest {
 protected:
  void SetUp() override {
    MountedFolderTest::SetUp();
    // Shared by all tests of the process, so the classes are registered once. This holds only
    // while every test gets the same state in L; a new state would lack them.
    static bool registered = false;
    if (!registered) regTinyXml(L);
    registered = true;
  }
  std::string run(const std::string& chunk) {
    // Whether loading or running fails, exactly one error value is on the stack, so one pop
    // restores it. No results are requested, so success leaves nothing to pop.
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
      lua_pop(L, 1);
      return error;
    }
    return "";
  }
  std::string text(const std::string& expression) {
    // A failing chunk stops before the assignment, so __r then still holds the value of an earlier
    // call.
    EXPECT_EQ(run("__r = tostring(" + expression + ")"), "") << expression;
    lua_getglobal(L, "__r");
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }
  void writeFile(const std::string& name, const std::string& content) {
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the content is on disk before a script opens it.
    std::ofstream(disk_.path() / name, std::ios::binary) << content;
  }
};

TEST_F(XmlScript, RootElementAfterDeclarationAndComment) {
  writeFile("a.xml",
            "<?xml version=\"1.0\"?>\n<!-- settings -->\n<root n=\"12x\" d=\"2.5\" s=\"text\">"
            "<item id=\"1\"/><other/><item id=\"2\"/></root>\n");
  ASSERT_EQ(run("doc = TiXmlDocument() ok = doc:OpenXml('/rt/a.xml') root = doc:RootElement()"),
            "");
  EXPECT_EQ(text("ok"), "true");
  EXPECT_EQ(text("root.Value"), "root");
  EXPECT_EQ(text("doc:FirstChildElement('root').Value"), "root");
  EXPECT_EQ(text("doc:FirstChildElement('none')"), "nil");
  // The root's children are item 1, other and item 2, in that order. A number is read from the
  // leading digits, so "12x" gives 12. A missing number gives 0, which looks the same as a stored
  // 0, while a missing string gives nil. The "_Name" forms skip siblings with other names: from
  // item 2 back to "item" passes over other and gives id 1.
  const std::pair<const char*, const char*> reads[] = {
      {"root:GetAttributeInt('n')", "12"},
      {"root:GetAttributeDbl('d')", "2.5"},
      {"root:GetAttributeStr('s')", "text"},
      {"root:GetAttribute('s')", "text"},
      {"root:GetAttributeStr('missing')", "nil"},
      {"root:GetAttributeInt('missing')", "0"},
      {"root:GetAttributeDbl('missing')", "0"},
      {"root:FirstChildElement('item'):NextSiblingElement('item'):GetAttributeInt('id')", "2"},
      {"root:FirstChildElement('item'):NextSiblingElement('none')", "nil"},
      {"root:FirstChild().Value .. root:LastChild().Value", "itemitem"},
      {"root:FirstChild():NextSibling().Value", "other"},
      {"root:LastChild():PreviousSibling().Value", "other"},
      {"root:FirstChild_Name('other').Value", "other"},
      {"root:LastChild_Name('item'):GetAttributeInt('id')", "2"},
      {"root:FirstChild():NextSibling_Name('item'):GetAttributeInt('id')", "2"},
      {"root:LastChild():PreviousSibling_Name('item'):GetAttributeInt('id')", "1"},
      {"root:FirstChild():PreviousSibling()", "nil"},
  };
  for (const auto& [expression, expected] : reads)
    EXPECT_EQ(text(expression), expected) << expression;
  // A missing file is a false result and not a script error, which text would report as a failure.
  EXPECT_EQ(text("TiXmlDocument():OpenXml('/rt/missing.xml')"), "false");
  ASSERT_EQ(run("doc = nil root = nil collectgarbage()"), "");
}

TEST_F(XmlScript, BuildSaveAndReadBack) {
  // InsertEndChild adds a copy of the node and returns that copy. The text and the new name must
  // go to the copy, since changes to e would no longer reach the document.
  ASSERT_EQ(
      run("doc = TiXmlDocument() "
          "local e = TiXmlElement('config') "
          "e:SetAttributeStr('name', 'main') e:SetAttributeInt('count', 3) "
          "e:SetAttributeDbl('scale', 0.5) e:SetAttribute('flag', true) e:SetAttribute('n', 7) "
          "local copy = doc:InsertEndChild(e) "
          "copy:InsertEndChild(TiXmlText('body')) "
          "copy.Value = 'settings' "
          "saved = doc:SaveXml('/rt/out.xml') "
          "back = TiXmlDocument() back:OpenXml('/rt/out.xml') r = back:RootElement()"),
      "");
  EXPECT_EQ(text("saved"), "true");
  EXPECT_EQ(text("r.Value"), "settings");
  // The three values run together: "main", 3 and 0.5 give "main30.5".
  EXPECT_EQ(
      text("r:GetAttributeStr('name') .. r:GetAttributeInt('count') .. r:GetAttributeDbl('scale')"),
      "main30.5");
  // SetAttribute stores a boolean or a number as its text, so both can be read as strings.
  EXPECT_EQ(text("r:GetAttributeStr('flag') .. r:GetAttributeStr('n')"), "true7");
  EXPECT_EQ(text("r:FirstChild().Value"), "body");
  ASSERT_EQ(run("back:Clear() cleared = back:RootElement()"), "");
  EXPECT_EQ(text("cleared"), "nil");
  ASSERT_EQ(run("doc = nil back = nil r = nil collectgarbage()"), "");
}

TEST_F(XmlScript, ANodeKeepsItsDocumentAlive) {
  writeFile("b.xml", "<root><leaf v=\"4\"/></root>");
  // The document is a local set to nil before the full collection, so only leaf can still hold it.
  // If nodes did not keep their document, the collection would free the tree and the read below
  // would use a dead element.
  ASSERT_EQ(run("local doc = TiXmlDocument() doc:OpenXml('/rt/b.xml') "
                "leaf = doc:RootElement():FirstChildElement('leaf') doc = nil collectgarbage()"),
            "");
  EXPECT_EQ(text("leaf:GetAttributeInt('v')"), "4");
  ASSERT_EQ(run("leaf = nil collectgarbage()"), "");
}

}  // namespace
}  // namespace orvix::script
