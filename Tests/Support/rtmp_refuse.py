#!/usr/bin/env python3
"""An RTMP ingest that refuses every publisher, as a platform does with a wrong stream key.

Usage: rtmp_refuse.py <port file> <description>
Listens on a free loopback port (written to the port file), answers the connect and
createStream commands, and answers publish with an error status carrying the description.
Prints "refuse: publish <stream name>" for each refused publisher.
"""
import socket
import struct
import sys
import threading
import os


def amf_string(s):
    b = s.encode()
    return b"\x02" + struct.pack(">H", len(b)) + b


def amf_number(n):
    return b"\x00" + struct.pack(">d", n)


def amf_object(fields):
    out = b"\x03"
    for k, v in fields.items():
        kb = k.encode()
        out += struct.pack(">H", len(kb)) + kb + amf_string(v)
    return out + b"\x00\x00\x09"


def read_amf(data, at):
    """One AMF0 string, number or null: (value, next offset); None for other types."""
    tag = data[at]
    if tag == 0x02:
        n = struct.unpack(">H", data[at + 1:at + 3])[0]
        return data[at + 3:at + 3 + n].decode(errors="replace"), at + 3 + n
    if tag == 0x00:
        return struct.unpack(">d", data[at + 1:at + 9])[0], at + 9
    if tag == 0x05:
        return None, at + 1
    return None, None


class Conn:
    def __init__(self, sock, description):
        self.sock = sock
        self.description = description
        self.chunk_in = 128
        self.streams = {}

    def recv(self, n):
        out = b""
        while len(out) < n:
            got = self.sock.recv(n - len(out))
            if not got:
                raise EOFError
            out += got
        return out

    def send_command(self, payload, stream_id=0):
        header = struct.pack(">B", 3) + (0).to_bytes(3, "big") + len(payload).to_bytes(3, "big") + b"\x14"
        header += struct.pack("<I", stream_id)
        chunks = [payload[i:i + 128] for i in range(0, len(payload), 128)]
        self.sock.sendall(header + b"\xc3".join(chunks))

    def messages(self):
        while True:
            first = self.recv(1)[0]
            fmt, csid = first >> 6, first & 0x3F
            if csid == 0:
                csid = 64 + self.recv(1)[0]
            elif csid == 1:
                b = self.recv(2)
                csid = 64 + b[0] + 256 * b[1]
            st = self.streams.setdefault(csid, {"len": 0, "type": 0, "sid": 0, "buf": b"", "ext": False})
            if fmt <= 2:
                h = self.recv([11, 7, 3][fmt])
                st["ext"] = int.from_bytes(h[0:3], "big") == 0xFFFFFF
                if fmt <= 1:
                    st["len"] = int.from_bytes(h[3:6], "big")
                    st["type"] = h[6]
                if fmt == 0:
                    st["sid"] = struct.unpack("<I", h[7:11])[0]
            if st["ext"]:
                self.recv(4)
            want = min(self.chunk_in, st["len"] - len(st["buf"]))
            st["buf"] += self.recv(want)
            if len(st["buf"]) >= st["len"]:
                body, st["buf"] = st["buf"], b""
                if st["type"] == 1:
                    self.chunk_in = struct.unpack(">I", body[:4])[0] & 0x7FFFFFFF
                yield st["type"], st["sid"], body

    def serve(self):
        c0c1 = self.recv(1537)
        self.sock.sendall(b"\x03" + bytes(1536) + c0c1[1:])
        self.recv(1536)
        for kind, sid, body in self.messages():
            if kind != 20:
                continue
            name, at = read_amf(body, 0)
            txn, at = read_amf(body, at)
            if name == "connect":
                self.send_command(amf_string("_result") + amf_number(txn) + b"\x05" +
                                  amf_object({"level": "status", "code": "NetConnection.Connect.Success"}))
            elif name == "createStream":
                self.send_command(amf_string("_result") + amf_number(txn) + b"\x05" + amf_number(1))
            elif name == "publish":
                _, at = read_amf(body, at)
                stream, _ = read_amf(body, at)
                print("refuse: publish %s" % stream, flush=True)
                self.send_command(amf_string("onStatus") + amf_number(0) + b"\x05" +
                                  amf_object({"level": "error", "code": "NetStream.Publish.BadName",
                                              "description": self.description}), 1)


def main():
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    with open(sys.argv[1] + ".tmp", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(sys.argv[1] + ".tmp", sys.argv[1])

    def one(sock):
        try:
            Conn(sock, sys.argv[2]).serve()
        except (EOFError, OSError):
            pass
        finally:
            sock.close()

    while True:
        sock, _ = server.accept()
        threading.Thread(target=one, args=(sock,), daemon=True).start()


if __name__ == "__main__":
    main()
