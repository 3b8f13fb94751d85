#pragma once
// The current local date and time, through a replaceable function so tests fix the moment.

#include <functional>
#include <string>

#include "Value.h"

namespace zav::registry {

struct MomentLocal {
  db::Date data;
  int ora = 0;
  int minut = 0;
  int secunda = 0;
  int milisecunda = 0;

  /// "hh:mm:ss", the time as the change log writes it.
  std::string oraText() const;
  /// "yyyymmdd_hhnnss_zzz", the stamp in the names of upgrade copies.
  std::string marcaFisier() const;
};

using Ceas = std::function<MomentLocal()>;

/// The system's local clock.
MomentLocal momentulCurent();

}  // namespace zav::registry
