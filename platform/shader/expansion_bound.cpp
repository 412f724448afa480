// An upper bound of what HLSL text expands to, found without expanding it.
#include "expansion_bound.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>

#include "line_splices.h"

namespace platform::shader {

namespace {

// Sizes saturate far above the bound, so that no product overflows.
using Weight = uint64_t;
constexpr Weight kSaturated = Weight{1} << 40;
Weight Add(Weight a, Weight b) { return std::min(a + b, kSaturated); }
Weight Times(Weight a, Weight b) {
  if (a != 0 && b > kSaturated / a) return kSaturated;
  return std::min(a * b, kSaturated);
}

// Token steps the estimate takes inside definitions at most: a real
// program needs a small part of this. An expansion is remembered until the
// next definition, but not one that met a name whose expansion was off
// (macros whose definitions reach each other again): those are measured
// anew at each use, which doubles with each level of a doubling chain.
constexpr size_t kMostWork = size_t{1} << 20;

bool StartsWord(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool InWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The preprocessor's tokens of one line. A number ends at its first letter,
// so that a name after digits ("05G") counts as the macro it may be.
std::vector<std::string> LineTokens(const std::string& line, size_t at) {
  std::vector<std::string> tokens;
  while (at < line.size()) {
    const char c = line[at];
    size_t end = at + 1;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++at;
      continue;
    }
    if (StartsWord(c)) {
      while (end < line.size() && InWord(line[end])) ++end;
    } else if (IsDigit(c) || (c == '.' && end < line.size() && IsDigit(line[end]))) {
      while (end < line.size() && (IsDigit(line[end]) || line[end] == '.')) ++end;
    } else if (c == '"') {
      end = std::min(line.find('"', end), line.size() - 1) + 1;
    } else if (c == '#' && end < line.size() && line[end] == '#') {
      ++end;
    }
    tokens.push_back(line.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// The text with each comment made blanks (its line ends kept).
std::string WithoutComments(const std::string& text) {
  std::string out = text;
  for (size_t at = 0; at + 1 < out.size(); ++at) {
    if (out[at] == '"') {
      at = std::min(out.find_first_of("\"\n", at + 1), out.size() - 1);
      continue;
    }
    if (out[at] != '/' || (out[at + 1] != '/' && out[at + 1] != '*')) continue;
    const bool line = out[at + 1] == '/';
    size_t end = line ? out.find('\n', at) : out.find("*/", at + 2);
    end = end == std::string::npos ? out.size() : end + (line ? 0 : 2);
    for (size_t c = at; c < end; ++c)
      if (out[c] != '\n') out[c] = ' ';
    at = end - 1;
  }
  return out;
}

struct Definition {
  std::vector<std::string> parameters;
  std::vector<std::string> body;
};

// A call waiting for its "(" or holding its arguments: how often its
// definition uses each, and what the definition leaves after the call.
struct Call {
  Weight uses = 1;
  Weight tail = 1;           // the uses of a call right after the expansion
  std::vector<Weight> open;  // parentheses it opens and leaves open (their calls' uses)
  size_t closes = 0;         // parentheses it closes that it did not open
  size_t depth = 0;          // of its "(" once seen
  Weight outer = 1;          // the multiplier before it
};

// What one use of a macro puts in the stream.
struct Expansion {
  Weight weight = 1;  // bytes, with one for the use itself
  Call call;          // for a "(" after the name
  Weight tail = 1;
  std::vector<Weight> open;
  size_t closes = 0;
  bool contextFree = true;  // found without meeting a name whose expansion was off
};

// The state of a token stream: the text's, or a definition's body.
struct Stream {
  Weight weight = 0;
  Weight multiplier = 1;  // each token's bytes count this often
  size_t depth = 0;       // open parentheses
  size_t closes = 0;      // closed past the first
  std::vector<Call> calls;
  Call pending;  // for the next token if it is "("
  bool hasPending = false;
  std::vector<Weight> parameterUses;
  bool contextFree = true;
};

class Estimate {
 public:
  explicit Estimate(const IncludeHandler& includes) : includes_(includes) {}

  void define(const std::string& name, Definition definition) {
    definitions_[name].push_back(std::move(definition));
    known_.clear();
  }
  void addText(const std::string& text, int includeDepth);
  Weight total() const { return text_.weight; }
  const std::string& fault() const { return fault_; }

 private:
  void addLine(const std::string& line);
  void addDefinition(const std::string& line, size_t at);
  void addInclude(const std::string& line, size_t at, int includeDepth);
  void step(Stream& stream, const std::string& token, const Definition* owner, int chain);
  void open(Stream& stream);
  void close(Stream& stream);
  void place(Stream& stream, const Expansion& expansion);
  Expansion expand(const std::string& name, int chain);
  Expansion expandOnce(const Definition& definition, int chain);
  Expansion largest(int chain);
  bool fail(const std::string& why) {
    if (fault_.empty()) fault_ = why;
    return false;
  }

  const IncludeHandler& includes_;
  std::map<std::string, std::vector<Definition>> definitions_;
  std::map<std::string, Expansion> known_;  // context-free expansions since the last definition
  std::set<std::string> expanding_;
  Stream text_;
  size_t work_ = 0;
  std::string fault_;
};

void Estimate::addText(const std::string& text, int includeDepth) {
  const std::string plain = WithoutComments(JoinSplices(text));
  for (size_t start = 0; start < plain.size() && fault_.empty();) {
    size_t end = plain.find('\n', start);
    if (end == std::string::npos) end = plain.size();
    const std::string line = plain.substr(start, end - start);
    start = end + 1;
    const size_t first = line.find_first_not_of(" \t\r\f\v");
    if (first == std::string::npos) continue;
    if (line[first] != '#') {
      addLine(line);
      continue;
    }
    size_t word = line.find_first_not_of(" \t", first + 1);
    if (word == std::string::npos) continue;
    if (line.compare(word, 6, "define") == 0) addDefinition(line, word + 6);
    if (line.compare(word, 7, "include") == 0) addInclude(line, word + 7, includeDepth);
  }
}

void Estimate::addLine(const std::string& line) {
  for (const std::string& token : LineTokens(line, 0)) {
    step(text_, token, nullptr, 0);
    if (!fault_.empty()) return;
  }
}

void Estimate::addDefinition(const std::string& line, size_t at) {
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos || !StartsWord(line[at])) return;
  size_t end = at;
  while (end < line.size() && InWord(line[end])) ++end;
  const std::string name = line.substr(at, end - at);
  Definition definition;
  if (end < line.size() && line[end] == '(') {
    const size_t close = line.find(')', end);
    if (close == std::string::npos) return;
    for (const std::string& token : LineTokens(line.substr(0, close), end + 1)) {
      if (StartsWord(token[0])) definition.parameters.push_back(token);
      if (token == "." &&
          (definition.parameters.empty() || definition.parameters.back() != "__VA_ARGS__"))
        definition.parameters.push_back("__VA_ARGS__");
    }
    end = close + 1;
  }
  definition.body = LineTokens(line, end);
  // A function-like definition takes "(" after its name as its call.
  if (end > at && line[end - 1] == ')' && definition.parameters.empty())
    definition.parameters.push_back("");
  define(name, std::move(definition));
}

void Estimate::addInclude(const std::string& line, size_t at, int includeDepth) {
  at = line.find_first_of("\"<", at);
  if (at == std::string::npos || includeDepth >= kMaxIncludeDepth || !includes_) return;
  const size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
  if (end == std::string::npos) return;
  std::string text;
  // A name the handler does not know fails the preprocessor itself.
  if (!includes_(line.substr(at + 1, end - at - 1), text)) return;
  addText(text, includeDepth + 1);
}

void Estimate::open(Stream& stream) {
  ++stream.depth;
  if (!stream.hasPending) return;
  Call call = stream.pending;
  call.depth = stream.depth;
  call.outer = stream.multiplier;
  stream.multiplier = Times(stream.multiplier, call.uses);
  stream.calls.push_back(std::move(call));
  stream.hasPending = false;
}

void Estimate::close(Stream& stream) {
  if (stream.depth == 0) {
    ++stream.closes;
    return;
  }
  if (stream.calls.empty() || stream.calls.back().depth != stream.depth) {
    --stream.depth;
    return;
  }
  const Call call = stream.calls.back();
  stream.calls.pop_back();
  stream.multiplier = call.outer;
  --stream.depth;
  // The definition's own parentheses follow its arguments.
  for (size_t i = 0; i < call.closes; ++i) close(stream);
  for (const Weight uses : call.open) {
    stream.pending = Call{uses, 1, {}, 0, 0, 1};
    stream.hasPending = uses > 1;
    open(stream);
  }
  stream.pending = Call{call.tail, 1, {}, 0, 0, 1};
  stream.hasPending = call.tail > 1;
}

// A use of a macro that is not a call: its expansion in place.
void Estimate::place(Stream& stream, const Expansion& expansion) {
  for (size_t i = 0; i < expansion.closes; ++i) close(stream);
  for (const Weight uses : expansion.open) {
    stream.pending = Call{uses, 1, {}, 0, 0, 1};
    stream.hasPending = uses > 1;
    open(stream);
  }
}

void Estimate::step(Stream& stream, const std::string& token, const Definition* owner, int chain) {
  if (chain > 0 && ++work_ > kMostWork) {
    fail("the macros take too long to measure");
    return;
  }
  if (token == "(") {
    open(stream);
  } else {
    stream.hasPending = false;
  }
  if (token == ")") close(stream);
  const Weight bytes = token.size() + 1;
  if (owner != nullptr) {
    const auto parameter = std::find(owner->parameters.begin(), owner->parameters.end(), token);
    if (parameter != owner->parameters.end() && !token.empty()) {
      Weight& uses = stream.parameterUses[parameter - owner->parameters.begin()];
      uses = Add(uses, stream.multiplier);
      return;
    }
  }
  if (token == "##") {
    // The pasted name may be any macro.
    const Expansion any = largest(chain);
    stream.weight = Add(stream.weight, Times(stream.multiplier, any.weight));
    stream.pending = any.call;
    stream.hasPending = true;
    return;
  }
  const bool macro = definitions_.count(token) != 0;
  if (!macro || expanding_.count(token) != 0) {
    stream.contextFree = stream.contextFree && !macro;
    stream.weight = Add(stream.weight, Times(stream.multiplier, bytes));
    return;
  }
  const Expansion expansion = expand(token, chain + 1);
  stream.contextFree = stream.contextFree && expansion.contextFree;
  stream.weight = Add(stream.weight, Times(stream.multiplier, expansion.weight));
  place(stream, expansion);
  stream.pending = expansion.call;
  stream.hasPending = true;
}

Expansion Estimate::expandOnce(const Definition& definition, int chain) {
  Stream body;
  body.parameterUses.assign(definition.parameters.size(), 0);
  for (const std::string& token : definition.body) {
    step(body, token, &definition, chain);
    if (!fault_.empty()) break;
  }
  Expansion expansion;
  expansion.weight = Add(1, body.weight);
  expansion.contextFree = body.contextFree;
  expansion.tail = body.hasPending ? std::max(body.pending.uses, body.pending.tail) : 1;
  expansion.closes = body.closes;
  // The parentheses left open, with the uses of those that are calls.
  size_t call = 0;
  for (size_t depth = 1; depth <= body.depth; ++depth) {
    Weight uses = 1;
    if (call < body.calls.size() && body.calls[call].depth == depth) uses = body.calls[call++].uses;
    expansion.open.push_back(uses);
  }
  Weight uses = 1;
  for (const Weight each : body.parameterUses) uses = std::max(uses, each);
  if (definition.parameters.empty()) {
    // No call of its own: a "(" after the name belongs to the expansion.
    expansion.call.uses = expansion.tail;
  } else {
    expansion.call = Call{uses, expansion.tail, expansion.open, expansion.closes, 0, 1};
    expansion.open.clear();
    expansion.closes = 0;
  }
  return expansion;
}

// The largest of all a name's definitions, each part on its own.
void Widen(Expansion& into, const Expansion& other) {
  into.weight = std::max(into.weight, other.weight);
  into.tail = std::max(into.tail, other.tail);
  into.closes = std::max(into.closes, other.closes);
  if (other.open.size() > into.open.size()) into.open.resize(other.open.size(), 1);
  for (size_t i = 0; i < other.open.size(); ++i)
    into.open[i] = std::max(into.open[i], other.open[i]);
  Call& call = into.call;
  call.uses = std::max(call.uses, other.call.uses);
  call.tail = std::max(call.tail, other.call.tail);
  call.closes = std::max(call.closes, other.call.closes);
  if (other.call.open.size() > call.open.size()) call.open.resize(other.call.open.size(), 1);
  for (size_t i = 0; i < other.call.open.size(); ++i)
    call.open[i] = std::max(call.open[i], other.call.open[i]);
  into.contextFree = into.contextFree && other.contextFree;
}

Expansion Estimate::expand(const std::string& name, int chain) {
  if (chain > kDeepestMacroChain) {
    fail("macros name each other deeper than " + std::to_string(kDeepestMacroChain) + " levels");
    return {};
  }
  if (const auto found = known_.find(name); found != known_.end()) return found->second;
  expanding_.insert(name);
  Expansion widest;
  bool first = true;
  for (const Definition& definition : definitions_[name]) {
    const Expansion one = expandOnce(definition, chain);
    if (first) widest = one;
    if (!first) Widen(widest, one);
    first = false;
    if (!fault_.empty()) break;
  }
  expanding_.erase(name);
  if (widest.contextFree && fault_.empty()) known_[name] = widest;
  return widest;
}

Expansion Estimate::largest(int chain) {
  work_ += definitions_.size();
  Expansion widest;
  for (const auto& [name, definitions] : definitions_) {
    if (expanding_.count(name) != 0) continue;
    Widen(widest, expand(name, chain + 1));
    if (!fault_.empty()) break;
  }
  widest.contextFree = false;
  return widest;
}

}  // namespace

std::string ExpansionFault(const std::string& source, const std::vector<Macro>& macros,
                           const IncludeHandler& includes) {
  const std::string tooLarge =
      "the text expands past " + std::to_string(kLargestPreprocessedHlsl) + " bytes";
  if (source.size() > kLargestPreprocessedHlsl) return tooLarge;
  Estimate estimate(includes);
  for (const Macro& macro : macros) {
    std::string definition = macro.definition;
    for (char& c : definition)
      if (c == '\n' || c == '\r') c = ' ';
    estimate.define(macro.name, Definition{{}, LineTokens(definition, 0)});
  }
  estimate.addText(source, 0);
  if (!estimate.fault().empty()) return estimate.fault();
  if (estimate.total() > kLargestPreprocessedHlsl) return tooLarge;
  return "";
}

}  // namespace platform::shader
