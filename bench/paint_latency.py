#!/usr/bin/python3
"""Touch-to-panel latency of the paint example on the simulator's Pi 4 bus model.

Runs PAINT (the example's binary) on the virtual clock with Pi 4 bus time, a two-finger touch
script and a bus trace, then measures, for every touch report, the time from the report (the touch
controller's interrupt edge) to the end of the first frame sent after the program read it (the
presenter's wait after its last transfer). Usage: paint_latency.py PAINT
"""
import os
import statistics
import subprocess
import sys
import tempfile

# Two fingers drawing for a second and a half, reports every 10 ms while down.
SCRIPT = """\
1000 0 down 20 60
+0   1 down 150 300
+600 0 move 150 200
+0   1 move 60 120
+600 1 move 20 300
+0   0 move 40 280
+100 0 up
+0   1 up
"""


def events(trace_path):
    """(time in ms, event name, the rest) for each trace line, in time order."""
    rows = []
    with open(trace_path, encoding="ascii") as trace:
        for line in trace:
            fields = line.split(maxsplit=2)
            rows.append((float(fields[0]), fields[1], fields[2] if len(fields) > 2 else ""))
    rows.sort(key=lambda row: row[0])  # stable: the threads' lines come in host order
    return rows


def latencies(rows):
    """Milliseconds from each report to the end of the frame that showed it."""
    out = []
    for i, (time, name, _) in enumerate(rows):
        if name != "edge":
            continue
        stage = "read"
        for later, later_name, rest in rows[i + 1:]:
            if stage == "read" and later_name == "i2c-read":
                stage = "frame"
            elif stage == "frame" and later_name == "spi":
                stage = "landed"
            elif stage == "landed" and later_name == "delay" and rest.startswith("ms=0"):
                out.append(later - time)
                break
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: paint_latency.py PAINT")
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "script.txt")
        trace = os.path.join(work, "trace.txt")
        with open(script, "w", encoding="ascii") as out:
            out.write(SCRIPT)
        env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
        env.update(LCD_SIM_CLOCK="virtual", LCD_SIM_TIMING="pi4:" + os.path.join(work, "timing.txt"),
                   LCD_SIM_SCRIPT=script, LCD_SIM_EXIT_WHEN_DONE="1", LCD_SIM_PNG="", LCD_SIM_TRACE=trace)
        subprocess.run([sys.argv[1]], env=env, check=True, stdout=subprocess.DEVNULL)
        found = latencies(events(trace))
    if not found:
        sys.exit("paint_latency.py: no report reached the panel")
    found.sort()
    print(f"paint touch-to-panel latency, Pi 4 bus model, {len(found)} reports: "
          f"median {statistics.median(found):.2f} ms, 90th percentile {found[int(0.9 * (len(found) - 1))]:.2f} ms, "
          f"max {found[-1]:.2f} ms, min {found[0]:.2f} ms")


if __name__ == "__main__":
    main()
