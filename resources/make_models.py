#!/usr/bin/python3
"""Makes the document models the program carries: resources/models/Model<code>.docx from the text
sources resources/models/src/<code>.txt, and their Qt resource entries (registry/ModeleListare.qrc).
The output is deterministic, so running the script again changes no committed file.

Run from anywhere: /usr/bin/python3 resources/make_models.py

A text source holds one paragraph per line:
  # text        the form's title: centred, bold, large
  ## text       a subtitle: centred, bold
  = text        a heading: bold
  ^ text        centred
  > text        right-aligned
  | a | b |     a table row; consecutive rows make one table; a cell starting with "!" is bold,
                and "\\n" inside a cell begins a new line
  ---           an empty paragraph
  @antet        the authority's heading, with the act's number and date on the right
  @semnaturi    the signatures of the mayor and the general secretary
  @solicitant   the applicant's signature line
  other text    a justified paragraph
Inside a line, **text** is bold. Keywords (#KEY#, [PRIMAR], [Secretar]) are written as they are;
each model may hold only keywords that printing always sets for its act, which a test checks.
"""
import io
import os
import re
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "models", "src")
OUT = os.path.join(HERE, "models")
QRC = os.path.join(os.path.dirname(HERE), "registry", "ModeleListare.qrc")

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
STAMP = (2026, 1, 1, 0, 0, 0)
TEXT_WIDTH = 9638  # twips between the margins of an A4 page


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def runs(text, bold=False):
    """The runs of a line: **...** segments bold."""
    out = []
    for i, part in enumerate(re.split(r"\*\*", text)):
        if not part:
            continue
        props = "<w:rPr><w:b/><w:bCs/></w:rPr>" if bold or i % 2 == 1 else ""
        out.append('<w:r>%s<w:t xml:space="preserve">%s</w:t></w:r>' % (props, esc(part)))
    return "".join(out)


def para(text, style=None, align=None, bold=False, keep=False):
    props = ""
    if style:
        props += '<w:pStyle w:val="%s"/>' % style
    if keep:
        props += "<w:keepNext/>"
    if align:
        props += '<w:jc w:val="%s"/>' % align
    return "<w:p>%s%s</w:p>" % ("<w:pPr>%s</w:pPr>" % props if props else "", runs(text, bold))


def table(rows, borders=True, align=None):
    columns = max(len(r) for r in rows)
    width = TEXT_WIDTH // columns
    grid = "".join('<w:gridCol w:w="%d"/>' % width for _ in range(columns))
    style = '<w:tblStyle w:val="TabelCuLinii"/>' if borders else ""
    out = ['<w:tbl><w:tblPr>%s<w:tblW w:w="%d" w:type="dxa"/><w:tblLayout w:type="fixed"/>'
           '</w:tblPr><w:tblGrid>%s</w:tblGrid>' % (style, TEXT_WIDTH, grid)]
    for row in rows:
        out.append("<w:tr>")
        cells = row + [""] * (columns - len(row))
        for cell in cells:
            lines = cell.split("\\n")
            body = "".join(para(line.lstrip("!"), align=align, bold=line.startswith("!"))
                           for line in lines)
            out.append('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr>%s</w:tc>'
                       % (width, body))
        out.append("</w:tr>")
    out.append("</w:tbl>")
    return "".join(out)


def heading_block():
    left = ["ROMANIA", "JUDETUL #UAT_JUDET#", "!#UAT_DENUMIRE#",
            "C.I.F. #UAT_CIF#", "#UAT_ADRESA#", "Tel. #UAT_TELEFON#, e-mail #UAT_EMAIL#"]
    right = ["Nr. #NRACT# din #DATAACT#"]
    return table([["\\n".join(left), "\\n".join(right)]], borders=False)


def signatures():
    return (para("") + table([["!PRIMAR,\\n[PRIMAR]", "!SECRETAR GENERAL,\\n[Secretar]"]],
                             borders=False, align="center"))


def applicant():
    return para("") + table([["Data: #DATACERERE#", "Semnatura,\\n#NUMESOL#"]], borders=False,
                            align="center")


def body_of(lines):
    out, rows = [], []

    def flush():
        if rows:
            out.append(table(rows))
            out.append(para(""))
            rows.clear()

    for raw in lines:
        line = raw.rstrip("\n")
        if line.startswith("|"):
            rows.append([c.strip() for c in line.strip().strip("|").split("|")])
            continue
        flush()
        if not line.strip():
            continue
        if line.startswith("## "):
            out.append(para(line[3:], style="Subtitlu", align="center", bold=True))
        elif line.startswith("# "):
            out.append(para(line[2:], style="Titlu", align="center", bold=True))
        elif line.startswith("= "):
            out.append(para(line[2:], bold=True, keep=True))
        elif line.startswith("^ "):
            out.append(para(line[2:], align="center"))
        elif line.startswith("> "):
            out.append(para(line[2:], align="right"))
        elif line.strip() == "---":
            out.append(para(""))
        elif line.strip() == "@antet":
            out.append(heading_block())
            out.append(para(""))
        elif line.strip() == "@semnaturi":
            out.append(signatures())
        elif line.strip() == "@solicitant":
            out.append(applicant())
        else:
            out.append(para(line, align="both"))
    flush()
    return "".join(out)


def document_xml(code, lines):
    section = ('<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1134" w:right="1134" '
               'w:bottom="1134" w:left="1134" w:header="567" w:footer="567" w:gutter="0"/>'
               '</w:sectPr>')
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<w:document xmlns:w="%s" xmlns:r="%s"><w:body>%s%s%s</w:body></w:document>'
            % (W, R, para("Formular " + code, align="right"), body_of(lines), section))


STYLES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
          '<w:styles xmlns:w="%s">'
          '<w:docDefaults><w:rPrDefault><w:rPr>'
          '<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman"/>'
          '<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="ro-RO"/></w:rPr></w:rPrDefault>'
          '<w:pPrDefault><w:pPr><w:spacing w:after="40" w:line="259" w:lineRule="auto"/></w:pPr>'
          '</w:pPrDefault></w:docDefaults>'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>'
          '<w:qFormat/></w:style>'
          '<w:style w:type="paragraph" w:styleId="Titlu"><w:name w:val="Title"/>'
          '<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/>'
          '<w:pPr><w:spacing w:before="240" w:after="60"/><w:jc w:val="center"/></w:pPr>'
          '<w:rPr><w:b/><w:bCs/><w:sz w:val="30"/><w:szCs w:val="30"/></w:rPr></w:style>'
          '<w:style w:type="paragraph" w:styleId="Subtitlu"><w:name w:val="Subtitle"/>'
          '<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/>'
          '<w:pPr><w:spacing w:after="200"/><w:jc w:val="center"/></w:pPr>'
          '<w:rPr><w:b/><w:bCs/><w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr></w:style>'
          '<w:style w:type="table" w:default="1" w:styleId="TabelNormal">'
          '<w:name w:val="Normal Table"/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/>'
          '<w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/>'
          '<w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar>'
          '</w:tblPr></w:style>'
          '<w:style w:type="table" w:styleId="TabelCuLinii"><w:name w:val="Table Grid"/>'
          '<w:basedOn w:val="TabelNormal"/><w:tblPr><w:tblBorders>'
          '<w:top w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
          '<w:left w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
          '<w:bottom w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
          '<w:right w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
          '<w:insideH w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
          '<w:insideV w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
          '</w:tblBorders></w:tblPr></w:style>'
          '</w:styles>' % W)

SETTINGS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<w:settings xmlns:w="%s"><w:defaultTabStop w:val="709"/>'
            '<w:characterSpacingControl w:val="doNotCompress"/></w:settings>' % W)

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
    '<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>'
    '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
    '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
    '</Types>')

ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>'
    '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>'
    '</Relationships>')

DOCUMENT_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>'
    '</Relationships>')


def core(title):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
            'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            '<dc:title>%s</dc:title><dc:creator>ZAVOTA IV</dc:creator>'
            '<dcterms:created xsi:type="dcterms:W3CDTF">2026-01-01T00:00:00Z</dcterms:created>'
            '</cp:coreProperties>' % esc(title))


APP = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
       '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
       '<Application>ZAVOTA IV</Application></Properties>')


def docx(code, lines):
    title = next((l[2:].strip() for l in lines if l.startswith("# ")), code)
    parts = [("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", ROOT_RELS),
             ("word/document.xml", document_xml(code, lines)),
             ("word/_rels/document.xml.rels", DOCUMENT_RELS), ("word/styles.xml", STYLES),
             ("word/settings.xml", SETTINGS), ("docProps/core.xml", core(title)),
             ("docProps/app.xml", APP)]
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text.encode("utf-8"))
    return buffer.getvalue()


def main():
    codes = sorted(f[:-4] for f in os.listdir(SOURCES) if f.endswith(".txt"))
    for code in codes:
        with open(os.path.join(SOURCES, code + ".txt"), encoding="utf-8") as source:
            lines = source.read().splitlines()
        with open(os.path.join(OUT, "Model%s.docx" % code), "wb") as target:
            target.write(docx(code, lines))
    entries = "".join('  <file alias="res/%s/MODEL">../resources/models/Model%s.docx</file>\n'
                      % (code, code) for code in codes)
    with open(QRC, "w", encoding="utf-8") as qrc:
        qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/zav4">\n%s'
                  '</qresource>\n</RCC>\n' % entries)


if __name__ == "__main__":
    main()
