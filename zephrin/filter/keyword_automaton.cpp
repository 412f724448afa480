// The keyword matcher: a trie with failure links, its root kept as a full
// table of the 65536 unit values and the other nodes as sorted edge lists.
#include "zephrin/keyword_automaton.h"

#include <algorithm>
#include <deque>
#include <map>

namespace zephrin {
namespace {

// No edge leads back to the root, so 0 also serves as the answer "no child".
constexpr uint32_t kRoot = 0;
constexpr size_t kUnitValues = 65536;

// Build-time form of a node; build() flattens it into nodes_ and edges_. Nodes refer to each other
// by index, as pointers would break when the vector grows.
struct TrieNode {
  std::map<char16_t, uint32_t> children;
  uint32_t fail = kRoot;
  bool terminal = false;
};

std::vector<TrieNode> buildTrie(const std::set<std::u16string>& keywords) {
  std::vector<TrieNode> trie(1);
  for (const std::u16string& keyword : keywords) {
    uint32_t node = kRoot;
    for (char16_t unit : keyword) {
      auto found = trie[node].children.find(unit);
      if (found == trie[node].children.end()) {
        trie.emplace_back();
        // The new node's index is its place at the end. The parent is looked up again by index
        // because emplace_back() may have moved it.
        found = trie[node].children.emplace(unit, static_cast<uint32_t>(trie.size() - 1)).first;
      }
      node = found->second;
    }
    trie[node].terminal = true;
  }
  return trie;
}

// Breadth first, so every failure target is finished before its users; a
// node is terminal when a keyword ends at it or at any suffix of it.
void linkFailures(std::vector<TrieNode>& trie) {
  std::deque<uint32_t> queue;
  // The root's children keep the root as failure target, since a single unit has no shorter suffix
  // to fall back to.
  for (const auto& [unit, next] : trie[kRoot].children) queue.push_back(next);
  while (!queue.empty()) {
    const uint32_t node = queue.front();
    queue.pop_front();
    // With the keywords "bcd" and "c", the node for "bc" fails to "c" and becomes terminal, so
    // "abc" matches although "bcd" never completes.
    trie[node].terminal = trie[node].terminal || trie[trie[node].fail].terminal;
    for (const auto& [unit, next] : trie[node].children) {
      // Walks ever shorter suffixes of this node until one can be extended by the same unit; if
      // none can, the child keeps the root.
      uint32_t fallback = trie[node].fail;
      for (;;) {
        const auto found = trie[fallback].children.find(unit);
        if (found != trie[fallback].children.end()) {
          trie[next].fail = found->second;
          break;
        }
        if (fallback == kRoot) break;
        fallback = trie[fallback].fail;
      }
      queue.push_back(next);
    }
  }
}

}  // namespace

void KeywordAutomaton::clear() {
  nodes_.clear();
  edges_.clear();
  root_.clear();
}

void KeywordAutomaton::build(const std::set<std::u16string>& keywords) {
  clear();
  if (keywords.empty()) return;  // matches nothing, and needs no root table
  std::vector<TrieNode> trie = buildTrie(keywords);
  linkFailures(trie);
  nodes_.resize(trie.size());
  for (size_t i = 0; i < trie.size(); ++i) {
    // Trie indexes carry over unchanged. Each node's edges lie side by side, sorted by unit
    // because the map yields them so, which child() needs for its binary search.
    nodes_[i] =
        Node{static_cast<uint32_t>(edges_.size()), static_cast<uint32_t>(trie[i].children.size()),
             trie[i].fail, trie[i].terminal};
    for (const auto& [unit, next] : trie[i].children) edges_.push_back(Edge{unit, next});
  }
  root_.assign(kUnitValues, kRoot);
  for (const auto& [unit, next] : trie[kRoot].children) root_[unit] = next;
}

uint32_t KeywordAutomaton::child(uint32_t state, char16_t unit) const {
  const Node& node = nodes_[state];
  const Edge* first = edges_.data() + node.firstEdge;
  const Edge* last = first + node.edgeCount;
  const Edge* found = std::lower_bound(
      first, last, unit, [](const Edge& edge, char16_t value) { return edge.unit < value; });
  return found != last && found->unit == unit ? found->target : kRoot;
}

// Follows failure links until a node accepts the unit. With "abd" and "bc" as keywords, reading c
// after "ab" falls back to "b" and goes on to "bc".
uint32_t KeywordAutomaton::step(uint32_t state, char16_t unit) const {
  while (state != kRoot) {
    const uint32_t next = child(state, unit);
    if (next != kRoot) return next;
    state = nodes_[state].fail;
  }
  return root_[unit];
}

bool KeywordAutomaton::matches(std::u16string_view text) const {
  if (nodes_.empty()) return false;
  // Only an empty keyword makes the root terminal, and it matches even an empty text.
  if (nodes_[kRoot].terminal) return true;
  uint32_t state = kRoot;
  for (char16_t unit : text) {
    state = step(state, unit);
    if (nodes_[state].terminal) return true;
  }
  return false;
}

// Needs no built matcher, but searches the text once per keyword.
bool containsAnyKeyword(const std::set<std::u16string>& keywords, std::u16string_view text) {
  for (const std::u16string& keyword : keywords)
    if (text.find(keyword) != std::u16string_view::npos) return true;
  return false;
}

}  // namespace zephrin
