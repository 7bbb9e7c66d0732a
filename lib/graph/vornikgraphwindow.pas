{ SPDX-License-Identifier: LGPL-2.1-or-later WITH Independent-modules-exception }
{ The graphics window on the X display: its size on the screen, its title and its place. The
  window itself is made by the ptc library, which neither centres it nor writes a title in UTF-8;
  this unit finds it on a connection of its own and sets both. }
unit vornikgraphwindow;

{$mode objfpc}{$H+}

interface

{ The whole factor (1, 2, ...) by which a Width x Height picture is shown, the largest that still
  leaves a tenth of the monitor for the window's frame and the desktop's panels; 1 without a
  display. }
function WindowScale(Width, Height: LongInt): LongInt;

{ Whether an X display can be reached, where the window would open. }
function DesktopAvailable: Boolean;

{ Tells the program's user, on standard error, that a graphics program needs the desktop. }
procedure SayNoDesktop;

{ Said when the program draws outside graphics mode: nothing more once SayNoDesktop said why. }
procedure SayNotInGraphicsMode;

{ The program's name for its window: VORNIK_PROGRAM_TITLE, which the run command sets to the
  document's name, or else the executable's file name. }
function ProgramTitle: AnsiString;

{ Finds the top-level window named Name, names it Title (shown in UTF-8; code page 852 text is
  converted) and centres it, frame included, on the monitor. Nothing happens when no such window
  appears within half a second. }
procedure PresentWindow(const Name, Title: AnsiString);

implementation

uses
  ctypes, x, xlib, xatom, sysutils, dynlibs, vornikcp852;

type
  { RandR 1.5's description of a monitor, which Free Pascal's xrandr unit predates. }
  {$packrecords c}
  TMonitorInfo = record
    Name: TAtom;
    Primary, Automatic: TBool;
    OutputCount: cint;
    X, Y, Width, Height, WidthMM, HeightMM: cint;
    Outputs: Pointer;
  end;
  PMonitorInfo = ^TMonitorInfo;
  {$packrecords default}
  TGetMonitors = function(Display: PDisplay; Window: TWindow; Active: TBool; Count: Pcint): PMonitorInfo; cdecl;
  TFreeMonitors = procedure(Monitors: PMonitorInfo); cdecl;

{ The primary monitor's place on the screen (else the first monitor's), or the whole screen when
  the X server names no monitors: a window centred on two monitors side by side would straddle
  them. The RandR library is looked up when the program runs, so that an older one does not keep
  graphics programs from linking. }
procedure MonitorArea(Display: PDisplay; out Left, Top, Width, Height: LongInt);
var
  Library_: TLibHandle;
  GetMonitors: TGetMonitors;
  FreeMonitors: TFreeMonitors;
  Monitors: PMonitorInfo;
  Count, I, Chosen: cint;
begin
  Left := 0;
  Top := 0;
  Width := DisplayWidth(Display, DefaultScreen(Display));
  Height := DisplayHeight(Display, DefaultScreen(Display));
  Library_ := LoadLibrary('libXrandr.so.2');
  if Library_ = NilHandle then
    Exit;
  GetMonitors := TGetMonitors(GetProcedureAddress(Library_, 'XRRGetMonitors'));
  FreeMonitors := TFreeMonitors(GetProcedureAddress(Library_, 'XRRFreeMonitors'));
  if Assigned(GetMonitors) and Assigned(FreeMonitors) then
  begin
    Count := 0;
    Monitors := GetMonitors(Display, XDefaultRootWindow(Display), 1, @Count);
    if Monitors <> nil then
    begin
      Chosen := 0;
      for I := Count - 1 downto 0 do
        if Monitors[I].Primary <> 0 then
          Chosen := I;
      if (Count > 0) and (Monitors[Chosen].Width > 0) and (Monitors[Chosen].Height > 0) then
      begin
        Left := Monitors[Chosen].X;
        Top := Monitors[Chosen].Y;
        Width := Monitors[Chosen].Width;
        Height := Monitors[Chosen].Height;
      end;
      FreeMonitors(Monitors);
    end;
  end;
  UnloadLibrary(Library_);
end;

function WindowScale(Width, Height: LongInt): LongInt;
var
  Display: PDisplay;
  Left, Top, MonitorWidth, MonitorHeight, ByWidth, ByHeight: LongInt;
begin
  Result := 1;
  if (Width <= 0) or (Height <= 0) then
    Exit;
  Display := XOpenDisplay(nil);
  if Display = nil then
    Exit;
  MonitorArea(Display, Left, Top, MonitorWidth, MonitorHeight);
  XCloseDisplay(Display);
  ByWidth := (MonitorWidth * 9 div 10) div Width;
  ByHeight := (MonitorHeight * 9 div 10) div Height;
  if ByHeight < ByWidth then
    ByWidth := ByHeight;
  if ByWidth > 1 then
    Result := ByWidth;
end;

var
  NoDesktopSaid: Boolean = False;

function DesktopAvailable: Boolean;
var
  Display: PDisplay;
begin
  Display := XOpenDisplay(nil);
  Result := Display <> nil;
  if Result then
    XCloseDisplay(Display);
end;

{ The texts are code page 852, as the program's own output is. }
procedure SayNoDesktop;
begin
  if NoDesktopSaid then
    Exit;
  NoDesktopSaid := True;
  Writeln(StdErr, 'Program graficzny potrzebuje pulpitu: InitGraph nie ma gdzie otworzy'#$86' okna ',
          '(nie ma ekranu X, zmienna DISPLAY). Uruchom program na pulpicie.');
end;

procedure SayNotInGraphicsMode;
begin
  if not NoDesktopSaid then
    Writeln(StdErr, 'B'#$88#$A5'd: program rysuje poza trybem graficznym (najpierw InitGraph, ',
            'potem sprawd'#$AB' GraphResult).');
end;

function ProgramTitle: AnsiString;
begin
  Result := GetEnvironmentVariable('VORNIK_PROGRAM_TITLE');
  if Result = '' then
    Result := ExtractFileName(ParamStr(0));
end;

{ The window named Name among Window and its descendants (a window manager puts each top-level
  window inside a frame of its own), or 0. }
function FindNamed(Display: PDisplay; Window: TWindow; const Name: AnsiString; Depth: Integer): TWindow;
var
  WindowName: PChar;
  Root, Parent: TWindow;
  Children: PWindow;
  Count: cuint;
  I: Integer;
begin
  Result := 0;
  WindowName := nil;
  if (XFetchName(Display, Window, @WindowName) <> 0) and (WindowName <> nil) then
  begin
    if StrComp(WindowName, PChar(Name)) = 0 then
      Result := Window;
    XFree(WindowName);
  end;
  if (Result <> 0) or (Depth = 0) then
    Exit;
  Children := nil;
  if XQueryTree(Display, Window, @Root, @Parent, @Children, @Count) = 0 then
    Exit;
  for I := 0 to Integer(Count) - 1 do
  begin
    Result := FindNamed(Display, Children[I], Name, Depth - 1);
    if Result <> 0 then
      Break;
  end;
  if Children <> nil then
    XFree(Children);
end;

procedure SetUtf8Property(Display: PDisplay; Window: TWindow; const Name, Value: AnsiString);
begin
  XChangeProperty(Display, Window, XInternAtom(Display, PChar(Name), False),
                  XInternAtom(Display, 'UTF8_STRING', False), 8, PropModeReplace,
                  Pcuchar(PChar(Value)), Length(Value));
end;

{ The frame's widths left, right, top and bottom, as the window manager gives them; 0 without one. }
procedure FrameExtents(Display: PDisplay; Window: TWindow; out Left, Right, Top, Bottom: LongInt);
var
  ActualType: TAtom;
  Format: cint;
  Count, After: culong;
  Data: Pcuchar;
begin
  Left := 0;
  Right := 0;
  Top := 0;
  Bottom := 0;
  Data := nil;
  if (XGetWindowProperty(Display, Window, XInternAtom(Display, '_NET_FRAME_EXTENTS', False), 0, 4,
                         False, XA_CARDINAL, @ActualType, @Format, @Count, @After, @Data) = Success)
     and (Data <> nil) then
  begin
    if (Format = 32) and (Count = 4) then
    begin
      Left := Pclong(Data)[0];
      Right := Pclong(Data)[1];
      Top := Pclong(Data)[2];
      Bottom := Pclong(Data)[3];
    end;
    XFree(Data);
  end;
end;

procedure PresentWindow(const Name, Title: AnsiString);
var
  Display: PDisplay;
  Window: TWindow;
  Attributes: TXWindowAttributes;
  Left, Right, Top, Bottom, X, Y, Tries: LongInt;
  MonitorLeft, MonitorTop, MonitorWidth, MonitorHeight: LongInt;
  Shown: AnsiString;
begin
  Display := XOpenDisplay(nil);
  if Display = nil then
    Exit;
  Window := 0;
  Tries := 0;
  repeat
    Window := FindNamed(Display, XDefaultRootWindow(Display), Name, 3);
    if Window = 0 then
      Sleep(10);
    Inc(Tries);
  until (Window <> 0) or (Tries = 50);
  if Window <> 0 then
  begin
    Shown := TextAsUtf8(Title);
    SetUtf8Property(Display, Window, '_NET_WM_NAME', Shown);
    SetUtf8Property(Display, Window, '_NET_WM_ICON_NAME', Shown);
    SetUtf8Property(Display, Window, 'WM_NAME', Shown);
    SetUtf8Property(Display, Window, 'WM_ICON_NAME', Shown);
    if XGetWindowAttributes(Display, Window, @Attributes) <> 0 then
    begin
      FrameExtents(Display, Window, Left, Right, Top, Bottom);
      MonitorArea(Display, MonitorLeft, MonitorTop, MonitorWidth, MonitorHeight);
      { Without a size hint for gravity, the window manager puts the frame's corner at the place
        asked for. }
      X := (MonitorWidth - (Attributes.width + Left + Right)) div 2;
      Y := (MonitorHeight - (Attributes.height + Top + Bottom)) div 2;
      if X < 0 then
        X := 0;
      if Y < 0 then
        Y := 0;
      X := X + MonitorLeft;
      Y := Y + MonitorTop;
      XMoveWindow(Display, Window, X, Y);
    end;
    XSync(Display, False);
  end;
  XCloseDisplay(Display);
end;

end.
