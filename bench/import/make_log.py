#!/usr/bin/env python3
"""Writes a device log file of N lines: a header line, N-2 entry lines (one a minute), an end line."""
import datetime
import sys

lines, path = int(sys.argv[1]), sys.argv[2]
t = datetime.datetime(2025, 11, 3, 7, 15)
with open(path, "w", encoding="cp1252", newline="") as f:
    f.write(f"TK-20417;{t:%d.%m.%Y};{t:%H:%M};Estrich Zement 21 Tage;Programm gestartet\r\n")
    for i in range(1, lines - 1):
        t += datetime.timedelta(minutes=1)
        if i % 50 == 0:
            f.write(f"{t:%d.%m.%Y};{t:%H:%M};Türe offen\r\n")
        else:
            f.write(f"{t:%d.%m.%Y};{t:%H:%M};{20 + i % 40}C;{18 + i % 40}C\r\n")
    t += datetime.timedelta(minutes=1)
    f.write(f"{t:%d.%m.%Y};{t:%H:%M};Programm beendet\r\n")
