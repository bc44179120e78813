#include "tools/discbuilder/demo.h"

#include <cstring>

#include "editions/editions.h"
#include "host/start/initial_data_format.h"

namespace ksdisc {

std::vector<DataRecord> DemoDataRecords(int edition) {
  std::size_t count = 0;
  const ks::InitialDataGlobal* g =
      edition == 2 ? jp::InitialDataGlobals(&count) : us::InitialDataGlobals(&count);
  std::vector<DataRecord> out;
  for (std::size_t i = 0; i < count; ++i) {
    DataRecord r;
    r.id = g[i].id;
    r.bytes.assign(g[i].size, 0);
    out.push_back(std::move(r));
  }
  return out;
}

void BuildDemoDisc(Release r, DiscBuilder* disc) { disc->SetBoot(r); }

static const char* DemoImageName(Release r) {
  switch (r) {
    case Release::Usa: return "kestrune-demo-usa.bin";
    case Release::Asia: return "kestrune-demo-asia.bin";
    case Release::Japan: return "kestrune-demo-japan.bin";
  }
  return "kestrune-demo.bin";
}

bool WriteDemoDeploy(const std::string& dir, const std::vector<Release>& releases, std::string* err) {
  if (!MakeDirs(dir + "/game") || !MakeDirs(dir + "/data")) {
    if (err) *err = "cannot create folders under " + dir + ": " + std::strerror(errno);
    return false;
  }
  for (Release r : releases) {
    DiscBuilder disc;
    BuildDemoDisc(r, &disc);
    if (!disc.Write(dir + "/game/" + DemoImageName(r), err)) return false;
  }
  for (int edition : {1, 2}) {
    std::string path = dir + "/" + ks::InitialDataFileName(edition);
    if (!WriteDataFile(path, edition, kSyntheticLabel, DemoDataRecords(edition), err)) return false;
  }
  return true;
}

}  // namespace ksdisc
