// Scanning and rewriting Direct3D 9 assembly lines.
#include "assembly_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace platform::shader {

namespace {

// Works line by line without a full parser: a line loses its comment, is split into predicate,
// opcode and operands, and is then judged by string comparison. ScanAssembly gathers facts and
// refusals in one pass, QuoteFault looks at the raw lines, and RewriteModel1Addressing returns new
// text and leaves its input alone. No state is kept between calls. The scan and the rewrite both
// rely on Split lowering the opcode, since they compare it with lower-case names.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The line without its comment.
std::string Code(const std::string& line) {
  size_t end = line.find("//");
  const size_t semicolon = line.find(';');
  // npos is the largest size_t, so the smaller position wins even when only one marker is present;
  // with neither, substr keeps the whole line.
  if (semicolon < end) end = semicolon;
  return line.substr(0, end);
}

// Splits "op dst, src..." into its opcode and the rest; skips the
// co-issue '+' and records a predicate prefix.
struct Statement {
  std::string predicate;
  std::string opcode;
  std::string operands;
};

// Moves one cursor from left to right: "+(p0) MOV r0, c1" gives predicate "(p0)", opcode "mov" and
// operands " r0, c1". The operands keep their case and leading blank, so callers lower and trim
// them. A blank line gives an empty opcode.
Statement Split(const std::string& code) {
  Statement statement;
  size_t at = 0;
  auto skipSpace = [&] {
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
  };
  skipSpace();
  if (at < code.size() && code[at] == '+') {
    ++at;
    skipSpace();
  }
  if (at < code.size() && code[at] == '(') {
    const size_t close = code.find(')', at);
    // Without a closing parenthesis the cursor stays where it is and the text is read as part of
    // the opcode.
    if (close != std::string::npos) {
      statement.predicate = code.substr(at, close - at + 1);
      at = close + 1;
      skipSpace();
    }
  }
  const size_t start = at;
  while (at < code.size() && !std::isspace(static_cast<unsigned char>(code[at]))) ++at;
  statement.opcode = Lower(code.substr(start, at - start));
  statement.operands = code.substr(at);
  return statement;
}

bool IsVersion(const std::string& opcode) {
  return opcode.size() >= 6 &&
         (opcode.compare(0, 3, "vs_") == 0 || opcode.compare(0, 3, "ps_") == 0 ||
          opcode.compare(0, 3, "vs.") == 0 || opcode.compare(0, 3, "ps.") == 0);
}

struct Refused {
  const char* opcode;
  const char* why;
};

// clang-format off
const Refused kRefusedInstructions[] = {
    {"setp", "predication is not translated"},
    {"bem", "the bump environment map instruction is not translated"},
    {"texreg2ar", "dependent reads through alpha and red are not translated"},
    {"texreg2gb", "dependent reads through green and blue are not translated"},
    {"texreg2rgb", "dependent reads through red, green and blue are not translated"},
    {"texdp3", "texture dot products are not translated"},
    {"texdp3tex", "texture dot product reads are not translated"},
    {"texm3x2depth", "depth replacement through texm3x2depth is not translated"},
    {"texdepth", "depth replacement through texdepth is not translated"},
};
// clang-format on

// Whether `operands` names register `letter` with relative addressing
// ("c[a0.x]", "v[aL]"): the letter not preceded by an identifier character.
bool RelativeRegister(const std::string& operands, char letter) {
  const std::string lower = Lower(operands);
  for (size_t at = lower.find('['); at != std::string::npos; at = lower.find('[', at + 1)) {
    size_t begin = at;
    while (begin > 0 && std::isspace(static_cast<unsigned char>(lower[begin - 1]))) --begin;
    if (begin == 0 || lower[begin - 1] != letter) continue;
    // Passes over a longer name that merely ends in the letter, such as "abc[", and goes on to the
    // next bracket.
    if (begin >= 2 &&
        (std::isalnum(static_cast<unsigned char>(lower[begin - 2])) || lower[begin - 2] == '_'))
      continue;
    return true;
  }
  return false;
}

}  // namespace

// A refusal does not stop the scan, so one call reports the refused instructions of the whole
// text, in line order.
AssemblyScan ScanAssembly(const std::string& name, const std::string& text) {
  AssemblyScan scan;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto refuse = [&](const std::string& what) {
    scan.refusals.push_back(name + "(" + std::to_string(number) + "): error: " + what);
  };
  while (std::getline(lines, line)) {
    ++number;
    const Statement statement = Split(Code(line));
    if (statement.opcode.empty()) continue;
    if (scan.profile.empty() && IsVersion(statement.opcode)) {
      scan.profile = statement.opcode;
      // "ps.1.4" becomes "ps_1_4", so the comparisons with the profile below need only one
      // spelling.
      for (char& c : scan.profile)
        if (c == '.') c = '_';
      continue;
    }
    if (statement.opcode.compare(0, 4, "dcl_") == 0) {
      Semantic semantic;
      std::string reg = Lower(statement.operands);
      reg.erase(0, reg.find_first_not_of(" \t"));
      reg = reg.substr(0, reg.find_first_of(" \t.,"));
      // "dcl_texcoord1 v2.xy" parses "texcoord1" and stores it under "v2". The size test also
      // drops a line with no register, and a second declaration of the same register replaces the
      // first.
      if (ParseSemantic(statement.opcode.substr(4), semantic) && reg.size() >= 2 &&
          (reg[0] == 'v' || reg[0] == 'o'))
        scan.declarations[reg] = semantic;
    }
    if (!statement.predicate.empty())
      refuse(statement.predicate + ": predication is not translated");
    // The instruction without its modifiers and comparison ("setp_gt",
    // "texld_pp").
    const std::string base = statement.opcode.substr(0, statement.opcode.find('_'));
    // Whole names are compared, which is why "texdp3" and "texdp3tex" each have an entry.
    for (const Refused& refused : kRefusedInstructions)
      if (base == refused.opcode) refuse(base + ": " + refused.why);
    if (scan.profile == "ps_1_4" && (base == "texld" || base == "texcrd"))
      refuse(base + ": ps_1_4 programs are not translated");
    if (RelativeRegister(statement.operands, 'v'))
      refuse(statement.opcode + ": relative addressing of input registers is not translated");
    if (RelativeRegister(statement.operands, 'c')) scan.relativeConstants = true;
    const std::string operands = Lower(statement.operands);
    for (size_t at = 0; at < operands.size(); ++at) {
      // An r counts only at the start of a name, so "-r3" is seen but the r inside a longer word
      // is not.
      if (operands[at] != 'r' ||
          (at > 0 &&
           (std::isalnum(static_cast<unsigned char>(operands[at - 1])) || operands[at - 1] == '_')))
        continue;
      if (at + 1 < operands.size() && std::isdigit(static_cast<unsigned char>(operands[at + 1]))) {
        // atoi stops at the first character that is not a digit, so "r10.xyz" gives 10.
        const int index = std::atoi(operands.c_str() + at + 1);
        if (index > scan.highestTemp && index < 64) scan.highestTemp = index;
      }
    }
  }
  // Refuses the profile itself when no single line was refused, so a ps_1_4 program never comes
  // back without a refusal.
  if (scan.profile == "ps_1_4" && scan.refusals.empty())
    scan.refusals.push_back(name + "(1): error: ps_1_4 programs are not translated");
  return scan;
}

// Counts quotes in the raw line, comments included, and returns at the first line that fails.
std::string QuoteFault(const std::string& name, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t quotes = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    const size_t apostrophes = static_cast<size_t>(std::count(line.begin(), line.end(), '\''));
    if (quotes == 0 && apostrophes == 0) continue;
    // Never npos here, because the line holds at least one quote.
    const size_t first = line.find_first_not_of(" \t");
    if (quotes == 2 && apostrophes == 0 && line.compare(first, 8, "#include") == 0) continue;
    return name + "(" + std::to_string(number) + "): error: a quote outside an #include line";
  }
  return "";
}

// The register numbered `temp` is overwritten at each rewritten mov, so the program must not need
// its value. One such line becomes three, which shifts the line numbers after it.
std::string RewriteModel1Addressing(const std::string& text, int temp) {
  const std::string r = "r" + std::to_string(temp);
  std::istringstream lines(text);
  std::ostringstream out;
  std::string line;
  bool versionDone = false;
  while (std::getline(lines, line)) {
    const Statement statement = Split(Code(line));
    if (!versionDone && IsVersion(statement.opcode)) {
      out << "vs_2_0\n";
      versionDone = true;
      continue;
    }
    const size_t comma = statement.operands.find(',');
    if (statement.opcode == "mov" && comma != std::string::npos) {
      std::string destination = Lower(statement.operands.substr(0, comma));
      destination.erase(0, destination.find_first_not_of(" \t"));
      if (destination.compare(0, 2, "a0") == 0) {
        const std::string source = statement.operands.substr(comma + 1);
        // frc takes the fraction and add subtracts it: 2.7 gives 0.7, then 2.0, so mova loads 2
        // where rounding 2.7 would load 3. For -1.5 the fraction is 0.5 and the result -2.
        out << "frc " << r << "," << source << "\n"
            << "add " << r << "," << source << ", -" << r << "\n"
            << "mova " << destination << ", " << r << "\n";
        continue;
      }
    }
    out << line << "\n";
  }
  return out.str();
}

}  // namespace platform::shader
