#!/usr/bin/python3
"""Writes models with python-docx into the folder given, their keywords split over runs the way
word processors split them: spell-check marks, a bookmark, a language change, tracked insertions
and deletions, formatting that changes inside a keyword.

  python_model.docx       every kind of split, a table, a bold mark, a multi-line value
  python_no_keyword.docx  text without any keyword
"""
import os
import sys

import docx
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Pt


def element(tag, **attributes):
    node = OxmlElement(tag)
    for name, value in attributes.items():
        node.set(qn("w:" + name), value)
    return node


def run(paragraph, text, font=None, italic=False, lang=None):
    r = paragraph.add_run(text)
    if font:
        r.font.name = font
    r.italic = italic or None
    if lang:
        r._r.get_or_add_rPr().append(element("w:lang", val=lang))
    return r


def tracked(paragraph, text, kind):
    """A run inside a tracked insertion ("ins") or deletion ("del")."""
    wrapper = element("w:" + kind, id="7" if kind == "ins" else "8", author="Test",
                      date="2026-01-02T10:00:00Z")
    r = OxmlElement("w:r")
    t = OxmlElement("w:delText" if kind == "del" else "w:t")
    t.text = text
    r.append(t)
    wrapper.append(r)
    paragraph._p.append(wrapper)


def model(path):
    document = docx.Document()
    document.sections[0].header.paragraphs[0].text = "Antet neschimbat #ANTET#"
    document.add_heading("CERTIFICAT DE URBANISM", level=1)
    p = document.add_paragraph()
    run(p, "Nr. #NR")
    tracked(p, "AC", "ins")
    run(p, "T# din #DATA")
    tracked(p, "XX", "del")
    run(p, "ACT#")
    p = document.add_paragraph()
    run(p, "Solicitant: ")
    run(p, "#NU")
    p._p.append(element("w:proofErr", type="spellStart"))
    run(p, "ME", lang="en-US")
    p._p.append(element("w:bookmarkStart", id="0", name="_GoBack"))
    p._p.append(element("w:bookmarkEnd", id="0"))
    run(p, "SOL#")
    p._p.append(element("w:proofErr", type="spellEnd"))
    run(p, ", catre [PRIMAR] si [secretar].")
    table = document.add_table(rows=2, cols=2)
    table.style = "Table Grid"
    table.cell(0, 0).text = "Localitatea"
    table.cell(0, 1).text = "#LOCIMOB#"
    table.cell(1, 0).text = "Suprafata"
    cell = table.cell(1, 1).paragraphs[0]
    run(cell, "#S", font="Arial", italic=True)
    run(cell, "UPIMOB#", font="Courier New")
    run(cell, " mp")
    p = document.add_paragraph()
    run(p, "[#TE")
    run(p, "REN#] teren   [#CONSTR#] constructii")
    p = document.add_paragraph(style="List Bullet")
    run(p, "Observatii: #OBSERVATII#")
    document.add_paragraph("Sfarsit.")
    document.save(path)


def no_keyword(path):
    document = docx.Document()
    document.add_paragraph("Un model fara cuvinte-cheie; semnul # singur nu este unul.")
    document.save(path)


if __name__ == "__main__":
    out = sys.argv[1]
    model(os.path.join(out, "python_model.docx"))
    no_keyword(os.path.join(out, "python_no_keyword.docx"))
