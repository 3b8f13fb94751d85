#!/usr/bin/python3
"""Prints what python-docx reads of each .docx given: per paragraph of the body (tables
included) a line "P<TAB>style<TAB>text", and per run with text "R<TAB>bold<TAB>italic<TAB>font<TAB>
text"; then "H<TAB>text" for the first header's paragraphs. Tabs and line ends inside texts are
written as \\t and \\n."""
import sys

import docx
import docx.table
import docx.text.paragraph


def clean(text):
    return text.replace("\t", "\\t").replace("\n", "\\n")


def paragraphs(document):
    for block in document.element.body.iterchildren():
        tag = block.tag.split("}")[1]
        if tag == "p":
            yield docx.text.paragraph.Paragraph(block, document)
        elif tag == "tbl":
            table = docx.table.Table(block, document)
            for row in table.rows:
                for cell in row.cells:
                    yield from cell.paragraphs


for path in sys.argv[1:]:
    document = docx.Document(path)
    print("F\t" + path)
    for paragraph in paragraphs(document):
        print("P\t%s\t%s" % (paragraph.style.name if paragraph.style is not None else "",
                             clean(paragraph.text)))
        for r in paragraph.runs:
            if r.text:
                print("R\t%d\t%d\t%s\t%s" % (bool(r.bold), bool(r.italic), r.font.name or "",
                                            clean(r.text)))
    for paragraph in document.sections[0].header.paragraphs:
        print("H\t" + clean(paragraph.text))
