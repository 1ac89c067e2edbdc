#!/usr/bin/env python3
"""Writes demo/Unit1.dfm, the demo window's form resource, from the skin and icon files in
assets/. Run it again after the assets change; the build itself only reads the result."""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def asset(name):
    with open(os.path.join(ROOT, "assets", name), "rb") as f:
        return f.read()


def hex_block(data, indent):
    """Binary data as the form format stores it: hex digits, 32 bytes a line."""
    text = data.hex().upper()
    lines = [text[i:i + 64] for i in range(0, len(text), 64)]
    pad = " " * indent
    return "{\n" + "\n".join(pad + line for line in lines) + "}"


def sheet_data(name):
    bmp = asset(name)
    return struct.pack("<I", len(bmp)) + bmp


def picture_data(name):
    return bytes([len("TIcon")]) + b"TIcon" + asset(name)


def main():
    out = []
    w = out.append
    w("object Form1: TForm1")
    for line in [
        "Left = 216", "Top = 109", "BorderIcons = [biSystemMenu, biMinimize]",
        "Width = 500", "Height = 283", "Caption = 'TNimbTabs Example'",
        "Color = clBtnFace", "Constraints.MinHeight = 150", "Constraints.MinWidth = 310",
        "Font.Charset = DEFAULT_CHARSET", "Font.Color = clWindowText", "Font.Height = -11",
        "Font.Name = 'MS Sans Serif'", "Font.Style = []", "OldCreateOrder = False",
        "Position = poDesktopCenter", "PixelsPerInch = 96", "TextHeight = 13",
    ]:
        w("  " + line)

    def label(name, left, top, width, caption):
        w(f"  object {name}: TLabel")
        for line in [f"Left = {left}", f"Top = {top}", f"Width = {width}", "Height = 13",
                     "Anchors = [akLeft, akBottom]", f"Caption = '{caption}'"]:
            w("    " + line)
        w("  end")

    label("Label1", 126, 176, 67, "MaxTabWidth")
    label("Label2", 4, 199, 48, "Paint style")
    label("Label3", 3, 224, 81, "TabsOverlapping")

    w("  object NimbTabs1: TNimbTabs")
    for line in ["Left = 0", "Top = 7", "Width = 492", "Height = 28", "TextShadow = True",
                 "ShowAddButton = True", "Font.Charset = RUSSIAN_CHARSET", "Font.Color = 5853252",
                 "Font.Height = -12", "Font.Name = 'Segoe UI'", "Font.Style = []"]:
        w("    " + line)
    w("    Tabs = <")
    for i in range(1, 5):
        w("      item")
        w("        Picture.Data = " + hex_block(picture_data(f"tab{i}.ico"), 10))
        w(f"        Caption = 'NimbTab{i}'")
        w("      end" + (">" if i == 4 else ""))
    for line in ["SelectedTab = 1", "TabMargin = 7", "TextY = 2", "CloseButtonX = 4",
                 "CloseButtonY = 1", "IconX = 3", "IconY = 4", "AddButtonX = -5",
                 "TabsOverlapping = 5"]:
        w("    " + line)
    for prop, name in [("TabsBitmap", "tabs.bmp"), ("ButtonsBitmap", "buttons.bmp"),
                       ("BottomBitmap", "bottom.bmp"), ("ScrollBottomBitmap", "scrollbottom.bmp"),
                       ("AddButtonBitmap", "addbutton.bmp")]:
        w(f"    {prop}.Data = " + hex_block(sheet_data(name), 6))
    for line in ["OnTabChange = NimbTabs1TabChange", "OnCanAddTab = NimbTabs1CanAddTab",
                 "Anchors = [akLeft, akTop, akRight]", "TabOrder = 0"]:
        w("    " + line)
    w("  end")

    w("  object Panel1: TPanel")
    for line in ["Left = 0", "Top = 35", "Width = 492", "Height = 110",
                 "Anchors = [akLeft, akTop, akRight, akBottom]", "BevelOuter = bvLowered",
                 "Caption = 'Tab1'", "Color = 16381938", "Font.Charset = RUSSIAN_CHARSET",
                 "Font.Color = 7294511", "Font.Height = -12", "Font.Name = 'Segoe UI'",
                 "Font.Style = []", "ParentFont = False", "TabOrder = 1"]:
        w("    " + line)
    w("  end")

    def checkbox(name, left, top, width, caption, checked, handler, order):
        w(f"  object {name}: TCheckBox")
        lines = [f"Left = {left}", f"Top = {top}", f"Width = {width}", "Height = 17",
                 "Anchors = [akLeft, akBottom]", f"Caption = '{caption}'"]
        if checked:
            lines.append("Checked = True")
        lines += [f"TabOrder = {order}", f"OnClick = {handler}"]
        for line in lines:
            w("    " + line)
        w("  end")

    def edit(name, left, top, text, handler, order):
        w(f"  object {name}: TEdit")
        for line in [f"Left = {left}", f"Top = {top}", "Width = 40", "Height = 21",
                     "Anchors = [akLeft, akBottom]", "ReadOnly = True", f"TabOrder = {order}",
                     f"Text = '{text}'", f"OnChange = {handler}"]:
            w("    " + line)
        w("  end")

    def updown(name, left, top, associate, lo, hi, position, order):
        w(f"  object {name}: TUpDown")
        for line in [f"Left = {left}", f"Top = {top}", "Width = 16", "Height = 21",
                     "Anchors = [akLeft, akBottom]", f"Associate = {associate}", f"Min = {lo}",
                     f"Max = {hi}", f"Position = {position}", f"TabOrder = {order}",
                     "Wrap = False"]:
            w("    " + line)
        w("  end")

    checkbox("CheckBox1", 5, 152, 113, "ShowCloseButtons", False, "CheckBox1Click", 2)
    checkbox("CheckBox2", 5, 174, 97, "TextShadow", True, "CheckBox2Click", 3)
    checkbox("CheckBox3", 125, 152, 97, "ShowAddButton", True, "CheckBox3Click", 4)
    edit("Edit1", 202, 172, "120", "Edit1Change", 5)
    updown("UpDown1", 242, 172, "Edit1", 50, 500, 120, 6)

    w("  object ComboBox1: TComboBox")
    for line in ["Left = 58", "Top = 195", "Width = 76", "Height = 21",
                 "Style = csDropDownList", "Anchors = [akLeft, akBottom]", "ItemHeight = 13",
                 "ItemIndex = 0", "TabOrder = 7", "Text = 'psStretch'",
                 "OnChange = ComboBox1Change", "Items.Strings = (", "  'psStretch'",
                 "  'psScroll')"]:
        w("    " + line)
    w("  end")

    edit("Edit2", 92, 220, "5", "Edit2Change", 8)
    updown("UpDown2", 132, 220, "Edit2", -10, 20, 5, 9)
    checkbox("CheckBox4", 148, 197, 108, "HideCloseButton", True, "CheckBox4Click", 10)
    w("end")

    with open(os.path.join(ROOT, "demo", "Unit1.dfm"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
