#!/usr/bin/env python3
"""Copies standard input to standard output line by line, each line behind the time it came
(seconds since the epoch, six decimals). The first line, "ready", says that it runs."""
import os
import sys
import time

out = sys.stdout.buffer
out.write(b"%.6f ready\n" % time.time())
out.flush()
rest = b""
while True:
    piece = os.read(0, 1 << 16)
    if not piece:
        break
    at = b"%.6f " % time.time()
    lines = (rest + piece).split(b"\n")
    rest = lines.pop()
    out.write(b"".join(at + line + b"\n" for line in lines))
    out.flush()
