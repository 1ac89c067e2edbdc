object Form1: TForm1
  object P: TPanel
    PopupMenu = P
  end
end
