{ SPDX-License-Identifier: LGPL-2.1-or-later WITH Independent-modules-exception }
{ Code page 852, the code page of a program's strings: what the graph unit's own code needs of it
  for keys typed into the graphics window and for the window's title. }
unit vornikcp852;

{$mode objfpc}

interface

{ The byte that stands for a character in code page 852, or #0 when it has none. }
function UnicodeTo852(CodePoint: LongInt): Char;

{ Text as it stands when it is valid UTF-8, else read as code page 852 and written in UTF-8. }
function TextAsUtf8(const Text: AnsiString): AnsiString;

implementation

const
  { The character of each byte from $80 on. }
  Upper852: array[$80..$FF] of Word = (
    $00C7, $00FC, $00E9, $00E2, $00E4, $016F, $0107, $00E7, { $80 }
    $0142, $00EB, $0150, $0151, $00EE, $0179, $00C4, $0106, { $88 }
    $00C9, $0139, $013A, $00F4, $00F6, $013D, $013E, $015A, { $90 }
    $015B, $00D6, $00DC, $0164, $0165, $0141, $00D7, $010D, { $98 }
    $00E1, $00ED, $00F3, $00FA, $0104, $0105, $017D, $017E, { $A0 }
    $0118, $0119, $00AC, $017A, $010C, $015F, $00AB, $00BB, { $A8 }
    $2591, $2592, $2593, $2502, $2524, $00C1, $00C2, $011A, { $B0 }
    $015E, $2563, $2551, $2557, $255D, $017B, $017C, $2510, { $B8 }
    $2514, $2534, $252C, $251C, $2500, $253C, $0102, $0103, { $C0 }
    $255A, $2554, $2569, $2566, $2560, $2550, $256C, $00A4, { $C8 }
    $0111, $0110, $010E, $00CB, $010F, $0147, $00CD, $00CE, { $D0 }
    $011B, $2518, $250C, $2588, $2584, $0162, $016E, $2580, { $D8 }
    $00D3, $00DF, $00D4, $0143, $0144, $0148, $0160, $0161, { $E0 }
    $0154, $00DA, $0155, $0170, $00FD, $00DD, $0163, $00B4, { $E8 }
    $00AD, $02DD, $02DB, $02C7, $02D8, $00A7, $00F7, $00B8, { $F0 }
    $00B0, $00A8, $02D9, $0171, $0158, $0159, $25A0, $00A0  { $F8 }
  );

function UnicodeTo852(CodePoint: LongInt): Char;
var
  B: Integer;
begin
  if (CodePoint >= 0) and (CodePoint < $80) then
    Exit(Chr(CodePoint));
  for B := Low(Upper852) to High(Upper852) do
    if Upper852[B] = CodePoint then
      Exit(Chr(B));
  Result := #0;
end;

function IsUtf8(const Text: AnsiString): Boolean;
var
  I, Follow: Integer;
  B: Byte;
begin
  I := 1;
  while I <= Length(Text) do
  begin
    B := Ord(Text[I]);
    if B < $80 then
      Follow := 0
    else if (B >= $C2) and (B <= $DF) then
      Follow := 1
    else if (B >= $E0) and (B <= $EF) then
      Follow := 2
    else if (B >= $F0) and (B <= $F4) then
      Follow := 3
    else
      Exit(False);
    if I + Follow > Length(Text) then
      Exit(False);
    while Follow > 0 do
    begin
      Inc(I);
      if (Ord(Text[I]) and $C0) <> $80 then
        Exit(False);
      Dec(Follow);
    end;
    Inc(I);
  end;
  Result := True;
end;

function Utf8Of(CodePoint: LongInt): AnsiString;
begin
  if CodePoint < $80 then
    Result := Chr(CodePoint)
  else if CodePoint < $800 then
    Result := Chr($C0 or (CodePoint shr 6)) + Chr($80 or (CodePoint and $3F))
  else
    Result := Chr($E0 or (CodePoint shr 12)) + Chr($80 or ((CodePoint shr 6) and $3F)) +
              Chr($80 or (CodePoint and $3F));
end;

function TextAsUtf8(const Text: AnsiString): AnsiString;
var
  I: Integer;
begin
  if IsUtf8(Text) then
    Exit(Text);
  Result := '';
  for I := 1 to Length(Text) do
    if Ord(Text[I]) < $80 then
      Result := Result + Text[I]
    else
      Result := Result + Utf8Of(Upper852[Ord(Text[I])]);
end;

end.
