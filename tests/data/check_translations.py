#!/usr/bin/env python3
"""Fails when a translatable text of the sources is missing from the shipped
translation source.

Usage: check_translations.py <lupdate> <source list> <ts file> <work folder>

lupdate reads the sources named in the list (the same list the
update_translations target reads) into a scratch file; every text it finds
must be in the ts file, in the same context.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def texts(path):
    found = set()
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name") or ""
        for message in context.iter("message"):
            found.add((name, message.findtext("source") or "", message.findtext("comment") or ""))
    return found


def main():
    lupdate, source_list, ts_file, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    fresh = os.path.join(work, "fresh.ts")
    if os.path.exists(fresh):
        os.remove(fresh)
    run = subprocess.run([lupdate, "-silent", "@" + source_list, "-ts", fresh, "-no-obsolete", "-locations", "none"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout + run.stderr)
        return 1
    shipped = texts(ts_file)
    missing = sorted(texts(fresh) - shipped)
    for context, source, comment in missing:
        print("missing: [%s] %r%s" % (context, source, " (%s)" % comment if comment else ""))
    if missing:
        print("%d text(s) missing from %s; run: cmake --build <build> --target update_translations"
              % (len(missing), ts_file))
        return 1
    print("all %d texts of the sources are in %s" % (len(texts(fresh)), ts_file))
    return 0


if __name__ == "__main__":
    sys.exit(main())
