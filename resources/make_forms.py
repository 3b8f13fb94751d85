#!/usr/bin/python3
"""Makes the 36 blank legal forms the program carries (resources/shell/forms/<code>.docx) from the
Romanian text sources in resources/formulare/<code>.txt and the shared blocks in
resources/formulare/_blocuri.txt. The output is deterministic: running the script again changes no
committed file. Needs Debian's python3-docx.

Run from anywhere: /usr/bin/python3 resources/make_forms.py

A source is one instruction per line:
  titlu: T            the form's official title (as the main window lists it)
  @bloc               the lines of [bloc] from _blocuri.txt
  # Sectiune          a section heading
  camp: Eticheta      a field: a row of a two-column table, the label and an empty box to fill
  bifa: Optiune       a check box with its option
  linii: N            N empty lines to write on
  text: Paragraf      a paragraph of text
  stanga: / dreapta:  a short line at the left (bold) / at the right
  semnaturi: A | B    signature places side by side, each with its line
Empty lines are ignored; in _blocuri.txt the lines before the first [bloc] are comments.
"""
import io
import os
import re
import zipfile

import docx
from docx.enum.table import WD_ROW_HEIGHT_RULE, WD_TABLE_ALIGNMENT
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Cm, Pt

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "formulare")
OUT = os.path.join(HERE, "shell", "forms")
FIXED_TIME = (2026, 1, 1, 0, 0, 0)


def read_blocks():
    blocks, name = {}, None
    with open(os.path.join(SOURCES, "_blocuri.txt"), encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            header = re.match(r"^\[(.+)\]$", line)
            if header:
                name = header.group(1)
                blocks[name] = []
            elif name and line.strip():  # lines before the first [bloc] are comments
                blocks[name].append(line)
    return blocks


def expand(lines, blocks):
    for line in lines:
        if line.startswith("@"):
            yield from expand(blocks[line[1:].strip()], blocks)
        elif line.strip():
            yield line


def cell_border(cell, show):
    """Draws (or removes) the box of a table cell."""
    properties = cell._tc.get_or_add_tcPr()
    borders = OxmlElement("w:tcBorders")
    for edge in ("top", "left", "bottom", "right"):
        element = OxmlElement("w:" + edge)
        element.set(qn("w:val"), "single" if show else "nil")
        element.set(qn("w:sz"), "4")
        element.set(qn("w:color"), "808080")
        borders.append(element)
    properties.append(borders)


def paragraph(document, text, bold=False, size=11, align=None, space_after=4):
    p = document.add_paragraph()
    run = p.add_run(text)
    run.bold = bold
    run.font.size = Pt(size)
    if align is not None:
        p.alignment = align
    p.paragraph_format.space_after = Pt(space_after)
    return p


class FormWriter:
    def __init__(self, code, title):
        self.document = docx.Document()
        section = self.document.sections[0]
        section.page_width, section.page_height = Cm(21), Cm(29.7)
        section.left_margin = section.right_margin = Cm(2)
        section.top_margin = section.bottom_margin = Cm(1.4)
        style = self.document.styles["Normal"]
        style.font.name = "DejaVu Sans"
        style.font.size = Pt(11)
        style.paragraph_format.space_after = Pt(0)
        style.paragraph_format.line_spacing = 1.0
        self.code, self.title = code, title
        self.fields = None
        self.title_written = False
        paragraph(self.document, "Formular " + code, size=9, align=WD_ALIGN_PARAGRAPH.RIGHT)

    def write_title(self):
        if not self.title_written:
            paragraph(self.document, self.title.upper(), bold=True, size=14,
                      align=WD_ALIGN_PARAGRAPH.CENTER, space_after=10)
            self.title_written = True

    def end_fields(self):
        self.fields = None

    def field(self, label):
        self.write_title()
        if self.fields is None:
            self.fields = self.document.add_table(rows=0, cols=2)
            self.fields.alignment = WD_TABLE_ALIGNMENT.CENTER
        added = self.fields.add_row()
        added.height = Cm(0.62)  # room to write by hand
        added.height_rule = WD_ROW_HEIGHT_RULE.AT_LEAST
        row = added.cells
        row[0].width, row[1].width = Cm(6.5), Cm(10.5)
        row[0].paragraphs[0].add_run(label).font.size = Pt(10)
        row[1].paragraphs[0].add_run(" ")
        cell_border(row[0], False)
        cell_border(row[1], True)

    def line(self, kind, value):
        if kind != "camp":
            self.end_fields()
        if kind == "stanga":
            paragraph(self.document, value, bold=True, space_after=0)
        elif kind == "dreapta":
            paragraph(self.document, value, align=WD_ALIGN_PARAGRAPH.RIGHT)
        elif kind == "text":
            self.write_title()
            paragraph(self.document, value, align=WD_ALIGN_PARAGRAPH.JUSTIFY, space_after=6)
        elif kind == "sectiune":
            self.write_title()
            paragraph(self.document, value, bold=True, size=11, space_after=2).paragraph_format.space_before = Pt(8)
        elif kind == "camp":
            self.field(value)
        elif kind == "bifa":
            self.write_title()
            paragraph(self.document, "\u2610  " + value, space_after=1)
        elif kind == "linii":
            self.write_title()
            for _ in range(int(value)):
                paragraph(self.document, "_" * 84, size=11, space_after=2)
        elif kind == "semnaturi":
            self.write_title()
            names = [n.strip() for n in value.split("|")]
            paragraph(self.document, "", space_after=4)
            table = self.document.add_table(rows=2, cols=len(names))
            table.alignment = WD_TABLE_ALIGNMENT.CENTER
            for i, name in enumerate(names):
                top, bottom = table.rows[0].cells[i], table.rows[1].cells[i]
                top.paragraphs[0].add_run(name).bold = True
                top.paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.CENTER
                bottom.paragraphs[0].add_run("\n_______________________")
                bottom.paragraphs[0].alignment = WD_ALIGN_PARAGRAPH.CENTER
        else:
            raise ValueError("%s: instructiune necunoscuta %r" % (self.code, kind))

    def finish(self):
        self.write_title()
        self.document.core_properties.title = self.code + " - " + self.title
        self.document.core_properties.author = "ZAVOTA IV"
        buffer = io.BytesIO()
        self.document.save(buffer)
        return deterministic(buffer.getvalue())


def deterministic(data):
    """The same bytes on every run: fixed entry times and fixed document dates."""
    source = zipfile.ZipFile(io.BytesIO(data))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            body = source.read(item.filename)
            if item.filename == "docProps/core.xml":
                body = re.sub(rb"<dcterms:(created|modified)([^>]*)>[^<]*<",
                              rb"<dcterms:\1\2>2026-01-01T00:00:00Z<", body)
                body = re.sub(rb"<cp:lastModifiedBy>[^<]*<", rb"<cp:lastModifiedBy>ZAVOTA IV<", body)
            info = zipfile.ZipInfo(item.filename, date_time=FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, body)
    return out.getvalue()


def parse(code, blocks):
    with open(os.path.join(SOURCES, code + ".txt"), encoding="utf-8") as source:
        lines = [l.rstrip("\n") for l in source]
    title = lines[0].split(":", 1)[1].strip()
    assert lines[0].startswith("titlu:"), code
    writer = FormWriter(code, title)
    for line in expand(lines[1:], blocks):
        if line.startswith("# "):
            writer.line("sectiune", line[2:].strip())
        else:
            kind, value = line.split(":", 1)
            writer.line(kind.strip(), value.strip())
    return writer.finish()


def main():
    blocks = read_blocks()
    os.makedirs(OUT, exist_ok=True)
    codes = sorted(f[:-4] for f in os.listdir(SOURCES) if f.endswith(".txt") and not f.startswith("_"))
    for code in codes:
        with open(os.path.join(OUT, code + ".docx"), "wb") as target:
            target.write(parse(code, blocks))
    print("%d formulare" % len(codes))


if __name__ == "__main__":
    main()
