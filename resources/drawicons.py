#!/usr/bin/python3
"""Draws the program's icons into resources/imgs/ (PNG, drawn at 4x and scaled down), and its
desktop icon at 48, 128 and 256 px into resources/desktop/.

Run from the repository root with Debian's python3-pil: /usr/bin/python3 resources/drawicons.py
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

OUT = sys.argv[1] if len(sys.argv) > 1 else "resources/imgs"
# The desktop icons are installed beside the program, not compiled in.
APP_ICON_OUT = sys.argv[2] if len(sys.argv) > 2 else "resources/desktop"
APP_ICON_SIZES = (48, 128, 256)
SS = 4          # supersampling factor
N = 64          # icon size in pixels
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"  # an I with serifs reads as a letter

INK = (40, 44, 52, 255)
BLUE = (31, 94, 180, 255)
LIGHTBLUE = (120, 170, 230, 255)
GREEN = (36, 150, 64, 255)
RED = (206, 40, 40, 255)
ORANGE = (232, 130, 20, 255)
GREY = (150, 150, 150, 255)
PAPER = (252, 252, 248, 255)
TEAL = (0, 130, 130, 255)
PURPLE = (128, 60, 170, 255)


class Icon:
    def __init__(self, w=N, h=N, background=(0, 0, 0, 0), mode="RGBA"):
        self.w, self.h = w, h
        self.img = Image.new(mode, (w * SS, h * SS), background)
        self.d = ImageDraw.Draw(self.img)

    def p(self, pts):
        return [(x * SS, y * SS) for x, y in pts]

    def line(self, pts, color=INK, width=4, joint="curve"):
        self.d.line(self.p(pts), fill=color, width=int(width * SS), joint=joint)
        r = width * SS / 2  # round caps
        for x, y in (pts[0], pts[-1]):
            self.d.ellipse([x * SS - r, y * SS - r, x * SS + r, y * SS + r], fill=color)

    def dashed(self, a, b, color=GREY, width=2, dash=4):
        (x0, y0), (x1, y1) = a, b
        length = math.hypot(x1 - x0, y1 - y0)
        n = int(length / dash)
        for i in range(0, n, 2):
            t0, t1 = i / n, min((i + 1) / n, 1)
            self.d.line(self.p([(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0),
                                (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)]), fill=color, width=int(width * SS))

    def rect(self, box, fill=None, outline=None, width=3, radius=0):
        b = [v * SS for v in box]
        self.d.rounded_rectangle(b, radius=radius * SS, fill=fill, outline=outline, width=int(width * SS))

    def ellipse(self, box, fill=None, outline=None, width=3):
        self.d.ellipse([v * SS for v in box], fill=fill, outline=outline, width=int(width * SS))

    def poly(self, pts, fill=None, outline=None):
        self.d.polygon(self.p(pts), fill=fill, outline=outline)

    def arc(self, box, start, end, color=INK, width=4):
        self.d.arc([v * SS for v in box], start, end, fill=color, width=int(width * SS))

    def text(self, xy, s, size, color=INK, bold=True, anchor="mm", face=None):
        font = ImageFont.truetype(face or (FONT_BOLD if bold else FONT), int(size * SS))
        self.d.text((xy[0] * SS, xy[1] * SS), s, font=font, fill=color, anchor=anchor)

    def arrow(self, a, b, color=INK, width=4, head=9):
        (x0, y0), (x1, y1) = a, b
        ang = math.atan2(y1 - y0, x1 - x0)
        base = (x1 - head * 0.8 * math.cos(ang), y1 - head * 0.8 * math.sin(ang))
        self.line([a, base], color, width)
        left = (x1 - head * math.cos(ang - 0.5), y1 - head * math.sin(ang - 0.5))
        right = (x1 - head * math.cos(ang + 0.5), y1 - head * math.sin(ang + 0.5))
        self.poly([(x1, y1), left, right], fill=color)

    def save(self, name):
        out = self.img.resize((self.w, self.h), Image.LANCZOS)
        out.save(os.path.join(OUT, name))


# ----- shared pictures -----

def axis(ic, y=50):
    ic.line([(6, y), (58, y)], GREY, 2)


def wave(ic, fn, x0=6, x1=58, color=BLUE, width=4, steps=120):
    pts = [(x0 + (x1 - x0) * i / steps, fn(i / steps)) for i in range(steps + 1)]
    ic.line(pts, color, width)


def document(ic, box=(12, 6, 46, 56), fill=PAPER):
    x0, y0, x1, y1 = box
    ic.poly([(x0, y0), (x1 - 10, y0), (x1, y0 + 10), (x1, y1), (x0, y1)], fill=INK)
    ic.poly([(x0 + 2.5, y0 + 2.5), (x1 - 11, y0 + 2.5), (x1 - 2.5, y0 + 11), (x1 - 2.5, y1 - 2.5),
             (x0 + 2.5, y1 - 2.5)], fill=fill)
    for i in range(4):
        yy = y0 + 18 + i * 8
        if yy < y1 - 6:
            ic.line([(x0 + 7, yy), (x1 - 8, yy)], LIGHTBLUE, 2.5)


def badge(ic, color, sign):
    ic.ellipse((36, 36, 62, 62), fill=color, outline=(255, 255, 255, 255), width=2.5)
    if sign in "+-":
        ic.line([(42, 49), (56, 49)], (255, 255, 255, 255), 4)
    if sign == "+":
        ic.line([(49, 42), (49, 56)], (255, 255, 255, 255), 4)
    if sign == "x":
        ic.line([(43.5, 43.5), (54.5, 54.5)], (255, 255, 255, 255), 4)
        ic.line([(54.5, 43.5), (43.5, 54.5)], (255, 255, 255, 255), 4)


def pencil(ic, tip=(14, 54), length=42, color=ORANGE):
    ang = -math.pi / 4
    dx, dy = math.cos(ang), math.sin(ang)
    nx, ny = -dy, dx
    w = 5.5
    tx, ty = tip
    bx, by = tx + dx * 9, ty + dy * 9
    ex, ey = tx + dx * length, ty + dy * length
    ic.poly([(bx + nx * w, by + ny * w), (ex + nx * w, ey + ny * w), (ex - nx * w, ey - ny * w),
             (bx - nx * w, by - ny * w)], fill=color)
    ic.poly([(tx, ty), (bx + nx * w, by + ny * w), (bx - nx * w, by - ny * w)], fill=(240, 210, 160, 255))
    ic.poly([(tx, ty), (tx + dx * 4 + nx * 2.4, ty + dy * 4 + ny * 2.4),
             (tx + dx * 4 - nx * 2.4, ty + dy * 4 - ny * 2.4)], fill=INK)
    ic.poly([(ex + nx * w, ey + ny * w), (ex + dx * 6 + nx * w, ey + dy * 6 + ny * w),
             (ex + dx * 6 - nx * w, ey + dy * 6 - ny * w), (ex - nx * w, ey - ny * w)], fill=(230, 120, 140, 255))


def magnifier(ic):
    ic.ellipse((6, 6, 42, 42), fill=(225, 238, 252, 255), outline=INK, width=4.5)
    ic.line([(37, 37), (56, 56)], INK, 8)


def pulse(ic, top, x0=16, x1=44, base=48, color=BLUE, width=4):
    ic.line([(6, base), (x0, base), (x0, top), (x1, top), (x1, base), (58, base)], color, width, joint=None)


def loop_arrow(ic, box=(10, 10, 54, 54), color=BLUE):
    ic.arc(box, 40, 330, color, 5)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    r = (box[2] - box[0]) / 2
    a = math.radians(40)
    x, y = cx + r * math.cos(a), cy + r * math.sin(a)
    ic.poly([(x - 9, y + 2), (x + 6, y + 4), (x + 1, y - 10)], fill=color)


def led(ic, color, on):
    r, g, b, _ = color
    ic.ellipse((6, 6, 58, 58), fill=(70, 70, 70, 255))
    body = (r, g, b, 255) if on else (120, 120, 120, 255)
    ic.ellipse((10, 10, 54, 54), fill=body)
    ic.ellipse((18, 14, 36, 28), fill=(255, 255, 255, 150 if on else 90))


def stopwatch(ic, symbol):
    ic.rect((27, 3, 37, 9), fill=INK, radius=1)
    ic.line([(32, 9), (32, 13)], INK, 4)
    ic.ellipse((8, 12, 56, 60), fill=PAPER, outline=INK, width=4.5)
    if symbol == "play":
        ic.poly([(25, 24), (25, 48), (45, 36)], fill=GREEN)
    else:
        ic.rect((23, 27, 41, 45), fill=RED, radius=2)


def trash(ic, open_lid):
    ic.poly([(16, 22), (48, 22), (45, 58), (19, 58)], fill=(120, 130, 140, 255))
    for x in (25, 32, 39):
        ic.line([(x, 28), (x, 52)], (210, 215, 220, 255), 2.5)
    if open_lid:
        ic.poly([(14, 16), (44, 2), (47, 8), (17, 22)], fill=INK)
    else:
        ic.rect((12, 14, 52, 20), fill=INK, radius=1)
        ic.rect((26, 9, 38, 14), outline=INK, width=3)


def magnifier_with(ic, inner):
    magnifier(ic)
    inner(ic)


def spike(t, at, height=30, base=46, widthf=0.05):
    return base - height * math.exp(-((t - at) / widthf) ** 2)


# ----- the icons -----

def draw_all():
    icons = {}

    def icon(name, **kw):
        def register(fn):
            icons[name] = (fn, kw)
            return fn
        return register

    @icon("stimulus step time step.png")
    def _(ic):
        axis(ic)
        for k, (top, x1) in enumerate([(32, 36), (24, 42), (16, 48)]):
            col = BLUE if k == 2 else LIGHTBLUE
            ic.line([(14, 50), (14, top), (x1, top), (x1, 50)], col, 3.5 if k == 2 else 2.5, joint=None)
        ic.arrow((22, 42), (22, 14), RED, 2.5, 7)
        ic.arrow((30, 56), (54, 56), RED, 2.5, 7)

    @icon("stimulus step.png")
    def _(ic):
        axis(ic)
        for top in (36, 26):
            ic.line([(16, 50), (16, top), (44, top), (44, 50)], LIGHTBLUE, 2.5, joint=None)
        pulse(ic, 14, base=50)
        ic.arrow((30, 44), (30, 16), RED, 3, 8)

    @icon("time step.png")
    def _(ic):
        axis(ic)
        for x1 in (32, 40):
            ic.line([(14, 50), (14, 20), (x1, 20), (x1, 50)], LIGHTBLUE, 2.5, joint=None)
        pulse(ic, 20, x0=14, x1=50, base=50)
        ic.arrow((20, 34), (46, 34), RED, 3, 8)

    @icon("constant stimulus.png")
    def _(ic):
        axis(ic)
        pulse(ic, 18, base=50)

    @icon("holding stimulus.png")
    def _(ic):
        axis(ic)
        ic.line([(6, 30), (58, 30)], BLUE, 4.5)
        ic.text((32, 16), "H", 17, BLUE)

    @icon("rest.png")
    def _(ic):
        ic.line([(6, 44), (58, 44)], BLUE, 4.5)
        ic.text((24, 24), "z", 16, GREY)
        ic.text((36, 16), "z", 12, GREY)
        ic.text((46, 9), "z", 9, GREY)

    @icon("stimulus ramp.png")
    def _(ic):
        axis(ic)
        ic.line([(6, 50), (14, 50), (46, 14), (46, 50), (58, 50)], BLUE, 4, joint=None)

    @icon("stimulus sin.png")
    def _(ic):
        ic.line([(6, 32), (58, 32)], GREY, 2)
        wave(ic, lambda t: 32 - 20 * math.sin(2 * math.pi * 1.5 * t))

    @icon("P over N.png")
    def _(ic):
        ic.text((32, 22), "P/N", 20, PURPLE)
        for i, h in enumerate((12, 6, 6, 6)):
            x = 8 + i * 13
            ic.line([(x, 56), (x, 56 - h), (x + 8, 56 - h), (x + 8, 56)], BLUE if i == 0 else LIGHTBLUE, 3, joint=None)

    @icon("repeat sequence.png")
    def _(ic):
        loop_arrow(ic, color=PURPLE)
        pulse(ic, 24, x0=24, x1=40, base=40)

    @icon("repeat with steps.png")
    def _(ic):
        loop_arrow(ic, color=PURPLE)
        ic.line([(20, 42), (20, 36), (28, 36), (28, 30), (36, 30), (36, 24), (44, 24)], BLUE, 3.5, joint=None)

    @icon("infinite repeat sequence.png")
    def _(ic):
        pts = []
        for i in range(201):
            t = 2 * math.pi * i / 200
            s = 1 + math.sin(t) ** 2
            pts.append((32 + 24 * math.cos(t) / s, 32 + 24 * math.sin(t) * math.cos(t) / s))
        ic.line(pts, PURPLE, 5.5)

    for name, letter, color in [("voltage control.png", "V", BLUE), ("current control.png", "I", RED),
                                ("time control.png", "t", GREEN), ("frequency control.png", "f", ORANGE),
                                ("number control.png", "N", PURPLE)]:
        def control(ic, letter=letter, color=color):
            ic.rect((6, 6, 58, 58), fill=PAPER, outline=color, width=4, radius=9)
            ic.text((32, 25), letter, 28, color, face=FONT_SERIF if letter == "I" else None)
            ic.line([(14, 48), (50, 48)], GREY, 3)
            ic.ellipse((16, 42, 28, 54), fill=color)
        icons[name] = (control, {})

    @icon("analysis noise report.png")
    def _(ic):
        import random
        rnd = random.Random(7)
        pts = [(6 + i * 52 / 60, 34 + rnd.gauss(0, 6)) for i in range(61)]
        ic.line(pts, BLUE, 2.5)
        ic.dashed((6, 34), (58, 34), RED, 2)
        ic.text((50, 12), "σ", 16, RED)

    @icon("analysis histogram.png")
    def _(ic):
        axis(ic, 54)
        for i, h in enumerate([6, 16, 30, 40, 28, 14, 5]):
            x = 8 + i * 7
            ic.rect((x, 54 - h, x + 6, 54), fill=TEAL)

    @icon("analysis spectrum.png")
    def _(ic):
        ic.line([(8, 6), (8, 56), (58, 56)], GREY, 2.5, joint=None)
        wave(ic, lambda t: 12 + 40 * (1 - math.exp(-4 * t)) - 10 * math.exp(-((t - 0.35) / 0.04) ** 2),
             x0=10, x1=58, color=TEAL)

    @icon("analysis resistance estimation.png")
    def _(ic):
        pts = [(4, 32), (12, 32)]
        for i in range(6):
            pts.append((15 + i * 6.5, 22 if i % 2 == 0 else 42))
        pts += [(52, 32), (60, 32)]
        ic.line(pts, TEAL, 4, joint=None)
        ic.text((32, 55), "Ω", 14, INK)

    @icon("analysis membrane test.png")
    def _(ic):
        def f(t):
            if t < 0.25:
                return 40
            if t < 0.7:
                return 40 - 30 * math.exp(-(t - 0.25) / 0.05) - 4
            return 40 + 30 * math.exp(-(t - 0.7) / 0.05)
        ic.dashed((6, 40), (58, 40), GREY, 2)
        wave(ic, f, color=TEAL, width=3.5, steps=300)

    @icon("analysis iv graph.png")
    def _(ic):
        ic.line([(32, 6), (32, 58)], GREY, 2.5)
        ic.line([(6, 32), (58, 32)], GREY, 2.5)
        wave(ic, lambda t: 32 - 22 * math.tanh((t - 0.5) * 4) + 10 * math.exp(-((t - 0.35) / 0.12) ** 2),
             color=TEAL)
        ic.text((14, 14), "I", 12, INK)
        ic.text((52, 42), "V", 12, INK)

    @icon("analysis voltage tracking.png")
    def _(ic):
        ic.dashed((6, 24), (58, 24), RED, 2.5)
        wave(ic, lambda t: 24 + 24 * math.exp(-t / 0.25) * math.cos(12 * t), color=TEAL, width=3.5)

    @icon("analysis ap threshold.png")
    def _(ic):
        ic.dashed((6, 38), (58, 38), RED, 2.5)
        wave(ic, lambda t: spike(t, 0.5, 40, 50, 0.06) - (6 * (t - 0.2) / 0.3 if 0.2 < t < 0.5 else 0),
             color=TEAL, width=3.5, steps=200)

    @icon("analysis ap statistics.png")
    def _(ic):
        wave(ic, lambda t: spike(t, 0.25, 36, 48, 0.05) + spike(t, 0.75, 36, 48, 0.05) - 48,
             color=TEAL, width=3.5, steps=200)
        ic.arrow((24, 56), (44, 56), INK, 2.5, 6)
        ic.arrow((40, 56), (19, 56), INK, 2.5, 6)

    def fit(ic, curve):
        import random
        rnd = random.Random(3)
        for i in range(9):
            t = (i + 0.5) / 9
            y = curve(t) + rnd.uniform(-4, 4)
            x = 6 + 52 * t
            ic.ellipse((x - 3, y - 3, x + 3, y + 3), fill=INK)
        wave(ic, curve, color=RED, width=3.5)

    icons["analysis linear fit.png"] = (lambda ic: fit(ic, lambda t: 52 - 40 * t), {})
    icons["analysis boltzmann sigmoid fit.png"] = (
        lambda ic: fit(ic, lambda t: 52 - 40 / (1 + math.exp(-(t - 0.5) * 12))), {})
    icons["analysis gaussian fit.png"] = (
        lambda ic: fit(ic, lambda t: 54 - 42 * math.exp(-((t - 0.5) / 0.18) ** 2)), {})

    @icon("analysis export.png")
    def _(ic):
        document(ic, (6, 4, 40, 60))
        ic.text((23, 24), "CSV", 9, GREEN)
        ic.arrow((30, 44), (60, 44), GREEN, 5, 14)

    @icon("view table.png")
    def _(ic):
        ic.rect((6, 10, 58, 54), fill=PAPER, outline=INK, width=3)
        ic.rect((6, 10, 58, 22), fill=LIGHTBLUE, outline=INK, width=3)
        for x in (23, 40):
            ic.line([(x, 10), (x, 54)], INK, 2.5)
        for y in (33, 44):
            ic.line([(6, y), (58, y)], INK, 2)

    @icon("view formula.png")
    def _(ic):
        ic.text((32, 32), "f(x)", 22, INK, bold=False)

    @icon("edit parameters.png")
    def _(ic):
        document(ic, (6, 4, 44, 60))
        pencil(ic, tip=(26, 56), length=38)

    @icon("add protocol.png")
    def _(ic):
        document(ic)
        badge(ic, GREEN, "+")

    @icon("remove protocol.png")
    def _(ic):
        document(ic)
        badge(ic, RED, "x")

    @icon("edit protocol.png")
    def _(ic):
        document(ic)
        pencil(ic, tip=(30, 58), length=36)

    @icon("copy protocol.png")
    def _(ic):
        document(ic, (4, 2, 36, 48))
        document(ic, (24, 16, 58, 62))

    @icon("protocols shortcuts.png")
    def _(ic):
        ic.rect((4, 14, 38, 48), fill=(230, 230, 230, 255), outline=INK, width=3, radius=6)
        ic.text((21, 30), "Ctrl", 9, INK)
        ic.rect((30, 22, 60, 56), fill=(230, 230, 230, 255), outline=INK, width=3, radius=6)
        ic.text((45, 39), "1", 16, BLUE)

    @icon("import protocol.png")
    def _(ic):
        ic.line([(6, 40), (6, 58), (58, 58), (58, 40)], INK, 4, joint=None)
        ic.arrow((32, 4), (32, 48), BLUE, 6, 18)

    @icon("export protocol.png")
    def _(ic):
        ic.line([(6, 40), (6, 58), (58, 58), (58, 40)], INK, 4, joint=None)
        ic.arrow((32, 48), (32, 4), GREEN, 6, 18)

    @icon("start protocol.png")
    def _(ic):
        ic.poly([(14, 8), (14, 56), (56, 32)], fill=GREEN)

    @icon("record protocol.png")
    def _(ic):
        ic.ellipse((8, 8, 56, 56), fill=(160, 40, 40, 255), outline=INK, width=3)

    @icon("recording protocol.png")
    def _(ic):
        ic.ellipse((2, 2, 62, 62), fill=(255, 170, 170, 255))
        ic.ellipse((8, 8, 56, 56), fill=(255, 30, 30, 255), outline=INK, width=3)
        ic.ellipse((18, 14, 34, 26), fill=(255, 255, 255, 140))

    @icon("stop protocol.png")
    def _(ic):
        ic.rect((10, 10, 54, 54), fill=INK, radius=4)

    @icon("add tag.png")
    def _(ic):
        ic.poly([(4, 10), (34, 10), (52, 28), (34, 46), (4, 46)], fill=ORANGE)
        ic.ellipse((10, 24, 18, 32), fill=PAPER)
        badge(ic, GREEN, "+")

    @icon("save last protocol.png")
    def _(ic):
        ic.rect((6, 6, 58, 58), fill=BLUE, radius=5)
        ic.rect((16, 6, 46, 24), fill=(220, 225, 235, 255))
        ic.rect((36, 9, 42, 21), fill=BLUE)
        ic.rect((13, 34, 51, 58), fill=PAPER)
        ic.line([(18, 42), (46, 42)], LIGHTBLUE, 2.5)
        ic.line([(18, 50), (46, 50)], LIGHTBLUE, 2.5)

    @icon("folder settings.png")
    def _(ic):
        ic.poly([(4, 12), (22, 12), (27, 18), (52, 18), (52, 52), (4, 52)], fill=(230, 180, 60, 255))
        cx, cy = 46, 46
        teeth = []
        for i in range(16):
            a = i * math.pi / 8
            r = 15 if i % 2 == 0 else 11
            teeth.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        ic.poly(teeth, fill=INK)
        ic.ellipse((cx - 5, cy - 5, cx + 5, cy + 5), fill=(230, 180, 60, 255))

    @icon("gap free icon.png")
    def _(ic):
        import random
        rnd = random.Random(11)
        pts = [(4 + i * 56 / 80, 32 + 6 * math.sin(i / 5) + rnd.gauss(0, 2.5)) for i in range(81)]
        ic.line(pts, BLUE, 3)

    @icon("episodic icon.png")
    def _(ic):
        for k, y in enumerate((18, 34, 50)):
            col = BLUE if k == 2 else LIGHTBLUE
            ic.line([(4, y), (18, y), (18, y - 10 + 2 * k), (44, y - 10 + 2 * k), (44, y), (60, y)], col, 3,
                    joint=None)

    @icon("zoom+.png")
    def _(ic):
        magnifier(ic)
        ic.line([(15, 24), (33, 24)], INK, 4.5)
        ic.line([(24, 15), (24, 33)], INK, 4.5)

    @icon("zoom-.png")
    def _(ic):
        magnifier(ic)
        ic.line([(15, 24), (33, 24)], INK, 4.5)

    @icon("zoom full.png")
    def _(ic):
        magnifier(ic)
        ic.arrow((24, 24), (24, 12), INK, 3, 7)
        ic.arrow((24, 24), (24, 36), INK, 3, 7)

    @icon("zoom range.png")
    def _(ic):
        magnifier(ic)
        ic.line([(16, 14), (13, 14), (13, 34), (16, 34)], INK, 3, joint=None)
        ic.line([(32, 14), (35, 14), (35, 34), (32, 34)], INK, 3, joint=None)
        ic.line([(18, 28), (22, 20), (26, 26), (30, 18)], BLUE, 3)

    @icon("zoom duration.png")
    def _(ic):
        magnifier(ic)
        ic.arrow((24, 24), (12, 24), INK, 3, 7)
        ic.arrow((24, 24), (36, 24), INK, 3, 7)

    def rising_edge(ic, color):
        ic.line([(6, 50), (28, 50), (28, 14), (58, 14)], color, 4.5, joint=None)
        ic.arrow((28, 42), (28, 24), color, 0.1, 14)

    @icon("trigger rise.png")
    def _(ic):
        rising_edge(ic, BLUE)

    @icon("trigger disable.png")
    def _(ic):
        rising_edge(ic, GREY)
        ic.ellipse((30, 30, 62, 62), fill=PAPER, outline=RED, width=4.5)
        ic.line([(36, 56), (56, 36)], RED, 4.5)

    @icon("sweep shot.png")
    def _(ic):
        ic.rect((4, 16, 60, 56), fill=INK, radius=6)
        ic.rect((20, 9, 40, 18), fill=INK, radius=2)
        ic.ellipse((19, 21, 45, 47), fill=PAPER)
        ic.line([(23, 38), (29, 38), (32, 28), (36, 36), (41, 34)], BLUE, 2.5)
        ic.ellipse((48, 21, 54, 27), fill=ORANGE)

    icons["start timer.png"] = (lambda ic: stopwatch(ic, "play"), {})
    icons["stop timer.png"] = (lambda ic: stopwatch(ic, "stop"), {})

    @icon("help icon.png")
    def _(ic):
        ic.ellipse((4, 4, 60, 60), fill=BLUE)
        ic.text((32, 33), "?", 38, (255, 255, 255, 255))

    @icon("warning icon.png")
    def _(ic):
        ic.poly([(32, 4), (61, 57), (3, 57)], fill=INK)
        ic.poly([(32, 11), (55.5, 53.5), (8.5, 53.5)], fill=(250, 200, 30, 255))
        ic.line([(32, 24), (32, 40)], INK, 6)
        ic.ellipse((28.5, 44, 35.5, 51), fill=INK)

    icons["trash bin closed.png"] = (lambda ic: trash(ic, False), {})
    icons["trash bin open.png"] = (lambda ic: trash(ic, True), {})
    icons["led off.png"] = (lambda ic: led(ic, GREY, False), {})
    icons["green led on.png"] = (lambda ic: led(ic, (40, 220, 70, 255), True), {})
    icons["red led on.png"] = (lambda ic: led(ic, (240, 40, 40, 255), True), {})

    def switch(ic, on):
        track = (46, 170, 80, 255) if on else (175, 175, 175, 255)
        ic.rect((2, 2, 126, 62), fill=track, outline=(90, 90, 90, 255), width=3, radius=30)
        ic.text((40 if on else 88, 33), "ON" if on else "OFF", 22, (255, 255, 255, 255))
        kx = 96 if on else 32
        ic.ellipse((kx - 26, 6, kx + 26, 58), fill=(250, 250, 250, 255), outline=(90, 90, 90, 255), width=2.5)

    icons["activation button on.png"] = (lambda ic: switch(ic, True), {"w": 128, "h": 64})
    icons["activation button off.png"] = (lambda ic: switch(ic, False), {"w": 128, "h": 64})

    @icon("splitter handle.png", w=8, h=8)
    def _(ic):
        for x, y in ((2, 2), (6, 2), (2, 6), (6, 6)):
            ic.ellipse((x - 1.2, y - 1.2, x + 1.2, y + 1.2), fill=(120, 120, 120, 255))

    @icon("logo_with_name.png", w=776, h=200)
    def _(ic):
        # A pipette tip touching a cell, beside the maker's name.
        logo_mark(ic)
        ic.text((210, 92), "QUARNELL", 92, (24, 70, 140, 255), anchor="lm")
        ic.text((214, 160), "electrophysiology instruments", 31, (100, 110, 125, 255), bold=False, anchor="lm")

    return icons


def logo_mark(ic):
    """The logo without the name, in a 200 x 200 square."""
    ic.ellipse((20, 20, 180, 180), fill=(24, 70, 140, 255))
    ic.ellipse((62, 92, 158, 160), fill=(120, 190, 240, 255))
    ic.poly([(40, 30), (56, 22), (108, 96), (100, 102)], fill=(250, 250, 250, 255))
    ic.line([(118, 60), (128, 48), (138, 72), (150, 40), (162, 64)], (250, 200, 30, 255), 7)


def draw_desktop_icons(folder):
    # The desktop's application icon: the logo's mark, at the sizes menus and docks ask for.
    ic = Icon(200, 200)
    logo_mark(ic)
    for size in APP_ICON_SIZES:
        ic.img.resize((size, size), Image.LANCZOS).save(os.path.join(folder, "morvane-%d.png" % size))


def draw_cursor():
    # Black on opaque white: the program makes a bitmap of it and uses the bitmap as its own mask.
    ic = Icon(32, 32, background=(255, 255, 255), mode="RGB")
    black = (0, 0, 0)
    ic.line([(16, 2), (16, 11)], black, 2)
    ic.line([(16, 21), (16, 30)], black, 2)
    ic.line([(2, 16), (11, 16)], black, 2)
    ic.line([(21, 16), (30, 16)], black, 2)
    ic.line([(3, 29), (9, 29), (9, 21)], black, 2, joint=None)
    ic.line([(23, 11), (23, 3), (29, 3)], black, 2, joint=None)
    out = ic.img.resize((32, 32), Image.LANCZOS).point(lambda v: 0 if v < 128 else 255)
    out.save(os.path.join(OUT, "cursor rise.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (fn, kw) in draw_all().items():
        ic = Icon(kw.get("w", N), kw.get("h", N))
        fn(ic)
        ic.save(name)
    draw_cursor()
    os.makedirs(APP_ICON_OUT, exist_ok=True)
    draw_desktop_icons(APP_ICON_OUT)


if __name__ == "__main__":
    main()
