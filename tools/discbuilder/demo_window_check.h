// The demo pictures' lettering against the windows the game opens over them:
// every screen that shows a demo picture over the whole display knows where
// its windows, panels, faces and sprites come to rest on any of its pages
// (from the game's own code, demo_windows_edition.cpp), and every picture
// builder says where it draws letters. ks-mkdisc --demo stops on lettering
// that lies under a window or runs off its picture, naming the picture, the
// words and the window; and on two boxes that a page of the shop or the
// item screen shows one over the other where the game's places do not lay
// them so, naming both, the page and the screen.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/discbuilder/demo_pictures.h"

namespace ksdisc {

// A window of a screen where it comes to rest: what a failure names, and
// the rectangle it may cover there (a window that glides to its place down
// or right may stop a few pixels short of it: the rectangle takes them in).
// `picture` 0: on every picture of the screen; else on that one only.
struct ScreenWindow {
  std::string name;
  ScreenRect rect;
  int picture = 0;
};

// A box of a page: what a failure names, and the rectangle checked
// wherever it comes to rest there (a shop page's box by the lines of its
// frame, the lines included; a battle group's by the whole box).
struct PageBox {
  std::string name;
  ScreenRect frame;
};
// A page of a screen, or a group of boxes a screen without a demo picture
// shows together: the boxes it shows at once, and the pairs of them the
// game's own places lay one over the other (named as the boxes are).
struct ScreenPage {
  std::string name;
  std::vector<PageBox> boxes;
  std::vector<std::pair<std::string, std::string>> overlaps = {};
};

// A screen of the game that shows demo pictures firstPicture..lastPicture
// over the whole display, the primary states it runs in, every place its
// windows come to rest on any of its pages, and the pages whose boxes are
// checked against each other.
struct DemoScreen {
  std::string name;
  int firstPicture, lastPicture;
  std::vector<int> states;
  std::vector<ScreenWindow> windows;
  std::vector<ScreenPage> pages = {};
};

// The screens of an edition (1 USA/Asia, 2 Japan).
std::vector<DemoScreen> DemoScreens(int edition);

// A line of a picture's lettering: its file, its words and what they cover.
struct PictureWords {
  int file;
  std::string text;
  ScreenRect rect;
};
// Every demo picture's lettering in an edition, as the builders draw it.
std::vector<PictureWords> DemoLettering(int edition);

// Empty when every line of `words` lies on its picture, clear of every
// window of every screen of `screens` that shows it, and every picture
// with lettering is shown by a screen of `screens`; else the first fault,
// naming the picture, the words and the window.
std::string CheckLettering(const std::vector<DemoScreen>& screens, const std::vector<PictureWords>& words,
                           int edition);
// Empty when no two boxes of a page of `screens` lie one over the other (their
// frames share a pixel) but for the pairs the page names; else the first
// such pair, naming both boxes, the page, the screen and the edition.
std::string CheckPages(const std::vector<DemoScreen>& screens, int edition);
// A preset window whose picture the game composes from fixed glyph rows:
// its id and its frame's width, its widest row in pixels (8 to a cell).
struct PresetFrame {
  int window, sprite, width;  // the window's sprite, as the game numbers it
};
// Empty when each of `frames` has its sprite in `spriteRects`,
// a SpriteRect record, as wide as the frame; else the first that is not,
// naming the window, both widths and the edition.
std::string CheckPresetSprites(const std::vector<PresetFrame>& frames, const std::vector<std::uint8_t>& spriteRects,
                               int edition);

// The edition's preset sprites in its demo data against its frames, then
// its own screens, with `extra` windows and pages added to the screen of the
// same name (or as screens of their own), against its lettering, and their
// pages' boxes against each other; false with the fault in *err.
bool CheckDemoWindows(int edition, const std::vector<DemoScreen>& extra, std::string* err);

// The boxes a screen without a demo picture shows together (the battle's
// panels, menus and labels), where they come to rest: none may lie over
// another but the pairs of `overlaps`.
using BoxGroup = ScreenPage;
// Empty when no two boxes of a group overlap but the pairs it names; else
// the first two that do, naming both, the group and the edition.
std::string CheckBoxesApart(const std::vector<BoxGroup>& groups, int edition);
// The edition's groups (the preset panels as large as their sprites in its
// demo data), with `extra` boxes added to the group of the same name (or
// as groups of their own), checked; false with the fault in *err.
bool CheckDemoBoxes(int edition, const std::vector<BoxGroup>& extra, std::string* err);

}  // namespace ksdisc

// One edition's side (demo_windows_edition.cpp): its screens, as its own
// code places their windows (the preset windows as large as their sprites
// in the demo's data), and its preset windows' frames as its code composes
// them; its battle's boxes shown together.
namespace us {
std::vector<ksdisc::DemoScreen> DemoScreens();
std::vector<ksdisc::PresetFrame> PresetFrames();
std::vector<ksdisc::BoxGroup> DemoBoxGroups();
}  // namespace us
namespace jp {
std::vector<ksdisc::DemoScreen> DemoScreens();
std::vector<ksdisc::PresetFrame> PresetFrames();
std::vector<ksdisc::BoxGroup> DemoBoxGroups();
}  // namespace jp
