#!/usr/bin/python3
# Writes xlwt-features.xls into the folder given as the first argument with python3-xlwt: styles,
# number formats, merged cells, formulas with references to another sheet, rich text, a picture,
# page breaks, frozen panes, column widths, outlines, a hidden sheet and shared strings that run
# over several records (Romanian and Asian text).
import datetime
import os
import struct
import sys

import xlwt

ROMANIAN = ["Certificat de urbanism nr. {} — strada Ștefan cel Mare, județul Iași",
            "Autorizație de desființare {} și înștiințare"]
ASIAN = ["建設許可証 第{}号", "건축 허가 {} 호"]


def bitmap(path):
    # A 24-bit bitmap of 8 x 6 pixels.
    width, height = 8, 6
    row = b"".join(bytes([x * 30, 100, 200 - x * 20]) for x in range(width))
    pixels = row * height
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def main(folder):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Foaia xlwt")
    other = book.add_sheet("Date 2")
    hidden = book.add_sheet("Ascunsa")
    hidden.visibility = 1

    title = xlwt.easyxf("font: bold on, height 280, colour red; align: horiz center")
    money = xlwt.easyxf("pattern: pattern solid, fore_colour light_yellow; borders: left thin, right thin, "
                        "top thin, bottom double", num_format_str="#,##0.00")
    date = xlwt.easyxf(num_format_str="dd.mm.yyyy")
    percent = xlwt.easyxf("font: italic on", num_format_str="0.0%")

    sheet.write_merge(0, 0, 0, 3, "Raport xlwt", title)
    sheet.write(1, 0, 1234.5, money)
    sheet.write(1, 1, datetime.date(2024, 3, 15), date)
    sheet.write(1, 2, 0.125, percent)
    sheet.write(1, 3, True)
    sheet.write(1, 4, -17)
    sheet.write(2, 0, xlwt.Formula("SUM(A2:C2)"))
    sheet.write(2, 1, xlwt.Formula("IF(A2>1000;\"mare\";\"mic\")"))
    sheet.write(2, 2, xlwt.Formula("'Date 2'!A1*2"))
    sheet.write(2, 3, xlwt.Formula("ROUND(A2/7;3)"))
    sheet.write(2, 4, xlwt.Formula('HYPERLINK("https://xlwt.example.org/pagina";"legatura")'))
    sheet.write_rich_text(3, 0, ("Text ", ("îngroșat", xlwt.easyfont("bold on")), " și ", ("cursiv", xlwt.easyfont("italic on"))))
    for i in range(400):
        text = (ROMANIAN if i % 2 == 0 else ASIAN)[(i // 2) % 2].format(i)
        sheet.write(5 + i, 0, text)
        sheet.write(5 + i, 1, i * 3)
    sheet.col(0).width = 256 * 40
    sheet.col(1).width = 256 * 14
    sheet.row(0).height_mismatch = True
    sheet.row(0).height = 500
    for r in range(6, 10):
        sheet.row(r).level = 1
    sheet.horz_page_breaks = [(5, 0, 255), (100, 0, 255)]
    sheet.vert_page_breaks = [(2, 0, 65535)]
    sheet.set_panes_frozen(True)
    sheet.set_horz_split_pos(1)
    sheet.set_vert_split_pos(1)
    bmp = os.path.join(folder, "xlwt-picture.bmp")
    bitmap(bmp)
    sheet.insert_bitmap(bmp, 3, 5)

    other.write(0, 0, 21)
    other.write(0, 1, "pe a doua foaie")
    hidden.write(0, 0, "ascunsă")
    book.save(os.path.join(folder, "xlwt-features.xls"))


if __name__ == "__main__":
    main(sys.argv[1])
