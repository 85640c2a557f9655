#!/usr/bin/env python3
# Writes the play-through scripts of this folder by playing the game: it drives bride-sim over a pipe,
# aims every touch at where the running scene shows its tools and check points (from the dump), checks
# each step as it goes, and keeps the lines it sent. Run it again after a layout or a step table changes:
#   tests/playthrough/write_scripts.py [BRIDE_SIM] [LEVEL ... | whole]
# (default: build/release/hosts/sim/bride-sim, every script). The gestures follow the C++ players of
# tests/game/*/ (SpaPlayer.h, HennaPlayer.h, LegPlayer.h, DressPlayer.h).
import json, os, re, subprocess, sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = HERE + "/"
SIM = os.path.join(ROOT, "build/release/hosts/sim/bride-sim")


# The points of a table in a game header (`name[...] = {{x, y}, ...};`).
def pts(header, name):
    text = open(header).read()
    body = re.search(name + r"\[[^\]]*\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
    return [(int(a), int(b)) for a, b in re.findall(r"\{(-?\d+),\s*(-?\d+)\}", body)]

# One bride-sim run: lines sent with send() are kept for the script, queries (q) are not.
class Sim:
    def __init__(self, args):
        self.p = subprocess.Popen([SIM, "--strict-assets"] + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.lines = []
    def raw(self, line):
        self.p.stdin.write(line + "\n"); self.p.stdin.flush()
    def send(self, line):
        self.lines.append(line); self.raw(line)
    def comment(self, text):
        self.lines.append("")
        for t in text.split("\n"): self.lines.append("# " + t)
    def q(self):
        self.raw("dump"); return json.loads(self.p.stdout.readline())
    def check(self, *pairs):
        self.send("dump")
        d = json.loads(self.p.stdout.readline())
        for path, value in pairs:
            cur = d
            for part in path.strip("/").split("/"): cur = cur[part]
            assert cur == value, f"{path}: {cur!r} != {value!r}"
            self.lines.append(f"#> {path} {json.dumps(value)}")
    def node(self, name, d=None):
        d = d or self.q()
        return d["nodes"][name]
    def centre(self, name, d=None):
        b = self.node(name, d)["box"]
        return (round(b[0] + b[2] / 2), round(b[1] + b[3] / 2))
    def state(self, key):
        return self.q()["scene_State"][key]
    def wait_until(self, pred, limit_s=60):
        # steps tenths of a second until pred(dump) holds, recorded as one wait
        n = 0
        while not pred(self.q()):
            self.raw("frames 6"); n += 6
            assert n < limit_s * 60
        if n: self.send_recorded(f"wait {n / 60:g}")
    def send_recorded(self, line): self.lines.append(line)
    def wait(self, s): self.send(f"wait {s:g}")
    def frames(self, n): self.send(f"frames {n}")
    def tap(self, p): self.send(f"tap {p[0]:g} {p[1]:g}")
    def down(self, p): self.send(f"down {p[0]:g} {p[1]:g}"); self.send("frames 1")
    def move(self, p): self.send(f"move {p[0]:g} {p[1]:g}"); self.send("frames 1")
    def up(self, p): self.send(f"up {p[0]:g} {p[1]:g}"); self.send("frames 1")
    def drag(self, a, b, n): self.send(f"drag {a[0]:g} {a[1]:g} {b[0]:g} {b[1]:g} {n}")
    def jiggle(self, p, n):
        for i in range(n): self.move((p[0] + (1 if i % 2 else -1), p[1]))
    def write(self, path, header):
        with open(path, "w") as f:
            f.write(header.rstrip() + "\n")
            for l in self.lines: f.write(l + "\n")
    def close(self):
        self.p.stdin.close(); self.p.wait()

G = os.path.join(ROOT, "game/activities/")

# ---------------- level 1: the face spa
SPA_SHOWER = (585, 840); SPA_DONE = (585, 1085)
THUMBS = [None, (143, 870), (323, 870), (498, 870), (143, 652), (323, 652), (498, 652), (143, 406), (323, 406), (498, 406)]
CHECK = [None, (257, 576), (222, 618), (184, 677), (160, 744), (216, 703), (257, 647), (364, 570), (412, 612), (449, 675),
         (472, 754), (417, 695), (373, 663), (316, 729), (316, 814), (257, 866), (209, 898), (322, 924), (396, 918),
         (426, 865), (338, 875)]

def spa(s):
    tool = lambda k: s.centre(f"panel_Tools[{k}]")
    def take(k): s.down(tool(k))
    def step(): return s.state("spa_Step")
    def mask(k, what):
        s.comment(f"{what}: take tool {k} and brush over the twenty check points of the face")
        off = (0, 0) if k == 2 else (50, -100)
        take(k)
        for i in range(1, 21): s.move((CHECK[i][0] + off[0], CHECK[i][1] + off[1]))
        s.up((CHECK[20][0] + off[0], CHECK[20][1] + off[1]))
    def shower():
        s.comment("the shower: one tap on its tap, then the wash runs by itself")
        s.tap(SPA_SHOWER)
    def dry():
        s.comment("dry the drops: the sponge rubbed over the left and right cheek, 86 small moves each")
        take(3); s.jiggle((250, 700), 86); s.jiggle((390, 800), 86); s.up((390, 800))
    def hold(k, at, n, what):
        s.comment(what)
        take(k); s.jiggle(at, n); s.up(at)
    s.comment("wait for the towel hint, open the towel picker and choose towel 3")
    s.wait(2.6); s.tap(tool(1)); s.wait(0.6); s.tap(THUMBS[3])
    s.wait(2.6); mask(2, "the first mask")
    shower(); s.wait(17.1); dry()
    s.wait(2.6); mask(4, "the second mask")
    shower(); s.wait(17.1); mask(7, "the third mask")
    shower(); s.wait(17.1); dry()
    s.wait(2.6)
    s.comment("pluck the two stray hairs: the tweezers held on each brow")
    take(8); s.jiggle((180, 635), 85); s.jiggle((347, 631), 85); s.up((347, 631))
    s.wait(2.6)
    s.comment("roll away the dark circles under both eyes")
    take(9); s.jiggle((226, 549), 85); s.jiggle((398, 548), 85); s.up((398, 548))
    s.wait(2.6); mask(10, "the fourth mask")
    shower(); s.wait(17.1); dry()
    s.wait(2.6); hold(11, (320, 500), 202, "blow-dry the face")
    s.wait(2.6); hold(12, (320, 500), 202, "spray the face")
    assert step() == 17, step()
    s.check(("/scene_State/spa_Step", 17))
    s.wait(2.6)
    return SPA_DONE

# ---------------- levels 3 and 5: henna on the hand and on the leg
def henna(points, threshold):
    def play(s):
        stamp = (-30, -90)
        finger = lambda i: (points[i][0] - stamp[0], points[i][1] - stamp[1])
        s.comment("open the design chooser and choose design 1; the cone comes up")
        s.tap(s.centre("panel_Tools[1]")); s.wait(2.1)
        s.tap(s.centre("design_Thumbs[1]")); s.wait(1.1)
        s.comment(f"take the cone and paint the first {threshold + 1} check points in order")
        s.down(s.centre("use_Tools[1]"))
        for i in range(threshold + 1): s.move(finger(i))
        s.up(finger(threshold)); s.wait(0.9)
        s.comment("rub the lemon on the skin until the design turns red; the wash follows")
        s.down(s.centre("lemon_Pieces[0]")); s.jiggle((300, 600), 151); s.up((300, 600)); s.wait(17.4)
        s.comment("wipe the drops with the cloth, 26 passes on each of nine places")
        s.down(s.centre("panel_Tools[3]"))
        for at in [(150, 450), (350, 450), (500, 450), (150, 650), (350, 650), (500, 650), (150, 850), (350, 850), (500, 850)]:
            s.jiggle(at, 26)
        s.up((500, 850))
        s.check(("/nodes/done_Button/visible", True))
        return (585, 1075)
    return play

hand = henna(pts(G + "henna/HennaPositions.h", "kHandCheckPoints"), 60)
leg_henna = henna(pts(G + "henna/HennaPositions.h", "kLegCheckPoints"), 40)

# ---------------- level 4: the leg spa
LP = G + "leg_spa/LegPositions.h"
FOAM = pts(LP, "kFoamAt"); STRIP = pts(LP, "kWaxStripAt"); HAIR = pts(LP, "kLongHairAt"); CREAM = pts(LP, "kCreamAt")

def leg_spa(s):
    tool = lambda k: s.centre(f"panel_Tools[{k}]")
    step = lambda: s.state("spa_Step")
    s.wait(2.6)
    s.comment("soap the legs: the soap rubbed on each foam mark until it is full")
    s.down(tool(1))
    for m in range(1, 30):
        n = 0
        while step() == 1 and s.node(f"foam_Marks[{m}]")["tag"] != 10:
            s.move(FOAM[m - 1]); n += 1
            assert n < 100
        if step() != 1: break
    s.up(FOAM[0])
    assert step() == 2, step()
    s.wait(2.6); s.comment("the shower"); s.tap((585, 770))
    s.wait(17.1)
    s.comment("dry the drops with the towel at three places")
    s.down(tool(2))
    for at in [(105, 580), (275, 600), (290, 350)]: s.jiggle(at, 86)
    s.up((290, 350))
    s.wait(2.6)
    s.comment("pluck the six long hairs with the tweezers")
    s.down(tool(3))
    for h in HAIR: s.move((h[0] - 50, h[1] - 200))
    s.up((HAIR[-1][0] - 50, HAIR[-1][1] - 200))
    s.wait(2.6)
    s.comment("lay the wax over every foam mark")
    s.down(tool(4))
    for f in FOAM: s.move((f[0] + 70, f[1] - 80))
    s.up((FOAM[-1][0] + 70, FOAM[-1][1] - 80))
    s.wait(2.6)
    s.comment("press the four strips on")
    for i, at in enumerate(STRIP):
        s.down(tool(5)); s.move(at); s.up(at)
        if i < 3: s.wait(1.1)
    s.wait(2.6)
    s.comment("rip the strips off")
    for i in (3, 1, 4, 2): s.tap(STRIP[i - 1])
    s.wait(2.6)
    s.comment("squeeze the cream tube on both patches")
    for k, at in ((1, (230, 590)), (2, (390, 560))):
        s.down(tool(6)); s.move(at); s.up(at)
        s.wait(4.1 if k == 1 else 2.5)
    s.wait(2.6)
    s.comment("rub the cream in on both sides")
    for c in CREAM:
        s.down(c); s.jiggle(c, 251); s.up(c)
    s.wait(2.6); s.comment("the final shower"); s.tap((585, 770))
    assert step() == 11, step()
    s.check(("/scene_State/spa_Step", 11))
    s.comment("the last wash runs until the Done button shows")
    s.wait_until(lambda d: d["nodes"]["done_Button"]["visible"])
    s.wait(0.5)
    return (585, 1075)

# ---------------- levels 2, 6, 7: dress-up scenes
def dress(s):
    s.comment("wait for the first category's list to slide in")
    s.wait(2.1)
    d = s.q()
    count = sum(1 for k in d["nodes"] if k.startswith("category_Buttons["))
    def on_screen(name, d):
        n = d["nodes"][name]; b = n["box"]
        return n["visible"] and 0 <= b[0] + b[2] / 2 <= 640
    for c in range(1, count + 1):
        if c != s.state("current_Category") + 1:
            s.comment(f"category {c}")
            for _ in range(10):
                d = s.q()
                if on_screen(f"category_Buttons[{c}]", d): break
                s.comment("the next page of category buttons")
                s.tap(s.centre("next_Arrow", d)); s.wait(0.6)
            s.comment(f"tap category {c}'s button and let its list settle")
            s.tap(s.centre(f"category_Buttons[{c}]")); s.wait(2.1)
        else:
            s.comment(f"category {c} (open at the start)")
        assert s.state("current_Category") + 1 == c, (c, s.state("current_Category"))
        for _ in range(20):
            d = s.q(); lb = d["nodes"][f"item_Lists[{c}]"]["box"]; tb = d["nodes"][f"item_Thumbs[{c}][1]"]["box"]
            if tb[0] >= lb[0] and tb[0] + tb[2] <= lb[0] + lb[2] and tb[1] >= lb[1] and tb[1] + tb[3] <= lb[1] + lb[3]: break
            mid = (lb[0] + lb[2] / 2, lb[1] + lb[3] / 2); to = (tb[0] + tb[2] / 2 - mid[0], tb[1] + tb[3] / 2 - mid[1])
            if lb[2] > lb[3]: end = (mid[0] + (-150 if to[0] > 0 else 150), mid[1])
            else: end = (mid[0], mid[1] + (-150 if to[1] > 0 else 150))
            s.comment("scroll the list to bring its first entry into view")
            s.drag(mid, end, 10); s.wait(0.5)
        s.comment(f"put on its first entry")
        s.tap(s.centre(f"item_Thumbs[{c}][1]")); s.wait(0.6)
        assert s.state(f"visited_Categories[{c}]"), c
    s.check(("/nodes/done_Button/visible", True))
    return None

# ---------------- level 8: the hair garland
def garland(s):
    s.wait(0.5)
    s.comment("share the game first: the share hides the settings panel")
    s.tap(s.centre("items[1]")); s.wait(0.6); s.tap(s.centre("items[4]")); s.wait(0.6)
    s.check(("/nodes/settings_Panel/visible", False))
    s.comment("one tap on each of the three ornament buttons")
    s.tap((570, 655)); s.wait(0.6); s.tap((570, 360)); s.wait(0.6); s.tap((570, 215))
    s.wait(1.5)
    s.check(("/scene_State/finished", True), ("/scene_State/settings_Panel.open", True),
            ("/nodes/settings_Panel/visible", True))
    return None

LEVELS = [(1, "Spa_View", spa, "face_spa", "The face spa"), (2, "Makup_up", dress, "makeup", "Makeup"),
          (3, "Hand_Mehandi", hand, "hand_henna", "Henna on the hand"), (4, "Leg_Spa", leg_spa, "leg_spa", "The leg spa"),
          (5, "Leg_Mehandi", leg_henna, "leg_henna", "Henna on the leg"), (6, "Garment_View", dress, "jewellery", "Jewellery"),
          (7, "Dressup_View", dress, "dress_up", "The dress"), (8, "Gajra_View", garland, "hair_garland", "The hair garland")]

def finish(s, level, done):
    if done is None and level != 8: done = s.centre("done_Button")
    if level == 8:
        s.comment("the settings panel has opened by itself: its level button leads back to the level screen")
        s.wait(1.0)
        s.tap(s.centre("items[2]"))
    else:
        s.comment("Done: unlocks the next level and returns to the level screen")
        s.tap(done)
    s.wait(1.2)

def one(level, cls, play, name, title):
    s = Sim(["--start", cls])
    done = play(s)
    finish(s, level, done)
    d = s.q()
    assert d["scene"] == "Level_Screen", d["scene"]
    checks = [("/scene", "Level_Screen")]
    if level < 8:
        assert d["store"].get(f"Level_Lock_{level + 1}") is True
        checks.append((f"/store/Level_Lock_{level + 1}", True))
    s.check(*checks)
    s.close()
    s.write(OUT + f"level{level}_{name}.sim",
            f"# Level {level}: {title}, finished by touches alone.\n# bride-sim --strict-assets --start {cls} tests/playthrough/level{level}_{name}.sim\n"
            "# '#>' lines check the dump before them: a JSON pointer and the value it must hold.")
    print(level, "ok", len(s.lines))

def whole():
    s = Sim([])
    def until_scene(cls, limit=20.0):
        # runs frame by frame until the scene class runs, recorded as one wait
        n = 0
        while s.q()["scene"] != cls:
            s.raw("frames 1"); n += 1
            assert n < limit * 60, cls
        if n: s.lines.append(f"wait {n / 60:g}" if n % 6 == 0 else f"frames {n}")
    def in_view(level, d):
        # 0 when the card lies inside the list's window, 1 when it is below it, -1 above
        b = d["nodes"][f"level_Buttons[{level}]"]["box"]; v = d["nodes"]["level_List"]["box"]
        return 0 if b[1] >= v[1] and b[1] + b[3] <= v[1] + v[3] else (1 if b[1] < v[1] else -1)
    def bring_into_view(level):
        # drags the list up (lower levels come into view) or down until the level's card is in view
        for _ in range(20):
            where = in_view(level, s.q())
            if where == 0: return
            s.drag((320, 450), (320, 600), 15) if where > 0 else s.drag((320, 600), (320, 450), 15)
            s.wait(1.0)
        assert False, level
    s.comment("The splash screen, then the title screen's entrance")
    until_scene("Main_Screen")
    s.check(("/scene", "Main_Screen"))
    s.wait(4.5)
    s.comment("Play opens the level screen (no loading overlay from the title)")
    s.tap(s.centre("play_Hit_Area"))
    until_scene("Level_Screen")
    s.wait(2.0)
    completions = 0
    for level, cls, play, name, title in LEVELS:
        s.comment(f"==== Level {level}: {title}")
        s.comment(f"bring level {level}'s button into view and tap it; the interstitial, then the activity")
        bring_into_view(level)
        s.tap(s.centre(f"level_Buttons[{level}]"))
        until_scene(cls)
        s.check(("/scene", cls))
        done = play(s)
        if level == 8:
            s.comment("the settings panel has opened by itself: its level button leads back to the level screen")
            s.wait(1.0); s.tap(s.centre("items[2]"))
        else:
            if done is None: done = s.centre("done_Button")
            s.comment("Done: unlocks the next level and returns to the level screen")
            s.tap(done)
        until_scene("Level_Screen")
        checks = [("/scene", "Level_Screen")]
        if level < 8: checks.append((f"/store/Level_Lock_{level + 1}", True))
        completions += 1
        # after a Done the loading overlay holds touches; the garland's panel leads back without one
        prompt = s.q()["scene_State"]["rate_Popup_Open"]
        assert prompt == (completions % 3 == 0), completions
        if not prompt and level != 8: checks += [("/nodes/loading_Layer/visible", True), ("/touchEnabled", False)]
        s.check(*checks)
        if prompt:
            # The first time it is closed once the list takes the finger (1 s in), and the list is then
            # dragged to level 8's card and back to the next level's on that visit; the second time before.
            late = completions == 3
            s.comment("every third completion asks for a rating until the game is rated: close the prompt"
                      + (" late, after the list has started to take touches" if late else ""))
            s.wait(1.5 if late else 0.9)
            s.check(("/scene_State/rate_Popup_Open", True))
            s.tap(s.centre("rate_Close_Button")); s.wait(1.4)
            s.check(("/scene_State/rate_Popup_Open", False), ("/store/IsRivewDone", False), ("/touchEnabled", True))
            if late:
                s.comment("the list follows the finger after the prompt: drag down to level 8's card")
                bring_into_view(8)
                s.check(("/nodes/level_Buttons[8]/box", s.node("level_Buttons[8]")["box"]))
        else:
            s.comment("the loading overlay holds touches for 1.5 s")
            s.wait(2.0)
    s.check(("/scene", "Level_Screen"), ("/store/Level_Lock_8", True))
    s.close()
    s.write(OUT + "whole_game.sim", "# The whole game from a fresh install, by touches alone: splash, title, levels 1 to 8 in order (each\n"
            "# Done unlocks the next), the rate prompt on the third completion closed, back to the level screen.\n"
            "# bride-sim --strict-assets tests/playthrough/whole_game.sim\n"
            "# '#>' lines check the dump before them: a JSON pointer and the value it must hold.")
    print("ok", len(s.lines))

if __name__ == "__main__":
    args = sys.argv[1:]
    if args and not args[0].isdigit() and args[0] != "whole":
        SIM = args.pop(0)
    for row in LEVELS:
        if not args or str(row[0]) in args: one(*row)
    if not args or "whole" in args: whole()
