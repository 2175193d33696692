#!/usr/bin/env python3
"""Reads an exported workbook back as a spreadsheet program would see it, one fact per line:
its sheets, the rows of each worksheet, each cell of the first two data rows with its type and
number format, the charts with their kind and series."""
import re
import sys
import zipfile

book = zipfile.ZipFile(sys.argv[1])
names = book.namelist()
workbook = book.read("xl/workbook.xml").decode()
print("sheets=" + ",".join(re.findall(r'<sheet name="([^"]+)"', workbook)))
styles = book.read("xl/styles.xml").decode()
formats = dict(re.findall(r'<numFmt numFmtId="(\d+)" formatCode="([^"]+)"', styles))
xfs = re.search(r"<cellXfs[^>]*>(.*?)</cellXfs>", styles, re.S).group(1)
xf_formats = [re.search(r'numFmtId="(\d+)"', xf).group(1) for xf in re.findall(r"<xf [^>]*>", xfs)]
for name in sorted(n for n in names if re.match(r"xl/worksheets/sheet\d+\.xml$", n)):
    sheet = book.read(name).decode()
    rows = re.findall(r'<row r="(\d+)"[^>]*>(.*?)</row>', sheet, re.S)
    print("%s rows=%d" % (name, len(rows)))
    for number, cells in rows[:3]:
        for ref, attrs, body in re.findall(r'<c r="([A-Z]+\d+)"([^>]*)>(.*?)</c>', cells, re.S):
            kind = re.search(r't="(\w+)"', attrs)
            style = re.search(r's="(\d+)"', attrs)
            code = formats.get(xf_formats[int(style.group(1))], "") if style else ""
            value = re.sub(r"<[^>]+>", "", body)
            if not kind and value:
                # Six decimals: a second is 0.0000116 of a day, and the last digits differ between writers.
                value = ("%.6f" % float(value)).rstrip("0").rstrip(".")
            print("%s %s=%s|%s|%s" % (name, ref, kind.group(1) if kind else "n", code, value))
for name in sorted(n for n in names if n.startswith("xl/charts/chart")):
    chart = book.read(name).decode()
    kinds = re.findall(r"<c:(\w+Chart)>", chart)
    refs = re.findall(r"<c:f>([^<]+)</c:f>", chart)
    print("chart %s kinds=%s refs=%s" % (name, ",".join(kinds), ";".join(refs)))
