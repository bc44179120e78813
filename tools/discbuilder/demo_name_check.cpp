#include "tools/discbuilder/demo_name_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "base/sjis_text.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_names.h"

namespace ksdisc {

namespace {

// The data file's name tables and the width of an entry, and the unit types
// that name their classes from them.
struct NameTable {
  const char* id;
  std::size_t width;
};
constexpr NameTable kNameTables[] = {
    {"gItemNames", 13},     {"gItemNamesSjis", 17},   {"gSpellNames", 21}, {"gClassAdvancementNames", 17},
    {"gCharacterNames", 7}, {"gUnitTypeNames", 11}, {"gShopMemberNames", 13}, {"gStringTable", 64},
    {"UnitTypeRows", 15},  // a unit type's row: its character, then its tag
};
constexpr int kDepotEntry = 13;            // the member list's depot line
constexpr int kLastNameEntry = 31;         // the string table's names: members, depot, classes
constexpr int kPanelLevel = 99;            // the widest level a panel shows

// One edition's side, asked through one table.
struct NameEdition {
  void (*load)(const std::string&, const std::vector<std::uint8_t>&);
  std::vector<DrawnLine> (*print)(const NameBox&, const std::string&);
  DrawnLine (*itemName)(const NameBox&, int);
  std::vector<DrawnLine> (*statusItems)(int, int, int);
  DrawnLine (*statusName)(int, int);
  DrawnLine (*panelName)(int, int, int);
  std::vector<DrawnLine> (*memberList)();
  std::vector<DrawnLine> (*memberItems)(const int*);
  NameBox (*spellBox)();
  NameBox (*classBox)();
  NameBox (*pickerBox)();
  NameBox (*chosenBox)();
  std::vector<NameList> (*lists)();
  int (*typeClass)(int);
};
constexpr NameEdition kUsNames{us::DemoLoadNameRecord, us::DemoPrintLines,    us::DemoItemNameLine,
                               us::DemoStatusItems,    us::DemoStatusNameLine, us::DemoPanelNameLine,
                               us::DemoMemberList,     us::DemoMemberItemLines, us::DemoSpellListBox,
                               us::DemoClassBox,       us::DemoItemPickerBox,  us::DemoChosenItemBox,
                               us::DemoNameLists,      us::DemoTypeClass};
constexpr NameEdition kJpNames{jp::DemoLoadNameRecord, jp::DemoPrintLines,    jp::DemoItemNameLine,
                               jp::DemoStatusItems,    jp::DemoStatusNameLine, jp::DemoPanelNameLine,
                               jp::DemoMemberList,     jp::DemoMemberItemLines, jp::DemoSpellListBox,
                               jp::DemoClassBox,       jp::DemoItemPickerBox,  jp::DemoChosenItemBox,
                               jp::DemoNameLists,      jp::DemoTypeClass};

// Text as it stands in the data: one-byte characters as themselves,
// full-width ones as the character they are the form of ('?' for others).
std::string PlainText(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (!kssjis::IsLead(c) || i + 1 == bytes.size()) {
      out += static_cast<char>(c);
      continue;
    }
    const char shows = kssjis::FullWidthAscii(c << 8 | static_cast<unsigned char>(bytes[++i]));
    out += shows ? shows : '?';
  }
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The one-byte font has capitals only: a word reads the same in either case.
bool ReadsAs(const DrawnLine& line, const std::string& word) { return Upper(Trimmed(line.text)) == Upper(word); }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// What is wrong with a name drawn at a place, or "": its glyphs reach the
// box's frame, or it reads as something else than its word.
std::string NameFault(const std::string& what, const std::string& word, const DrawnLine& line,
                      const std::string& place, int edition) {
  const std::string at = place + " (" + DemoEditionName(edition) + " edition)";
  if (line.right > line.frame)
    return at + ": " + what + " (" + Quoted(Trimmed(line.text)) + ") ends at pixel " + std::to_string(line.right) +
           ", past its box's frame, which begins at pixel " + std::to_string(line.frame);
  if (!word.empty() && !ReadsAs(line, word))
    return what + " reads " + Quoted(Trimmed(line.text)) + " in " + at + ", not " + Quoted(word);
  return "";
}

std::string EntryName(const std::string& id, int n) {
  return (id == "gStringTable" ? std::string("string-table") : id) + " entry " + std::to_string(n);
}

// The tables as the demo writes them, the planted entries put in, loaded
// into the edition; "" or what was planted wrongly.
std::string LoadNameTables(const NameEdition& e, int edition, const std::vector<PlantedName>& planted,
                           std::vector<std::vector<std::uint8_t>>* records) {
  for (const PlantedName& p : planted)
    if (std::none_of(std::begin(kNameTables), std::end(kNameTables), [&](const NameTable& t) { return p.id == t.id; }))
      return "no name table " + p.id + " to plant a name in";
  records->clear();
  for (const NameTable& t : kNameTables) {
    std::vector<std::uint8_t> bytes = DemoRecord(t.id, edition);
    for (const PlantedName& p : planted) {
      const std::size_t at = static_cast<std::size_t>(p.entry) * t.width;
      if (p.id != t.id || p.entry < 0 || at + t.width > bytes.size()) continue;
      std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), t.width, 0);
      std::copy_n(p.bytes.begin(), std::min(p.bytes.size(), t.width), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (!bytes.empty()) e.load(t.id, bytes);
    records->push_back(std::move(bytes));
  }
  return "";
}

std::size_t NameWidth(const std::string& id) {
  for (const NameTable& t : kNameTables)
    if (id == t.id) return t.width;
  return 1;
}

// The word an entry stands for; the string table's other entries (places,
// menu words) stand for what they hold.
std::string WordOf(const std::string& id, int n, int edition, const std::vector<std::uint8_t>& record,
                   std::size_t width) {
  const std::string word = DemoNameWord(id, n, edition);
  return !word.empty() || id != "gStringTable" ? word : PlainText(DemoTableEntry(record, width, static_cast<std::size_t>(n)));
}

}  // namespace

std::string CheckDemoNames(int edition, const std::vector<PlantedName>& planted) {
  const NameEdition& e = edition == 2 ? kJpNames : kUsNames;
  std::vector<std::vector<std::uint8_t>> records;
  if (std::string fault = LoadNameTables(e, edition, planted, &records); !fault.empty()) return fault;
  const auto table = [&](const char* id) -> const std::vector<std::uint8_t>& {
    std::size_t k = 0;
    while (std::string(kNameTables[k].id) != id) ++k;
    return records[k];
  };
  const auto count = [&](const char* id) { return static_cast<int>(table(id).size() / NameWidth(id)); };
  const auto word = [&](const char* id, int n) { return WordOf(id, n, edition, table(id), NameWidth(id)); };
  std::string fault;
  const auto check = [&](const std::string& what, const std::string& w, const DrawnLine& line,
                         const std::string& place) {
    if (fault.empty()) fault = NameFault(what, w, line, place, edition);
    return fault.empty();
  };

  // The short item names in the status window's rows, three at a time.
  const int items = count("gItemNames");
  for (int n = 1; n < items; n += 3) {
    const std::vector<DrawnLine> rows = e.statusItems(n, n + 1 < items ? n + 1 : 0, n + 2 < items ? n + 2 : 0);
    for (int k = 0; k < 3 && n + k < items; ++k)
      if (!check(EntryName("gItemNames", n + k), word("gItemNames", n + k), rows[static_cast<std::size_t>(k)],
                 "the status window's item row"))
        return fault;
  }
  // The full-width item names where they are narrowest: the shop's chosen
  // item and the item picker; then whole member-item lines with prices.
  const int wideItems = count("gItemNamesSjis");
  for (int n = 1; n < wideItems; ++n) {
    const std::string what = EntryName("gItemNamesSjis", n), w = word("gItemNamesSjis", n);
    if (!check(what, w, e.itemName(e.chosenBox(), n), "the shop's chosen-item box") ||
        !check(what, w, e.itemName(e.pickerBox(), n), "the item picker's list"))
      return fault;
  }
  for (int n = 1; n < wideItems; n += 5) {
    int five[5];
    for (int k = 0; k < 5; ++k) five[k] = n + k < wideItems ? n + k : 0;
    const std::vector<DrawnLine> lines = e.memberItems(five);
    for (std::size_t k = 0; k < lines.size() && k < 5; ++k)
      if (!check("the line of " + EntryName("gItemNamesSjis", five[k]), "", lines[k], "a member's item list"))
        return fault;
  }
  // Spells in the spell list, classes in the dojo's offer.
  for (const auto& [id, box, place] : {std::tuple{"gSpellNames", e.spellBox(), "the spell list"},
                                       std::tuple{"gClassAdvancementNames", e.classBox(), "the dojo's class offer"}}) {
    for (int n = 1; n < count(id); ++n) {
      const std::vector<DrawnLine> lines = e.print(box, DemoTableEntry(table(id), NameWidth(id), static_cast<std::size_t>(n)));
      if (!check(EntryName(id, n), word(id, n), lines.empty() ? DrawnLine{} : lines[0], place)) return fault;
    }
  }
  // Characters and unit types on the status window's name line.
  for (int n = 1; n < count("gCharacterNames"); ++n)
    if (!check(EntryName("gCharacterNames", n), word("gCharacterNames", n), e.statusName(n, 0),
               "the status window's name line"))
      return fault;
  const int types = count("gUnitTypeNames");
  for (int n = 1; n < types; ++n)
    if (!check(EntryName("gUnitTypeNames", n), word("gUnitTypeNames", n), e.statusName(0, n),
               "the status window's name line"))
      return fault;
  // The member list: the members' names and the depot's.
  const char* members = edition == 2 ? "gStringTable" : "gShopMemberNames";
  const std::vector<DrawnLine> list = e.memberList();
  for (int n = 1; n <= kDepotEntry; ++n)
    if (!check(EntryName(members, n), word(members, n),
               static_cast<std::size_t>(n) <= list.size() ? list[static_cast<std::size_t>(n - 1)] : DrawnLine{},
               "the member list"))
      return fault;
  // The string table's names, put into a printed text by "#n".
  const NameBox wide{0, 1 << 20, 12};
  for (int n = 1; n <= kLastNameEntry; ++n) {
    const std::vector<DrawnLine> lines = e.print(wide, "#" + std::to_string(n));
    if (!check(EntryName("gStringTable", n), DemoNameWord("gStringTable", n, edition),
               lines.empty() ? DrawnLine{} : lines[0], "a printed text"))
      return fault;
  }
  // Every unit type the demo defines names its class where its panels show
  // it: after its character's name, when it has one; a type an advancement
  // gives names the class the dojo offered.
  const std::vector<std::uint8_t>& typeRows = table("UnitTypeRows");
  const std::size_t rowBytes = NameWidth("UnitTypeRows");
  for (std::size_t t = 1; (t + 1) * rowBytes <= typeRows.size(); ++t) {
    const std::uint8_t* row = typeRows.data() + t * rowBytes;
    if (std::all_of(row, row + rowBytes, [](std::uint8_t b) { return b == 0; })) continue;
    const std::string type = "unit type " + std::to_string(t), tag = std::to_string(row[1]);
    const std::string at = " (" + std::string(DemoEditionName(edition)) + " edition)";
    if (row[1] >= types)
      return type + at + " names no class in its panels: its tag, " + tag + ", is past the " + std::to_string(types) +
             " entries of gUnitTypeNames";
    const int k = e.typeClass(static_cast<int>(t));
    const std::string w = k ? word("gClassAdvancementNames", k) : word("gUnitTypeNames", row[1]);
    const std::string shown = Upper(Trimmed(e.statusName(row[0], row[1]).text));
    const bool named = !w.empty() && shown.size() >= w.size() &&
                       shown.compare(shown.size() - w.size(), w.size(), Upper(w)) == 0;
    if (!named && k)
      return type + at + " names another class in its panels than the dojo's " + EntryName("gClassAdvancementNames", k) +
             " (" + Quoted(w) + ") it is the change to: the name line reads " + Quoted(shown);
    if (!named)
      return type + at + " names no class in its panels: its tag, " + tag + ", names " +
             Quoted(PlainText(DemoTableEntry(table("gUnitTypeNames"), NameWidth("gUnitTypeNames"), static_cast<std::size_t>(row[1])))) +
             "; the name line reads " +
             Quoted(shown);
    if (!check(type, "", e.panelName(row[0], row[1], kPanelLevel), "a unit's panel")) return fault;
  }
  // The lists of the town screens, each line in its box; a line that is a
  // string-table entry reads as the entry's words.
  for (const NameList& l : e.lists()) {
    // What each printed line should read: a line that names an entry reads
    // as the entry's words (those of the dojo's lists run over lines of their
    // own); the edition's own words are measured only.
    std::vector<std::pair<std::string, std::string>> expected;
    for (std::size_t from = 0; from <= l.text.size();) {
      std::size_t end = l.text.find('\n', from);
      if (end == std::string::npos) end = l.text.size();
      const std::string source = l.text.substr(from, end - from);
      from = end + 1;
      const bool entry = source.size() > 1 && source[0] == '#' &&
                         std::all_of(source.begin() + 1, source.end(),
                                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
      const int n = entry ? std::atoi(source.c_str() + 1) : 0;
      std::string words = entry ? word("gStringTable", n) : "";
      do {
        const std::size_t cut = std::min(words.find('\n'), words.size());
        const std::string line = "line " + std::to_string(expected.size() + 1);
        expected.push_back({entry ? line + ", " + EntryName("gStringTable", n) : line, words.substr(0, cut)});
        words.erase(0, cut + 1);
      } while (!words.empty());
    }
    const std::vector<DrawnLine> lines = e.print(l.box, l.text);
    for (std::size_t k = 0; k < expected.size(); ++k)
      if (!check(expected[k].first, expected[k].second, k < lines.size() ? lines[k] : DrawnLine{}, l.name))
        return fault;
  }
  return "";
}

}  // namespace ksdisc
