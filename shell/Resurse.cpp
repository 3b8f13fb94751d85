#include "Resurse.h"

#include <QtGlobal>

// Qt's resource initialiser must be called outside any namespace.
static void incarcaResurseQt() { Q_INIT_RESOURCE(zav4); }

namespace zav::shell {

void IncarcaResurse() { incarcaResurseQt(); }

}  // namespace zav::shell
