#!/usr/bin/python3
"""Makes the document models the program carries: resources/models/Model<code>.docx from the text
sources resources/models/src/<code>.txt, and their Qt resource entries (registry/printing/ModeleListare.qrc).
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
  @@name        the lines of the shared block `name` (BLOCKS below)
  {{ or {{?K?   on a line alone: the lines up to the line }} form one group (below)
  other text    a justified paragraph
Inside a line, **text** is bold, and {text} is a group: a label with its keywords, printed only
when one of the keywords has a value, so that no label stands without its value. {?K1 K2?text}
is printed only when K1 or K2 has a value (the other keywords of the group follow them). Groups
may be nested. In the document a group is a content control tagged "ZAV4_GRUP" (followed by the
deciding keys); printing removes the control and keeps or drops its text.
Keywords (#KEY#, [PRIMAR], [Secretar]) are written as they are; each model may hold only
keywords that printing always sets for its act, which a test checks. A check box "[#KEY#]" is
joined to the first word of its label by a no-break space, and no table row splits across pages.
"""
import io
import os
import re
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "models", "src")
OUT = os.path.join(HERE, "models")
QRC = os.path.join(os.path.dirname(HERE), "registry", "printing", "ModeleListare.qrc")

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
STAMP = (2026, 1, 1, 0, 0, 0)
TEXT_WIDTH = 9638  # twips between the margins of an A4 page


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def group_open(keys=""):
    tag = "ZAV4_GRUP" + (" " + keys if keys else "")
    return ('<w:sdt><w:sdtPr><w:tag w:val="%s"/></w:sdtPr><w:sdtContent>' % esc(tag))


GROUP_CLOSE = "</w:sdtContent></w:sdt>"


NBSP = "\u00a0"


def glue_boxes(text):
    """A check box "[#KEY#]" is held to the first word of its label by a no-break space, so that a
    justified line neither breaks between them nor stretches the gap."""
    return re.sub(r"(\[#[A-Z0-9_]+#\]) ", "\\1" + NBSP, text)


def runs(text, bold=False):
    """The runs of a line: **...** segments bold, {...} and {?KEYS?...} groups."""
    text = glue_boxes(text)
    out = []
    strong = False
    depth = 0
    for token in re.split(r"(\*\*|\{\?[A-Z0-9_ ]+\?|\{|\})", text):
        if not token:
            continue
        if token == "**":
            strong = not strong
        elif token == "{":
            out.append(group_open())
            depth += 1
        elif token.startswith("{?"):
            out.append(group_open(token[2:-1].strip()))
            depth += 1
        elif token == "}":
            if depth == 0:
                raise ValueError("} without { in: " + text)
            out.append(GROUP_CLOSE)
            depth -= 1
        else:
            props = "<w:rPr><w:b/><w:bCs/></w:rPr>" if bold or strong else ""
            texts = "<w:tab/>".join('<w:t xml:space="preserve">%s</w:t>' % esc(part)
                                    for part in token.split("\t"))
            out.append("<w:r>%s%s</w:r>" % (props, texts.replace('<w:t xml:space="preserve"></w:t>', "")))
    if depth != 0 or strong:
        raise ValueError("unclosed { or ** in: " + text)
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
        # No row is split across pages: a signature's title stays with its name, a box with its
        # label.
        out.append("<w:tr><w:trPr><w:cantSplit/></w:trPr>")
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
    left = ["ROMÂNIA", "{JUDEȚUL #UAT_JUDET#}", "!#UAT_DENUMIRE#",
            "{C.I.F. #UAT_CIF#}", "#UAT_ADRESA#", "{Tel. #UAT_TELEFON#}", "{E-mail #UAT_EMAIL#}"]
    right = ["Nr. #NRACT# din #DATAACT#"]
    return table([["\\n".join(left), "\\n".join(right)]], borders=False)


def signatures():
    return (para("") + table([["!PRIMAR\\n[PRIMAR]", "!SECRETAR GENERAL\\n[Secretar]"]],
                             borders=False, align="center"))


def applicant():
    return para("") + table([["{Data: #DATACERERE#}", "Semnătura\\n#NUMESOL#"]], borders=False,
                            align="center")


def identity(prefix=""):
    """A person's code and identity card, from the columns or from their keywords with the prefix
    (PF_: only for a person)."""
    return ("{, CNP #%sCNPSOL#}{?%sCISERIASOL %sCINRSOL?, act de identitate{ seria #%sCISERIASOL#}"
            "{ nr. #%sCINRSOL#}{, eliberat de #%sCIPOLSOL#}{ la data de #%sCIDATASOL#}}"
            % ((prefix,) * 7))


# The applicant's fiscal code, representation, address and contacts, after the identity.
APPLICANT_REST = ("{, C.U.I. #CUISOL#}{, în calitate de reprezentant al #REPREZSOL#}"
                  "{, cu domiciliul/sediul în județul #JUDSOL#}{, localitatea #LOCSOL#}{, #SATSOL#}"
                  "{, str. #STRSOL#}{ nr. #NRSOL#}{, sc. #SCSOL#}{, et. #ETSOL#}{, ap. #APSOL#}"
                  "{, cod poștal #CODSOL#}{, #TARASOL#}{, telefon #TELSOL#}{, e-mail #EMAILSOL#}")

# Texts that several models share: <<name>> inside a line stands for INLINE[name]; a line @@name
# for the lines of BLOCKS[name].
INLINE = {
    # The applicant's identity, address and contacts, after the name.
    "solicitant": identity() + APPLICANT_REST,
    # The offender of a control report, after the name: the person's code and identity card only
    # for a person, so that a company gets its C.U.I. alone.
    "contravenient": identity("PF_") + APPLICANT_REST,
    # The property's address and land register data, after "situat".
    "imobil": " în județul #JUDIMOB#{, localitatea #LOCIMOB#}{, #SATIMOB#}{, str. #STRIMOB#}"
              "{ nr. #NRIMOB#}{, sc. #SCIMOB#}{, et. #ETIMOB#}{, ap. #APIMOB#}"
              "{, cod poștal #CODIMOB#}{, identificat prin nr. cadastral #NRCADIMOB#}"
              "{, înscris în cartea funciară #CARTEIMOB#}{, cu suprafața terenului de #SUPIMOB# mp}",
}

BLOCKS = {
    # A request: addressee, number and the applicant.
    "cerere": """
> Nr. înregistrare #NRACT# din #DATAACT#
^ Către #UAT_DENUMIRE#
^ {Județul #UAT_JUDET#}
""",
    "calitate": """
[#TITREPSOL#] în calitate de titular al dreptului de proprietate	[#IMPREPSOL#] în calitate de împuternicit al titularului
""",
    "imobil": """
Pentru imobilul — [#TEREN#] teren și/sau [#CONSTR#] construcții — situat<<imobil>>.
""",
    "comunicare_cerere": """
Solicit comunicarea răspunsului: [#COM_POSTA#] în format scris, prin poștă	[#COM_EMAIL#] în format digital, la adresa de e-mail indicată	[#COM_SEDIU#] ridicare de la sediul autorității
""",
    "taxa_cerere": """
{Am achitat taxa{ de #TAXA# lei}{ conform chitanței nr. #CHITANTA#}{ din #DATACHIT#}.}
""",
    "taxa_act": """
{Taxa achitată{: #TAXA# lei}{, chitanța nr. #CHITANTA#}{ din #DATACHIT#}.}
""",
    "transmitere": """
{Transmis solicitantului la data de #DATATRANS#.}
Modul de comunicare: [#COM_POSTA#] în format scris, prin poștă	[#COM_EMAIL#] în format digital, la adresa de e-mail indicată	[#COM_SEDIU#] ridicare de la sediul autorității
""",
    "regimuri": """
{{
= 1. REGIMUL JURIDIC
#JURIDIC#
}}
{{
= 2. REGIMUL ECONOMIC
#ECONOM#
}}
{Prevederea — actul de reglementare: #ACT_REGLEMENTARE_ECONOM#}
{{
= 3. REGIMUL TEHNIC
#TEHNIC#
}}
{Prevederea — actul de reglementare: #ACT_REGLEMENTARE_TEHNIC#}
{{
= 4. REGIMUL DE ECHIPARE — TRASEE, AMPLASARE, CALITATEA ȘI CAPACITATEA REȚELELOR EDILITARE
#RETELE#
}}
""",
    "anexe_certificat": """
| [#ANEXAGIS#] | extras din sistemul GIS cu rețelele edilitare, după caz |
| [#ANEXAPLAN#] | plan de încadrare în documentația de urbanism aplicabilă, după caz |
""",
    "cerere_certificat": """
{Cererea de emitere{ nr. #NRCERERE#}{ din #DATACERERE#}.}
Solicitant: **#NUMESOL#**<<solicitant>>.
@@calitate
@@imobil
{?DOCURB HOTARARE?În temeiul documentației de urbanism{ #DOCURB#}{, aprobată prin #HOTARARE#}.}
""",
    "arhitect": """
^ {ARHITECT-ȘEF, #ARHSEF#}
""",
    "notificare": """
{Proiectul{ #DENPROIECT#}{ nr. #NRPROIECT#}{, elaborat de #PROIECTANT#}.}
{Lucrările propuse: #SCOPINV#}
= Categoriile de lucrări din art. 294
| [#NOT_A1#] A.1 construcții noi exterioare | [#NOT_A2#] A.2 locuință unifamilială | [#NOT_B01#] B.1 împrejmuiri |
| [#NOT_B02#] B.2 acoperiș | [#NOT_B03#] B.3 mansardare | [#NOT_B04#] B.4 bucătărie / baie / logii |
| [#NOT_B05#] B.5 compartimentări | [#NOT_B06#] B.6 remodelări fațade | [#NOT_B07#] B.7 reabilitare energetică |
| [#NOT_B08#] B.8 compartimentări ușoare | [#NOT_B09#] B.9 schimbare destinație | [#NOT_B10#] B.10 grupuri sanitare / camere tehnice |
| [#NOT_B11#] B.11 rețele edilitare | [#NOT_C01#] C.1 reparații construcții | [#NOT_C02#] C.2 reparații interioare |
| [#NOT_C03#] C.3 împrejmuiri / acoperiș / terase | [#NOT_C04#] C.4 compartimentări demontabile | [#NOT_C05#] C.5 schimbare destinație |
| [#NOT_C06#] C.6 instalații de securitate la incendiu | [#NOT_D01#] D.1 campinguri / tabere | [#NOT_D02#] D.2 modificări camping |
| [#NOT_D03#] D.3 teren de sport / parc | [#NOT_D04#] D.4 spații publice / grădini | [#NOT_D05#] D.5 trotuare / ziduri / scări / terase |
| [#NOT_D06#] D.6 perdele forestiere | [#NOT_D07#] D.7 construcții funerare | [#NOT_D08#] D.8 rampe de acces |
= Documentele anexate notificării
| [#NOT_ANEXA_TITLU#] | titlul asupra imobilului |
| [#NOT_ANEXA_PROIECT#] | proiectul tehnic simplificat |
| [#NOT_ANEXA_GEO#] | studiul geotehnic |
| [#NOT_ANEXA_TOPO#] | studiul topografic |
| [#NOT_ANEXA_PATRIMONIU#] | avizul pentru patrimoniu |
| [#NOT_ANEXA_ARHSEF#] | avizul arhitectului-șef județean |
| [#NOT_ANEXA_TAXA#] | dovada plății taxelor |
{Data primirii clarificărilor: #NOTRESP#.}
{{
= Clarificări, motivare și mențiuni
#NOTCLAR#
}}
{Data începerii lucrărilor: #NOTINCEP#.}
{Data finalizării lucrărilor: #NOTFINAL#.}
{Data propusă pentru recepție: #NOTRECEP#.}
""",
    "motive_respingere": """
= Motivele respingerii
[#NOT_R_294#] neîncadrare în art. 294	[#NOT_R_CALITATE#] condiții de calitate în construcții	[#NOT_R_MEDIU#] condiții de mediu / patrimoniu	[#NOT_R_ALTE#] alt motiv
""",
    "stadiu_notificare": """
= Stadiul procedurii
[#NOT_ACORD_TACIT#] termen împlinit fără clarificări — acord tacit	[#NOT_IN_CLARIFICARE#] procedură în clarificare	[#NOT_NECESITA_AUTORIZATIE#] necesită autorizație	[#NOT_RESPINSA#] notificare respinsă
""",
    "amplasare": """
= Obiectivul, potrivit art. 300
| [#AVIZ_OBIECT_A#] | a) #AVIZ_TEXT_A# |
| [#AVIZ_OBIECT_B#] | b) #AVIZ_TEXT_B# |
| [#AVIZ_OBIECT_C#] | c) #AVIZ_TEXT_C# |
| [#AVIZ_OBIECT_D#] | d) #AVIZ_TEXT_D# |
| [#AVIZ_OBIECT_E#] | e) #AVIZ_TEXT_E# |
| [#AVIZ_OBIECT_F#] | f) #AVIZ_TEXT_F# |
| [#AVIZ_OBIECT_G#] | g) #AVIZ_TEXT_G# |
| [#AVIZ_OBIECT_H#] | h) #AVIZ_TEXT_H# |
| [#AVIZ_OBIECT_I#] | i) #AVIZ_TEXT_I# |
{Perioada de amplasare: #AVIZPER#.}
{Termenul de valabilitate a avizului: #AVIZVAL#.}
= Documente anexate cererii
| [#AVIZ_ANEXA_CUI#] | certificatul de înregistrare (C.U.I.) |
| [#AVIZ_ANEXA_ID#] | actul de identitate al administratorului |
| [#AVIZ_ANEXA_CF#] | extras de carte funciară |
| [#AVIZ_ANEXA_PLAN#] | plan de amplasament |
| [#AVIZ_ANEXA_CONTRACT#] | contract de închiriere |
| [#AVIZ_ANEXA_MEMORIU#] | memoriu tehnic |
| [#AVIZ_ANEXA_ANTERIOR#] | aviz anterior |
= Condiții
[#AVIZ_COND_TRAFIC#] fără congestionarea sau blocarea traficului	[#AVIZ_COND_UTILITATI#] cu branșare la utilități, după caz
{{
= Alte condiții impuse
#AVIZALTE#
}}
""",
    "aviz_primar": """
{Instituția Arhitectului-Șef solicitantă: #AVPRINST#.}
{Arhitect-șef reprezentant: #ARHSEF#.}
{{
= Obiectivul de investiții / documentația de urbanism
#AVPROBIECT#
}}
= Temeiurile legale
[#AVPR_TEMEI_ART_41#] art. 41 alin. (3) — consultare reciprocă pentru PUZ aferent unei investiții pe mai multe UAT-uri
[#AVPR_TEMEI_ART_69#] art. 69 alin. (3) — aviz prealabil pentru inițierea PUZ cu teritoriu în cel puțin două UAT-uri
[#AVPR_TEMEI_ART_304#] art. 304 alin. (3) — lucrări peste limita UAT sau în UAT fără structură de specialitate
{?NRCU?Certificatul de urbanism de referință nr. #NRCU#{ din #DATACU#}.}
[#AVPR_ANEXA_CU#] anexez certificatul de urbanism și planurile-anexă
""",
}


def expand(lines):
    """The lines with every @@name replaced by the lines of that shared block and every <<name>>
    by its text."""
    out = []
    for line in lines:
        if line.strip().startswith("@@"):
            out.extend(expand(BLOCKS[line.strip()[2:]].strip("\n").splitlines()))
        else:
            out.append(re.sub(r"<<(\w+)>>", lambda m: INLINE[m.group(1)], line))
    return out


def body_of(lines):
    out, rows = [], []
    lines = expand(lines)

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
        if line.strip() == "{{" or line.strip().startswith("{{?"):
            out.append(group_open(line.strip()[3:-1].strip() if "?" in line else ""))
        elif line.strip() == "}}":
            out.append(GROUP_CLOSE)
        elif line.startswith("## "):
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
    entries = "".join('  <file alias="res/%s/MODEL">../../resources/models/Model%s.docx</file>\n'
                      % (code, code) for code in codes)
    with open(QRC, "w", encoding="utf-8") as qrc:
        qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/zav4">\n%s'
                  '</qresource>\n</RCC>\n' % entries)


if __name__ == "__main__":
    main()
