object Form1: TForm1
  Caption = 'abc
end
