#!/usr/bin/env python3
"""Writes the pictures of the program's windows as SVG files under resources/images/.

Each window adds its pictures to WINDOW_IMAGES. They are drawn here in the style of the
widget icons (scripts/gen_widget_icons.py): flat shapes, the accent colour on the dark
panels. The build embeds each file under ":/img/<folder>/<name>" (without the extension);
a picture that a style sheet names with its extension is listed in the build as well.

Run from the repository root:  python3 scripts/gen_window_images.py
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "images"

ACCENT = "#7B5CFF"
ACCENT_LIGHT = "#B8A8FF"
LIGHT = "#EAEAEA"


def svg(width: int, height: int, body: str) -> str:
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def logo_mark() -> str:
    """A rounded square with a note head and its stem, the program's sign."""
    return svg(40, 40, f'<rect x="1" y="1" width="38" height="38" rx="10" fill="{ACCENT}"/>\n'
                       f'<ellipse cx="16" cy="27" rx="6" ry="4.5" fill="{LIGHT}"/>\n'
                       f'<path d="M21.5 27 L21.5 9 Q27 10 30 15" fill="none" stroke="{LIGHT}" '
                       'stroke-width="3" stroke-linecap="round"/>')


def name_text(width: int, height: int) -> str:
    """The product name written out, in the accent colours."""
    # About nine font sizes of width for the sixteen letters; never taller than the box.
    size = min(height * 0.9, width / 9)
    return svg(width, height,
               f'<text x="0" y="{(height + size * 0.7) / 2:.1f}" font-family="Noto Sans CJK SC, sans-serif" '
               f'font-size="{size:.1f}" font-weight="bold" fill="{ACCENT_LIGHT}">'
               f'Tunevale<tspan fill="{LIGHT}">·</tspan><tspan fill="{ACCENT}">Cantiva</tspan>'
               '</text>')


def start_creation() -> str:
    """A pen over a staff line, on the start-creation button.

    The button's style sheet scales its image to fit the 150 px content box that the text
    shares, keeping the aspect ratio. The picture is as wide as that box with the pen in its
    left 48 px, so the pen keeps its size and the text, aligned right, never lies over it.
    """
    return svg(150, 48, f'<path d="M6 38 L42 38" stroke="{LIGHT}" stroke-width="2" '
                        'stroke-linecap="round"/>\n'
                        f'<path d="M14 32 L34 12 L38 16 L18 36 L12 37 Z" fill="{ACCENT}" '
                        f'stroke="{LIGHT}" stroke-width="1.5" stroke-linejoin="round"/>')


def metronome() -> str:
    """A metronome: a rounded trapezoid with its swinging arm, beside the tempo field."""
    return svg(14, 14, f'<path d="M4 13 L5.5 2 L8.5 2 L10 13 Z" fill="none" stroke="{LIGHT}" '
                       'stroke-width="1.2" stroke-linejoin="round"/>\n'
                       f'<path d="M7 10 L10.5 4" stroke="{ACCENT_LIGHT}" stroke-width="1.2" '
                       'stroke-linecap="round"/>')


def note_pair() -> str:
    """Two beamed notes, beside the time-signature field."""
    return svg(14, 14, f'<ellipse cx="4" cy="11" rx="2.4" ry="1.8" fill="{LIGHT}"/>\n'
                       f'<ellipse cx="10.5" cy="10" rx="2.4" ry="1.8" fill="{LIGHT}"/>\n'
                       f'<path d="M6.2 11 L6.2 3 L12.7 2 L12.7 10" fill="none" stroke="{LIGHT}" '
                       'stroke-width="1.2"/>')


def down_arrow(colour: str) -> str:
    """A 12 x 6 chevron pointing down, the sign of a box that opens a menu."""
    return svg(12, 6, f'<path d="M1 1 L6 5 L11 1" fill="none" stroke="{colour}" '
                      'stroke-width="1.4" stroke-linecap="round" stroke-linejoin="round"/>')


def check_box_checked() -> str:
    """A 16 x 16 ticked box in the accent colour."""
    return svg(16, 16, f'<rect x="0.5" y="0.5" width="15" height="15" rx="3" fill="{ACCENT}"/>\n'
                       f'<path d="M4 8.2 L7 11 L12 5" fill="none" stroke="{LIGHT}" '
                       'stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>')


WINDOW_IMAGES = {
    # Home window.
    "home/cantiva_logo": logo_mark(),
    "home/app_name_logo_small": name_text(150, 15),
    "home/app_name_logo_normal": name_text(150, 40),
    "home/start_creation_default": start_creation(),
    # Preferences dialog.
    "dialog/bpm": metronome(),
    "dialog/music_set": note_pair(),
    "dialog/expand_arrow": down_arrow("#BCBEBF"),
    "tool_bar/down_arrow": down_arrow(LIGHT),
    "tips/cb_checked_tunevale": check_box_checked(),
}


def main() -> None:
    for name, text in WINDOW_IMAGES.items():
        path = OUT / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
