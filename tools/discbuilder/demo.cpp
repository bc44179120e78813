#include "tools/discbuilder/demo.h"

#include <cstring>

#include "editions/editions.h"
#include "host/start/initial_data_format.h"
#include "tools/discbuilder/demo_hdpack.h"
#include "tools/discbuilder/deploy_cache.h"
#include "tools/discbuilder/demo_langpack.h"
#include "tools/discbuilder/demo_movies.h"
#include "tools/discbuilder/demo_sound.h"
#include "tools/discbuilder/demo_stage.h"
#include "tools/discbuilder/demo_xa.h"
#include "tools/discbuilder/demo_text.h"
#include "tools/discbuilder/demo_scene.h"
#include "tools/discbuilder/demo_campaign.h"
#include "tools/discbuilder/demo_story.h"
#include "tools/discbuilder/demo_switch_events.h"
#include "tools/discbuilder/demo_battle.h"
#include "tools/discbuilder/demo_map_events.h"
#include "tools/discbuilder/demo_units.h"
#include "tools/discbuilder/demo_names.h"
#include "tools/discbuilder/demo_saves.h"
#include "tools/discbuilder/le_bytes.h"
#include "tools/discbuilder/tim_writer.h"
#include "tools/discbuilder/demo_pictures.h"
#include "tools/discbuilder/demo_town.h"
#include "tools/discbuilder/demo_travel.h"
#include "tools/discbuilder/demo_trial.h"

namespace ksdisc {

namespace {

constexpr int kDiscFileRows = 712;
constexpr std::uint32_t kVagBlock = 16;

// A file of `sectors` sectors, its bytes a repeating pattern that starts
// with the row number (so a load into the wrong place shows).
std::vector<std::uint8_t> PatternFile(int row, std::uint32_t sectors) {
  std::vector<std::uint8_t> bytes(sectors * kSectorDataSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(row + i);
  return bytes;
}

std::uint32_t Sectors(std::size_t bytes) {
  return static_cast<std::uint32_t>((bytes + kSectorDataSize - 1) / kSectorDataSize);
}

const char* DemoImageName(Release r) {
  switch (r) {
    case Release::Usa: return "kestrune-demo-usa.bin";
    case Release::Asia: return "kestrune-demo-asia.bin";
    case Release::Japan: return "kestrune-demo-japan.bin";
  }
  return "kestrune-demo.bin";
}

}  // namespace

std::vector<std::uint8_t> SyntheticVabHeader(std::uint32_t vagBytes) {
  constexpr std::size_t kToneTables = 2080;
  constexpr std::size_t kSizeTable = kToneTables + 512;  // one program with tones
  std::vector<std::uint8_t> h(kSizeTable + 256 * 2, 0);
  std::memcpy(h.data(), "pBAV", 4);
  PutLe16(&h[18], 1);  // programs
  PutLe16(&h[22], 1);  // VAGs
  h[24] = 127;         // master volume
  h[32 + 0] = 1;       // program 0: one tone,
  h[32 + 1] = 127;     // full volume,
  h[32 + 4] = 64;      // centred
  std::uint8_t* tone = &h[kToneTables];
  tone[2] = 127;  // volume
  tone[3] = 64;   // pan
  tone[4] = 60;   // centre note
  tone[7] = 127;  // key maximum
  PutLe16(&tone[22], 1);  // VAG 1
  PutLe16(&h[kSizeTable + 2], vagBytes / 8);
  return h;
}

std::vector<std::uint8_t> SyntheticVabBody(std::uint32_t vagBytes, std::uint32_t bodySectors) {
  std::vector<std::uint8_t> body(bodySectors * kSectorDataSize, 0);
  // Silent blocks; the last one ends the sample.
  if (vagBytes >= kVagBlock && vagBytes <= body.size()) body[vagBytes - kVagBlock + 1] = 1;
  return body;
}

std::vector<DemoFile> DemoDiscFiles(int edition) {
  // Each edition's disc has its own layout.
  std::uint32_t at = edition == 2 ? 17000 : 1000;
  std::vector<DemoFile> files;
  auto add = [&](int row, std::vector<std::uint8_t> bytes, std::int32_t buffer) {
    const std::uint32_t n = Sectors(bytes.size());
    files.push_back({row, at, n, buffer, std::move(bytes)});
    at += n + 3;  // a gap, so each file needs its own seek
  };
  // Sound banks 0-2 (bank 1's body is larger than one loader chunk) and music.
  for (DemoSoundFile& f : DemoSoundFiles()) add(f.row, std::move(f.bytes), f.buffer);
  add(275, PatternFile(275, 16), kLoadBuffer);  // font area
  // The save and load screens' picture: their slot lists stand over the band.
  add(kDemoSaveScreenPicture, LabelledPicture(320, 256, 320, 496, 320, 240, kDemoSaveScreenLabel, 96, 184), kLoadBuffer);
  for (StageFile& f : DemoStageFiles()) add(f.row, std::move(f.bytes), f.buffer);  // battle stages, UI pages
  PatchDemoTextFiles(&files);  // font sheet, window colours
  for (StageFile& f : DemoStoryFiles()) add(f.row, std::move(f.bytes), f.buffer);
  for (StageFile& f : DemoBattleFiles(edition)) add(f.row, std::move(f.bytes), f.buffer);  // sprite banks, battle messages  // sprite groups, scene banks, pictures
  for (StageFile& f : DemoPictureFiles(edition)) add(f.row, std::move(f.bytes), f.buffer);  // full-screen pictures
  for (StageFile& f : DemoSceneFiles(edition)) add(f.row, std::move(f.bytes), f.buffer);  // story scenes, their messages
  for (StageFile& f : DemoTownFiles(edition)) add(f.row, std::move(f.bytes), f.buffer);  // town and shop files
  for (StageFile& f : DemoTravelFiles(edition)) add(f.row, std::move(f.bytes), f.buffer);  // travel, tavern, dojo
  for (StageFile& f : DemoCampaignFiles(edition)) add(f.row, std::move(f.bytes), f.buffer);  // the road after town 0
  for (StageFile& f : DemoTrialFiles(edition)) add(f.row, std::move(f.bytes), f.buffer);  // the dojo's trial
  return files;
}

std::vector<std::uint8_t> EncodeDiscFileTable(const std::vector<DemoFile>& files) {
  std::vector<std::uint8_t> table(kDiscFileRows * 12, 0);
  for (const DemoFile& f : files) {
    if (f.row < 0 || f.row >= kDiscFileRows) continue;
    std::uint8_t* row = &table[static_cast<std::size_t>(f.row) * 12];
    PutLe32(row, f.firstSector);
    PutLe32(row + 4, f.sectors);
    PutLe32(row + 8, static_cast<std::uint32_t>(f.buffer));
  }
  return table;
}

namespace {

// Every writer's part of a record (each fills only the records it knows).
void FillDemoRecord(const std::string& id, int edition, std::vector<std::uint8_t>* bytes) {
  DemoNameRecord(id, edition, bytes);
  DemoSpriteTableRecord(id, bytes);
  DemoSfxTableRecord(id, bytes);
  DemoXaRecord(id, bytes);
  DemoTextRecord(id, edition, bytes);
  DemoStoryRecord(id, edition, bytes);
  DemoSwitchEventRecord(id, bytes);
  DemoBattleRecord(id, bytes);
  DemoCampaignRecord(id, bytes);  // the road's battle after town 0
  DemoTrialRecord(id, bytes);     // the dojo's trial map
  DemoShopRecord(id, bytes);  // scroll arrow, travel marker, item icons
  DemoMapEventRecord(id, bytes);
}

const ks::InitialDataGlobal* EditionGlobals(int edition, std::size_t* count) {
  return edition == 2 ? jp::InitialDataGlobals(count) : us::InitialDataGlobals(count);
}

}  // namespace

std::vector<DataRecord> DemoDataRecords(int edition) {
  std::size_t count = 0;
  const ks::InitialDataGlobal* g = EditionGlobals(edition, &count);
  std::vector<DataRecord> out;
  for (std::size_t i = 0; i < count; ++i) {
    DataRecord r;
    r.id = g[i].id;
    if (r.id == "DiscFileTable") {
      r.bytes = EncodeDiscFileTable(DemoDiscFiles(edition));
      r.bytes.resize(g[i].size, 0);
    } else {
      r.bytes.assign(g[i].size, 0);
      FillDemoRecord(r.id, edition, &r.bytes);
    }
    out.push_back(std::move(r));
  }
  PutDemoUnitRecords(&out);  // after the unit types, which it reads
  return out;
}

std::vector<std::uint8_t> DemoRecord(const std::string& id, int edition) {
  std::size_t count = 0;
  const ks::InitialDataGlobal* g = EditionGlobals(edition, &count);
  for (std::size_t i = 0; i < count; ++i) {
    if (g[i].id != id) continue;
    std::vector<std::uint8_t> bytes(g[i].size, 0);
    FillDemoRecord(id, edition, &bytes);
    return bytes;
  }
  return {};
}

std::string DemoTableEntry(const std::vector<std::uint8_t>& table, std::size_t width, std::size_t n) {
  if (width == 0 || n >= table.size() / width) return "";
  const char* at = reinterpret_cast<const char*>(table.data() + n * width);
  return std::string(at, strnlen(at, width));
}

void BuildDemoDisc(Release r, DiscBuilder* disc) {
  disc->SetBoot(r);
  for (const DemoFile& f : DemoDiscFiles(r == Release::Japan ? 2 : 1)) disc->PutFile(f.firstSector, f.bytes);
  PutDemoXaFile(r == Release::Japan ? 2 : 1, disc);
}

namespace {

bool WriteFreshDemoDeploy(const std::string& dir, const std::vector<Release>& releases, std::string* err,
                          bool movies, int movieFrames) {
  if (!MakeDirs(dir + "/game") || !MakeDirs(dir + "/data")) {
    if (err) *err = "cannot create folders under " + dir + ": " + std::strerror(errno);
    return false;
  }
  for (Release r : releases) {
    DiscBuilder disc;
    BuildDemoDisc(r, &disc);
    if (movies) PutDemoMovieStreams(r == Release::Japan ? 2 : 1, &disc, movieFrames < 0 ? kDemoStreamFrames : movieFrames);
    if (!disc.Write(dir + "/game/" + DemoImageName(r), err)) return false;
  }
  if (!WriteDemoSamples(dir, err)) return false;
  if (!WriteDemoSceneSamples(dir, err)) return false;
  for (int edition : {1, 2}) {
    std::string path = dir + "/" + ks::InitialDataFileName(edition);
    if (!WriteDataFile(path, edition, kSyntheticLabel, DemoDataRecords(edition), err)) return false;
  }
  return WriteDemoHdPacks(dir, releases, err) && WriteDemoLangPack(dir, err);
}

}  // namespace

bool WriteDemoDeploy(const std::string& dir, const std::vector<Release>& releases, std::string* err, bool movies,
                     int movieFrames) {
  std::string key = "demo";
  for (Release r : releases) key += "-" + std::to_string(static_cast<int>(r));
  if (movies) key += "-movies" + std::to_string(movieFrames);
  // The demo's own files may come from the cache; the player's (the cards)
  // are written into the folder itself, only where none is, by either road.
  return CachedDeploy(dir, key, [&](const std::string& into, std::string* e) {
    return WriteFreshDemoDeploy(into, releases, e, movies, movieFrames);
  }, err) && WriteDemoSaves(dir, err);
}

}  // namespace ksdisc
