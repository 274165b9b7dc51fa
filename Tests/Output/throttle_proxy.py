#!/usr/bin/env python3
"""A TCP proxy on the loopback interface that passes the client's bytes to the server at no more
than a given rate (the server's replies pass freely): an upload link slower than the stream.
Usage: throttle_proxy.py <listen port> <server port> <kbit/s>"""
import asyncio
import socket
import sys
import time

listen_port, server_port, kbps = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
rate = kbps * 1000 / 8  # bytes a second


async def slow_copy(reader, writer):
    start, sent = time.monotonic(), 0
    try:
        while data := await reader.read(4096):
            sent += len(data)
            ahead = sent / rate - (time.monotonic() - start)
            if ahead > 0:
                await asyncio.sleep(ahead)
            writer.write(data)
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def copy(reader, writer):
    try:
        while data := await reader.read(65536):
            writer.write(data)
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def serve(client_reader, client_writer):
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", server_port)
    except OSError:
        client_writer.close()
        return
    await asyncio.gather(slow_copy(client_reader, server_writer), copy(server_reader, client_writer))


async def main():
    # A small receive buffer, inherited by accepted connections: the sender feels the slow link
    # within seconds instead of filling megabytes of loopback buffers first.
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 * 1024)
    listener.bind(("127.0.0.1", listen_port))
    server = await asyncio.start_server(serve, sock=listener)
    async with server:
        await server.serve_forever()


asyncio.run(main())
