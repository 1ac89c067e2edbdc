object Form1: TForm
  Caption = 'it''s' + #233 + 'a'#13#10'b'
  Font.Style = [fsBold, fsItalic]
  object NimbTabs1: TNimbTabs
    Left = -5
    Width = $1EC
    Height = 28
    PaintStyle = psScroll
    MaxTabWidth = 0
    TabsOverlapping = -3
    SelectedTab = 9
    ShowCloseButtons = True
    Font.Charset = RUSSIAN_CHARSET
    TextShadowColor = clHighlight
    OnTabChange = NimbTabs1TabChange
    OnCanAddTab = NimbTabs1CanAddTab
    Tabs = <
      item
        Caption = 'One'
        Picture.Data = {
      055449636F6E0000010001000202000001002000400000001600000028000000
      0200000004000000010020000000000018000000000000000000000000000000
      000000000000800010008000001080001010800900000000A5A5A5A5}
      end
      item
      end>
    BottomBitmap.Data = {
      4A000000424D4A00000000000000360000002800000001000000050000000100
      20000000000014000000120B0000120B00000000000000000000E5C98FFFF2D6
      9EFFF5DEAEFFF8E9CDFFABA297D9}
  end
  object NimbTabs2: TNimbTabs
    Prototype = NimbTabs1
    Tabs = <>
  end
end
