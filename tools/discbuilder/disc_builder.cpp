/*
 * Lays out synthetic disc images as a map from sector address to a 2352-byte raw sector, and
 * writes initial-data files. Sector is the one place that creates a sector, formatted as an empty
 * data sector with sync, address and subheader. PutData, PutFile, PokeData, SetBoot and
 * DamageSector all work through it, while PutRawSector stores bytes as given. Write sizes the
 * output from SectorCount and the size adjustment, then places each stored sector at lba times
 * 2352, so sectors never put stay holes.
 */
#include "tools/discbuilder/disc_builder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/platform/output_file.h"
#include "host/start/initial_data_format.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

// Packs a value below 100 as two BCD digits, tens in the high nibble: 42 becomes 0x42.
std::uint8_t Bcd(std::uint32_t v) { return static_cast<std::uint8_t>(((v / 10) << 4) | (v % 10)); }

struct ReleaseInfo {
  const char* serial;
  const char* bootName;
  const char* unknownName;
};

// Indexed by the Release enum's value, so the rows must stay in the order Usa, Asia, Japan.
const ReleaseInfo kReleases[] = {
    {"SLUS-93120", "BASLUS-93120KS", "BASLUS-00000XX"},
    {"SCPS-97305", "BISCPS-97305KS", "BISCPS-00000XX"},
    {"SLPM-99214", "BISLPM-99214KS", "BISLPM-00000XX"},
};

const ReleaseInfo& Info(Release r) { return kReleases[static_cast<int>(r)]; }

}  // namespace

const char* ReleaseSerial(Release r) { return Info(r).serial; }
const char* ReleaseBootName(Release r) { return Info(r).bootName; }

bool ParseRelease(const std::string& text, Release* out) {
  // Only these lowercase names are accepted; when none matches, *out is left untouched.
  if (text == "usa" || text == "us") *out = Release::Usa;
  else if (text == "asia") *out = Release::Asia;
  else if (text == "japan" || text == "jp") *out = Release::Japan;
  else return false;
  return true;
}

// Japan's boot executable and boot-file name sit at other sectors than the ones USA and Asia
// share.
std::uint32_t BootExeSector(Release r) { return r == Release::Japan ? 15200 : 23; }
std::uint32_t BootNameSector(Release r) { return r == Release::Japan ? 15663 : 482; }
std::uint32_t BootNameDataOffset(Release r) { return r == Release::Japan ? 1705 : 1361; }

void FormatSectorHeader(std::uint32_t lba, std::uint8_t file, std::uint8_t channel,
                        std::uint8_t submode, std::uint8_t coding, RawSector* out) {
  std::uint8_t* s = out->data();
  s[0] = 0;
  std::memset(s + 1, 0xff, 10);
  s[11] = 0;
  // Addresses count from 150 sectors in: lba 0 gives 00:02:00, and lba 4350 gives a = 4500, so
  // 01:00:00.
  std::uint32_t a = lba + 150;
  s[12] = Bcd(a / 4500);
  s[13] = Bcd((a / 75) % 60);
  s[14] = Bcd(a % 75);
  // Byte 15 is the mode, and the four subheader bytes are written twice, at 16 and at 20.
  s[15] = 2;
  s[16] = s[20] = file;
  s[17] = s[21] = channel;
  s[18] = s[22] = submode;
  s[19] = s[23] = coding;
}

RawSector& DiscBuilder::Sector(std::uint32_t lba) {
  auto it = sectors_.find(lba);
  if (it != sectors_.end()) return it->second;
  // Only a sector not yet in the map is zeroed and given a data header; an existing one comes back
  // unchanged, so earlier pokes and headers survive.
  RawSector& s = sectors_[lba];
  s.fill(0);
  FormatSectorHeader(lba, 0, 0, kSubmodeData, 0, &s);
  return s;
}

void DiscBuilder::SetBoot(Release r, BootVariant v) {
  // NoBootExe writes only the name; UnknownName writes its placeholder at the same place, 14 bytes
  // either way.
  if (v != BootVariant::NoBootExe) PokeData(BootExeSector(r), 0, "PS-X EXE", 8);
  const char* name = v == BootVariant::UnknownName ? Info(r).unknownName : Info(r).bootName;
  PokeData(BootNameSector(r), BootNameDataOffset(r), name, 14);
}

std::uint32_t DiscBuilder::PutData(std::uint32_t lba, const void* data, std::size_t n,
                                   std::uint8_t submode) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  // Rounds up: 2049 bytes take two sectors, the second holding one byte and 2047 zeros; zero bytes
  // take none.
  std::uint32_t count = static_cast<std::uint32_t>((n + kSectorDataSize - 1) / kSectorDataSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    RawSector& s = Sector(lba + i);
    // The header is rewritten even on an existing sector, so this submode replaces any earlier
    // one.
    FormatSectorHeader(lba + i, 0, 0, submode, 0, &s);
    std::size_t chunk = std::min<std::size_t>(kSectorDataSize, n - std::size_t(i) * kSectorDataSize);
    std::memset(s.data() + kSectorDataOffset, 0, kSectorDataSize);
    std::memcpy(s.data() + kSectorDataOffset, p + std::size_t(i) * kSectorDataSize, chunk);
  }
  return count;
}

std::uint32_t DiscBuilder::PutFile(std::uint32_t lba, const std::vector<std::uint8_t>& bytes) {
  std::uint32_t n = PutData(lba, bytes.data(), bytes.size());
  // An empty file still gets one sector, so there is a sector to carry the end-of-file mark.
  if (n == 0) {
    Sector(lba);
    n = 1;
  }
  RawSector& last = Sector(lba + n - 1);
  // Both subheader copies of the submode are set, replacing what PutData wrote.
  last[18] = last[22] = kSubmodeData | kSubmodeEndOfFile;
  return n;
}

void DiscBuilder::PokeData(std::uint32_t lba, std::uint32_t offset, const void* data, std::size_t n) {
  // A poke may run over into the following sectors' data areas.
  const auto* p = static_cast<const std::uint8_t*>(data);
  // Each pass folds whole sectors of the offset into lba: offset 5000 at lba 10 writes from byte
  // 904 of sector 12, and once offset reaches 2048 the next pass moves on to the following sector
  // at offset 0.
  while (n > 0) {
    lba += offset / kSectorDataSize;
    offset %= kSectorDataSize;
    std::size_t chunk = std::min<std::size_t>(n, kSectorDataSize - offset);
    std::memcpy(Sector(lba).data() + kSectorDataOffset + offset, p, chunk);
    p += chunk;
    n -= chunk;
    offset += static_cast<std::uint32_t>(chunk);
  }
}

// No header is formatted here, so a stream sector or a deliberately odd one keeps its own bytes.
void DiscBuilder::PutRawSector(std::uint32_t lba, const RawSector& raw) { sectors_[lba] = raw; }

void DiscBuilder::DamageSector(std::uint32_t lba, Damage kind) {
  RawSector& s = Sector(lba);
  if (kind == Damage::ZeroSync) {
    std::memset(s.data(), 0, 12);
  } else {
    // The address comes from a header formatted for lba + 1, and only bytes 12 to 14 are copied,
    // so the sector claims to be its successor while its sync, mode and subheader stay.
    RawSector other{};
    FormatSectorHeader(lba + 1, s[16], s[17], s[18], s[19], &other);
    std::memcpy(s.data() + 12, other.data() + 12, 3);
  }
}

std::uint32_t DiscBuilder::SectorCount() const {
  // The highest stored address plus one, or the set minimum if that is larger; with no sectors and
  // no minimum this is zero.
  std::uint32_t n = sectors_.empty() ? 0 : sectors_.rbegin()->first + 1;
  return std::max(n, minSectors_);
}

std::uint64_t DiscBuilder::ImageSize() const {
  // A negative adjustment larger than the image gives size zero rather than wrapping.
  std::int64_t size = static_cast<std::int64_t>(SectorCount()) * kRawSectorSize + sizeAdjust_;
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

bool DiscBuilder::Write(const std::string& path, std::string* err, const std::vector<std::string>& inputs) const {
  std::vector<const char*> given;
  for (const std::string& p : inputs) given.push_back(p.c_str());
  platform::OutputFile out;
  if (!platform::OutputOpen(&out, path.c_str(), given.data(), given.size())) {
    if (err) *err = out.error;
    return false;
  }
  return Write(&out, err);
}

bool DiscBuilder::Write(platform::OutputFile* out, std::string* err) const {
  const int fd = fileno(out->file);
  const std::uint64_t size = ImageSize();
  // Truncating to the full size first fixes the length, even one that is not whole sectors, and
  // leaves every sector not written below as a hole.
  bool ok = ftruncate(fd, static_cast<off_t>(size)) == 0;
  int saved = ok ? 0 : errno;
  for (const auto& [lba, raw] : sectors_) {
    if (!ok) break;
    std::uint64_t at = std::uint64_t(lba) * kRawSectorSize;
    // The map is ordered, so the first sector at or past a shortened end ends the loop; the one
    // across the end is written only up to it.
    if (at >= size) break;
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kRawSectorSize, size - at));
    const ssize_t wrote = pwrite(fd, raw.data(), n, static_cast<off_t>(at));
    ok = wrote == static_cast<ssize_t>(n);
    // A short write sets no errno: the disk is full or the size limit met.
    if (!ok) saved = wrote < 0 ? errno : platform::ShortWriteReason(fd);
  }
  // OutputCommit gets ok, so a failed write leaves the target as it was; if ok was true, the
  // failure is the commit's own and its message is reported.
  if (platform::OutputCommit(out, ok) == platform::kNotReplaced) {
    if (err) *err = ok ? out->error : "cannot write '" + std::string(out->target) + "': " + std::strerror(saved);
    return false;
  }
  return true;
}

std::vector<std::uint8_t> EncodeDataFile(int edition, const std::string& label,
                                         const std::vector<DataRecord>& records) {
  // Layout: 8-byte magic, edition and record count as LE32, label length as LE16 and the label,
  // then for each record an LE16 id length, the id, an LE32 byte count and the bytes.
  std::vector<std::uint8_t> out(ks::kInitialDataMagic, ks::kInitialDataMagic + 8);
  AppendLe32(out, static_cast<std::uint32_t>(edition));
  AppendLe32(out, static_cast<std::uint32_t>(records.size()));
  AppendLe16(out, static_cast<std::uint32_t>(label.size()));
  out.insert(out.end(), label.begin(), label.end());
  for (const DataRecord& r : records) {
    AppendLe16(out, static_cast<std::uint32_t>(r.id.size()));
    out.insert(out.end(), r.id.begin(), r.id.end());
    AppendLe32(out, static_cast<std::uint32_t>(r.bytes.size()));
    out.insert(out.end(), r.bytes.begin(), r.bytes.end());
  }
  return out;
}

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size, std::string* err) {
  platform::OutputFile out;
  if (platform::WriteOutputFile(&out, path.c_str(), data, size) == 0) return true;
  if (err) *err = out.error;
  return false;
}

bool WriteDataFile(const std::string& path, int edition, const std::string& label,
                   const std::vector<DataRecord>& records, std::string* err) {
  const std::vector<std::uint8_t> bytes = EncodeDataFile(edition, label, records);
  return WriteWholeFile(path, bytes.data(), bytes.size(), err);
}

// Makes each prefix that ends before a slash, then the whole path; an existing folder is accepted,
// and any other mkdir failure stops it. The empty prefix before a leading slash is skipped.
bool MakeDirs(const std::string& path) {
  std::string cur;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!cur.empty() && mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < path.size()) cur += path[i];
  }
  return true;
}

}  // namespace ksdisc
