#pragma once
// The height a report row needs for its texts: the template's cells wrap their texts, and a row
// must be tall enough for the longest of them, on screen and on paper, whatever program opens it
// (the spreadsheet programs keep the height a file gives a row).

#include <vector>

#include "RaportActe.h"

namespace zav::shell {

/// The height, in twips, that shows every line of the row's texts in columns of the given
/// widths (1/256 of a character, from column 1); at least `inaltimeMinima`. The lines are
/// counted generously, so that a text is never cut: a row may come out a little taller.
int InaltimeRand(const RandRaport& valori, const std::vector<int>& latimiColoane, int inaltimeMinima);

}  // namespace zav::shell
