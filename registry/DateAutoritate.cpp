#include "DateAutoritate.h"

#include "Judete.h"
#include "TextRegistru.h"

namespace zav::registry {

DateAutoritate CitesteDateAutoritate(const ServiciiProgram& servicii) {
  DateAutoritate date;
  date.judet = JudetDupaIndex(static_cast<long>(servicii.CitesteSetareNum("CONST", "JUDET") / 10000));
  date.localitate = Taie(servicii.CitesteSetare("CONST", "LOCALIT", ""));
  date.unitate = Taie(servicii.CitesteSetare("CONST", "UNITATE", ""));
  return date;
}

}  // namespace zav::registry
