#!/usr/bin/python3
# Makes the report templates RaportAC.xls and RaportCU.xls: writes each as a flat OpenDocument
# spreadsheet from the column table below, then has LibreOffice (headless) convert it to .xls.
# The program writes the header cells (A1, C1, A2, C2, A5, A6) and copies the template row once
# per act; the row of column numbers above it and the signatures below it stay as they are.
#
#   /usr/bin/python3 resources/reports/make_report_templates.py   (from the project folder)
import os
import shutil
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))

# Per report: the title, the template row (1-based) and the columns: header, width in cm, the
# template cell's style. The investment value ("suma") is the text the clerk typed, aligned to the
# right and wrapped as the other texts are.
REPORTS = {
    "RaportAC": {
        "title": "SITUATIA AUTORIZATIILOR DE CONSTRUIRE / DESFIINTARE EMISE",
        "row": 11,
        "columns": [
            ("Nr. crt.", 1.2, "numar"),
            ("Emitent", 3.8, "text"),
            ("Numarul si data autorizatiei", 2.6, "centru"),
            ("Titularul autorizatiei", 3.6, "text"),
            ("Adresa titularului", 4.2, "text"),
            ("Scopul lucrarilor", 4.2, "text"),
            ("Amplasamentul lucrarilor", 4.0, "text"),
            ("Valoarea investitiei (lei)", 2.4, "suma"),
            ("Observatii", 2.2, "text"),
            ("Proiectant", 3.0, "text"),
        ],
    },
    "RaportCU": {
        "title": "SITUATIA CERTIFICATELOR DE URBANISM EMISE",
        "row": 10,
        "columns": [
            ("Nr. crt.", 1.2, "numar"),
            ("Emitent", 4.0, "text"),
            ("Numarul si data certificatului", 2.8, "centru"),
            ("Solicitantul", 4.0, "text"),
            ("Adresa solicitantului", 4.8, "text"),
            ("Scopul solicitarii", 5.0, "text"),
            ("Amplasamentul imobilului", 4.8, "text"),
            ("Observatii", 2.8, "text"),
        ],
    },
}

# Every cell is in one font, declared so that the file names it: the rows' heights are measured
# with it (shell/reports/InaltimeRand.cpp). DejaVu Sans is on every Debian machine that has
# LibreOffice; the data rows are 9 points, the workbook's default font too, so that an empty or
# one-line row is one line of the data's font high.
FONT = "DejaVu Sans"

STYLES = """
 <office:font-face-decls>
  <style:font-face style:name="{font}" svg:font-family="&apos;{font}&apos;" style:font-family-generic="swiss" style:font-pitch="variable"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Default" style:family="table-cell">
   <style:text-properties style:font-name="{font}" fo:font-size="9pt"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <number:number-style style:name="N0"><number:number number:decimal-places="0" number:min-integer-digits="1"/></number:number-style>
  {columns}
  <style:style style:name="ro" style:family="table-row"><style:table-row-properties style:use-optimal-row-height="true"/></style:style>
  <style:style style:name="eticheta" style:family="table-cell" style:parent-style-name="Default">
   <style:text-properties fo:font-weight="bold" fo:font-size="10pt"/>
  </style:style>
  <style:style style:name="titlu" style:family="table-cell" style:parent-style-name="Default">
   <style:table-cell-properties style:vertical-align="middle"/>
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-size="13pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="perioada" style:family="table-cell" style:parent-style-name="Default">
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-style="italic" fo:font-size="10pt"/>
  </style:style>
  <style:style style:name="cap" style:family="table-cell" style:parent-style-name="Default">
   <style:table-cell-properties fo:border="0.06pt solid #000000" fo:background-color="#dde4ee" fo:wrap-option="wrap" style:vertical-align="middle"/>
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-weight="bold" fo:font-size="9pt"/>
  </style:style>
  <style:style style:name="indice" style:family="table-cell" style:parent-style-name="Default">
   <style:table-cell-properties fo:border="0.06pt solid #000000"/>
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-size="8pt" fo:font-style="italic"/>
  </style:style>
  <style:style style:name="text" style:family="table-cell" style:parent-style-name="Default">
   <style:table-cell-properties fo:border="0.06pt solid #000000" fo:wrap-option="wrap" style:vertical-align="top"/>
   <style:text-properties fo:font-size="9pt"/>
  </style:style>
  <style:style style:name="centru" style:family="table-cell" style:parent-style-name="text">
   <style:table-cell-properties fo:border="0.06pt solid #000000" fo:wrap-option="wrap" style:vertical-align="top"/>
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-size="9pt"/>
  </style:style>
  <style:style style:name="numar" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N0">
   <style:table-cell-properties fo:border="0.06pt solid #000000" style:vertical-align="top"/>
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-size="9pt"/>
  </style:style>
  <style:style style:name="suma" style:family="table-cell" style:parent-style-name="Default">
   <style:table-cell-properties fo:border="0.06pt solid #000000" fo:wrap-option="wrap" style:vertical-align="top"/>
   <style:paragraph-properties fo:text-align="end"/>
   <style:text-properties fo:font-size="9pt"/>
  </style:style>
  <style:page-layout style:name="pagina">
   <style:page-layout-properties fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape"
     fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm" style:scale-to-X="1" style:scale-to-Y="0"/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Default" style:page-layout-name="pagina"/>
 </office:master-styles>
"""

DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
{styles}
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Raport">
{columns}
{rows}
   </table:table>
  </office:spreadsheet>
 </office:body>
</office:document>
"""


def cell(text="", style=None, span=1, rowspan=1, number=None):
    attributes = ""
    if style:
        attributes += ' table:style-name="%s"' % style
    if span > 1:
        attributes += ' table:number-columns-spanned="%d"' % span
    if rowspan > 1:
        attributes += ' table:number-rows-spanned="%d"' % rowspan
    if number is not None:
        return '<table:table-cell%s office:value-type="float" office:value="%s"><text:p>%s</text:p></table:table-cell>' % (
            attributes, number, number)
    if text:
        return '<table:table-cell%s office:value-type="string"><text:p>%s</text:p></table:table-cell>' % (
            attributes, escape(text))
    return "<table:table-cell%s/>" % attributes


def covered(count):
    return "<table:covered-table-cell/>" * count


def row(cells, height=None):
    style = ' table:style-name="%s"' % height if height else ' table:style-name="ro"'
    return "<table:table-row%s>%s</table:table-row>" % (style, "".join(cells))


def rows_of(report):
    columns = report["columns"]
    n = len(columns)
    template = report["row"]
    header_rows = template - 9  # the header fills the rows from 8 up to the column numbers
    out = []
    out.append(row([cell("PRIMARIA", "eticheta"), cell(), cell("", "eticheta")]))
    out.append(row([cell("JUDETUL", "eticheta"), cell(), cell("", "eticheta")]))
    out.append(row([cell()]))
    out.append(row([cell()]))
    out.append(row([cell(report["title"], "titlu", span=n), covered(n - 1)], "titlu_rand"))
    out.append(row([cell("in perioada", "perioada", span=n), covered(n - 1)]))
    out.append(row([cell()]))
    for r in range(header_rows):
        if r == 0:
            out.append(row([cell(title, "cap", rowspan=header_rows) for title, _, _ in columns], "cap_rand"))
        else:
            out.append(row([covered(1) for _ in columns], "cap_rand"))
    out.append(row([cell(str(i + 1), "indice") for i in range(n)]))
    # The template row has no height of its own: each copy grows with its wrapped texts (a long
    # purpose or address), on screen and on paper.
    out.append(row([cell("", style) for _, _, style in columns], "rand_act"))
    out.append(row([cell()]))
    signature = [cell(), cell("Intocmit,", "eticheta")] + [cell() for _ in range(n - 5)] + [cell("Arhitect sef,", "eticheta")]
    out.append(row(signature))
    return out


def fods(report):
    widths = ["co%d" % i for i in range(len(report["columns"]))]
    column_styles = "".join(
        '<style:style style:name="%s" style:family="table-column"><style:table-column-properties style:column-width="%.2fcm"/></style:style>'
        % (name, width) for name, (_, width, _) in zip(widths, report["columns"]))
    header_height = 1.2 / (report["row"] - 9)  # the header's rows together are 1.2 cm high
    column_styles += ('<style:style style:name="titlu_rand" style:family="table-row"><style:table-row-properties style:row-height="0.8cm"/></style:style>'
                      '<style:style style:name="cap_rand" style:family="table-row"><style:table-row-properties style:row-height="%.2fcm"/></style:style>'
                      '<style:style style:name="rand_act" style:family="table-row"><style:table-row-properties style:use-optimal-row-height="true"/></style:style>'
                      % header_height)
    columns = "\n".join('<table:table-column table:style-name="%s" table:default-cell-style-name="Default"/>' % name
                        for name in widths)
    return DOCUMENT.format(styles=STYLES.replace("{columns}", column_styles).replace("{font}", FONT), columns=columns,
                           rows="\n".join(rows_of(report)))


def main():
    work = tempfile.mkdtemp(prefix="zav4-sabloane-")
    try:
        sources = []
        for name, report in REPORTS.items():
            path = os.path.join(work, name + ".fods")
            with open(path, "w", encoding="utf-8") as out:
                out.write(fods(report))
            sources.append(path)
        profile = os.path.join(work, "profil")
        subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                        "--convert-to", "xls:MS Excel 97", "--outdir", work] + sources, check=True,
                       stdout=subprocess.DEVNULL)
        for name in REPORTS:
            shutil.copyfile(os.path.join(work, name + ".xls"), os.path.join(HERE, name + ".xls"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
