#!/usr/bin/env python3
"""Packs the release: frimbola-VERSION.zip with one folder frimbola-VERSION/ holding
the two programs, the manual with its pictures and the read-me files.

The read-me files are kept as UTF-8 with LF in the tree; in the zip they have CR LF,
and the Japanese one a byte-order mark, so that Notepad of any Windows reads them.
Every entry carries the same time stamp, so the same inputs give the same bytes.

usage: make_release.py OUT.zip VERSION FRIMBOLA_EXE QV_EXE DOCS_FOLDER
"""
import pathlib
import sys
import zipfile

STAMP = (2026, 12, 11, 0, 0, 0)


def add(archive, name, data):
    info = zipfile.ZipInfo(name, STAMP)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    archive.writestr(info, data)


def text_for_windows(path, bom):
    text = path.read_text(encoding="utf-8").replace("\r\n", "\n").replace("\n", "\r\n")
    return (b"\xef\xbb\xbf" if bom else b"") + text.encode("utf-8")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    out, version, frimbola, qv, docs = sys.argv[1:]
    docs = pathlib.Path(docs)
    top = f"frimbola-{version}/"
    partial = pathlib.Path(out + ".part")
    with zipfile.ZipFile(partial, "w") as archive:
        add(archive, top + "frimbola.exe", pathlib.Path(frimbola).read_bytes())
        add(archive, top + "qv.exe", pathlib.Path(qv).read_bytes())
        add(archive, top + "help.html", (docs / "help.html").read_bytes())
        for picture in sorted((docs / "help").glob("*.png")):
            add(archive, top + "help/" + picture.name, picture.read_bytes())
        add(archive, top + "readme-ja.txt", text_for_windows(docs / "release" / "readme-ja.txt", bom=True))
        add(archive, top + "readme-en.txt", text_for_windows(docs / "release" / "readme-en.txt", bom=False))
    partial.replace(out)


if __name__ == "__main__":
    main()
