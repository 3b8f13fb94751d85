#!/usr/bin/python3
# Compares what python3-xlrd (formatting_info on) reads of pairs of workbooks: sheets, cells with
# their values and formats, merged cells, notes, hyperlinks, page breaks, column widths, row
# heights, names, and the drawing objects (by kind) and embedded charts of each sheet.
# usage: xls_compare.py ORIGINAL COPY [ORIGINAL COPY ...]
# Prints one line per pair: "<copy>: same", or "<copy>: differs: ..." with the first differences;
# anything xlrd warns about while reading a copy is printed as "<copy>: warning: ...".
import io
import struct
import sys

import olefile
import xlrd


def drawing_objects(path):
    # OBJ records by object type, and embedded chart substreams, sheet by sheet.
    data = olefile.OleFileIO(path).openstream("Workbook").read()
    sheets, position, depth = [], 0, 0
    while position + 4 <= len(data):
        record, size = struct.unpack_from("<HH", data, position)
        body = data[position + 4:position + 4 + size]
        if record == 0x0809:
            depth += 1
            kind = struct.unpack_from("<H", body, 2)[0]
            if depth == 1 and kind == 0x10:
                sheets.append({})
            elif depth == 2 and sheets:
                sheets[-1]["chart"] = sheets[-1].get("chart", 0) + 1
        elif record == 0x000A:
            depth = max(depth - 1, 0)
        elif record == 0x005D and sheets and size >= 6 and struct.unpack_from("<H", body, 0)[0] == 0x15:
            kind = "obj%d" % struct.unpack_from("<H", body, 4)[0]
            sheets[-1][kind] = sheets[-1].get(kind, 0) + 1
        position += 4 + size
    return [sorted(s.items()) for s in sheets]


def dump(path):
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
    out = []
    for sheet in book.sheets():
        out.append(("sheet", sheet.name, sheet.visibility, sheet.nrows, sheet.ncols))
        for r in range(sheet.nrows):
            info = sheet.rowinfo_map.get(r)
            if info is not None:
                out.append(("row", r, info.height, info.hidden, info.outline_level))
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                value = cell.value if cell.ctype != xlrd.XL_CELL_NUMBER else repr(cell.value)
                out.append((r, c, cell.ctype, value, book.format_map[xf.format_key].format_str, font.name,
                            font.height, font.bold, font.italic, font.underline_type, font.colour_index,
                            xf.alignment.hor_align, xf.alignment.vert_align, xf.alignment.text_wrapped,
                            xf.border.bottom_line_style, xf.background.pattern_colour_index))
        out.append(("merged", sorted(sheet.merged_cells)))
        out.append(("notes", sorted((k, v.text, v.author) for k, v in sheet.cell_note_map.items())))
        out.append(("links", sorted((h.frowx, h.lrowx, h.fcolx, h.lcolx, h.type, h.url_or_path, h.desc, h.textmark)
                                    for h in sheet.hyperlink_list)))
        out.append(("breaks", sheet.horizontal_page_breaks, sheet.vertical_page_breaks))
        out.append(("columns", sorted((k, v.width, v.hidden) for k, v in sheet.colinfo_map.items() if k < 256)))
    out.append(("names", sorted((n.name, n.scope, n.hidden) for n in book.name_obj_list)))
    out.append(("drawings", drawing_objects(path)))
    return out, log.getvalue()


def main(paths):
    for original, copy in zip(paths[::2], paths[1::2]):
        expected, _ = dump(original)
        actual, warnings = dump(copy)
        for line in warnings.splitlines():
            if line.strip():
                print("%s: warning: %s" % (copy, line))
        differences = [(a, b) for a, b in zip(expected, actual) if a != b]
        if len(expected) != len(actual):
            differences.append(("%d items" % len(expected), "%d items" % len(actual)))
        if differences:
            print("%s: differs: %s" % (copy, "; ".join("%r != %r" % d for d in differences[:3])))
        else:
            print("%s: same" % copy)


if __name__ == "__main__":
    main(sys.argv[1:])
