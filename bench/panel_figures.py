#!/usr/bin/python3
"""Figures of lcd-panel against a real broker (Debian's mosquitto on 127.0.0.1 at a free port),
on the simulated module on the real clock, with a bus trace and the Pi 4 bus model.

- Latency, from a state published to the panel showing it: host wall time from just before the
  publisher's call (paho-mqtt, QoS 0) to the panel's `--verbose` line "shown SECONDS MS", printed
  once the frame holding the state is handed to the display (broker, the panel's MQTT thread, the
  wait for its next pass, drawing), plus the modelled Pi 4 wire time of that frame's SPI transfers,
  read from the trace (each transfer priced at the SPI clock and per-transfer gap of the
  simulator's own Pi 4 report). States go one at a time, 20 to 40 ms apart, so that each frame
  holds one.
- Wire bytes per state update: every SPI byte (commands, windows and pixels) from that frame until
  the next state's, so the frames of an animation the state starts count too.
- Messages per second sustained without backlog: states to the bar at rising paced rates for 2 s
  each, host wall time from publish to the frame handed to the display; a rate is sustained when
  every state is taken, the step's median latency is within one pass (5 ms) of the bar's
  one-at-a-time median, and the median of its last quarter within one pass of its first quarter's.
  States that come within one pass share its frame.

Usage: panel_figures.py LCD_PANEL
"""
import getpass
import os
import random
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import time

import paho.mqtt.client as mqtt

MOSQUITTO = "/usr/sbin/mosquitto"
PASS_MS = 5
UPDATES = 200
RATES = (250, 500, 1000, 2000, 4000, 8000, 16000, 32000, 64000)
STEP_S = 2
REPORT = re.compile(r"SPI ([\d.]+) ms: (\d+) transfers, (\d+) bytes at ([\d.]+) MHz")

PAGES = """
[mqtt]
host = "127.0.0.1"
port = {port}
qos = 0
base_topic = "bench-panel"
client_id = "bench-panel"

[idle]
dim_after = 0
dark_after = 0

[[pages]]
objects = [
{objects}
]
"""
# The page: (id, type, x, y, width, height, more keys); each bound to bench/ID.
OBJECTS = (
    ("temp", "label", 10, 10, 0, 0, 'format = "{:.1f} °C"'),
    ("fill", "bar", 10, 50, 150, 20, ""),
    ("lamp", "switch", 10, 90, 60, 30, ""),
    ("level", "slider", 10, 140, 150, 30, ""),
    ("setpoint", "arc", 30, 190, 110, 110, "min = 10, max = 30"),
)


def spread(i):
    """The i-th of 0 to 100, each unlike the one before."""
    return str(i * 37 % 101)


# (what, topic, the i-th payload): each payload differs from the one before, so each redraws.
KINDS = (
    ("label text", "bench/temp", lambda i: f"{18 + (i * 7 % 60) / 10:.1f}"),
    ("bar value", "bench/fill", spread),
    ("switch on/off", "bench/lamp", lambda i: "ON" if i % 2 else "OFF"),
    ("slider value", "bench/level", spread),
    ("arc value", "bench/setpoint", lambda i: str(10 + i * 7 % 21)),
)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_broker(work, port):
    conf = os.path.join(work, "mosquitto.conf")
    with open(conf, "w", encoding="ascii") as out:
        # As root, mosquitto would become the user "mosquitto", who may not read our folder.
        out.write(f"listener {port} 127.0.0.1\nuser {getpass.getuser()}\nallow_anonymous true\n")
    broker = subprocess.Popen([MOSQUITTO, "-c", conf], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.1).close()
            return broker
        except OSError:
            time.sleep(0.05)
    sys.exit("panel_figures.py: mosquitto did not start")


def start_panel(panel, work, port):
    config = os.path.join(work, "pages.toml")
    with open(config, "w", encoding="utf-8") as out:
        out.write(PAGES.format(port=port, objects=",\n".join(
            f'  {{ id = "{name}", type = "{kind}", x = {x}, y = {y}, state_topic = "bench/{name}"'
            + (f", width = {width}, height = {height}" if width else "")
            + (f", {more}" if more else "") + " }"
            for name, kind, x, y, width, height, more in OBJECTS)))
    env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
    env.update(LCD_SIM_CLOCK="real", LCD_SIM_PNG="", LCD_SIM_SCRIPT=os.devnull,
               LCD_SIM_TRACE=os.path.join(work, "trace"),
               LCD_SIM_TIMING="pi4:" + os.path.join(work, "timing"))
    return subprocess.Popen([panel, "--config", config, "--verbose"], env=env,
                            stdout=open(os.path.join(work, "out"), "w", encoding="utf-8"),
                            stderr=open(os.path.join(work, "err"), "w", encoding="utf-8"))


def wait_connected(work, process):
    for _ in range(200):
        with open(os.path.join(work, "err"), encoding="utf-8") as err:
            said = err.read()
        if "connected to the broker" in said:
            return
        if process.poll() is not None:
            break
        time.sleep(0.05)
    sys.exit("panel_figures.py: lcd-panel did not connect: " + said)


def publisher(port):
    client = mqtt.Client(client_id="bench-publisher", protocol=mqtt.MQTTv311)
    client.connect("127.0.0.1", port)
    client.loop_start()
    return client


def paced(client, topic, payload, rate, seconds):
    """Publishes at `rate` a second for `seconds`; the time of each publish."""
    sent = []
    count = int(rate * seconds)
    start = time.monotonic()
    while len(sent) < count:
        due = min(count, int((time.monotonic() - start) * rate) + 1)
        while len(sent) < due:
            sent.append(time.monotonic())
            client.publish(topic, payload(len(sent)), qos=0)
        time.sleep(0.0005)
    return sent


def frames_taken(out_path):
    """For each state the panel took, in order: (topic, payload, when its frame was shown:
    monotonic seconds, the module's ms)."""
    states, waiting = [], []
    with open(out_path, encoding="utf-8") as out:
        for line in out:
            fields = line.rstrip("\n").split(" ", 2)
            if fields[0] == "state":
                waiting.append((fields[1], fields[2] if len(fields) > 2 else ""))
            elif fields[0] == "shown":
                shown = float(fields[1]), int(fields[2])
                states += [(topic, payload) + shown for topic, payload in waiting]
                waiting = []
    return states


def spi_transfers(trace_path):
    """(ms, bytes) of every SPI transfer, in time order."""
    out = []
    with open(trace_path, encoding="ascii") as trace:
        for line in trace:
            fields = line.split()
            if fields[1] == "spi":
                out.append((float(fields[0]), int(fields[3].rstrip(":").split("=")[1])))
    out.sort()
    return out


def pi4_pricing(timing_path):
    """(µs a transfer, µs a byte) of the simulator's Pi 4 model, from its report on the run."""
    with open(timing_path, encoding="ascii") as report:
        spi_ms, transfers, nbytes, mhz = REPORT.search(report.read()).groups()
    per_byte = 8 / float(mhz)
    return (float(spi_ms) * 1000 - int(nbytes) * per_byte) / int(transfers), per_byte


def on_wire(transfers, start_ms, end_ms):
    """(transfers, bytes) of the first frame sent from module ms `start_ms` (the traffic until a
    quiet millisecond), and of everything sent from then until `end_ms` (with the frames of any
    animation)."""
    first = None
    count = nbytes = 0
    last = None
    for t, n in transfers:
        if t < start_ms or t >= end_ms:
            continue
        if first is None and last is not None and t - last > 1.0:
            first = (count, nbytes)
        count, nbytes, last = count + 1, nbytes + n, t
    return first or (count, nbytes), (count, nbytes)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, round(p / 100 * (len(ordered) - 1)))]


def run(panel_path):
    """Runs the broker, the panel and the publisher: (the states the panel took, the SPI
    transfers, the Pi 4 pricing, when each kind's states were sent, (rate, when each was sent) of
    each paced step)."""
    rng = random.Random(29)
    with tempfile.TemporaryDirectory() as work:
        port = free_port()
        broker = start_broker(work, port)
        panel = start_panel(panel_path, work, port)
        try:
            wait_connected(work, panel)
            client = publisher(port)
            time.sleep(1)
            sent_at = {}
            for what, topic, payload in KINDS:
                sent_at[what] = []
                # First a state unlike the first measured one: from unknown to known may look
                # the same.
                client.publish(topic, payload(UPDATES - 1), qos=0)
                for i in range(UPDATES):
                    time.sleep(rng.uniform(0.020, 0.040))
                    sent_at[what].append(time.monotonic())
                    client.publish(topic, payload(i), qos=0)
            time.sleep(0.5)
            steps = []
            for rate in RATES:
                steps.append((rate, paced(client, "bench/fill", spread, rate, STEP_S)))
                time.sleep(1)
            client.loop_stop()
            client.disconnect()
        finally:
            panel.terminate()
            panel.wait(timeout=30)
            broker.kill()
            broker.wait()
        return (frames_taken(os.path.join(work, "out")),
                spi_transfers(os.path.join(work, "trace")),
                pi4_pricing(os.path.join(work, "timing")), sent_at, steps)


def update_figures(mine, sent, transfers, pricing):
    """(latency ms, of which host ms, of which wire ms, for each state; (transfers, bytes) of each
    frame; frames replaced before they were sent) of one kind's states."""
    gap_us, byte_us = pricing
    # Each frame once: on a busy host two states may come in one pass and share its frame.
    frame_ms = sorted({ms for _, _, _, ms in mine})
    mono = {ms: shown for _, _, shown, ms in mine}
    ends = frame_ms[1:] + [frame_ms[-1] + 20]
    frames = {ms: on_wire(transfers, ms, end) for ms, end in zip(frame_ms, ends)}
    # A frame the worker had not begun to send when the next came (the host held it up) was
    # replaced by that one: its state was shown by the next frame that went out.
    sent_as, later = {}, None
    for ms in reversed(frame_ms):
        later = ms if frames[ms][0][0] > 0 else later
        sent_as[ms] = later
    if None in sent_as.values():
        sys.exit("panel_figures.py: the last frame of a kind sent nothing")
    host = [(mono[sent_as[ms]] - t) * 1000 for (_, _, _, ms), t in zip(mine, sent)]
    first = [frames[sent_as[ms]][0] for _, _, _, ms in mine]
    wire = [(n * gap_us + b * byte_us) / 1000 for n, b in first]
    whole = [whole for first, whole in frames.values() if first[0] > 0]
    replaced = sum(1 for ms in frame_ms if sent_as[ms] != ms)
    return [h + w for h, w in zip(host, wire)], host, wire, whole, replaced


def report_updates(taken, transfers, pricing, sent_at):
    """Prints the latency and wire figures of each kind; the bar's host and wire medians."""
    gap_us, byte_us = pricing
    print(f"lcd-panel, states through mosquitto (QoS 0) on this host, the simulated module on the"
          f" real clock; wire time by the Pi 4 model ({8 / byte_us:.1f} MHz SPI,"
          f" {gap_us:.0f} µs a transfer), {UPDATES} states of each kind one at a time:")
    print(f"  {'update':14} {'latency median':>14} {'p99':>7}   {'host':>5} {'wire':>5}"
          f"   {'bytes':>6} {'transfers':>9}")
    at, bar = 0, None
    for what, topic, payload in KINDS:
        mine = taken[at + 1:at + 1 + UPDATES]
        at += 1 + UPDATES
        if len(mine) != UPDATES or any((t, p) != (topic, payload(i))
                                       for i, (t, p, _, _) in enumerate(mine)):
            sys.exit(f"panel_figures.py: the panel did not take the {what} states in order")
        figures = update_figures(mine, sent_at[what], transfers, pricing)
        total, host, wire, whole, replaced = figures
        if topic == "bench/fill":
            bar = statistics.median(host), statistics.median(wire)
        print(f"  {what:14} {statistics.median(total):11.2f} ms {percentile(total, 99):5.2f} ms"
              f"   {statistics.median(host):5.2f} {statistics.median(wire):5.2f}"
              f"   {statistics.median(b for _, b in whole):6.0f}"
              f" {statistics.median(n for n, _ in whole):9.0f}"
              f"{f'   (frames replaced before sent: {replaced})' if replaced else ''}")
    print("  (latency = host wall time from publish to the frame handed to the display + its Pi 4"
          " wire time; host and wire are medians in ms, bytes and transfers per update are"
          " medians)")
    return at, bar


def report_rates(taken, steps, bar):
    """Prints each paced step and the rate sustained without backlog."""
    one_at_a_time, bar_wire = bar
    print(f"states to the bar at paced rates, {STEP_S} s each (latency from publish to the frame"
          f" handed to the display):")
    best, limit, at = 0, "", 0
    for rate, sent in steps:
        mine = taken[at:at + len(sent)]
        at += len(sent)
        whole = len(mine) == len(sent)
        latency = [(shown - t) * 1000 for (_, _, shown, _), t in zip(mine, sent)]
        quarter = max(1, len(latency) // 4)
        median = statistics.median(latency)
        growth = statistics.median(latency[-quarter:]) - statistics.median(latency[:quarter])
        published = (len(sent) - 1) / (sent[-1] - sent[0])
        kept = whole and median <= one_at_a_time + PASS_MS and growth <= PASS_MS
        print(f"  asked {rate:6}/s published {published:8.0f}/s:"
              f" {'all taken' if whole else 'NOT all taken'}, median {median:6.2f} ms,"
              f" p99 {percentile(latency, 99):7.2f} ms, end minus start {growth:+7.2f} ms"
              f" -> {'sustained' if kept else 'backlog'}")
        if not kept:
            break
        best = min(rate, round(published))
        if published < 0.95 * rate or rate == RATES[-1]:
            limit = " (as fast as the publisher went: the panel kept up)"
            break
    print(f"  sustained without backlog: {best} states/s{limit}; states within a pass share its"
          f" frame, and a bar's frame takes {bar_wire:.2f} ms of Pi 4 wire, less than a pass"
          f" ({PASS_MS} ms)")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: panel_figures.py LCD_PANEL")
    taken, transfers, pricing, sent_at, steps = run(sys.argv[1])
    at, bar = report_updates(taken, transfers, pricing, sent_at)
    report_rates(taken[at:], steps, bar)


if __name__ == "__main__":
    main()
