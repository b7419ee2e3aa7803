#!/usr/bin/env python3
"""Frame intervals, one per line in milliseconds, on standard input: prints
"<frames> <median ms> <p99 ms> <count over 50 ms>"."""
import sys

values = sorted(float(line) for line in sys.stdin if line.strip())
if not values:
    print("0 - - -")
    sys.exit()
def at(q):
    return values[min(len(values) - 1, int(q * len(values)))]
print(f"{len(values)} {at(0.5):.1f} {at(0.99):.1f} {sum(v > 50 for v in values)}")
