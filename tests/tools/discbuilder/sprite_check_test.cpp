// The sprite sets the demo's line-ups can name against its disc's group
// files: both editions' demos carry every set their line-ups name at every
// class stage of the party; a group file taken away, cut short or left
// without a buffer, or a row naming a set past the demo's groups, fails,
// naming the row, the slot, the set, the class stage and what is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/discbuilder/demo.h"
#include "tools/discbuilder/demo_sprite_check.h"
#include "tools/discbuilder/demo_story.h"

namespace {

using ksdisc::DataRecord;
using ksdisc::DemoFile;

DemoFile* Row(std::vector<DemoFile>* files, int row) {
  for (DemoFile& f : *files)
    if (f.row == row) return &f;
  return nullptr;
}

TEST(DemoSpriteCheck, EveryLineupSetAtEveryClassStageIsOnTheDisc) {
  for (int edition : {1, 2}) {
    SCOPED_TRACE(edition);
    EXPECT_EQ(ksdisc::CheckDemoSpriteSets(edition), "");
  }
}

TEST(DemoSpriteCheck, NamesTheSetTheDiscLacks) {
  const std::vector<DemoFile> files = ksdisc::DemoDiscFiles(1);
  std::vector<DataRecord> records;  // the line-up rows the check reads
  for (const char* id : {"gStageLineupTypes", "gStageLineupParams"}) records.push_back({id, ksdisc::DemoRecord(id, 1)});
  struct Case {
    const char* what;
    std::function<void(std::vector<DemoFile>*, std::vector<DataRecord>*)> plant;
    std::string fault;
  };
  const Case cases[] = {
      {"the first change's group taken away",
       [](std::vector<DemoFile>* f, std::vector<DataRecord>*) {
         std::erase_if(*f, [](const DemoFile& d) { return d.row == 102; });
       },
       "line-up row 0, slot 0, with every member after his first change on path A: sprite set 13 lies in group "
       "file 102, which the demo disc does not carry"},
      {"a group file with blocks for two of its sets",
       [](std::vector<DemoFile>* f, std::vector<DataRecord>*) { Row(f, 100)->bytes = ksdisc::BuildSpriteGroupFile(0, 2, 40); },
       "line-up row 0, slot 2, with the row as written: sprite set 3 lies in group file 100, whose block table "
       "holds no block 2"},
      {"a group file cut before its last picture",
       [](std::vector<DemoFile>* f, std::vector<DataRecord>*) { Row(f, 101)->bytes.resize(Row(f, 101)->bytes.size() - 2); },
       "line-up row 0, slot 5, with the row as written: sprite set 12 lies in group file 101, whose picture 5 runs "
       "past its end"},
      {"a group file's row without a buffer",
       [](std::vector<DemoFile>* f, std::vector<DataRecord>*) { Row(f, 100)->buffer = 0; },
       "line-up row 0, slot 0, with the row as written: sprite set 1 lies in group file 100, whose row names no "
       "buffer to load it into"},
      {"a row naming an enemy's set past the demo's groups",
       [](std::vector<DemoFile>*, std::vector<DataRecord>* r) {
         for (DataRecord& d : *r)
           if (d.id == "gStageLineupParams") d.bytes[2 * 2 * 20 + 2 * 7] = 61;  // row 2, slot 7
       },
       "line-up row 2, slot 7, with the row as written: sprite set 61 lies in group file 110, which the demo disc "
       "does not carry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DemoFile> f = files;
    std::vector<DataRecord> r = records;
    c.plant(&f, &r);
    EXPECT_EQ(ksdisc::CheckDemoSpriteSets(1, f, r), c.fault);
  }
}

}  // namespace
