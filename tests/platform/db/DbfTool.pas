{ A small command-line reader and writer of dBase tables, used by the tests as an independent
  check of the files the engine writes and as a source of tables the engine must read.
    dbftool dump FILE                prints the fields and the live rows
    dbftool write LEVEL FILE         creates FILE at table level LEVEL (4 or 7) with fixed rows
    dbftool writetypes LEVEL FILE    the same with memo and binary fields, and at level 7 an
                                     autoincrement and a date-time field }
program dbftool;

{$mode objfpc}{$H+}

uses
  SysUtils, Classes, db, dbf, dbf_fields;

procedure Dump(const FileName: string);
var
  T: TDbf;
  I: Integer;
  F: TField;
  Line: string;
begin
  T := TDbf.Create(nil);
  try
    T.FilePathFull := ExtractFilePath(ExpandFileName(FileName));
    T.TableName := ExtractFileName(FileName);
    T.ReadOnly := True;
    T.Open;
    WriteLn('LEVEL ', T.TableLevel);
    for I := 0 to T.DbfFieldDefs.Count - 1 do
      with T.DbfFieldDefs.Items[I] do
        WriteLn('FIELD ', FieldName, '|', NativeFieldType, '|', Size, '|', Precision);
    T.First;
    while not T.EOF do
    begin
      Line := 'ROW';
      for I := 0 to T.FieldCount - 1 do
      begin
        F := T.Fields[I];
        if F.IsNull then
          Line := Line + '|<NULL>'
        else if F.DataType = ftDateTime then
          Line := Line + '|' + FormatDateTime('dd.mm.yyyy hh:nn:ss.zzz', F.AsDateTime)
        else if F.DataType in [ftMemo, ftBlob, ftGraphic] then
          Line := Line + '|' + F.AsString
        else if F.DataType = ftDate then
          Line := Line + '|' + FormatDateTime('dd.mm.yyyy', F.AsDateTime)
        else if F.DataType = ftBoolean then
          Line := Line + '|' + BoolToStr(F.AsBoolean, 'T', 'F')
        else if F.DataType in [ftFloat, ftInteger, ftSmallint, ftLargeint, ftBCD, ftWord, ftAutoInc] then
          Line := Line + '|' + FloatToStr(F.AsFloat)
        else
          Line := Line + '|' + TrimRight(F.AsString);
      end;
      WriteLn(Line);
      T.Next;
    end;
    T.Close;
  finally
    T.Free;
  end;
end;

procedure AddRow(T: TDbf; const Nume: string; Suma, Valoare: Double; Data: TDateTime; Activ: Boolean);
begin
  T.Append;
  T.FieldByName('NUME').AsString := Nume;
  T.FieldByName('SUMA').AsFloat := Suma;
  T.FieldByName('VALOARE').AsFloat := Valoare;
  T.FieldByName('DATA').AsDateTime := Data;
  T.FieldByName('ACTIV').AsBoolean := Activ;
  T.FieldByName('INTREG').AsInteger := Round(Suma) mod 100000;
  T.Post;
end;

procedure Write(Level: Integer; const FileName: string);
var
  T: TDbf;
begin
  T := TDbf.Create(nil);
  try
    T.FilePathFull := ExtractFilePath(ExpandFileName(FileName));
    T.TableName := ExtractFileName(FileName);
    T.TableLevel := Level;
    T.FieldDefs.Add('NUME', ftString, 40, False);
    T.FieldDefs.Add('SUMA', ftFloat, 10, False);
    T.FieldDefs.Items[1].Precision := 0;
    T.FieldDefs.Add('VALOARE', ftFloat, 12, False);
    T.FieldDefs.Items[2].Precision := 2;
    T.FieldDefs.Add('DATA', ftDate, 0, False);
    T.FieldDefs.Add('ACTIV', ftBoolean, 0, False);
    T.FieldDefs.Add('INTREG', ftInteger, 0, False);
    T.CreateTable;
    T.Open;
    AddRow(T, 'Primul r'#$E2'nd '#$AA'i '#$DE'ar'#$E3, 123, -45.5, EncodeDate(2024, 3, 1), True);
    T.Append;
    T.Post;
    AddRow(T, 'sters', 1, 1, EncodeDate(2000, 1, 1), False);
    T.Delete;
    AddRow(T, 'ultimul', -999999999, 1234567.89, EncodeDate(1999, 12, 31), False);
    T.Close;
  finally
    T.Free;
  end;
end;

procedure WriteTypes(Level: Integer; const FileName: string);
var
  T: TDbf;
begin
  T := TDbf.Create(nil);
  try
    T.FilePathFull := ExtractFilePath(ExpandFileName(FileName));
    T.TableName := ExtractFileName(FileName);
    T.TableLevel := Level;
    T.FieldDefs.Add('NUME', ftString, 20, False);
    if Level = 7 then
      T.FieldDefs.Add('ID', ftAutoInc, 0, False);
    T.FieldDefs.Add('NOTA', ftMemo, 0, False);
    T.FieldDefs.Add('DATE', ftBlob, 0, False);
    if Level = 7 then
      T.FieldDefs.Add('MOMENT', ftDateTime, 0, False);
    T.CreateTable;
    T.Open;
    T.Append;
    T.FieldByName('NUME').AsString := 'Primul r'#$E2'nd';
    T.FieldByName('NOTA').AsString := 'Text '#$BA'i '#$FE'ar'#$E3' '#$AA#$DE#$C3#$CE#$C2;
    T.FieldByName('DATE').AsString := 'AB'#1'CD';
    if Level = 7 then
      T.FieldByName('MOMENT').AsDateTime := EncodeDate(2024, 3, 1) + EncodeTime(13, 45, 30, 250);
    T.Post;
    T.Append;
    T.FieldByName('NUME').AsString := 'gol';
    T.Post;
    T.Append;
    T.FieldByName('NUME').AsString := 'sters';
    T.FieldByName('NOTA').AsString := 'nu se vede';
    T.Post;
    T.Delete;
    T.Append;
    T.FieldByName('NUME').AsString := 'lung';
    T.FieldByName('NOTA').AsString := StringOfChar('x', 1500) + 'sfarsit';
    if Level = 7 then
      T.FieldByName('MOMENT').AsDateTime := EncodeDate(1899, 12, 30) + EncodeTime(23, 59, 59, 0);
    T.Post;
    T.Close;
  finally
    T.Free;
  end;
end;

begin
  DefaultFormatSettings.DecimalSeparator := '.';
  try
    if (ParamCount = 2) and (ParamStr(1) = 'dump') then
      Dump(ParamStr(2))
    else if (ParamCount = 3) and (ParamStr(1) = 'write') then
      Write(StrToInt(ParamStr(2)), ParamStr(3))
    else if (ParamCount = 3) and (ParamStr(1) = 'writetypes') then
      WriteTypes(StrToInt(ParamStr(2)), ParamStr(3))
    else
    begin
      WriteLn(StdErr, 'usage: dbftool dump FILE | dbftool write[types] LEVEL FILE');
      Halt(2);
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, 'error: ', E.Message);
      Halt(1);
    end;
  end;
end.
