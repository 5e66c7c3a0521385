"""The browser build played in Debian's headless chromium over the DevTools protocol: a
recorded win, progress kept across a browser restart, the browser's touches, mouse and keys
reaching the game, sound resumed by the first touch and heard at the page's output, the
device pixel ratio and a rotation, and the level map's pictures read back from the screen.

    python3 tests/web/browser_test.py --page build/web --content content [unittest options]

The page (scripts/web) and chromium must be there: without either every test fails, saying
which is missing.
"""

import argparse
import base64
import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError, Server, find_chromium  # noqa: E402
from pictures import decode_png, region_difference  # noqa: E402

PAGE = CONTENT = None

# Put in a page before its own scripts: every node that feeds a sound context's output also
# feeds an analyser, read every 20 ms, so the page keeps the loudest sample that reached the
# output (heardPeak) and the loudest of the last 200 ms (heardLately), whatever made it.
HEAR_OUTPUT = """(() => {
  window.heardPeak = 0;
  window.heardLately = 0;
  const recent = [];
  const taps = new Map();
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const context = this.context;
    if (target === context.destination) {
      let tap = taps.get(context);
      if (!tap) {
        tap = context.createAnalyser();
        tap.fftSize = 2048;
        taps.set(context, tap);
        const samples = new Float32Array(tap.fftSize);
        setInterval(() => {
          tap.getFloatTimeDomainData(samples);
          let loudest = 0;
          for (const v of samples) loudest = Math.max(loudest, Math.abs(v));
          heardPeak = Math.max(heardPeak, loudest);
          recent.push(loudest);
          if (recent.length > 10) recent.shift();
          heardLately = Math.max(...recent);
        }, 20);
      }
      connect.call(this, tap);
    }
    return connect.call(this, target, ...rest);
  };
})();"""


def setUpModule():
    global SERVER
    if not os.path.exists(os.path.join(PAGE, "zepholt.wasm")):
        raise DevToolsError("%s has no browser build (scripts/web builds it)" % PAGE)
    find_chromium()
    SERVER = Server(PAGE).__enter__()


def tearDownModule():
    SERVER.__exit__(None, None, None)


class Game:
    """One page of the game in a browser of its own (`profile`: its folder, kept for a
    restart), at a size in CSS pixels, with touch emulation on a phone."""

    def __init__(self, profile, width, height, phone=True, ratio=1, flags=()):
        self.browser = Browser(profile, width, height, flags)
        self.page = self.browser.page()
        self.resize(width, height, ratio, phone)
        if phone:
            self.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.height = height

    def resize(self, width, height, ratio=1, phone=True):
        self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                       deviceScaleFactor=ratio, mobile=phone)
        self.height = height

    def open(self, query, frames=3):
        self.page.call("Page.navigate", url=SERVER.url("index.html?" + query))
        self.page.wait_for("window.zepholtState && (zepholtState.frames >= %d ||"
                           " zepholtState.errors.length)" % frames, 90, "the first frames")
        self.check_running()

    def check_running(self):
        state = self.page.evaluate("zepholtState")
        if state["errors"] or state["ended"] is not None:
            raise AssertionError("the page stopped: %s %s" % (state["errors"], state["ended"]))

    def report(self):
        return self.page.evaluate("zepholtReport()")

    def frames(self):
        return self.page.evaluate("zepholtState.frames")

    def wait_frames(self, n):
        """Waits until the game has played n more frames."""
        target = self.frames() + n
        self.page.wait_for("zepholtState.frames >= %d" % target, 120, "%d frames" % n)

    def wait_scene(self, name, timeout=60):
        self.page.wait_for("zepholtReport().scene == %r" % name, timeout, "scene " + name)

    def centre(self, rect, ratio=1):
        """A report rectangle's centre in CSS pixels from the top-left."""
        left, bottom, w, h = rect
        return (left + w / 2) / ratio, self.height - (bottom + h / 2) / ratio

    def touch(self, kind, points):
        """points: (id, x, y) in CSS pixels."""
        self.page.call("Input.dispatchTouchEvent", type=kind,
                       touchPoints=[{"id": i, "x": x, "y": y} for i, x, y in points])

    def tap(self, x, y):
        self.touch("touchStart", [(0, x, y)])
        self.wait_frames(2)
        self.touch("touchEnd", [])

    def press(self, text):
        """Taps the game's GUI button showing `text`."""
        for d in self.report()["gui"]:
            if d["kind"] == "button" and d["text"] == text:
                x, y, w, h = d["rect"]  # the canvas's pixels from the top-left
                return self.tap(x + w / 2, y + h / 2)
        raise AssertionError("no button %r on the screen: %s" % (text, [
            d["text"] for d in self.report()["gui"] if d["kind"] == "button"]))

    def mouse(self, kind, x, y):
        self.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                       clickCount=1, buttons=1 if kind != "mouseReleased" else 0)

    def key(self, kind, key, code, keycode):
        self.page.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                       windowsVirtualKeyCode=keycode, nativeVirtualKeyCode=keycode)

    def screenshot(self):
        shot = self.page.call("Page.captureScreenshot", format="png")
        return decode_png(base64.b64decode(shot["data"]))

    def close(self):
        self.browser.close()


def find(report, path):
    for o in report["objects"]:
        if o["path"] == path:
            return o
    raise AssertionError("no object %s in scene %s" % (path, report["scene"]))


def field(report, path, component, name):
    for c in find(report, path)["components"]:
        if c["type"] == component:
            return c["fields"][name]
    raise AssertionError("no %s on %s" % (component, path))


def picture(name):
    with open(os.path.join(CONTENT, "textures", name + ".png"), "rb") as f:
        return decode_png(f.read())


def probe_lines(report):
    """The input probe's log lines (touch, mouse, key …) in the runner's fixture scene."""
    return [line.split(": ", 1)[1] for line in report["log"] if line.startswith("Probe: ")]


class BrowserTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="zepholt-browser-")
        self.games = []

    def tearDown(self):
        for g in self.games:
            g.close()
        self.folder.cleanup()

    def game(self, *args, profile="profile", **kwargs):
        g = Game(os.path.join(self.folder.name, profile), *args, **kwargs)
        self.games.append(g)
        return g

    def test_recorded_win_is_kept_across_a_browser_restart_and_shown_on_the_level_map(self):
        g = self.game(1280, 720, phone=False)
        g.open("scene=level_1&input=replays/level_1.txt")
        g.page.wait_for("zepholtState.finished || zepholtState.ended !== null", 600, "the replay")
        g.check_running()
        report = g.report()
        self.assertEqual(report["frame"], 638)
        self.assertEqual(find(report, "Level/Results/ResultLabel")["text"], "Excellent!")
        self.assertEqual(report["prefs"]["level1star"], "3")
        self.assertEqual(report["prefs"]["level2"], "unlocked")
        self.assertEqual(report["log"], [])  # the level's advert loader ran without threads
        g.page.wait_for("zepholtState.syncs > 0 && !zepholtState.syncing", 30, "the store's copy")
        g.close()
        self.games.remove(g)

        # The same profile in a new browser: the level map shows level 2 open and 3 locked.
        g = self.game(800, 480)
        g.open("scene=main_menu")
        report = g.report()
        self.assertEqual(report["prefs"]["level2"], "unlocked")
        screen = g.screenshot()
        shown = {"Page1/Level1": "BotonLevel1", "Page1/Level2": "BotonLevel2",
                 "Page1/Level3": "BotonLevelCandado", "Excavator": "BotonKazici"}
        for path, name in shown.items():
            rect = find(report, path)["rect"]
            self.assertLess(region_difference(screen, picture(name), rect), 12, path)
        # The comparison tells pictures apart: level 3's place does not show level 2's.
        rect = find(report, "Page1/Level3")["rect"]
        self.assertGreater(region_difference(screen, picture("BotonLevel2"), rect), 30)

    def test_touches_open_a_level_drive_the_truck_and_start_the_sound(self):
        g = self.game(800, 480, flags=["--autoplay-policy=document-user-activation-required"])
        g.open("scene=main_menu")
        self.assertEqual(g.page.evaluate("zepholtAudioState()"), ["suspended"])
        g.tap(*g.centre(find(g.report(), "Page1/Level1")["rect"]))
        g.wait_scene("level_1")
        g.page.wait_for("zepholtAudioState()[0] == 'running'", 10, "the sound resumed")
        g.wait_frames(10)
        report = g.report()
        start = find(report, "Truck")["position"]
        gas = g.centre(find(report, "Controls/Gas")["rect"])
        g.touch("touchStart", [(7, *gas)])
        g.wait_frames(60)
        g.touch("touchEnd", [])
        report = g.report()
        moved = [a - b for a, b in zip(find(report, "Truck")["position"], start)]
        self.assertGreater(sum(d * d for d in moved) ** 0.5, 1.0, "the truck moved %s" % moved)
        self.assertEqual(report["log"], [])

    def test_sound_is_heard_through_the_browser_after_the_first_touch_and_not_before(self):
        g = self.game(800, 480, flags=["--autoplay-policy=document-user-activation-required"])
        g.page.call("Page.enable")
        g.page.call("Page.addScriptToEvaluateOnNewDocument", source=HEAR_OUTPUT)
        g.open("scene=level_1")
        g.wait_frames(30)  # the truck's engine runs from the level's start
        self.assertEqual(g.page.evaluate("[zepholtAudioState(), heardPeak]"), [["suspended"], 0])
        gas = g.centre(find(g.report(), "Controls/Gas")["rect"])
        g.touch("touchStart", [(0, *gas)])
        g.wait_frames(20)
        g.touch("touchEnd", [])
        g.page.wait_for("heardPeak > 0.01", 10, "a sound at the output")
        # The engine goes on sounding after the touch.
        time.sleep(1)
        self.assertGreater(g.page.evaluate("heardLately"), 0.01)

    def test_each_finger_keeps_its_id_while_down(self):
        g = self.game(800, 480)
        g.open("scene=runner_fixture")
        g.touch("touchStart", [(11, 100, 100)])
        g.wait_frames(2)
        g.touch("touchStart", [(11, 100, 100), (4, 300, 200)])
        g.wait_frames(2)
        g.touch("touchMove", [(11, 120, 110), (4, 300, 200)])
        g.wait_frames(2)
        g.touch("touchEnd", [(11, 120, 110)])  # the first finger lifts; the second stays
        g.wait_frames(2)
        g.touch("touchMove", [(4, 320, 220)])
        g.wait_frames(2)
        g.touch("touchEnd", [])
        g.wait_frames(2)
        lines = probe_lines(g.report())
        # Positions are the canvas's pixels from the bottom-left, written as the game writes
        # numbers.
        self.assertEqual(lines[0], "touch 0 began at 100 380")
        lines = [" ".join(l.split()[:3]) for l in lines if l.startswith("touch")]
        self.assertEqual([l for l in lines if "stationary" not in l],
                         ["touch 0 began", "touch 1 began", "touch 0 moved", "touch 0 ended",
                          "touch 1 moved", "touch 1 ended"])

    def test_desktop_mouse_is_finger_0_and_keys_drive_through_the_bindings(self):
        g = self.game(800, 480, phone=False)
        g.open("scene=runner_fixture")
        g.mouse("mousePressed", 200, 200)
        g.wait_frames(2)
        g.mouse("mouseMoved", 220, 210)
        g.wait_frames(2)
        g.mouse("mouseReleased", 220, 210)
        g.wait_frames(2)
        lines = [" ".join(l.split()[:3]) for l in probe_lines(g.report())]
        self.assertIn("touch 0 began", lines)
        self.assertIn("touch 0 ended", lines)
        self.assertFalse([l for l in lines if l.startswith("mouse")], lines)

        g.open("scene=level_1")
        g.wait_frames(10)
        start = find(g.report(), "Truck")["position"]
        g.key("keyDown", "ArrowUp", "ArrowUp", 38)
        g.wait_frames(60)
        g.key("keyUp", "ArrowUp", "ArrowUp", 38)
        moved = [a - b for a, b in zip(find(g.report(), "Truck")["position"], start)]
        self.assertGreater(sum(d * d for d in moved) ** 0.5, 1.0, "the truck moved %s" % moved)

    def test_players_own_bindings_are_kept_in_the_browser_and_replace_the_shipped_ones(self):
        g = self.game(800, 480, phone=False)
        g.open("scene=level_1")
        g.wait_frames(10)
        arrow_up = ("ArrowUp", "ArrowUp", 38)
        j = ("j", "KeyJ", 74)

        def drives(key):
            start = find(g.report(), "Truck")["position"]
            g.key("keyDown", *key)
            g.wait_frames(45)
            g.key("keyUp", *key)
            moved = [a - b for a, b in zip(find(g.report(), "Truck")["position"], start)]
            return sum(d * d for d in moved) ** 0.5 > 0.5

        # The player's file, J for the gas, replaces the shipped bindings at once: the arrow
        # key no longer drives.
        copies = g.page.evaluate("zepholtState.syncs")
        self.assertEqual(g.page.evaluate("zepholtUseBindings('hold key:j @Controls/Gas\\n')"), "")
        self.assertFalse(drives(arrow_up))
        # A reload reads the same file from the browser's storage: J drives.
        g.page.wait_for("zepholtState.syncs > %d && !zepholtState.syncing" % copies, 30,
                        "the store's copy")
        g.open("scene=level_1")
        g.wait_frames(10)
        self.assertTrue(drives(j))
        # A player drops a file on the page; one with a fault is said, line and all, on the
        # page and in the log.
        path = os.path.join(self.folder.name, "mine.bindings")
        with open(path, "w") as f:
            f.write("hold key:j @Controls/Gas\nhold key:nokey @X\n")
        for kind in ("dragEnter", "dragOver", "drop"):
            g.page.call("Input.dispatchDragEvent", type=kind, x=400, y=240,
                        data={"items": [], "files": [path], "dragOperationsMask": 1})
        g.page.wait_for("note.style.display == 'block'", 10, "the page's note")
        self.assertEqual(g.page.evaluate("note.textContent"),
                         "mine.bindings, line 2: unknown key 'nokey'; the default bindings stay")
        self.assertIn("bindings: /prefs/bindings: line 2: unknown key 'nokey'; the default "
                      "bindings stay", g.report()["log"])

    def test_first_touch_hides_androids_system_bars_through_the_thread_less_bridge(self):
        hidden = ["static com.zepholt.engine.PlayerActivity.currentActivity", "#1.getWindow()",
                  "#2.getDecorView()", "#1.runOnUiThread", "#3.setSystemUiVisibility(5894)"]
        for platform, asked in [("android", hidden), ("ios", [])]:
            g = self.game(800, 480, profile=platform)
            g.open("scene=runner_fixture&platform=" + platform)
            self.assertEqual(g.page.evaluate("zepholtAndroidCalls()"), [])
            g.tap(100, 100)
            g.tap(120, 100)  # only the first touch asks
            g.wait_frames(2)
            # The task posted to the UI thread ran as it was posted: the page has no threads
            # (a thread of its own would not start, and nothing after the post would be asked).
            self.assertEqual(g.page.evaluate("zepholtAndroidCalls()"), asked, platform)
            g.wait_frames(3)
            g.check_running()
            log = g.report()["log"]
            self.assertEqual([l for l in log if not l.startswith("Probe: ")], [], platform)
            g.close()
            self.games.remove(g)

    def test_tilt_chosen_in_the_game_turns_the_wheel_and_the_choice_is_kept(self):
        g = self.game(800, 480)
        g.page.call("Emulation.setDeviceMetricsOverride", width=800, height=480,
                    deviceScaleFactor=1, mobile=True,
                    screenOrientation={"type": "landscapePrimary", "angle": 90})
        g.page.call("Browser.grantPermissions", permissions=["sensors"])
        g.open("scene=level_1")
        # Held in landscape, tipped 15 degrees to the right.
        g.page.call("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=15, gamma=0)
        g.wait_frames(30)

        def wheel():
            return field(g.report(), "Controls/Wheel", "kontrolmobile", "angle")

        def choose(*presses):
            """Steps the pause screen's steering switch, then plays on."""
            g.tap(*g.centre(find(g.report(), "Level/PauseButton")["rect"]))
            g.wait_frames(2)
            for text in presses:
                g.press(text)
                g.wait_frames(2)
            g.press("Resume Game")
            # Until the wheel stands still where the tilt holds it.
            before = None
            for _ in range(20):
                g.wait_frames(15)
                now = wheel()
                if now == before:
                    return
                before = now

        self.assertEqual(wheel(), 0)  # the on-screen wheel, turned by touch, is the default
        choose("Steer: Wheel", "Tilt: Gentle")  # to 30 degrees for a full turn
        half = wheel()
        choose("Tilt: Medium")  # to 15
        full = wheel()
        # Clockwise (negative) for a tilt to the right, twice as far when 15 degrees is a
        # full turn instead of 30.
        self.assertLess(half, -50)
        self.assertAlmostEqual(full / half, 2, delta=0.25, msg=(half, full))
        prefs = g.report()["prefs"]
        self.assertEqual((prefs["tiltsteering"], prefs["tiltsensitivity"]), (1, 15))

        g.page.wait_for("zepholtState.syncs > 0 && !zepholtState.syncing", 30, "the store's copy")
        g.open("scene=level_1")  # a reload: the store keeps the choice
        g.page.call("DeviceOrientation.setDeviceOrientationOverride", alpha=1, beta=15, gamma=0)
        g.wait_frames(60)
        self.assertLess(wheel(), 0.8 * full)
        choose("Tilt: Sharp")  # back to the wheel, which springs back to the middle
        self.assertGreater(wheel(), 0.2 * full)

    def test_quitting_brings_back_the_pages_start_panel(self):
        g = self.game(800, 480)
        # The home menu waits hidden under the promotion overlay until the promotion feed
        # has answered or failed, and a touch meanwhile reaches no menu button. The feed is
        # held back a second here, as a loaded machine or a slow network holds it, so the
        # test must wait for the menu as a player would.
        g.page.call("Page.enable")
        g.page.call("Page.addScriptToEvaluateOnNewDocument", source="""
            const send = XMLHttpRequest.prototype.send;
            XMLHttpRequest.prototype.send = function (...a) {
              setTimeout(() => send.apply(this, a), 1000);
            };""")
        g.open("scene=anasayfa")
        g.page.wait_for("zepholtReport().objects.find(o => o.path == 'Menu').active", 30,
                        "the home menu")
        g.wait_frames(2)
        self.assertEqual(g.page.evaluate("getComputedStyle(loading).display"), "none")
        exit_button = g.centre(find(g.report(), "Menu/Exit")["rect"])
        g.touch("touchStart", [(0, *exit_button)])  # no frames follow a quit to wait for
        g.page.wait_for("zepholtState.ended !== null", 30, "the game's end")
        g.touch("touchEnd", [(0, *exit_button)])
        self.assertEqual(g.page.evaluate("zepholtState.ended"), "")
        self.assertEqual(g.page.evaluate("getComputedStyle(loading).display"), "flex")
        self.assertEqual(g.page.evaluate("status.textContent"), "Thanks for playing.")

    def test_canvas_has_the_screens_own_pixels_through_a_rotation(self):
        g = self.game(400, 240, ratio=2)
        g.open("scene=main_menu")
        self.assertEqual(g.report()["screen"], [800, 480])
        g.resize(240, 400, ratio=2)
        g.page.wait_for("zepholtReport().screen[0] == 480", 20, "the rotated screen")
        self.assertEqual(g.report()["screen"], [480, 800])
        # A touch lands where the picture is at this ratio: level 1's button opens it.
        g.wait_frames(3)
        g.tap(*g.centre(find(g.report(), "Page1/Level1")["rect"], ratio=2))
        g.wait_scene("level_1")


def main():
    global PAGE, CONTENT
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the browser build's folder")
    parser.add_argument("--content", required=True, help="the game's content folder")
    args, rest = parser.parse_known_args()
    PAGE, CONTENT = os.path.abspath(args.page), os.path.abspath(args.content)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
