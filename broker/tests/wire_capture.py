#!/usr/bin/env python3
"""What crosses the network, from a packet capture on the loopback interface.

  wire_capture.py --bin BUILD/bin --out DIR

Starts kestro-sim on a free port of 127.0.0.1, captures loopback TCP with tcpdump while
kestro-call signs on (codes typed, no silent sign-on) and files one answer into a new interview
record, then reads the capture back and checks what the README's "What crosses the network"
says: per connection, one TCP connection from the workstation to the server's port, answered by
one connection from the server back to the port the workstation named in its connect message;
the connect message naming the workstation's address, that port and its host name; the codes
and the context name never in plain text; the record number, the answer and a patient's name in
plain text. Only the packets of these connections are kept (DIR/wire.pcap, readable with
tcpdump -r), with a summary of each connection (DIR/wire.txt).

tcpdump needs the right to capture (root, or the capture capability): without it the test is
skipped (exit 77).
"""

import argparse
import os
import re
import secrets
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77
CONTEXT = "QM BROKER1"
ANSWER = "TALKING TO FRIENDS"  # a free-text answer, field 107 of file 604
PATIENT = "JOHNSON,MARY ANN"  # patient 1 of the demo seed
SYN, RST, ACK = 0x02, 0x04, 0x10


class Failure(Exception):
    pass


# --- the capture file ---------------------------------------------------------------------------

def read_pcap(path):
    """(link type, [(record header, packet bytes)])."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 24:
        return None, []
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic in (0xA1B2C3D4, 0xA1B23C4D) else ">"
    link = struct.unpack(order + "I", data[20:24])[0]
    records, at = [], 24
    while at + 16 <= len(data):
        header = data[at:at + 16]
        length = struct.unpack(order + "I", header[8:12])[0]
        records.append((header, data[at + 16:at + 16 + length]))
        at += 16 + length
    return (order, link, data[:24]), records


def tcp_of(link, packet):
    """(src, sport, dst, dport, flags, seq, payload) of an IPv4 TCP packet, else None."""
    offset = {1: 14, 113: 16, 276: 20, 0: 4}.get(link)
    if offset is None or len(packet) < offset + 20:
        return None
    ip = packet[offset:]
    if ip[0] >> 4 != 4 or ip[9] != 6:
        return None
    ihl = (ip[0] & 0x0F) * 4
    total = struct.unpack(">H", ip[2:4])[0]
    tcp = ip[ihl:total]
    if len(tcp) < 20:
        return None
    sport, dport, seq = struct.unpack(">HHI", tcp[:8])
    data_offset = (tcp[12] >> 4) * 4
    return (socket.inet_ntoa(ip[12:16]), sport, socket.inet_ntoa(ip[16:20]), dport, tcp[13],
            seq, tcp[data_offset:])


class Connection:
    def __init__(self, client, server):
        self.client, self.server = client, server  # (address, port): who sent the SYN, and to
        self.sent = bytearray()                     # client to server
        self.received = bytearray()                 # server to client
        self.resets_by_client = 0
        self.resets_by_server = 0
        self.packets = []
        self.next_seq = {}  # per sender: the sequence number its next byte must have
        self.gaps = 0       # bytes the capture missed
        self.first = self.last = 0  # the numbers of its first and last packets in the capture


def connections_of(pcap_path):
    meta, records = read_pcap(pcap_path)
    if meta is None:
        return None, [], []
    link = meta[1]
    found = {}
    order = []
    for number, (header, packet) in enumerate(records):
        t = tcp_of(link, packet)
        if t is None:
            continue
        src, sport, dst, dport, flags, seq, payload = t
        a, b = (src, sport), (dst, dport)
        key = frozenset((a, b))
        if key not in found:
            if not flags & SYN or flags & ACK:  # a connection seen from its first SYN only
                continue
            found[key] = Connection(a, b)
            found[key].first = number
            order.append(found[key])
        c = found[key]
        c.packets.append((header, packet))
        c.last = number
        from_client = a == c.client
        if flags & SYN:
            c.next_seq[a] = (seq + 1) & 0xFFFFFFFF
        elif payload:
            expected = c.next_seq.get(a)
            if expected is not None and seq != expected:
                if (seq - expected) & 0xFFFFFFFF < 0x80000000:
                    c.gaps += 1  # bytes before this one never reached the capture
                else:
                    continue  # a retransmission of bytes already seen
            c.next_seq[a] = (seq + len(payload)) & 0xFFFFFFFF
        (c.sent if from_client else c.received).extend(payload)
        if flags & RST:
            if from_client:
                c.resets_by_client += 1
            else:
                c.resets_by_server += 1
    return meta, order, records


def write_pcap(path, meta, packets):
    with open(path, "wb") as f:
        f.write(meta[2])
        for header, packet in packets:
            f.write(header + packet)


# --- the run ------------------------------------------------------------------------------------

def connect_port(sent):
    """The port the connect message names: "TCPconnect^ADDRESS^PORT^HOST^"."""
    text = bytes(sent).decode("latin-1")
    at = text.find("TCPconnect^")
    if at < 0:
        return None
    pieces = text[at:].split("^")
    return pieces[1], int(pieces[2]), pieces[3]


class Skip(Exception):
    pass


def capture(bindir, work, access, verify):
    """Runs the sign-ons and the filing under tcpdump; (capture file, server port, record
    number, packets tcpdump says it dropped)."""
    env = dict(os.environ, KESTRO_SIM_CLINICIAN_ACCESS=access, KESTRO_SIM_CLINICIAN_VERIFY=verify,
               KESTRO_SIM_CLINICIAN_AUTO_SIGNON="0", KESTRO_SIM_PWHASH="minimal")
    sim = dump = None
    full = os.path.join(work, "full.pcap")
    dump_err = open(os.path.join(work, "tcpdump.err"), "w+")
    try:
        port_file = os.path.join(work, "port")
        sim = subprocess.Popen([os.path.join(bindir, "kestro-sim"), "--db",
                                os.path.join(work, "k.sqlite"), "--seed", "demo", "--listen",
                                "127.0.0.1:0", "--port-file", port_file, "--log",
                                os.path.join(work, "sim.log")], env=env,
                               stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.monotonic() > deadline or sim.poll() is not None:
                raise Failure("kestro-sim did not start")
            time.sleep(0.05)
        port = int(open(port_file).read())

        # A large buffer: the loopback interface of a busy machine carries other traffic too.
        dump = subprocess.Popen([shutil.which("tcpdump"), "-i", "lo", "-n", "-s", "0", "-B",
                                 "32768", "-U", "--immediate-mode", "-w", full, "tcp"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=dump_err)
        deadline = time.monotonic() + 20
        while True:
            dump_err.seek(0)
            said = dump_err.read()
            if "listening on" in said:
                break
            if dump.poll() is not None:
                raise Skip(f"tcpdump cannot capture here: {said.strip()}")
            if time.monotonic() > deadline:
                raise Failure("tcpdump did not start")
            time.sleep(0.05)

        def call(*call_args):
            result = subprocess.run(
                [os.path.join(bindir, "kestro-call"), "--server", "127.0.0.1", "--port",
                 str(port), "--context", CONTEXT, *call_args],
                input=f"{access}\n{verify}\n", capture_output=True, text=True, timeout=60)
            if result.returncode != 0:
                raise Failure(f"kestro-call {call_args[0]}: {result.stderr.strip()}")
            return result.stdout.splitlines()

        record = call("JVAPI NEW PEL")[1]
        valid = call("MQR VALIDATOR", "--list", '"FILE"=604', f'"IENS"={record},',
                     '"FIELD"=107', f'"VALUE"={ANSWER}', "--")
        if valid[1] == "^":
            raise Failure(f"the answer was refused: {valid}")
        call("MQR FILER", "EDIT", "--list", f"1=604^107^{record},^{valid[1]}", "--", "")
        name = call("MQR GETS ENTRY DATA", "--list", '"FILE"=2', '"IENS"=1,', '"FIELDS"=.01',
                    '"FLAGS"=E', "--")
        if PATIENT not in name:
            raise Failure(f"the patient's name was not read: {name}")
        time.sleep(0.5)  # the last packets reach the capture file
    finally:
        if dump is not None and dump.poll() is None:
            dump.send_signal(signal.SIGINT)
            dump.wait(timeout=20)
        if sim is not None:
            sim.terminate()
            sim.wait(timeout=20)
    dump_err.seek(0)
    said = dump_err.read()
    dropped = sum(int(n) for n in re.findall(r"(\d+) packets dropped", said))
    return full, port, record, dropped


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if shutil.which("tcpdump") is None:
        print("wire_capture: tcpdump is missing (Debian package tcpdump)", file=sys.stderr)
        return SKIP
    os.makedirs(args.out, exist_ok=True)
    # A capture that missed packets shows nothing either way: it is taken again, a few times.
    for attempt in range(1, 4):
        work = tempfile.mkdtemp(prefix="wire-", dir=args.out)
        # Made up for this run: the capture must not hold codes anybody uses.
        access = "CAP" + secrets.token_hex(3).upper() + "A"
        verify = "VER" + secrets.token_hex(3).upper() + "!"
        try:
            full, port, record, dropped = capture(args.bin, work, access, verify)
        except Skip as why:
            shutil.rmtree(work, ignore_errors=True)
            print(f"wire_capture: {why}", file=sys.stderr)
            return SKIP
        result = check(full, port, record, access, verify, args.out)
        shutil.rmtree(work, ignore_errors=True)
        if result is not None and not dropped:
            break
        print(f"wire_capture: capture {attempt} missed packets; taking it again",
              file=sys.stderr)
    else:
        print("wire_capture: FAILED: every capture missed packets", file=sys.stderr)
        return 1
    summary, problems = result
    for line in summary:
        print(f"wire_capture: {line}")
    for line in problems:
        print(f"wire_capture: FAILED: {line}", file=sys.stderr)
    return 1 if problems else 0


def check(full, port, record, access, verify, out):
    """(summary lines, problems) of a complete capture; None when it missed packets."""
    meta, connections, _ = connections_of(full)
    # Only the connections of this run stay; the rest of the loopback traffic goes at once.
    ours, problems, summary = [], [], []
    handshakes = [c for c in connections if c.server == ("127.0.0.1", port)]
    for n, first in enumerate(handshakes, 1):
        named = connect_port(first.sent)
        if named is None:
            problems.append(f"sign-on {n}: no connect message")
            continue
        address, listen_port, host = named
        # The call-back follows the sign-on's own connection. Once the workstation has closed
        # its listener, another test on the loopback may be given the same port: a connection
        # to it that starts after the call-back has ended is not the workstation's.
        back = [c for c in connections
                if c.client[0] == "127.0.0.1" and c.server == (address, listen_port) and
                c.first > first.first]
        if back:
            back = [back[0]] + [c for c in back[1:] if c.first < back[0].last]
        if not back:
            return None  # kestro-call was served, so the capture missed the call-back
        if len(back) != 1:
            problems.append(f"sign-on {n}: {len(back)} connections back to {address}:"
                            f"{listen_port}, not one")
            continue
        call_back = back[0]
        ours += [first, call_back]
        if address != first.client[0]:
            problems.append(f"sign-on {n}: the message names {address}, the connection came "
                            f"from {first.client[0]}")
        if listen_port == port:
            problems.append(f"sign-on {n}: the call-back port is the server's own")
        # The workstation closes both sockets with a zero linger time: a reset, not a FIN.
        if not first.resets_by_client or not call_back.resets_by_server:
            problems.append(f"sign-on {n}: a connection was not ended with a reset by the "
                            "workstation")
        summary.append(
            f"sign-on {n}: {first.client[0]}:{first.client[1]} -> {first.server[0]}:"
            f"{first.server[1]} (handshake, {len(first.sent)} bytes out, {len(first.received)} "
            f"in; the message names {address}:{listen_port} and host {host!r}); then "
            f"{call_back.client[0]}:{call_back.client[1]} -> {address}:{listen_port} (the "
            f"server's call-back: {len(call_back.sent)} bytes from the server, "
            f"{len(call_back.received)} from the workstation)")
        wire = bytes(first.sent + first.received + call_back.sent + call_back.received)
        for secret in (access, verify, CONTEXT):
            if secret.encode() in wire:
                problems.append(f"sign-on {n}: {secret!r} crossed in plain text")
    if len(handshakes) < 4:
        return None  # four calls were answered: the capture missed connections
    if len(handshakes) != 4:
        problems.append(f"{len(handshakes)} connections to the server's port, not four")
    everything = b"".join(bytes(c.sent + c.received) for c in ours)
    for plain, what in ((ANSWER, "the answer"), (PATIENT, "the patient's name"),
                        (f"{record},", "the record number")):
        if plain.encode() not in everything:
            problems.append(f"{what} ({plain}) was not seen in plain text")
        else:
            summary.append(f"in plain text: {what} ({plain})")
    summary.append(f"not in plain text: the access and verify codes, the context {CONTEXT!r}")

    if any(c.gaps for c in ours):
        return None
    packets = sorted((p for c in ours for p in c.packets),
                     key=lambda p: struct.unpack(meta[0] + "II", p[0][:8]))
    write_pcap(os.path.join(out, "wire.pcap"), meta, packets)
    with open(os.path.join(out, "wire.txt"), "w") as f:
        f.write("\n".join(summary) + "\n")
    return summary, problems


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(f"wire_capture: FAILED: {error}", file=sys.stderr)
        sys.exit(1)
