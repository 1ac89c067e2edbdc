object Form1: TForm1
  object X: TButton
  end
end
