// Language packs: loading a 100 MiB strings.bin (one read, one walk) and
// PC_LangLiteral with 5,000 literals held, for a text that is replaced and
// one that is not.
#define KS_EDITION_US 1
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/lang/langpack.h"
#include "logic/text/text_tables.h"
#include "pc/lang/langpack_state.h"
#include "pc/lang/strings_format.h"
#include "tools/langpack/langpack_writer.h"

using namespace us;

namespace {

// Used both to build the pack and to pick the hit text, index 4999, the last literal written.
constexpr int kLiterals = 5000;

// The pack's stored text and the looked-up hit both come from here, so they match exactly.
std::string LiteralText(int i) { return "MENU WORD " + std::to_string(i); }

// A pack folder under the temporary directory, written once per run.
std::string WritePack(std::size_t targetBytes) {
  // The target size and process id keep the two benchmarks' folders, and concurrent runs, apart.
  const std::string dir = std::filesystem::temp_directory_path().string() + "/ks_bench_lang_" +
                          std::to_string(targetBytes) + "_" + std::to_string(getpid());
  std::vector<kslang::LiteralRecord> literals;
  for (int i = 0; i < kLiterals; ++i) literals.push_back({LiteralText(i), "MOT " + std::to_string(i)});
  std::vector<kslang::Section> sections = {kslang::LiteralSection(literals)};
  std::vector<kslang::Glyph> glyphs;
  for (std::uint32_t c = 0xA0; c < 0x3000; ++c) glyphs.push_back({c, 0, kslang::Bytes(9, 0x18)});
  sections.push_back(kslang::GlyphSection(ks::kLangFont, glyphs));
  std::vector<kslang::PtrRecord> entries;
  for (std::uint16_t i = 0; i < 100; ++i) entries.push_back({i, "ENTRY " + std::to_string(i)});
  sections.push_back(kslang::PtrSection(3, entries));
  // Size of the pack before filler, used to work out how much dialogue is still needed.
  std::size_t have = kslang::EncodeStrings(sections).size();
  // The rest: dialogue files, as a large pack carries them.
  const std::size_t perFile = targetBytes > have ? (targetBytes - have) / 199 : 0;
  // For 100 MiB the remainder is split over 199 files, each holding perFile - 16 bytes of its own
  // index. With a target of 0, perFile is 0 and no files are added.
  for (std::uint32_t f = 0; f < 199 && perFile > 16; ++f)
    sections.push_back(kslang::TextFileSection(1000 + f, kslang::Bytes(perFile - 16, static_cast<std::uint8_t>(f))));
  std::string err;
  if (!kslang::WritePack(dir, kslang::Manifest(ks::kLangGameId, 2, "bench", ""), kslang::EncodeStrings(sections), &err))
    std::abort();
  return dir;
}

void BM_LoadStrings(benchmark::State& state) {
  // 100u << 20 is 104,857,600 bytes, a target for strings.bin rather than its exact size.
  const std::string dir = WritePack(100u << 20);
  setenv("KS_LANGPACK", dir.c_str(), 1);
  const auto bytes = std::filesystem::file_size(dir + "/strings.bin");
  for (auto _ : state) {
    // Resetting and rebuilding the string table first makes each iteration a full load from
    // scratch.
    PC_LangPackReset();
    SetUpStringTable();
    PC_LangPackLoad();
    benchmark::DoNotOptimize(gLangPack.textFileCount);
  }
  // Throughput uses the file's real size, read above.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
  PC_LangPackReset();
  SetUpStringTable();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadStrings)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Literal(benchmark::State& state) {
  // A target of 0 gives a pack of just the literals, glyphs and entries.
  const std::string dir = WritePack(0);
  setenv("KS_LANGPACK", dir.c_str(), 1);
  PC_LangPackReset();
  // Loaded once, so only the lookups are timed.
  PC_LangPackLoad();
  const std::string hit = LiteralText(kLiterals - 1), miss = "NOT IN THE PACK";
  const char* text = state.range(0) ? hit.c_str() : miss.c_str();
  for (auto _ : state) benchmark::DoNotOptimize(PC_LangLiteral(text));
  state.SetLabel(state.range(0) ? "replaced (the last of 5,000)" : "not held");
  // Leaves the pack unloaded and the string table rebuilt for the next benchmark.
  PC_LangPackReset();
  SetUpStringTable();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Literal)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
