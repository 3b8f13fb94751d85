/*
 * PALETTE data is a count word followed by one 4-byte colour per position. Color and SetColor
 * check the index against the stored count and then use offset 2 + 4 * index. CreateStandard
 * builds a record from the default table.
 */
#include "PaletteRecord.h"

#include <array>

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Swaps the red and blue bytes, turning 0xRRGGBB into 0x00BBGGRR; for example, 0xFF0000 gives
// 0x0000FF.
constexpr uint32_t Rgb(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

// The standard colours of palette positions 0..55, written here as 0xRRGGBB.
constexpr std::array<uint32_t, kPaletteSize> kDefaultRgb = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

}  // namespace

TPaletteRecord::TPaletteRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  // The count word must exist before Count() can read it; the second check then needs 4 bytes per
  // colour after it.
  RequireSize(2);
  RequireSize(2 + 4 * static_cast<size_t>(Count()));
}

std::unique_ptr<TPaletteRecord> TPaletteRecord::CreateStandard() {
  // 56 colours take 2 + 4 * 56 = 226 bytes.
  std::vector<uint8_t> data(2 + 4 * kPaletteSize);
  SetWord(data.data(), 0, kPaletteSize);
  for (int i = 0; i < kPaletteSize; ++i) SetCardinal(data.data(), 2 + 4 * i, Rgb(kDefaultRgb[i]));
  return std::make_unique<TPaletteRecord>(RecordId::Palette, std::move(data));
}

uint32_t TPaletteRecord::Color(int index) const {
  if (index < 0 || index >= Count())
    RaiseXls(XlsMessage::IndexOutOfRange,
             {static_cast<long long>(index), std::string("Palette Color Index"), 0LL, static_cast<long long>(Count() - 1)});
  // For example, index 3 reads the four bytes at offset 14.
  return GetCardinalAt(2 + 4 * static_cast<size_t>(index));
}

void TPaletteRecord::SetColor(int index, uint32_t color) {
  if (index < 0 || index >= Count())
    RaiseXls(XlsMessage::TooManyEntries, {static_cast<long long>(index), static_cast<long long>(Count() - 1)});
  SetCardinalAt(2 + 4 * static_cast<size_t>(index), color);
}

uint32_t TPaletteRecord::DefaultColor(int index) {
  if (index < 0 || index >= kPaletteSize)
    RaiseXls(XlsMessage::IndexOutOfRange,
             {static_cast<long long>(index), std::string("Palette index"), 0LL, static_cast<long long>(kPaletteSize - 1)});
  return Rgb(kDefaultRgb[index]);
}

}  // namespace zav::xls
