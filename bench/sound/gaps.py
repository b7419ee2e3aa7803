#!/usr/bin/env python3
"""Counts the gaps in a recording: runs of exact zeros (both channels) longer than 20 ms.
The silence before the first sound and after the last is no gap: a player starts and stops.
Reads raw stereo float32 at 44.1 kHz.
   gaps.py <file.raw>   prints "<seconds heard> <gaps> <longest gap ms>"."""
import re
import sys

RATE = 44100
FRAME = 8  # two float32 samples
LIMIT = RATE * 20 // 1000

with open(sys.argv[1], "rb") as raw:
    data = raw.read()
data = data[: len(data) // FRAME * FRAME]
frames = len(data) // FRAME
# Whole frames of zero bytes inside each run of them.
runs = []
for match in re.finditer(rb"\x00{%d,}" % (FRAME * LIMIT), data):
    first = -(-match.start() // FRAME)
    end = match.end() // FRAME
    if end - first > LIMIT:
        runs.append((first, end))
leading = runs[0][1] if runs and runs[0][0] == 0 else 0
trailing = runs[-1][0] if runs and runs[-1][1] == frames else frames
gaps = [end - first for first, end in runs if first > 0 and end < frames]
heard = max(trailing - leading, 0) / RATE
print(f"{heard:.1f} {len(gaps)} {max(gaps, default=0) * 1000 / RATE:.0f}")
