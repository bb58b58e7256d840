"""PNG pictures compared pixel by pixel, in plain Python: the charts' tests on Linux and
under Wine read the pictures with this and write the differences as a picture."""

import struct
import zlib


def read_png(path):
    """(width, height, rows): rows of (r, g, b) bytes, for the 8-bit RGB and RGBA
    pictures without interlacing that Qt writes."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    position = 8
    chunks = []
    width = height = channels = None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        elif kind != 0:
            raise ValueError(f"{path}: filter {kind} in row {y}")
        previous = line
        if channels == 4:
            line = bytearray(b for i, b in enumerate(line) if i % 4 != 3)
        rows.append(bytes(line))
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                   + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def compare(expected_path, actual_path, difference_path, channel_tolerance=0, share_tolerance=0.0):
    """None when the pictures match: same size, and no more than `share_tolerance` of the
    pixels with a channel more than `channel_tolerance` apart. Otherwise a description,
    and the differing pixels are written in red on a pale copy of the expected picture."""
    expected = read_png(expected_path)
    actual = read_png(actual_path)
    if expected[:2] != actual[:2]:
        return f"size {actual[0]}×{actual[1]}, expected {expected[0]}×{expected[1]}"
    width, height = expected[:2]
    differing = 0
    largest = 0
    picture = []
    for expected_row, actual_row in zip(expected[2], actual[2]):
        if expected_row == actual_row:
            picture.append(bytes(255 - (255 - b) // 4 for b in expected_row))
            continue
        row = bytearray()
        for x in range(width):
            a = expected_row[3 * x:3 * x + 3]
            b = actual_row[3 * x:3 * x + 3]
            distance = max(abs(p - q) for p, q in zip(a, b))
            largest = max(largest, distance)
            if distance > channel_tolerance:
                differing += 1
                row += b"\xff\x00\x00"
            else:
                row += bytes(255 - (255 - v) // 4 for v in a)
        picture.append(bytes(row))
    if differing <= share_tolerance * width * height:
        return None
    write_png(difference_path, width, height, picture)
    return (f"{differing} of {width * height} pixels differ by more than {channel_tolerance} "
            f"(largest difference {largest}); allowed: {share_tolerance:.2%}")
