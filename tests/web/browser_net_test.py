"""The browser build's web requests held to the game's limits, against a loopback server of
our own that answers each way a web server can go wrong: a redirect to another server, to
another name for the same one or to another scheme, an answer that never comes or stops
half way, a body past the cap with and without its length said first, a redirected probe
of the page's own site.
Each is the game's own failure (the promotion's picture not shown, the probe's offline
screen); the game plays on. A picture moved on the same server still shows.

    python3 tests/web/browser_net_test.py --page build/web --content content [unittest options]
"""

import argparse
import base64
import http.server
import os
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
from browser_test import Game, find  # noqa: E402

FEED = "/reklamlar/tessmoor/ekvator.php"
CAP = 4 << 20  # the client's body cap


class Answers:
    """Serves, under /CASE/, the promotion feed (pointing at /CASE/pic.png) and that picture
    answered as CASE says; every answer may be read by another site's page."""

    def __init__(self, picture, elsewhere=None):
        self.picture = picture
        self.elsewhere = elsewhere  # another server's address for the "elsewhere" redirect
        answers = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def head(self, status, length=None, **fields):
                self.send_response(status)
                self.send_header("Access-Control-Allow-Origin", "*")
                if length is not None:
                    self.send_header("Content-Length", str(length))
                for name, value in fields.items():
                    self.send_header(name, value)
                self.end_headers()

            def do_GET(self):
                case, _, rest = self.path.lstrip("/").partition("/")
                try:
                    if rest.startswith(FEED.lstrip("/")):
                        feed = "market://details?id=com.promo,%s,com.promo,hayir" % (
                            answers.url(case) + "/pic.png")
                        self.head(200, len(feed))
                        self.wfile.write(feed.encode())
                    else:
                        answers.answer(self, case)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the game gave up on it, as it should

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, case):
        return "http://127.0.0.1:%d/%s" % (self.httpd.server_address[1], case)

    def answer(self, h, case):
        if case == "shown":
            h.head(200, len(self.picture), **{"Content-Type": "image/png"})
            h.wfile.write(self.picture)
        elif case == "moved":  # the same server: followed
            h.head(302, 0, Location="/shown/pic.png")
        elif case == "by-name":  # the same server by another name: another host
            h.head(302, 0, Location=self.url("shown").replace("127.0.0.1", "localhost") +
                   "/pic.png")
        elif case == "elsewhere":  # the same host, another port: another server
            h.head(302, 0, Location=self.elsewhere + "/pic.png")
        elif case == "scheme":
            h.head(302, 0, Location="data:image/png;base64," +
                   base64.b64encode(self.picture).decode())
        elif case == "silent":  # connected, and no answer ever comes
            time.sleep(15)
        elif case == "halfway":  # the head and a little of the picture, then nothing
            h.head(200, len(self.picture), **{"Content-Type": "image/png"})
            h.wfile.write(self.picture[:100])
            h.wfile.flush()
            time.sleep(15)
        elif case == "said-too-long":  # says it is past the cap, then sends nothing yet
            h.head(200, CAP + 1, **{"Content-Type": "image/png"})
            h.wfile.flush()
            time.sleep(15)
        elif case == "endless":  # no length said; the picture, then bytes for ever
            h.head(200, None, **{"Content-Type": "image/png"})
            h.wfile.write(self.picture)
            end = time.monotonic() + 15
            while time.monotonic() < end:
                h.wfile.write(b"\0" * 65536)
        else:
            h.head(404, 0)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class BrowserNetTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="zepholt-browser-")
        with open(os.path.join(browser_test.CONTENT, "textures", "BotonLevel1.png"), "rb") as f:
            picture = f.read()
        self.other = Answers(picture)
        self.answers = Answers(picture, elsewhere=self.other.url("shown"))
        self.g = Game(os.path.join(self.folder.name, "profile"), 800, 480)

    def tearDown(self):
        self.g.close()
        self.answers.close()
        self.other.close()
        self.folder.cleanup()

    def promotion(self, case, timeout=30):
        """The home menu with its promotion fed from CASE: the picture shown, or the log's
        line on why not, once the game has its answer."""
        g = self.g
        g.open("scene=anasayfa&promotion=" + self.answers.url(case))
        g.page.wait_for("(r => r.objects.find(o => o.path == 'Promotion').texture !="
                        " 'ReklamResim' || r.log.some(l => l.startsWith('debe: ')))"
                        "(zepholtReport())", timeout, "the promotion's answer")
        report = g.report()
        return find(report, "Promotion")["texture"], [l for l in report["log"]
                                                      if l.startswith("debe: ")]

    def assert_refused(self, case, why, timeout=30):
        """Returns the seconds from the page's first frame (when the requests start) to the
        game's answer."""
        texture, lines = self.promotion(case, timeout)
        seconds = self.g.page.evaluate("performance.now() - zepholtState.firstFrameMs") / 1000
        self.assertEqual(texture, "ReklamResim", case)  # nothing of the answer is shown
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("the promotion picture did not load (" + why, lines[0], case)
        self.g.wait_frames(5)  # the game plays on
        self.g.check_running()
        return seconds

    def test_refused_answers_show_nothing_and_the_game_plays_on(self):
        for case in ["shown", "moved"]:
            texture, lines = self.promotion(case)
            self.assertEqual(texture, self.answers.url(case) + "/pic.png", case)
            self.assertEqual(lines, [], case)
        by_name = self.answers.url("shown").replace("127.0.0.1", "localhost") + "/pic.png"
        for case, why in [
                ("by-name", "Redirect refused (another host, or https to http): " + by_name),
                ("elsewhere", "Redirect refused (another host, or https to http): " +
                 self.other.url("shown") + "/pic.png"),
                # The browser follows no redirect to another scheme, and says no more.
                ("scheme", "Could not connect, or the browser refused the answer"),
                # Refused on its length alone: no body byte needed (none comes).
                ("said-too-long", "Body larger than %d bytes" % CAP),
                # Refused once past the cap, long before the endless body would time out.
                ("endless", "Body larger than %d bytes" % CAP)]:
            self.assert_refused(case, why)
        # The connectivity probe: an answer is a connection (the promotion screen shows its
        # picture), another site's too, which the page may not read (the browser follows
        # its redirect); on the page's own site a redirect is none, as a probe follows no
        # redirect (the page's server moves a folder named without its "/").
        page_server = browser_test.SERVER
        for address, offline in [(self.answers.url("moved") + "/pic.png", None),
                                 (page_server.url("index.html"), None),
                                 (page_server.url("replays"), "Redirect not followed by a probe")]:
            self.g.open("scene=reklamsayfasi&probe=" + address)
            if offline:
                self.g.wait_scene("anasayfaa", 15)
                self.assertIn("ortala: offline (%s)" % offline, self.g.report()["log"])
            else:
                self.g.page.wait_for("zepholtReport().objects.find(o => o.path == 'Picture')"
                                     ".active", 15, "the promotion screen online: " + address)

    def test_answers_that_stall_time_out(self):
        # Each limit is the one said, and none gives up early.
        self.assertGreater(self.assert_refused("silent", "Timed out: no answer within 4000 ms"), 3.5)
        self.assertGreater(self.assert_refused(
            "halfway", "Timed out: the answer was not all in within 10000 ms"), 9.0)
        # The connectivity probe gives up after its own 3 s: the screen for offline players.
        g = self.g
        g.open("scene=reklamsayfasi&probe=" + self.answers.url("silent"))
        g.wait_scene("anasayfaa", 15)
        self.assertIn("ortala: offline (Timed out: no answer within 3000 ms)", g.report()["log"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the browser build's folder")
    parser.add_argument("--content", required=True, help="the game's content folder")
    args, rest = parser.parse_known_args()
    browser_test.PAGE = os.path.abspath(args.page)
    browser_test.CONTENT = os.path.abspath(args.content)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


setUpModule = browser_test.setUpModule
tearDownModule = browser_test.tearDownModule

if __name__ == "__main__":
    main()
