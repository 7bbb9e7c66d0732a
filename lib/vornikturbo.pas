{ SPDX-License-Identifier: LGPL-2.1-or-later WITH Independent-modules-exception }
{ Loaded into every compiled program after vornikthreads (fpc.cfg's -Fa lines): what Turbo Pascal
  programs call and Free Pascal lacks. A program's own declaration of the same name hides it, as
  any unit's does. Its own name is taken from programs. }
unit vornikturbo;

interface

{ What is left of a Turbo Pascal program's heap of 640 KiB, by the bytes in use that Free Pascal's
  heap status reports. Free Pascal's heap grows on demand and its own count of free bytes never
  runs out: a program that allocates while MaxAvail allows would take the machine's whole memory,
  and one that checks before it allocates would see the few kilobytes of a heap just started.
  MaxAvail, the largest block, is the same: a new block may take all of it. }
function MemAvail: longint;
function MaxAvail: longint;

implementation

const
  TurboHeap = 640 * 1024;

function MemAvail: longint;
var
  used: ptruint;
begin
  used := GetFPCHeapStatus.CurrHeapUsed;
  if used >= TurboHeap then
    MemAvail := 0
  else
    MemAvail := TurboHeap - used;
end;

function MaxAvail: longint;
begin
  MaxAvail := MemAvail;
end;

end.
