#pragma once
// A multi-pattern matcher over UTF-16 units (Aho-Corasick): built once from
// a keyword set, it answers whether any keyword occurs in a text as a
// substring in one pass over the text, whatever the number of keywords.
// The keywords and the texts must be in the same case; nothing is lowered
// here. An empty keyword occurs in every text, the empty one too.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zephrin {

class KeywordAutomaton {
 public:
  // Replaces whatever was built before.
  void build(const std::set<std::u16string>& keywords);
  void clear();
  bool matches(std::u16string_view text) const;

 private:
  struct Edge {
    char16_t unit;
    uint32_t target;
  };
  struct Node {
    uint32_t firstEdge = 0;
    uint32_t edgeCount = 0;
    uint32_t fail = 0;
    bool terminal = false;
  };

  uint32_t step(uint32_t state, char16_t unit) const;
  uint32_t child(uint32_t state, char16_t unit) const;

  std::vector<Node> nodes_;
  std::vector<Edge> edges_;     // each node's edges sorted by unit
  std::vector<uint32_t> root_;  // the root's transitions, one per unit value
};

// The same question answered by one substring search per keyword: the
// reference the matcher is checked and measured against.
bool containsAnyKeyword(const std::set<std::u16string>& keywords, std::u16string_view text);

}  // namespace zephrin
