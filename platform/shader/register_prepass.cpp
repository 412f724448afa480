// Listing HLSL globals and giving them registers.
#include "register_prepass.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace platform::shader {

namespace {

// Rewrites shader source so that its globals sit in known registers, and reports the ints and
// bools to be moved out of the float block. AssignRegisters tokenises the text, ListGlobals cuts
// the tokens into top-level statements, and ParseDeclaration turns each uniform statement into one
// Declarator per name. Two passes over that list follow: the first reserves the registers claimed
// by clauses, the second fills the gaps and queues text edits. Token offsets are carried through
// to those edits, so they must keep referring to the unmodified input until the edits are applied
// at the end.
struct Token {
  std::string text;
  size_t begin = 0;
  size_t end = 0;
};

// The cast to unsigned char matters because the ctype functions are undefined for a negative char,
// which a non-ASCII byte can be.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The tokens of the text; a `#pragma pack_matrix` line becomes one token
// ("#row_major" or "#column_major"), other directive lines none.
std::vector<Token> Tokenise(const std::string& text) {
  std::vector<Token> tokens;
  size_t at = 0;
  bool lineStart = true;
  while (at < text.size()) {
    const char c = text[at];
    // Tested before the general whitespace case, because isspace also accepts a newline and would
    // skip it without marking a new line start.
    if (c == '\n') {
      lineStart = true;
      ++at;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
      continue;
    }
    if (c == '#' && lineStart) {
      // Without a further newline find gives npos, and the min turns that into the end of the
      // text.
      const size_t end = std::min(text.find('\n', at), text.size());
      const std::string line = text.substr(at, end - at);
      if (line.find("pack_matrix") != std::string::npos) {
        if (line.find("row_major") != std::string::npos) tokens.push_back({"#row_major", at, end});
        if (line.find("column_major") != std::string::npos)
          tokens.push_back({"#column_major", at, end});
      }
      // Stops on the newline rather than after it, so the next turn of the loop marks the line
      // start and a directive on the following line is recognised.
      at = end;
      continue;
    }
    lineStart = false;
    if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
      at = std::min(text.find('\n', at), text.size());
      continue;
    }
    if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
      const size_t end = text.find("*/", at + 2);
      // An unterminated comment swallows the rest of the text.
      at = end == std::string::npos ? text.size() : end + 2;
      continue;
    }
    size_t end = at + 1;
    // A dot continues a word or number, so "1.5" is a single token, as is "a.b".
    if (IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c))) {
      while (end < text.size() && (IsIdentifierPart(text[end]) || text[end] == '.')) ++end;
    } else if (c == '"') {
      while (end < text.size() && text[end] != '"' && text[end] != '\n') ++end;
      if (end < text.size() && text[end] == '"') ++end;
    }
    tokens.push_back({text.substr(at, end - at), at, end});
    at = end;
  }
  return tokens;
}

// Digits from `at` on as a number, no larger than kLargest.
constexpr int kLargest = 1 << 16;
// Clamping at every digit keeps the product small enough for an int however long the number is:
// "99999" reaches 9999, then 99999, and is cut to 65536, where further digits leave it. Text
// without a digit at `at` gives 0.
int SmallNumber(const std::string& text, size_t at) {
  int value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    value = std::min(value * 10 + (text[at] - '0'), kLargest);
  return value;
}

// One declared global.
struct Declarator {
  std::string name;
  std::string type;
  bool known = false;   // a numeric type of known shape
  bool opaque = false;  // a sampler, texture, string or buffer: no float registers
  bool rowMajor = false;
  bool packingGiven = false;  // a row_major or column_major qualifier
  size_t statementBegin = 0;
  int rows = 1;
  int columns = 1;
  int elements = 1;
  bool array = false;
  char registerKind = 0;  // 'c', 'i', 'b', 's', ... or 0 without a clause
  int registerIndex = -1;
  size_t clauseBegin = 0;  // the ": register(...)" text, when there is one
  size_t clauseEnd = 0;
  size_t insertAt = 0;  // where a clause of ours goes
};

// The shape of a numeric type name: "float4x3" is 4 rows of 3 columns.
bool ShapeOf(const std::string& type, std::string& base, int& rows, int& columns) {
  static const char* const kBases[] = {"float",      "half",     "double",   "int",
                                       "uint",       "bool",     "dword",    "min16float",
                                       "min10float", "min16int", "min12int", "min16uint"};
  for (const char* known : kBases) {
    const std::string prefix = known;
    if (type.compare(0, prefix.size(), prefix) != 0) continue;
    // What follows the base name must be empty, one digit, or digit-x-digit. Anything else moves
    // on to the next base, so a user type such as "floatish" ends up with no shape.
    const std::string rest = type.substr(prefix.size());
    rows = 1;
    columns = 1;
    if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
      columns = rest[0] - '0';
    } else if (rest.size() == 3 && rest[1] == 'x' && rest[0] >= '1' && rest[0] <= '4' &&
               rest[2] >= '1' && rest[2] <= '4') {
      rows = rest[0] - '0';
      columns = rest[2] - '0';
    } else if (!rest.empty()) {
      continue;
    }
    // Only plain int and bool keep their own base. The rest, "uint" and "min16int" included, count
    // as float and so do not qualify for the int or bool registers.
    base = prefix == "bool" ? "bool" : (prefix == "int" ? "int" : "float");
    return true;
  }
  return false;
}

bool IsOpaqueType(const std::string& type) {
  std::string lower = type;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.compare(0, 7, "sampler") == 0 || lower.compare(0, 7, "texture") == 0 ||
         lower == "string" || lower.compare(0, 6, "buffer") == 0;
}

// Parses one statement's declarators; false when it declares no uniform
// (functions, statics, typedefs).
bool ParseDeclaration(const std::vector<Token>& tokens, size_t begin, size_t end,
                      bool defaultRowMajor, std::vector<Declarator>& out) {
  static const std::set<std::string> kQualifiers = {
      "uniform", "extern", "const", "shared", "volatile", "precise", "row_major", "column_major"};
  bool rowMajor = defaultRowMajor;
  bool packingGiven = false;
  size_t at = begin;
  for (; at < end && kQualifiers.count(tokens[at].text); ++at) {
    if (tokens[at].text == "row_major") rowMajor = packingGiven = true;
    if (tokens[at].text == "column_major") (rowMajor = false), packingGiven = true;
  }
  if (at >= end) return false;
  const std::string first = tokens[at].text;
  if (first == "static" || first == "groupshared" || first == "typedef" || first == "struct" ||
      !IsIdentifierStart(first[0]))
    return false;
  // A function prototype: "(" before any ":" or "=".
  for (size_t i = at; i < end; ++i) {
    // Stopping at ":" or "=" keeps the parenthesis of "register(c0)" or of an initialiser like
    // "float4(0, 0, 0, 1)" from making a variable look like a prototype.
    if (tokens[i].text == ":" || tokens[i].text == "=") break;
    if (tokens[i].text == "(") return false;
  }
  Declarator shape;
  shape.type = first;
  shape.rowMajor = rowMajor;
  shape.packingGiven = packingGiven;
  // The offset of the first qualifier or type token, shared by all declarators of the statement.
  // AssignRegisters uses it to insert a packing qualifier and to recognise names declared
  // together.
  shape.statementBegin = tokens[begin].begin;
  std::string base;
  shape.known = ShapeOf(first, base, shape.rows, shape.columns);
  // Opaque globals take no float registers; they are listed for their
  // register() clauses only.
  shape.opaque = IsOpaqueType(first);
  ++at;
  if (at < end && tokens[at].text == "<") {  // vector<float, 4> and the like
    shape.known = false;
    while (at < end && tokens[at].text != ">") ++at;
    ++at;
  }
  while (at < end) {
    Declarator d = shape;
    if (!IsIdentifierStart(tokens[at].text[0])) return !out.empty();
    d.name = tokens[at].text;
    // Moves on past array brackets, semantics and register clauses as they are read, so that an
    // added clause lands after them and before any initialiser.
    d.insertAt = tokens[at].end;
    ++at;
    while (at < end && tokens[at].text == "[") {
      d.array = true;
      // Only a size that is a single numeric token is understood. With "[]" or "[2 * 4]" the
      // element count cannot be told, so the shape becomes unknown.
      const bool number = at + 2 < end && tokens[at + 2].text == "]" &&
                          std::isdigit(static_cast<unsigned char>(tokens[at + 1].text[0]));
      if (!number) d.known = false;
      if (number) d.elements = std::min(d.elements * SmallNumber(tokens[at + 1].text, 0), kLargest);
      while (at < end && tokens[at].text != "]") ++at;
      d.insertAt = at < end ? tokens[at].end : d.insertAt;
      ++at;
    }
    // Semantics and register clauses, up to an initialiser or the next
    // declarator.
    while (at < end && tokens[at].text == ":") {
      if (at + 4 < end && tokens[at + 1].text == "register" && tokens[at + 2].text == "(") {
        size_t close = at + 3;
        while (close < end && tokens[close].text != ")") ++close;
        if (close >= end) return false;
        // The last token before the parenthesis is the register, which lets a profile come first:
        // "register(vs, c12)" gives kind 'c' and index 12. A register name without a digit after
        // its letter gives index -1.
        const std::string reg = tokens[close - 1].text;
        d.registerKind = static_cast<char>(std::tolower(static_cast<unsigned char>(reg[0])));
        d.registerIndex = reg.size() > 1 && std::isdigit(static_cast<unsigned char>(reg[1]))
                              ? SmallNumber(reg, 1)
                              : -1;
        // Starts at the end of the token before the colon, so that deleting the clause also takes
        // the space in front: "int n : register(i0);" becomes "int n;".
        d.clauseBegin = tokens[at - 1].end;
        d.clauseEnd = tokens[close].end;
        d.insertAt = tokens[close].end;
        at = close + 1;
      } else {
        at += 2;
        d.insertAt = tokens[at - 1].end;
      }
    }
    // Skips the initialiser to the comma that separates declarators. The depth count keeps commas
    // within brackets from ending it early, as in "a = {1, 2}, b".
    int depth = 0;
    while (at < end && !(depth == 0 && tokens[at].text == ",")) {
      const std::string& t = tokens[at].text;
      if (t == "(" || t == "{" || t == "[") ++depth;
      if (t == ")" || t == "}" || t == "]") --depth;
      ++at;
    }
    ++at;  // the comma
    // The component count is already in `columns`, so the type is reduced to its base: "int3"
    // becomes "int", the spelling MovesToInts compares with.
    if (base == "bool") d.type = "bool";
    if (base == "int") d.type = "int";
    out.push_back(d);
  }
  return true;
}

// The globals of the text in declaration order.
std::vector<Declarator> ListGlobals(const std::vector<Token>& tokens) {
  std::vector<Declarator> globals;
  bool rowMajor = false;
  size_t start = 0;
  int parens = 0;
  bool initialiser = false;
  for (size_t at = 0; at < tokens.size(); ++at) {
    const std::string& t = tokens[at].text;
    if (t == "#row_major" || t == "#column_major") {
      rowMajor = t == "#row_major";
      start = at + 1;
      continue;
    }
    if (t == "(") ++parens;
    if (t == ")") --parens;
    // Tells an initialiser's brace from a body's. An "=" inside parentheses is a default argument,
    // and counting it would make the function's body look like an initialiser.
    if (t == "=" && parens == 0) initialiser = true;
    if (t == "{" && parens == 0 && !initialiser) {
      // A function's body, a struct's or a buffer's members: skipped whole.
      int depth = 0;
      for (; at < tokens.size(); ++at) {
        if (tokens[at].text == "{") ++depth;
        if (tokens[at].text == "}" && --depth == 0) break;
      }
      const bool typeBody = tokens[start].text == "struct" || tokens[start].text == "cbuffer" ||
                            tokens[start].text == "tbuffer";
      if (typeBody) {
        while (at < tokens.size() && tokens[at].text != ";") ++at;
      }
      start = at + 1;
      parens = 0;
      continue;
    }
    // Skipped as a block because a sampler_state initialiser holds semicolons of its own, which
    // would otherwise end the statement in the middle.
    if (t == "{" && initialiser) {
      int depth = 0;
      for (; at < tokens.size(); ++at) {
        if (tokens[at].text == "{") ++depth;
        if (tokens[at].text == "}" && --depth == 0) break;
      }
      continue;
    }
    if (t == ";" && parens == 0) {
      if (at > start) ParseDeclaration(tokens, start, at, rowMajor, globals);
      start = at + 1;
      initialiser = false;
    }
  }
  return globals;
}

// The float registers a program may address; a global past them is refused.
constexpr int kLargestFloatRegisters = 4096;

// A matrix takes a register per column, or per row when row major: "float4x3 m[2]" needs 3 * 2 = 6
// registers column major and 4 * 2 = 8 row major. Scalars and vectors take a whole register per
// element.
int FloatRegistersOf(const Declarator& d) {
  const int perElement = d.rows > 1 ? (d.rowMajor ? d.rows : d.columns) : 1;
  return perElement * d.elements;
}

// The first register from which `count` registers are free.
int FirstFit(const std::vector<bool>& taken, int count) {
  // Registers past the end of `taken` count as free, so the search ends. With 0, 1 and 3 taken, a
  // count of 1 gives 2, but a count of 2 gives 4.
  for (int start = 0;; ++start) {
    bool fits = true;
    for (int r = start; r < start + count && fits; ++r)
      fits = r >= static_cast<int>(taken.size()) || !taken[r];
    if (fits) return start;
  }
}

void Take(std::vector<bool>& taken, int start, int count) {
  if (start + count > static_cast<int>(taken.size())) taken.resize(start + count, false);
  for (int r = start; r < start + count; ++r) taken[r] = true;
}

// A replacement of the source range from begin up to end: equal offsets insert, an empty text
// deletes.
struct Edit {
  size_t begin;
  size_t end;
  std::string text;
};

// An int moves only with an explicit int register, while a scalar bool also moves without a
// clause. Arrays of either stay where they are.
bool MovesToInts(const Declarator& d) {
  return d.type == "int" && d.known && !d.array && d.rows == 1 && d.registerKind == 'i';
}
bool MovesToBools(const Declarator& d) {
  return d.type == "bool" && d.known && !d.array && d.rows == 1 && d.columns == 1 &&
         (d.registerKind == 0 || d.registerKind == 'b');
}

// Why a global's register() clause places it past the profile's float or
// sampler registers, or "". glslang would take the number as it is: a
// float register past them gives the stage an array no GL takes, a sampler
// past them a texture unit the device never binds, and one past the int
// range lands the constant at register 0.
std::string ClauseFault(const Declarator& d, const std::string& profile) {
  if (d.registerIndex < 0) return "";
  if (d.registerKind == 'c') {
    // The whole range has to fit, not just its first register. In a vertex profile with 256
    // registers a float4x4 fits at c252, ending at c255, but is refused at c253. A type of unknown
    // shape is counted as one register.
    const int limit = FloatRegistersOfProfile(profile);
    const int count = d.known ? FloatRegistersOf(d) : 1;
    if (d.registerIndex + count > limit)
      return "register of " + d.name + " is past the " + std::to_string(limit) +
             " float registers of " + profile;
  }
  if (d.registerKind == 's') {
    const int limit = SamplersOfProfile(profile);
    if (d.registerIndex + d.elements > limit)
      return "register of " + d.name + " is past the " + std::to_string(limit) +
             " sampler registers of " + profile;
  }
  return "";
}

}  // namespace

// rfind with position 0 is a prefix test. Profiles matching none of the prefixes, "ps_3_0" among
// them, get 224.
int FloatRegistersOfProfile(const std::string& profile) {
  if (profile.rfind("vs_", 0) == 0) return 256;
  if (profile.rfind("ps_1_", 0) == 0) return 8;
  if (profile.rfind("ps_2_", 0) == 0) return 32;
  return 224;
}

int SamplersOfProfile(const std::string& profile) { return profile.rfind("vs_", 0) == 0 ? 4 : 16; }

// Callers must look at `error` first: on failure `text` is still empty, and `moved` may already
// hold some globals.
RegisterPrepass AssignRegisters(const std::string& preprocessed, const std::string& profile) {
  RegisterPrepass result;
  const std::vector<Declarator> globals = ListGlobals(Tokenise(preprocessed));
  std::vector<Edit> edits;
  std::vector<bool> floats, bools;
  bool floatsKnown = true;
  // All claimed registers have to be reserved before any are handed out, since a later declaration
  // can claim a register that an earlier one without a clause would otherwise be given.
  for (const Declarator& d : globals) {
    if (const std::string fault = ClauseFault(d, profile); !fault.empty()) {
      result.error = fault;
      return result;
    }
    if (d.opaque) continue;
    if (MovesToInts(d) || MovesToBools(d)) {
      // An index out of range is not reserved here; the limit check in the second pass refuses it.
      if (MovesToBools(d) && d.registerIndex >= 0 && d.registerIndex < kBoolRegisters)
        Take(bools, d.registerIndex, 1);
      continue;
    }
    // Bounds the size before Take grows the table to it.
    if (d.known && FloatRegistersOf(d) > kLargestFloatRegisters) {
      result.error =
          d.name + " takes more than " + std::to_string(kLargestFloatRegisters) + " registers";
      return result;
    }
    if (d.registerKind == 'c' && d.registerIndex >= 0 && d.known &&
        d.registerIndex + FloatRegistersOf(d) <= kLargestFloatRegisters)
      Take(floats, d.registerIndex, FloatRegistersOf(d));
    else if (d.registerKind == 0 && !d.known)
      floatsKnown = false;
  }
  // Statements that already have a packing qualifier queued. "float4x4 a, b;" yields two
  // declarators but must get the qualifier once.
  std::set<size_t> packed;
  for (const Declarator& d : globals) {
    if (d.opaque) continue;
    // glslang takes a pack_matrix pragma only before the first global:
    // every matrix says its packing itself.
    if (d.known && d.rows > 1 && !d.packingGiven && packed.insert(d.statementBegin).second)
      edits.push_back(
          {d.statementBegin, d.statementBegin, d.rowMajor ? "row_major " : "column_major "});
    if (MovesToInts(d) || MovesToBools(d)) {
      MovedGlobal moved{d.name, MovesToInts(d) ? RegisterSet::Int4 : RegisterSet::Boolean,
                        d.registerIndex, d.columns};
      if (moved.set == RegisterSet::Boolean && d.registerIndex < 0) {
        // Explicit bools are already reserved, so this cannot collide with one. When all 16 are
        // taken the result is 16, which the limit check below refuses.
        moved.registerIndex = FirstFit(bools, 1);
        Take(bools, moved.registerIndex, 1);
      }
      const int limit = moved.set == RegisterSet::Int4 ? kIntRegisters : kBoolRegisters;
      if (moved.registerIndex < 0 || moved.registerIndex >= limit) {
        result.error = "register of " + d.name + " is past the " + std::to_string(limit) +
                       (moved.set == RegisterSet::Int4 ? " int" : " bool") + " registers";
        return result;
      }
      if (d.clauseEnd > d.clauseBegin) edits.push_back({d.clauseBegin, d.clauseEnd, ""});
      result.moved.push_back(moved);
      continue;
    }
    // A global with a clause keeps it. One global of unknown shape and without a clause turns off
    // assignment for all the others, as the registers it will occupy cannot be told.
    if (d.registerKind != 0 || !d.known || !floatsKnown) continue;
    const int count = FloatRegistersOf(d);
    // With "float4 a : register(c1); float4x4 m; float b;", c1 is reserved, m needs four in a row
    // and gets c2 to c5, and b then fills the gap at c0.
    const int start = FirstFit(floats, count);
    Take(floats, start, count);
    edits.push_back({d.insertAt, d.insertAt, " : register(c" + std::to_string(start) + ")"});
  }
  result.text = preprocessed;
  // Applied from the last offset to the first, so that a change in length does not shift the
  // positions of edits still to come.
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
  for (const Edit& edit : edits) result.text.replace(edit.begin, edit.end - edit.begin, edit.text);
  return result;
}

}  // namespace platform::shader
