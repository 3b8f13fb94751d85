#!/usr/bin/python3
"""Makes the user manual the program carries (resources/shell/Manual.pdf) from the Romanian text
sources in resources/manual/*.txt, one file per window, taken in the order of their names, and the
screenshots in resources/manual/capturi/, made by the program resources/capturi/CapturiManual.cpp.
Needs Debian's python3-docx and LibreOffice (soffice), which turns the document into PDF.

  cmake --build build --target capturi_manual
  QT_QPA_PLATFORM=offscreen ./build/capturi/capturi_manual resources/manual/capturi
  /usr/bin/python3 resources/make_manual.py

A source file holds:
  # Titlu              a section heading (the first line of the file, and any later section)
  [captura: nume.png]  the screenshot nume.png, centred, at most 16 cm wide
  any other text       a paragraph (paragraphs are separated by an empty line)
"""
import os
import re
import shutil
import subprocess
import tempfile

import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.shared import Cm, Pt

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "manual")
PICTURES = os.path.join(SOURCES, "capturi")
TARGET = os.path.join(HERE, "shell", "Manual.pdf")
MAX_WIDTH_CM = 16.0
PIXELS_PER_CM = 96 / 2.54  # screenshots are shown at their screen size when they fit


def picture_width(path):
    with open(path, "rb") as f:
        header = f.read(24)
    width = int.from_bytes(header[16:20], "big")
    return Cm(min(MAX_WIDTH_CM, width / PIXELS_PER_CM))


def build_document():
    document = docx.Document()
    section = document.sections[0]
    section.page_width, section.page_height = Cm(21), Cm(29.7)
    section.left_margin = section.right_margin = Cm(2.5)
    style = document.styles["Normal"]
    style.font.name = "DejaVu Sans"
    style.font.size = Pt(10.5)
    title = document.add_paragraph()
    title.alignment = WD_ALIGN_PARAGRAPH.CENTER
    run = title.add_run("ZAVOTA IV\nManual de utilizare")
    run.bold = True
    run.font.size = Pt(22)
    for name in sorted(f for f in os.listdir(SOURCES) if f.endswith(".txt")):
        with open(os.path.join(SOURCES, name), encoding="utf-8") as source:
            blocks = [b.strip() for b in re.split(r"\n\s*\n", source.read()) if b.strip()]
        for block in blocks:
            picture = re.match(r"^\[captura:\s*(.+?)\s*\]$", block)
            if block.startswith("# "):
                heading = document.add_heading(block[2:].strip(), level=1)
                heading.paragraph_format.space_before = Pt(14)
            elif picture:
                path = os.path.join(PICTURES, picture.group(1))
                if not os.path.exists(path):
                    raise SystemExit("%s: lipseste captura %s" % (name, picture.group(1)))
                document.add_picture(path, width=picture_width(path))
                document.paragraphs[-1].alignment = WD_ALIGN_PARAGRAPH.CENTER
            else:
                paragraph = document.add_paragraph(" ".join(block.split()))
                paragraph.alignment = WD_ALIGN_PARAGRAPH.JUSTIFY
    document.core_properties.title = "ZAVOTA IV - Manual de utilizare"
    document.core_properties.author = "ZAVOTA IV"
    return document


def main():
    work = tempfile.mkdtemp(prefix="zav4-manual-")
    try:
        source = os.path.join(work, "Manual.docx")
        build_document().save(source)
        subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(work, "lo"),
                        "--headless", "--convert-to", "pdf", "--outdir", work, source],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copyfile(os.path.join(work, "Manual.pdf"), TARGET)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(TARGET)


if __name__ == "__main__":
    main()
