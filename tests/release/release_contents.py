#!/usr/bin/env python3
"""Checks a release zip and prints its one top folder.

It must hold exactly frimbola.exe, qv.exe, help.html, the pictures help.html shows and
nothing else in help/, and the two read-me files with CR LF line ends (the Japanese
one with a UTF-8 byte-order mark); every entry under one folder frimbola-VERSION/.

usage: release_contents.py ZIP
"""
import html.parser
import sys
import zipfile


class Pictures(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.sources = set()

    def handle_starttag(self, tag, attrs):
        if tag == "img":
            self.sources.update(value for name, value in attrs if name == "src")


def main():
    archive = zipfile.ZipFile(sys.argv[1])
    names = [n for n in archive.namelist() if not n.endswith("/")]
    tops = {n.split("/", 1)[0] for n in names}
    if len(tops) != 1 or not next(iter(tops)).startswith("frimbola-"):
        sys.exit(f"not one top folder frimbola-VERSION: {sorted(tops)}")
    top = tops.pop()
    inside = {n[len(top) + 1:] for n in names}
    parser = Pictures()
    parser.feed(archive.read(f"{top}/help.html").decode("utf-8"))
    if not parser.sources:
        sys.exit("help.html shows no pictures")
    expected = {"frimbola.exe", "qv.exe", "help.html", "readme-ja.txt", "readme-en.txt"} | parser.sources
    if inside != expected:
        sys.exit(f"missing {sorted(expected - inside)}, unexpected {sorted(inside - expected)}")
    for name in ("readme-ja.txt", "readme-en.txt"):
        text = archive.read(f"{top}/{name}")
        if b"\n" in text.replace(b"\r\n", b""):
            sys.exit(f"{name} has a line end without CR")
        if name == "readme-ja.txt" and not text.startswith(b"\xef\xbb\xbf"):
            sys.exit("readme-ja.txt has no byte-order mark")
        text.decode("utf-8-sig")
    for name in ("frimbola.exe", "qv.exe"):
        if archive.read(f"{top}/{name}")[:2] != b"MZ":
            sys.exit(f"{name} is not a program")
    print(top)


if __name__ == "__main__":
    main()
