"""LogData's seven columns as the import stores them (identifiers, site_id,
temperatures, message, ISO date and time), one row per line, from a device log
file: the rows a database's own bulk loader is given to compare the import with.
Usage: make_rows.py LOG_FILE ROWS_FILE"""
import datetime, sys, uuid
site = str(uuid.uuid4())
with open(sys.argv[1], encoding="cp1252", newline="") as src, open(sys.argv[2], "w", newline="") as dst:
    for i, line in enumerate(src.read().splitlines()):
        fields = line.split(";")
        if i == 0:
            fields = fields[1:3] + fields[4:]
        when = datetime.datetime.strptime(fields[0] + " " + fields[1], "%d.%m.%Y %H:%M")
        if len(fields) == 4:
            temps, message = [fields[2].replace("C", ""), fields[3].replace("C", "")], ""
        else:
            temps, message = ["", ""], fields[2]
        dst.write(";".join([str(uuid.uuid4()), site] + temps + [message, f"{when:%Y-%m-%d}", f"{when:%H:%M:%S}"]) + "\n")
