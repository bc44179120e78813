// Movie-frame encoder: writes compressed movie frames that the game's decoder
// reads (header, 10-bit or differential DC, run/level codes, escapes, end
// codes), from coefficient blocks or from RGB pictures. Tests build their
// frames with it and the demo disc's movies are made with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksmdec {

// Bits in the frame's order: 16-bit little-endian words, each filled from
// bit 15 down.
class BitWriter {
 public:
  void Put(std::uint32_t value, int bits);  // the low `bits` bits, top first
  void PutString(const std::string& bits);  // '0' and '1'; other characters are skipped
  int BitCount() const { return bits_; }
  // The bytes so far, the last word padded with 0 bits.
  std::vector<std::uint8_t> Bytes() const;

 private:
  std::vector<std::uint16_t> words_;
  int bits_ = 0;
};

// Block components, in their order inside a macroblock.
enum Component { kCr = 0, kCb = 1, kY1 = 2, kY2 = 3, kY3 = 4, kY4 = 5 };

// The 8-byte frame header: word 0 (not read by the decoder; the count of
// 16-bit bitstream words), magic 0x3800, quantiser scale, version.
std::vector<std::uint8_t> FrameHeader(int q, int version, std::uint16_t word0 = 0);

class Encoder {
 public:
  // version 3: differential DC; any other: the 10-bit DC field.
  Encoder(int q, int version);

  // A block's DC value d (coefficient 0 = 2d). Version 3 writes the
  // difference from the component's predictor; d is rounded to a multiple of
  // 4 there, the only values it can reach.
  void Dc(Component c, int d);
  // Version 3 only: the raw difference (its size from its magnitude).
  void DcDiff(Component c, int diff);
  // A run/level code from the table when there is one, else an escape.
  void Ac(int run, int level);
  void Escape(int run, int level);  // run 0..63, level -512..511
  void EndOfBlock();
  // The end-of-frame code in the next DC field (0x1FF, or ten 1 bits).
  void EndOfFrame();
  // A block from its levels in scan order: levels[0] is the DC value d, the
  // rest quantised AC levels; ends with the end-of-block code.
  void Block(Component c, const int levels[64]);

  BitWriter& bits() { return bits_; }
  int version() const { return version_; }
  int q() const { return q_; }
  // Header and bitstream; the bitstream padded to `padTo` bytes when longer
  // than it is now (e.g. a whole number of sector payloads).
  std::vector<std::uint8_t> Finish(std::size_t padTo = 0) const;

 private:
  BitWriter bits_;
  int q_, version_;
  int pred_[3] = {0, 0, 0};
};

// True when (run, |level|) has a table code; *code gets its bits.
bool TableCode(int run, int absLevel, std::string* code);

// Encodes a width x height picture of packed R, G, B bytes (rows top first)
// with quantiser scale q (1..63) in the given version.
std::vector<std::uint8_t> EncodePicture(const std::uint8_t* rgb, int width, int height, int q, int version);

}  // namespace ksmdec
