#!/usr/bin/python3
# Writes the flat sources of the workbooks the round-trip tests have other programs make:
# lo-features.fods (LibreOffice), gnumeric-features.gnumeric (gnumeric's ssconvert). Run once;
# the sources are committed, the workbooks are made from them at test time. xlwt_features.py
# writes its workbook itself.
import base64
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Texts that fill the shared string table past one record: Romanian with comma-below letters
# (16-bit characters) and Asian text.
ROMANIAN = ["Certificat de urbanism nr. {} pentru imobilul din strada Ștefan cel Mare",
            "Autorizație de construire {} — lucrări de desființare și reabilitare",
            "Dosarul {}: înștiințare către primărie, județul Iași, țara România"]
ASIAN = ["建設許可証 第{}号", "都市計画証明書 {} 番", "건축 허가 {} 호"]


def texts(count):
    for i in range(count):
        yield (ROMANIAN if i % 2 == 0 else ASIAN)[i % 3].format(i)


def png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    width, height = 16, 12
    rows = b"".join(b"\x00" + b"".join(bytes([(x * 15) & 255, (y * 20) & 255, 200]) for x in range(width))
                    for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:xlink="http://www.w3.org/1999/xlink" '
      'xmlns:dc="http://purl.org/dc/elements/1.1/" '
      'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0" '
      'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
      'xmlns:oooc="http://openoffice.org/2004/calc" '
      'xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" '
      'xmlns:loext="urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0"')

FODS_STYLES = """
 <office:automatic-styles>
  <number:number-style style:name="N2"><number:number number:decimal-places="2" number:min-integer-digits="1"/></number:number-style>
  <number:percentage-style style:name="N10"><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
  <number:date-style style:name="N37"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
  <number:number-style style:name="N60"><number:number number:decimal-places="3" number:min-integer-digits="1" number:grouping="true"/><number:text> lei</number:text></number:number-style>
  <style:style style:name="co1" style:family="table-column"><style:table-column-properties fo:break-before="auto" style:column-width="1.6in"/></style:style>
  <style:style style:name="co2" style:family="table-column"><style:table-column-properties fo:break-before="page" style:column-width="0.9in"/></style:style>
  <style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.178in" fo:break-before="auto" style:use-optimal-row-height="true"/></style:style>
  <style:style style:name="ro2" style:family="table-row"><style:table-row-properties style:row-height="0.4in" fo:break-before="page" style:use-optimal-row-height="false"/></style:style>
  <style:style style:name="ta1" style:family="table" style:master-page-name="Default"><style:table-properties table:display="true" style:writing-mode="lr-tb"/></style:style>
  <style:style style:name="ta2" style:family="table" style:master-page-name="Default"><style:table-properties table:display="false" style:writing-mode="lr-tb"/></style:style>
  <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:color="#c9211e" fo:font-size="14pt" fo:font-weight="bold" style:font-name="Liberation Serif"/></style:style>
  <style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N2"/>
  <style:style style:name="ce3" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N37"/>
  <style:style style:name="ce4" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N10"/>
  <style:style style:name="ce5" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N60"><style:table-cell-properties fo:background-color="#ffff00" fo:border="0.74pt solid #000000"/><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="ce6" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="wrap" style:vertical-align="middle"/><style:paragraph-properties fo:text-align="center"/><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="gr1" style:family="graphic"><style:graphic-properties draw:stroke="none" draw:fill="none"/></style:style>
 </office:automatic-styles>
"""


def cell(value, style=None, span=None, extra=""):
    attrs = (' table:style-name="%s"' % style if style else "") + (span or "")
    if isinstance(value, bool):
        return '<table:table-cell%s office:value-type="boolean" office:boolean-value="%s"%s><text:p>%s</text:p></table:table-cell>' % (
            attrs, "true" if value else "false", extra, "TRUE" if value else "FALSE")
    if isinstance(value, (int, float)):
        return '<table:table-cell%s office:value-type="float" office:value="%r"%s><text:p>%r</text:p></table:table-cell>' % (attrs, value, extra, value)
    return '<table:table-cell%s office:value-type="string"%s><text:p>%s</text:p></table:table-cell>' % (attrs, extra, esc(value))


def formula(text, kind="float", value="0", style=None, extra=""):
    attrs = ' table:style-name="%s"' % style if style else ""
    value_attr = 'office:value="%s"' % value if kind == "float" else ('office:string-value="%s"' % esc(value) if kind == "string" else 'office:boolean-value="%s"' % value)
    return '<table:table-cell%s table:formula="%s" office:value-type="%s" %s%s><text:p>%s</text:p></table:table-cell>' % (
        attrs, esc(text), kind, value_attr, extra, esc(value))


def row(cells, style="ro1"):
    return '<table:table-row table:style-name="%s">%s</table:table-row>\n' % (style, "".join(cells))


def chart(range_address):
    return ("""<draw:frame draw:z-index="1" draw:style-name="gr1" svg:width="3in" svg:height="2in" svg:x="0.2in" svg:y="0.1in">
<draw:object draw:notify-on-update-of-ranges="%(r)s"><office:document office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.chart">
<office:body><office:chart><chart:chart svg:width="3in" svg:height="2in" chart:class="chart:bar">
<chart:plot-area table:cell-range-address="%(r)s" chart:data-source-has-labels="none">
<chart:axis chart:dimension="x" chart:name="primary-x"/><chart:axis chart:dimension="y" chart:name="primary-y"/>
<chart:series chart:values-cell-range-address="%(r)s" chart:class="chart:bar"><chart:data-point chart:repeated="4"/></chart:series>
</chart:plot-area></chart:chart></office:chart></office:body></office:document></draw:object></draw:frame>""" % {"r": range_address})


def lo_features():
    picture = base64.b64encode(png()).decode()
    main = []
    main.append(row([cell("Titlu raport", "ce1", ' table:number-columns-spanned="3"'), '<table:covered-table-cell table:number-columns-repeated="2"/>',
                     cell("Notă", extra=""), cell(True), cell(False)]))
    main[-1] = main[-1].replace('<text:p>Notă</text:p>', '<office:annotation><dc:creator>Urbanism</dc:creator><text:p>Observație: verificați dosarul</text:p></office:annotation><text:p>Notă</text:p>')
    main.append(row([cell(1.5, "ce2"), cell(45366, "ce3"), cell(0.256, "ce4"), cell(123456.789, "ce5"), cell("Centrat și încadrat", "ce6")]))
    main.append(row([cell(2), cell(3), cell(-7.25), cell(123456789), cell(0.07)]))
    main.append(row([formula("of:=SUM([.A3:.E3])", value="123456795.82"), formula("of:=IF([.A3]>1;\"mare\";\"mic\")", "string", "mare"),
                     formula("of:=IFERROR(1/0;-1)", value="-1"), formula("of:=EOMONTH([.B2];1)", value="45412", style="ce3"),
                     formula("of:=NETWORKDAYS([.B2];[.B2]+30)", value="23"), formula("of:=CONCATENATE(\"Nr. \";[.A3];\" din \";TEXT([.B2];\"dd.mm.yyyy\"))", "string", "Nr. 2 din 15.03.2024"),
                     formula("of:=['O''Brien'.A1]*2", value="84"), formula("of:=SUM(['Foaie cu spatii'.A1:.B2])", value="10"),
                     formula("of:=VLOOKUP(3;[.A3:.C3];2;0)", value="3"), formula("of:=[.A3]=2", "boolean", "true"),
                     formula("of:=Rata*[.A3]", value="0.38"), formula("of:=#N/A", value="0")]))
    main.append(row([formula("of:=SUM([.A3:.B3]*[.C3:.D3])", value="370357.5", extra=' table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="1"'),
                     formula("of:=ROUND(PI()*2;3)", value="6.283"), formula("of:=MAX([.A3:.E3];10)", value="123456789"),
                     formula("of:=AND([.A3]>0;OR([.B3]<0;NOT([.C3]>0)))", "boolean", "true"),
                     formula("of:=COUNTIF([.A3:.E3];\">1\")", value="3")]))
    links = row(['<table:table-cell office:value-type="string"><text:p><text:a xlink:href="https://primaria.example.ro/urbanism" xlink:type="simple">Site primărie</text:a></text:p></table:table-cell>',
                 '<table:table-cell office:value-type="string" table:content-validation-name="val1"><text:p>validat</text:p></table:table-cell>',
                 cell(5, extra=' table:content-validation-name="val1"')])
    main.append(links)
    main.append(row([cell("după salt de pagină"), cell(7)], "ro2"))
    main.append(row([cell("Imagine"), '<table:table-cell>%s</table:table-cell>' % (
        '<draw:frame draw:z-index="0" draw:style-name="gr1" svg:width="0.8in" svg:height="0.6in" svg:x="0.1in" svg:y="0in">'
        '<draw:image><office:binary-data>%s</office:binary-data></draw:image></draw:frame>' % picture)]))
    for i, text in enumerate(texts(600)):
        main.append(row([cell(text), cell(i), cell(i * 1.25, "ce2")]))
    columns = '<table:table-column table:style-name="co1"/><table:table-column table:style-name="co2" table:number-columns-repeated="4"/>'
    sheets = [
        ('Date', "ta1", columns + "".join(main)),
        ("O'Brien", "ta1", '<table:shapes>%s</table:shapes>' % chart("&apos;O&apos;&apos;Brien&apos;.A1:&apos;O&apos;&apos;Brien&apos;.A4") +
         row([cell(42)]) + row([cell(7)]) + row([cell(12)]) + row([cell(3)])),
        ("Foaie cu spatii", "ta1", row([cell(1), cell(2)]) + row([cell(3), cell(4)])),
        ("Ascuns", "ta2", row([cell("foaie ascunsă")])),
    ]
    body = "".join('<table:table table:name="%s" table:style-name="%s">%s</table:table>\n' % (esc(n), s, c) for n, s, c in sheets)
    validations = ('<table:content-validations><table:content-validation table:name="val1" '
                   'table:condition="of:cell-content-is-whole-number() and cell-content-is-between(1;10)" '
                   'table:allow-empty-cell="true" table:base-cell-address="Date.B6"/></table:content-validations>')
    names = ('<table:named-expressions><table:named-range table:name="Rata" table:base-cell-address="$Date.$A$1" '
             'table:cell-range-address="$Date.$C$2"/><table:named-range table:name="Zona" table:base-cell-address="$Date.$A$1" '
             'table:cell-range-address="$Date.$A$3:.$E$3"/></table:named-expressions>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s office:version="1.3" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n%s<office:body><office:spreadsheet>'
            '%s\n%s%s</office:spreadsheet></office:body></office:document>\n' % (NS, FODS_STYLES, validations, body, names))


def gnumeric_style(region, style="", font="", extra=""):
    return ('<gnm:StyleRegion startCol="%d" startRow="%d" endCol="%d" endRow="%d"><gnm:Style %s>'
            '<gnm:Font Unit="10" Bold="0" Italic="0" Underline="0" StrikeThrough="0" Script="0" %s>Arial</gnm:Font>%s'
            '</gnm:Style></gnm:StyleRegion>' % (region + (style, font, extra)))


def gnumeric_cell(row, col, value):
    if isinstance(value, bool):
        return '<gnm:Cell Row="%d" Col="%d" ValueType="20">%s</gnm:Cell>' % (row, col, "TRUE" if value else "FALSE")
    if isinstance(value, (int, float)):
        return '<gnm:Cell Row="%d" Col="%d" ValueType="40">%r</gnm:Cell>' % (row, col, value)
    if value.startswith("="):
        return '<gnm:Cell Row="%d" Col="%d">%s</gnm:Cell>' % (row, col, esc(value))
    return '<gnm:Cell Row="%d" Col="%d" ValueType="60">%s</gnm:Cell>' % (row, col, esc(value))


def gnumeric_features():
    main = [(0, 0, "Raport gnumeric"), (0, 3, "Comentariu"), (1, 0, 12.5), (1, 1, 44927), (1, 2, 0.5), (1, 3, -3),
            (1, 4, True), (2, 0, "=SUM(A2:D2)"), (2, 1, "=IF(A2>10,\"da\",\"nu\")"), (2, 2, "='Alta foaie'!A1+1"),
            (2, 3, "=Total*2"), (2, 4, "=ROUND(A2/3,2)"), (2, 5, "=CONCATENATE(\"Cod \",A2)"), (3, 0, "Legătură")]
    for i, text in enumerate(texts(500)):
        main += [(5 + i, 0, text), (5 + i, 1, i)]
    cells = "".join(gnumeric_cell(r, c, v) for r, c, v in main)
    styles = "".join([
        gnumeric_style((0, 0, 2, 0), 'Format="General"', 'Bold="1" Color="FFFF:0:0"'.replace('Bold="0" ', '')),
        gnumeric_style((0, 1, 0, 1), 'Format="0.000"'),
        gnumeric_style((1, 1, 1, 1), 'Format="dd/mm/yyyy"'),
        gnumeric_style((2, 1, 2, 1), 'Format="0%" Back="FFFF:FFFF:0" Shade="1"'),
        gnumeric_style((0, 3, 0, 3), 'Format="General"', '',
                       '<gnm:HyperLink type="GnmHLinkURL" target="https://gnumeric.example.org/ajutor"/>'),
    ])
    styles = styles.replace('Bold="0" Italic="0" Underline="0" StrikeThrough="0" Script="0" Bold="1"', 'Bold="1" Italic="0" Underline="0" StrikeThrough="0" Script="0"')
    sheet1 = ('<gnm:Sheet><gnm:Name>Foaia gnumeric</gnm:Name><gnm:MaxCol>5</gnm:MaxCol><gnm:MaxRow>%d</gnm:MaxRow>'
              '<gnm:PrintInformation><gnm:hPageBreaks count="1"><gnm:break pos="5" type="manual"/></gnm:hPageBreaks>'
              '</gnm:PrintInformation>'
              '<gnm:Styles>%s</gnm:Styles>'
              '<gnm:Cols DefaultSizePts="48"><gnm:ColInfo No="0" Unit="150"/><gnm:ColInfo No="1" Unit="70" Count="2"/></gnm:Cols>'
              '<gnm:Rows DefaultSizePts="12.8"><gnm:RowInfo No="0" Unit="24" MarkedMax="1"/></gnm:Rows>'
              '<gnm:Objects><gnm:CellComment ObjectBound="D1" Author="Gnumeric" Text="Notă scrisă în gnumeric"/></gnm:Objects>'
              '<gnm:Cells>%s</gnm:Cells>'
              '<gnm:MergedRegions><gnm:Merge>A1:C1</gnm:Merge></gnm:MergedRegions></gnm:Sheet>' % (5 + 500, styles, cells))
    sheet2 = ('<gnm:Sheet><gnm:Name>Alta foaie</gnm:Name><gnm:MaxCol>1</gnm:MaxCol><gnm:MaxRow>1</gnm:MaxRow>'
              '<gnm:Cells>%s</gnm:Cells></gnm:Sheet>' % "".join(gnumeric_cell(r, c, v) for r, c, v in
                                                              [(0, 0, 41), (0, 1, "al doilea"), (1, 0, "=A1*A1")]))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">'
            '<gnm:SheetNameIndex><gnm:SheetName>Foaia gnumeric</gnm:SheetName><gnm:SheetName>Alta foaie</gnm:SheetName>'
            '</gnm:SheetNameIndex><gnm:Names><gnm:Name><gnm:name>Total</gnm:name>'
            '<gnm:value>\'Foaia gnumeric\'!$A$2:$D$2</gnm:value><gnm:position>A1</gnm:position></gnm:Name></gnm:Names>'
            '<gnm:Sheets>%s%s</gnm:Sheets></gnm:Workbook>\n' % (sheet1, sheet2))


def main():
    with open(os.path.join(HERE, "lo-features.fods"), "w", encoding="utf-8") as out:
        out.write(lo_features())
    with open(os.path.join(HERE, "gnumeric-features.gnumeric"), "w", encoding="utf-8") as out:
        out.write(gnumeric_features())


if __name__ == "__main__":
    main()
