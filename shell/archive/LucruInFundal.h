#pragma once
// Long work (packing, unpacking, restoring, the weekly pack) runs on a worker thread while the
// GUI thread keeps the windows painted and moves the progress bar. The user's input waits until
// the work is over, so nothing else starts meanwhile.

#include <functional>

#include "ArhivaZa4.h"

namespace zav::shell {

/// Runs `lucru` on a worker thread; what it reports through the ProgresArhiva it is given reaches
/// `progres` on the GUI thread, at most every few tens of milliseconds. Returns when the work is
/// over; a failure of the work is thrown again here. Without a running application the work runs
/// on the calling thread.
void RuleazaInFundal(const std::function<void(const ProgresArhiva&)>& lucru,
                     const ProgresArhiva& progres);

}  // namespace zav::shell
