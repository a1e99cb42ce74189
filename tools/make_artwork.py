#!/usr/bin/python3
"""Draw the program's pictures and write them into data/pictures/.

Every picture is drawn here from code, so the artwork can be changed and
regenerated without any image editor:

    /usr/bin/python3 tools/make_artwork.py [output folder]

Needs python3 with Pillow (Debian: python3-pil) and the DejaVu fonts
(Debian: fonts-dejavu-core). The output folder defaults to data/pictures/
of the repository this script belongs to.

Pictures written:
    app_icon_<n>.png   window icon, n = 16, 24, 32, 40, 48, 64, 96, 128
    help_01..23.png    25 x 25 help badges, one per parameter help number
    screenshot.png     60 x 60 camera (the three screenshot buttons)
    help_picture.png   32 x 32 chart (opens the pedal assist summary)
    summary.jpg        800 x 427 diagram of the pedal assist parameters

Small pictures are drawn several times larger and reduced, which gives
smooth edges; the digits of the help badges are drawn at their final size,
where the font's hinting keeps them sharp.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
ICON_SIZES = (16, 24, 32, 40, 48, 64, 96, 128)
HELP_COUNT = 23


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def reduce(img, size):
    """Shrink a supersampled picture. Pillow resamples RGBA with premultiplied
    alpha, so transparent pixels leave no dark fringe on the edges."""
    return img.resize(size, Image.LANCZOS)


def lerp_colour(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def vertical_gradient(size, top, bottom):
    w, h = size
    grad = Image.new("RGBA", size)
    d = ImageDraw.Draw(grad)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=lerp_colour(top, bottom, y / max(1, h - 1)) + (255,))
    return grad


def paste_masked(base, fill, mask):
    """Lay `fill` (an RGBA picture of the same size) onto `base` where `mask` is set."""
    layer = fill.copy()
    layer.putalpha(mask)
    base.alpha_composite(layer)


# --------------------------------------------------------------------------
# Window icon: a motor gear with a lightning bolt on its hub.

def gear_polygon(cx, cy, r_tip, r_root, teeth, tip_share=0.42, root_share=0.5, phase=0.0):
    """Outline of a spur gear with trapezoid teeth."""
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a0 = phase + i * step
        half_root = step * root_share / 2
        half_tip = step * tip_share / 2
        for ang, r in ((a0 - half_root, r_root), (a0 - half_tip, r_tip),
                       (a0 + half_tip, r_tip), (a0 + half_root, r_root)):
            pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def bolt_polygon(cx, cy, h):
    """A lightning bolt of height h centred on (cx, cy), in unit shape."""
    unit = [(0.12, -0.50), (-0.26, 0.06), (-0.02, 0.06), (-0.14, 0.50),
            (0.26, -0.08), (0.02, -0.08), (0.14, -0.50)]
    return [(cx + x * h, cy + y * h) for x, y in unit]


def app_icon(size):
    ss = 16 if size <= 48 else 8
    S = size * ss
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    c = S / 2
    # Fewer, bolder teeth at small sizes so they stay distinct.
    if size <= 16:
        teeth, r_tip, r_root, hub = 6, 0.50, 0.37, 0.30
    elif size <= 32:
        teeth, r_tip, r_root, hub = 8, 0.49, 0.38, 0.295
    else:
        teeth, r_tip, r_root, hub = 10, 0.485, 0.395, 0.30
    r_tip *= S
    r_root *= S
    hub *= S
    phase = -math.pi / 2

    # Gear body: steel gradient with a darker outline.
    mask = Image.new("L", (S, S), 0)
    ImageDraw.Draw(mask).polygon(gear_polygon(c, c, r_tip, r_root, teeth, phase=phase), fill=255)
    outline = Image.new("RGBA", (S, S), (38, 50, 56, 255))
    paste_masked(img, outline, mask)
    inner_mask = Image.new("L", (S, S), 0)
    edge = max(ss * 1.0, S * 0.035)
    ImageDraw.Draw(inner_mask).polygon(
        gear_polygon(c, c, r_tip - edge, r_root - edge, teeth, phase=phase), fill=255)
    paste_masked(img, vertical_gradient((S, S), (144, 164, 174), (84, 110, 122)), inner_mask)

    # Hub: a blue disc with a dark rim.
    d = ImageDraw.Draw(img)
    rim = hub + max(ss * 1.0, S * 0.03)
    d.ellipse([c - rim, c - rim, c + rim, c + rim], fill=(38, 50, 56, 255))
    hub_mask = Image.new("L", (S, S), 0)
    ImageDraw.Draw(hub_mask).ellipse([c - hub, c - hub, c + hub, c + hub], fill=255)
    paste_masked(img, vertical_gradient((S, S), (66, 165, 245), (13, 71, 161)), hub_mask)

    # Lightning bolt: yellow with an orange-brown outline, slightly larger
    # than the hub so it reads as the main motif at small sizes.
    bolt_h = S * (0.66 if size <= 24 else 0.60)
    # The outline is a stroke centred on the edge; at the smallest sizes it
    # stays under a pixel wide so the yellow is not swallowed by it.
    out_w = ss * 0.9 if size <= 24 else max(ss * 1.0, S * 0.03)
    pts = bolt_polygon(c, c, bolt_h)
    d.polygon(pts, fill=(121, 57, 0, 255))
    d.line(pts + [pts[0]], fill=(121, 57, 0, 255), width=int(out_w * 2), joint="curve")
    d.polygon(pts, fill=(255, 202, 40, 255))
    return reduce(img, (size, size))


# --------------------------------------------------------------------------
# Help badges: a blue disc with the help number in white.

def help_icon(number):
    size, ss = 25, 16
    S = size * ss
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    # Dark rim, then the gradient disc.
    rim = Image.new("L", (S, S), 0)
    ImageDraw.Draw(rim).ellipse([0.5 * ss, 0.5 * ss, 24.5 * ss, 24.5 * ss], fill=255)
    paste_masked(img, Image.new("RGBA", (S, S), (10, 52, 120, 255)), rim)
    disc = Image.new("L", (S, S), 0)
    ImageDraw.Draw(disc).ellipse([1.6 * ss, 1.6 * ss, 23.4 * ss, 23.4 * ss], fill=255)
    paste_masked(img, vertical_gradient((S, S), (66, 145, 232), (20, 82, 178)), disc)
    # A faint highlight across the top; kept weak so the white digits
    # keep their contrast there.
    gloss = Image.new("L", (S, S), 0)
    ImageDraw.Draw(gloss).ellipse([4 * ss, 2.3 * ss, 21 * ss, 10 * ss], fill=34)
    paste_masked(img, Image.new("RGBA", (S, S), (255, 255, 255, 255)), gloss)
    img = reduce(img, (size, size))

    d = ImageDraw.Draw(img)
    text = str(number)
    f = font("DejaVuSans-Bold.ttf", 15) if len(text) == 1 else font("DejaVuSansCondensed-Bold.ttf", 13)
    # A one-pixel shadow keeps the white digits apart from the light top.
    d.text((12.5, 13.5), text, font=f, fill=(8, 40, 96, 200), anchor="mm")
    d.text((12.5, 12.5), text, font=f, fill=(255, 255, 255, 255), anchor="mm")
    return img


# --------------------------------------------------------------------------
# Screenshot button: a camera.

def rounded_mask(S, box, radius):
    m = Image.new("L", (S, S), 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=radius, fill=255)
    return m


def screenshot_icon():
    size, ss = 60, 8
    S = size * ss

    def p(*v):
        return [x * ss for x in v]

    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    dark = (33, 43, 48, 255)
    # Viewfinder hump and shutter button behind the body.
    d.rounded_rectangle(p(19, 9, 41, 20), radius=3 * ss, fill=dark)
    d.rounded_rectangle(p(21, 11, 39, 20), radius=2 * ss, fill=(96, 125, 139, 255))
    d.rounded_rectangle(p(43, 11.5, 52, 18), radius=1.5 * ss, fill=dark)
    d.rounded_rectangle(p(44.2, 12.7, 50.8, 18), radius=1 * ss, fill=(229, 57, 53, 255))
    # Body with outline and gradient.
    paste_masked(img, Image.new("RGBA", (S, S), dark), rounded_mask(S, p(3, 16, 57, 52), 7 * ss))
    paste_masked(img, vertical_gradient((S, S), (120, 144, 156), (55, 71, 79)),
                 rounded_mask(S, p(4.5, 17.5, 55.5, 50.5), 6 * ss))
    # A grip band.
    paste_masked(img, Image.new("RGBA", (S, S), (38, 50, 56, 255)),
                 rounded_mask(S, p(4.5, 27, 55.5, 42), 0))
    # Flash window.
    d.rounded_rectangle(p(8, 20, 15, 24.5), radius=1 * ss, fill=(255, 241, 118, 255),
                        outline=dark, width=ss)
    # Lens: silver ring, black barrel, blue glass, highlight.
    cx, cy = 30, 34
    for r, col in ((14.5, dark), (13.2, (207, 216, 220, 255)), (10.6, dark), (9.2, (16, 32, 39, 255))):
        d.ellipse(p(cx - r, cy - r, cx + r, cy + r), fill=col)
    glass = Image.new("L", (S, S), 0)
    ImageDraw.Draw(glass).ellipse(p(cx - 7, cy - 7, cx + 7, cy + 7), fill=255)
    paste_masked(img, vertical_gradient((S, S), (100, 181, 246), (13, 71, 161)), glass)
    d.ellipse(p(cx - 3, cy - 3, cx + 3, cy + 3), fill=(8, 30, 70, 255))
    d.ellipse(p(cx - 5.5, cy - 5.8, cx - 1.5, cy - 2.3), fill=(255, 255, 255, 210))
    return reduce(img, (size, size))


# --------------------------------------------------------------------------
# Help picture button: a small chart with the pedal assist current curve.

def help_picture_icon():
    size, ss = 32, 16
    S = size * ss

    def p(*v):
        return [x * ss for x in v]

    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(p(1, 2, 31, 30), radius=3 * ss, fill=(69, 90, 100, 255))
    d.rounded_rectangle(p(2.2, 3.2, 29.8, 28.8), radius=2.2 * ss, fill=(255, 255, 255, 255))
    # Axes.
    axis = (55, 71, 79, 255)
    d.line(p(6, 6, 6, 25.5), fill=axis, width=int(1.3 * ss))
    d.line(p(5.4, 25, 27, 25), fill=axis, width=int(1.3 * ss))
    # The current curve: off, start step, ramp, plateau, decay.
    curve = [(6.5, 24.3), (9, 24.3), (9, 18), (14, 10), (20, 10), (22, 13), (24, 20), (26.5, 24.3)]
    d.line([(x * ss, y * ss) for x, y in curve], fill=(21, 101, 192, 255), width=int(2.0 * ss), joint="curve")
    # Pedal signal ticks under the axis, orange.
    for x in (8, 11, 14, 17, 20):
        d.rectangle(p(x, 26.4, x + 1.4, 27.8), fill=(239, 108, 0, 255))
    return reduce(img, (size, size))


# --------------------------------------------------------------------------
# Summary diagram of the pedal assist parameters.

class Diagram:
    """Drawing helpers in 1x coordinates on a supersampled canvas."""

    def __init__(self, w, h, ss, bg):
        self.w, self.h, self.ss = w, h, ss
        self.bg = bg
        self.img = Image.new("RGB", (w * ss, h * ss), bg)
        self.d = ImageDraw.Draw(self.img)
        self.fonts = {}

    def f(self, name, size):
        key = (name, size)
        if key not in self.fonts:
            self.fonts[key] = font(name, size * self.ss)
        return self.fonts[key]

    def s(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def line(self, pts, colour, width=1.0):
        self.d.line(self.s(pts), fill=colour, width=max(1, int(round(width * self.ss))), joint="curve")

    def dashed(self, pts, colour, width=1.0, dash=5.0, gap=4.0):
        """A dashed polyline; the dash pattern runs on across the corners,
        so finely sampled curves are dashed as well as straight lines."""
        period = dash + gap
        walked = 0.0            # distance along the whole polyline
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            length = math.hypot(x1 - x0, y1 - y0)
            if length == 0:
                continue
            ux, uy = (x1 - x0) / length, (y1 - y0) / length
            t = 0.0
            while t < length:
                phase = (walked + t) % period
                if phase < dash:
                    e = min(length, t + dash - phase)
                    self.line([(x0 + ux * t, y0 + uy * t), (x0 + ux * e, y0 + uy * e)], colour, width)
                else:
                    e = min(length, t + period - phase)
                t = e
            walked += length

    def arrow_head(self, tip, direction, colour, size=7.0):
        x, y = tip
        dx, dy = direction
        n = math.hypot(dx, dy)
        dx, dy = dx / n, dy / n
        px, py = -dy, dx
        pts = [(x, y), (x - dx * size + px * size * 0.45, y - dy * size + py * size * 0.45),
               (x - dx * size - px * size * 0.45, y - dy * size - py * size * 0.45)]
        self.d.polygon(self.s(pts), fill=colour)

    def dimension(self, a, b, colour, width=1.4):
        """A line with arrow heads at both ends, from a to b."""
        self.line([a, b], colour, width)
        self.arrow_head(a, (a[0] - b[0], a[1] - b[1]), colour)
        self.arrow_head(b, (b[0] - a[0], b[1] - a[1]), colour)

    def text(self, xy, s, colour, size=13, name="DejaVuSans.ttf", anchor="la"):
        self.d.text((xy[0] * self.ss, xy[1] * self.ss), s, font=self.f(name, size), fill=colour, anchor=anchor)

    def clear_box(self, xy, lines, anchor="l", pad=3):
        """Fill the background behind lines of text [(text, size, font)]
        stacked from xy downwards, as label() places them."""
        x, y = xy
        w = max(self.text_width(t, sz, n) for t, sz, n in lines)
        h = sum(sz + 4 for t, sz, n in lines)
        left = {"l": x, "m": x - w / 2, "r": x - w}[anchor]
        self.d.rectangle(self.s([(left - pad, y - pad), (left + w + pad, y + h)]), fill=self.bg)

    def text_width(self, s, size=13, name="DejaVuSans.ttf"):
        return self.d.textlength(s, font=self.f(name, size)) / self.ss

    def label(self, xy, title, note, colour, anchor="l", size=13, boxed=False):
        """A bold parameter name with a smaller grey note line beneath it.
        anchor: 'l' left, 'm' centre, 'r' right edge at x. A boxed label
        is laid on the background colour, interrupting lines behind it."""
        x, y = xy
        bold = "DejaVuSans-Bold.ttf"
        a = {"l": "la", "m": "ma", "r": "ra"}[anchor]
        if boxed:
            lines = [(title, size, bold)]
            if note:
                lines.append((note, size - 2, "DejaVuSans.ttf"))
            self.clear_box(xy, lines, anchor)
        self.text((x, y), title, colour, size, bold, a)
        if note:
            self.text((x, y + size + 4), note, (84, 96, 104), size - 2, "DejaVuSans.ttf", a)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def summary_picture():
    W, H = 800, 427
    g = Diagram(W, H, 3, (250, 251, 253))

    ink = (38, 50, 56)
    grid = (225, 230, 236)
    event = (144, 156, 164)
    curve = (21, 101, 192)
    variant = (144, 186, 232)
    accent = (191, 54, 12)      # parameter annotations
    pedal = (239, 108, 0)

    # Frame and title.
    g.line([(1, 1), (W - 2, 1), (W - 2, H - 2), (1, H - 2), (1, 1)], (200, 208, 214), 1)
    g.text((W / 2, 12), "Pedal Assist - Summary", ink, 22, "DejaVuSans-Bold.ttf", "ma")

    # Plot geometry.
    x0, x1 = 88, 778            # time axis
    y0, y100 = 292, 88          # 0 % and 100 % of the current limit

    def Y(pct):
        return y0 - (y0 - y100) * pct / 100.0

    t_pedal = 118               # rider starts pedalling
    pulse = 24                  # distance between pedal signals
    degree = 4                  # startup degree used for the drawing
    t_motor = t_pedal + degree * pulse
    t_ramp = 310                # end of the example slow-start ramp
    t_stop = 490                # rider stops pedalling
    t_hold = 615                # end of the time of stop
    t_off = 745                 # end of the stop decay
    sc, kc = 32, 72             # start current and keep current (%)

    # Grid and y ticks.
    for pct in (0, 25, 50, 75, 100):
        y = Y(pct)
        if pct:
            g.line([(x0, y), (x1, y)], grid, 1)
        g.line([(x0 - 5, y), (x0, y)], ink, 1.2)
        g.text((x0 - 9, y), "%d" % pct, ink, 12, anchor="rm")
    g.dashed([(x0, Y(100)), (x1, Y(100))], (120, 132, 140), 1.2, 7, 5)
    g.text((t_motor + 20, Y(100) - 4), "100 % = current limit of the assist level (Nr.3)", (84, 96, 104), 11, anchor="ld")

    # Y axis title, turned upright.
    title = "Motor current (%)"
    fnt = g.f("DejaVuSans-Bold.ttf", 13)
    tw = int(g.d.textlength(title, font=fnt)) + 4 * g.ss
    th = 20 * g.ss
    tmp = Image.new("RGBA", (tw, th), (0, 0, 0, 0))
    ImageDraw.Draw(tmp).text((2 * g.ss, th / 2), title, font=fnt, fill=ink + (255,), anchor="lm")
    tmp = tmp.rotate(90, expand=True)
    g.img.paste(tmp, (int(20 * g.ss), int(((y0 + y100) / 2) * g.ss - tmp.size[1] / 2)), tmp)

    # Event lines with their captions at the top of the plot.
    events = ((t_pedal, "pedalling starts"), (t_motor, "motor starts"),
              (t_stop, "pedalling stops"), (t_hold, "decay begins"), (t_off, "motor off"))
    for x, _ in events:
        g.dashed([(x, y100 - 8), (x, 338)], event, 1, 3, 3)
    for x, caption in events:
        g.text((x, y100 - 26), caption, (96, 108, 116), 11, "DejaVuSans-Oblique.ttf", "mm")

    # Axes.
    g.line([(x0, y100 - 14), (x0, y0)], ink, 1.6)
    g.arrow_head((x0, y100 - 18), (0, -1), ink)
    g.line([(x0, y0), (x1 + 8, y0)], ink, 1.6)
    g.arrow_head((x1 + 12, y0), (1, 0), ink)
    g.text((x1 + 10, y0 + 8), "time", ink, 12, "DejaVuSans-Bold.ttf", "ra")

    # Pedal signal lane under the time axis.
    lane_lo, lane_hi = 326, 312
    g.text((x0 - 9, (lane_lo + lane_hi) / 2), "Pedal", pedal, 11, "DejaVuSans-Bold.ttf", "rb")
    g.text((x0 - 9, (lane_lo + lane_hi) / 2), "signals", pedal, 11, "DejaVuSans-Bold.ttf", "rt")
    wave = [(x0, lane_lo)]
    x = t_pedal + pulse
    while x <= t_stop:
        wave += [(x - 6, lane_lo), (x - 6, lane_hi), (x + 6, lane_hi), (x + 6, lane_lo)]
        x += pulse
    wave.append((x1, lane_lo))
    g.line(wave, pedal, 1.8)
    # Numbers of the pedal signals counted for the startup degree.
    for k in range(1, degree + 1):
        g.text((t_pedal + k * pulse, lane_hi - 3), str(k), pedal, 10, "DejaVuSans-Bold.ttf", "md")

    # Slow-start variants: the modes change how fast the start ramp climbs.
    for ramp_len in (45, 68, 130, 165, 205, 245):
        end = t_motor + ramp_len
        g.dashed([(t_motor, Y(sc)), (end, Y(kc)), (min(end + 30, t_stop), Y(kc))], variant, 1.3, 5, 4)
    # Decay variants: the current decay setting changes the curve's shape.
    for power in (0.35, 0.6, 1.6, 2.6, 4.0):
        pts = []
        for i in range(41):
            u = i / 40
            pts.append((t_hold + (t_off - t_hold) * u, Y(kc * (1 - u ** (1 / power)) if power < 1 else kc * (1 - u) ** power)))
        g.dashed(pts, variant, 1.3, 5, 4)

    # The example curve.
    decay = []
    for i in range(41):
        u = i / 40
        decay.append((t_hold + (t_off - t_hold) * u, Y(kc * (1 - u * u * (3 - 2 * u)))))
    main = [(x0, Y(0)), (t_motor, Y(0)), (t_motor, Y(sc)), (t_ramp, Y(kc)), (t_hold, Y(kc))] + decay + [(x1, Y(0))]
    g.line(main, curve, 3.2)

    # Start Current (Nr.10): from 0 up to the first step.
    ax = t_motor - 12
    g.dimension((ax, Y(0) - 1), (ax, Y(sc) + 1), accent)
    g.clear_box((ax - 8, Y(sc / 2) - 24), [("Start Current", 13, "DejaVuSans-Bold.ttf"),
                                           ("(Nr.10)", 13, "DejaVuSans-Bold.ttf"),
                                           ("% of limit", 11, "DejaVuSans.ttf")], "r")
    g.label((ax - 8, Y(sc / 2) - 24), "Start Current", None, accent, "r")
    g.label((ax - 8, Y(sc / 2) - 7), "(Nr.10)", "% of limit", accent, "r")

    # Slow-Start Mode (Nr.11): the ramp, with a leader to its middle.
    mid = ((t_motor + t_ramp) / 2, (Y(sc) + Y(kc)) / 2)
    lab = (t_motor - 22, Y(kc) - 38)
    g.line([(lab[0] + 70, lab[1] + 30), (mid[0] - 3, mid[1] - 5)], accent, 1.1)
    g.d.ellipse(g.s([(mid[0] - 3.5, mid[1] - 3.5), (mid[0] + 3.5, mid[1] + 3.5)]), fill=accent)
    g.label(lab, "Slow-Start Mode (Nr.11)", "ramp, modes 1 ... 8", accent, "l", boxed=True)

    # Startup Degree (Nr.12): pedal signals counted before the motor starts.
    dy = 346
    g.dimension((t_pedal + 1, dy), (t_motor - 1, dy), accent)
    g.label(((t_pedal + t_motor) / 2, dy + 7), "Startup Degree (Nr.12)",
            "pedal signals before the motor starts", accent, "m")

    # Keep Current (Nr.17): the level held after the ramp.
    kx = t_ramp + 12
    g.dimension((kx, Y(0) - 1), (kx, Y(kc) + 1), accent)
    g.label((kx + 10, Y(kc / 2) - 16), "Keep Current (Nr.17)", "% of limit, held while", accent, "l")
    g.text((kx + 10, Y(kc / 2) + 17), "pedalling and until the", (84, 96, 104), 11)
    g.text((kx + 10, Y(kc / 2) + 32), "time of stop has run out", (84, 96, 104), 11)

    # Time of stop (Nr.14) and Stop Decay (Nr.16): durations after pedalling stops.
    g.dimension((t_stop + 1, dy), (t_hold - 1, dy), accent)
    g.label((t_hold - 6, dy + 7), "Time of stop (Nr.14)", None, accent, "r")
    g.text(((t_stop + t_hold) / 2, dy + 24), "x 10 ms", (84, 96, 104), 11, anchor="ma")
    g.dimension((t_hold + 1, dy), (t_off - 1, dy), accent)
    g.label((t_hold + 6, dy + 7), "Stop Decay (Nr.16)", None, accent, "l")
    g.text(((t_hold + t_off) / 2, dy + 24), "x 10 ms", (84, 96, 104), 11, anchor="ma")

    # Current Decay (Nr.15): the shape of the fall, with a leader.
    pt = decay[14]
    g.d.ellipse(g.s([(pt[0] - 3.5, pt[1] - 3.5), (pt[0] + 3.5, pt[1] + 3.5)]), fill=accent)
    g.line([(pt[0] + 3, pt[1] - 3), (pt[0] + 26, Y(kc) - 16)], accent, 1.1)
    g.label((x1, Y(kc) - 40), "Current Decay (Nr.15)", "curve shape, 1 ... 8", accent, "r", boxed=True)

    # Legend.
    ly = H - 20
    g.line([(x0, ly), (x0 + 28, ly)], curve, 3.2)
    g.text((x0 + 34, ly), "one example setting", ink, 11, anchor="lm")
    g.dashed([(x0 + 190, ly), (x0 + 218, ly)], variant, 1.6, 5, 4)
    g.text((x0 + 224, ly), "other settings of the same parameter", ink, 11, anchor="lm")
    return g.result()


# --------------------------------------------------------------------------

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "pictures")
    out = os.path.normpath(out)
    os.makedirs(out, exist_ok=True)

    for size in ICON_SIZES:
        app_icon(size).save(os.path.join(out, "app_icon_%d.png" % size), optimize=True)
    for n in range(1, HELP_COUNT + 1):
        help_icon(n).save(os.path.join(out, "help_%02d.png" % n), optimize=True)
    screenshot_icon().save(os.path.join(out, "screenshot.png"), optimize=True)
    help_picture_icon().save(os.path.join(out, "help_picture.png"), optimize=True)
    summary_picture().save(os.path.join(out, "summary.jpg"), quality=90, optimize=True)
    print("pictures written to", out)


if __name__ == "__main__":
    main()
