"""The contact sheet of every picture (docs/art-sheet.png) and a mock-up of the main window
(docs/main-window-mockup.png) that places the skins and buttons where the program puts them."""
import os
import subprocess

from painter import COND, COND_B, SANS, SANS_B, CONVERT, Mvg, hgrad, read_bmp, render, run, text_width

MONTAGE = "/usr/bin/montage"
BG = "#E8EEF5"


def _montage(items, out, tile, geometry="+8+6"):
    """items: (label, image path) pairs."""
    args = [MONTAGE, "-font", COND, "-pointsize", "10", "-background", BG, "-fill", "#12325C"]
    for label, path in items:
        args += ["-label", label, path]
    args += ["-tile", tile, "-geometry", geometry, out]
    subprocess.run(args, check=True)


def _title(text, width, out):
    run(["-size", "%dx28" % width, "xc:" + BG, "-font", SANS_B, "-pointsize", "14", "-fill", "#0E2647",
         "-annotate", "+10+20", text, out])


def contact_sheet(manifest, art_dir, tmp, out_path):
    by_id = {}
    for rid, sym, rtype, fname, what in manifest:
        by_id[(rtype, rid)] = (sym, fname, what)

    def path(fname):
        return os.path.join(art_dir, fname)

    def size_of(fname):
        if fname.endswith(".ico"):
            return "16/32/48"
        if fname.endswith(".bmp"):
            w, h, bits, _ = read_bmp(path(fname))
            return "%dx%d %d-bit" % (w, h, bits)
        src = path(fname) + ("[0]" if fname.endswith(".gif") else "")
        o = subprocess.run([CONVERT, src, "-format", "%wx%h", "info:"], check=True,
                           capture_output=True, text=True).stdout
        return o.strip()

    def label(rtype, rid, text=None, key=None):
        sym, fname, what = by_id[(rtype, rid)]
        t = "%d %s\n%s" % (rid, sym, text or what)
        t += "\n" + size_of(fname) + ("  key %s" % key if key else "")
        return t

    sections = []

    def section(title, items, tile, name, geometry="+8+6"):
        m = os.path.join(tmp, "sheet-%s.png" % name)
        _montage(items, m, tile, geometry)
        w = int(subprocess.run([CONVERT, m, "-format", "%w", "info:"], check=True, capture_output=True,
                               text=True).stdout)
        t = os.path.join(tmp, "sheet-%s-title.png" % name)
        _title(title, w, t)
        sections.append(t)
        sections.append(m)

    # skins, shown at half size
    items = []
    for rid, key in ((708, "00FF00"), (707, "00FF00"), (709, "00FF00"), (417, "00FF00"), (450, "00FF00"), (141, "FF00FF")):
        sym, fname, what = by_id[("BITMAP", rid)]
        small = os.path.join(tmp, "sheet-skin-%d.png" % rid)
        run([path(fname), "-resize", "50%", small])
        items.append((label("BITMAP", rid, key=key) + "  (shown at half size)", small))
    section("Skins (key colour left visible)", items, "3x", "skins", "351x271>+8+6")

    # topic buttons in their three pictures
    items = []
    order = ["autotune", "optimize", "customize", "maintenance", "sysinfo", "options", "help"]
    for name in order:
        for state in ("normal", "hover", "selected"):
            for (rtype, rid), (sym, fname, what) in by_id.items():
                if fname == "tab_%s_%s.bmp" % (name, state):
                    big = os.path.join(tmp, "sheet-%s.png" % fname)
                    run([path(fname), "-filter", "point", "-resize", "200%", big])
                    items.append(("%d %s\n%s (x2)" % (rid, state, size_of(fname)), big))
    section("Topic buttons: normal, hover, selected (= pressed and disabled); key C0C0C0; shown twice as large",
            items, "6x", "tabs")

    # page buttons, four pictures each in creation order
    def four(prefix, names):
        its = []
        for name in names:
            for state in ("normal", "hover", "pressed", "disabled"):
                for (rtype, rid), (sym, fname, what) in by_id.items():
                    if fname == "%s_%s_%s.bmp" % (prefix, name, state):
                        its.append(("%d %s %s\n%s" % (rid, name, state, size_of(fname)), path(fname)))
        return its

    section("Page buttons: normal, hover, pressed, disabled; key FF00FF",
            four("btn", ["autotune", "apply", "undo", "refresh", "save", "process", "module"]), "8x", "btns")
    section("Local tools launcher buttons: normal, hover, pressed, disabled; key FF00FF",
            four("tool", ["startup", "disks", "secpol", "regedit", "perfmon", "users", "certificates",
                          "grouppolicy", "rsop"]), "8x", "tools")

    # single bitmaps
    items = []
    for rid, key in ((432, "00FF00"), (433, "00FF00"), (236, "FF00FF"), (204, "FF00FF"), (240, None)):
        sym, fname, what = by_id[("BITMAP", rid)]
        big = os.path.join(tmp, "sheet-single-%d.png" % rid)
        zoom = "300%" if rid != 240 else "100%"
        run([path(fname), "-filter", "point", "-resize", zoom, big])
        items.append((label("BITMAP", rid, key=key) + ("  (x3)" if rid != 240 else ""), big))
    section("Caption, back, tree and burn-in bitmaps", items, "5x", "single", "270x130>+8+6")

    # icons: 16, 32 and 48 side by side
    items = []
    for (rtype, rid), (sym, fname, what) in sorted(by_id.items()):
        if rtype != "ICON":
            continue
        trio = os.path.join(tmp, "sheet-ico-%d.png" % rid)
        run(["-background", "#FFFFFF", path(fname) + "[0]", path(fname) + "[1]", path(fname) + "[2]",
             "-gravity", "center", "+append", trio])
        items.append((label("ICON", rid), trio))
    section("Icons (16, 32 and 48 pixels)", items, "4x", "icons", "300x60>+8+6")

    # banner images on the banner's own dark gradient, and the animations
    items = []
    for (rtype, rid), (sym, fname, what) in sorted(by_id.items()):
        if rtype != "PNG":
            continue
        on = os.path.join(tmp, "sheet-banner-%d.png" % rid)
        run(["-size", "200x68", "-define", "gradient:direction=east", "gradient:#094A74-#20798C",
             path(fname), "-geometry", "+5+8", "-composite", on])
        items.append((label("PNG", rid) + ", drawn on the banner", on))
    section("Banner images (PNG with alpha, type \"PNG\")", items, "4x", "banners", "300x70>+8+6")

    items = []
    for (rtype, rid), (sym, fname, what) in sorted(by_id.items()):
        if rtype != "GIF":
            continue
        n = int(subprocess.run([CONVERT, path(fname), "-format", "%n\n", "info:"], check=True,
                               capture_output=True, text=True).stdout.split()[0])
        for f in (0, n // 3):
            fr = os.path.join(tmp, "sheet-gif-%d-%d.png" % (rid, f))
            run([path(fname) + "[%d]" % f, fr])
            items.append(("%d %s frame %d of %d\n%s\n%s" % (rid, sym, f + 1, n, what, size_of(fname)), fr))
    section("Animations (type \"GIF\", background F9F9F9)", items, "2x", "gifs")

    # tray animation in the order the program shows the frames
    items = []
    for rid in (155, 156, 157, 158, 159, 158, 157, 156):
        sym, fname, what = by_id[("ICON", rid)]
        fr = os.path.join(tmp, "sheet-tray-%d.png" % rid)
        run(["-background", "#D4DDE8", path(fname) + "[0]", "(", path(fname) + "[1]", ")", "(", path(fname) + "[1]",
             "-filter", "point", "-resize", "200%", ")", "-gravity", "center", "+append", fr])
        items.append(("%d" % rid, fr))
    section("Tray animation, frames in the order shown (16, 32 and 32 x2)", items, "8x", "tray")

    run(["-background", BG] + sections + ["-gravity", "northwest", "-append", "-strip",
                                            "-define", "png:exclude-chunks=date,time", out_path])


def _transparent(src, key, out):
    run([src, "-alpha", "set", "-fuzz", "0", "-transparent", key, "PNG32:" + out])
    return out


def mockup(art_dir, tmp, out_path, help_text):
    """The main window as the program assembles it: XP skin, the AutoTune page with its banner,
    texts and start button, the topic buttons with AutoTune selected, and the help panel opened
    beside the window."""
    A = lambda f: os.path.join(art_dir, f)
    T = lambda f: os.path.join(tmp, f)
    W, H = 702 + 250, 542 + 20
    layers = []
    main = _transparent(A("skin_main_xp.bmp"), "#00FF00", T("m-main.png"))
    page = _transparent(A("skin_page.bmp"), "#00FF00", T("m-page.png"))
    helpp = _transparent(A("skin_help.bmp"), "#00FF00", T("m-help.png"))
    ox, oy = 10, 10
    layers.append((helpp, ox + 702, oy + 115))
    layers.append((main, ox, oy))
    layers.append((page, ox + 18, oy + 112))
    # banner control at (120, 25) of the page, 480 x 65, as the banner paints itself
    px, py = ox + 18, oy + 112
    bx, by = px + 120, py + 25
    b = Mvg()
    b.rect(bx, by, bx + 479, by + 64, fill=hgrad("#094A74", "#20798C", bx, bx + 480))
    b.text(bx + 65, by + 28, "AUTOSINTONIZAR", SANS_B, 15, "#94D7FF")
    b.rect(bx + 60, by + 32, bx + 475, by + 34, fill=hgrad("#94D7FF", "#055A6F", bx + 60, bx + 475))
    b.text(bx + 120, by + 52, "Ponga a punto su PC en dos minutos", SANS, 11, "#FFFFFF")
    layers.append(b)
    layers.append((A("banner_autotune.png"), bx + 5, by + 8))
    # page texts (main text at (100, 105), status at (100, 240)) and the start button at (100, 295)
    t = Mvg()
    lines = ["Esta es la página de Autosintonizar.", "",
             "Se RECOMIENDA que CIERRE todos los programas antes de continuar.", "",
             "Evite ejecutar otros programas u operaciones durante el proceso de Autosintonizar.", "", "",
             "Estado de Autosintonizar:"]
    for i, line in enumerate(lines):
        t.text(px + 100, py + 116 + 13 * i, line, SANS, 10.5, "#000000")
    t.text(px + 100, py + 252, "Autosintonizar está listo para ejecutarse.", SANS_B, 10.5, "#12325C")
    layers.append(t)
    btn = _transparent(A("btn_autotune_normal.bmp"), "#FF00FF", T("m-btn.png"))
    layers.append((btn, px + 100, py + 295))
    # topic buttons: AutoTune shows its selected picture, as ShowTopic(0) disables it
    tabs = [("autotune", 26, "selected"), ("sysinfo", 406, "normal"), ("optimize", 120, "normal"),
            ("customize", 216, "hover"), ("maintenance", 310, "normal"), ("options", 504, "normal"),
            ("help", 599, "normal")]
    for name, x, state in tabs:
        p = _transparent(A("tab_%s_%s.bmp" % (name, state)), "#C0C0C0", T("m-tab-%s.png" % name))
        layers.append((p, ox + x, oy + 75))
    for name, x in (("minimize", 635), ("close", 660)):
        p = _transparent(A("btn_%s.bmp" % name), "#00FF00", T("m-%s.png" % name))
        layers.append((p, ox + x, oy + 18))
    # help panel: its label at (36, 26), Tahoma 8 in blue, and its close button at (200, 10)
    hx, hy = ox + 702, oy + 115
    h = Mvg()
    y = hy + 36
    for para in help_text.split("\n"):
        words, line = para.split(), ""
        if not words:
            y += 12
            continue
        for word in words:
            trial = (line + " " + word).strip()
            if text_width(trial, SANS, 9) > 186:
                h.text(hx + 36, y, line, SANS, 9, "#0000FF")
                y += 12
                line = word
            else:
                line = trial
        h.text(hx + 36, y, line, SANS, 9, "#0000FF")
        y += 12
    layers.append(h)
    p = _transparent(A("btn_close.bmp"), "#00FF00", T("m-close2.png"))
    layers.append((p, hx + 200, hy + 10))
    render(W, H, layers, out_path, bg="#5A7394")
    run([out_path, "-strip", "-define", "png:exclude-chunks=date,time", "PNG24:" + out_path])
