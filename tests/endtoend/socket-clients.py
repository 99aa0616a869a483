#!/usr/bin/python3
"""Clients of the open window's socket that a second start never is: they try the first window.

Usage: socket-clients.py send-and-close SOCKET
           connects, sends an empty request line and closes at once, before any answer
       socket-clients.py flood SOCKET COUNT
           makes COUNT connections that send nothing, one after the other, prints "holding N"
           after every hundredth, and holds them all until its standard input ends

Each ends with exit code 1 and the reason on standard error when it cannot do that.
"""

import resource
import socket
import sys


def send_and_close(path):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.connect(path)
    client.sendall(b"\n")
    client.close()


def flood(path, count):
    # Room for the connections, whatever limit this client was started with.
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = count + 64
    resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, max(hard, wanted)))
    held = []
    for _ in range(count):
        client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        client.connect(path)
        held.append(client)
        if len(held) % 100 == 0:
            print(f"holding {len(held)}", flush=True)
    sys.stdin.read()


def main():
    try:
        if sys.argv[1] == "send-and-close":
            send_and_close(sys.argv[2])
        elif sys.argv[1] == "flood":
            flood(sys.argv[2], int(sys.argv[3]))
        else:
            raise ValueError(f"no such client: {sys.argv[1]}")
    except (OSError, ValueError, IndexError) as error:
        print(f"socket-clients.py: {error}", file=sys.stderr)
        sys.exit(1)


main()
