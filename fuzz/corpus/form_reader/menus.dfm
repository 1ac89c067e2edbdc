object Form1: TForm1
  object NimbTabs1: TNimbTabs
    PopupMenu = PopupMenu1
  end
  object PopupMenu1: TPopupMenu
    object NewTab1: TMenuItem
      Caption = 'New tab'
      OnClick = CheckBox1Click
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object CloseTab1: TMenuItem
      Caption = 'Close tab'
      Enabled = False
    end
  end
end
