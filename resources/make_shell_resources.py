#!/usr/bin/python3
"""Makes the resources the program carries for its start-up and main window: the splash picture,
the program and archive icon, the blank legal forms (short .docx documents with the form's code and
title), the two law texts and the user manual (short PDF documents). The output is deterministic, so
running the script again changes no committed file.

Run from anywhere: /usr/bin/python3 resources/make_shell_resources.py
"""
import math
import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "shell")

# The blank forms of the main window's menu: code and title.
FORMS = [
    ("F_CU_01", "Cerere certificat de urbanism de informare"),
    ("F_CU_02", "Cerere certificat de urbanism pentru operatiuni cadastrale"),
    ("F_CU_04", "Cerere certificat de urbanism pentru construire/desfiintare"),
    ("F_CU_03", "Cerere prelungire certificat de urbanism"),
    ("F_A_01", "Cerere autorizatie de construire/desfiintare"),
    ("F_A_02", "Cerere prelungire autorizatie / durata de executie"),
    ("F_AM_01", "Cerere autorizatie de modificare"),
    ("F_AR_01", "Cerere autorizatie de regularizare"),
    ("F_A_05", "Cerere pentru emiterea avizului primarului"),
    ("F_05", "Cerere aviz de amplasare"),
    ("F_CU_05", "Certificat de urbanism de informare"),
    ("F_CU_06", "Certificat de urbanism pentru operatiuni cadastrale"),
    ("F_CU_07_0", "Certificat de urbanism pentru construire/desfiintare"),
    ("F_CU_07_1", "Anexa de completare a certificatului de urbanism"),
    ("F_A_04", "Autorizatie de construire/desfiintare"),
    ("F_AM_02", "Autorizatie de modificare"),
    ("F_AR_02", "Autorizatie de regularizare"),
    ("F_A_06", "Avizul primarului"),
    ("F_06", "Aviz de amplasare"),
    ("F_A_03", "Declaratie pe propria raspundere pentru aprobarea tacita"),
    ("F_A_08", "Instiintare incepere lucrari - autoritatea locala"),
    ("F_A_09", "Instiintare incepere lucrari - ISC"),
    ("F_A_10", "Instiintare incheiere lucrari - autoritatea locala"),
    ("F_A_11", "Instiintare incheiere lucrari - ISC"),
    ("F_NOT_01", "Notificare executare lucrari"),
    ("F_NOT_02", "Confirmare inregistrare notificare"),
    ("F_NOT_03", "Solicitare clarificari si completari notificare"),
    ("F_NOT_04", "Informare privind necesitatea autorizatiei"),
    ("F_NOT_05", "Informare privind respingerea notificarii"),
    ("F_NOT_06", "Extras stadiu si termene notificare"),
    ("F_NOT_07", "Instiintare finalizare lucrari notificate si receptie"),
    ("F_03", "Proces-verbal de constatare si sanctionare a contraventiilor - autoritatea locala"),
    ("F_04", "Proces-verbal contraventii - ISC"),
    ("F_01", "Cartus pentru planse"),
    ("F_02", "Panou de identificare a investitiei / lucrarilor"),
    ("F_A_07", "Modele stampile - vizat spre neschimbare / anexa CU"),
]

# ---------------------------------------------------------------- pictures


def png(width, height, pixel):
    """A truecolour PNG; pixel(x, y) gives (r, g, b)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# A row of town buildings: (left, right, height) in a 400-wide picture.
BUILDINGS = [(20, 70, 90), (75, 120, 130), (125, 165, 70), (170, 230, 160), (235, 270, 100),
             (275, 330, 140), (335, 380, 85)]


def splash_pixel(x, y):
    w, h = 400, 240
    sky = mix((20, 60, 120), (150, 190, 230), y / h)
    ground = h - 40
    if y >= ground:
        return mix((70, 90, 60), (40, 55, 35), (y - ground) / 40)
    for left, right, height in BUILDINGS:
        top = ground - height
        if left <= x < right and y >= top:
            window = (x - left) % 12 in range(4, 8) and (y - top) % 16 in range(5, 11)
            return (240, 220, 140) if window else mix((60, 70, 90), (90, 100, 120), (x - left) / (right - left))
    # A sun in the upper right.
    if math.hypot(x - 340, y - 50) < 22:
        return (250, 230, 160)
    return sky


def icon_pixel(x, y):
    n = 32
    # A folder with a small house on it: the saved-database archive.
    if 3 <= x < 29 and 9 <= y < 27:
        if 12 <= x < 20 and 13 <= y < 23 and not (15 <= x < 17 and 18 <= y < 23):
            roof = y < 16 and abs(x - 15.5) > (y - 12) * 1.5
            return (230, 200, 110) if roof else (150, 40, 30)
        return mix((250, 200, 70), (210, 150, 30), y / n)
    if 3 <= x < 13 and 6 <= y < 9:
        return (210, 150, 30)
    return (255, 255, 255)


def ico_from_png(data, size):
    """An icon file holding one PNG picture."""
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), 6 + 16)
    return header + entry + data

# ---------------------------------------------------------------- documents


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def docx(paragraphs):
    """A minimal .docx: the first paragraph bold and large, the rest plain."""
    body = []
    for i, text in enumerate(paragraphs):
        run_props = "<w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr>" if i == 0 else ""
        body.append("<w:p><w:r>%s<w:t xml:space=\"preserve\">%s</w:t></w:r></w:p>"
                    % (run_props, xml_escape(text)))
    document = ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                "<w:body>" + "".join(body) + "<w:sectPr/></w:body></w:document>")
    content_types = ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                     "</Types>")
    rels = ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
            "</Relationships>")
    import io
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in (("[Content_Types].xml", content_types), ("_rels/.rels", rels),
                           ("word/document.xml", document)):
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)
    return buffer.getvalue()


def pdf(title, lines):
    """A minimal PDF: one or more A4 pages of Helvetica text, the title larger."""
    per_page = 48
    pages = [lines[i:i + per_page] for i in range(0, max(len(lines), 1), per_page)] or [[]]
    objects = []

    def escape(text):
        return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")

    page_ids = []
    first_page = 5
    for index, page in enumerate(pages):
        stream = ["BT", "/F1 16 Tf", "56 790 Td", "(%s) Tj" % escape(title if index == 0 else title + " (continuare)"),
                  "/F1 11 Tf", "0 -30 Td", "14 TL"]
        for line in page:
            stream.append("(%s) '" % escape(line))
        stream.append("ET")
        page_ids.append(first_page + 2 * index)
        objects.append(("page", "\n".join(stream).encode("latin-1")))
    out = bytearray(b"%PDF-1.4\n")
    offsets = {}

    def add(number, body):
        offsets[number] = len(out)
        out.extend(b"%d 0 obj\n" % number + body + b"\nendobj\n")

    add(1, b"<< /Type /Catalog /Pages 2 0 R >>")
    kids = " ".join("%d 0 R" % p for p in page_ids).encode()
    add(2, b"<< /Type /Pages /Kids [" + kids + b"] /Count %d >>" % len(page_ids))
    add(3, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    add(4, b"<< /Title (" + escape(title).encode("latin-1") + b") /Producer (ZAVOTA IV) >>")
    for index, (_, stream) in enumerate(objects):
        page = page_ids[index]
        add(page, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                  b"/Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % (page + 1))
        add(page + 1, b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
    count = max(offsets) + 1
    xref = len(out)
    out.extend(b"xref\n0 %d\n0000000000 65535 f \n" % count)
    for number in range(1, count):
        out.extend(b"%010d 00000 n \n" % offsets[number])
    out.extend(b"trailer\n<< /Size %d /Root 1 0 R /Info 4 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (count, xref))
    return bytes(out)


def wrap(text, width=90):
    words, lines, line = text.split(), [], ""
    for word in words:
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    if line:
        lines.append(line)
    return lines


def manual_lines():
    path = os.path.join(HERE, "shell_manual.txt")
    lines = []
    with open(path, encoding="utf-8") as source:
        for paragraph in source.read().split("\n\n"):
            paragraph = paragraph.strip()
            if paragraph.startswith("# "):
                lines += ["", paragraph[2:].upper()]
            elif paragraph:
                lines += wrap(paragraph) + [""]
    return lines


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as target:
        target.write(data)


def main():
    os.makedirs(os.path.join(OUT, "forms"), exist_ok=True)
    write("splash.png", png(400, 240, splash_pixel))
    icon = png(32, 32, icon_pixel)
    write("icon.png", icon)
    write("ico1.ico", ico_from_png(icon, 32))
    for code, title in FORMS:
        write(os.path.join("forms", code + ".docx"),
              docx([code + " - " + title, "Formular necompletat.",
                    "Completati campurile formularului si semnati."]))
    write("Lege1.pdf", pdf("Legea 169 / 2026", wrap(
        "Textul Legii 169 / 2026 privind autorizarea executarii lucrarilor de constructii. "
        "Acest document este un inlocuitor scurt purtat de program; textul oficial al legii "
        "se consulta in Monitorul Oficial.")))
    write("Lege2.pdf", pdf("Anexele 1-4 la Ordinul 975/2026", wrap(
        "Anexele 1-4 la Ordinul 975/2026 pentru aprobarea normelor metodologice si a formularelor. "
        "Acest document este un inlocuitor scurt purtat de program; textul oficial al ordinului "
        "se consulta in Monitorul Oficial.")))
    write("Manual.pdf", pdf("ZAVOTA IV - Manual de utilizare", manual_lines()))


if __name__ == "__main__":
    main()
