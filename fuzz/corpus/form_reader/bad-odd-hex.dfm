object Form1: TForm1
  object S: TNimbTabs
    TabsBitmap.Data = {ABC}
  end
end
