"""Print the interpreter's site-packages folder under a prefix, relative to that prefix.

Used by the build to install the package where this interpreter looks for it: the first of its
site folders that lies in the prefix's own lib/ tree, else the standard layout under the prefix.
"""
import os
import site
import sys
import sysconfig


def site_dir(prefix):
    prefix = os.path.abspath(prefix)
    for folder in site.getsitepackages():
        relative = os.path.relpath(folder, prefix)
        if relative.split(os.sep)[0] == "lib":
            return relative
    scheme_path = sysconfig.get_path(
        "platlib", "posix_prefix", vars={"base": prefix, "platbase": prefix})
    return os.path.relpath(scheme_path, prefix)


if __name__ == "__main__":
    print(site_dir(sys.argv[1]))
