#!/usr/bin/env python3
"""Writes the icons of the common widgets as SVG files under resources/images/.

All icons are drawn here, in one style: a 24 x 24 canvas, round line caps and joins,
light strokes on the dark panels of the program. The build embeds each file under
":/img/<folder>/<name>" (without the extension), the paths the widgets load.

Run from the repository root:  python3 scripts/gen_widget_icons.py
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "images"

LIGHT = "#EAEAEA"
STROKE = f'fill="none" stroke="{LIGHT}" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"'


def svg(body: str) -> str:
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            f"{body}\n</svg>\n")


def badge(colour: str, mark: str) -> str:
    return svg(f'<circle cx="12" cy="12" r="11" fill="{colour}"/>\n{mark}')


def cursor(path: str) -> str:
    return svg(f'<path d="{path}" fill="none" stroke="#101216" stroke-width="3.6" '
               'stroke-linecap="round" stroke-linejoin="round"/>\n'
               f'<path d="{path}" {STROKE}/>')


def star(fill: str, edge: str) -> str:
    points = "12,2.5 14.8,8.6 21.5,9.3 16.5,13.8 17.9,20.5 12,17.1 6.1,20.5 7.5,13.8 2.5,9.3 9.2,8.6"
    return svg(f'<polygon points="{points}" fill="{fill}" stroke="{edge}" stroke-width="1.6" '
               'stroke-linejoin="round"/>')


def sized(width: int, height: int, body: str) -> str:
    """An icon on a canvas of its own size, for the small controls of the track heads."""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def head_toggle(width: int, letter: str, fill: str, ink: str, edge: str) -> str:
    """Mute or solo on a track head: a rounded key with its letter, lit when on."""
    return sized(width, 12, f'<rect x="0.5" y="0.5" width="{width - 1}" height="11" rx="2" '
                            f'fill="{fill}" stroke="{edge}" stroke-width="1"/>\n'
                            f'<text x="{width / 2}" y="9.2" text-anchor="middle" '
                            'font-family="Noto Sans, sans-serif" font-size="9" font-weight="bold" '
                            f'fill="{ink}">{letter}</text>')


def reverb_switch(colour: str) -> str:
    """The reverb switch: a source dot and the echoes it sends out."""
    arcs = "\n".join(f'<path d="M{4 + r} {6.5 - r} A{r} {r} 0 0 1 {4 + r} {6.5 + r}" fill="none" '
                     f'stroke="{colour}" stroke-width="1.3" stroke-linecap="round"/>'
                     for r in (3, 5.5))
    return sized(16, 13, f'<circle cx="4" cy="6.5" r="1.8" fill="{colour}"/>\n{arcs}')


def reverb_menu(colour: str, up: bool) -> str:
    """The reverb preset button: a small caret, pointing up while the menu is open."""
    path = "M4 10 L8 6 L12 10" if up else "M4 6 L8 10 L12 6"
    return sized(16, 16, f'<path d="{path}" fill="none" stroke="{colour}" stroke-width="1.6" '
                         'stroke-linecap="round" stroke-linejoin="round"/>')


def bound_label(text: str) -> str:
    """A bound of a parameter panel's curve, drawn as text on the label column's black tag."""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="34" height="16" viewBox="0 0 34 16">\n'
            '<rect x="0" y="0" width="34" height="16" rx="2" fill="#000000"/>\n'
            f'<text x="17" y="11.5" text-anchor="middle" font-family="Times New Roman" font-size="10" '
            f'fill="#FFFFFF">{text}</text>\n</svg>\n')


def tool(path: str, colour: str) -> str:
    return svg(f'<path d="{path}" fill="none" stroke="{colour}" stroke-width="1.8" '
               'stroke-linecap="round" stroke-linejoin="round"/>')


# The parameter panels' tool buttons at rest, hovered and checked (and the pen disabled).
PARAM_TOOL_STATES = {"default": "#9C9EA0", "hover": "#EAEAEA", "press": "#FF3A3A"}
PARAM_TOOLS = {
    "fader_icon": "M7 3.5 L7 20.5 M17 3.5 L17 20.5 M4 13.5 L10 13.5 M14 8.5 L20 8.5",
    "erase_icon": "M9 20 L4.5 15.5 L14 6 L20 12 L12 20 Z M9 20 L20 20 M9.5 10.5 L15.5 16.5",
    "edit_icon": "M4 20 L5 15.5 L16 4.5 L19.5 8 L8.5 19 Z M13.5 7 L17 10.5",
}


# The chat dock's verdicts: a thumb up and a thumb down.
CHAT_VERDICT_STATES = {"hover": "#9C9EA0", "press": "#FF3A3A"}
CHAT_VERDICTS = {
    "like": "M7 10.5 L7 20 L4 20 L4 10.5 Z M7 10.5 L11 3.5 C12.5 3.5 13.5 4.5 13 6.5 L12.3 9.5 "
            "L18.5 9.5 C19.8 9.5 20.6 10.8 20.2 12 L18.2 18.6 C17.9 19.5 17.1 20 16.2 20 L7 20",
    "dis_like": "M7 13.5 L7 4 L4 4 L4 13.5 Z M7 13.5 L11 20.5 C12.5 20.5 13.5 19.5 13 17.5 "
                "L12.3 14.5 L18.5 14.5 C19.8 14.5 20.6 13.2 20.2 12 L18.2 5.4 C17.9 4.5 17.1 4 "
                "16.2 4 L7 4",
}


WHITE_MARK = 'fill="none" stroke="#FFFFFF" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"'

ICONS = {
    # The singer library: stars, audition boxes, the licence logo, the card's buttons.
    **{f"singer/{name}": star(fill, edge) for name, fill, edge in (
        ("star_checked", "#FFC53D", "#FFC53D"), ("star_unchecked", "none", "#9C9EA0"),
        ("star_hover", "none", "#EAEAEA"), ("star_small_checked", "#FFC53D", "#FFC53D"),
        ("star_small_unchecked", "none", "#9C9EA0"), ("star_small_hover", "none", "#EAEAEA"))},
    # The avatar of a singer without a picture of its own.
    "singer/default_normal": svg('<circle cx="12" cy="12" r="12" fill="#3F4244"/>'
                                 '<circle cx="12" cy="9.5" r="4" fill="#9C9EA0"/>'
                                 '<path d="M4.5 19.5 Q12 11.5 19.5 19.5 Z" fill="#9C9EA0"/>'),
    "singer/audition_play_default": svg('<path d="M8 6 L18 12 L8 18 Z" fill="#9C9EA0"/>'),
    "singer/audition_play_hover": svg('<path d="M8 6 L18 12 L8 18 Z" fill="#EAEAEA"/>'),
    "singer/audition_stop_default": svg('<rect x="7" y="6" width="3.5" height="12" fill="#FF3A3A"/>'
                                        '<rect x="13.5" y="6" width="3.5" height="12" fill="#FF3A3A"/>'),
    "singer/audition_stop_hover": svg('<rect x="7" y="6" width="3.5" height="12" fill="#EAEAEA"/>'
                                      '<rect x="13.5" y="6" width="3.5" height="12" fill="#EAEAEA"/>'),
    "singer/tunevale": badge("#FF3A3A", f'<path d="M8 8 L16 8 M12 8 L12 17" {WHITE_MARK}/>'),
    "dialog/tunevale_icon": badge("#FF3A3A", f'<path d="M8 8 L16 8 M12 8 L12 17" {WHITE_MARK}/>'),
    "dialog/red_stop": svg('<path d="M8 5 L19 12 L8 19 Z" fill="#FF3A3A"/>'),
    "dialog/red_play": svg('<rect x="6" y="5" width="4" height="14" fill="#FF3A3A"/>'
                           '<rect x="14" y="5" width="4" height="14" fill="#FF3A3A"/>'),
    # Toast levels and the toast's close button.
    "tips/right": badge("#2FB36B", f'<path d="M6.5 12.5 L10.5 16.5 L17.5 8.5" {WHITE_MARK}/>'),
    "tips/info": badge("#3A8DFF", '<circle cx="12" cy="7" r="1.6" fill="#FFFFFF"/>\n'
                       f'<path d="M12 11 L12 18" {WHITE_MARK}/>'),
    "tips/error": badge("#FF3A3A", f'<path d="M12 6 L12 13.5" {WHITE_MARK}/>\n'
                        '<circle cx="12" cy="17.5" r="1.6" fill="#FFFFFF"/>'),
    "tips/close": svg(f'<path d="M6 6 L18 18 M18 6 L6 18" {STROKE}/>'),
    # The docks' title bars: the float toggle (their close button is the panels' one).
    "tool_bar/dock_left": svg(f'<rect x="4" y="5" width="16" height="14" rx="1.5" {STROKE}/>\n'
                              f'<path d="M9.5 5 L9.5 19" {STROKE}/>'),
    # Search field and the tick of checked menu entries.
    "singer/search_icon": svg('<circle cx="10.5" cy="10.5" r="6" fill="none" stroke="#9C9EA0" '
                              'stroke-width="2"/>\n<path d="M15 15 L20 20" fill="none" '
                              'stroke="#9C9EA0" stroke-width="2.2" stroke-linecap="round"/>'),
    "singer/item_checked": svg(f'<path d="M5 12.5 L10 17.5 L19 7.5" {STROKE}/>'),
    # Tool cursors of the piano roll: a light shape over a dark outline so that it shows on the
    # dark rows and on the light notes; the tip sits at (6, 20).
    "cursor/cursor_pen": cursor('M6 20 L7 15.5 L17 5.5 L20.5 9 L10.5 19 Z M14.5 8 L18 11.5'),
    "cursor/cursor_eraser": cursor('M10 20 L6 16 L15 7 L20 12 L12 20 Z M10 20 L19 20'),
    "cursor/cursor_cut": cursor('M6 20 L6 4 M6 20 L10 16 M8.5 3.5 L8.5 12 L12 12'),
    # Tools of the piano-roll tool strip.
    "menu/mouse": svg(f'<path d="M7 3.5 L7 19 L11 15 L14 21 L16.5 19.8 L13.5 14 L19 14 Z" {STROKE}/>'),
    "menu/pen": svg(f'<path d="M4 20 L5 15.5 L16 4.5 L19.5 8 L8.5 19 Z M13.5 7 L17 10.5" {STROKE}/>'),
    "menu/eraser": svg(f'<path d="M9 20 L4.5 15.5 L14 6 L20 12 L12 20 Z M9 20 L20 20 '
                       f'M9.5 10.5 L15.5 16.5" {STROKE}/>'),
    "menu/mute": svg(f'<path d="M4 9.5 L8 9.5 L12.5 5 L12.5 19 L8 14.5 L4 14.5 Z '
                     f'M16 9.5 L21 14.5 M21 9.5 L16 14.5" {STROKE}/>'),
    "menu/cut": svg(f'<circle cx="6.5" cy="17.5" r="2.8" {STROKE}/>\n'
                    f'<circle cx="17.5" cy="17.5" r="2.8" {STROKE}/>\n'
                    f'<path d="M8.5 15.5 L17 4 M15.5 15.5 L7 4" {STROKE}/>'),
    "menu/control_point": svg(f'<path d="M3 18 Q8 4 12 12 T21 6" {STROKE}/>\n'
                              f'<rect x="9.5" y="9.5" width="5" height="5" fill="{LIGHT}"/>'),
    "menu/vibrato": svg(f'<path d="M2.5 12 Q4.5 6 6.5 12 T10.5 12 T14.5 12 T18.5 12 T22 12" {STROKE}/>'),
    "menu/fader": svg(f'<path d="M7 3.5 L7 20.5 M17 3.5 L17 20.5" {STROKE}/>\n'
                      f'<rect x="4" y="12" width="6" height="3.5" rx="1" fill="{LIGHT}"/>\n'
                      f'<rect x="14" y="7" width="6" height="3.5" rx="1" fill="{LIGHT}"/>'),
    "menu/brush": svg(f'<path d="M14 4 L20 10 L12 18 L6 12 Z M6 12 Q3 15 4 20 Q9 21 12 18" {STROKE}/>'),
    # The folder buttons of the export and tool dialogs.
    "tips/open_file": svg(f'<path d="M3 18.5 L3 6 Q3 5 4 5 L9.5 5 L11.5 7.5 L20 7.5 Q21 7.5 21 8.5 '
                          f'L21 18.5 Q21 19.5 20 19.5 L4 19.5 Q3 19.5 3 18.5 Z M3 10.5 L21 10.5" {STROKE}/>'),
    # The rap-mode drop-down and the option boxes of the import and tool dialogs.
    "dialog/arrow_up_down": svg(f'<path d="M7 9.5 L12 4.5 L17 9.5 M7 14.5 L12 19.5 L17 14.5" {STROKE}/>'),
    "dialog/check_box_off": svg('<rect x="3" y="3" width="18" height="18" rx="3" fill="none" '
                                'stroke="#8C8F92" stroke-width="1.8"/>'),
    "dialog/check_box_on": svg('<rect x="2" y="2" width="20" height="20" rx="3" fill="#FF3A3A"/>\n'
                               f'<path d="M6.5 12.5 L10.5 16.5 L17.5 8.5" {WHITE_MARK}/>'),
    # The pick buttons beside the song dialogs' number entries, and their option circles:
    # chosen, not chosen, and not available.
    "tips/up_down1": svg('<path d="M7 10 L12 4.5 L17 10 Z M7 14 L12 19.5 L17 14 Z" fill="#BCBEBF"/>'),
    "tips/radio_check1": svg('<circle cx="12" cy="12" r="10" fill="none" stroke="#FF3A3A" '
                             'stroke-width="2"/>\n<circle cx="12" cy="12" r="5" fill="#FF3A3A"/>'),
    "tips/radio_uncheck1": svg('<circle cx="12" cy="12" r="10" fill="none" stroke="#8C8F92" '
                               'stroke-width="2"/>'),
    "tips/radio_check_unable": svg('<circle cx="12" cy="12" r="10" fill="#2E3236" stroke="#4A4D50" '
                                   'stroke-width="2"/>'),
    # The track heads: mute and solo keys, the reverb switch and the preset button.
    "track/mute_off": head_toggle(19, "M", "#101216", "#9C9EA0", "#5B5D60"),
    "track/mute_on": head_toggle(19, "M", "#55BEF0", "#101216", "#55BEF0"),
    "track/solo_off": head_toggle(20, "S", "#101216", "#9C9EA0", "#5B5D60"),
    "track/solo_on": head_toggle(20, "S", "#FFC53D", "#101216", "#FFC53D"),
    "track/reverb_close": reverb_switch("#9C9EA0"),
    "track/reverb_open": reverb_switch("#FF3A3A"),
    "track/reverb_menu_close": reverb_menu("#9C9EA0", False),
    "track/reverb_menu_open": reverb_menu("#EAEAEA", True),
    # The audio export popup: preparing, exporting, failed, finished.
    "tips/export_audio1": badge("#3A8DFF", f'<path d="M12 6.5 L12 12 L15.5 14" {WHITE_MARK}/>'),
    "tips/export_audio2": badge("#3A8DFF", f'<path d="M12 6 L12 15 M8 11.5 L12 15.5 L16 11.5 '
                                f'M7.5 18 L16.5 18" {WHITE_MARK}/>'),
    "tips/export_audio3": badge("#FF3A3A", f'<path d="M8.5 8.5 L15.5 15.5 M15.5 8.5 L8.5 15.5" '
                                f'{WHITE_MARK}/>'),
    "tips/export_audio4": badge("#2FB36B", f'<path d="M6.5 12.5 L10.5 16.5 L17.5 8.5" {WHITE_MARK}/>'),
    # The lane headers' add button: a plus in a rounded box, resting, hovered and pressed.
    **{f"control_area/add_btn_{state}": svg(
        f'<rect x="3" y="3" width="18" height="18" rx="4" fill="{ground}" stroke="{edge}" '
        'stroke-width="1.4"/>\n'
        f'<path d="M12 7.5 L12 16.5 M7.5 12 L16.5 12" fill="none" stroke="{mark}" '
        'stroke-width="1.8" stroke-linecap="round"/>') for state, ground, edge, mark in (
        ("default", "none", "#8C8F92", "#EAEAEA"), ("hover", "#3F4244", "#EAEAEA", "#FFFFFF"),
        ("pressed", "#FF3A3A", "#FF3A3A", "#FFFFFF"))},
    "menu/copy": svg(f'<rect x="8" y="8" width="12" height="12" rx="2" {STROKE}/>\n'
                     f'<path d="M16 8 L16 5 Q16 4 15 4 L5 4 Q4 4 4 5 L4 15 Q4 16 5 16 L8 16" {STROKE}/>'),
    # The parameter panels: bound labels, selectors, tools, panel buttons, and the fader's cursor.
    "params/power_max": bound_label("1.0"),
    "params/power_min": bound_label("0"),
    "params/volume_max": bound_label("2.0"),
    "params/volume_min": bound_label("0"),
    "params/edit_icon": tool("M4 20 L5 15.5 L16 4.5 L19.5 8 L8.5 19 Z", LIGHT),
    "params/preview_icon": svg(f'<path d="M2.5 12 Q12 3 21.5 12 Q12 21 2.5 12 Z" {STROKE}/>\n'
                               f'<circle cx="12" cy="12" r="3" fill="{LIGHT}"/>'),
    "params/transfer_icon": tool("M4 8 L19 8 M15 4 L19 8 L15 12 M20 16 L5 16 M9 12 L5 16 L9 20", LIGHT),
    **{f"params/{name}_{state}": tool(path, colour)
       for name, path in PARAM_TOOLS.items() for state, colour in PARAM_TOOL_STATES.items()},
    "params/edit_icon_disable": tool(PARAM_TOOLS["edit_icon"], "#4A4D50"),
    "params/add_window_icon": tool("M3 5 L21 5 L21 19 L3 19 Z M12 8.5 L12 15.5 M8.5 12 L15.5 12", LIGHT),
    "params/close_params_default": tool("M7 7 L17 17 M17 7 L7 17", "#9C9EA0"),
    "params/close_params_hover": tool("M7 7 L17 17 M17 7 L7 17", "#EAEAEA"),
    # The chat dock: the send arrow and the verdict buttons, grey at rest and red when given.
    "tips/edit_send": tool("M4 12 L20 4 L14 20 L11 13 Z M11 13 L20 4", "#9C9EA0"),
    **{f"chat/{name}_{state}": tool(path, colour)
       for name, path in CHAT_VERDICTS.items() for state, colour in CHAT_VERDICT_STATES.items()},
    "cursor/cursor_move_vertical": cursor('M6 4 L6 20 M2.5 7.5 L6 4 L9.5 7.5 M2.5 16.5 L6 20 L9.5 16.5'),
}


def vocal_to_midi() -> str:
    """The vocal-to-MIDI illustration: a sung waveform, an arrow, and the notes it becomes."""
    wave = " ".join(f"L{20 + i * 6} {70 + (18 if i % 2 else -18) * (1 - abs(i - 10) / 11):.1f}"
                    for i in range(21))
    notes = "\n".join(f'<rect x="{x}" y="{y}" width="{w}" height="10" rx="2" fill="#FF3A3A"/>'
                      for x, y, w in ((224, 80, 30), (256, 62, 24), (282, 70, 36), (320, 50, 22)))
    lines = "\n".join(f'<path d="M220 {y} L348 {y}" stroke="#383C40" stroke-width="1"/>'
                      for y in range(40, 110, 12))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="360" height="140" viewBox="0 0 360 140">\n'
            '<rect x="0" y="0" width="360" height="140" rx="6" fill="#1C1F22"/>\n'
            f'<path d="M20 70 {wave}" fill="none" stroke="#55BEF0" stroke-width="2.4" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="M162 70 L196 70 M186 60 L196 70 L186 80" {STROKE}/>\n'
            f"{lines}\n{notes}\n</svg>\n")


def main() -> None:
    ICONS["dialog/vocal_to_midi"] = vocal_to_midi()
    for name, text in ICONS.items():
        path = OUT / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
