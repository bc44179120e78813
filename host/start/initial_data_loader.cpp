/*
 * Reads a per-edition initial-data file and copies its records into the matching globals.
 * LoadInitialDataFile reads the whole file and passes the bytes to ApplyInitialData. That function
 * checks the header, the edition and every record before any write, then stores the file name per
 * edition for InitialDataSource. The layout is little-endian: an 8-byte magic, u32 edition, u32
 * record count, and a u16 label length followed by the label. Each record is a u16 id length, the
 * id, a u32 data length and the data.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/platform/deploy_dir.h"
#include "host/platform/platform.h"
#include "host/start/initial_data.h"
#include "host/start/initial_data_format.h"

namespace ks {

namespace {

// A bounds-checked cursor over the file image. A take fails without moving when fewer than n bytes
// remain, so any truncation becomes a false return.
struct Reader {
  const std::uint8_t* p;
  std::size_t left;
  bool Take(std::size_t n, const std::uint8_t** out) {
    if (n > left) return false;
    *out = p;
    p += n;
    left -= n;
    return true;
  }
  bool U16(std::uint32_t* v) {
    const std::uint8_t* b;
    if (!Take(2, &b)) return false;
    *v = b[0] | (b[1] << 8);
    return true;
  }
  bool U32(std::uint32_t* v) {
    const std::uint8_t* b;
    if (!Take(4, &b)) return false;
    *v = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
    return true;
  }
};

// The data file each edition's globals came from.
std::string* Sources() {
  // Slot 0 holds the USA/Asia edition and slot 1 Japan. A function-local static is built on first
  // use, so it is ready whenever this is called.
  static std::string sources[2];
  return sources;
}

}  // namespace

const char* InitialDataSource(Edition edition) {
  const std::string& s = Sources()[edition == Edition::Japan ? 1 : 0];
  // An empty name means no file has been applied for this edition, reported as null.
  return s.empty() ? nullptr : s.c_str();
}

int ApplyInitialData(const std::uint8_t* bytes, std::size_t size, Edition edition,
                     const InitialDataGlobal* globals, std::size_t count, const char* source) {
  Reader r{bytes, size};
  const std::uint8_t* magic;
  std::uint32_t fileEdition = 0, records = 0, labelLen = 0;
  const std::uint8_t* label;
  // The label is taken and skipped. A short header or a wrong magic refuses the whole file.
  if (!r.Take(8, &magic) || std::memcmp(magic, kInitialDataMagic, 8) != 0 || !r.U32(&fileEdition) ||
      !r.U32(&records) || !r.U16(&labelLen) || !r.Take(labelLen, &label)) {
    fprintf(stderr, "PC_InitialData: '%s' is not an initial-data file -- refused\n", source);
    return -1;
  }
  // The edition number stored in the file must equal the enum's value.
  if (fileEdition != static_cast<std::uint32_t>(edition)) {
    fprintf(stderr, "PC_InitialData: '%s' holds data of the %s edition, not the %s edition -- refused\n",
            source, fileEdition == 2 ? "JAPAN" : fileEdition == 1 ? "USA/ASIA" : "unknown",
            EditionName(edition));
    return -1;
  }
  // Check the whole file before writing anything, so a truncated file leaves
  // every global as it was.
  struct Pending {
    const InitialDataGlobal* global;
    const std::uint8_t* data;
  };
  std::vector<Pending> apply;
  for (std::uint32_t i = 0; i < records; ++i) {
    std::uint32_t idLen = 0, dataLen = 0;
    const std::uint8_t* id;
    const std::uint8_t* data;
    // An id of length zero or over 255 bytes counts as damage and refuses the whole file; it is
    // not treated as an unknown record.
    if (!r.U16(&idLen) || idLen == 0 || idLen > kInitialDataMaxIdLength || !r.Take(idLen, &id) ||
        !r.U32(&dataLen) || !r.Take(dataLen, &data)) {
      fprintf(stderr, "PC_InitialData: '%s' is truncated or damaged at record %u of %u -- refused\n",
              source, i + 1, records);
      return -1;
    }
    std::string name(reinterpret_cast<const char*>(id), idLen);
    const InitialDataGlobal* g = nullptr;
    // A linear search by name, where the first global with that id wins.
    for (std::size_t k = 0; k < count; ++k) {
      if (name == globals[k].id) {
        g = &globals[k];
        break;
      }
    }
    // An unknown id or a size mismatch skips only that record. The other records still apply, and
    // the returned count leaves the skipped one out.
    if (!g) {
      fprintf(stderr, "PC_InitialData: '%s': unknown record '%s' ignored\n", source, name.c_str());
      continue;
    }
    if (dataLen != g->size) {
      fprintf(stderr, "PC_InitialData: '%s': record '%s' holds %u bytes but %s is %zu bytes -- refused\n",
              source, name.c_str(), dataLen, g->id, g->size);
      continue;
    }
    apply.push_back({g, data});
  }
  // Bytes after the declared records refuse the whole file, even when every record parsed.
  if (r.left != 0) {
    fprintf(stderr, "PC_InitialData: '%s' has %zu stray bytes after its last record -- refused\n", source,
            r.left);
    return -1;
  }
  // Writes happen only here, after the whole file has checked out. Two records for one global
  // apply in file order, so the last one wins.
  for (const Pending& p : apply) std::memcpy(p.global->data, p.data, p.global->size);
  // Assigning to std::string copies the path, so a caller's temporary buffer may go away
  // afterwards.
  Sources()[edition == Edition::Japan ? 1 : 0] = source;
  return static_cast<int>(apply.size());
}

int LoadInitialDataFile(const char* path, Edition edition, const InitialDataGlobal* globals,
                        std::size_t count) {
  // A regular file of a sane size only: a FIFO would block start-up and a
  // link to a device such as /dev/zero would never end.
  std::int64_t size = 0;
  FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularFile, &size);
  // An oversized file is treated like a missing one, with errno EFBIG, so the message below gives
  // the reason.
  if (f && size > kMaxInitialDataFileSize) {
    fclose(f);
    f = nullptr;
    errno = EFBIG;
  }
  if (!f) {
    fprintf(stderr, "PC_InitialData: no data file '%s' (%s) -- the %s edition's tables start at zero\n",
            path, strerror(errno), EditionName(edition));
    return -1;
  }
  // One byte more than the size, so a file that grows while read is seen.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  const std::size_t got = fread(bytes.data(), 1, bytes.size(), f);
  // After asking for size+1 bytes, a count of size+1 means the file grew and a smaller count means
  // it shrank; either one refuses the file.
  const bool readError = ferror(f) != 0 || got != static_cast<std::size_t>(size);
  bytes.resize(static_cast<std::size_t>(size));
  fclose(f);
  if (readError) {
    fprintf(stderr, "PC_InitialData: cannot read '%s' -- refused\n", path);
    return -1;
  }
  return ApplyInitialData(bytes.data(), bytes.size(), edition, globals, count, path);
}

}  // namespace ks
