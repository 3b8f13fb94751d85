#pragma once
// How a span of rows (or columns) of a merged range, a hyperlink or a conditional format follows
// rows inserted or deleted at a position.

namespace zav::xls {

/// Moves first..last for count rows inserted (count > 0) or deleted (count < 0) at position:
/// inserted rows push what lies at or after them down, held at maximum; deleted rows cut the
/// span, later rows move up. False when nothing of the span is left.
bool MoveCellSpan(int& first, int& last, int position, int count, int maximum);

}  // namespace zav::xls
