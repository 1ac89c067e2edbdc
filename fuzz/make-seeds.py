#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/: the demo's own skin
sheets, icons and form, the property data made from them, and small hand-made files, valid
and malformed, that reach the readers' less common paths. The output is committed; run this
again only when the assets or the cases change."""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ASSETS = os.path.join(ROOT, "assets")
CORPUS = os.path.join(HERE, "corpus")


def asset(name):
    with open(os.path.join(ASSETS, name), "rb") as f:
        return f.read()


def bmp(width, height, bits=32, header=40, compression=0, masks=b"", pixels=None,
        offset=None, planes=1):
    """A BMP file; the information header is padded to its size after the fields."""
    stride = (width * bits + 31) // 32 * 4
    if pixels is None:
        pixels = bytes((i * 37) & 0xFF for i in range(stride * abs(height)))
    info = struct.pack("<IiiHHIIiiII", header, width, height, planes, bits, compression,
                       len(pixels), 2834, 2834, 0, 0)
    info = (info + masks).ljust(header, b"\0") if header > 40 else info + masks
    if offset is None:
        offset = 14 + len(info)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + pixels


def png(width, height, colour_type=6):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    channels = {2: 3, 6: 4}[colour_type]
    raw = b"".join(b"\0" + bytes((x * 50 + y * 20 + c * 70) & 0xFF
                                 for x in range(width) for c in range(channels))
                   for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def ico_dib(width, height, bits=32, alpha=True, colours_used=0):
    stride = (width * bits + 31) // 32 * 4
    mask_stride = (width + 31) // 32 * 4
    rows = bytearray()
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes([x * 16 & 0xFF, y * 16 & 0xFF, 0x80])
            if bits == 32:
                row.append((x * y * 9) & 0xFF if alpha else 0)
        rows += row.ljust(stride, b"\0")
    mask = bytes((0xA5 if y % 2 else 0) for y in range(height) for _ in range(mask_stride))
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0,
                         len(rows) + len(mask), 0, 0, colours_used, 0)
    return header + b"\0" * (4 * colours_used) + bytes(rows) + mask


def ico(images):
    """An icon file holding each (width, height, bits, image bytes) entry."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for w, h, bits, data in images:
        out += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, 0, 0, 1, bits, len(data),
                           offset + len(body))
        body += data
    return out + body


def sheet_data(bmp_bytes):
    return struct.pack("<I", len(bmp_bytes)) + bmp_bytes


def picture_data(class_name, file_bytes):
    name = class_name.encode()
    return bytes([len(name)]) + name + file_bytes


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    mode = "w" if isinstance(data, str) else "wb"
    with open(os.path.join(folder, name), mode) as f:
        f.write(data)


def hexdata(data):
    h = data.hex().upper()
    return "{\n" + "\n".join("      " + h[i:i + 64] for i in range(0, len(h), 64)) + "}"


def main():
    shutil.rmtree(CORPUS, ignore_errors=True)
    sheets = ["tabs", "buttons", "bottom", "scrollbottom", "addbutton"]
    icons = ["tab1", "tab2", "tab3", "tab4"]

    # BMP
    for s in sheets:
        write("bmp", s + ".bmp", asset(s + ".bmp"))
    argb = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    write("bmp", "rgb24.bmp", bmp(5, 3, bits=24))
    write("bmp", "top-down.bmp", bmp(4, -3))
    write("bmp", "v4-bitfields.bmp", bmp(3, 2, header=108, compression=3, masks=argb))
    write("bmp", "v5-alphabitfields.bmp", bmp(3, 2, header=124, compression=6, masks=argb))
    write("bmp", "info-masks-after.bmp", bmp(2, 2, compression=3, masks=argb[:12]))
    write("bmp", "565-masks.bmp", bmp(2, 2, header=52, compression=3,
                                      masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
    write("bmp", "empty.bmp", bmp(0, 0, pixels=b""))
    write("bmp", "bad-gapped-mask.bmp", bmp(2, 2, header=108, compression=3,
                                            masks=struct.pack("<IIII", 0xF0F0, 0xFF00, 0xFF, 0)))
    write("bmp", "bad-8bit.bmp", bmp(4, 4, bits=8))
    write("bmp", "bad-os2-header.bmp", bmp(2, 2, header=12)[:30])
    write("bmp", "bad-planes.bmp", bmp(2, 2, planes=3))
    write("bmp", "bad-truncated-pixels.bmp", bmp(8, 8)[:100])
    write("bmp", "bad-offset.bmp", bmp(2, 2, offset=9999))
    write("bmp", "bad-huge.bmp", bmp(40000, 40000, pixels=b""))
    write("bmp", "bad-signature.bmp", b"MB" + bmp(2, 2)[2:])
    write("bmp", "bad-short.bmp", b"BM\x00\x01")

    # ICO
    for i in icons:
        write("ico", i + ".ico", asset(i + ".ico"))
        write("ico", i + "-sizes.ico", asset(i + "-sizes.ico"))
    write("ico", "png-rgba.ico", ico([(3, 2, 32, png(3, 2))]))
    write("ico", "png-rgb.ico", ico([(2, 2, 24, png(2, 2, colour_type=2))]))
    write("ico", "dib24.ico", ico([(3, 3, 24, ico_dib(3, 3, bits=24))]))
    write("ico", "dib32-mask-only.ico", ico([(4, 2, 32, ico_dib(4, 2, alpha=False))]))
    write("ico", "dib-colour-table.ico", ico([(2, 2, 32, ico_dib(2, 2, colours_used=2))]))
    write("ico", "two-images.ico", ico([(2, 2, 24, ico_dib(2, 2, bits=24)),
                                        (4, 4, 32, ico_dib(4, 4))]))
    write("ico", "no-images.ico", struct.pack("<HHH", 0, 1, 0))
    write("ico", "bad-png-size.ico", ico([(0, 0, 32, png(300, 1))]))
    write("ico", "bad-png-body.ico", ico([(2, 2, 32, png(2, 2)[:40])]))
    write("ico", "bad-entry-outside.ico", ico([(2, 2, 32, ico_dib(2, 2))])[:30])
    write("ico", "bad-directory.ico", struct.pack("<HHH", 0, 1, 5) + b"\0" * 20)
    write("ico", "bad-type.ico", struct.pack("<HHH", 0, 2, 1))
    write("ico", "bad-mask-truncated.ico", ico([(8, 8, 32, ico_dib(8, 8)[:-10])]))

    # Sheet data
    for s in sheets:
        write("sheet_data", s + ".bin", sheet_data(asset(s + ".bmp")))
    write("sheet_data", "top-down.bin", sheet_data(bmp(4, -3)))
    write("sheet_data", "empty.bin", sheet_data(bmp(0, 0, pixels=b"")))
    write("sheet_data", "bad-count.bin", struct.pack("<I", 999) + asset("bottom.bmp"))
    write("sheet_data", "bad-short.bin", b"\x02\0")

    # Picture data
    for i in icons:
        write("picture_data", i + ".bin", picture_data("TIcon", asset(i + ".ico")))
    write("picture_data", "bitmap.bin", picture_data("TBitmap", asset("addbutton.bmp")))
    write("picture_data", "png-icon.bin", picture_data("TIcon", ico([(3, 2, 32, png(3, 2))])))
    write("picture_data", "none.bin", b"\0")
    write("picture_data", "bad-none-with-bytes.bin", b"\0\1\2")
    write("picture_data", "bad-class.bin", picture_data("TJPEGImage", b"\xff\xd8"))
    write("picture_data", "bad-name-truncated.bin", b"\x09TIco")
    write("picture_data", "bad-icon.bin", picture_data("TIcon", b"\0\0\1\0\1\0"))

    # Form resources
    with open(os.path.join(ROOT, "demo", "Unit1.dfm")) as f:
        write("form_reader", "Unit1.dfm", f.read())
    small_icon = ico([(2, 2, 32, ico_dib(2, 2))])
    write("form_reader", "empty-form.dfm", "object Form1: TForm1\nend\n")
    write("form_reader", "strip.dfm",
          "object Form1: TForm\n"
          "  Caption = 'it''s' + #233 + 'a'#13#10'b'\n"
          "  Font.Style = [fsBold, fsItalic]\n"
          "  object NimbTabs1: TNimbTabs\n"
          "    Left = -5\n    Width = $1EC\n    Height = 28\n"
          "    PaintStyle = psScroll\n    MaxTabWidth = 0\n    TabsOverlapping = -3\n"
          "    SelectedTab = 9\n    ShowCloseButtons = True\n"
          "    Font.Charset = RUSSIAN_CHARSET\n    TextShadowColor = clHighlight\n"
          "    OnTabChange = NimbTabs1TabChange\n    OnCanAddTab = NimbTabs1CanAddTab\n"
          "    Tabs = <\n      item\n        Caption = 'One'\n"
          "        Picture.Data = " + hexdata(picture_data("TIcon", small_icon)) + "\n"
          "      end\n      item\n      end>\n"
          "    BottomBitmap.Data = " + hexdata(sheet_data(asset("bottom.bmp"))) + "\n"
          "  end\n"
          "  object NimbTabs2: TNimbTabs\n    Prototype = NimbTabs1\n    Tabs = <>\n  end\n"
          "end\n")
    write("form_reader", "controls.dfm",
          "object Form1: TForm1\n"
          "  object Panel1: TPanel\n    Anchors = [akLeft, akTop, akRight]\n"
          "    BevelOuter = bvNone\n"
          "    object CheckBox1: TCheckBox\n      Checked = True\n"
          "      OnClick = CheckBox1Click\n    end\n  end\n"
          "  object Edit1: TEdit\n    Text = '120'\n  end\n"
          "  object UpDown1: TUpDown\n    Associate = Edit1\n    Min = 1\n    Max = 300\n"
          "    Position = 120\n  end\n"
          "  object ComboBox1: TComboBox\n    Style = csDropDownList\n    ItemIndex = 1\n"
          "    Items.Strings = (\n      'psStretch'\n      'psScroll')\n  end\n"
          "  object Label1: TLabel\n    Caption = #$263A#55357#56832\n  end\n"
          "end\n")
    write("form_reader", "menus.dfm",
          "object Form1: TForm1\n"
          "  object NimbTabs1: TNimbTabs\n    PopupMenu = PopupMenu1\n  end\n"
          "  object PopupMenu1: TPopupMenu\n"
          "    object NewTab1: TMenuItem\n      Caption = 'New tab'\n"
          "      OnClick = CheckBox1Click\n    end\n"
          "    object N1: TMenuItem\n      Caption = '-'\n    end\n"
          "    object CloseTab1: TMenuItem\n      Caption = 'Close tab'\n"
          "      Enabled = False\n    end\n  end\n"
          "end\n")
    malformed = {
        "bad-unterminated-string.dfm": "object Form1: TForm1\n  Caption = 'abc\nend\n",
        "bad-unknown-class.dfm": "object Form1: TForm1\n  object X: TButton\n  end\nend\n",
        "bad-odd-hex.dfm": "object Form1: TForm1\n  object S: TNimbTabs\n"
                           "    TabsBitmap.Data = {ABC}\n  end\nend\n",
        "bad-handler-type.dfm": "object Form1: TForm1\n  OnClick = NimbTabs1CanAddTab\nend\n",
        "bad-duplicate-name.dfm": "object Form1: TForm1\n  object A: TLabel\n  end\n"
                                "  object A: TPanel\n  end\nend\n",
        "bad-unknown-reference.dfm": "object Form1: TForm1\n  object S: TNimbTabs\n"
                                     "    Prototype = Nobody\n  end\nend\n",
        "bad-deep-nesting.dfm": "object Form1: TForm1\n" +
                                "".join("object P%d: TPanel\n" % i for i in range(70)) +
                                "end\n" * 71,
        "bad-number.dfm": "object Form1: TForm1\n  Left = 99999999999999999999\nend\n",
        "bad-surrogate.dfm": "object Form1: TForm1\n  Caption = #55357'x'\nend\n",
        "bad-trailing-text.dfm": "object Form1: TForm1\nend\nobject",
        "bad-menu-item.dfm": "object Form1: TForm1\n  object P: TPanel\n"
                             "    object N1: TMenuItem\n    end\n  end\nend\n",
        "bad-popup-menu.dfm": "object Form1: TForm1\n  object P: TPanel\n"
                              "    PopupMenu = P\n  end\nend\n",
        "bad-collection.dfm": "object Form1: TForm1\n  object S: TNimbTabs\n"
                              "    Tabs = <\n      item\n        Caption = 1\n      end>\n"
                              "  end\nend\n",
    }
    for name, text in malformed.items():
        write("form_reader", name, text)


def png_seeds():
    """PNG files for the PNG reader: the default skin's sheets, every colour type cairo and
    libpng take, and malformed ones."""
    skin = os.path.join(ASSETS, "skin", "default")
    if os.path.isdir(skin):
        for name in sorted(os.listdir(skin)):
            if name.endswith(".png"):
                with open(os.path.join(skin, name), "rb") as f:
                    write("png", name, f.read())
    write("png", "rgba.png", png(3, 2))
    write("png", "rgb.png", png(5, 3, colour_type=2))
    good = png(2, 2)
    write("png", "bad-signature.png", b"\x89PNX" + good[4:])
    write("png", "bad-truncated.png", good[:len(good) // 2])
    write("png", "bad-crc.png", good[:29] + bytes([good[29] ^ 0xFF]) + good[30:])
    write("png", "bad-huge.png", good[:16] + struct.pack(">II", 60000, 60000) + good[24:])
    write("png", "bad-no-ihdr.png", good[:8])


def skin_seeds():
    """skin.ini texts for its parser, and whole skin folders packed as fuzz_skin_folder reads
    them: a byte picking the file name, a 32-bit little-endian length, the bytes."""
    skin = os.path.join(ASSETS, "skin", "default")
    with open(os.path.join(skin, "skin.ini"), "rb") as f:
        ini = f.read()
    write("skin_ini", "default.ini", ini)
    write("skin_ini", "windows.ini", b"\xef\xbb\xbf" + ini.replace(b"\n", b"\r\n"))
    write("skin_ini", "bad-lines.ini",
          b"[Skin]\nTabMargin = 300\nTextY = x\nFontColor = #12345\nFoo = 1\nTextY = 2\nnothing\n")
    write("skin_ini", "empty.ini", b"")
    names = ["tabs.png", "buttons.png", "bottom.png", "scrollbottom.png", "addbutton.png",
             "tabs@2x.png", "buttons@2x.png", "bottom@2x.png", "scrollbottom@2x.png",
             "addbutton@2x.png", "skin.ini"]

    def pack(files):
        out = b""
        for name, data in files:
            out += bytes([names.index(name)]) + struct.pack("<I", len(data)) + data
        return out

    def read(name):
        with open(os.path.join(skin, name), "rb") as f:
            return f.read()
    whole = [(n, read(n)) for n in names]
    write("skin_folder", "default.bin", pack(whole))
    write("skin_folder", "default-1x.bin", pack([f for f in whole if "@2x" not in f[0]]))
    write("skin_folder", "bad-no-ini.bin", pack([f for f in whole if f[0] != "skin.ini"]))
    write("skin_folder", "bad-half-2x.bin", pack(whole[:6] + whole[10:]))
    write("skin_folder", "bad-not-png.bin", pack([("tabs.png", b"BM not a png")] + whole[1:]))


if __name__ == "__main__":
    main()
    png_seeds()
    skin_seeds()
