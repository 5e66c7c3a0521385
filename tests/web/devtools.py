"""A small client of the browser's DevTools protocol, standard library only: starts Debian's
headless chromium with a profile folder of the caller's, serves a folder over loopback
HTTP, and talks to one page over the protocol's WebSocket (our own framing over a raw
socket: text frames, masked as a client must, fragments joined).

    with Server(folder) as server, Browser(profile) as browser:
        page = browser.page()
        page.call("Page.navigate", url=server.url("index.html"))
        page.wait_for("window.zepholtState && zepholtState.frames > 10")
"""

import atexit
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import threading
import time
import urllib.request


class DevToolsError(RuntimeError):
    pass


def find_chromium():
    """The browser: $ZEPHOLT_CHROMIUM, else chromium on PATH."""
    path = os.environ.get("ZEPHOLT_CHROMIUM") or shutil.which("chromium")
    if not path:
        raise DevToolsError("chromium is not installed (scripts/setup installs Debian's package)")
    return path


class Server:
    """Serves `folder` on a free loopback port, in a thread of its own, quietly."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.httpd.server_address[1], path)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".data": "application/octet-stream",
                             ".txt": "text/plain"})

    def log_message(self, *args):
        pass


class _Socket:
    """A WebSocket client connection: text messages in and out."""

    def __init__(self, url):
        assert url.startswith("ws://")
        hostport, _, path = url[5:].partition("/")
        host, _, port = hostport.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n" % (path, hostport, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise DevToolsError("the browser closed the DevTools connection")
            head += chunk
        head, _, self.buffer = head.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise DevToolsError("the browser refused the DevTools connection: %r" % head[:80])

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise DevToolsError("the browser closed the DevTools connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def send(self, text):
        payload = text.encode()
        n = len(payload)
        head = bytes([0x81])
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 1 << 16:
            head += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            head += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            data = self._read(n)
            if mask:
                data = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
            opcode = b0 & 0x0F
            if opcode == 0x8:
                raise DevToolsError("the browser closed the DevTools connection")
            if opcode == 0x9:  # ping: answered with a pong of the same data
                self.sock.sendall(bytes([0x8A, 0x80 | len(data)]) + b"\0\0\0\0" + data)
                continue
            if opcode in (0x0, 0x1, 0x2):
                message += data
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        self.sock.close()


class Page:
    """One page target: calls protocol methods and keeps the events it hears."""

    def __init__(self, ws_url):
        self.ws = _Socket(ws_url)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == wanted:
                if "error" in message:
                    raise DevToolsError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression (promises awaited), as JSON gives it."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError("%s: %s" % (expression, text))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, what=None):
        """Waits until the expression is true; its last value otherwise, in the error."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                errors = self.evaluate("window.zepholtState ? zepholtState.errors : []")
                raise DevToolsError("%s: not within %d s (page errors: %s)" %
                                    (what or expression, timeout, errors))
            time.sleep(0.05)

    def close(self):
        self.ws.close()


class Browser:
    """Headless chromium on a profile folder: the same folder again is the same browser
    profile (its storage kept)."""

    def __init__(self, profile, width=800, height=480, extra_args=()):
        os.makedirs(profile, exist_ok=True)
        port_file = os.path.join(profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        args = [find_chromium(), "--headless=new", "--remote-debugging-port=0",
                "--user-data-dir=" + profile, "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--disable-extensions",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--window-size=%d,%d" % (width, height), *extra_args]
        # Chromium refuses to start as root with its sandbox on; only then is it turned off.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        args.append("about:blank")
        # The browser's own messages go to a file: a pipe nobody reads would stop it once full.
        self.log_path = os.path.join(profile, "chromium.log")
        # Headless needs no display; with one named (a test run's X server) chromium's GPU
        # process may refuse the page a WebGL context.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        with open(self.log_path, "ab") as log:
            self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=log, env=env)
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                with open(self.log_path, errors="replace") as log:
                    raise DevToolsError("chromium did not start: " + log.read()[-2000:])
            if time.monotonic() > deadline:
                self.close()
                raise DevToolsError("chromium did not open its DevTools port within 30 s")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())
        self.pages = []
        # A test that dies on the way leaves no browser behind.
        atexit.register(self._kill)

    def _kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def page(self):
        """The browser's first page."""
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as r:
            targets = json.load(r)
        target = next(t for t in targets if t["type"] == "page")
        page = Page(target["webSocketDebuggerUrl"])
        self.pages.append(page)
        return page

    def close(self):
        for page in self.pages:
            try:
                page.call("Browser.close")
                break
            except (DevToolsError, OSError):
                pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for page in self.pages:
            page.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
