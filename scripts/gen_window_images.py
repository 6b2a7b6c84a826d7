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


def name_bars(width: int, height: int) -> str:
    """The product name as a row of rounded letter blocks of the accent colours."""
    blocks = []
    x = 0.0
    step = width / 8
    for index in range(7):
        colour = ACCENT if index % 2 == 0 else ACCENT_LIGHT
        blocks.append(f'<rect x="{x:.1f}" y="{height * 0.15:.1f}" width="{step * 0.8:.1f}" '
                      f'height="{height * 0.7:.1f}" rx="{height * 0.2:.1f}" fill="{colour}"/>')
        x += step
    return svg(width, height, "\n".join(blocks))


def start_creation() -> str:
    """A pen over a staff line, on the start-creation button."""
    return svg(48, 48, f'<path d="M6 38 L42 38" stroke="{LIGHT}" stroke-width="2" '
                       'stroke-linecap="round"/>\n'
                       f'<path d="M14 32 L34 12 L38 16 L18 36 L12 37 Z" fill="{ACCENT}" '
                       f'stroke="{LIGHT}" stroke-width="1.5" stroke-linejoin="round"/>')


WINDOW_IMAGES = {
    # Home window.
    "home/cantiva_logo": logo_mark(),
    "home/app_name_logo_small": name_bars(150, 15),
    "home/app_name_logo_normal": name_bars(150, 40),
    "home/start_creation_default": start_creation(),
}


def main() -> None:
    for name, text in WINDOW_IMAGES.items():
        path = OUT / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
