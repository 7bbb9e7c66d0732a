{ SPDX-License-Identifier: LGPL-2.1-or-later WITH Independent-modules-exception }
{ Loaded first into every compiled program (fpc.cfg's -Fa line), so that thread support starts
  before any unit the program names: graph needs threads, and a unit started before them (sysutils,
  math, classes) ends the program with runtime error 211. Its own name is taken from programs. }
unit vornikthreads;

interface

uses cthreads;

implementation

end.
