// Chained attribute tables: a class's own entries answer before its bases'
// in index order and in key lookup; member entries write data members
// directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "object_fixture.h"
#include "orvix/kernel/attrib_accessor.h"

namespace {

using namespace orvix::kernel;
using orvix::test::KernelObjects;

// Three levels below q5Object: Trunk (2 own), Branch (none), Leaf (3 own).
class ChainTrunk : public q5Object {
 public:
  class Table : public ScriptInterfaceTable {
   public:
    static Table& Instance() {
      static Table instance;
      return instance;
    }

   private:
    Table() : ScriptInterfaceTable(&q5Object_ScriptInterface::Instance()) {
      add(std::make_unique<NodeMemberAttribAcccessor<ChainTrunk, int32_t>>("Depth", "",
                                                                           &ChainTrunk::depth, 4));
      add(std::make_unique<NodeMemberAttribAcccessor<ChainTrunk, bool>>(
          "Visible", "", &ChainTrunk::visible, true));
    }
  };
  int32_t depth = 4;
  bool visible = true;
};

class ChainBranch : public ChainTrunk {
 public:
  class Table : public ScriptInterfaceTable {
   public:
    static Table& Instance() {
      static Table instance;
      return instance;
    }

   private:
    Table() : ScriptInterfaceTable(&ChainTrunk::Table::Instance()) {}
  };
};

class ChainLeaf : public ChainBranch {
 public:
  class Table : public ScriptInterfaceTable {
   public:
    static Table& Instance() {
      static Table instance;
      return instance;
    }

   private:
    Table() : ScriptInterfaceTable(&ChainBranch::Table::Instance()) {
      add(std::make_unique<NodeMemberAttribAcccessor<ChainLeaf, float>>("Weight", "",
                                                                        &ChainLeaf::weight, 0.5f));
      add(std::make_unique<NodeMemberAttribAcccessor<ChainLeaf, std::string>>(
          "Label", "", &ChainLeaf::label, std::string("leaf")));
      add(std::make_unique<NodeMemberAttribAcccessor<ChainLeaf, bool>>("Lit", "", &ChainLeaf::lit,
                                                                       false));
    }
  };
  float weight = 0.5f;
  std::string label = "leaf";
  bool lit = false;
};

TEST(ScriptInterfaceChain, IndexOrderRunsFromTheOwnEntriesToTheRoot) {
  struct Case {
    ScriptInterfaceBase* table;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {&q5Object::q5Object_ScriptInterface::Instance(), {"ClassName", "ObjectName"}},
      {&ChainTrunk::Table::Instance(), {"Depth", "Visible", "ClassName", "ObjectName"}},
      {&ChainBranch::Table::Instance(), {"Depth", "Visible", "ClassName", "ObjectName"}},
      {&ChainLeaf::Table::Instance(),
       {"Weight", "Label", "Lit", "Depth", "Visible", "ClassName", "ObjectName"}},
  };
  for (const Case& c : cases) {
    const int32_t count = c.table->GetAttribCount();
    ASSERT_EQ(count, static_cast<int32_t>(c.keys.size()));
    for (int32_t i = 0; i < count; ++i) {
      AttribAccessorBase* byIndex = c.table->GetAttribAccessorAt(i);
      ASSERT_NE(byIndex, nullptr) << i;
      EXPECT_EQ(byIndex->name(), c.keys[i]) << "index " << i;
      EXPECT_EQ(c.table->GetAttribAccessor(c.keys[i].c_str()), byIndex) << c.keys[i];
    }
    EXPECT_EQ(c.table->GetAttribAccessorAt(count), nullptr);
    EXPECT_EQ(c.table->GetAttribAccessorAt(-1), nullptr);
  }
}

TEST(ScriptInterfaceChain, KeysCompareByteForByte) {
  ScriptInterfaceBase& leaf = ChainLeaf::Table::Instance();
  for (const char* key : {"weight", "WEIGHT", "Weight ", "Weigh", "classname", ""})
    EXPECT_EQ(leaf.GetAttribAccessor(key), nullptr) << '"' << key << '"';
  EXPECT_EQ(leaf.GetAttribAccessor(nullptr), nullptr);
  EXPECT_EQ(leaf.GetAttribAccessor("ObjectName"),
            q5Object::q5Object_ScriptInterface::Instance().GetAttribAccessor("ObjectName"))
      << "reached through three base tables";
}

class MemberEntries : public KernelObjects {};

TEST_F(MemberEntries, WriteTheMemberWithoutASetter) {
  ChainLeaf leaf;
  ScriptInterfaceBase& table = ChainLeaf::Table::Instance();
  struct Case {
    const char* key;
    AttribValue value;
  };
  std::vector<Case> cases;
  cases.push_back({"Depth", AttribValue(int32_t{-12})});
  cases.push_back({"Weight", AttribValue(2.25f)});
  cases.push_back({"Label", AttribValue(std::string("branch \"7\""))});
  for (const Case& c : cases) {
    AttribAccessorBase* entry = table.GetAttribAccessor(c.key);
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_FALSE(entry->isReadOnly()) << c.key;
    EXPECT_TRUE(entry->isPersistent()) << c.key;
    EXPECT_TRUE(entry->hasDefault()) << c.key;
    EXPECT_STREQ(entry->typeName(), "") << c.key;
    ASSERT_TRUE(entry->setValue(&leaf, c.value)) << c.key;
    AttribValue read;
    ASSERT_TRUE(entry->getValue(&leaf, read)) << c.key;
    EXPECT_EQ(read, c.value) << c.key;
  }
  EXPECT_EQ(leaf.depth, -12);
  EXPECT_EQ(leaf.weight, 2.25f);
  EXPECT_EQ(leaf.label, "branch \"7\"");
}

TEST_F(MemberEntries, FlagMembersTakeTheLowByte) {
  struct Case {
    int32_t given;
    bool stored;
  };
  const Case cases[] = {{0, false},    {1, true},  {0x100, false},      {0x101, true},
                        {-256, false}, {-1, true}, {0x7fffff00, false}, {2, true}};
  AttribAccessorBase* entry = ChainLeaf::Table::Instance().GetAttribAccessor("Lit");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->typeCode(), uint32_t{ATTRIB_INT});
  for (const Case& c : cases) {
    ChainLeaf leaf;
    leaf.lit = !c.stored;
    ASSERT_TRUE(entry->setValue(&leaf, AttribValue(c.given)));
    EXPECT_EQ(leaf.lit, c.stored) << c.given;
    AttribValue read;
    ASSERT_TRUE(entry->getValue(&leaf, read));
    EXPECT_EQ(*read.get<int32_t>(), c.stored ? 1 : 0) << c.given;
  }
}

TEST_F(MemberEntries, DefaultsAndForeignObjects) {
  ScriptInterfaceBase& table = ChainLeaf::Table::Instance();
  AttribValue depth, visible, label;
  ASSERT_TRUE(table.GetAttribAccessor("Depth")->getDefaultValue(depth));
  ASSERT_TRUE(table.GetAttribAccessor("Visible")->getDefaultValue(visible));
  ASSERT_TRUE(table.GetAttribAccessor("Label")->getDefaultValue(label));
  EXPECT_EQ(*depth.get<int32_t>(), 4);
  EXPECT_EQ(*visible.get<int32_t>(), 1);
  EXPECT_EQ(*label.get<std::string>(), "leaf");

  // An object of another class is left alone.
  ChainTrunk trunk;
  EXPECT_TRUE(table.GetAttribAccessor("Weight")->setValue(&trunk, AttribValue(9.0f)));
  EXPECT_EQ(trunk.depth, 4);
  // A value of another code is refused.
  ChainLeaf leaf;
  EXPECT_FALSE(table.GetAttribAccessor("Weight")->setValue(&leaf, AttribValue(int32_t{9})));
  EXPECT_EQ(leaf.weight, 0.5f);
}

}  // namespace
