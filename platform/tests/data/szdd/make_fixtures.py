#!/usr/bin/env python3
# Makes the expansion fixtures: each original beside its SZDD form made by mscompress(1),
# named the DOS way with the last letter of the name replaced by "_".
import os
import subprocess

here = os.path.dirname(os.path.abspath(__file__))
originals = {
    "text.txt": b"".join(b"Line %d of a recipe: 2 cups flour, 1 cup sugar, 3 eggs.\r\n" % n for n in range(200)),
    "binary.bin": bytes((i * 7 + (i >> 8)) & 0xFF for i in range(9000)) + bytes(3000),
    "empty.txt": b"",
}
for name, data in originals.items():
    path = os.path.join(here, name)
    with open(path, "wb") as out:
        out.write(data)
    subprocess.run(["mscompress", path], check=True)
    os.replace(path + "_", path[:-1] + "_")
