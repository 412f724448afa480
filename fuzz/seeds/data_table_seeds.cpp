// Seeds of the data tables' targets, from the tables' test writers: hostile
// and plain formats with typed arguments, and the XML tables.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/data/data_writer.h"
#include "client/data/goods_writer.h"
#include "client/data/item_writer.h"
#include "client/game/char_param_writer.h"
#include "seed_output.h"
#include "support/char_look_writer.h"
#include "support/new_char_fixtures.h"

namespace orvix::seeds {
namespace {

// Limit byte, count byte, then per argument a kind byte and 8 value bytes.
std::string formatSeed(uint8_t limit, const std::vector<std::pair<uint8_t, uint64_t>>& args,
                       const std::string& format) {
  // The writing order is the layout: two head bytes, then nine bytes an argument, then the format.
  // Two arguments therefore put the format at offset 20, and a field added here moves everything
  // behind it.
  std::string bytes;
  bytes += static_cast<char>(limit);
  // The count is stored in one byte, so a seed can describe at most 255 arguments.
  bytes += static_cast<char>(args.size());
  for (const auto& [kind, value] : args) {
    bytes += static_cast<char>(kind);
    // Shifting writes the value lowest byte first whatever the host's byte order, so 42 becomes 2A
    // and seven zero bytes.
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  // The format has no length and no terminator. It runs to the end of the seed, so it has to stay
  // the last field.
  return bytes + format;
}

// The head of an item text input (function, values, condition, answers,
// an empty instance record) and the text of every key.
std::string itemTextSeed(uint16_t function, uint32_t x, uint32_t y, uint8_t flags, uint8_t kind,
                         uint32_t value, uint8_t answers, uint8_t world, const std::string& text) {
  // The string gets its full size up front because the fields are written by index: 24 head bytes,
  // then 73 zero bytes for the empty instance record. The text is appended behind them and starts
  // at offset 97.
  std::string bytes(24 + 73, '\0');
  // Overwrites bytes in place, lowest first, and does not grow the string, so at + width must stay
  // within the 97 bytes reserved above.
  auto put = [&](size_t at, uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The offsets are contiguous: each is the previous offset plus the previous width, and the last
  // one, 23, ends the 24-byte head. Widening a field means moving all later offsets and the size
  // above.
  put(0, function, 2);
  put(2, x, 4);
  put(6, y, 4);
  put(10, 2, 1);   // quality
  put(11, 3, 1);   // rarity
  put(12, 40, 4);  // flow value
  put(16, flags, 1);
  put(17, kind, 1);
  put(18, value, 4);
  put(22, answers, 1);
  put(23, world, 1);
  return bytes + text;
}

// A goods record with the count, money, tokens, item count, discount and
// the five script amounts behind it.
std::string goodsCheckSeed(const cvdata::test::TestGoods& goods, int32_t count, int64_t money,
                           int64_t tokens, int32_t items, float discount) {
  std::string bytes = cvdata::test::goodsRecord(goods);
  // Unlike the put of the item texts, this one appends, so the order of the calls below is the
  // layout. They add 48 bytes behind the record: 28 for the five parameters and 20 for the script
  // amounts.
  auto put = [&](uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // Casting through the unsigned type of the same width keeps the bit pattern of a negative count:
  // -1 is written as four FF bytes.
  put(static_cast<uint32_t>(count), 4);
  put(static_cast<uint64_t>(money), 8);
  put(static_cast<uint64_t>(tokens), 8);
  put(static_cast<uint32_t>(items), 4);
  uint32_t bits = 0;
  // Copies the bit pattern of the float. A numeric conversion would lose the fraction, turning
  // 0.25 into 0, whereas the copy gives 0x3E800000.
  std::memcpy(&bits, &discount, sizeof bits);
  put(bits, 4);
  for (uint32_t amount : {6u, 500u, 30u, 40u, 7u}) put(amount, 4);
  return bytes;
}

}  // namespace

// The blocks stand alone except for a few shared values: the item file, the job table and the
// sound double are each built once and used for several seeds. Seeds of one target must share its
// byte layout, so a change in a helper changes all seeds built with it.
void DataTableSeeds() {
  cvdata::test::TestGoods gold;
  gold.priceType[0] = 2;
  gold.priceValue[0] = 100;
  // The numbers meet exactly: 3 times 100 is 300, a quarter less is 225, and 225 is the money
  // given. Changing one of them moves the seed off that boundary.
  WriteSeed("fuzz_goods_check", "gold_discount", goodsCheckSeed(gold, 3, 225, 0, 0, 0.25f));
  cvdata::test::TestGoods mixed;
  mixed.priceType[0] = 5;
  mixed.priceValue[0] = 50;
  mixed.priceType[1] = 4;
  // Two 16-bit halves share the value: 1234 in the upper and 2 in the lower, together 0x04D20002.
  // The lower half must stay below 65536 or it would spill into the upper.
  mixed.priceValue[1] = (1234u << 16) | 2;
  mixed.priceType[2] = 3;
  mixed.priceValue[2] = (9u << 16) | 3;
  mixed.priceType[3] = 7;
  mixed.priceValue[3] = 20;
  WriteSeed("fuzz_goods_check", "four_kinds", goodsCheckSeed(mixed, 2, 70, 30, 10, 0.0f));
  cvdata::test::TestGoods large;
  large.priceType[0] = 2;
  // One past the largest signed 32-bit number: read as signed it turns negative, and multiplied by
  // a count it needs more than 32 bits.
  large.priceValue[0] = 0x80000000u;
  large.priceType[1] = 9;
  // The count of -1 and the discount of -2 add negative factors to the large price, so sign
  // handling and overflow are met in one input.
  WriteSeed("fuzz_goods_check", "large_and_unknown", goodsCheckSeed(large, -1, 5, 0, 0, -2.0f));
  // The goods widgets: a record, the stock, the flags (bit 0: a player),
  // money, item count, discount, reputation rank, the rarity answer's kind
  // (0 number, 1 error, 2 nil, 3 string) and its number.
  const auto widgetSeed = [](const cvdata::test::TestGoods& goods, int32_t stock, bool user,
                             int64_t money, int32_t items, float discount, uint8_t rareKind,
                             double rare) {
    // The part behind the record is 34 bytes long. It has its own order and widths, so these seeds
    // cannot be exchanged with those of the goods check.
    std::string bytes = cvdata::test::goodsRecord(goods);
    auto put = [&](uint64_t v, size_t width) {
      for (size_t i = 0; i < width; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(static_cast<uint32_t>(stock), 4);
    put(user ? 1 : 0, 1);
    put(static_cast<uint64_t>(money), 8);
    put(static_cast<uint32_t>(items), 4);
    uint32_t bits = 0;
    std::memcpy(&bits, &discount, sizeof bits);
    put(bits, 4);
    // The reputation rank is the constant 3 in all widget seeds, not a parameter.
    put(3, 4);
    // The kind and the eight bytes of the number are both written even when the answer is an
    // error, nil or a string, which keeps the length behind the record fixed.
    put(rareKind, 1);
    uint64_t rareBits = 0;
    std::memcpy(&rareBits, &rare, sizeof rareBits);
    put(rareBits, 8);
    return bytes;
  };
  cvdata::test::TestGoods shop;
  shop.id = 20;
  shop.priceType[0] = 2;
  shop.priceValue[0] = 100;
  shop.priceType[1] = 4;
  shop.priceValue[1] = (1234u << 16) | 2;
  shop.conditionType = 38;
  shop.conditionValue = (7u << 16) | 3;
  WriteSeed("fuzz_goods_widgets", "gold_and_item",
            widgetSeed(shop, 5, true, 1000, 5, 0.25f, 0, 2.0));
  cvdata::test::TestGoods itemsOnly;
  itemsOnly.id = 20;
  // Only the second and fourth price slots are filled. The first and third keep what TestGoods
  // gives them, so the filled slots are not adjacent.
  itemsOnly.priceType[1] = 4;
  itemsOnly.priceValue[1] = (1234u << 16) | 9;
  itemsOnly.priceType[3] = 3;
  itemsOnly.priceValue[3] = (9u << 16) | 4;
  itemsOnly.conditionType = 42;
  itemsOnly.conditionValue = 3;
  WriteSeed("fuzz_goods_widgets", "items_only", widgetSeed(itemsOnly, 0, true, 0, 1, 0.0f, 3, 0));
  cvdata::test::TestGoods odd;
  odd.id = 1234;
  odd.priceType[0] = 9;
  odd.priceType[1] = 5;
  odd.priceValue[1] = 0xFFFFFFFFu;
  odd.priceType[2] = 7;
  odd.conditionType = 39;
  // Stock, money, item count and discount are all -1, the player bit is clear and the rarity
  // answer is an error, which combines the unusual inputs with price type 9.
  WriteSeed("fuzz_goods_widgets", "unknown_kinds_no_player",
            widgetSeed(odd, -1, false, -1, -1, -1.0f, 1, 0));
  cvdata::test::TestGoods amounts;
  amounts.id = 20;
  for (int i = 0; i < 4; ++i) {
    // Slots 0 to 3 get the types 1, 3, 6 and 8. With the 2, 4, 5, 7 and 9 of the three seeds
    // above, the widget seeds cover all types from 1 to 9.
    amounts.priceType[i] = static_cast<uint8_t>(i == 0 ? 1 : i == 1 ? 3 : i == 2 ? 6 : 8);
    amounts.priceValue[i] = 50;
  }
  // 1e300 is a finite double far outside the range of a 64-bit integer, so it reaches the path
  // where a rarity number cannot simply be converted.
  WriteSeed("fuzz_goods_widgets", "four_other_prices",
            widgetSeed(amounts, -7, true, 10, 100, 0.5f, 0, 1e300));
  const auto tradeSeed = [](uint32_t total, const std::string& buff, const std::string& file) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((total >> (8 * i)) & 0xFF);
    // One byte holds the length of buff, so it may have at most 255 characters; the file takes the
    // rest of the input without a length. "Wolfbane" is stored as 8 and its eight letters.
    return bytes + static_cast<char>(buff.size()) + buff + file;
  };
  WriteSeed(
      "fuzz_trade_prompts", "every_kind",
      tradeSeed((9u << 16) | 3, "Wolfbane",
                "<root><color_n r=\"200\" g=\"10\" b=\"x\"/>"
                "<color_y r=\"20\" g=\"210\" b=\"30\" a=\"255\"/>"
                "<price id=\"1\" icon=\"11\" prompt=\"glory %d\"/>"
                "<price id=\"2\" prompt=\"gold %s\"/><price id=\"3\" prompt=\"buff %s x%d\"/>"
                "<price id=\"4\" prompt=\"item %s x%d\"/><price id=\"5\" prompt=\"token %s\"/>"
                "<price id=\"6\" prompt=\"teach %d\"/><price id=\"7\" prompt=\"battle %d\"/>"
                "<price id=\"8\" prompt=\"honour %d\"/></root>"));
  // The conversions disagree with the arguments in type, number and width; %*d even takes its
  // width from an argument, and three %512d ask for at least 1536 characters. The buff name of 40
  // percent signs shows whether inserted text is parsed as a format again.
  WriteSeed("fuzz_trade_prompts", "hostile_formats",
            tradeSeed(0xFFFFFFFFu, std::string(40, '%'),
                      "<root><price id=\"2\" prompt=\"%s%s%n%.600f%512d\"/>"
                      "<price id=\"3\" prompt=\"%d %s %*d\"/><price id=\"4\" prompt=\"%-1000s\"/>"
                      "<price id=\"1\" prompt=\"%512d%512d%512d\"/></root>"));
  WriteSeed("fuzz_item_texts", "ratio_and_level", itemTextSeed(16, 255, 7, 0, 1, 30, 3, 0, " %d"));
  // 5u << 16 is 327680, whose lower 16 bits are zero, so a reader that takes only the lower half
  // of x sees 0.
  WriteSeed("fuzz_item_texts", "attack_bonus",
            itemTextSeed(1, 5u << 16, 100, 2, 30, 77, 0, 0, "%d(+%d) %s"));
  WriteSeed("fuzz_item_texts", "skill_and_script_text",
            itemTextSeed(92, 9, 2, 5, 6, (9u << 16) | 2, 1, 3, "%s lv %d %n %.600f"));
  WriteSeed("fuzz_item_texts", "place_and_error",
            itemTextSeed(117, 0, 0, 1, 38, 0x70003, 5, 16, "%s %.2f %.2f"));
  WriteSeed("fuzz_checked_format", "name_and_number",
            formatSeed(200, {{3, 1}, {0, 42}}, "%s got %d gold"));
  // A single argument faces a format that asks for several and ends in a lone percent sign, with a
  // limit of only 10.
  WriteSeed("fuzz_checked_format", "mismatch", formatSeed(10, {{0, 7}}, "%s%n%*d%.600f%"));
  WriteSeed("fuzz_checked_format", "widths",
            formatSeed(255, {{2, 0x400921F9F01B866Eull}, {1, 255}}, "%-+0512.3f|%#10x"));
  cvdata::test::TestItem sword;
  sword.id = 7;
  sword.func[0] = 63;
  sword.x[0] = 70000;
  sword.name = "Sword";
  sword.desc = "sharp";
  cvdata::test::TestItem plain;
  plain.id = 8;
  WriteSeed("fuzz_item_bin", "two_records", cvdata::test::itemBin({sword, plain}));
  const std::string both = cvdata::test::itemBin({sword, plain});
  // substr returns the whole string when it is shorter than 160 bytes, so the number has to stay
  // below the file's size, and inside the name, if the record layout changes.
  WriteSeed("fuzz_item_bin", "cut_in_name", both.substr(0, 160));
  // The first byte of a fuzz_data_xml seed picks the reader and the document follows it. The price
  // 4000000000 fits an unsigned 32-bit number but not a signed one, and func2 is skipped between
  // func1 and func3.
  WriteSeed("fuzz_data_xml", "item",
            std::string(1, '\2') + cvdata::test::dataXml({{"item",
                                                           {{"id", "3"},
                                                            {"func1", "63"},
                                                            {"valuex1", "5"},
                                                            {"func3", "1"},
                                                            {"price", "4000000000"}}}}));
  cvdata::test::TestRecipe recipe;
  recipe.id = 5;
  recipe.professionType = 201;
  recipe.materials[1] = 77;
  recipe.name = "Blade";
  cvdata::test::TestRecipe other;
  other.id = 6;
  other.desc = "d";
  WriteSeed("fuzz_recipe_bin", "two_records",
            cvdata::test::recipeBinRecord(recipe) + cvdata::test::recipeBinRecord(other));
  using cvdata::test::dataXml;
  using cvdata::test::stringEntry;
  // The count-and-character constructor is needed for reader 0: a "\0" literal would convert to an
  // empty string and the selector would vanish. The flag of twenty nines exceeds even an unsigned
  // 64-bit number.
  WriteSeed("fuzz_data_xml", "stringres",
            std::string(1, '\0') +
                dataXml({{"default", {{"flag", "1"}, {"color", "255"}}},
                         stringEntry("A", "a %s", {{"rect", "1,2"}, {"colorhex", "0xff"}}),
                         stringEntry("B", "b", {{"flag", "99999999999999999999"}})}));
  // 70000 minus 65536 is 4464, so the two ids become equal if they are cut to 16 bits.
  WriteSeed("fuzz_data_xml", "title",
            std::string(1, '\1') + dataXml({{"title", {{"id", "70000"}, {"str", "t"}}},
                                            {"title", {{"id", "4464"}, {"str", "u"}}}}));
  // Both elements carry id 5 but different attributes, which makes a difference between replacing
  // the first record and merging into it visible.
  WriteSeed("fuzz_data_xml", "recipe",
            std::string(1, '\6') +
                dataXml({{"recipe", {{"id", "5"}, {"ProfessionType", "201"}, {"material2", "7"}}},
                         {"recipe", {{"id", "5"}, {"icon1", "3"}, {"icon2", "4"}}}}));
  WriteSeed("fuzz_data_xml", "colours",
            std::string(1, '\5') + dataXml({{"itemInfoColor", {{"color", "ffcc00ff"}}},
                                            {"itemInfoColor", {{"id", "12"}, {"color", "zz"}}}}));
  WriteSeed("fuzz_data_xml", "sets",
            std::string(1, '\3') + dataXml({{"itemset",
                                             {{"id", "1"},
                                              {"func2", "2"},
                                              {"func3", "3"},
                                              {"func5", "5"},
                                              {"item1", "4"},
                                              {"item3", "6"}}}}));
  WriteSeed(
      "fuzz_data_xml", "mob",
      std::string(1, '\7') +
          dataXml(
              {{"mobbase",
                {{"id", "5"}, {"name", std::string(40, 'a')}, {"type", "1"}, {"bookid", "3"}}}}));
  // The escapes are octal: \10 is reader 8, and \11 and \12 below are 9 and 10. Level 256 is the
  // first value that no longer fits one byte.
  WriteSeed("fuzz_data_xml", "exp",
            std::string(1, '\10') + dataXml({{"expinfo", {{"level", "256"}, {"exp", "9"}}}}));
  WriteSeed("fuzz_data_xml", "log_book",
            std::string(1, '\11') +
                dataXml({{"log", {{"id", "1"}, {"nmapid", "4"}, {"image_rect", "1,2"}}},
                         {"log", {{"id", "2"}, {"condition1", "4"}}}}));
  WriteSeed("fuzz_data_xml", "pets",
            std::string(1, '\12') + dataXml({{"entry", {{"pet1", "3"}, {"pet2", "5"}}}}));
  // The job parameter table: keyed and skipped JOB_IDs, a cut record, rows
  // with a missing attribute.
  using cvgame::test::charParamColumns;
  const std::vector<cvgame::test::CharParamColumns> jobs = {
      charParamColumns(300000005, 1), charParamColumns(250000000, 2),
      charParamColumns(100000003, 3), charParamColumns(100000000, 4),
      charParamColumns(200000000, 5), charParamColumns(1, 6)};
  const std::string bin = cvgame::test::charParamBin(jobs);
  WriteSeed("fuzz_charparam_bin", "six_jobs", bin);
  // 724 bytes are two lengths of 312 and 100 more, so the data ends partway through the third
  // record. The 312 must follow the record size.
  WriteSeed("fuzz_charparam_bin", "cut_record", bin.substr(0, 2 * 312 + 100));
  WriteSeed("fuzz_charparam_xml", "six_jobs", cvgame::test::charParamXml(jobs));
  WriteSeed("fuzz_charparam_xml", "no_mp_base", cvgame::test::charParamXml(jobs, 12));
  // The icon table: a reused record, a three-number rectangle, duplicate
  // ids, cursors inside and outside the table with hideflags.
  using cvdata::test::dataXml;
  // The last argument names the root element. The third icon repeats id 3 with a left value but no
  // file, so it meets the state left by the first.
  WriteSeed("fuzz_icon_table", "icons_and_cursors",
            dataXml({{"icon", {{"id", "3"}, {"file", "a.png"}, {"rect", "1,2,3,4"}}},
                     {"icon", {{"id", "4"}, {"file", "a.png"}, {"rect", "5,6,7"}}},
                     {"icon", {{"id", "3"}, {"left", "9"}}},
                     {"icon", {{"id", "999999"}, {"file", "b.png"}}},
                     {"cursor", {{"type", "0"}, {"file", "c.png"}, {"hotx", "3"}}},
                     {"cursor", {{"type", "2"}, {"hideflag", "2"}}},
                     {"cursor", {{"type", "46"}}},
                     {"cursor", {{"type", "-1"}}}},
                    "icons"));
  // Without the last argument dataXml uses its default root, so the icon itself is well formed and
  // only the root differs.
  WriteSeed("fuzz_icon_table", "wrong_root", dataXml({{"icon", {{"id", "3"}}}}));
  // A file cut inside a cursor element whose "file" is empty, after an
  // unknown declaration and a repeated id: a cursor element's empty file is
  // kept as the empty text, and the records read the same every time.
  static const char kCutCursorFile[] =
      "<?hml version=\" encoding=\"utf-8\"?>\n"
      "<icons>\n"
      "  <icon id=\"3\" file=\"a.png\" Rect=\"1,2,3<4\"/>\n"
      "  <icon id=\"4\" file=\"a.png\" rect=\"5,6,7\"/>\n"
      "  <icon id=\"3\" left=\"9\"/>\n"
      "left=\"9\"/>\n"
      "  <icon id=\"9\x9f"
      "9999\" file=\"b.png\"/>\n"
      "  <cursor type=\"0\" file=\"\"file\x1e\x00\x00\x00"
      "8";
  // The array holds zero bytes, so a constructor from a plain pointer would stop at the first of
  // them. The explicit length keeps the bytes behind it, and the 1 taken off drops the literal's
  // own terminator.
  WriteSeed("fuzz_icon_table", "cut_cursor_with_empty_file",
            std::string(kCutCursorFile, sizeof kCutCursorFile - 1));
  WriteSeed("fuzz_icon_table", "cursor_with_empty_file",
            dataXml({{"icon", {{"id", "3"}, {"file", "a.png"}}},
                     {"cursor", {{"type", "0"}, {"file", ""}}}},
                    "icons"));
  // The effect table: placed, enduring and flying effects with arrival and
  // collision names, a two-number muzzle velocity, the stick values.
  WriteSeed("fuzz_effect_table", "effects",
            dataXml({{"effect", {{"effectname", "fire"}, {"duration", "2"}}},
                     {"effect",
                      {{"effectname", "bolt"},
                       {"duration", "1"},
                       {"move_target_speed", "12"},
                       {"move_target_muzzle_velocity", "1.5,2"},
                       {"effect_arrive_target", "hit"},
                       {"effect_arrive_target_stick", "0"},
                       {"effect_on_collided", "boom"}}},
                     {"effect", {{"effectname", "hit"}, {"effect_arrive_target_stick", "2"}}},
                     {"effect", {{"effectname", "duel"}, {"need_remove", "1"}}},
                     {"effect", {{"duration", "3"}}}}));
  WriteSeed("fuzz_effect_table", "no_root", dataXml({{"effect", {{"effectname", "a"}}}}, "x"));
  // Sound queue operations (kind, argument): ten positioned plays, a flat
  // play, stops and resets, a frame, a finished source, upkeep, a stop of
  // a forgotten tag.
  std::string queue;
  // The brace list appends two characters, the zero included, which a string literal would not.
  // The arguments run 0, 7, 14 up to 63, all different and below 64.
  for (int i = 0; i < 10; ++i) queue += {'\0', static_cast<char>(i * 7 % 64)};
  // The bytes are read in pairs, starting with (1, 0) and (4, 3), so they must be added or removed
  // two at a time.
  for (const uint8_t byte : {1, 0, 4, 3, 5, 4, 2, 7, 6, 2, 3, 0, 4, 9, 4, 1})
    queue += static_cast<char>(byte);
  WriteSeed("fuzz_sound_queue", "ten_and_a_frame", queue);
  std::string full;
  // Sixteen positioned plays with the same argument fill the queue before the one operation of
  // kind 2 that follows.
  for (int i = 0; i < 16; ++i) full += {'\0', '\2'};
  full += {'\2', '\0'};
  WriteSeed("fuzz_sound_queue", "full_queue", full);
  // Sound positions: a table of a number, a string and a number; a
  // vector; a number alone; a userdata of another class.
  std::string table = {'\1', '\3', '\2'};
  const double two = 2.5;
  // The double is copied in the host's own byte order, unlike the shifted values elsewhere in this
  // function.
  table.append(reinterpret_cast<const char*>(&two), sizeof two);
  // The 3 is the string element and carries no value bytes; the 2 after it opens the last number.
  table += {'\3', '\2'};
  table.append(reinterpret_cast<const char*>(&two), sizeof two);
  WriteSeed("fuzz_sound_position", "table_with_a_string", table);
  std::string vector = {'\2'};
  // The three doubles follow one another without a kind byte between them, unlike the table's
  // elements, which makes 25 bytes in all.
  for (int i = 0; i < 3; ++i) vector.append(reinterpret_cast<const char*>(&two), sizeof two);
  WriteSeed("fuzz_sound_position", "vector", vector);
  // Braces keep the leading zero byte, which a literal would lose.
  WriteSeed("fuzz_sound_position", "number", std::string{'\0', '\2'});
  WriteSeed("fuzz_sound_position", "other_class", std::string{'\3'});
  // The creation scene's file: whole, and with each fault.
  using orvix::test::NewCharPart;
  using orvix::test::NewCharXml;
  WriteSeed("fuzz_new_char", "whole", NewCharXml({}));
  WriteSeed("fuzz_new_char", "no_action", NewCharXml({NewCharPart::Action}));
  WriteSeed("fuzz_new_char", "missing_path", NewCharXml({NewCharPart::FlyFile}));
  WriteSeed("fuzz_char_look", "creation_looks", orvix::test::NewCharLooks());
  // The look table: many player looks, and one of every kind of element.
  using orvix::test::CharLookWriter;
  WriteSeed("fuzz_char_look", "many_looks", CharLookWriter::manyLooks(12));
  // The effect case comes before the look that refers to its id 2. Id 3 appears in two looks, and
  // the detail for 9 has no look with that id here. The closing text() turns the chain into the
  // string.
  WriteSeed("fuzz_char_look", "kinds",
            CharLookWriter()
                .effectCase({{"id", "2"}, {"footprint", "f"}})
                .look({{"id", "0"}, {"class", "Ncluster"}, {"cluster_as_charsimple", "1"}})
                .look({{"id", "3"}, {"scale", "2"}, {"effectcase", "2"}, {"sound", "1,2"}})
                .look({{"id", "3"}, {"actorlua_type", "x"}, {"portrait", "p"}})
                .detail(3, CharLookWriter::option("shoulder", {{"id", "1"}, {"lookid", "4"}}))
                .detail(9, CharLookWriter::option("head", {{"show", "1"}}))
                .text());
}

}  // namespace orvix::seeds
