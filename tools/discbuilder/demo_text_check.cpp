#include "tools/discbuilder/demo_text_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/sjis_text.h"
#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_movies.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_name_check.h"
#include "tools/discbuilder/demo_story.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_town_text.h"
#include "tools/discbuilder/demo_window_check.h"
#include "tools/discbuilder/demo_words.h"

namespace ksdisc {

namespace {

// The message files of the demo discs and the boxes their messages are
// shown in: a scene's messages in the speech box but for its question and
// notice; a battle's first message is its name.
struct MessageFileRow {
  int row;
  int message;  // 0: every message not named in another row of the file
  DemoBox box;
};
constexpr MessageFileRow kMessageFiles[] = {
    {351, 0, DemoBox::kSpeech}, {351, 4, DemoBox::kQuestion},  // the first scene
    {400, 0, DemoBox::kSpeech}, {400, 3, DemoBox::kNotice},    // the raiders
    {401, 0, DemoBox::kSpeech}, {412, 0, DemoBox::kSpeech}, {408, 0, DemoBox::kSpeech},
    // the road after town 0
    {352, 0, DemoBox::kSpeech}, {402, 0, DemoBox::kSpeech}, {353, 0, DemoBox::kSpeech},
    {404, 0, DemoBox::kSpeech}, {405, 0, DemoBox::kSpeech}, {406, 0, DemoBox::kSpeech},
    {471, 0, DemoBox::kSpeech}, {472, 0, DemoBox::kSpeech}, {473, 0, DemoBox::kSpeech},
    // the battles of maps 8, 10, 11, 12 and 43
    {608, 0, DemoBox::kSpeech}, {608, 1, DemoBox::kStageName}, {610, 0, DemoBox::kSpeech},
    {610, 1, DemoBox::kStageName}, {611, 0, DemoBox::kSpeech}, {611, 1, DemoBox::kStageName},
    {612, 0, DemoBox::kSpeech}, {612, 1, DemoBox::kStageName}, {643, 0, DemoBox::kSpeech},
    {643, 1, DemoBox::kStageName},
    // the town, tavern and dojo screens' speakers; the shop's words
    {644, 0, DemoBox::kSpeech}, {267, 0, DemoBox::kTown}, {268, 0, DemoBox::kSpeech}, {645, 0, DemoBox::kSpeech},
};

DemoBox BoxOf(int row, int message) {
  // The shop's menus and yes/no boxes print their words in windows of their
  // own; its prompts go into the message box beside the shopkeeper. (The
  // file's line n is message n + 1: its first message is line 0.)
  if (row == 267 && DemoShopLineIsWords(message - 1)) return DemoShopLineBox(message - 1);
  DemoBox box = DemoBox::kSpeech;
  for (const MessageFileRow& r : kMessageFiles) {
    if (r.row == row && r.message == message) return r.box;
    if (r.row == row && r.message == 0) box = r.box;
  }
  return box;
}

constexpr std::size_t kStringWidth = 64;
constexpr unsigned kWideSpace = 0x8140;
constexpr std::size_t kCaptionBytes = 128;

// A character as a failure names it: ASCII as itself, a full-width form by
// the ASCII it stands for, with its code.
std::string CharName(unsigned code) {
  char text[48];
  if (code >= 0x20 && code < 0x7F) {
    std::snprintf(text, sizeof text, "'%c' (0x%02X)", static_cast<char>(code), code);
    return text;
  }
  for (int c = 0x20; c < 0x7F; ++c)
    if (kssjis::FullWidthCode(static_cast<char>(c)) == static_cast<int>(code) && !(c >= 'a' && c <= 'z')) {
      std::snprintf(text, sizeof text, "full-width '%c' (0x%04X)", static_cast<char>(c), code);
      return text;
    }
  std::snprintf(text, sizeof text, "0x%04X", code);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string Where(const DemoText& t, int edition) {
  return t.name + " (" + DemoBoxName(t.box) + " box, " + DemoEditionName(edition) + " edition)";
}

// The character at `at`: a two-byte code, or one byte.
unsigned NextCode(const std::string& s, std::size_t at) {
  const unsigned char c = static_cast<unsigned char>(s[at]);
  return kssjis::IsLead(c) && at + 1 < s.size() ? c << 8 | static_cast<unsigned char>(s[at + 1]) : c;
}

// The character written at `at`, named as written: a UTF-8 character of
// three or four bytes as itself (the Japanese form of the line around it is
// Shift-JIS), else as the printers read it (CharName).
std::string WrittenName(const std::string& line, std::size_t at) {
  if (CharacterBytes(line, at, true) >= 3)
    if (std::string name = Utf8Name(line, at); !name.empty()) return name;
  return CharName(NextCode(line, at));
}

// Decimal digits at `at`, passed over.
void SkipDigits(const std::string& s, std::size_t* at) {
  while (*at < s.size() && s[*at] >= '0' && s[*at] <= '9') ++*at;
}

// The characters of one line as the edition's window printers take them:
// codes passed over, string-table entries put in. *fault (when given) says
// what is wrong with the first "#N" that names no entry or an empty one, or
// the first "#" with no digit after it, after the line's name.
std::vector<unsigned> PrintedCharacters(const std::string& line, int edition, const std::vector<std::uint8_t>& strings,
                                        std::string* fault = nullptr, int depth = 0) {
  std::vector<unsigned> out;
  const bool japanese = edition == 2;
  for (std::size_t at = 0; at < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[at]);
    if (const unsigned code = NextCode(line, at); code > 0xFF) {
      out.push_back(code);
      at += 2;
      continue;
    }
    if (c == '#' && !(!japanese && at + 1 < line.size() && line[at + 1] == '#')) {
      std::size_t end = ++at;
      SkipDigits(line, &end);
      // By value, as the printers read it: leading zeros count for nothing,
      // and a number past the table stops growing (it names no entry).
      const std::size_t entries = strings.size() / kStringWidth;
      std::size_t n = 0;
      for (std::size_t d = at; d < end; ++d)
        if (n <= entries) n = n * 10 + static_cast<std::size_t>(line[d] - '0');
      const std::string entry = DemoTableEntry(strings, kStringWidth, n);
      if (fault && fault->empty()) {
        // No digit: entry 0 to the printers, whatever follows (in the
        // Japanese edition a word, not the "#" the writer meant).
        if (end == at)
          *fault = ": '#' " +
                   (at < line.size() ? "is followed by " + WrittenName(line, at) + ", not a digit"
                                     : std::string("ends the line, no digit after it")) +
                   ": the printer reads it as string-table entry 0, not as a '#' (\"##\" prints one)";
        else if (n >= entries)
          *fault = ": #" + line.substr(at, end - at) + " names no string-table entry (it holds " +
                   std::to_string(entries) + ")";
        else if (entry.empty())
          *fault = " names string-table entry " + std::to_string(n) + ", which is empty: it prints nothing";
      }
      at = end;
      if (depth == 0)
        for (unsigned ch : PrintedCharacters(entry, edition, strings, nullptr, 1)) out.push_back(ch);
      continue;
    }
    if (c == '#') ++at;  // "##" prints one "#"
    const char letter = static_cast<char>((japanese ? c : (c == '$' && at + 1 < line.size() ? line[at + 1] : 0)) | 0x20);
    const bool code = (japanese || c == '$') && std::strchr("fopstw", letter) && letter;
    if (code) {
      at += japanese ? 1 : 2;
      if (letter == 's' || letter == 't') SkipDigits(line, &at);
      continue;
    }
    if (c == '$') {  // a "$" before no code is dropped
      ++at;
      continue;
    }
    out.push_back(c);
    ++at;
  }
  return out;
}

std::string BoxText(const ScreenRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
         std::to_string(r.h) + ")";
}

bool IsSpace(unsigned c) { return c == ' ' || c == kWideSpace; }

// A line whose own text starts with a space where words follow: what a
// break left behind at the wrong end. (A name put in at its start, such as
// entry 32's, which the screens fill with a member's name, counts as words.)
// In a box whose face covers a line's first `lead` columns, the text starts
// after them.
bool BeginsWithSpace(const std::string& line, const std::vector<unsigned>& chars, std::size_t lead) {
  const bool space = lead ? chars.size() > lead && IsSpace(chars[lead])
                          : (!line.empty() && line[0] == ' ') || line.rfind("\x81\x40", 0) == 0;
  return space && std::any_of(chars.begin() + static_cast<std::ptrdiff_t>(std::min(lead, chars.size())), chars.end(),
                              [](unsigned c) { return !IsSpace(c); });
}

std::string CheckSubtitle(const DemoText& t, int edition) {
  const std::vector<std::string> lines = Lines(t.text);
  auto glyph = edition == 2 ? jp::DemoSubtitleGlyph : us::DemoSubtitleGlyph;
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (unsigned char c : lines[l])
      if (!glyph(c))
        return Where(t, edition) + ": line " + std::to_string(l + 1) + ": character " + CharName(c) +
               " has no glyph: the subtitle drawer shows a hollow box";
  // The frame number the demo's pictures carry stays readable under a cue:
  // the widest it grows while the cue shows.
  if (t.cueLastFrame > 0) {
    const ScreenRect cue = {t.cue[0], t.cue[1], t.cue[2], t.cue[3]};
    const ScreenRect counter = DemoMovieCounterBox(t.cueLastFrame);
    if (Overlaps(cue, counter))
      return Where(t, edition) + ": its box " + BoxText(cue) + " covers the movie's frame counter " + BoxText(counter);
  }
  // The native movie picture with subtitles (four times the console's) and
  // the demo's HD movie.
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{640, 480}}) {
    const int line = (edition == 2 ? jp::DemoCueOverflow : us::DemoCueOverflow)(t.cue, lines, w, h);
    if (line)
      return Where(t, edition) + ": line " + std::to_string(line) + " runs past the cue's box on a " +
             std::to_string(w) + " x " + std::to_string(h) + " picture";
  }
  return "";
}

}  // namespace

bool ShowsMessageNumber(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (kssjis::IsLead(c)) {
      const unsigned code = i + 1 < text.size() ? c << 8 | static_cast<unsigned char>(text[i + 1]) : 0;
      plain += code >= 0x824F && code <= 0x8258 ? static_cast<char>('0' + code - 0x824F) : code == 0x8146 ? ':' : '?';
      ++i;
    } else {
      plain += static_cast<char>(c);
    }
  }
  // A file's number (three digits: the game's files are rows 0..711), not a
  // time such as "20:00".
  const auto digit = [&plain](std::size_t at) {
    return at < plain.size() && std::isdigit(static_cast<unsigned char>(plain[at]));
  };
  for (std::size_t colon = plain.find(':'); colon != std::string::npos; colon = plain.find(':', colon + 1))
    if (colon >= 3 && digit(colon - 1) && digit(colon - 2) && digit(colon - 3) && !(colon > 3 && digit(colon - 4)) &&
        digit(colon + 1))
      return true;
  return false;
}

std::vector<DemoText> DemoTexts(int edition) {
  std::vector<DemoText> texts;
  for (const DemoFile& f : DemoDiscFiles(edition)) {
    bool listed = false;
    for (const MessageFileRow& r : kMessageFiles) listed = listed || r.row == f.row;
    if (!listed) continue;
    const std::vector<std::string> messages =
        (edition == 2 ? jp::DemoDecodeMessages : us::DemoDecodeMessages)(f.bytes);
    for (std::size_t m = 0; m < messages.size(); ++m)
      texts.push_back({"disc file " + std::to_string(f.row) + ", message " + std::to_string(m + 1),
                       BoxOf(f.row, static_cast<int>(m + 1)), messages[m]});
  }
  const std::vector<std::uint8_t> captions = DemoRecord("gSceneCaptions", edition);
  texts.push_back({"the first scene's caption", DemoBox::kCaption, DemoTableEntry(captions, kCaptionBytes, 0)});
  texts.push_back({"the last scene's caption", DemoBox::kDaysCaption, DemoTableEntry(captions, kCaptionBytes, 1)});
  const std::vector<std::uint8_t> strings = DemoRecord("gStringTable", edition);
  for (std::size_t n = 0; n * kStringWidth < strings.size(); ++n)
    texts.push_back({"string-table entry " + std::to_string(n), DemoBox::kWord, DemoTableEntry(strings, kStringWidth, n)});
  // The pickers' descriptions; the shop's and the item screen's message box
  // prints the texts with line breaks, which in the Japanese edition are the
  // one item table.
  const char* boxTable = edition == 2 ? "gItemDescriptions" : "gItemDescriptions2";
  for (const char* table : {"gSpellDescriptions", "gItemDescriptions", "gItemDescriptions2"}) {
    if (edition == 2 && table == std::string("gItemDescriptions2")) continue;
    const std::vector<std::uint8_t> descriptions = DemoRecord(table, edition);
    const std::size_t width = DemoDescriptionWidth(table, descriptions.size());
    for (std::size_t n = 0; width && n * width < descriptions.size(); ++n) {
      const std::string name = std::string(table) + " entry " + std::to_string(n);
      const std::string text = DemoTableEntry(descriptions, width, n);
      if (table != std::string("gItemDescriptions2")) texts.push_back({name, DemoBox::kDescription, text});
      if (table != std::string(boxTable)) continue;
      for (DemoBox box : {DemoBox::kShopDescription, DemoBox::kItemScreenDescription}) texts.push_back({name, box, text});
    }
  }
  for (const auto& [name, text] : edition == 2 ? jp::DemoMenus() : us::DemoMenus())
    texts.push_back({name, DemoBox::kMenu, text});
  for (const auto& [name, text] : edition == 2 ? jp::DemoDojoLists() : us::DemoDojoLists())
    texts.push_back({name, DemoBox::kDojoList, text});
  // The battle's menus, caption, message and terrain labels: the game's own
  // words.
  for (const DemoText& t : edition == 2 ? jp::DemoBattleTexts() : us::DemoBattleTexts()) texts.push_back(t);
  int k = 0;
  for (const DemoCue& c : DemoCues(edition)) {
    DemoText t{"subtitle cue " + std::to_string(++k) + " of the first movie", DemoBox::kSubtitle, ""};
    for (const std::string& line : c.lines) t.text += line + "\n";
    std::memcpy(t.cue, c.box, sizeof t.cue);
    t.cueLastFrame = std::min(c.end, DemoMovieFrames(edition, 0));
    texts.push_back(t);
  }
  return texts;
}

std::string CheckDemoText(const DemoText& t, int edition) {
  if (t.box == DemoBox::kSubtitle) return CheckSubtitle(t, edition);
  static std::vector<std::uint8_t> strings[3];
  if (strings[edition == 2 ? 2 : 1].empty()) strings[edition == 2 ? 2 : 1] = DemoRecord("gStringTable", edition);
  const DemoBoxSize size = DemoBoxSizeOf(t.box, edition);
  const std::vector<std::string> lines = Lines(t.text);
  auto glyph = edition == 2 ? jp::DemoWindowGlyph : us::DemoWindowGlyph;
  int printed = 0;  // lines as printed: a string-table entry's own breaks start more
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::string& text = lines[l];
    const std::string first = Where(t, edition) + ": line " + std::to_string(printed + 1);
    std::string fault;
    const std::vector<unsigned> chars = PrintedCharacters(text, edition, strings[edition == 2 ? 2 : 1], &fault);
    if (!fault.empty()) return first + fault;
    const std::size_t lead = static_cast<std::size_t>(size.lead);
    if (BeginsWithSpace(text, chars, lead))
      return first + ": character " + std::to_string(lead + 1) + " is a space: the line begins with one";
    if (ShowsMessageNumber(text)) return first + " shows a message number (\"" + text + "\"), not words";
    std::vector<unsigned> row;
    for (std::size_t k = 0; k <= chars.size(); ++k) {
      if (k < chars.size() && chars[k] != '\n') {
        row.push_back(chars[k]);
        continue;
      }
      const std::string line = Where(t, edition) + ": line " + std::to_string(++printed);
      // The row a character prints on: in a box whose rows the wrap breaks,
      // `columns` characters a row.
      const int wrapped = size.rowsAtWrap ? size.columns : 0;
      auto rowOf = [&](std::size_t i) {
        return wrapped ? Where(t, edition) + ": line " + std::to_string(printed + static_cast<int>(i) / wrapped) : line;
      };
      for (std::size_t i = 0; i < row.size(); ++i) {
        // The Japanese window printers take a one-byte "U" or "D" for a
        // half line: the row after it moves up half a row.
        if (edition == 2 && (row[i] == 'U' || row[i] == 'D'))
          return rowOf(i) + ": character " + CharName(row[i]) +
                 " is the Japanese printer's half-line mark: the row after it starts half a row up";
        if (!glyph(row[i])) return rowOf(i) + ": character " + CharName(row[i]) + " has no glyph in the edition's font";
      }
      for (std::size_t c = 0; c < lead && c < row.size(); ++c)
        if (!IsSpace(row[c]))
          return line + ": character " + std::to_string(c + 1) + ", " + CharName(row[c]) +
                 ", lies under the top box's face: the line starts " + std::to_string(lead) + " column(s) in";
      if (DemoBoxIsList(t.box) && std::all_of(row.begin(), row.end(), IsSpace))
        return line + " is blank: the row names nothing";
      const std::string lastRow = rowOf(row.empty() ? 0 : row.size() - 1);
      if (wrapped) {
        // The wrap breaks the row: each part is a row of the box, a whole
        // word of the menu.
        const std::size_t columns = static_cast<std::size_t>(wrapped);
        for (std::size_t at = 0; at < row.size(); at += columns) {
          const std::size_t n = std::min(columns, row.size() - at);
          if (n < columns)
            return rowOf(at) + " holds " + std::to_string(n) + " character(s), its box's rows " +
                   std::to_string(columns) + ": the words after it start mid-row";
        }
        if (row.size() > columns) printed += static_cast<int>((row.size() - 1) / columns);
      } else if (size.columns && static_cast<int>(row.size()) > size.columns)
        return line + " runs past " + (size.wraps ? "the printer's wrap: " : "its box: ") +
               std::to_string(row.size()) + " characters, " + std::to_string(size.columns) + " fit; character " +
               std::to_string(size.columns + 1) + ", " + CharName(row[static_cast<std::size_t>(size.columns)]) +
               ", is the first past it";
      // The wrap breaks a full line, and the break after it once more.
      const bool more = k < chars.size() || l + 1 < lines.size();
      const bool full = wrapped ? !row.empty() && row.size() % static_cast<std::size_t>(wrapped) == 0
                                : static_cast<int>(row.size()) == size.columns;
      if (size.wraps && full && more)
        return lastRow + " fills the printer's wrap of " + std::to_string(size.columns) +
               " characters and a line break follows: an empty line shows after it";
      row.clear();
    }
  }
  if (size.lines && printed > size.lines)
    return Where(t, edition) + ": " + std::to_string(printed) + " lines, its box shows " + std::to_string(size.lines);
  return "";
}

bool CheckDemoTexts(int edition, const std::vector<DemoText>& extra, std::string* err) {
  std::vector<DemoText> texts = DemoTexts(edition);
  texts.insert(texts.end(), extra.begin(), extra.end());
  for (const DemoText& t : texts) {
    const std::string fault = CheckDemoText(t, edition);
    if (fault.empty()) continue;
    if (err) *err = fault;
    return false;
  }
  const std::string names = CheckDemoNames(edition);
  if (!names.empty()) {
    if (err) *err = names;
    return false;
  }
  // And the pictures' lettering clear of the windows, the battle's boxes
  // clear of each other.
  return CheckDemoWindows(edition, {}, err) && CheckDemoBoxes(edition, {}, err);
}

}  // namespace ksdisc
