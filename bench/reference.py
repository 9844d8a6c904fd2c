#!/usr/bin/python3
# Reference for the conversion benchmark: the same conversion and console lines as the tool,
# written the plain NumPy way (whole-raster read, np.where, slicing, one write per file).
# Usage: /usr/bin/python3 reference.py ROWS COLUMNS REPLACED REPLACEMENT ODD_ONLY PATH...
import os
import sys

import numpy as np


def output_path_for(path):
    """The text before the last "." when it is the third byte or later, then "s2.BIN"."""
    dot = path.rfind(".")
    return (path[:dot] if dot >= 2 else path) + "s2.BIN"


def convert(path, rows, columns, replaced, replacement, odd_only):
    output = output_path_for(path)
    with open(path, "rb") as source:
        target = os.open(output, os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o666)
        for line in ("", "Writing: ", output, "", " WRITING IMAGE DATA"):
            print(line, flush=True)
        data = source.read(rows * columns).ljust(rows * columns, b"\0")
        raster = np.frombuffer(data, dtype=np.uint8).reshape(rows, columns)
        raster = np.where(raster == replaced, np.uint8(replacement), raster)
        if odd_only:
            raster = raster[0::2, 0::2]
        os.write(target, raster.tobytes())
        os.close(target)
    print(" CONVERSION COMPLETE", flush=True)


def main(argv):
    rows, columns, replaced, replacement, odd_only = (int(word) for word in argv[1:6])
    for path in argv[6:]:
        if os.path.isfile(path):
            convert(path, rows, columns, replaced, replacement, odd_only)
        else:
            print(flush=True)


if __name__ == "__main__":
    main(sys.argv)
