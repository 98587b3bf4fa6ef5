#!/usr/bin/python3
"""Draws the two Pellan panel images.

Image A holds the compressor's front panel, the output cheek and the settings
panel; image B the blank rack panel that frames the settings panel.  Both are
drawn at twice the editor's resolution: every coordinate below is in editor
pixels, and each region of an image is drawn through the shift that lays it
where the editor shows it.  The moving parts (knob caps, needles, lamps,
push-buttons) are drawn by the panel script over this art, so the art carries
only their scales, captions, faces and surroundings.

    draw_panels.py                  redraw ../panel_a.png and ../panel_b.png
    draw_panels.py --preview F.png  also compose the editor from the slices
"""

import argparse
import math
import os
import random

import cairo

# --------------------------------------------------------------------------
# Image and slice geometry (editor pixels)

PX = 2                      # image pixels per editor pixel
ROW_H = 169                 # one editor row
EDITOR_W, EDITOR_H = 1421, 338
A_W, B_W = 1938, 888        # drawn widths of the two images

FRONT_END = 1345            # image A x 0..1345: the front panel, unshifted
OUT_SHIFT = 517             # output cheek: image x = editor x + 517
SETTINGS_SHIFT = 901        # settings panel: image x = editor x + 901
LEFT_RAIL_SHIFT = 1345      # lower left cheek: image x = editor x + 1345
RAIL_W = 17                 # lower left cheek width in the editor

# Slices: image, bounds in the editor, where the whole image is laid
SLICES = [
    ("A", (0, 0, 1345, 169), (0, 0, 1938, 169)),
    ("A", (1345, 0, 1421, 169), (-517, 0, 1421, 169)),
    ("A", (0, 169, 17, 338), (-1345, 169, 593, 338)),
    ("B", (17, 169, 461, 338), (17, 169, 905, 338)),
    ("A", (461, 169, 961, 338), (-901, 169, 1037, 338)),
    ("B", (961, 169, 1405, 338), (517, 169, 1405, 338)),
    ("A", (1405, 169, 1421, 338), (-457, 169, 1481, 338)),
]

# --------------------------------------------------------------------------
# Controls that move over the art (editor pixels, from the layout)

KNOB_Y = 98
BIG_R = 29.5                # the script's radius: 64 / 2 - 2.5
BIG_KNOBS = [               # (x, scale)
    (162, "thr"), (274, "ratio"), (386, "gain"),
    (910, "thr"), (1022, "ratio"), (1134, "gain"),
]
SMALL_Y = 243
SMALL_R = 20.8              # 46 / 2 - 2.2
SMALL_KNOBS = [             # (x, scale, caption)
    (495, "input", "INPUT L"), (565, "input", "INPUT R"),
    (635, "mix", "MIX L"), (705, "mix", "MIX R"), (775, "noise", "NOISE"),
]
LEVEL_SCREW_R = 12
LEVEL_SCREWS = [(31, 104, "IN"), (1390, 104, "OUT")]
CLIP_LAMPS = [(31, 46), (1390, 46)]
LAMP_R = 6.4                # 18 / 2 - 2.6
THRESHOLD_LAMPS = [(116, 37, "BELOW"), (208, 37, "ABOVE"),
                   (864, 37, "BELOW"), (956, 37, "ABOVE")]
METERS = [((460, 30, 620, 126), "LEFT"), ((652, 30, 812, 126), "RIGHT")]
NEEDLE_LEN = 145            # 1.51 x the face height
NEEDLE_SWING = 26           # degrees either side of upright
VU_LOW, VU_HIGH = -40.0, 20.0
METER_SELECT = (1202, 84, 1318, 128)
COMP_MODE_SELECT = (821, 187, 953, 225)
MONITOR_SELECT = (821, 263, 953, 301)
HP_TOGGLES = [((479, 302, 515, 320), "HP-SC L"), ((607, 302, 643, 320), "HP-SC R")]
MAKER_TEXT = (1194, 73, 1324, 84)   # printed over the art: keep it plain
RIGHT_VEIL = (844, 10, 1194, 164)   # darkened in ST mode

KNOB_SWEEP = 135            # pointer travel either side of 12 o'clock

# Scales: (position 0..1 of the travel, label or None for a tick only)
def _volts_to_pos(volts):
    db = 20 * math.log10(volts / 0.775)
    return (db - -37.79) / (11.76 - -37.79)


THRESHOLD_SCALE = (
    [(_volts_to_pos(v), t) for v, t in
     [(0.01, "0.01"), (0.03, "0.03"), (0.1, "0.1"), (0.3, "0.3"), (1, "1"), (3, "3")]]
    + [(_volts_to_pos(v), None) for v in (0.02, 0.05, 0.2, 0.5, 2)])
RATIO_SCALE = [(p / 100, t) for p, t in
               [(0, "1"), (13, "1.5"), (23, "2"), (37.5, "3"), (50, "4"),
                (66, "6"), (81, "10"), (91, "20"), (100, "INF")]]
GAIN_SCALE = [((d + 20) / 40, ("%+d" % d if d else "0") if d % 10 == 0 else None)
              for d in range(-20, 21, 2)]
INPUT_SCALE = [((d + 20) / 40, ("%+d" % d if d else "0") if d % 20 == 0 else None)
               for d in range(-20, 21, 5)]
MIX_SCALE = [(m / 100, str(m) if m % 50 == 0 else None) for m in range(0, 101, 10)]
NOISE_SCALE = [(n / 100, ("OFF" if n == 0 else str(n)) if n % 50 == 0 else None)
               for n in range(0, 101, 10)]
LEVEL_SCALE = [(i / 6, {0: "-18", 3: "0", 6: "+18"}.get(i)) for i in range(7)]

BIG_SCALES = {
    "thr": (THRESHOLD_SCALE, "THRESHOLD", "VOLTS"),
    "ratio": (RATIO_SCALE, "COMPRESSION", "RATIO"),
    "gain": (GAIN_SCALE, "OUTPUT GAIN", "dB"),
}
SMALL_SCALES = {"input": INPUT_SCALE, "mix": MIX_SCALE, "noise": NOISE_SCALE}

# --------------------------------------------------------------------------
# Panel layout of the art itself

LEFT_CHEEK = (0, 76)
RIGHT_CHEEK = (1345, 1421)
CHEEK_PLATE_W = 46          # inset plate for the clip lamp and level screw
FACEPLATE = (76, 1345)
CHANNEL_MODULES = [(92, 442), (RIGHT_VEIL[0], RIGHT_VEIL[2])]
MODULE_Y = (RIGHT_VEIL[1], RIGHT_VEIL[3])
BADGE = (1200, 16, 1320, 66)
SETTINGS = (461, 961)
SETTINGS_RAIL_H = 12
SETTINGS_PLATE = (672, 298, 802, 318)

# --------------------------------------------------------------------------
# Colours

INK = (0.91, 0.89, 0.84)            # printing on the dark metal
INK_DIM = (0.66, 0.64, 0.60)
GOLD = (0.79, 0.64, 0.41)
FACEPLATE_TOP = (0.205, 0.205, 0.215)
FACEPLATE_BOTTOM = (0.135, 0.135, 0.145)
SETTINGS_TOP = (0.175, 0.18, 0.19)
SETTINGS_BOTTOM = (0.12, 0.125, 0.135)
RACK_BLACK = (0.055, 0.055, 0.06)
WOOD_BASE = (0.33, 0.18, 0.095)
VU_FACE_LIGHT = (0.99, 0.93, 0.74)
VU_FACE_EDGE = (0.86, 0.76, 0.53)
VU_INK = (0.10, 0.09, 0.08)
VU_RED = (0.78, 0.12, 0.07)

FONT = "Liberation Sans"


# --------------------------------------------------------------------------
# Drawing helpers

def polar(cx, cy, r, deg):
    """Point at angle deg from 12 o'clock, clockwise."""
    a = math.radians(deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def knob_angle(p):
    return -KNOB_SWEEP + 2 * KNOB_SWEEP * p


def vu_angle(db):
    return -NEEDLE_SWING + 2 * NEEDLE_SWING * (db - VU_LOW) / (VU_HIGH - VU_LOW)


def rounded_rect(ctx, x0, y0, x1, y1, r):
    ctx.new_sub_path()
    ctx.arc(x1 - r, y0 + r, r, -math.pi / 2, 0)
    ctx.arc(x1 - r, y1 - r, r, 0, math.pi / 2)
    ctx.arc(x0 + r, y1 - r, r, math.pi / 2, math.pi)
    ctx.arc(x0 + r, y0 + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col) if len(col) == 4 else g.add_color_stop_rgb(off, *col)
    return g


def text(ctx, s, x, y, size, colour=INK, bold=True, italic=False, align="c",
         spacing=0.0, angle=0.0):
    """Text whose capitals are centred on y; align c, l or r about x."""
    ctx.save()
    ctx.select_font_face(FONT, cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    widths = [ctx.text_extents(ch).x_advance for ch in s]
    total = sum(widths) + spacing * (len(s) - 1)
    ctx.translate(x, y)
    ctx.rotate(math.radians(angle))
    start = {"c": -total / 2, "l": 0, "r": -total}[align]
    ctx.set_source_rgb(*colour)
    cx = start
    for ch, w in zip(s, widths):
        ctx.move_to(cx, 0.36 * size)
        ctx.show_text(ch)
        cx += w + spacing
    ctx.restore()


def disc(ctx, x, y, r, colour):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source_rgba(*colour) if len(colour) == 4 else ctx.set_source_rgb(*colour)
    ctx.fill()


class Region:
    """Draws editor-coordinate art into the part of an image that shows it."""

    def __init__(self, ctx, dx, dy, clip):
        self.ctx, self.dx, self.dy, self.clip = ctx, dx, dy, clip

    def __enter__(self):
        c = self.ctx
        c.save()
        c.translate(self.dx, self.dy)
        x0, y0, x1, y1 = self.clip
        c.rectangle(x0, y0, x1 - x0, y1 - y0)
        c.clip()
        return c

    def __exit__(self, *exc):
        self.ctx.restore()


# --------------------------------------------------------------------------
# Materials

def brushed_metal(ctx, x0, y0, x1, y1, top, bottom, seed, strength=1.0):
    """Painted metal with fine horizontal brushing."""
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source(vgrad(y0, y1, [(0, top), (1, bottom)]))
    ctx.fill()
    rnd = random.Random(seed)
    ctx.set_line_width(0.5)
    y = y0 + 0.25
    while y < y1:
        a = rnd.uniform(0.0, 0.035) * strength
        ctx.set_source_rgba(1, 1, 1, a) if rnd.random() < 0.5 else ctx.set_source_rgba(0, 0, 0, a * 1.4)
        ctx.move_to(x0, y)
        ctx.line_to(x1, y)
        ctx.stroke()
        y += 0.5
    # longer streaks with soft ends
    for _ in range(int((x1 - x0) * (y1 - y0) / 260 * strength)):
        sy = rnd.uniform(y0, y1)
        sx = rnd.uniform(x0 - 40, x1)
        ln = rnd.uniform(30, 220)
        g = cairo.LinearGradient(sx, 0, sx + ln, 0)
        light = rnd.random() < 0.55
        col = (1, 1, 1) if light else (0, 0, 0)
        a = rnd.uniform(0.02, 0.06)
        g.add_color_stop_rgba(0, *col, 0)
        g.add_color_stop_rgba(0.5, *col, a)
        g.add_color_stop_rgba(1, *col, 0)
        ctx.set_source(g)
        ctx.set_line_width(0.5)
        ctx.move_to(sx, sy)
        ctx.line_to(sx + ln, sy)
        ctx.stroke()


def wood(ctx, x0, y0, x1, y1, seed):
    """A walnut cheek: vertical grain, rounded edges, satin finish."""
    w = x1 - x0
    ctx.rectangle(x0, y0, w, y1 - y0)
    ctx.set_source_rgb(*WOOD_BASE)
    ctx.fill()
    rnd = random.Random(seed)
    # broad colour bands
    for _ in range(int(w / 3) + 4):
        gx = rnd.uniform(x0 - 4, x1 + 4)
        bw = rnd.uniform(1.5, 7)
        shade = rnd.uniform(-1, 1)
        col = (0.50, 0.30, 0.16) if shade > 0 else (0.16, 0.08, 0.04)
        ctx.set_source_rgba(*col, abs(shade) * 0.22)
        ph, amp, f = rnd.uniform(0, 6.3), rnd.uniform(0.4, 2.5), rnd.uniform(0.006, 0.02)
        ctx.move_to(gx + amp * math.sin(ph), y0)
        for k in range(1, 35):
            yy = y0 + (y1 - y0) * k / 34
            ctx.line_to(gx + amp * math.sin(ph + yy * f * 6.3), yy)
        ctx.set_line_width(bw)
        ctx.stroke()
    # fine grain lines
    for _ in range(int(w * 1.6) + 6):
        gx = rnd.uniform(x0 - 2, x1 + 2)
        ph, amp, f = rnd.uniform(0, 6.3), rnd.uniform(0.2, 1.8), rnd.uniform(0.01, 0.04)
        dark = rnd.random() < 0.7
        ctx.set_source_rgba(*((0.10, 0.045, 0.02) if dark else (0.62, 0.40, 0.22)),
                            rnd.uniform(0.10, 0.35))
        ctx.set_line_width(rnd.uniform(0.25, 0.7))
        ya, yb = rnd.uniform(y0 - 40, y1), 0
        yb = ya + rnd.uniform(40, 260)
        ctx.move_to(gx + amp * math.sin(ph + ya * f), ya)
        yy = ya
        while yy < yb:
            yy += 4
            ctx.line_to(gx + amp * math.sin(ph + yy * f) + 0.3 * math.sin(yy * 0.21 + ph), yy)
        ctx.stroke()
    # pores
    for _ in range(int(w * (y1 - y0) / 25)):
        px, py = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        ctx.set_source_rgba(0.08, 0.03, 0.01, rnd.uniform(0.15, 0.4))
        ctx.rectangle(px, py, 0.5, rnd.uniform(0.8, 2.5))
        ctx.fill()
    # satin sheen and rounded top and bottom ends
    ctx.rectangle(x0, y0, w, y1 - y0)
    ctx.set_source(vgrad(y0, y1, [(0, (0, 0, 0, 0.45)), (0.02, (1, 0.9, 0.8, 0.10)),
                                  (0.07, (1, 0.9, 0.8, 0.02)), (0.5, (0, 0, 0, 0.0)),
                                  (0.96, (0, 0, 0, 0.10)), (1, (0, 0, 0, 0.55))]))
    ctx.fill()


def cheek_edge(ctx, x, y0, y1, side):
    """The rounded inner edge of a cheek where it meets a panel at x; the
    cheek lies on side -1 (left of x) or +1 (right of x)."""
    inner = x + 6 * side
    g = cairo.LinearGradient(inner, 0, x, 0)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(0.45, 1, 0.92, 0.8, 0.12)
    g.add_color_stop_rgba(0.75, 0, 0, 0, 0.30)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.80)
    ctx.rectangle(min(x, inner), y0, 6, y1 - y0)
    ctx.set_source(g)
    ctx.fill()


def panel_edges(ctx, x0, y0, x1, y1):
    """Light top edge and dark bottom edge of a mounted panel."""
    ctx.set_line_width(0.5)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.move_to(x0, y0 + 0.25)
    ctx.line_to(x1, y0 + 0.25)
    ctx.stroke()
    ctx.set_source_rgba(0, 0, 0, 0.7)
    ctx.rectangle(x0, y1 - 1, x1 - x0, 1)
    ctx.fill()
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.rectangle(x0, y1 - 2, x1 - x0, 1)
    ctx.fill()


def shade_ends(ctx, x0, y0, x1, y1):
    """The shadow the neighbouring cheeks or panels cast on a panel's ends."""
    for x, d in ((x0, 1), (x1, -1)):
        g = cairo.LinearGradient(x, 0, x + 4 * d, 0)
        g.add_color_stop_rgba(0, 0, 0, 0, 0.6)
        g.add_color_stop_rgba(1, 0, 0, 0, 0)
        ctx.rectangle(min(x, x + 4 * d), y0, 4, y1 - y0)
        ctx.set_source(g)
        ctx.fill()


def panel_screw(ctx, x, y, r=3.6, slot=35.0):
    """A cross-head panel screw with a polished dome."""
    disc(ctx, x + 0.4, y + 0.7, r + 0.6, (0, 0, 0, 0.45))
    g = cairo.RadialGradient(x - 0.35 * r, y - 0.45 * r, 0.1, x, y, r)
    g.add_color_stop_rgb(0, 0.95, 0.95, 0.93)
    g.add_color_stop_rgb(0.55, 0.62, 0.62, 0.62)
    g.add_color_stop_rgb(1, 0.30, 0.30, 0.31)
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for a in (slot, slot + 90):
        px, py = polar(x, y, 0.62 * r, a)
        qx, qy = polar(x, y, 0.62 * r, a + 180)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.set_line_width(0.7)
        ctx.move_to(px + 0.25, py + 0.3)
        ctx.line_to(qx + 0.25, qy + 0.3)
        ctx.stroke()
        ctx.set_source_rgb(0.10, 0.10, 0.11)
        ctx.set_line_width(0.75)
        ctx.move_to(px, py)
        ctx.line_to(qx, qy)
        ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)


# --------------------------------------------------------------------------
# Printed scales and sockets

def knob_scale(ctx, cx, cy, scale, r_in, r_major, r_minor, r_label, size, colour=INK):
    """Ticks and numbers at the pointer angles of the script's knobs."""
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    # a fine arc joining the tick roots
    ctx.set_source_rgba(*colour, 0.55)
    ctx.set_line_width(0.45)
    ctx.arc(cx, cy, r_in, math.radians(-KNOB_SWEEP - 90), math.radians(KNOB_SWEEP - 90))
    ctx.stroke()
    for p, label in scale:
        a = knob_angle(p)
        x0, y0 = polar(cx, cy, r_in, a)
        x1, y1 = polar(cx, cy, r_major if label else r_minor, a)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(0.85 if label else 0.55)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.stroke()
        if label:
            lx, ly = polar(cx, cy, r_label, a)
            text(ctx, label, lx, ly, size, colour)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)


def knob_socket(ctx, cx, cy, r):
    """The recessed ring the knob skirt sits in."""
    g = cairo.RadialGradient(cx, cy, r - 1, cx, cy, r + 3.5)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.75)
    g.add_color_stop_rgba(0.5, 0, 0, 0, 0.35)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.arc(cx, cy, r + 3.5, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.set_line_width(0.5)
    ctx.set_source_rgba(1, 1, 1, 0.10)
    ctx.arc(cx, cy, r + 2.2, math.radians(20), math.radians(160))
    ctx.stroke()


def lamp_bezel(ctx, cx, cy):
    """Chrome bezel around a lamp lens."""
    r0, r1 = LAMP_R + 0.9, LAMP_R + 3.0
    disc(ctx, cx + 0.5, cy + 0.9, r1 + 0.6, (0, 0, 0, 0.55))
    g = cairo.LinearGradient(cx - r1, cy - r1, cx + r1, cy + r1)
    g.add_color_stop_rgb(0, 0.92, 0.91, 0.88)
    g.add_color_stop_rgb(0.5, 0.50, 0.50, 0.50)
    g.add_color_stop_rgb(1, 0.22, 0.22, 0.23)
    ctx.arc(cx, cy, r1, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    g = cairo.LinearGradient(cx - r0, cy - r0, cx + r0, cy + r0)
    g.add_color_stop_rgb(0, 0.20, 0.20, 0.21)
    g.add_color_stop_rgb(1, 0.80, 0.79, 0.76)
    ctx.arc(cx, cy, r0 + 0.9, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    disc(ctx, cx, cy, r0, (0.03, 0.03, 0.03))


def engraved_box(ctx, x0, y0, x1, y1, r=3.0, alpha=1.0):
    """A thin engraved outline: dark groove with a light lower lip."""
    ctx.set_line_width(0.6)
    rounded_rect(ctx, x0 + 0.4, y0 + 0.5, x1 + 0.4, y1 + 0.5, r)
    ctx.set_source_rgba(1, 1, 1, 0.10 * alpha)
    ctx.stroke()
    rounded_rect(ctx, x0, y0, x1, y1, r)
    ctx.set_source_rgba(0, 0, 0, 0.55 * alpha)
    ctx.stroke()


def dark_field(ctx, x0, y0, x1, y1, r=2.5):
    """A recessed black field behind push-buttons and their captions."""
    rounded_rect(ctx, x0, y0, x1, y1, r)
    ctx.set_source(vgrad(y0, y1, [(0, (0.02, 0.02, 0.025)), (1, (0.07, 0.07, 0.075))]))
    ctx.fill()
    ctx.set_line_width(0.6)
    rounded_rect(ctx, x0 - 0.3, y0 - 0.3, x1 + 0.3, y1 + 0.3, r)
    ctx.set_source_rgba(0, 0, 0, 0.9)
    ctx.stroke()
    ctx.move_to(x0 + r, y1 + 0.7)
    ctx.line_to(x1 - r, y1 + 0.7)
    ctx.set_source_rgba(1, 1, 1, 0.14)
    ctx.stroke()


# --------------------------------------------------------------------------
# Front panel (top row)

def draw_faceplate(ctx):
    x0, x1 = FACEPLATE
    brushed_metal(ctx, x0, 0, x1, ROW_H, FACEPLATE_TOP, FACEPLATE_BOTTOM, seed=11)
    panel_edges(ctx, x0, 0, x1, ROW_H)
    shade_ends(ctx, x0, 0, x1, ROW_H)
    for x in (x0 + 8, x1 - 8):
        for y in (9, ROW_H - 9):
            panel_screw(ctx, x, y)


def draw_channel_module(ctx, x0, x1):
    """The outline of one channel's three controls."""
    y0, y1 = MODULE_Y
    rounded_rect(ctx, x0, y0, x1, y1, 5)
    ctx.set_source_rgba(0, 0, 0, 0.10)
    ctx.fill()
    engraved_box(ctx, x0, y0, x1, y1, 5)


def draw_big_knob_scale(ctx, cx, kind):
    scale, caption, unit = BIG_SCALES[kind]
    knob_socket(ctx, cx, KNOB_Y, BIG_R)
    knob_scale(ctx, cx, KNOB_Y, scale, BIG_R + 4.0, BIG_R + 9.0, BIG_R + 6.5,
               BIG_R + 15.5, 6.3)
    text(ctx, caption, cx, 40.5, 6.4, spacing=0.55)
    text(ctx, unit, cx, 144, 5.6, INK_DIM, spacing=0.4)


def draw_threshold_lamp(ctx, cx, cy, caption):
    lamp_bezel(ctx, cx, cy)
    text(ctx, caption, cx, 21.5, 5.0, INK_DIM, spacing=0.45)


def draw_vu_meter(ctx, box, caption):
    x0, y0, x1, y1 = box
    cx = (x0 + x1) / 2
    py = y0 + 1.75 * (y1 - y0)          # the needle's pivot, below the face
    # bezel: black housing, chrome lip, then the face
    rounded_rect(ctx, x0 - 9, y0 - 9, x1 + 9, y1 + 9, 6)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.fill()
    rounded_rect(ctx, x0 - 8, y0 - 8, x1 + 8, y1 + 8, 5.5)
    ctx.set_source(vgrad(y0 - 8, y1 + 8, [(0, (0.16, 0.16, 0.17)), (1, (0.04, 0.04, 0.045))]))
    ctx.fill()
    rounded_rect(ctx, x0 - 2.2, y0 - 2.2, x1 + 2.2, y1 + 2.2, 2.5)
    ctx.set_source(vgrad(y0 - 2, y1 + 2, [(0, (0.88, 0.87, 0.84)), (0.5, (0.45, 0.45, 0.46)),
                                          (1, (0.80, 0.79, 0.76))]))
    ctx.fill()
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.save()
    ctx.clip()
    g = cairo.RadialGradient(cx, y0 + 0.55 * (y1 - y0), 8, cx, y0 + 0.55 * (y1 - y0), 100)
    g.add_color_stop_rgb(0, *VU_FACE_LIGHT)
    g.add_color_stop_rgb(1, *VU_FACE_EDGE)
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source(g)
    ctx.fill()
    draw_vu_scale(ctx, cx, py)
    text(ctx, "DECIBELS", cx, y0 + 72, 5.2, VU_INK, spacing=0.9)
    text(ctx, caption, x0 + 8, y1 - 8, 5.6, VU_INK, align="l", spacing=0.6)
    text(ctx, "Pellan", x1 - 8, y1 - 8, 7.0, VU_INK, italic=True, align="r")
    # inner shadow of the bezel on the face
    ctx.rectangle(x0, y0, x1 - x0, 5)
    ctx.set_source(vgrad(y0, y0 + 5, [(0, (0, 0, 0, 0.35)), (1, (0, 0, 0, 0))]))
    ctx.fill()
    ctx.restore()


def draw_vu_scale(ctx, cx, py):
    r_arc = NEEDLE_LEN - 16     # the needle's tip reaches into the ticks
    # red band over the top of the range
    ctx.set_source_rgb(*VU_RED)
    ctx.set_line_width(3.2)
    ctx.arc(cx, py, r_arc + 1.6, math.radians(vu_angle(0) - 90), math.radians(vu_angle(VU_HIGH) - 90))
    ctx.stroke()
    ctx.set_source_rgb(*VU_INK)
    ctx.set_line_width(0.7)
    ctx.arc(cx, py, r_arc, math.radians(vu_angle(VU_LOW) - 90), math.radians(vu_angle(VU_HIGH) - 90))
    ctx.stroke()
    for db in range(int(VU_LOW), int(VU_HIGH) + 1, 2):
        a = vu_angle(db)
        major = db % 10 == 0
        length = 9 if major else (6.5 if db % 5 == 0 else 4)
        ctx.set_source_rgb(*(VU_RED if db > 0 else VU_INK))
        ctx.set_line_width(0.9 if major else 0.5)
        ax, ay = polar(cx, py, r_arc, a)
        bx, by = polar(cx, py, r_arc + length, a)
        ctx.move_to(ax, ay)
        ctx.line_to(bx, by)
        ctx.stroke()
        if major:
            lx, ly = polar(cx, py, r_arc + 16.5, a)
            label = "%+d" % db if db else "0"
            text(ctx, label, lx, ly, 7.0, VU_RED if db > 0 else VU_INK, angle=a)
    for db, sign, col in ((VU_LOW, "\u2212", VU_INK), (VU_HIGH, "+", VU_RED)):
        sx, sy = polar(cx, py, r_arc - 9, vu_angle(db) - 2.5 * (1 if db > 0 else -1))
        text(ctx, sign, sx, sy, 9, col)
    for db in (-35, -25, -15, -5, 5, 15):
        a = vu_angle(db)
        ax, ay = polar(cx, py, r_arc, a)
        bx, by = polar(cx, py, r_arc + 6.5, a)
        ctx.set_source_rgb(*(VU_RED if db > 0 else VU_INK))
        ctx.set_line_width(0.6)
        ctx.move_to(ax, ay)
        ctx.line_to(bx, by)
        ctx.stroke()


def draw_badge(ctx):
    x0, y0, x1, y1 = BADGE
    rounded_rect(ctx, x0 - 0.6, y0 - 0.2, x1 + 0.6, y1 + 1.2, 4)
    ctx.set_source_rgba(0, 0, 0, 0.6)
    ctx.fill()
    rounded_rect(ctx, x0, y0, x1, y1, 3.6)
    ctx.set_source(vgrad(y0, y1, [(0, (0.09, 0.085, 0.08)), (1, (0.03, 0.03, 0.03))]))
    ctx.fill()
    ctx.set_line_width(0.9)
    rounded_rect(ctx, x0 + 2.2, y0 + 2.2, x1 - 2.2, y1 - 2.2, 2.4)
    ctx.set_source(vgrad(y0, y1, [(0, (0.93, 0.80, 0.56)), (0.5, (0.62, 0.48, 0.28)),
                                  (1, (0.86, 0.72, 0.48))]))
    ctx.stroke()
    cx = (x0 + x1) / 2
    text(ctx, "Pellan", cx + 0.5, y0 + 21.5, 20, (0, 0, 0), italic=True)
    ctx.save()
    ctx.select_font_face(FONT, cairo.FONT_SLANT_ITALIC, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(20)
    w = ctx.text_extents("Pellan").x_advance
    ctx.move_to(cx - w / 2, y0 + 21 + 7.2)
    ctx.text_path("Pellan")
    ctx.set_source(vgrad(y0 + 8, y0 + 29, [(0, (1.0, 0.93, 0.74)), (0.55, (0.82, 0.67, 0.42)),
                                           (1, (0.62, 0.47, 0.26))]))
    ctx.fill()
    ctx.restore()
    ctx.set_source_rgba(*GOLD, 0.6)
    ctx.set_line_width(0.5)
    ctx.move_to(x0 + 12, y0 + 35)
    ctx.line_to(x1 - 12, y0 + 35)
    ctx.stroke()
    text(ctx, "COMPRESSOR / LIMITER", cx, y0 + 41.5, 5.3, (0.90, 0.85, 0.74), spacing=0.7)


def draw_meter_select(ctx):
    x0, y0, x1, y1 = METER_SELECT
    dark_field(ctx, x0 - 3, y0 + 1, x1 + 3, y1 + 2)
    text(ctx, "METER", (x0 + x1) / 2, y1 + 10, 6.0, spacing=0.9)


def draw_cheek(ctx, x0, x1, inner_edge, side, seed):
    """A top-row wooden cheek."""
    wood(ctx, x0, 0, x1, ROW_H, seed)
    cheek_edge(ctx, inner_edge, 0, ROW_H, side)


def draw_level_section(ctx, cx, caption):
    """Inset plate on a cheek: clip lamp over the level screw."""
    x0, x1 = cx - CHEEK_PLATE_W / 2, cx + CHEEK_PLATE_W / 2
    y0, y1 = 15, ROW_H - 15
    rounded_rect(ctx, x0 - 1, y0 - 1, x1 + 1, y1 + 1.5, 4.5)
    ctx.set_source_rgba(0, 0, 0, 0.55)
    ctx.fill()
    rounded_rect(ctx, x0, y0, x1, y1, 4)
    ctx.set_source(vgrad(y0, y1, [(0, (0.12, 0.12, 0.125)), (1, (0.06, 0.06, 0.065))]))
    ctx.fill()
    ctx.save()
    rounded_rect(ctx, x0, y0, x1, y1, 4)
    ctx.clip()
    brushed_metal(ctx, x0, y0, x1, y1, (0.12, 0.12, 0.125), (0.06, 0.06, 0.065), seed=int(cx), strength=0.7)
    ctx.restore()
    rounded_rect(ctx, x0 + 0.3, y0 + 0.3, x1 - 0.3, y1 - 0.3, 3.8)
    ctx.set_line_width(0.5)
    ctx.set_source_rgba(1, 1, 1, 0.12)
    ctx.stroke()
    lx, ly = next(l for l in CLIP_LAMPS if l[0] == cx)
    text(ctx, "CLIP", cx, 28, 5.2, INK, spacing=0.5)
    lamp_bezel(ctx, lx, ly)
    knob_socket(ctx, cx, 104, LEVEL_SCREW_R + 0.5)
    knob_scale(ctx, cx, 104, LEVEL_SCALE, LEVEL_SCREW_R + 2.6, LEVEL_SCREW_R + 6.0,
               LEVEL_SCREW_R + 4.8, LEVEL_SCREW_R + 10.5, 4.6)
    text(ctx, caption, cx, 131, 6.2, INK, spacing=0.6)
    text(ctx, "LEVEL", cx, 139.5, 4.6, INK_DIM, spacing=0.5)
    panel_screw(ctx, cx, y1 - 6, 2.6)


def draw_front_panel(ctx):
    draw_faceplate(ctx)
    for x0, x1 in CHANNEL_MODULES:
        draw_channel_module(ctx, x0, x1)
    for cx, kind in BIG_KNOBS:
        draw_big_knob_scale(ctx, cx, kind)
    for cx, cy, caption in THRESHOLD_LAMPS:
        draw_threshold_lamp(ctx, cx, cy, caption)
    for box, caption in METERS:
        draw_vu_meter(ctx, box, caption)
    draw_badge(ctx)
    draw_meter_select(ctx)
    draw_cheek(ctx, *LEFT_CHEEK, LEFT_CHEEK[1], -1, seed=3)
    draw_level_section(ctx, LEVEL_SCREWS[0][0], LEVEL_SCREWS[0][2])


def draw_output_cheek(ctx):
    """The right cheek; its first 16 pixels also close the lower row, so
    they carry nothing but wood and the edge."""
    draw_cheek(ctx, *RIGHT_CHEEK, RIGHT_CHEEK[0], 1, seed=5)
    draw_level_section(ctx, LEVEL_SCREWS[1][0], LEVEL_SCREWS[1][2])


# --------------------------------------------------------------------------
# Settings panel (bottom row)

def draw_lower_left_cheek(ctx):
    wood(ctx, 0, ROW_H, RAIL_W, 2 * ROW_H, seed=7)
    cheek_edge(ctx, RAIL_W, ROW_H, 2 * ROW_H, -1)


def draw_settings_panel(ctx):
    x0, x1 = SETTINGS
    y0, y1 = ROW_H, 2 * ROW_H
    brushed_metal(ctx, x0, y0, x1, y1, SETTINGS_TOP, SETTINGS_BOTTOM, seed=13)
    # screw rails along the top and bottom
    for ry0, ry1 in ((y0, y0 + SETTINGS_RAIL_H), (y1 - SETTINGS_RAIL_H, y1)):
        ctx.rectangle(x0, ry0, x1 - x0, ry1 - ry0)
        ctx.set_source(vgrad(ry0, ry1, [(0, (0.09, 0.09, 0.095)), (1, (0.05, 0.05, 0.055))]))
        ctx.fill()
        ctx.set_line_width(0.5)
        ctx.set_source_rgba(1, 1, 1, 0.10)
        ctx.move_to(x0, ry1 + 0.25 if ry0 == y0 else ry0 - 0.25)
        ctx.line_to(x1, ry1 + 0.25 if ry0 == y0 else ry0 - 0.25)
        ctx.stroke()
        for sx in (x0 + 10, (x0 + x1) / 2, x1 - 10):
            panel_screw(ctx, sx, (ry0 + ry1) / 2, 3.0, slot=20 + sx % 50)
    panel_edges(ctx, x0, y0, x1, y1)
    shade_ends(ctx, x0, y0, x1, y1)
    for cx, kind, caption in SMALL_KNOBS:
        knob_socket(ctx, cx, SMALL_Y, SMALL_R)
        knob_scale(ctx, cx, SMALL_Y, SMALL_SCALES[kind], SMALL_R + 3.2, SMALL_R + 7.2,
                   SMALL_R + 5.6, SMALL_R + 11.6, 5.4)
        text(ctx, caption, cx, SMALL_Y - 40, 5.8, spacing=0.55)
    for box, caption in HP_TOGGLES:
        bx0, by0, bx1, by1 = box
        dark_field(ctx, bx0 + 0.5, by0 + 0.5, bx1 - 0.5, by1 - 0.5, 2)
        text(ctx, caption, (bx0 + bx1) / 2, by0 - 8, 5.4, spacing=0.5)
    draw_settings_plate(ctx)
    for box, caption in ((COMP_MODE_SELECT, "COMP MODE"), (MONITOR_SELECT, "MONITOR")):
        bx0, by0, bx1, by1 = box
        dark_field(ctx, bx0 - 3, by0 - 1, bx1 + 3, by1 + 2)
        text(ctx, caption, (bx0 + bx1) / 2, by1 + 9.5, 5.8, spacing=0.8)


def draw_settings_plate(ctx):
    """The product word on the open corner of the settings panel."""
    x0, y0, x1, y1 = SETTINGS_PLATE
    engraved_box(ctx, x0, y0, x1, y1, 2.5, 0.8)
    cy = (y0 + y1) / 2
    text(ctx, "Pellan", x0 + 8, cy, 10, GOLD, italic=True, align="l")
    text(ctx, "SETUP", x1 - 8, cy, 5.4, INK_DIM, align="r", spacing=0.9)


# --------------------------------------------------------------------------
# Rack panel (image B, drawn in its own coordinates)

def rack_ear(ctx, x, y):
    """A slotted rack-mounting hole with its screw."""
    rounded_rect(ctx, x - 7, y - 3.4 + 0.6, x + 7, y + 3.4 + 0.6, 3.4)
    ctx.set_source_rgba(1, 1, 1, 0.12)
    ctx.fill()
    rounded_rect(ctx, x - 7, y - 3.4, x + 7, y + 3.4, 3.4)
    ctx.set_source_rgb(0.0, 0.0, 0.0)
    ctx.fill()
    panel_screw(ctx, x - 2.5, y, 3.1, slot=10)


def draw_rack_panel(ctx):
    w, h = B_W, ROW_H
    half = w / 2
    brushed_metal(ctx, 0, 0, w, h, (0.07, 0.07, 0.075), (0.035, 0.035, 0.04), seed=17, strength=0.8)
    panel_edges(ctx, 0, 0, w, h)
    for x in (13, w - 13):
        for y in (26, h - 26):
            rack_ear(ctx, x, y)
    # where the settings panel sits between the two halves
    for ex in (half - 1, half):
        ctx.rectangle(ex, 0, 1, h)
        ctx.set_source_rgba(0, 0, 0, 0.85)
        ctx.fill()
    draw_maker_badge(ctx, 74, 70)
    text(ctx, "QUILLMERE", 116, 64, 17, GOLD, align="l", spacing=3.2)
    text(ctx, "STEREO VCA COMPRESSOR / LIMITER", 117, 82, 6.4, INK_DIM, align="l", spacing=1.3)
    draw_model_plate(ctx, 116, 104, 270, 134)
    draw_vents(ctx, half + 46, w - 60, 40, 118)
    text(ctx, "QUILLMERE   \u00b7   Pellan", w - 60, 138, 5.6, INK_DIM, align="r", spacing=1.0)


def draw_maker_badge(ctx, cx, cy):
    """Round enamel badge with the maker's quill mark."""
    r = 28
    disc(ctx, cx + 0.6, cy + 1.2, r + 1, (0, 0, 0, 0.7))
    g = cairo.LinearGradient(cx - r, cy - r, cx + r, cy + r)
    g.add_color_stop_rgb(0, 0.96, 0.84, 0.60)
    g.add_color_stop_rgb(0.5, 0.60, 0.46, 0.26)
    g.add_color_stop_rgb(1, 0.90, 0.76, 0.50)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    g = cairo.RadialGradient(cx - 6, cy - 8, 2, cx, cy, r - 2.5)
    g.add_color_stop_rgb(0, 0.13, 0.12, 0.11)
    g.add_color_stop_rgb(1, 0.02, 0.02, 0.02)
    ctx.arc(cx, cy, r - 2.5, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    # the quill: a curved vane with its shaft
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(-38))
    ctx.move_to(0, 17)
    ctx.curve_to(7, 5, 6.5, -9, 0, -19)
    ctx.curve_to(-6.5, -9, -7, 5, 0, 17)
    ctx.close_path()
    ctx.set_source(vgrad(-19, 17, [(0, (1.0, 0.90, 0.66)), (1, (0.70, 0.54, 0.30))]))
    ctx.fill()
    ctx.set_line_width(0.6)
    ctx.set_source_rgb(0.04, 0.04, 0.04)
    for k in range(-5, 8):
        y = 2.6 * k
        ctx.move_to(0, y + 2)
        ctx.line_to(6, y - 2.2)
        ctx.move_to(0, y + 2)
        ctx.line_to(-6, y - 2.2)
    ctx.stroke()
    ctx.set_line_width(1.0)
    ctx.move_to(0, -17)
    ctx.line_to(0, 22)
    ctx.stroke()
    ctx.restore()
    ctx.set_line_width(0.5)
    ctx.set_source_rgba(*GOLD, 0.8)
    ctx.arc(cx, cy, r - 4.5, 0, 2 * math.pi)
    ctx.stroke()


def draw_model_plate(ctx, x0, y0, x1, y1):
    """A small brushed plate with the model line."""
    rounded_rect(ctx, x0 - 0.5, y0 - 0.3, x1 + 0.5, y1 + 1.0, 2.5)
    ctx.set_source_rgba(0, 0, 0, 0.8)
    ctx.fill()
    ctx.save()
    rounded_rect(ctx, x0, y0, x1, y1, 2.2)
    ctx.clip()
    brushed_metal(ctx, x0, y0, x1, y1, (0.80, 0.79, 0.75), (0.58, 0.57, 0.54), seed=19)
    ctx.restore()
    dark = (0.08, 0.08, 0.08)
    text(ctx, "MODEL", x0 + 9, y0 + 9, 4.8, dark, align="l", spacing=0.8)
    text(ctx, "Pellan", x0 + 9, y0 + 20.5, 11, dark, italic=True, align="l")
    text(ctx, "TWO-CHANNEL VCA", x1 - 9, y0 + 9, 4.8, dark, align="r", spacing=0.6)
    text(ctx, "STEREO  \u00b7  DUAL  \u00b7  M/S", x1 - 9, y0 + 20.5, 4.8, dark, align="r", spacing=0.6)
    for x in (x0 + 3.5, x1 - 3.5):
        disc(ctx, x, (y0 + y1) / 2, 1.3, (0.25, 0.25, 0.25))
        disc(ctx, x - 0.3, (y0 + y1) / 2 - 0.3, 0.7, (0.85, 0.85, 0.85))


def draw_vents(ctx, x0, x1, y0, y1):
    """Ventilation slots punched through the panel."""
    rows, slot_w, gap = 4, 5.0, 4.0
    count = int((x1 - x0 + gap) / (slot_w + gap))
    span = count * (slot_w + gap) - gap
    start = x0 + (x1 - x0 - span) / 2
    row_h = (y1 - y0) / rows
    for r in range(rows):
        sy0, sy1 = y0 + r * row_h + 2, y0 + (r + 1) * row_h - 2
        for i in range(count):
            sx = start + i * (slot_w + gap)
            rounded_rect(ctx, sx, sy0 + 0.6, sx + slot_w, sy1 + 0.6, slot_w / 2)
            ctx.set_source_rgba(1, 1, 1, 0.10)
            ctx.fill()
            rounded_rect(ctx, sx, sy0, sx + slot_w, sy1, slot_w / 2)
            ctx.set_source(vgrad(sy0, sy1, [(0, (0, 0, 0)), (1, (0.035, 0.03, 0.03))]))
            ctx.fill()


# --------------------------------------------------------------------------
# Images, files and the preview

def new_image(width):
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, width * PX, ROW_H * PX)
    ctx = cairo.Context(surf)
    ctx.scale(PX, PX)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return surf, ctx


def draw_image_a():
    surf, ctx = new_image(A_W)
    with Region(ctx, 0, 0, (0, 0, FRONT_END, ROW_H)) as c:
        draw_front_panel(c)
    with Region(ctx, OUT_SHIFT, 0, (FRONT_END, 0, EDITOR_W, ROW_H)) as c:
        draw_output_cheek(c)
    with Region(ctx, LEFT_RAIL_SHIFT, -ROW_H, (0, ROW_H, RAIL_W, 2 * ROW_H)) as c:
        draw_lower_left_cheek(c)
    with Region(ctx, SETTINGS_SHIFT, -ROW_H, (SETTINGS[0], ROW_H, SETTINGS[1], 2 * ROW_H)) as c:
        draw_settings_panel(c)
    return surf


def draw_image_b():
    surf, ctx = new_image(B_W)
    draw_rack_panel(ctx)
    return surf


def compose_preview(images, zoom, markers, stand_ins):
    """The editor as the slices lay it out, optionally with alignment marks."""
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, EDITOR_W * zoom, EDITOR_H * zoom)
    ctx = cairo.Context(surf)
    ctx.scale(zoom, zoom)
    ctx.set_source_rgb(1, 0, 1)         # any gap between slices shows magenta
    ctx.paint()
    for name, (bx0, by0, bx1, by1), (px0, py0, px1, py1) in SLICES:
        img = images[name]
        ctx.save()
        ctx.rectangle(bx0, by0, bx1 - bx0, by1 - by0)
        ctx.clip()
        ctx.translate(px0, py0)
        ctx.scale((px1 - px0) / img.get_width(), (py1 - py0) / img.get_height())
        ctx.set_source_surface(img, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
    if stand_ins:
        draw_stand_ins(ctx)
    if markers:
        draw_markers(ctx)
    return surf


def draw_markers(ctx):
    """Pointer lines at every labelled value, by the script's own angle law,
    and crosses at every control centre."""
    ctx.set_line_width(0.5)

    def ray(cx, cy, r0, r1, deg):
        ctx.move_to(*polar(cx, cy, r0, deg))
        ctx.line_to(*polar(cx, cy, r1, deg))
        ctx.stroke()

    def cross(x, y):
        ctx.set_source_rgb(0, 1, 0.3)
        ctx.move_to(x - 4, y)
        ctx.line_to(x + 4, y)
        ctx.move_to(x, y - 4)
        ctx.line_to(x, y + 4)
        ctx.stroke()

    ctx.set_source_rgb(0, 1, 1)
    for cx, kind in BIG_KNOBS:
        for p, label in BIG_SCALES[kind][0]:
            if label:
                ray(cx, KNOB_Y, 0, BIG_R + 12, knob_angle(p))
        cross(cx, KNOB_Y)
        ctx.set_source_rgb(0, 1, 1)
    for cx, kind, _ in SMALL_KNOBS:
        for p, label in SMALL_SCALES[kind]:
            if label:
                ray(cx, SMALL_Y, 0, SMALL_R + 9, knob_angle(p))
        cross(cx, SMALL_Y)
        ctx.set_source_rgb(0, 1, 1)
    for cx, cy, _ in LEVEL_SCREWS:
        for p, label in LEVEL_SCALE:
            ray(cx, cy, 0, LEVEL_SCREW_R + 7, knob_angle(p))
        cross(cx, cy)
        ctx.set_source_rgb(0, 1, 1)
    for (x0, y0, x1, y1), _ in METERS:
        cx, py = (x0 + x1) / 2, y0 + 1.75 * (y1 - y0)
        ctx.save()
        ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
        ctx.clip()
        for v in (0.0, 0.5, 1.0):       # the needle's own law: (v - 0.5) x 52 degrees
            ray(cx, py, 0, NEEDLE_LEN, (v - 0.5) * 2 * NEEDLE_SWING)
        ctx.restore()
    for x, y in CLIP_LAMPS + [(lx, ly) for lx, ly, _ in THRESHOLD_LAMPS]:
        cross(x, y)
    ctx.set_source_rgb(1, 0.2, 0.2)
    for box in [METER_SELECT, COMP_MODE_SELECT, MONITOR_SELECT, MAKER_TEXT, RIGHT_VEIL] + \
            [b for b, _ in HP_TOGGLES] + [m[0] for m in METERS]:
        x0, y0, x1, y1 = box
        ctx.rectangle(x0 + 0.25, y0 + 0.25, x1 - x0 - 0.5, y1 - y0 - 0.5)
        ctx.stroke()


def draw_stand_ins(ctx):
    """Rough stand-ins for what the panel script draws, to judge the art
    in context: knobs at their defaults, needles upright, lamps off."""
    def knob(cx, cy, r, p, chrome):
        disc(ctx, cx + 1.2, cy + 2.0, r + 1.5, (0, 0, 0, 0.35))
        disc(ctx, cx, cy, r, (0.06, 0.06, 0.06))
        if chrome:
            g = cairo.RadialGradient(cx - 0.3 * r, cy - 0.4 * r, 1, cx, cy, 0.86 * r)
            g.add_color_stop_rgb(0, 0.98, 0.95, 0.88)
            g.add_color_stop_rgb(1, 0.62, 0.59, 0.54)
            ctx.arc(cx, cy, 0.86 * r, 0, 2 * math.pi)
            ctx.set_source(g)
            ctx.fill()
        ctx.set_source_rgb(*((0.03, 0.03, 0.03) if chrome else (0.93, 0.93, 0.91)))
        ctx.set_line_width(2.0)
        ctx.move_to(*polar(cx, cy, 0.1 * r, knob_angle(p)))
        ctx.line_to(*polar(cx, cy, 0.95 * r, knob_angle(p)))
        ctx.stroke()

    def buttons(box, captions, lit):
        x0, y0, x1, y1 = box
        n, w, h = len(captions), x1 - x0, y1 - y0
        bw, lh = (w - 2 * (n - 1)) / n, round(0.36 * h)
        for i, cap in enumerate(captions):
            bx = x0 + i * (bw + 2)
            text(ctx, cap, bx + bw / 2, y0 + lh - 2 - 2.5, min(9.5, 0.82 * lh) * 0.62,
                 (0.98, 0.88, 0.10) if i == lit else (0.72, 0.72, 0.70))
            rounded_rect(ctx, bx + 1, y0 + lh + 2, bx + bw - 1, y1 - 2, 2)
            ctx.set_source_rgb(*((0.95, 0.94, 0.86) if i == lit else (0.5, 0.5, 0.49)))
            ctx.fill()

    for cx, kind in BIG_KNOBS:
        knob(cx, KNOB_Y, BIG_R, {"thr": 37.79 / 49.55, "ratio": 0.5, "gain": 0.5}[kind], True)
    for cx, kind, _ in SMALL_KNOBS:
        knob(cx, SMALL_Y, SMALL_R, {"input": 0.5, "mix": 1.0, "noise": 0.0}[kind], False)
    for cx, cy, _ in LEVEL_SCREWS:
        knob(cx, cy, LEVEL_SCREW_R, 0.5, True)
    for (x0, y0, x1, y1), _ in METERS:
        ctx.save()
        ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
        ctx.clip()
        cx, py = (x0 + x1) / 2, y0 + 1.75 * (y1 - y0)
        ctx.set_source_rgb(0.07, 0.07, 0.08)
        ctx.set_line_width(1.4)
        ctx.move_to(*polar(cx, py, 0, -9))
        ctx.line_to(*polar(cx, py, NEEDLE_LEN, -9))
        ctx.stroke()
        ctx.restore()
    for x, y in CLIP_LAMPS + [(lx, ly) for lx, ly, _ in THRESHOLD_LAMPS]:
        disc(ctx, x, y, LAMP_R, (0.27, 0.05, 0.04))
    buttons(METER_SELECT, ["INPUT", "OUTPUT", "GAIN CHANGE"], 2)
    buttons(COMP_MODE_SELECT, ["ST", "DUO", "MS"], 0)
    buttons(MONITOR_SELECT, ["LEFT", "MONO", "ST", "RIGHT"], 2)
    for (x0, y0, x1, y1), _ in HP_TOGGLES:
        rounded_rect(ctx, x0 + 2, y0 + 2, x1 - 2, y1 - 2, 2)
        ctx.set_source_rgb(0.5, 0.5, 0.49)
        ctx.fill()
    x0, y0, x1, y1 = MAKER_TEXT
    text(ctx, "QUILLMERE", (x0 + x1) / 2, (y0 + y1) / 2, 7.5, (0.79, 0.64, 0.41))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Redraw the Pellan panel images.")
    ap.add_argument("--out", default=os.path.join(here, ".."), help="folder for the two PNG files")
    ap.add_argument("--preview", help="also write the composed editor to this PNG")
    ap.add_argument("--zoom", type=int, default=1, help="preview scale (1 or 2)")
    ap.add_argument("--markers", action="store_true", help="mark control centres and pointer angles")
    ap.add_argument("--stand-ins", action="store_true", help="sketch the moving parts over the art")
    args = ap.parse_args()
    images = {"A": draw_image_a(), "B": draw_image_b()}
    images["A"].write_to_png(os.path.join(args.out, "panel_a.png"))
    images["B"].write_to_png(os.path.join(args.out, "panel_b.png"))
    if args.preview:
        compose_preview(images, args.zoom, args.markers, args.stand_ins).write_to_png(args.preview)


if __name__ == "__main__":
    main()
