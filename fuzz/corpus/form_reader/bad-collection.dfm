object Form1: TForm1
  object S: TNimbTabs
    Tabs = <
      item
        Caption = 1
      end>
  end
end
