object frmValueOptions: TfrmValueOptions
  Left = 192
  Top = 107
  BorderStyle = bsDialog
  Caption = 'Options'
  ClientHeight = 273
  ClientWidth = 492
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poDesktopCenter
  OnCreate = FormCreate
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object gbxItem: TGroupBox
    Left = 8
    Top = 8
    Width = 476
    Height = 93
    Caption = '[caption]'
    TabOrder = 0
    object lblMinimum: TLabel
      Left = 344
      Top = 20
      Width = 41
      Height = 13
      Caption = 'M&inimum'
      FocusControl = edtMin
    end
    object lblMaximum: TLabel
      Left = 344
      Top = 42
      Width = 44
      Height = 13
      Caption = 'M&aximum'
      FocusControl = edtMax
    end
    object lblStep: TLabel
      Left = 344
      Top = 64
      Width = 22
      Height = 13
      Caption = '&Step'
      FocusControl = edtStep
    end
    object cbxBar: TCheckBox
      Left = 8
      Top = 24
      Width = 80
      Height = 17
      Caption = '&Bar'
      TabOrder = 0
      OnClick = cbxBarClick
    end
    object cbxBarAvg: TCheckBox
      Left = 91
      Top = 24
      Width = 80
      Height = 17
      Caption = 'A&verage'
      TabOrder = 1
      OnClick = cbxBarAvgClick
    end
    object cbxBarGrid: TCheckBox
      Left = 173
      Top = 24
      Width = 80
      Height = 17
      Caption = '&Grid'
      TabOrder = 2
      OnClick = cbxBarGridClick
    end
    object cbxHistory: TCheckBox
      Left = 8
      Top = 44
      Width = 80
      Height = 17
      Caption = '&History'
      TabOrder = 3
      OnClick = cbxHistoryClick
    end
    object cbxHistoryAvg: TCheckBox
      Left = 91
      Top = 44
      Width = 80
      Height = 17
      Caption = 'Av&erage'
      TabOrder = 4
      OnClick = cbxHistoryAvgClick
    end
    object cbxHistoryGrid: TCheckBox
      Left = 173
      Top = 44
      Width = 80
      Height = 17
      Caption = 'Gri&d'
      TabOrder = 5
      OnClick = cbxHistoryGridClick
    end
    object cbxHistoryLeft: TCheckBox
      Left = 256
      Top = 44
      Width = 80
      Height = 17
      Caption = '&Left'
      TabOrder = 6
      OnClick = cbxHistoryLeftClick
    end
    object cbxMinMax: TCheckBox
      Left = 8
      Top = 64
      Width = 80
      Height = 17
      Caption = '&Min / Max'
      TabOrder = 7
      OnClick = cbxMinMaxClick
    end
    object edtMin: TEdit
      Left = 408
      Top = 16
      Width = 60
      Height = 21
      TabOrder = 8
      Text = '0'
      OnExit = edtMinExit
    end
    object edtMax: TEdit
      Left = 408
      Top = 38
      Width = 60
      Height = 21
      TabOrder = 9
      Text = '0'
      OnExit = edtMaxExit
    end
    object edtStep: TEdit
      Left = 408
      Top = 60
      Width = 60
      Height = 21
      TabOrder = 10
      Text = '0'
      OnExit = edtStepExit
    end
  end
  object gbxBar: TGroupBox
    Left = 8
    Top = 112
    Width = 233
    Height = 50
    Caption = 'Ba&r colors'
    TabOrder = 1
    object btnBarLeft: TButton
      Left = 8
      Top = 16
      Width = 50
      Height = 25
      Caption = 'Left'
      TabOrder = 0
      OnClick = btnBarLeftClick
    end
    object btnBarRight: TButton
      Left = 64
      Top = 16
      Width = 50
      Height = 25
      Caption = 'Right'
      TabOrder = 1
      OnClick = btnBarRightClick
    end
    object btnBarAvg: TButton
      Left = 120
      Top = 16
      Width = 50
      Height = 25
      Caption = 'Average'
      TabOrder = 2
      OnClick = btnBarAvgClick
    end
    object btnBarGrid: TButton
      Left = 176
      Top = 16
      Width = 50
      Height = 25
      Caption = 'Grid'
      TabOrder = 3
      OnClick = btnBarGridClick
    end
  end
  object gbxHistory: TGroupBox
    Left = 8
    Top = 172
    Width = 233
    Height = 50
    Caption = 'Histor&y colors'
    TabOrder = 2
    object btnHistoryGraph: TButton
      Left = 8
      Top = 16
      Width = 50
      Height = 25
      Caption = 'Graph'
      TabOrder = 0
      OnClick = btnHistoryGraphClick
    end
    object btnHistoryAverage: TButton
      Left = 64
      Top = 16
      Width = 50
      Height = 25
      Caption = 'Average'
      TabOrder = 1
      OnClick = btnHistoryAverageClick
    end
    object btnHistoryGrid: TButton
      Left = 120
      Top = 16
      Width = 50
      Height = 25
      Caption = 'Grid'
      TabOrder = 2
      OnClick = btnHistoryGridClick
    end
  end
  object gbxPreview: TGroupBox
    Left = 248
    Top = 112
    Width = 236
    Height = 110
    Caption = 'Preview'
    TabOrder = 3
    object pnlPreview: TPanel
      Left = 2
      Top = 15
      Width = 232
      Height = 93
      Align = alClient
      BevelOuter = bvNone
      BorderWidth = 4
      ParentColor = True
      TabOrder = 0
    end
  end
  object Panel1: TPanel
    Left = 0
    Top = 235
    Width = 492
    Height = 38
    Align = alBottom
    BevelOuter = bvNone
    ParentColor = True
    TabOrder = 4
    object Bevel1: TBevel
      Left = 0
      Top = 0
      Width = 492
      Height = 4
      Align = alTop
      Shape = bsTopLine
    end
    object Panel2: TPanel
      Left = 332
      Top = 4
      Width = 160
      Height = 34
      Align = alRight
      BevelOuter = bvNone
      ParentColor = True
      TabOrder = 0
      object btbCancel: TBitBtn
        Left = 1
        Top = 4
        Width = 75
        Height = 25
        Hint = 'Cancel changes'
        Caption = '&Cancel'
        TabOrder = 0
        Kind = bkCancel
      end
      object btbOk: TBitBtn
        Left = 82
        Top = 4
        Width = 75
        Height = 25
        Hint = 'Accept changes'
        Caption = '&OK'
        TabOrder = 1
        Kind = bkOK
      end
    end
  end
  object cldColor: TColorDialog
    Ctl3D = True
    Options = [cdSolidColor, cdPreventFullOpen]
  end
end
