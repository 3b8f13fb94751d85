#!/usr/bin/python3
"""Makes the resources the program carries for its start-up and main window: the splash picture,
the program and archive icon, and the two law documents (short PDF documents, from the Romanian
text sources resources/legi/Lege<n>.txt, that name each act and where it is published: the texts of
the acts themselves are not carried). The output is deterministic, so running the script again
changes no committed file. The blank forms are made by make_forms.py, the manual by
make_manual.py.

Run from anywhere: /usr/bin/python3 resources/make_shell_resources.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "shell")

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


def law_document(number):
    """The title and the wrapped lines of resources/legi/Lege<number>.txt."""
    with open(os.path.join(HERE, "legi", "Lege%d.txt" % number), encoding="utf-8") as source:
        first, rest = source.read().split("\n", 1)
    lines = []
    for paragraph in rest.split("\n\n"):
        if paragraph.strip():
            lines += wrap(paragraph.strip()) + [""]
    return first.split(":", 1)[1].strip(), lines


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as target:
        target.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("splash.png", png(400, 240, splash_pixel))
    icon = png(32, 32, icon_pixel)
    write("icon.png", icon)
    write("ico1.ico", ico_from_png(icon, 32))
    for number in (1, 2):
        title, lines = law_document(number)
        write("Lege%d.pdf" % number, pdf(title, lines))


if __name__ == "__main__":
    main()
