object Form1: TForm1
  object A: TLabel
  end
  object A: TPanel
  end
end
