object Form1: TForm1
  Left = 196
  Top = 110
  Width = 350
  Height = 302
  Caption = 'Corvane demo'
  Color = clBtnFace
  Constraints.MinHeight = 300
  Constraints.MinWidth = 350
  ParentFont = True
  OldCreateOrder = False
  ShowHint = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 204
    Width = 342
    Height = 71
    Align = alBottom
    ParentColor = True
    TabOrder = 0
    object Label1: TLabel
      Left = 0
      Top = 48
      Width = 32
      Height = 13
      Alignment = taRightJustify
      Caption = 'Label1'
    end
    object Label2: TLabel
      Left = 304
      Top = 48
      Width = 32
      Height = 13
      Caption = 'Label2'
    end
    object btnData: TButton
      Left = 4
      Top = 8
      Width = 65
      Height = 25
      Caption = 'Create data'
      TabOrder = 0
      OnClick = btnDataClick
    end
    object btn1: TButton
      Left = 205
      Top = 8
      Width = 65
      Height = 25
      Hint = 'Creates or frees the top area (settings section Area1)'
      Caption = 'Create 1'
      TabOrder = 1
      OnClick = btn1Click
    end
    object btn2: TButton
      Left = 272
      Top = 8
      Width = 65
      Height = 25
      Caption = 'Create 2'
      TabOrder = 2
      OnClick = btn2Click
    end
    object btnClear: TButton
      Left = 71
      Top = 8
      Width = 65
      Height = 25
      Caption = 'Clear data'
      Enabled = False
      TabOrder = 3
      OnClick = btnClearClick
    end
    object btnRandom: TButton
      Left = 138
      Top = 8
      Width = 65
      Height = 25
      Caption = 'Random'
      Enabled = False
      TabOrder = 4
      OnClick = btnRandomClick
    end
    object ScrollBar1: TScrollBar
      Left = 40
      Top = 46
      Width = 121
      Height = 16
      LargeChange = 20
      Max = 200
      PageSize = 0
      Position = 100
      TabOrder = 5
      OnChange = ScrollBar1Change
    end
    object ScrollBar2: TScrollBar
      Left = 176
      Top = 46
      Width = 121
      Height = 16
      LargeChange = 10
      Max = 100
      Min = 20
      PageSize = 0
      Position = 60
      TabOrder = 6
      OnChange = ScrollBar2Change
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 0
    Width = 342
    Height = 204
    Align = alClient
    BevelInner = bvLowered
    BevelWidth = 2
    ParentColor = True
    TabOrder = 1
    OnResize = Panel2Resize
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 100
    OnTimer = Timer1Timer
  end
  object Timer2: TTimer
    Enabled = False
    Interval = 125
    OnTimer = Timer2Timer
  end
end
