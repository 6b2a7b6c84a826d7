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


def name_text(width: int, height: int, line_height: int = 0) -> str:
    """The product name written out, in the accent colours, on a line `line_height` high
    (the box's height when 0) centred in the box."""
    # About nine font sizes of width for the sixteen letters; never taller than the line.
    size = min((line_height or height) * 0.9, width / 9)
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


def default_avatar() -> str:
    """A head and shoulders on a grey disc, the avatar of nobody signed in."""
    return svg(32, 32, '<circle cx="16" cy="16" r="16" fill="#3A3E42"/>\n'
                       f'<circle cx="16" cy="12.5" r="5.5" fill="{LIGHT}" fill-opacity="0.7"/>\n'
                       f'<path d="M6 27 Q16 15 26 27 Z" fill="{LIGHT}" fill-opacity="0.7"/>')


def logout_arrow() -> str:
    """An open door with an arrow leaving it, the logout icon beside the user's name."""
    return svg(30, 30, f'<path d="M13 9 L9 9 L9 21 L13 21" fill="none" stroke="{LIGHT}" '
                       'stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>\n'
                       f'<path d="M13 15 L22 15 M19 12 L22 15 L19 18" fill="none" '
                       f'stroke="{LIGHT}" stroke-width="1.6" stroke-linecap="round" '
                       'stroke-linejoin="round"/>')


def finder(x: int, y: int, unit: int, colour: str) -> str:
    """One of the three corner squares of a two-dimensional code."""
    return (f'<rect x="{x}" y="{y}" width="{7 * unit}" height="{7 * unit}" fill="{colour}"/>'
            f'<rect x="{x + unit}" y="{y + unit}" width="{5 * unit}" height="{5 * unit}" '
            'fill="white"/>'
            f'<rect x="{x + 2 * unit}" y="{y + 2 * unit}" width="{3 * unit}" '
            f'height="{3 * unit}" fill="{colour}"/>')


def code_picture(side: int, colour: str, centre: str) -> str:
    """A white square with the corner marks of a code and a sign in the middle: the picture
    that stands where a code will be, or beside an address to get in touch."""
    unit = side // 25
    far = side - 7 * unit - unit
    return svg(side, side, f'<rect width="{side}" height="{side}" fill="white"/>\n'
                           + finder(unit, unit, unit, colour) + finder(far, unit, unit, colour)
                           + finder(unit, far, unit, colour) + "\n" + centre)


def waiting_code() -> str:
    """The faded code shown until the login code arrives."""
    return code_picture(108, "#C8CACC",
                        '<circle cx="54" cy="54" r="12" fill="none" stroke="#C8CACC" '
                        'stroke-width="4"/>')


def contact_code() -> str:
    """The picture beside the closed-account message: a speech bubble between code marks."""
    return code_picture(90, "#24282C",
                        f'<path d="M32 36 h26 a4 4 0 0 1 4 4 v12 a4 4 0 0 1 -4 4 h-14 l-8 6 '
                        f'v-6 h-4 a4 4 0 0 1 -4 -4 v-12 a4 4 0 0 1 4 -4 z" fill="{ACCENT}"/>')


def refresh_arrow() -> str:
    """A round arrow, pressed to ask for a new code."""
    return svg(40, 40, f'<path d="M30 14 A11 11 0 1 0 31 24" fill="none" stroke="{LIGHT}" '
                       'stroke-width="3" stroke-linecap="round"/>\n'
                       f'<path d="M31 7 L31 15 L23 15" fill="none" stroke="{LIGHT}" '
                       'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')


def platform_mark() -> str:
    """The music platform's small sign: a red disc with a white note."""
    return svg(12, 12, '<circle cx="6" cy="6" r="6" fill="#FF3A3A"/>\n'
                       '<path d="M5 8.5 L5 3 L8.5 2.5" fill="none" stroke="white" '
                       'stroke-width="1.1" stroke-linecap="round"/>\n'
                       '<circle cx="4" cy="8.5" r="1.4" fill="white"/>')
def check_box_empty(opacity: float) -> str:
    """A 16 x 16 empty box, the unticked state of a check box, in light grey at |opacity|."""
    return svg(16, 16, f'<rect x="1" y="1" width="14" height="14" rx="3" fill="none" '
                       f'stroke="{LIGHT}" stroke-opacity="{opacity}" stroke-width="1.2"/>')


def templates_waiting() -> str:
    """Three notes on a staff line in a dark pill: the template list before its templates
    arrive."""
    notes = "".join(f'<ellipse cx="{x}" cy="13" rx="3.5" ry="2.6" fill="{ACCENT_LIGHT}"/>'
                    f'<path d="M{x + 3} 13 L{x + 3} 4" stroke="{ACCENT_LIGHT}" '
                    'stroke-width="1.3"/>' for x in (148, 168, 188))
    return svg(340, 20, '<rect x="0" y="0" width="340" height="20" rx="10" fill="#1C1F22"/>\n'
                        '<path d="M40 16 L300 16" stroke="#6F7274" stroke-width="1" '
                        f'stroke-linecap="round"/>\n{notes}')


def audio_head() -> str:
    """The avatar of an audio track: a waveform on a dark disc."""
    heights = (6, 12, 18, 10, 14, 8)
    bars = "\n".join(f'<rect x="{7 + i * 3.4:.1f}" y="{16 - h / 2:.1f}" width="2" height="{h}" rx="1" '
                     'fill="#55BEF0"/>' for i, h in enumerate(heights))
    return svg(32, 32, f'<circle cx="16" cy="16" r="16" fill="#3F4244"/>\n{bars}')


def rap_tag() -> str:
    """The faint tag across a rap track's head: the word written large and slanted."""
    return svg(115, 74, '<text x="8" y="56" font-family="Noto Sans, sans-serif" font-size="46" '
                        'font-weight="bold" font-style="italic" fill="#FFFFFF" fill-opacity="0.07">'
                        'RAP</text>')


def indicator_dot(fill: str, opacity: float) -> str:
    """A round dot of the banner's indicator strip, scaled into its 4 x 4 label."""
    return svg(8, 8, f'<circle cx="4" cy="4" r="4" fill="{fill}" fill-opacity="{opacity}"/>')


def advert_click_background() -> str:
    """The ground of the banner's learn-more button: a soft band of light over its colour."""
    return svg(130, 29, '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
                        '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.18"/>'
                        '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>'
                        '</linearGradient></defs>\n'
                        '<rect x="0" y="0" width="130" height="29" rx="10" fill="url(#g)"/>')


WINDOW_IMAGES = {
    # Home window.
    "home/cantiva_logo": logo_mark(),
    "home/app_name_logo_small": name_text(150, 15),
    # The home window's name label shows this as its style image and the small name as its
    # picture over it: the name stands on the same 15 px line in both, so the two coincide.
    "home/app_name_logo_normal": name_text(150, 40, 15),
    "home/start_creation_default": start_creation(),
    "home/init_tip": templates_waiting(),
    "home/default_cbx": check_box_empty(1.0),
    # Banner of application events.
    "home/advert_click_background": advert_click_background(),
    "tips/indicator1_check": indicator_dot(LIGHT, 1.0),
    "tips/indicator1_uncheck": indicator_dot(LIGHT, 0.36),
    "tips/uncheck_fade1": check_box_empty(0.36),
    # Preferences dialog.
    "dialog/bpm": metronome(),
    "dialog/music_set": note_pair(),
    "dialog/expand_arrow": down_arrow("#BCBEBF"),
    "tool_bar/down_arrow": down_arrow(LIGHT),
    "tips/cb_checked_tunevale": check_box_checked(),
    # Account button and login dialogs.
    "home/login_default": default_avatar(),
    "home/login_out": logout_arrow(),
    "home/tunevale_icon": platform_mark(),
    "tips/fade_qr_code": waiting_code(),
    "tips/refresh_static": refresh_arrow(),
    "tips/contact_we_qr": contact_code(),
}


# ---- Top tool bar ------------------------------------------------------------------------
# Transport and song-field icons of the editor's top bar, one shape per control drawn in the
# colour of each state: default grey, hover white, disabled dim, active in the bar's red.
BAR_DEFAULT = "#C9CBCE"
BAR_HOVER = "#FFFFFF"
BAR_DISABLE = "#5B5D60"
BAR_ACTIVE = "#FF3A3A"
BAR_STATES = {"default": BAR_DEFAULT, "hover": BAR_HOVER, "disable": BAR_DISABLE}


def bar_undo(colour: str, mirrored: bool) -> str:
    """A curved arrow turning back (undo) or, mirrored, forward (redo)."""
    flip = ' transform="translate(30 0) scale(-1 1)"' if mirrored else ""
    return svg(30, 30, f'<g{flip}><path d="M10 12 H18 A5 5 0 0 1 18 22 H12" fill="none" '
                       f'stroke="{colour}" stroke-width="2" stroke-linecap="round"/>\n'
                       f'<path d="M13 8 L9 12 L13 16" fill="none" stroke="{colour}" '
                       'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/></g>')


def bar_start(colour: str) -> str:
    return svg(30, 30, f'<path d="M11 8 L22 15 L11 22 Z" fill="{colour}"/>')


def bar_pause(colour: str) -> str:
    return svg(30, 30, f'<rect x="10" y="8" width="3.5" height="14" rx="1" fill="{colour}"/>\n'
                       f'<rect x="16.5" y="8" width="3.5" height="14" rx="1" fill="{colour}"/>')


def bar_stop(colour: str) -> str:
    return svg(30, 30, f'<rect x="9.5" y="9.5" width="11" height="11" rx="1.5" fill="{colour}"/>')


def bar_record(colour: str) -> str:
    """A record dot inside a ring."""
    return svg(30, 30, f'<circle cx="15" cy="15" r="7.5" fill="none" stroke="{colour}" '
                       f'stroke-width="1.5"/>\n<circle cx="15" cy="15" r="4" fill="{colour}"/>')


def bar_loop(colour: str) -> str:
    """Two arrows chasing each other round."""
    return svg(30, 30, f'<path d="M9 17 V14 A3 3 0 0 1 12 11 H21" fill="none" stroke="{colour}" '
                       'stroke-width="1.8" stroke-linecap="round"/>\n'
                       f'<path d="M18 8 L21 11 L18 14" fill="none" stroke="{colour}" '
                       'stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>\n'
                       f'<path d="M21 13 V16 A3 3 0 0 1 18 19 H9" fill="none" stroke="{colour}" '
                       'stroke-width="1.8" stroke-linecap="round"/>\n'
                       f'<path d="M12 16 L9 19 L12 22" fill="none" stroke="{colour}" '
                       'stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>')


def bar_metronome(colour: str) -> str:
    """A metronome's body with its swinging arm, in a 25 x 28 box."""
    return svg(25, 28, f'<path d="M9 6 H16 L20 23 H5 Z" fill="none" stroke="{colour}" '
                       'stroke-width="1.6" stroke-linejoin="round"/>\n'
                       f'<path d="M12.5 19 L18 8" stroke="{colour}" stroke-width="1.6" '
                       'stroke-linecap="round"/>')


def bar_material(colour: str) -> str:
    """A stack of three cards, the material library."""
    return svg(30, 30, f'<rect x="8" y="11" width="14" height="11" rx="2" fill="none" '
                       f'stroke="{colour}" stroke-width="1.6"/>\n'
                       f'<path d="M10 8.5 H20" stroke="{colour}" stroke-width="1.6" '
                       'stroke-linecap="round"/>\n'
                       f'<path d="M12 15 L14.5 17.5 L18 13.5" fill="none" stroke="{colour}" '
                       'stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>')


def bar_clock() -> str:
    return svg(14, 14, f'<circle cx="7" cy="7" r="5.8" fill="none" stroke="{BAR_DEFAULT}" '
                       'stroke-width="1.3"/>\n'
                       f'<path d="M7 3.8 V7 L9.3 8.4" fill="none" stroke="{BAR_DEFAULT}" '
                       'stroke-width="1.3" stroke-linecap="round"/>')


def bar_beat() -> str:
    """A bar line grid: the bar and beat counter."""
    return svg(14, 14, f'<path d="M2 2 V12 M7 5 V12 M12 2 V12 M2 12 H12" fill="none" '
                       f'stroke="{BAR_DEFAULT}" stroke-width="1.3" stroke-linecap="round"/>')


def bar_bpm() -> str:
    """A note with a speed stroke: the tempo, which opens the tempo measuring dialog."""
    return svg(14, 14, f'<ellipse cx="5" cy="10.5" rx="2.6" ry="2" fill="{BAR_DEFAULT}"/>\n'
                       f'<path d="M7.4 10.5 V2.5 L11.5 4" fill="none" stroke="{BAR_DEFAULT}" '
                       'stroke-width="1.3" stroke-linecap="round" stroke-linejoin="round"/>')


def bar_export() -> str:
    """An arrow leaving a tray, on the red export button."""
    return svg(15, 15, f'<path d="M7.5 10 V2 M4.5 5 L7.5 2 L10.5 5" fill="none" stroke="{BAR_HOVER}" '
                       'stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>\n'
                       f'<path d="M2 9 V13 H13 V9" fill="none" stroke="{BAR_HOVER}" '
                       'stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>')


def tool_bar_images() -> dict:
    images = {}
    for state, colour in BAR_STATES.items():
        images[f"tool_bar/undo_{state}"] = bar_undo(colour, mirrored=False)
        images[f"tool_bar/redo_{state}"] = bar_undo(colour, mirrored=True)
        images[f"tool_bar/start_{state}"] = bar_start(colour)
        images[f"tool_bar/pause_{state}"] = bar_pause(colour)
        images[f"tool_bar/stop_{state}"] = bar_stop(colour)
        images[f"tool_bar/record_midi_{state}"] = bar_record(colour)
        images[f"tool_bar/loop_{state}"] = bar_loop(colour)
    images["tool_bar/record_midi_active"] = bar_record(BAR_ACTIVE)
    images["tool_bar/loop_active"] = bar_loop(BAR_ACTIVE)
    images["tool_bar/metronome_default"] = bar_metronome(BAR_DEFAULT)
    images["tool_bar/metronome_hover"] = bar_metronome(BAR_HOVER)
    images["tool_bar/metronome_active"] = bar_metronome(BAR_ACTIVE)
    images["tool_bar/material_btn_default"] = bar_material(BAR_DEFAULT)
    images["tool_bar/material_btn_hover"] = bar_material(BAR_HOVER)
    images["tool_bar/material_btn_press"] = bar_material(BAR_ACTIVE)
    images["tool_bar/time_icon"] = bar_clock()
    images["tool_bar/beat_icon"] = bar_beat()
    images["tool_bar/bpm_icon"] = bar_bpm()
    images["tool_bar/export_icon"] = bar_export()
    return images


WINDOW_IMAGES.update(tool_bar_images())
# The track heads: the audio track's avatar and the rap track's tag.
WINDOW_IMAGES["track/audio_head"] = audio_head()
WINDOW_IMAGES["track/rap_tag"] = rap_tag()


# ---- Piano tool bar and quantize corner ------------------------------------------------------
# The piano roll's mode, tool and switch icons, one shape per control in the colour of each
# state: default grey, hover white, pressed or checked in the accent colour.
PIANO_STATES = {"default": BAR_DEFAULT, "hover": BAR_HOVER, "press": ACCENT_LIGHT}

PIANO_SHAPES = {
    # Solo: a headphone arc.
    "solo": '<path d="M5 13 V10 a5 5 0 0 1 10 0 V13" fill="none" stroke="{c}" stroke-width="1.6"/>'
            '<rect x="4" y="12" width="3" height="5" rx="1" fill="{c}"/>'
            '<rect x="13" y="12" width="3" height="5" rx="1" fill="{c}"/>',
    # Maximise: two corner brackets.
    "expand": '<path d="M4 8 V4 H8 M12 16 H16 V12" fill="none" stroke="{c}" stroke-width="1.6"/>',
    # Snap: a magnet.
    "adsorb": '<path d="M6 4 V11 a4 4 0 0 0 8 0 V4" fill="none" stroke="{c}" stroke-width="2.4"/>',
    # Pitch line: a wave.
    "pitch": '<path d="M4 12 C7 4 10 4 12 10 S17 16 20 8" fill="none" stroke="{c}" stroke-width="1.6"/>',
    # Phones: three bars of different length.
    "phone": '<path d="M6 7 H18 M6 10 H14 M6 13 H16" fill="none" stroke="{c}" stroke-width="1.6"/>',
    # Parameters: two sliders.
    "other": '<path d="M5 7 H19 M5 13 H19" stroke="{c}" stroke-width="1.2"/>'
             '<circle cx="9" cy="7" r="2" fill="{c}"/><circle cx="15" cy="13" r="2" fill="{c}"/>',
    "tool_mouse": '<path d="M6 4 L6 16 L9 13 L11 17 L13 16 L11 12 L15 12 Z" fill="{c}"/>',
    "tool_pen": '<path d="M5 15 L13 7 L15 9 L7 17 L4 17 Z" fill="{c}"/>',
    "tool_eraser": '<path d="M4 13 L11 6 L16 11 L11 16 L7 16 Z" fill="none" stroke="{c}" stroke-width="1.6"/>',
    "tool_anchor": '<path d="M4 14 L10 8 L16 12" fill="none" stroke="{c}" stroke-width="1.2"/>'
                   '<rect x="8" y="6" width="4" height="4" fill="{c}"/>',
    "tool_vibrato": '<path d="M3 10 q2 -4 4 0 t4 0 t4 0 t4 0" fill="none" stroke="{c}" stroke-width="1.6"/>',
    "tool_cut": '<path d="M10 3 V17" stroke="{c}" stroke-width="1.6" stroke-dasharray="2 2"/>'
                '<circle cx="6" cy="14" r="2" fill="none" stroke="{c}"/>',
    "tool_brush": '<path d="M4 14 H16" stroke="{c}" stroke-width="2.4"/>'
                  '<path d="M12 4 L15 7 L9 13 L6 13 L6 10 Z" fill="{c}"/>',
    "quantize": '<path d="M4 6 H10 M4 10 H14 M4 14 H8" stroke="{c}" stroke-width="1.6"/>'
                '<path d="M15 4 V16" stroke="{c}" stroke-width="1"/>',
}
# The pen of the pitch line: the pen with a line under it.
PEN_2 = ('<path d="M6 12 L13 5 L15 7 L8 14 L5 14 Z" fill="{c}"/>'
         '<path d="M3 17 C7 15 12 18 17 16" fill="none" stroke="{c}" stroke-width="1.2"/>')
# The singing-method glyph: a microphone.
SING_METHOD_ICON = ('<rect x="7" y="3" width="4" height="8" rx="2" fill="#BCBEBF"/>'
                    '<path d="M5 9 a4 4 0 0 0 8 0 M9 13 V15" fill="none" stroke="#BCBEBF"/>')


def piano_images() -> dict:
    images = {}
    for name, shape in PIANO_SHAPES.items():
        for state, colour in PIANO_STATES.items():
            if name == "tool_brush" and state == "hover":
                continue
            images[f"piano/{name}_{state}"] = svg(20, 20, shape.format(c=colour))
    for state, colour in PIANO_STATES.items():
        images[f"piano/tool_pen_{state}_2"] = svg(20, 20, PEN_2.format(c=colour))
    images["tool_bar/sing_method_icon"] = svg(18, 18, SING_METHOD_ICON)
    return images


WINDOW_IMAGES.update(piano_images())


# ---- Onboarding guides -------------------------------------------------------------------
# The lesson cards show a small piano roll and the numbered score of the tutorial melody; the
# tools card shows the two vocal tools. They stand on the guides' white cards.
ROLL_GROUND = "#24282C"
ROLL_KEYS_WHITE = "#EAEAEA"
ROLL_KEYS_BLACK = "#1C1F22"
ROLL_GRID = "#383C40"
SCORE_TEXT = "#333333"
GUIDE_RED = "#FF3A3A"
# The tutorial melody's first bar, then its second, as (score digit, roll row from the top).
MELODY = [("1", 9), ("1", 9), ("5", 5), ("5", 5), ("6", 4), ("6", 4), ("5", 5), ("-", 5),
          ("4", 6), ("4", 6), ("3", 7), ("3", 7), ("2", 8), ("2", 8), ("1", 9), ("-", 9)]


def roll_picture(drawn_notes: int, lyric: bool) -> str:
    """A 300 x 169 piano roll with the first bar of the melody and |drawn_notes| of the
    second; the next note to draw is outlined in red, or, with |lyric|, the last one words."""
    keys_width, row, step, left = 30, 13, 16, 40
    rows = "".join(
        f'<rect x="0" y="{r * row}" width="{keys_width}" height="{row - 1}" '
        f'fill="{ROLL_KEYS_BLACK if r % 12 in (1, 3, 6, 8, 10) else ROLL_KEYS_WHITE}"/>'
        f'<path d="M{keys_width} {r * row} H300" stroke="{ROLL_GRID}" stroke-width="1"/>'
        for r in range(13))
    bars = "".join(f'<path d="M{left + b * 8 * step} 0 V169" stroke="#6F7274" stroke-width="1"/>'
                   for b in range(3))
    notes = []
    shown = 8 + drawn_notes
    for index, (digit, row_index) in enumerate(MELODY[:shown]):
        if digit == "-":
            continue
        notes.append(f'<rect x="{left + index * step + 1}" y="{row_index * row + 1}" '
                     f'width="{step - 2}" height="{row - 2}" rx="2" fill="{ACCENT}"/>')
    following = MELODY[shown] if shown < len(MELODY) else None
    if following and not lyric:
        notes.append(f'<rect x="{left + shown * step + 1}" y="{following[1] * row + 1}" '
                     f'width="{step - 2}" height="{row - 2}" rx="2" fill="none" '
                     f'stroke="{GUIDE_RED}" stroke-width="1.5" stroke-dasharray="3 2"/>')
    if lyric:
        last = shown - 1
        notes.append(f'<rect x="{left + last * step - 6}" y="{MELODY[last][1] * row - 22}" '
                     f'width="28" height="16" rx="3" fill="{LIGHT}" stroke="{GUIDE_RED}"/>'
                     f'<text x="{left + last * step + 8}" y="{MELODY[last][1] * row - 10}" '
                     'font-family="Noto Sans CJK SC, sans-serif" font-size="11" '
                     f'text-anchor="middle" fill="{ROLL_KEYS_BLACK}">一</text>')
    return svg(300, 169, f'<rect x="0" y="0" width="300" height="169" rx="4" '
                         f'fill="{ROLL_GROUND}"/>\n{rows}\n{bars}\n' + "".join(notes))


def score_strip(marked: int) -> str:
    """The 200 x 27 numbered score of the melody's two bars, the first |marked| digits of the
    second bar in red."""
    digits = []
    for index, (digit, _) in enumerate(MELODY):
        x = 8 + index * 11.5 + (8 if index >= 8 else 0)
        red = 8 <= index < 8 + marked
        digits.append(f'<text x="{x:.1f}" y="19" font-family="DejaVu Sans, sans-serif" '
                      f'font-size="13" fill="{GUIDE_RED if red else SCORE_TEXT}">{digit}</text>')
    return svg(200, 27, '<path d="M100 5 V22" stroke="#333333" stroke-width="1"/>\n' +
               "".join(digits))


def tools_picture() -> str:
    """The 273 x 150 picture of the two vocal tools: a voice becoming notes, and a song
    splitting into voice and accompaniment."""
    def waveform(x: int, y: int, colour: str) -> str:
        points = " ".join(f"L{x + i * 6} {y + (12 if i % 2 else -12) * (1 - abs(i - 4) / 5):.0f}"
                          for i in range(9))
        return (f'<path d="M{x} {y} {points}" fill="none" stroke="{colour}" stroke-width="2" '
                'stroke-linecap="round" stroke-linejoin="round"/>')

    arrow = (lambda x, y: f'<path d="M{x} {y} H{x + 22} M{x + 16} {y - 5} L{x + 22} {y} '
             f'L{x + 16} {y + 5}" fill="none" stroke="{LIGHT}" stroke-width="2" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    notes = "".join(f'<rect x="{182 + i * 14}" y="{40 - i * 6 + (i % 2) * 10}" width="12" '
                    f'height="6" rx="2" fill="{ACCENT_LIGHT}"/>' for i in range(5))
    return svg(273, 150,
               f'<rect x="0" y="0" width="273" height="150" rx="6" fill="{ROLL_GROUND}"/>\n'
               f'<rect x="10" y="12" width="253" height="58" rx="4" fill="{ROLL_KEYS_BLACK}"/>\n'
               f'{waveform(40, 41, ACCENT_LIGHT)}\n{arrow(120, 41)}\n{notes}\n'
               f'<rect x="10" y="80" width="253" height="58" rx="4" fill="{ROLL_KEYS_BLACK}"/>\n'
               f'{waveform(40, 109, LIGHT)}\n{arrow(120, 109)}\n'
               f'{waveform(175, 98, ACCENT_LIGHT)}\n{waveform(175, 122, GUIDE_RED)}')


WINDOW_IMAGES.update({
    "guide/note_guide_1": roll_picture(0, lyric=False),
    "guide/note_guide_2": roll_picture(1, lyric=True),
    "guide/note_number_1": score_strip(1),
    "guide/note_number_2": score_strip(8),
    "guide/tool_icon": tools_picture(),
})


def main() -> None:
    for name, text in WINDOW_IMAGES.items():
        path = OUT / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
