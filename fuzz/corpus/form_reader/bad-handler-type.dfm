object Form1: TForm1
  OnClick = NimbTabs1CanAddTab
end
