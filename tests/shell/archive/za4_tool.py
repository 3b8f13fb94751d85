#!/usr/bin/python3
"""An independent reader and writer of the program's archive format, for the tests.

read ARCHIVE            prints one line per entry: name (hex of the stored bytes), size, sha256
write ARCHIVE MANIFEST  MANIFEST lines: name as hex bytes, a tab, the path of the content
sha FILE                prints the sha256 of the file's bytes, as read prints it for an entry
"""
import hashlib
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    pos = 0

    def take(n):
        nonlocal pos
        if pos + n > len(data):
            raise SystemExit("truncated")
        chunk = data[pos:pos + n]
        pos += n
        return chunk

    (count,) = struct.unpack("<i", take(4))
    for _ in range(count):
        (length,) = struct.unpack("<i", take(4))
        name = take(length)
        (size,) = struct.unpack("<i", take(4))
        inflater = zlib.decompressobj()
        content = inflater.decompress(data[pos:])
        if not inflater.eof:
            raise SystemExit("stream not finished")
        pos = len(data) - len(inflater.unused_data)
        if len(content) != size:
            raise SystemExit("size mismatch")
        print(name.hex(), size, hashlib.sha256(content).hexdigest())
    if pos != len(data):
        raise SystemExit("trailing bytes")


def write(path, manifest):
    entries = [line.rstrip("\n").split("\t") for line in open(manifest, encoding="utf-8") if line.strip()]
    out = bytearray(struct.pack("<i", len(entries)))
    for name_hex, content_path in entries:
        name = bytes.fromhex(name_hex)
        content = open(content_path, "rb").read()
        out += struct.pack("<i", len(name)) + name + struct.pack("<i", len(content))
        out += zlib.compress(content, 6)
    open(path, "wb").write(bytes(out))


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2])
    elif sys.argv[1] == "sha":
        print(hashlib.sha256(open(sys.argv[2], "rb").read()).hexdigest())
    else:
        write(sys.argv[2], sys.argv[3])
