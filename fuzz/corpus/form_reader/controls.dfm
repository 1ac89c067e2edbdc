object Form1: TForm1
  object Panel1: TPanel
    Anchors = [akLeft, akTop, akRight]
    BevelOuter = bvNone
    object CheckBox1: TCheckBox
      Checked = True
      OnClick = CheckBox1Click
    end
  end
  object Edit1: TEdit
    Text = '120'
  end
  object UpDown1: TUpDown
    Associate = Edit1
    Min = 1
    Max = 300
    Position = 120
  end
  object ComboBox1: TComboBox
    Style = csDropDownList
    ItemIndex = 1
    Items.Strings = (
      'psStretch'
      'psScroll')
  end
  object Label1: TLabel
    Caption = #$263A#55357#56832
  end
end
