object Probe: TFuzzRoot
  Caption = 'it''s'#13#10'a' +
    'b'
  Tag = $00FF
  Font.Style = [fsBold, fsItalic]
  object P: TPanel
    Align = alClient
    PopupMenu = M
  end
  object M: TPopupMenu
    object I: TMenuItem
      Caption = 'x'
    end
  end
end
