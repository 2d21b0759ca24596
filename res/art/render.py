#!/usr/bin/env python3
"""Draws every picture of the tool into res/images/ from the SVG shapes beside this script.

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
OUT = HERE.parent / "images"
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


def rgb(name, alpha=255):
    value = PALETTE.get(name, name).lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4)) + (alpha,)


def svg(name, width, height, **tokens):
    text = string.Template((HERE / "svg" / f"{name}.svg").read_text()).substitute({**PALETTE, **tokens})
    png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height)], input=text.encode(),
                         capture_output=True, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def font(size, face=FONT_SHARP):
    return ImageFont.truetype(FONT_FILE, size, index=face)


def text_centered(image, box, text, size, color, face=FONT_SHARP, bold=False, shadow=None):
    draw = ImageDraw.Draw(image)
    face_font = font(size, face)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=face_font)
    x = box[0] + (box[2] - box[0] - (right - left)) // 2 - left
    y = box[1] + (box[3] - box[1] - (bottom - top)) // 2 - top
    stroke = 1 if bold else 0
    if shadow is not None:
        draw.text((x, y + 1), text, font=face_font, fill=shadow, stroke_width=stroke, stroke_fill=shadow)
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
    inner.paste(rounded_mask(width - 2, height - 2, max(radius - 1, 0), corners), (1, 1))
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
    out.alpha_composite(image, (dx, dy))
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
def frame_137():
    width, height, top, bottom = 9, 186, 117, 68
    image = Image.new("RGBA", (width, height), rgb("white"))
    image.paste(gradient(width, top - 1, "blue_dark", "blue"), (0, 0))
    image.paste(rgb("blue"), (0, top - 1, 4, height))
    image.paste(rgb("blue"), (5, top - 1, 9, height))
    image.paste(rgb("line"), (3, top - 1, 4, height - bottom))
    image.paste(rgb("line"), (5, top - 1, 6, height - bottom))
    footer = gradient(width, bottom, "blue", "blue_dark")
    footer.paste(rgb("blue_light"), (0, 0, width, 1))
    image.paste(footer, (0, height - bottom))
    image.paste(rgb("edge"), (0, 0, width, 1))
    image.paste(rgb("edge"), (0, height - 1, width, height))
    image.paste(rgb("edge"), (0, 0, 1, height))
    image.paste(rgb("edge"), (width - 1, 0, width, height))
    save(image, "frame_137.png")


def logo_153():
    save(svg("emblem", 28, 28), "logo_153.png")


def header_171():
    save(svg("header_streaks", 314, 114), "header_171.png")


def tab_glyph(glyph):
    image = Image.new("RGBA", TAB, (0, 0, 0, 0))
    image.alpha_composite(svg(glyph, 40, 40), (18, 9))
    return image


def tab_caption(image, text):
    return text_centered(image, (0, 56, TAB[0], 74), text, 12, rgb("white"), shadow=rgb("edge", 160))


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
    image = rounded(Image.new("RGBA", TAB, rgb("white", 40)), 5, corners)
    return outline(image, 5, rgb("white", 70), corners)


def tab_checked():
    corners = (True, True, False, False)
    image = rounded(gradient(*TAB, "#3F80F6", "blue_light"), 5, corners)
    outline(image, 5, rgb("white", 110), corners)
    image.paste(rgb("orange"), (1, TAB[1] - 3, TAB[0] - 1, TAB[1]))
    return image


def title_buttons():
    for number, glyph in ((172, "title_minimise"), (173, "title_forum"), (174, "title_hide"), (175, "title_menu")):
        white = svg(glyph, 12, 12, color=PALETTE["white"])
        dim = svg(glyph, 12, 12, color="#7F95C9")
        hot = "orange_deep" if glyph == "title_hide" else None
        states = []
        for state in range(4):
            image = Image.new("RGBA", TITLE_BUTTON, (0, 0, 0, 0))
            if state == 1:
                image = rounded(Image.new("RGBA", TITLE_BUTTON, rgb(hot) if hot else rgb("white", 56)), 3)
            if state == 2:
                image = rounded(Image.new("RGBA", TITLE_BUTTON, rgb("#D94A00") if hot else rgb("edge", 120)), 3)
            offset = 1 if state == 2 else 0
            image.alpha_composite(dim if state == 3 else white, (6 + offset, 4 + offset))
            states.append(image)
        save(strip(states), f"title_{number}.png")


def start_game_145():
    width, height = 132, 46
    looks = (("#FFA12B", "orange_deep", "#C94A00"), ("#FFB752", "#FF7424", "#D45300"),
             ("#EE7A00", "#E04E00", "#A83C00"), ("#CDD3DC", "#AEB5C1", "#9AA3B2"))
    play = Image.new("RGBA", (20, 20), (0, 0, 0, 0))
    ImageDraw.Draw(play).polygon([(5, 3), (17, 10), (5, 17)], fill=rgb("white"))
    states = []
    for state, (top, bottom, border) in enumerate(looks):
        face = rounded(gradient(width, height, top, bottom), 7)
        outline(face, 7, border)
        highlight = Image.new("RGBA", (width - 4, 1), rgb("white", 90 if state != 2 else 30))
        face.alpha_composite(highlight, (2, 1))
        content = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        content.alpha_composite(play, (18, 13))
        text_color = rgb("#F3F5F8") if state == 3 else rgb("white")
        shadow = None if state == 3 else rgb("#A33A00", 200)
        text_centered(content, (34, 0, width - 10, height), "开始游戏", 18, text_color, FONT_SMOOTH, True, shadow)
        face.alpha_composite(shifted(content) if state == 2 else content)
        states.append(face)
    save(strip(states), "start_game_145.png")


def screenshot_170():
    looks = (("orange", "#FFC27A"), ("#FFA433", "#FFE0B0"), ("#E07000", "#FFB060"))
    states = []
    for state, (fill, edge) in enumerate(looks):
        icon = svg("folder_camera", 26, 26, fill=PALETTE.get(fill, fill), edge=PALETTE.get(edge, edge))
        states.append(shifted(icon) if state == 2 else icon)
    save(strip(states), "screenshot_170.png")


def f4_hint_169():
    key = svg("keycap_f4", 26, 26)
    save(text_centered(key, (4, 4, 22, 18), "F4", 12, rgb("white")), "f4_hint_169.png")


def generic_146():
    width, height = 80, 26
    looks = (("paper", "#B9C8E4"), ("white", "blue_light"), ("#DCE6F7", "blue"), ("#F2F4F7", "line"))
    states = []
    for fill, border in looks:
        states.append(outline(rounded(Image.new("RGBA", (width, height), rgb(fill)), 4), 4, border))
    save(strip(states), "button_146.png")


# The footer's check boxes: a 14-pixel box on a 16 by 16 cell, drawn for the dark footer band.
# Unchecked, unchecked under the pointer, checked, disabled.
def checkbox_203():
    size, box = 16, (1, 1, 14, 14)
    looks = ((None, "#B9C8E4", False), ("#2F6BE0", "white", False), ("orange", "#FFC27A", True),
             ("#3A5A9A", "#6F84B0", False))
    states = []
    for fill, border, checked in looks:
        cell = Image.new("RGBA", (size * 4, size * 4), (0, 0, 0, 0))
        draw = ImageDraw.Draw(cell)
        scaled = tuple(v * 4 for v in box)
        draw.rounded_rectangle(scaled, radius=8, fill=rgb(fill) if fill else None, outline=rgb(border), width=5)
        if checked:
            draw.line([(16, 32), (27, 43), (48, 20)], fill=rgb("white"), width=7, joint="curve")
        states.append(cell.resize((size, size), Image.LANCZOS))
    save(strip(states), "checkbox_203.png")


def panel(width, height, band, footer=0):
    """A dialog background: title band, white body, optional light footer, blue border."""
    image = Image.new("RGBA", (width, height), rgb("white"))
    image.paste(gradient(width, band, "blue", "blue_dark"), (0, 0))
    image.paste(rgb("white", 60), (0, band - 1, width, band))
    if footer:
        image.paste(rgb("#F4F7FC"), (0, height - footer, width, height))
        image.paste(rgb("line"), (0, height - footer, width, height - footer + 1))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, width - 1, height - 1), outline=rgb("blue_dark"))
    return image


def dialogs():
    save(panel(343, 212, 30, 40), "dialog_182.png")
    save(panel(188, 77, 22), "download_190.png")
    save(svg("bubble", 160, 47), "tip_187.png")


def close_button(size, name):
    width, height = size
    cross = svg("title_hide", 10, 10, color=PALETTE["white"])
    dim = svg("title_hide", 10, 10, color="#7F95C9")
    states = []
    for state in range(4):
        image = Image.new("RGBA", size, (0, 0, 0, 0))
        if state in (1, 2):
            image = rounded(Image.new("RGBA", size, rgb("orange_deep" if state == 1 else "#D94A00")), 3)
        offset = 1 if state == 2 else 0
        image.alpha_composite(dim if state == 3 else cross, ((width - 10) // 2 + offset, (height - 10) // 2 + offset))
        states.append(image)
    save(strip(states), name)


def caption_button(name, caption, looks, text_colors):
    width, height = 84, 28
    states = []
    for state, ((top, bottom, border), color) in enumerate(zip(looks, text_colors)):
        face = outline(rounded(gradient(width, height, top, bottom), 5), 5, border)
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
    """ICO with 16, 32 and 48 pixels as bitmaps and 256 as PNG."""
    images = [svg("emblem_small", 16, 16), svg("emblem", 32, 32), svg("emblem", 48, 48), svg("emblem", 256, 256)]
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


def main():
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
    download_194()
    avatar_199()
    icon_128()


if __name__ == "__main__":
    main()
