#pragma once
// The authority's locality and county as the administration window shows them now: the online
// account and the suggestions say which town hall they come from.

#include <QString>
#include <functional>

namespace zav::shell {

struct LocalitateAutoritate {
  QString Localitate;
  QString Judet;
};

/// Reads the locality and county when they are needed, so a change made in the administration
/// window is seen at once.
using SursaLocalitate = std::function<LocalitateAutoritate()>;

}  // namespace zav::shell
