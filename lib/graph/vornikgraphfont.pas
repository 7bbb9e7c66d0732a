{ SPDX-License-Identifier: LGPL-2.1-or-later WITH Independent-modules-exception }
{ The graph unit's default 8 x 8 font made to draw code page 852, the code page of a program's
  strings. The font given is the PC's own (code page 437), which already holds every character
  that the two code pages share, box drawing included, at the same byte; the letters that only 852
  has (the Polish ones among them) are composed from the font's own Latin letters and a diacritic. }
unit vornikgraphfont;

{$mode objfpc}

interface

type
  TGlyph8x8 = array[0..7] of Byte; { a row a byte, the leftmost pixel in the highest bit }
  TFont8x8 = array[#0..#255] of TGlyph8x8;

{ Replaces the glyphs of the bytes whose code page 852 character the font lacks. }
procedure UseCodePage852(var Font: TFont8x8);

implementation

type
  TMark = (mkAcute, mkDoubleAcute, mkCaron, mkRing, mkDot, mkDiaeresis, mkCircumflex, mkBreve,
           mkOgonek, mkCedilla, mkStroke, mkCopy);
  TRecipe = record
    Code: Char;
    Base: Char; { the glyph the character is made from }
    Mark: TMark;
  end;

const
  { The letters of code page 852 that code page 437 lacks, and ó, whose 437 glyph is narrower
    than the font's other Polish letters would be. mkCopy takes the base glyph as it is. }
  Recipes: array[0..74] of TRecipe = (
    (Code: #$85; Base: 'u'; Mark: mkRing), { ů }
    (Code: #$86; Base: 'c'; Mark: mkAcute), { ć }
    (Code: #$88; Base: 'l'; Mark: mkStroke), { ł }
    (Code: #$8A; Base: 'O'; Mark: mkDoubleAcute), { Ő }
    (Code: #$8B; Base: 'o'; Mark: mkDoubleAcute), { ő }
    (Code: #$8D; Base: 'Z'; Mark: mkAcute), { Ź }
    (Code: #$8F; Base: 'C'; Mark: mkAcute), { Ć }
    (Code: #$91; Base: 'L'; Mark: mkAcute), { Ĺ }
    (Code: #$92; Base: 'l'; Mark: mkAcute), { ĺ }
    (Code: #$95; Base: 'L'; Mark: mkCaron), { Ľ }
    (Code: #$96; Base: 'l'; Mark: mkCaron), { ľ }
    (Code: #$97; Base: 'S'; Mark: mkAcute), { Ś }
    (Code: #$98; Base: 's'; Mark: mkAcute), { ś }
    (Code: #$9B; Base: 'T'; Mark: mkCaron), { Ť }
    (Code: #$9C; Base: 't'; Mark: mkCaron), { ť }
    (Code: #$9D; Base: 'L'; Mark: mkStroke), { Ł }
    (Code: #$9E; Base: 'x'; Mark: mkCopy), { × }
    (Code: #$9F; Base: 'c'; Mark: mkCaron), { č }
    (Code: #$A2; Base: 'o'; Mark: mkAcute), { ó }
    (Code: #$A4; Base: 'A'; Mark: mkOgonek), { Ą }
    (Code: #$A5; Base: 'a'; Mark: mkOgonek), { ą }
    (Code: #$A6; Base: 'Z'; Mark: mkCaron), { Ž }
    (Code: #$A7; Base: 'z'; Mark: mkCaron), { ž }
    (Code: #$A8; Base: 'E'; Mark: mkOgonek), { Ę }
    (Code: #$A9; Base: 'e'; Mark: mkOgonek), { ę }
    (Code: #$AB; Base: 'z'; Mark: mkAcute), { ź }
    (Code: #$AC; Base: 'C'; Mark: mkCaron), { Č }
    (Code: #$AD; Base: 's'; Mark: mkCedilla), { ş }
    (Code: #$B5; Base: 'A'; Mark: mkAcute), { Á }
    (Code: #$B6; Base: 'A'; Mark: mkCircumflex), { Â }
    (Code: #$B7; Base: 'E'; Mark: mkCaron), { Ě }
    (Code: #$B8; Base: 'S'; Mark: mkCedilla), { Ş }
    (Code: #$BD; Base: 'Z'; Mark: mkDot), { Ż }
    (Code: #$BE; Base: 'z'; Mark: mkDot), { ż }
    (Code: #$C6; Base: 'A'; Mark: mkBreve), { Ă }
    (Code: #$C7; Base: 'a'; Mark: mkBreve), { ă }
    (Code: #$CF; Base: #$0F; Mark: mkCopy), { ¤ }
    (Code: #$D0; Base: 'd'; Mark: mkStroke), { đ }
    (Code: #$D1; Base: 'D'; Mark: mkStroke), { Đ }
    (Code: #$D2; Base: 'D'; Mark: mkCaron), { Ď }
    (Code: #$D3; Base: 'E'; Mark: mkDiaeresis), { Ë }
    (Code: #$D4; Base: 'd'; Mark: mkCaron), { ď }
    (Code: #$D5; Base: 'N'; Mark: mkCaron), { Ň }
    (Code: #$D6; Base: 'I'; Mark: mkAcute), { Í }
    (Code: #$D7; Base: 'I'; Mark: mkCircumflex), { Î }
    (Code: #$D8; Base: 'e'; Mark: mkCaron), { ě }
    (Code: #$DD; Base: 'T'; Mark: mkCedilla), { Ţ }
    (Code: #$DE; Base: 'U'; Mark: mkRing), { Ů }
    (Code: #$E0; Base: 'O'; Mark: mkAcute), { Ó }
    (Code: #$E2; Base: 'O'; Mark: mkCircumflex), { Ô }
    (Code: #$E3; Base: 'N'; Mark: mkAcute), { Ń }
    (Code: #$E4; Base: 'n'; Mark: mkAcute), { ń }
    (Code: #$E5; Base: 'n'; Mark: mkCaron), { ň }
    (Code: #$E6; Base: 'S'; Mark: mkCaron), { Š }
    (Code: #$E7; Base: 's'; Mark: mkCaron), { š }
    (Code: #$E8; Base: 'R'; Mark: mkAcute), { Ŕ }
    (Code: #$E9; Base: 'U'; Mark: mkAcute), { Ú }
    (Code: #$EA; Base: 'r'; Mark: mkAcute), { ŕ }
    (Code: #$EB; Base: 'U'; Mark: mkDoubleAcute), { Ű }
    (Code: #$EC; Base: 'y'; Mark: mkAcute), { ý }
    (Code: #$ED; Base: 'Y'; Mark: mkAcute), { Ý }
    (Code: #$EE; Base: 't'; Mark: mkCedilla), { ţ }
    (Code: #$EF; Base: ' '; Mark: mkAcute), { ´ }
    (Code: #$F0; Base: '-'; Mark: mkCopy), { soft hyphen }
    (Code: #$F1; Base: ' '; Mark: mkDoubleAcute), { ˝ }
    (Code: #$F2; Base: ' '; Mark: mkOgonek), { ˛ }
    (Code: #$F3; Base: ' '; Mark: mkCaron), { ˇ }
    (Code: #$F4; Base: ' '; Mark: mkBreve), { ˘ }
    (Code: #$F5; Base: #$15; Mark: mkCopy), { § }
    (Code: #$F7; Base: ' '; Mark: mkCedilla), { ¸ }
    (Code: #$F9; Base: ' '; Mark: mkDiaeresis), { ¨ }
    (Code: #$FA; Base: ' '; Mark: mkDot), { ˙ }
    (Code: #$FB; Base: 'u'; Mark: mkDoubleAcute), { ű }
    (Code: #$FC; Base: 'R'; Mark: mkCaron), { Ř }
    (Code: #$FD; Base: 'r'; Mark: mkCaron)  { ř }
  );

  { The marks above a letter: two rows over the letter's rows 2 to 6, drawn so that column 3 of
    the pattern stands over the letter's middle. }
  MarksAbove: array[mkAcute..mkBreve, 0..1] of string[8] = (
    ('   ##', '  ##'),        { acute }
    ('  ## ##', ' ## ##'),    { double acute }
    (' ##  ##', '   ##'),     { caron }
    ('  ###', '  # #'),       { ring }
    ('   ##', ''),            { dot }
    (' ##  ##', ''),          { diaeresis }
    ('  ###', ' ##  ##'),     { circumflex }
    (' #   #', '  ###')       { breve }
  );
procedure SetPixel(var Glyph: TGlyph8x8; Row, Column: Integer);
begin
  if (Row >= 0) and (Row <= 7) and (Column >= 0) and (Column <= 7) then
    Glyph[Row] := Glyph[Row] or ($80 shr Column);
end;

{ The leftmost and rightmost columns of the rows given that hold a pixel; 0 and 6 when none does. }
procedure Extent(const Glyph: TGlyph8x8; FirstRow, LastRow: Integer; out Left, Right: Integer);
var
  Row, Column: Integer;
begin
  Left := 8;
  Right := -1;
  for Row := FirstRow to LastRow do
    for Column := 0 to 7 do
      if Glyph[Row] and ($80 shr Column) <> 0 then
      begin
        if Column < Left then
          Left := Column;
        if Column > Right then
          Right := Column;
      end;
  if Right < 0 then
  begin
    Left := 0;
    Right := 6;
  end;
end;

{ A capital (or a tall letter) drawn in rows 0 to 6 squeezed into rows Rows to 6, as the font's É
  is, to make room for a mark. The rows that go are first those that repeat the row above them,
  then rows 5, 1, 4, 2, 3 in turn, never the neighbour of one already gone, so that no stroke of the
  letter breaks. }
function Squeezed(const Glyph: TGlyph8x8; Rows: Integer): TGlyph8x8;
const
  Preferred: array[0..4] of Integer = (5, 1, 4, 2, 3);
var
  Dropped: set of 0..7;
  Count, Row, Target, I: Integer;

  procedure Drop(Row: Integer);
  begin
    if (Count < Rows) and not (Row in Dropped) and not ((Row - 1) in Dropped) and
       not ((Row + 1) in Dropped) then
    begin
      Include(Dropped, Row);
      Inc(Count);
    end;
  end;

begin
  Dropped := [];
  Count := 0;
  for Row := 1 to 6 do
    if Glyph[Row] = Glyph[Row - 1] then
      Drop(Row);
  for I := Low(Preferred) to High(Preferred) do
    Drop(Preferred[I]);
  FillChar(Result, SizeOf(Result), 0);
  Target := Rows;
  for Row := 0 to 6 do
    if not (Row in Dropped) then
    begin
      Result[Target] := Glyph[Row];
      Inc(Target);
    end;
  Result[7] := Glyph[7];
end;

{ A mark above a capital (or a tall letter) takes the same two rows as above a small letter, the
  capital squeezed into the five rows below, as the font's own É, Ñ and Ü are: a mark of one row
  on a capital's top stroke reads as part of the letter (Ć as C, Ń as N). An acute or double acute
  over a capital leans one column further right, so that Ó is not ó. }
function WithMarkAbove(const Base: TGlyph8x8; Base852: Char; Mark: TMark): TGlyph8x8;
const
  MarkRows = 2;
var
  Left, Right, Shift, Row, Column: Integer;
  Capital: Boolean;
  Pattern: string[8];
begin
  Result := Base;
  { A caron on a letter with an ascender is written as an apostrophe beside it. }
  if (Mark = mkCaron) and (Base852 in ['d', 'l', 't', 'L']) then
  begin
    Extent(Base, 0, 1, Left, Right);
    SetPixel(Result, 0, Right + 2);
    SetPixel(Result, 1, Right + 2);
    Exit;
  end;
  Capital := (Base[0] <> 0) or (Base[1] <> 0);
  if Capital then
    Result := Squeezed(Base, MarkRows);
  Extent(Result, MarkRows, 6, Left, Right);
  Shift := (Left + Right) div 2 - 3;
  if Capital and (Mark in [mkAcute, mkDoubleAcute]) then
    Inc(Shift);
  for Row := 0 to MarkRows - 1 do
  begin
    Pattern := MarksAbove[Mark, Row];
    for Column := 1 to Length(Pattern) do
      if Pattern[Column] = '#' then
        SetPixel(Result, Row, Column - 1 + Shift);
  end;
end;

function WithStroke(const Base: TGlyph8x8; Letter: Char): TGlyph8x8;
var
  Row: Integer;
begin
  Result := Base;
  case Letter of
    'l':
      begin
        SetPixel(Result, 3, 5);
        SetPixel(Result, 4, 2);
      end;
    'L', 'D':
      begin
        { The stem stands at the left edge: the letter moves right to let the stroke cross it. }
        for Row := 0 to 7 do
          Result[Row] := Base[Row] shr 1;
        if Letter = 'L' then
        begin
          SetPixel(Result, 3, 3);
          SetPixel(Result, 4, 0);
        end
        else
        begin
          SetPixel(Result, 3, 0);
          SetPixel(Result, 3, 3);
        end;
      end;
    'd':
      begin
        SetPixel(Result, 1, 3);
        SetPixel(Result, 1, 4);
        SetPixel(Result, 1, 7);
      end;
  end;
end;

function Composed(const Font: TFont8x8; const Recipe: TRecipe): TGlyph8x8;
var
  Left, Right: Integer;
begin
  Result := Font[Recipe.Base];
  case Recipe.Mark of
    mkCopy: ;
    mkStroke:
      Result := WithStroke(Result, Recipe.Base);
    mkOgonek:
      begin
        Extent(Result, 6, 6, Left, Right);
        SetPixel(Result, 7, Right);
        SetPixel(Result, 7, Right + 1);
      end;
    mkCedilla:
      begin
        Extent(Result, 2, 6, Left, Right);
        SetPixel(Result, 7, (Left + Right) div 2);
        SetPixel(Result, 7, (Left + Right) div 2 + 1);
      end;
  else
    Result := WithMarkAbove(Result, Recipe.Base, Recipe.Mark);
  end;
end;

procedure UseCodePage852(var Font: TFont8x8);
var
  I: Integer;
begin
  { The bases are all below $80, never a glyph replaced here: a second call changes nothing. }
  for I := Low(Recipes) to High(Recipes) do
    Font[Recipes[I].Code] := Composed(Font, Recipes[I]);
end;

end.
