#!/usr/bin/python3
# Reads reports back through LibreOffice, started once, headless, with a profile of its own, and
# prints for each of their rows what LibreOffice makes of it:
#   <file index> <row> <height> <optimal height> <lines on paper> <text on paper>
# - the row's height as the file gives it and the height LibreOffice computes as the row's
#   optimal one (its own layout of the row's cells on screen), both in 1/100 mm;
# - the lines on paper and the text they show: the report is printed to PDF with the file's
#   heights, and the words pdftotext finds inside the row (below its number in column 1, above
#   the next row's) are joined without blanks; a word a row is too low for shows in none, or
#   in the row below.
#
#   inaltimi_libreoffice.py <work folder> <file>:<first row>:<last row> ...   (rows 1-based)
#
# Everything ends within the time limit: LibreOffice is killed when anything fails or hangs.
import os
import re
import signal
import subprocess
import sys
import time

LIMIT_SECONDS = 150


def main():
    work = sys.argv[1]
    reports = []
    for argument in sys.argv[2:]:
        name, first, last = argument.rsplit(":", 2)
        reports.append((name, int(first), int(last)))
    office = start_office(work)
    try:
        signal.signal(signal.SIGALRM, lambda *_: fail("LibreOffice nu a terminat in %d s" % LIMIT_SECONDS))
        signal.alarm(LIMIT_SECONDS)
        desktop = connect(office)
        for index, (name, first, last) in enumerate(reports):
            read_report(desktop, work, index, name, first, last)
        try:
            desktop.terminate()
        except Exception:
            pass
        office.wait(20)
    finally:
        signal.alarm(0)
        if office.poll() is None:
            os.killpg(office.pid, signal.SIGKILL)


def fail(message):
    raise RuntimeError(message)


def start_office(work):
    profile = os.path.join(work, "profil-libreoffice")
    return subprocess.Popen(
        ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--invisible", "--norestore",
         "--nologo", "--nodefault", "--accept=pipe,name=%s;urp;" % pipe_name(work)],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)


def pipe_name(work):
    return "zav4_inaltimi_%d" % os.getpid()


def connect(office):
    import uno
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.time() + 90
    while True:
        try:
            context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe_name(None))
            return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        except Exception:
            if office.poll() is not None or time.time() > deadline:
                raise
            time.sleep(0.1)


def prop(name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def read_report(desktop, work, index, name, first, last):
    import uno
    document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(name)), "_blank", 0,
                                            (prop("Hidden", True),))
    if document is None:
        fail("LibreOffice nu a deschis " + name)
    try:
        sheet = document.Sheets.getByIndex(0)
        widths = [sheet.Columns.getByIndex(c).Width for c in range(2)]
        pdf = os.path.join(work, "raport%d.pdf" % index)
        document.storeToURL(uno.systemPathToFileUrl(pdf), (prop("FilterName", "calc_pdf_Export"),))
        on_paper = paper_rows(pdf, work, widths)
        for row in range(first, last + 1):
            line = sheet.Rows.getByIndex(row - 1)
            height = line.Height
            line.OptimalHeight = True
            number = sheet.getCellByPosition(0, row - 1).getValue()
            lines, text = on_paper.get(int(number), (0, ""))
            print(index, row, height, line.Height, lines, text if text else "-", flush=True)
    finally:
        document.close(True)


def paper_rows(pdf, work, widths):
    """The lines and the text each numbered row shows on paper, by its number."""
    html = os.path.join(work, "cuvinte.html")
    subprocess.run(["pdftotext", "-bbox", pdf, html], check=True, timeout=60)
    pages = []
    for page in re.findall(r"<page[^>]*>(.*?)</page>", open(html, encoding="utf-8").read(), re.S):
        words = [(float(x0), float(y0), float(x1), float(y1), unescape(text))
                 for x0, y0, x1, y1, text in re.findall(
                     r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>', page)]
        pages.append(words)
    boundary = first_column_end(pages[0], widths)
    rows = {}
    for words in pages:
        numbers = sorted((y0, int(text)) for x0, y0, x1, y1, text in words if x1 < boundary and text.isdigit())
        ends = [y0 for x0, y0, x1, y1, text in words if text == "Intocmit,"]
        for i, (top, number) in enumerate(numbers):
            bottom = numbers[i + 1][0] if i + 1 < len(numbers) else min(ends + [1e9])
            inside = sorted((round(y0), x0, text) for x0, y0, x1, y1, text in words
                            if x0 >= boundary and top - 1 <= y0 < bottom - 1)
            rows[number] = (len({y for y, _, _ in inside}), "".join(text for _, _, text in inside))
    return rows


def first_column_end(words, widths):
    """Where column 1 ends on the page: found from the row of column numbers under the header,
    whose "1" and "2" stand in the middle of columns 1 and 2."""
    by_line = {}
    for x0, y0, x1, y1, text in words:
        by_line.setdefault(round(y0), {})[text] = (x0 + x1) / 2
    for line in sorted(by_line):
        found = by_line[line]
        if "1" in found and "2" in found and "3" in found:
            one, two = found["1"], found["2"]
            return one + (two - one) * widths[0] / (widths[0] + widths[1])
    fail("Randul cu numerele coloanelor nu apare in PDF")


def unescape(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&apos;", "'").replace(
        "&amp;", "&")


if __name__ == "__main__":
    try:
        main()
    except Exception as e:
        print("EROARE", e, flush=True)
        sys.exit(1)
