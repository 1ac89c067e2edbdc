object Form1: TForm1
  Caption = #55357'x'
end
