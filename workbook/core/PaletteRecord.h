#pragma once
// PALETTE: the colours of palette positions 0..55 (file colour indexes 8..63), 0x00BBGGRR each.

#include <cstdint>
#include <memory>
#include <vector>

#include "BaseRecord.h"

namespace zav::xls {

constexpr int kPaletteSize = 56;

class TPaletteRecord : public TBaseRecord {
 public:
  /// Refuses a count that does not match the data.
  TPaletteRecord(uint16_t id, std::vector<uint8_t> data);
  /// A palette holding the default colours.
  static std::unique_ptr<TPaletteRecord> CreateStandard();
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TPaletteRecord>(*this); }

  int Count() const { return GetWordAt(0); }
  /// Colour i; outside 0..Count-1 raises the index message with "Palette Color Index".
  uint32_t Color(int index) const;
  /// Sets colour i; outside 0..Count-1 raises "Too many entries".
  void SetColor(int index, uint32_t color);
  /// Default colour i (0..55), else the index message with "Palette index".
  static uint32_t DefaultColor(int index);
};

}  // namespace zav::xls
