// Synthetic disc images and initial-data files for tests, benchmarks and the
// demo run. Images are raw 2352-byte-sector files: every sector the builder
// writes carries the sync pattern and its BCD address; sectors nothing was put
// in are left as holes (zeros) of a sparse file.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {
struct OutputFile;
}

namespace ksdisc {

inline constexpr std::uint32_t kRawSectorSize = 2352;
inline constexpr std::uint32_t kSectorDataSize = 2048;
inline constexpr std::uint32_t kSectorDataOffset = 24;

using RawSector = std::array<std::uint8_t, kRawSectorSize>;

enum class Release { Usa, Asia, Japan };
enum class BootVariant {
  Normal,       // boot executable and the release's boot-file name
  UnknownName,  // boots like the release, but its boot-file name is unknown
  NoBootExe,    // boot-file name present, no boot executable
};
enum class Damage {
  ZeroSync,      // sync pattern wiped
  WrongAddress,  // header carries another sector's address
};

// Serial ("SLUS-93120", ...) and boot-file name ("BASLUS-93120KS", ...).
const char* ReleaseSerial(Release r);
const char* ReleaseBootName(Release r);
bool ParseRelease(const std::string& text, Release* out);

// Sector holding the boot executable header, and the sector and data offset of
// the boot-file name, for a release family.
std::uint32_t BootExeSector(Release r);
std::uint32_t BootNameSector(Release r);
std::uint32_t BootNameDataOffset(Release r);

// Writes sync, BCD address (lba + 150), mode 2 and the subheader (twice).
void FormatSectorHeader(std::uint32_t lba, std::uint8_t file, std::uint8_t channel,
                        std::uint8_t submode, std::uint8_t coding, RawSector* out);

// Submode values of the subheader.
inline constexpr std::uint8_t kSubmodeData = 0x08;
inline constexpr std::uint8_t kSubmodeAudio = 0x04;
inline constexpr std::uint8_t kSubmodeEndOfFile = 0x80;

class DiscBuilder {
 public:
  // Boot sectors of a release (see BootVariant).
  void SetBoot(Release r, BootVariant v = BootVariant::Normal);

  // Stores `n` bytes as consecutive data sectors from `lba` (the last one
  // padded with zeros). Returns the number of sectors used.
  std::uint32_t PutData(std::uint32_t lba, const void* data, std::size_t n,
                        std::uint8_t submode = kSubmodeData);
  // Stores a file at `lba`, its last sector marked end-of-file.
  std::uint32_t PutFile(std::uint32_t lba, const std::vector<std::uint8_t>& bytes);
  // Puts bytes at a data offset of one sector (creating the sector if needed).
  void PokeData(std::uint32_t lba, std::uint32_t offset, const void* data, std::size_t n);
  // Replaces one sector by raw bytes as given (for streams or odd cases).
  void PutRawSector(std::uint32_t lba, const RawSector& raw);
  // Access to a sector's raw bytes (created formatted if absent).
  RawSector& Sector(std::uint32_t lba);

  void DamageSector(std::uint32_t lba, Damage kind);

  // The image holds at least this many sectors (default: one past the last
  // sector written).
  void SetMinSectors(std::uint32_t n) { minSectors_ = n; }
  // Final file size adjustment in bytes: negative cuts the image short,
  // positive appends stray bytes (an image that is not whole sectors).
  void SetSizeAdjust(std::int64_t bytes) { sizeAdjust_ = bytes; }

  std::uint32_t SectorCount() const;
  std::uint64_t ImageSize() const;

  // Writes the image whole or not at all (host/platform/output_file.h),
  // never over one of `inputs`; false with a message in *err on failure.
  bool Write(const std::string& path, std::string* err, const std::vector<std::string>& inputs = {}) const;
  // The same into an output opened already (OutputOpen), which it puts in
  // place or, on failure, leaves as it was.
  bool Write(platform::OutputFile* out, std::string* err) const;

 private:
  std::map<std::uint32_t, RawSector> sectors_;
  std::uint32_t minSectors_ = 0;
  std::int64_t sizeAdjust_ = 0;
};

// One record of an initial-data file.
struct DataRecord {
  std::string id;
  std::vector<std::uint8_t> bytes;
};

// Writes an initial-data file for an edition (1 USA/Asia, 2 Japan) with a
// free-text label saying what the content is, whole or not at all.
bool WriteDataFile(const std::string& path, int edition, const std::string& label,
                   const std::vector<DataRecord>& records, std::string* err);
// The same bytes in memory.
std::vector<std::uint8_t> EncodeDataFile(int edition, const std::string& label,
                                         const std::vector<DataRecord>& records);

// Creates a folder and its parents; false on failure.
// Writes `size` bytes as the file `path`, whole or not at all
// (host/platform/output_file.h); false with *err (when given) saying why.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size, std::string* err);

bool MakeDirs(const std::string& path);

}  // namespace ksdisc
