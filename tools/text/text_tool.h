// ks-text: what one edition's message loader, printer and box builder make
// of their input. The work is edition code, compiled once per edition; the
// command line picks the copy.
#pragma once

#include <string>
#include <vector>

namespace kstext {

enum class Command { kMessage, kPrint, kBox, kType, kGauge, kPanel, kPopup };

struct Press {
  int frame;
  unsigned buttons;
};

struct Args {
  Command command = Command::kMessage;
  std::string file;                  // message
  int layout = 0, columns = 255, gap = 0, colour = 0;  // print
  bool words = false;
  int x = 0, y = 0;
  std::string text;
  std::vector<int> box;              // ID TEXTX TEXTY W H SX SY STYLE LINES
  int speed = 0, fps = 60;           // type
  std::vector<Press> presses;
  bool experience = false;           // gauge: exp rather than health
  int variant = 0;                   // panel
  int damage = 0;                    // popup
  std::vector<int> values;           // gauge VALUE; panel HP MAX RATIO LEVEL; popup BEFORE AFTER MAX VBEFORE VAFTER
};

}  // namespace kstext

namespace us {
int RunTextTool(const kstext::Args& args);
}
namespace jp {
int RunTextTool(const kstext::Args& args);
}
