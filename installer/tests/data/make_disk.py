#!/usr/bin/env python3
# Makes the installation disk fixture: the files the installer copies (originals/) and the
# disk that holds them (disk/), most compressed by mscompress(1), some stored plain.
import os
import shutil
import subprocess

here = os.path.dirname(os.path.abspath(__file__))
originals = os.path.join(here, "originals")
disk = os.path.join(here, "disk")

def text(line, count):
    return b"".join(line % n for n in range(count))

files = {
    # installed name: (content, name on the disk, compressed)
    "KETLBARD.DAT": (text(b"Settings record %d of the program\r\n", 60), "KETLBARD.DA_", True),
    "ketlbard": (b"#!/bin/sh\necho Kettlebard\n", "KETLBARD.EX_", True),
    "KETLBARD.ING": (bytes((i * 13) & 0xFF for i in range(3000)), "KETLBARD.I_G", True),
    "ketlbard.png": (bytes(range(256)) * 3, "KETLBARD.IC_", False),
    "KETLBARD.INI": (b"[Paths]\r\nTipsPath=\r\nUtensilsPath=\r\n", "KETLBARD.IN_", True),
    "KETLBARD.KWB": (bytes((i * i) & 0xFF for i in range(5000)), "KETLBARD.KW_", True),
    "KETLBARD.TPL": (text(b"Template line %d\r\n", 20), "KETLBARD.TP_", False),
    "ketlbard.qch": (text(b"Help topic %d\r\n", 80), "ketlbard.hl_", True),
    "ketlbard.qhc": (text(b"Help collection %d\r\n", 10), "KETLBARD.HC_", True),
    "libimpkwx.so": (bytes(range(7, 250)) * 4, "libimpkwx.so", False),
    "README.TXT": (text(b"Read me, line %d.\r\n", 40), "README.TX_", True),
}

for folder in (originals, disk):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
for name, (content, disk_name, compressed) in files.items():
    original = os.path.join(originals, name)
    with open(original, "wb") as out:
        out.write(content)
    if compressed:
        subprocess.run(["mscompress", original], check=True)
        os.replace(original + "_", os.path.join(disk, disk_name))
    else:
        shutil.copyfile(original, os.path.join(disk, disk_name))
