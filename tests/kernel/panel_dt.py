#!/usr/bin/env python3
"""Device-tree nodes for the kernel panel test, made from the config.txt lines lcd-panel-firmware
prints, the way Raspberry Pi OS's mipi-dbi-spi overlay makes them: one panel on the test bus per
file of lines, at chip select 0, 1, ... in the order given, with its own reset, data/command and
backlight lines on the test bus's GPIO chip standing in for the header pins named.

Usage: panel_dt.py LINES_FILE...  (the dts fragment on standard output; status 1 and one line on
standard error for a line the overlay would not take or pins that are not the module's wiring)
"""

import sys

# The module's wiring (BCM GPIO) and the test bus line of each signal within a chip select's three.
WIRING = {"reset-gpio": (27, 0), "dc-gpio": (25, 1), "backlight-gpio": (18, 2)}
LINES_PER_PANEL = 3


class Refused(Exception):
    pass


def parameters(path):
    """The overlay's parameters from a file of config.txt lines, in order, as (name, value)."""
    overlay, out = None, []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        key, _, rest = line.partition("=")
        items = rest.split(",")
        if key == "dtoverlay":
            overlay = items.pop(0)
            if overlay != "mipi-dbi-spi":
                raise Refused(f"{path}:{number}: overlay {overlay!r}, not mipi-dbi-spi")
        elif key != "dtparam" or overlay is None:
            raise Refused(f"{path}:{number}: {line!r} is not a parameter of the mipi-dbi-spi overlay")
        for item in items:
            name, _, value = item.partition("=")
            out.append((name, value))
    return out


def panel_node(path, cs):
    props = dict(parameters(path))
    known = {"spi0-0", "speed", "compatible", "width", "height", "x-offset", "y-offset", "write-only",
             *WIRING}
    unknown = sorted(set(props) - known)
    if unknown:
        raise Refused(f"{path}: parameters the overlay does not have: {', '.join(unknown)}")
    if "spi0-0" not in props:
        raise Refused(f"{path}: the panel is not on spi0-0 (SPI0, chip select 0)")
    for name, (pin, _) in WIRING.items():
        if props.get(name) != str(pin):
            raise Refused(f"{path}: {name}={props.get(name)} is not the module's GPIO {pin}")
    compatible = props.get("compatible", "").split("\\0")
    if len(compatible) != 2 or compatible[1] != "panel-mipi-dbi-spi" or not compatible[0]:
        raise Refused(f"{path}: compatible {props.get('compatible')!r} is not \"NAME\\0panel-mipi-dbi-spi\"")
    number = {}
    for name in ("speed", "width", "height", "x-offset", "y-offset"):
        if not props.get(name, "").isdigit():
            raise Refused(f"{path}: {name}={props.get(name)!r} is not a number")
        number[name] = int(props[name])
    line = {name: cs * LINES_PER_PANEL + offset for name, (_, offset) in WIRING.items()}
    quoted = ", ".join(f'"{c}"' for c in compatible)
    write_only = "\n\t\t\twrite-only;" if "write-only" in props else ""
    return f"""
		panel@{cs} {{
			compatible = {quoted};
			reg = <{cs}>;
			spi-max-frequency = <{number['speed']}>;
			reset-gpios = <&touchlcd_bus {line['reset-gpio']} 0>;
			dc-gpios = <&touchlcd_bus {line['dc-gpio']} 0>;{write_only}
			backlight = <&touchlcd_backlight{cs}>;
			width-mm = <0>;
			height-mm = <0>;
			panel-timing {{
				hactive = <{number['width']}>;
				vactive = <{number['height']}>;
				hback-porch = <{number['x-offset']}>;
				vback-porch = <{number['y-offset']}>;
				clock-frequency = <0>;
				hfront-porch = <0>;
				hsync-len = <0>;
				vfront-porch = <0>;
				vsync-len = <0>;
			}};
		}};
""", f"""
	touchlcd_backlight{cs}: backlight{cs} {{
		compatible = "gpio-backlight";
		gpios = <&touchlcd_bus {line['backlight-gpio']} 0>;
	}};
"""


def main(paths):
    if not paths:
        print(__doc__.strip().splitlines()[-3], file=sys.stderr)
        return 2
    try:
        nodes = [panel_node(path, cs) for cs, path in enumerate(paths)]
    except (Refused, OSError) as refused:
        print(f"panel_dt: {refused}", file=sys.stderr)
        return 1
    panels = "".join(panel for panel, _ in nodes)
    backlights = "".join(backlight for _, backlight in nodes)
    print(f"""
/ {{
	touchlcd_bus: touchlcd-test-bus {{
		compatible = "touchlcd,test-bus";
		gpio-controller;
		#gpio-cells = <2>;
		#address-cells = <1>;
		#size-cells = <0>;
{panels}	}};
{backlights}}};""")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
