object Form1: TForm1
  object S: TNimbTabs
    Prototype = Nobody
  end
end
