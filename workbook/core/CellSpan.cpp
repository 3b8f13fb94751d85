/*
 * Moves a span's ends for rows inserted or deleted at a position and reports whether anything of
 * it is left.
 */
#include "CellSpan.h"

#include <algorithm>

namespace zav::xls {

bool MoveCellSpan(int& first, int& last, int position, int count, int maximum) {
  if (count >= 0) {
    if (first >= position) first = std::min(first + count, maximum);
    if (last >= position) last = std::min(last + count, maximum);
    return true;
  }
  // Deleting 3 rows at 5 removes 5..7, so the span 6..10 becomes 5..7.
  const int end = position - count;  // first row after the deleted ones
  if (first >= position && last < end) return false;
  if (first >= end) first += count;
  else if (first >= position) first = position;
  if (last >= end) last += count;
  else if (last >= position) last = position - 1;
  return first <= last;
}

}  // namespace zav::xls
