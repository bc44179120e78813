#include "tools/discbuilder/demo_town.h"

#include "base/sjis_text.h"
#include "tools/discbuilder/demo_pictures.h"

namespace ksdisc {

namespace {

constexpr std::int32_t kLoadBuffer = 1;
constexpr std::int32_t kWorkBuffer = 2;
constexpr int kLines = 99;  // entries 1..99; the hundredth is always empty

// Lines the conversations read page by page: {line, page stops in the
// USA/Asia edition, in the Japanese edition}.
struct PagedLine {
  int line;
  int stops;
  int stopsJp;
};
constexpr PagedLine kPagedLines[] = {{15, 2, 1}, {28, 4, 1}, {37, 2, 1}, {56, 3, 2}};

// Stored complemented; lines end in CR LF; an empty line opens the next message.
std::vector<std::uint8_t> MessageFile(int edition) {
  std::string text = "SYNTHETIC TEST DATA written by ks-mkdisc -- town messages\r\n";
  for (int n = 0; n < kLines; ++n) text += "\r\n" + DemoTownLine(edition, n) + "\r\n";
  text += "\r\nEND\r\n";
  std::vector<std::uint8_t> bytes(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<std::uint8_t>(~text[i]);
  return bytes;
}

}  // namespace

std::string DemoTownLine(int edition, int line) {
  const std::string number = std::to_string(kDemoTownMessageFile), n = std::to_string(line);
  // The Japanese edition's text window prints two-byte characters only and
  // signals at its bare F code alone; the other edition's at "$W", which
  // also waits for a press.
  const bool jp = edition == 2;
  std::string text = jp ? kssjis::FullWidth(number) + "\x81\x46" + kssjis::FullWidth(n) : number + ":" + n;
  for (const PagedLine& p : kPagedLines)
    if (p.line == line)
      for (int i = 0; i < (jp ? p.stopsJp : p.stops); ++i) text += jp ? "F" : "$W";
  return text;
}

std::vector<StageFile> DemoTownFiles(int edition) {
  std::vector<StageFile> files;
  files.push_back({kDemoTownMessageFile, MessageFile(edition), kWorkBuffer});
  for (int row = 0; row < kDemoTownPictures; ++row) {
    const int file = kDemoTownPictureFirst + row;
    files.push_back({file, DemoPicture({"TOWN " + std::to_string(row), "PICTURE " + std::to_string(file)}, row % 3),
                     kLoadBuffer});
  }
  return files;
}

}  // namespace ksdisc
