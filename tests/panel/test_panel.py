"""lcd-panel against a real broker: Debian's mosquitto on 127.0.0.1 at a free port, with a generated
configuration (and a generated CA and certificate for TLS). The panel runs on the simulated module
on the real clock, touched by touch scripts; states are published and commands read with the
broker's own clients.

Nothing here waits for a time: each step waits for what it needs (a line from the panel, a message
through the broker), and a touch script starts when the test opens its gate (the script's `wait`
line), on the virtual clock so that the panel sees every report of a gesture however busy the
machine is. DEADLINE_S only ends a wait for something that never comes."""
import getpass
import json
import math
import os
import socket
import subprocess
import time
from pathlib import Path

import pytest
from PIL import Image

BUILD = Path(os.environ.get("LCD_BINARY_DIR", "build")).resolve()
PANEL = BUILD / "programs" / "lcd-panel" / "lcd-panel"
MOSQUITTO = "/usr/sbin/mosquitto"
DEADLINE_S = 180

if not PANEL.exists() or not Path(MOSQUITTO).exists():
    pytest.skip("lcd-panel or mosquitto is not there", allow_module_level=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Broker:
    def __init__(self, folder, extra="", port=None):
        self.folder, self.extra = folder, extra
        self.port = port or free_port()
        self.process = None

    def start(self):
        conf = self.folder / "mosquitto.conf"
        # As root, mosquitto would become the user "mosquitto", who may not read the test's files.
        conf.write_text(f"listener {self.port} 127.0.0.1\nuser {getpass.getuser()}\npersistence true\n"
                        f"persistence_location {self.folder}/\n{self.extra or 'allow_anonymous true'}\n")
        self.process = subprocess.Popen([MOSQUITTO, "-c", str(conf)], stdout=subprocess.DEVNULL,
                                        stderr=open(self.folder / "mosquitto.log", "a"))
        end = time.time() + DEADLINE_S
        while time.time() < end and self.process.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return self
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("mosquitto did not start: " + (self.folder / "mosquitto.log").read_text())

    def kill(self):
        self.process.kill()
        self.process.wait()

    def publish(self, topic, payload, retain=False, *args):
        subprocess.run(["mosquitto_pub", "-p", str(self.port), "-t", topic, "-m", payload, *(["-r"] if retain else []), *args],
                       check=True, timeout=DEADLINE_S)

    def subscribe(self, topic, count):
        """Starts a client that prints the next `count` messages on `topic` as "topic payload" lines."""
        return subprocess.Popen(["mosquitto_sub", "-p", str(self.port), "-t", topic, "-v", "-C", str(count),
                                 "-W", str(DEADLINE_S)], stdout=subprocess.PIPE, text=True)


@pytest.fixture
def broker(tmp_path):
    b = Broker(tmp_path).start()
    yield b
    if b.process.poll() is None:
        b.kill()


PAGES = """
[mqtt]
host = "127.0.0.1"
port = {port}
base_topic = "panel"
client_id = "panel-test"
{mqtt_extra}

[discovery]
node_id = "test_panel"
name = "Test panel"

[[pages]]
  [[pages.objects]]
  id = "lamp"
  type = "switch"
  x = 100
  y = 20
  width = 60
  height = 30
  state_topic = "home/lamp"
  command_topic = "home/lamp/set"

  [[pages.objects]]
  id = "go"
  type = "button"
  x = 10
  y = 20
  width = 80
  height = 40
  text = "Go"
  command_topic = "home/go"
  payload = "GO"

  [[pages.objects]]
  id = "temp"
  type = "label"
  x = 10
  y = 80
  state_topic = "home/sensor"
  state_path = "sensors.0.value"
  format = "{{:.1f}} C"

  [[pages.objects]]
  id = "level"
  type = "slider"
  x = 10
  y = 130
  width = 150
  height = 30
  min = 0
  max = 100
  state_topic = "home/level"
  command_topic = "home/level/set"

  [[pages.objects]]
  id = "fill"
  type = "bar"
  x = 10
  y = 180
  width = 150
  height = 20
  state_topic = "home/fill"
"""


class Panel:
    """lcd-panel on the simulated module; with touches (lines of a touch script), on the virtual clock
    and held until go()."""

    started = []  # every panel of the test running, ended by the end_panels fixture

    def __init__(self, folder, broker_port, mqtt_extra="", touches=None, pages=None):
        Panel.started.append(self)
        self.folder = folder
        self.config = folder / "pages.toml"
        self.config.write_text((pages or PAGES).format(port=broker_port, mqtt_extra=mqtt_extra))
        self.png = folder / "panel.png"
        self.gate = folder / "go"
        env = {k: v for k, v in os.environ.items() if not k.startswith("LCD_SIM_")}
        env.update(LCD_SIM_CLOCK="real", LCD_SIM_PNG=str(self.png), LCD_SIM_SCRIPT=os.devnull)
        if touches:
            script = folder / "touch.txt"
            script.write_text(f"period 10\nwait {self.gate}\n" + "\n".join(touches) + "\n")
            env.update(LCD_SIM_CLOCK="virtual", LCD_SIM_SCRIPT=str(script))
        self.err_path, self.out_path = folder / "panel.err", folder / "panel.out"
        self.process = subprocess.Popen([str(PANEL), "--config", str(self.config), "--verbose"], env=env,
                                        stdout=open(self.out_path, "w"), stderr=open(self.err_path, "w"), text=True)

    def wait_for(self, text):
        """Waits until standard error holds `text`."""
        self.wait_until(lambda: text in self.err(), f"said {text!r}")

    def wait_for_states(self, *topics):
        """Waits until standard output tells a state taken from each topic."""
        self.wait_until(lambda: all(f"state {t} " in self.out() for t in topics), f"took states from {topics}")

    def wait_until(self, done, what):
        end = time.time() + DEADLINE_S
        while time.time() < end and self.process.poll() is None and not done():
            time.sleep(0.05)
        assert done(), f"the panel never {what}; it said: {self.err()}"

    def go(self):
        """Starts the touches."""
        self.gate.touch()

    def err(self):
        return self.err_path.read_text()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=DEADLINE_S)
        return self.process.returncode, self.out()

    def out(self):
        return self.out_path.read_text()

    def picture(self):
        return Image.open(self.png).convert("RGB")


@pytest.fixture(autouse=True)
def end_panels():
    """A test that fails leaves no panel running."""
    yield
    for panel in Panel.started:
        if panel.process.poll() is None:
            panel.process.kill()
            panel.process.wait()
    Panel.started.clear()


def messages(client):
    out, _ = client.communicate(timeout=DEADLINE_S)
    return [tuple(line.split(" ", 1)) if " " in line else (line, "") for line in out.splitlines()]


class Recorder:
    """mosquitto_sub on some topics, its "topic payload" lines kept in a file as they come; ready once
    it has seen a message of its own, so that nothing published after is missed. A durable one keeps
    its session in the broker, which queues what comes while it is away (a broker killed and started
    again, when the broker saves its state at each change)."""

    def __init__(self, broker, folder, *topics, durable=False):
        self.path = folder / "recorded.txt"
        ready = "recorder/ready"
        session = ["-c", "-i", "test-recorder", "-q", "1"] if durable else []
        self.process = subprocess.Popen(["mosquitto_sub", "-p", str(broker.port), "-v", *session,
                                         *[a for t in (ready, *topics) for a in ("-t", t)]], stdout=open(self.path, "w"))
        end = time.time() + DEADLINE_S
        while not self.payloads(ready) and time.time() < end:
            broker.publish(ready, "1")
            time.sleep(0.1)
        assert self.payloads(ready), "mosquitto_sub never subscribed"

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait(timeout=DEADLINE_S)

    def payloads(self, topic):
        return [line.split(" ", 1)[1] for line in self.path.read_text().splitlines() if line.split(" ", 1)[0] == topic]

    def wait_for(self, topic, done):
        """Waits until done(the payloads so far on topic) holds."""
        end = time.time() + DEADLINE_S
        while time.time() < end and not done(self.payloads(topic)):
            time.sleep(0.05)
        assert done(self.payloads(topic)), self.path.read_text()


def picture_after(broker, folder, states, pages=None):
    """What the panel shows once it has taken these (topic, payload) states: its last picture, which
    the simulator writes as the panel ends, after the frames handed to the display have landed."""
    folder.mkdir()
    panel = Panel(folder, broker.port, pages=pages)
    panel.wait_for("connected to the broker")
    for topic, payload in states:
        broker.publish(topic, payload)
    panel.wait_until(lambda: panel.out().count("state ") >= len(states), f"took the {len(states)} states")
    code, _ = panel.stop()
    assert code == 0, panel.err()
    return panel, panel.picture()


# The panel's x is the controller's mirrored (171 - x); rows are the same.
def at(x, y):
    return f"{171 - x} {y}"


def test_retained_states_at_start_and_commands_from_touch(tmp_path, broker):
    broker.publish("home/lamp", "ON", retain=True)
    broker.publish("home/sensor", json.dumps({"sensors": [{"value": 21.46}]}), retain=True)
    broker.publish("home/level", "40", retain=True)
    touches = [
        f"0 0 down {at(130, 35)}", "+60 0 up",                        # the switch: ON -> OFF
        f"+500 0 down {at(50, 40)}", "+60 0 up",                      # the button
        f"+500 0 down {at(50, 145)}", f"+300 0 move {at(150, 145)}", "+50 0 up",  # the slider to the end
    ]
    with Recorder(broker, tmp_path, "home/+/set", "home/go") as recorded:
        panel = Panel(tmp_path, broker.port, touches=touches)
        panel.wait_for_states("home/lamp", "home/sensor", "home/level")
        panel.go()
        recorded.wait_for("home/level/set", lambda got: got)
        code, out = panel.stop()
    assert code == 0, panel.err()
    assert recorded.payloads("home/lamp/set") == ["OFF"]
    assert recorded.payloads("home/go") == ["GO"]
    assert recorded.payloads("home/level/set") == ["100"]
    # --verbose tells each command as it goes, and each frame after the states it shows.
    lines = out.splitlines()
    assert {"command home/lamp/set OFF", "command home/go GO", "command home/level/set 100"} <= set(lines)
    after = lines[next(i for i, line in enumerate(lines) if line.startswith("state home/sensor")):]
    assert next(line for line in after if not line.startswith("state ")).startswith("shown ")


def test_label_format_and_unknown_values_on_the_panel(tmp_path, broker):
    panel, unknown = picture_after(broker, tmp_path / "bad", [
        ("home/sensor", "not json"), ("home/sensor", "not json either"), ("home/fill", "x" * 70000),
        ("home/lamp", "MAYBE"), ("panel/backlight/set", json.dumps({"state": 150}))])  # that one once ended it
    err = panel.err()
    # Each bad topic is told once, with what was wrong, and its widget shows the value as unknown.
    assert err.count("home/sensor: the payload 'not json' is not JSON; temp shows its value as unknown") == 1
    assert "not json either" not in err
    assert "home/fill: the payload is longer than 64 KiB" in err
    assert "home/lamp: the payload 'MAYBE' is neither 'ON' nor 'OFF'" in err
    assert "panel/backlight/set: want ON, OFF or" in err
    _, known = picture_after(broker, tmp_path / "good", [
        ("home/sensor", json.dumps({"sensors": [{"value": 7}]})), ("home/fill", "100")])
    # The bar fills to its end once it has a value; the label's area changed from "?" to "7.0 C".
    row = 190
    assert known.getpixel((155, row)) != unknown.getpixel((155, row))
    assert known.crop((10, 80, 90, 100)).tobytes() != unknown.crop((10, 80, 90, 100)).tobytes()


def test_broker_lost_and_back(tmp_path):
    # The broker saves its state at every change, so that the recorder's session outlives a kill.
    broker = Broker(tmp_path, "allow_anonymous true\nautosave_interval 1\nautosave_on_changes true\n"
                              "queue_qos0_messages true").start()
    try:
        with Recorder(broker, tmp_path, "home/go", durable=True) as recorded:
            panel = Panel(tmp_path, broker.port, touches=[f"0 0 down {at(50, 40)}", "+60 0 up"])
            panel.wait_for("connected to the broker")
            assert ("panel/availability", "online") in messages(broker.subscribe("panel/availability", 1))
            broker.kill()
            panel.wait_for("lost the broker")
            panel.go()  # the button, pressed while the broker is down
            panel.wait_for("kept until the broker is back")
            broker.start()
            panel.wait_for("sent the 1 commands kept while offline")
            recorded.wait_for("home/go", lambda got: got)
        assert recorded.payloads("home/go") == ["GO"]
        assert ("panel/availability", "online") in messages(broker.subscribe("panel/availability", 1))
        code, _ = panel.stop()
        assert code == 0
        assert ("panel/availability", "offline") in messages(broker.subscribe("panel/availability", 1))
    finally:
        broker.kill()


def test_last_will_when_the_panel_dies(tmp_path, broker):
    panel = Panel(tmp_path, broker.port)
    panel.wait_for("connected to the broker")
    with Recorder(broker, tmp_path, "panel/availability") as recorded:
        recorded.wait_for("panel/availability", lambda got: got == ["online"])  # retained
        panel.process.kill()
        panel.process.wait()
        recorded.wait_for("panel/availability", lambda got: got[1:] == ["offline"])


def test_wrong_password_is_said_and_nothing_is_shown_of_it(tmp_path):
    passwords = tmp_path / "passwords"
    subprocess.run(["mosquitto_passwd", "-c", "-b", str(passwords), "panel", "right-secret"], check=True)
    os.chmod(passwords, 0o600)
    broker = Broker(tmp_path, f"allow_anonymous false\npassword_file {passwords}").start()
    try:
        credentials = tmp_path / "credentials"
        credentials.write_text("username = panel\npassword = wrong-secret\n")
        os.chmod(credentials, 0o644)
        refused = subprocess.run([str(PANEL), "--config", str(_config(tmp_path, broker.port, credentials))],
                                 capture_output=True, text=True, timeout=DEADLINE_S)
        assert refused.returncode == 2
        assert "may be read by others (mode 0644): chmod 600" in refused.stderr
        os.chmod(credentials, 0o600)
        panel = Panel(tmp_path, broker.port, mqtt_extra=f'credentials = "{credentials}"')
        panel.wait_for("refused the connection")
        code, _ = panel.stop()
        assert code == 0
        assert "wrong-secret" not in panel.err()
        credentials.write_text("username = panel\npassword = right-secret\n")
        panel = Panel(tmp_path, broker.port, mqtt_extra=f'credentials = "{credentials}"')
        panel.wait_for("connected to the broker")
        panel.stop()
        assert "right-secret" not in panel.err()
    finally:
        broker.kill()


def _config(folder, port, credentials):
    path = folder / "bad.toml"
    path.write_text(PAGES.format(port=port, mqtt_extra=f'credentials = "{credentials}"'))
    return path


def _certificates(folder, name):
    """A CA and a server certificate for 127.0.0.1 signed by it."""
    ca_key, ca = folder / f"{name}-ca.key", folder / f"{name}-ca.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", f"/CN={name} CA",
                    "-keyout", str(ca_key), "-out", str(ca)], check=True, capture_output=True)
    key, csr, cert = folder / f"{name}.key", folder / f"{name}.csr", folder / f"{name}.pem"
    subprocess.run(["openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", str(key),
                    "-out", str(csr)], check=True, capture_output=True)
    ext = folder / f"{name}.ext"
    ext.write_text("subjectAltName = IP:127.0.0.1\n")
    subprocess.run(["openssl", "x509", "-req", "-in", str(csr), "-CA", str(ca), "-CAkey", str(ca_key), "-CAcreateserial",
                    "-days", "2", "-extfile", str(ext), "-out", str(cert)], check=True, capture_output=True)
    return ca, cert, key


def test_tls_with_the_right_and_a_wrong_ca(tmp_path):
    ca, cert, key = _certificates(tmp_path, "broker")
    other_ca, _, _ = _certificates(tmp_path, "other")
    broker = Broker(tmp_path, f"allow_anonymous true\ncafile {ca}\ncertfile {cert}\nkeyfile {key}").start()
    try:
        panel = Panel(tmp_path, broker.port, mqtt_extra=f'ca_file = "{other_ca}"')
        panel.wait_for("certificate verify failed")
        assert panel.stop()[0] == 0
        panel = Panel(tmp_path, broker.port, mqtt_extra=f'ca_file = "{ca}"')
        panel.wait_for("connected to the broker")
        assert panel.stop()[0] == 0
    finally:
        broker.kill()


def test_a_burst_of_ten_thousand_states(tmp_path):
    # The broker keeps the whole burst for the panel (by default it drops beyond 1000 queued), so
    # that every state must arrive, however slow this machine or this build is.
    broker = Broker(tmp_path, "allow_anonymous true\nmax_queued_messages 20000").start()
    panel = Panel(tmp_path, broker.port)
    panel.wait_for("connected to the broker")
    lines = "\n".join(str(i % 101) for i in range(10000)) + "\n100\n"
    subprocess.run(["mosquitto_pub", "-p", str(broker.port), "-t", "home/fill", "-l", "-q", "1"], input=lines, text=True,
                   check=True, timeout=DEADLINE_S)
    panel.wait_until(lambda: panel.out().count("state home/fill") >= 10001, "took the whole burst")
    rss_kb = int(next(line.split()[1] for line in open(f"/proc/{panel.process.pid}/status") if line.startswith("VmRSS")))
    code, out = panel.stop()
    broker.kill()
    assert code == 0
    assert out.count("state home/fill") == 10001
    assert rss_kb < (256 if os.environ.get("LCD_SANITIZED") else 64) * 1024
    picture = panel.picture()
    assert picture.getpixel((155, 190)) == picture.getpixel((15, 190))  # filled to its end: the last state


def test_home_assistant_discovery(tmp_path, broker):
    configs = broker.subscribe("homeassistant/#", 2)
    panel = Panel(tmp_path, broker.port)
    got = dict(messages(configs))
    panel.stop()
    light = json.loads(got["homeassistant/light/test_panel/backlight/config"])
    # Home Assistant's MQTT light, JSON schema: what it requires, and the device it belongs to.
    assert light["schema"] == "json" and light["command_topic"] == "panel/backlight/set"
    assert light["state_topic"] == "panel/backlight/state" and light["availability_topic"] == "panel/availability"
    assert light["unique_id"] == "test_panel_backlight" and light["device"]["identifiers"] == ["test_panel"]
    trigger = json.loads(got["homeassistant/device_automation/test_panel/go/config"])
    assert trigger["automation_type"] == "trigger" and trigger["topic"] == "panel/trigger/go"
    assert trigger["type"] == "button_short_press" and trigger["subtype"] == "go"
    assert trigger["device"]["identifiers"] == ["test_panel"]


@pytest.mark.parametrize("text, where", [
    ("[[pages]]\n[[pages.objects]]\nid = \"a\"\ntype = \"knob\"\n", ":4:8: unknown type \"knob\": use label, button, switch, checkbox, slider, arc or bar"),
    ("[[pages]]\n[[pages.objects]]\nid = \"a\"\ntype = \"label\"\ncolour = 3\n", ":5:1: unknown key \"colour\" in [pages.objects]"),
    ("[mqtt]\nport = 70000\n[[pages]]\n", ":2:8: port must be from 1 to 65535"),
    ("[[pages]]\n[[pages.objects]]\nid = \"a\"\ntype = \"switch\"\ncommand_topic = \"a/#\"\n", ":5:17: command_topic must not hold the wildcards + or #"),
    ("rotation = 45\n[[pages]]\n", ":1:12: rotation must be 0, 90, 180 or 270"),
    ("[mqtt]\n", ":1:1: the file has no [[pages]]"),
])
def test_errors_in_the_file_at_their_place(tmp_path, text, where):
    path = tmp_path / "p.toml"
    path.write_text(text)
    result = subprocess.run([str(PANEL), "--config", str(path)], capture_output=True, text=True, timeout=DEADLINE_S)
    assert result.returncode == 2
    assert result.stderr == f"lcd-panel: {path}{where}\n"


# Two titled pages holding every kind of widget that is set by a state or touched. Positions are in
# the page, below the title bar (TITLE_BAR pixels high).
TITLE_BAR = 35
DRAG_INTERVAL_MS = 250
WIDGETS = {
    "Main": [
        dict(id="fan", type="checkbox", x=10, y=5, width=150, height=30, text="Fan", state_topic="home/fan",
             command_topic="home/fan/set", payload_on="spin", payload_off="stop"),
        dict(id="scene", type="button", x=10, y=45, width=150, height=40, state_topic="home/scene",
             format="Scene {:.0f}", command_topic="home/scene/set", payload="next"),
        dict(id="dim", type="slider", x=10, y=95, width=150, height=30, state_topic="home/dim",
             command_topic="home/dim/set", while_dragging_ms=DRAG_INTERVAL_MS),
        dict(id="heat", type="arc", x=31, y=140, width=110, height=110, state_topic="home/heat",
             command_topic="home/heat/set"),
    ],
    "More": [
        dict(id="fader", type="arc", x=31, y=20, width=110, height=110, state_topic="home/fader",
             command_topic="home/fader/set", while_dragging_ms=DRAG_INTERVAL_MS),
    ],
}
# As Panel takes a pages file: a template for str.format.
WIDGET_PAGES = '[mqtt]\nhost = "127.0.0.1"\nport = {port}\nbase_topic = "panel"\n' + "".join(
    f'[[pages]]\ntitle = "{title}"\n' + "".join(
        "[[pages.objects]]\n" + "".join(f"{key} = {json.dumps(value)}\n".replace("{", "{{").replace("}", "}}")
                                        for key, value in widget.items())
        for widget in widgets)
    for title, widgets in WIDGETS.items())


def box(widget_id):
    """A widget's area on the screen (left, top, right, bottom) while its page shows."""
    w = next(w for widgets in WIDGETS.values() for w in widgets if w["id"] == widget_id)
    return w["x"], w["y"] + TITLE_BAR, w["x"] + w["width"], w["y"] + TITLE_BAR + w["height"]


def centre(widget_id):
    left, top, right, bottom = box(widget_id)
    return (left + right) // 2, (top + bottom) // 2


STEP_MS = 20


def tap(x, y, when="+400"):
    return [f"{when} 0 down {at(x, y)}", "+60 0 up"]


def drag(points, step_ms=STEP_MS, when="+400"):
    """A press at the first point, a move to each next one every step_ms, the lift 50 ms later."""
    first, *rest = points
    return [f"{when} 0 down {at(*first)}", *[f"+{step_ms} 0 move {at(*p)}" for p in rest], "+50 0 up"]


def around(centre, degrees, radius=40):
    """Points on a circle about centre at these angles (clockwise on the screen from the right)."""
    return [(round(centre[0] + radius * math.cos(math.radians(a))), round(centre[1] + radius * math.sin(math.radians(a))))
            for a in degrees]


@pytest.mark.parametrize("widget, topic, first, second, same", [
    ("fan", "home/fan", "spin", "stop", False),
    ("scene", "home/scene", "1.2", "2.2", False),
    ("scene", "home/scene", "1.2", "1.4", True),  # both "Scene 1" by the format
    ("dim", "home/dim", "10", "90", False),
    ("heat", "home/heat", "10", "90", False),
])
def test_states_shown_by_each_kind(tmp_path, broker, widget, topic, first, second, same):
    shown = [picture_after(broker, tmp_path / str(n), [(topic, payload)], pages=WIDGET_PAGES)[1].crop(box(widget)).tobytes()
             for n, payload in enumerate((first, second))]
    assert (shown[0] == shown[1]) == same


def test_commands_from_every_kind_and_pages_by_swipe_and_by_topic(tmp_path, broker):
    for topic, payload in [("home/fan", "spin"), ("home/scene", "4"), ("home/dim", "0"), ("home/heat", "40"),
                           ("home/fader", "10")]:
        broker.publish(topic, payload, retain=True)
    slider = [(20 + x * 3, centre("dim")[1]) for x in range(50)]  # past its end
    fader = around(centre("fader"), range(150, 430, 6))          # past the end into the gap
    touches = [
        *tap(*centre("fan"), when="0"), *tap(*centre("fan")),             # the checkbox: off, on
        *tap(*centre("scene")),                                           # the button
        *drag(slider),
        *drag(around(centre("heat"), range(270, 110, -15))),              # the arc back into the gap
        *drag([(150 - x * 40, 300) for x in range(4)], step_ms=60),       # a swipe to the next page
        *drag(fader, when="+600"),                                        # once it has slid in
    ]
    with Recorder(broker, tmp_path, "home/+/set", "panel/page/state") as recorded:
        panel = Panel(tmp_path, broker.port, touches=touches, pages=WIDGET_PAGES)
        panel.wait_for_states("home/fan", "home/scene", "home/dim", "home/heat", "home/fader")
        panel.go()
        recorded.wait_for("home/fader/set", lambda got: "100" in got)
        broker.publish("panel/page/set", "0")
        recorded.wait_for("panel/page/state", lambda got: len(got) >= 3)
        broker.publish("panel/page/set", "More")  # by its title
        recorded.wait_for("panel/page/state", lambda got: len(got) >= 4)
        code, _ = panel.stop()
    assert code == 0, panel.err()
    assert recorded.payloads("home/fan/set") == ["stop", "spin"]
    assert recorded.payloads("home/scene/set") == ["next"]
    assert recorded.payloads("home/heat/set") == ["0"]  # without while_dragging_ms: only on release
    assert recorded.payloads("panel/page/state") == ["0", "1", "0", "1"]
    # While dragging: rising values at most every DRAG_INTERVAL_MS, the last one the end on release.
    for topic, points in [("home/dim/set", slider), ("home/fader/set", fader)]:
        values = [int(v) for v in recorded.payloads(topic)]
        drag_ms = (len(points) - 1) * STEP_MS + 50
        assert values[-1] == 100 and values == sorted(set(values)), (topic, values)
        assert 3 <= len(values) <= drag_ms // DRAG_INTERVAL_MS + 2, (topic, values)
