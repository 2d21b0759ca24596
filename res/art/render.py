#!/usr/bin/env python3
"""Draws every picture of the tool into res/images/ from the SVG shapes beside this script, at 1x
for 96 DPI and into res/images/150/ and res/images/200/ at 1.5x and 2x for higher display scalings.

Needs librsvg2-bin (rsvg-convert), python3-pil and fonts-wqy-zenhei; only for changing the
artwork: the build takes the rendered files from res/images/.

    /usr/bin/python3 res/art/render.py
"""
import io
import math
import pathlib
import string
import struct
import subprocess

from PIL import Image, ImageChops, ImageDraw, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
IMAGES = HERE.parent / "images"
# The sets drawn: the folder under res/images/ and the scale of the design's pixels.
SETS = (("", 1), ("150", 1.5), ("200", 2))
OUT = IMAGES
SCALE = 1
FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
FONT_SMOOTH, FONT_SHARP = 0, 2  # faces of the collection; Sharp has bitmaps at 12 px

# The one palette of the tool.
PALETTE = {
    "blue_dark": "#0B2A6F",
    "blue": "#1A4FC0",
    "blue_light": "#2F6BE0",
    "edge": "#08205A",
    "orange": "#FF8A00",
    "orange_deep": "#FF5A00",
    "white": "#FFFFFF",
    "ink": "#1C2541",
    "line": "#D5DCE6",
    "paper": "#EEF3FB",
    "grey": "#9AA3B2",
}

TAB = (76, 84)
TITLE_BUTTON = (24, 20)


def px(value):
    """A length or place of the design in pixels of the set being drawn, rounded half up."""
    return math.floor(value * SCALE + 0.5)


def line():
    """The width of the design's one-pixel lines: whole pixels, so they stay crisp."""
    return max(1, math.floor(SCALE))


def rgb(name, alpha=255):
    value = PALETTE.get(name, name).lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4)) + (alpha,)


def svg(name, width, height, **tokens):
    text = string.Template((HERE / "svg" / f"{name}.svg").read_text()).substitute({**PALETTE, **tokens})
    png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height)], input=text.encode(),
                         capture_output=True, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def font(size, face=FONT_SHARP):
    """The design's pixel size at the set's scale; the sharp face's bitmaps only fit its 12 pixels."""
    if SCALE != 1 and face == FONT_SHARP:
        face = FONT_SMOOTH
    return ImageFont.truetype(FONT_FILE, px(size), index=face)


def text_centered(image, box, text, size, color, face=FONT_SHARP, bold=False, shadow=None):
    draw = ImageDraw.Draw(image)
    face_font = font(size, face)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=face_font)
    x = box[0] + (box[2] - box[0] - (right - left)) // 2 - left
    y = box[1] + (box[3] - box[1] - (bottom - top)) // 2 - top
    stroke = line() if bold else 0
    if shadow is not None:
        draw.text((x, y + line()), text, font=face_font, fill=shadow, stroke_width=stroke, stroke_fill=shadow)
    draw.text((x, y), text, font=face_font, fill=color, stroke_width=stroke, stroke_fill=color)
    return image


def gradient(width, height, top, bottom):
    image = Image.new("RGBA", (width, height))
    top, bottom = rgb(top), rgb(bottom)
    for y in range(height):
        t = y / max(height - 1, 1)
        row = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        image.paste(row, (0, y, width, y + 1))
    return image


def rounded_mask(width, height, radius, corners=(True, True, True, True), scale=4):
    """Corners in the order top-left, top-right, bottom-right, bottom-left; False keeps one square."""
    big = Image.new("L", (width * scale, height * scale), 0)
    draw = ImageDraw.Draw(big)
    w, h, r = width * scale, height * scale, radius * scale
    draw.rounded_rectangle((0, 0, w - 1, h - 1), r, fill=255)
    squares = ((0, 0, r, r), (w - r, 0, w, r), (w - r, h - r, w, h), (0, h - r, r, h))
    for square, round_it in zip(squares, corners):
        if not round_it:
            draw.rectangle((square[0], square[1], square[2] - 1, square[3] - 1), fill=255)
    return big.resize((width, height), Image.LANCZOS)


def rounded(fill_image, radius, corners=(True, True, True, True)):
    out = Image.new("RGBA", fill_image.size, (0, 0, 0, 0))
    out.paste(fill_image, (0, 0), rounded_mask(*fill_image.size, radius, corners))
    return out


def outline(image, radius, color, corners=(True, True, True, True)):
    """A one-pixel ring just inside the edge of a rounded shape."""
    width, height = image.size
    outer = rounded_mask(width, height, radius, corners)
    inner = Image.new("L", (width, height), 0)
    ring = line()
    inner.paste(rounded_mask(width - 2 * ring, height - 2 * ring, max(radius - ring, 0), corners), (ring, ring))
    ring = ImageChops.subtract(outer, inner)
    layer = Image.new("RGBA", image.size, rgb(color) if isinstance(color, str) else color)
    image.paste(layer, (0, 0), ring)
    return image


def strip(images):
    width = sum(i.width for i in images)
    out = Image.new("RGBA", (width, images[0].height), (0, 0, 0, 0))
    x = 0
    for image in images:
        out.alpha_composite(image, (x, 0))
        x += image.width
    return out


def shifted(image, dx=1, dy=1):
    out = Image.new("RGBA", image.size, (0, 0, 0, 0))
    out.alpha_composite(image, (px(dx), px(dy)))
    return out


def greyed(image, lift=0.35):
    """Disabled look: luminance, lifted towards white, alpha kept."""
    r, g, b, a = image.split()
    lum = Image.merge("RGB", (r, g, b)).convert("L").point(lambda v: round(v + (255 - v) * lift))
    return Image.merge("RGBA", (lum, lum, lum, a))


def tinted(image, color):
    """The image's shape in one colour."""
    layer = Image.new("RGBA", image.size, rgb(color))
    layer.putalpha(image.getchannel("A"))
    return layer


def save(image, name):
    OUT.mkdir(exist_ok=True)
    image.save(OUT / name, optimize=True)


# The main window's frame: a 117-row header, a one-row stretched middle, a 68-row footer; four
# columns of border on each side of a one-column middle.
# Every edge is the design's edge scaled, as the skin scales the margins.
def frame_137():
    width, height, band, footer_top, rule = px(9), px(186), px(116), px(118), line()
    image = Image.new("RGBA", (width, height), rgb("white"))
    image.paste(gradient(width, band, "blue_dark", "blue"), (0, 0))
    image.paste(rgb("blue"), (0, band, px(4), height))
    image.paste(rgb("blue"), (px(5), band, width, height))
    image.paste(rgb("line"), (px(4) - rule, band, px(4), footer_top))
    image.paste(rgb("line"), (px(5), band, px(5) + rule, footer_top))
    footer = gradient(width, height - footer_top, "blue", "blue_dark")
    footer.paste(rgb("blue_light"), (0, 0, width, rule))
    image.paste(footer, (0, footer_top))
    image.paste(rgb("edge"), (0, 0, width, rule))
    image.paste(rgb("edge"), (0, height - rule, width, height))
    image.paste(rgb("edge"), (0, 0, rule, height))
    image.paste(rgb("edge"), (width - rule, 0, width, height))
    save(image, "frame_137.png")


def logo_153():
    save(svg("emblem", px(28), px(28)), "logo_153.png")


def header_171():
    save(svg("header_streaks", px(314), px(114)), "header_171.png")


def tab_size():
    return px(TAB[0]), px(TAB[1])


def tab_glyph(glyph):
    image = Image.new("RGBA", tab_size(), (0, 0, 0, 0))
    image.alpha_composite(svg(glyph, px(40), px(40)), (px(18), px(9)))
    return image


def tab_caption(image, text):
    return text_centered(image, (0, px(56), px(TAB[0]), px(74)), text, 12, rgb("white"), shadow=rgb("edge", 160))


def tabs():
    for number, glyph, caption in ((161, "glyph_news", "飞车资讯"), (160, "glyph_bonus", "经验加成"),
                                   (162, "glyph_naming", "个性取名"), (165, "glyph_video", "视频推荐")):
        save(tab_caption(tab_glyph(glyph), caption), f"tab_{number}.png")
    save(tab_glyph("glyph_signature"), "tab_189.png")
    save(tab_glyph("glyph_gift"), "tab_198.png")
    save(tab_hover(), "tab_hover_164.png")
    save(tab_checked(), "tab_checked_163.png")
    glyph = tab_glyph("glyph_speedometer")
    states = [glyph, Image.alpha_composite(tab_hover(), glyph), Image.alpha_composite(tab_checked(), shifted(glyph)),
              greyed(glyph, 0.1)]
    save(strip(states), "accelerator_192.png")


def tab_hover():
    corners = (True, True, False, False)
    image = rounded(Image.new("RGBA", tab_size(), rgb("white", 40)), px(5), corners)
    return outline(image, px(5), rgb("white", 70), corners)


def tab_checked():
    corners = (True, True, False, False)
    width, height = tab_size()
    image = rounded(gradient(width, height, "#3F80F6", "blue_light"), px(5), corners)
    outline(image, px(5), rgb("white", 110), corners)
    image.paste(rgb("orange"), (line(), height - px(3), width - line(), height))
    return image


def title_buttons():
    for number, glyph in ((172, "title_minimise"), (173, "title_forum"), (174, "title_hide"), (175, "title_menu")):
        white = svg(glyph, px(12), px(12), color=PALETTE["white"])
        dim = svg(glyph, px(12), px(12), color="#7F95C9")
        size = px(TITLE_BUTTON[0]), px(TITLE_BUTTON[1])
        hot = "orange_deep" if glyph == "title_hide" else None
        states = []
        for state in range(4):
            image = Image.new("RGBA", size, (0, 0, 0, 0))
            if state == 1:
                image = rounded(Image.new("RGBA", size, rgb(hot) if hot else rgb("white", 56)), px(3))
            if state == 2:
                image = rounded(Image.new("RGBA", size, rgb("#D94A00") if hot else rgb("edge", 120)), px(3))
            offset = 1 if state == 2 else 0
            image.alpha_composite(dim if state == 3 else white, (px(6 + offset), px(4 + offset)))
            states.append(image)
        save(strip(states), f"title_{number}.png")


def start_game_145():
    width, height = px(132), px(46)
    looks = (("#FFA12B", "orange_deep", "#C94A00"), ("#FFB752", "#FF7424", "#D45300"),
             ("#EE7A00", "#E04E00", "#A83C00"), ("#CDD3DC", "#AEB5C1", "#9AA3B2"))
    play = Image.new("RGBA", (px(20), px(20)), (0, 0, 0, 0))
    ImageDraw.Draw(play).polygon([(px(5), px(3)), (px(17), px(10)), (px(5), px(17))], fill=rgb("white"))
    states = []
    for state, (top, bottom, border) in enumerate(looks):
        face = rounded(gradient(width, height, top, bottom), px(7))
        outline(face, px(7), border)
        highlight = Image.new("RGBA", (width - px(4), line()), rgb("white", 90 if state != 2 else 30))
        face.alpha_composite(highlight, (px(2), line()))
        content = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        content.alpha_composite(play, (px(18), px(13)))
        text_color = rgb("#F3F5F8") if state == 3 else rgb("white")
        shadow = None if state == 3 else rgb("#A33A00", 200)
        text_centered(content, (px(34), 0, width - px(10), height), "开始游戏", 18, text_color, FONT_SMOOTH, True, shadow)
        face.alpha_composite(shifted(content) if state == 2 else content)
        states.append(face)
    save(strip(states), "start_game_145.png")


def screenshot_170():
    looks = (("orange", "#FFC27A"), ("#FFA433", "#FFE0B0"), ("#E07000", "#FFB060"))
    states = []
    for state, (fill, edge) in enumerate(looks):
        icon = svg("folder_camera", px(26), px(26), fill=PALETTE.get(fill, fill), edge=PALETTE.get(edge, edge))
        states.append(shifted(icon) if state == 2 else icon)
    save(strip(states), "screenshot_170.png")


def f4_hint_169():
    key = svg("keycap_f4", px(26), px(26))
    save(text_centered(key, (px(4), px(4), px(22), px(18)), "F4", 12, rgb("white")), "f4_hint_169.png")


def generic_146():
    width, height = px(80), px(26)
    looks = (("paper", "#B9C8E4"), ("white", "blue_light"), ("#DCE6F7", "blue"), ("#F2F4F7", "line"))
    states = []
    for fill, border in looks:
        states.append(outline(rounded(Image.new("RGBA", (width, height), rgb(fill)), px(4)), px(4), border))
    save(strip(states), "button_146.png")


# The footer's check boxes: a 14-pixel box on a 16 by 16 cell, drawn for the dark footer band.
# Unchecked, unchecked under the pointer, checked, disabled.
def checkbox_203():
    size, box = px(16), (1, 1, 14, 14)
    looks = ((None, "#B9C8E4", False), ("#2F6BE0", "white", False), ("orange", "#FFC27A", True),
             ("#3A5A9A", "#6F84B0", False))
    states = []
    for fill, border, checked in looks:
        cell = Image.new("RGBA", (size * 4, size * 4), (0, 0, 0, 0))
        draw = ImageDraw.Draw(cell)
        scaled = tuple(px(v * 4) for v in box)
        draw.rounded_rectangle(scaled, radius=px(8), fill=rgb(fill) if fill else None, outline=rgb(border),
                               width=px(5))
        if checked:
            tick = [(px(16), px(32)), (px(27), px(43)), (px(48), px(20))]
            draw.line(tick, fill=rgb("white"), width=px(7), joint="curve")
        states.append(cell.resize((size, size), Image.LANCZOS))
    save(strip(states), "checkbox_203.png")


def panel(width, height, band, footer=0):
    """A dialog background: title band, white body, optional light footer, blue border."""
    width, height, band, footer_top, rule = px(width), px(height), px(band), px(height - footer), line()
    image = Image.new("RGBA", (width, height), rgb("white"))
    image.paste(gradient(width, band, "blue", "blue_dark"), (0, 0))
    image.paste(rgb("white", 60), (0, band - rule, width, band))
    if footer:
        image.paste(rgb("#F4F7FC"), (0, footer_top, width, height))
        image.paste(rgb("line"), (0, footer_top, width, footer_top + rule))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, width - 1, height - 1), outline=rgb("blue_dark"), width=rule)
    return image


def dialogs():
    save(panel(343, 212, 30, 40), "dialog_182.png")
    save(panel(188, 77, 22), "download_190.png")
    save(svg("bubble", px(160), px(47)), "tip_187.png")


def close_button(size, name):
    width, height = size = px(size[0]), px(size[1])
    glyph = px(10)
    cross = svg("title_hide", glyph, glyph, color=PALETTE["white"])
    dim = svg("title_hide", glyph, glyph, color="#7F95C9")
    states = []
    for state in range(4):
        image = Image.new("RGBA", size, (0, 0, 0, 0))
        if state in (1, 2):
            image = rounded(Image.new("RGBA", size, rgb("orange_deep" if state == 1 else "#D94A00")), px(3))
        offset = px(1) if state == 2 else 0
        image.alpha_composite(dim if state == 3 else cross,
                              ((width - glyph) // 2 + offset, (height - glyph) // 2 + offset))
        states.append(image)
    save(strip(states), name)


def caption_button(name, caption, looks, text_colors):
    width, height = px(84), px(28)
    states = []
    for state, ((top, bottom, border), color) in enumerate(zip(looks, text_colors)):
        face = outline(rounded(gradient(width, height, top, bottom), px(5)), px(5), border)
        content = text_centered(Image.new("RGBA", (width, height), (0, 0, 0, 0)), (0, 0, width, height), caption, 12,
                                rgb(color))
        face.alpha_composite(shifted(content) if state == 2 else content)
        states.append(face)
    save(strip(states), name)


def login_buttons():
    caption_button("login_200.png", "立即登录",
                   (("blue_light", "blue", "blue_dark"), ("#4A82F0", "blue_light", "blue"),
                    ("blue", "blue_dark", "edge"), ("#CDD3DC", "#B7BEC9", "grey")),
                   ("white", "white", "white", "#F3F5F8"))
    caption_button("signin_201.png", "每日签到",
                   (("white", "paper", "blue_light"), ("white", "white", "blue"),
                    ("paper", "#DCE6F7", "blue"), ("#F6F7F9", "#F2F4F7", "line")),
                   ("blue", "blue_light", "blue_dark", "grey"))


def download_194():
    size, scale, frames = 32, 4, 10
    arrow = svg("download_arrow", 18, 18)
    images = []
    for frame in range(frames):
        big = Image.new("RGBA", (size * scale, size * scale), rgb("white"))
        draw = ImageDraw.Draw(big)
        box = (2 * scale, 2 * scale, (size - 2) * scale - 1, (size - 2) * scale - 1)
        draw.ellipse(box, outline=rgb("line"), width=3 * scale)
        start = frame * 360 / frames - 90
        draw.arc(box, start, start + 110, fill=rgb("blue_light"), width=3 * scale)
        head = math.radians(start + 110)
        centre, radius = size * scale / 2, (size - 4) * scale / 2 - 1.5 * scale
        hx, hy = centre + radius * math.cos(head), centre + radius * math.sin(head)
        draw.ellipse((hx - 2.2 * scale, hy - 2.2 * scale, hx + 2.2 * scale, hy + 2.2 * scale), fill=rgb("orange"))
        image = big.resize((size, size), Image.LANCZOS)
        bob = (0, 1, 2, 1)[frame % 4]
        image.alpha_composite(arrow, (7, 6 + bob))
        images.append(image.convert("RGB"))
    save_gif(images, "download_194.gif", 8)


def avatar_199():
    size, frames = 45, 16
    base = svg("avatar_helmet", size, size)
    mask = base.getchannel("A")
    images = []
    for frame in range(frames):
        image = Image.new("RGBA", (size, size), rgb("white"))
        image.alpha_composite(base)
        if frame < 8:
            shine = Image.new("RGBA", (size, size), (0, 0, 0, 0))
            x = -20 + frame * 10
            ImageDraw.Draw(shine).polygon([(x, size), (x + 14, 0), (x + 22, 0), (x + 8, size)], fill=rgb("white", 70))
            clipped = Image.new("RGBA", (size, size), (0, 0, 0, 0))
            clipped.paste(shine, (0, 0), ImageChops.multiply(shine.getchannel("A"), mask))
            image.alpha_composite(clipped)
        images.append(image.convert("RGB"))
    save_gif(images, "avatar_199.gif", 8)


def save_gif(images, name, delay):
    OUT.mkdir(exist_ok=True)
    palette = images[0].quantize(colors=255, method=Image.MEDIANCUT)
    frames = [image.quantize(palette=palette, dither=Image.Dither.NONE) for image in images]
    frames[0].save(OUT / name, save_all=True, append_images=frames[1:], duration=delay * 10, loop=0, disposal=1,
                   optimize=False)


def icon_128():
    """ICO with the small icon at 16, 20 and 24 pixels and the large at 32, 40 and 48 (for 100, 125 and
    150 % display scaling) as bitmaps, and 256 as PNG."""
    images = [svg("emblem_small", size, size) for size in (16, 20, 24)]
    images += [svg("emblem", size, size) for size in (32, 40, 48, 256)]
    entries = []
    for image in images:
        if image.width == 256:
            data = io.BytesIO()
            image.save(data, "PNG", optimize=True)
            entries.append((image.width, data.getvalue()))
            continue
        width = height = image.width
        header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        pixels = b"".join(bytes((b, g, r, a)) for y in reversed(range(height)) for r, g, b, a in
                          (image.getpixel((x, y)) for x in range(width)))
        mask_row = ((width + 31) // 32) * 4
        mask = b"".join(bytes(mask_row) for _ in range(height))
        entries.append((width, header + pixels + mask))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    body = b""
    for width, data in entries:
        directory += struct.pack("<BBBBHHII", width % 256, width % 256, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    OUT.mkdir(exist_ok=True)
    (OUT / "tavrix_128.ico").write_bytes(directory + body)


def draw_set():
    frame_137()
    logo_153()
    header_171()
    tabs()
    title_buttons()
    start_game_145()
    screenshot_170()
    f4_hint_169()
    generic_146()
    checkbox_203()
    dialogs()
    close_button((20, 20), "close_183.png")
    close_button((24, 22), "close_193.png")
    login_buttons()


# The animations and the icon are drawn once: the GIF controls and the icon's own sizes serve every
# scaling.
def main():
    global OUT, SCALE
    for folder, scale in SETS:
        OUT, SCALE = IMAGES / folder, scale
        draw_set()
    OUT, SCALE = IMAGES, 1
    download_194()
    avatar_199()
    icon_128()


if __name__ == "__main__":
    main()
