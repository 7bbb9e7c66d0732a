{ SPDX-License-Identifier: LGPL-2.1-or-later WITH Independent-modules-exception }
{ Keys typed into the graphics window, given to the program as its standard input while the
  window is open, beside what is typed into its terminal: a program waiting in ReadLn or crt's
  ReadKey must not wait in a terminal hidden behind the window.

  Standard input is replaced by a pipe that a thread of this unit fills from both: the terminal's
  bytes as they come, and each key of the window as the terminal would send it (escape sequences
  for the arrows and function keys, code page 852 for letters), so that crt decodes both alike.
  When the terminal reads whole lines (no crt), window keys are gathered into a line of their own,
  with Backspace; Ctrl+C ends the program as it does there. Only a program whose standard input is
  a terminal is relayed: redirected input is read as given.

  While the window is open the terminal behind it echoes nothing, as a textbook's ReadLn under BGI
  showed nothing on the text screen; its mode as it was comes back when the window closes, when
  the program ends, and when a signal ends it. }
unit vornikgraphinput;

{$mode objfpc}{$H+}

interface

uses
  ptcwrapper;

{ Starts relaying the keys of Window; nothing happens when the relay runs already. }
procedure StartKeyboardRelay(Window: TPTCWrapperThread);
{ Puts the terminal back as standard input, in its mode from before. What the program has not read
  yet goes back into the terminal's input where the system allows it. AtEnd: the program ends. }
procedure StopKeyboardRelay(AtEnd: Boolean = False);

implementation

uses
  baseunix, termio, ptc, vornikcp852;

const
  CloseOnExecFlag = 1;

var
  Source: TPTCWrapperThread;
  Running: Boolean = False;
  Stopping: Boolean;
  Relay: TThreadID;
  Terminal: cint;    { the terminal, as standard input was }
  PipeInput: cint;   { where the program's standard input is written }
  WatchingTerminal: Boolean;
  Line: AnsiString;  { window keys of a line not ended yet }
  TerminalMode: Termios;   { the terminal's mode before the window opened }
  QuietMode: Termios;      { the same without echo, while the window is open }
  ModeChanged: Boolean = False;

const
  EndingSignals: array[0..3] of cint = (SIGINT, SIGTERM, SIGHUP, SIGQUIT);

{ The flags alone: the record holds more control characters than the system fills in. }
function SameMode(const A, B: Termios): Boolean;
begin
  Result := (A.c_iflag = B.c_iflag) and (A.c_oflag = B.c_oflag) and (A.c_cflag = B.c_cflag) and
            (A.c_lflag = B.c_lflag);
end;

{ The terminal's mode as it was before the window opened, whatever was done to it meanwhile; at
  the program's end only when nobody has set another since (crt's finalization, which comes first
  when crt was loaded after the graph unit, puts back the mode crt found). }
procedure RestoreTerminalMode(AtEnd: Boolean);
var
  Current: Termios;
begin
  if not ModeChanged then
    Exit;
  ModeChanged := False;
  if not AtEnd or ((TCGetAttr(Terminal, Current) = 0) and SameMode(Current, QuietMode)) then
    TCSetAttr(Terminal, TCSANOW, TerminalMode);
end;

{ A signal that would end the program gives the terminal its mode back first, then ends it as it
  would have. }
procedure EndBySignal(Signal: cint); cdecl;
var
  Default: SigActionRec;
begin
  RestoreTerminalMode(False);
  FillChar(Default, SizeOf(Default), 0);
  Default.sa_handler := SigActionHandler(SIG_DFL);
  fpSigAction(Signal, @Default, nil);
  fpKill(fpGetPid, Signal);
end;

var
  CrtRead: CodePointer = nil; { crt's reading of Input, while the window's own stands in for it }

{ Input's lines while the window is open, as crt reads them from a file: crt would echo them into
  the terminal behind the window. Enter comes as a carriage return from a raw terminal. }
procedure ReadQuietly(var F: TextRec);
var
  Count: TSsize;
  I: Integer;
begin
  F.BufPos := 0;
  repeat
    Count := fpRead(F.Handle, F.BufPtr^, F.BufSize);
  until (Count >= 0) or (fpGetErrno <> ESysEINTR);
  if Count < 0 then
    Count := 0;
  for I := 0 to Count - 1 do
    if (F.BufPtr^[I] = #13) and ((I = Count - 1) or (F.BufPtr^[I + 1] <> #10)) then
      F.BufPtr^[I] := #10;
  F.BufEnd := Count;
end;

{ Input read by crt (which echoes what it reads, whatever the terminal's setting) is read without
  echo; the standard reading of a file has no flush function, crt's has. }
procedure QuietCrtInput;
begin
  if (TextRec(Input).Mode = fmInput) and (TextRec(Input).Handle = 0) and
     (TextRec(Input).InOutFunc <> CodePointer(@ReadQuietly)) and (TextRec(Input).FlushFunc <> nil) then
  begin
    CrtRead := TextRec(Input).InOutFunc;
    TextRec(Input).InOutFunc := @ReadQuietly;
  end;
end;

procedure RestoreCrtInput;
begin
  if CrtRead <> nil then
    TextRec(Input).InOutFunc := CrtRead;
  CrtRead := nil;
end;

procedure QuietTerminal;
var
  Handler, Previous: SigActionRec;
  I: Integer;
begin
  if TCGetAttr(Terminal, TerminalMode) <> 0 then
    Exit;
  QuietMode := TerminalMode;
  QuietMode.c_lflag := QuietMode.c_lflag and not (ECHO or ECHONL);
  if TCSetAttr(Terminal, TCSANOW, QuietMode) <> 0 then
    Exit;
  { What the system gives back may differ in bits it ignores: compare with that. }
  TCGetAttr(Terminal, QuietMode);
  ModeChanged := True;
  FillChar(Handler, SizeOf(Handler), 0);
  Handler.sa_handler := SigActionHandler(@EndBySignal);
  for I := Low(EndingSignals) to High(EndingSignals) do
    { A handler of the program's own stays. }
    if (fpSigAction(EndingSignals[I], nil, @Previous) = 0) and
       (Previous.sa_handler = SigActionHandler(SIG_DFL)) then
      fpSigAction(EndingSignals[I], @Handler, nil);
end;

procedure LeaveSignalsAlone;
var
  Current, Default: SigActionRec;
  I: Integer;
begin
  FillChar(Default, SizeOf(Default), 0);
  Default.sa_handler := SigActionHandler(SIG_DFL);
  for I := Low(EndingSignals) to High(EndingSignals) do
    if (fpSigAction(EndingSignals[I], nil, @Current) = 0) and
       (Current.sa_handler = SigActionHandler(@EndBySignal)) then
      fpSigAction(EndingSignals[I], @Default, nil);
end;

procedure Send(const Bytes: AnsiString);
begin
  { The pipe does not block: a program that reads nothing loses keys, it never stops the relay. }
  if Bytes <> '' then
    fpWrite(PipeInput, Bytes[1], Length(Bytes));
end;

procedure EchoToTerminal(const Bytes: AnsiString);
begin
  fpWrite(Terminal, Bytes[1], Length(Bytes));
end;

{ What the terminal would send for a key, or nothing for a key it has no code for. }
function TerminalBytes(const Key: IPTCKeyEvent): AnsiString;
const
  FunctionKeys: array[0..11] of string[5] = (
    'OP', 'OQ', 'OR', 'OS', '[15~', '[17~', '[18~', '[19~', '[20~', '[21~', '[23~', '[24~');
var
  Letter: Char;
begin
  Result := '';
  case Key.Code of
    PTCKEY_ENTER: Result := #13;
    PTCKEY_BACKSPACE: Result := #127;
    PTCKEY_TAB: Result := #9;
    PTCKEY_ESCAPE: Result := #27;
    PTCKEY_UP: Result := #27'[A';
    PTCKEY_DOWN: Result := #27'[B';
    PTCKEY_RIGHT: Result := #27'[C';
    PTCKEY_LEFT: Result := #27'[D';
    PTCKEY_HOME: Result := #27'[1~';
    PTCKEY_INSERT: Result := #27'[2~';
    PTCKEY_DELETE: Result := #27'[3~';
    PTCKEY_END: Result := #27'[4~';
    PTCKEY_PAGEUP: Result := #27'[5~';
    PTCKEY_PAGEDOWN: Result := #27'[6~';
    PTCKEY_F1..PTCKEY_F12: Result := #27 + FunctionKeys[Key.Code - PTCKEY_F1];
  else
    if pmkDeadKey in Key.ModifierKeys then
      Exit;
    if Key.Control and (Key.Unicode >= Ord('@')) and (Key.Unicode < $80) then
    begin
      Letter := UpCase(Chr(Key.Unicode));
      if Letter in ['@'..'_'] then
        Result := Chr(Ord(Letter) - Ord('@'));
    end
    else if Key.Unicode >= 32 then
    begin
      Letter := UnicodeTo852(Key.Unicode);
      if Letter <> #0 then
        Result := Letter;
    end;
    if (Result <> '') and Key.Alt then
      Result := #27 + Result;
  end;
end;

{ A window key for a terminal that reads whole lines: the line is given to the program at Enter. }
procedure TypeIntoLine(const Bytes: AnsiString; const Settings: Termios);
var
  Echoing: Boolean;
begin
  Echoing := (Settings.c_lflag and ECHO) <> 0;
  if (Bytes = #13) or (Bytes = #10) then
  begin
    Line := Line + #10;
    Send(Line);
    Line := '';
    if Echoing or ((Settings.c_lflag and ECHONL) <> 0) then
      EchoToTerminal(#10);
  end
  else if (Bytes = #127) or (Bytes = #8) then
  begin
    if Line <> '' then
    begin
      SetLength(Line, Length(Line) - 1);
      if Echoing and ((Settings.c_lflag and ECHOE) <> 0) then
        EchoToTerminal(#8' '#8);
    end;
  end
  else if (Length(Bytes) = 1) and (Bytes[1] >= ' ') and (Bytes[1] <> #127) then
  begin
    { Escape sequences and control characters stay out of a line, as a terminal's line editing
      would take them. }
    Line := Line + Bytes;
    if Echoing then
      EchoToTerminal(Bytes);
  end;
end;

{ A key typed into the window, dealt with as the terminal's settings at this moment say. }
procedure Deliver(Bytes: AnsiString);
var
  Settings: Termios;
begin
  if Bytes = '' then
    Exit;
  if TCGetAttr(Terminal, Settings) <> 0 then
  begin
    Send(Bytes);
    Exit;
  end;
  if ((Settings.c_lflag and ISIG) <> 0) and (Bytes = Chr(Settings.c_cc[VINTR])) then
  begin
    Line := '';
    fpKill(fpGetPid, SIGINT);
  end
  else if (Settings.c_lflag and ICANON) <> 0 then
    TypeIntoLine(Bytes, Settings)
  else
  begin
    if (Bytes = #13) and ((Settings.c_iflag and ICRNL) <> 0) then
      Bytes := #10;
    Send(Bytes);
  end;
end;

procedure RelayWindowKeys;
var
  Event: IPTCEvent;
begin
  while Source.NextEvent(Event, False, [PTCKeyEvent, PTCCloseEvent]) do
    case Event.EventType of
      PTCKeyEvent:
        if (Event as IPTCKeyEvent).Press then
          Deliver(TerminalBytes(Event as IPTCKeyEvent));
      { The window's close button is Ctrl+C, as for ptcgraph's own crt. }
      PTCCloseEvent:
        Deliver(#3);
    end;
end;

{ Waits up to Milliseconds for the terminal and passes on what it gave. }
procedure RelayTerminal(Milliseconds: cint);
var
  Poll: TPollFd;
  Buffer: array[0..255] of Char;
  Count: TSsize;
begin
  if not WatchingTerminal then
  begin
    fpPoll(nil, 0, Milliseconds);
    Exit;
  end;
  Poll.fd := Terminal;
  Poll.events := POLLIN;
  Poll.revents := 0;
  if fpPoll(@Poll, 1, Milliseconds) <= 0 then
    Exit;
  if (Poll.revents and POLLIN) <> 0 then
  begin
    Count := fpRead(Terminal, Buffer, SizeOf(Buffer));
    if Count > 0 then
    begin
      fpWrite(PipeInput, Buffer, Count);
      Exit;
    end;
  end;
  { A terminal gone away gives nothing more; the window's keys still count. }
  if (Poll.revents and (POLLHUP or POLLERR or POLLNVAL)) <> 0 then
    WatchingTerminal := False;
end;

function RelayLoop(Parameter: Pointer): PtrInt;
begin
  while not Stopping do
  begin
    RelayTerminal(10);
    RelayWindowKeys;
  end;
  Result := 0;
end;

procedure StartKeyboardRelay(Window: TPTCWrapperThread);
var
  Ends: TFilDes;
begin
  if Running or (IsATTY(0) <> 1) then
    Exit;
  Terminal := fpDup(0);
  if Terminal < 0 then
    Exit;
  if fpPipe(Ends) <> 0 then
  begin
    fpClose(Terminal);
    Exit;
  end;
  fpDup2(Ends[0], 0);
  fpClose(Ends[0]);
  PipeInput := Ends[1];
  fpFcntl(Terminal, F_SetFd, CloseOnExecFlag);
  fpFcntl(PipeInput, F_SetFd, CloseOnExecFlag);
  fpFcntl(PipeInput, F_SetFl, fpFcntl(PipeInput, F_GetFl) or O_NONBLOCK);
  Source := Window;
  Stopping := False;
  WatchingTerminal := True;
  Line := '';
  QuietTerminal;
  QuietCrtInput;
  Relay := BeginThread(@RelayLoop);
  Running := True;
end;

procedure StopKeyboardRelay(AtEnd: Boolean);
var
  Unread, Chunk: AnsiString;
  Buffer: array[0..255] of Char;
  Count: TSsize;
  I: Integer;
begin
  if not Running then
    Exit;
  Stopping := True;
  WaitForThreadTerminate(Relay, 0);
  CloseThread(Relay);
  Unread := '';
  fpFcntl(0, F_SetFl, fpFcntl(0, F_GetFl) or O_NONBLOCK);
  repeat
    Count := fpRead(0, Buffer, SizeOf(Buffer));
    if Count > 0 then
    begin
      SetString(Chunk, PChar(@Buffer[0]), Count);
      Unread := Unread + Chunk;
    end;
  until Count <= 0;
  Unread := Unread + Line;
  RestoreTerminalMode(AtEnd);
  LeaveSignalsAlone;
  RestoreCrtInput;
  fpDup2(Terminal, 0);
  fpClose(Terminal);
  fpClose(PipeInput);
  for I := 1 to Length(Unread) do
    fpIOCtl(0, TIOCSTI, @Unread[I]);
  Running := False;
end;

end.
