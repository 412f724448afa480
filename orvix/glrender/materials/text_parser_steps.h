#pragma once
// The steps the material texts (shader text, texture-map text) share over
// the scanner's parser steps: a word out of a value set, a number, "=" after
// an item's keyword, and an animated track ("type", "repeat" and
// "keypoints", each once, in any order). WordValue is the text's pair of a
// keyword and the value it gives.
#include <cstdint>
#include <span>

#include "orvix/glrender/dynamic_vector.h"
#include "orvix/glrender/token_scanner.h"
#include "text_numbers.h"

namespace orvix::glrender {

template <class WordValue>
class TextParserSteps : public text::ParserSteps {
 public:
  using ParserSteps::ParserSteps;

 protected:
  // The keywords of a track and the words of its two values.
  struct TrackWords {
    int32_t type;
    // "repeat" may have a second spelling; -1 for none.
    int32_t repeat;
    int32_t repeatOther;
    int32_t keypoints;
    std::span<const WordValue> interpolations;
    std::span<const WordValue> repeatModes;
  };

  // "=" then the item's value; the item keyword is the look-ahead.
  bool assign() { return shift() && punct('='); }
  bool value(std::span<const WordValue> set, int32_t& out) {
    if (look_.type == text::TOKEN_KEYWORD)
      for (const WordValue& entry : set)
        if (look_.keyword == entry.word) {
          out = entry.value;
          return shift();
        }
    return error();
  }
  // An integer or a real, as a float.
  bool number(float& out) {
    if (look_.type == text::TOKEN_INTEGER)
      out = static_cast<float>(look_.integer);
    else if (look_.type == text::TOKEN_FLOAT)
      out = TextFloat(look_.number);
    else
      return error();
    return shift();
  }

  // The parts of a track up to its closing brace (not read). Key times are
  // seconds, kept as whole milliseconds.
  bool track(DynamicFloat& out, const TrackWords& words) {
    bool typed = false, repeated = false, keyed = false;
    int32_t v = 0;
    while (!isPunct('}')) {
      if (isKeyword(words.type) && !typed) {
        if (!assign() || !value(words.interpolations, v) || !reduce(3)) return false;
        out.SetInterpType(v);
        typed = true;
      } else if ((isKeyword(words.repeat) || isKeyword(words.repeatOther)) && !repeated) {
        if (!assign() || !value(words.repeatModes, v) || !reduce(3)) return false;
        out.SetRepeatMode(v);
        repeated = true;
      } else if (isKeyword(words.keypoints) && !keyed) {
        if (!assign() || !keys(out)) return false;
        keyed = true;
      } else {
        return error();
      }
    }
    return (typed && repeated && keyed) || error();
  }

 private:
  // "(" key ("," key)* ")", a key being "(" time "," value ")".
  bool keys(DynamicFloat& out) {
    if (!punct('(')) return false;
    do {
      if (isPunct(',') && !shift()) return false;
      float time = 0.0f, value = 0.0f;
      if (!punct('(') || !number(time) || !punct(',') || !number(value) || !punct(')') ||
          !reduce(5))
        return false;
      out.InsertKey(KeyMilliseconds(time), value);
    } while (isPunct(','));
    return punct(')') && reduce(5);
  }
};

}  // namespace orvix::glrender
