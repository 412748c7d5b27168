"""The build backend behind `pip install .`: builds the package with the project's CMake.

It needs nothing but the standard library, so pip runs it without downloading a backend; the
compiler, CMake and pybind11 come from the system (Debian: build-essential cmake pybind11-dev
python3-dev). The extension links the same board library as the rest of the build: wiringPi on a
Raspberry Pi that has it, the simulated module anywhere else.
"""

import base64
import hashlib
import os
import re
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_NAME = "touchlcd"
_SUMMARY = "Canvas, display and touch of the 172 x 320 touch LCD module, for the Raspberry Pi"


def _version():
    with open(os.path.join(_ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        match = re.search(r"project\(\w+\s+VERSION\s+([0-9.]+)", f.read())
    return match.group(1)


def _metadata():
    return (f"Metadata-Version: 2.1\nName: {_NAME}\nVersion: {_version()}\n"
            f"Summary: {_SUMMARY}\nLicense: MIT\nRequires-Python: >=3.9\n")


def _tag():
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{interpreter}-{interpreter}-{platform}"


def _build(build_dir):
    jobs = str(os.cpu_count() or 1)
    subprocess.run(["cmake", "-S", _ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DLCD_BUILD_PYTHON=ON", "-DLCD_BUILD_TESTS=OFF", "-DLCD_BUILD_TOOLS=OFF",
                    f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
    subprocess.run(["cmake", "--build", build_dir, "--target", "touchlcd_python", "-j", jobs],
                   check=True)
    return os.path.join(build_dir, "python", _NAME)


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    info = f"{_NAME}-{_version()}.dist-info"
    os.makedirs(os.path.join(metadata_directory, info), exist_ok=True)
    with open(os.path.join(metadata_directory, info, "METADATA"), "w", encoding="utf-8") as f:
        f.write(_metadata())
    return info


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    info = f"{_NAME}-{_version()}.dist-info"
    wheel_name = f"{_NAME}-{_version()}-{_tag()}.whl"
    with tempfile.TemporaryDirectory(prefix="touchlcd-build-") as build_dir:
        package = _build(build_dir)
        files = []
        for name in sorted(os.listdir(package)):
            if name.endswith((".py", ".pyi", ".so")) or name == "py.typed":
                with open(os.path.join(package, name), "rb") as f:
                    files.append((f"{_NAME}/{name}", f.read()))
    files.append((f"{info}/METADATA", _metadata().encode()))
    wheel = ("Wheel-Version: 1.0\nGenerator: touchlcd_build\nRoot-Is-Purelib: false\n"
             f"Tag: {_tag()}\n")
    files.append((f"{info}/WHEEL", wheel.encode()))
    files.append((f"{info}/top_level.txt", f"{_NAME}\n".encode()))
    record = [_record_line(name, data) for name, data in files] + [f"{info}/RECORD,,"]
    files.append((f"{info}/RECORD", ("\n".join(record) + "\n").encode()))
    with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w",
                         zipfile.ZIP_DEFLATED) as wheel:
        for name, data in files:
            wheel.writestr(name, data)
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    """The tracked files of the repository (git ls-files), under touchlcd-VERSION/."""
    base = f"{_NAME}-{_version()}"
    listed = subprocess.run(["git", "-C", _ROOT, "ls-files", "-z"], check=True,
                            capture_output=True).stdout.split(b"\0")
    with tarfile.open(os.path.join(sdist_directory, f"{base}.tar.gz"), "w:gz") as sdist:
        for name in filter(None, (n.decode() for n in listed)):
            sdist.add(os.path.join(_ROOT, name), arcname=f"{base}/{name}", recursive=False)
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata().encode()
        info.size = len(data)
        sdist.addfile(info, fileobj=__import__("io").BytesIO(data))
    return f"{base}.tar.gz"
