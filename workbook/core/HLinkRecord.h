#pragma once
// HLINK: a hyperlink, kept as read, with the screen tip record that may follow it.

#include <memory>
#include <vector>

#include "BaseRecord.h"

namespace zav::xls {

class THLinkRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  THLinkRecord(const THLinkRecord& other)
      : TBaseRecord(other), screenTip_(TBaseRecord::CopyTo(other.screenTip_.get())) {}
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<THLinkRecord>(*this); }

  const TBaseRecord* ScreenTip() const { return screenTip_.get(); }
  void AttachScreenTip(std::unique_ptr<TBaseRecord> tip) { screenTip_ = std::move(tip); }

  /// The hyperlink, then its screen tip.
  void SaveToStream(TXlsStream& stream) const override {
    TBaseRecord::SaveToStream(stream);
    if (screenTip_) screenTip_->SaveToStream(stream);
  }
  int64_t TotalSize() const override { return TBaseRecord::TotalSize() + (screenTip_ ? screenTip_->TotalSize() : 0); }
  int64_t TotalSizeNoHeaders() const override {
    return TBaseRecord::TotalSizeNoHeaders() + (screenTip_ ? screenTip_->TotalSizeNoHeaders() : 0);
  }

 private:
  std::unique_ptr<TBaseRecord> screenTip_;
};

}  // namespace zav::xls
