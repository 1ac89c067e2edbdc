object Form1: TForm1
  object P: TPanel
    object N1: TMenuItem
    end
  end
end
