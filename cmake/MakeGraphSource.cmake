# SPDX-License-Identifier: GPL-3.0-or-later
# Build step: writes OUTPUT, the source of the graph unit, from INPUT, Free Pascal's ptcgraph.pp,
# and COMMON_OUTPUT, the graph.inc it includes, from COMMON_INPUT, the graph package's own:
# the unit is renamed graph, cthreads comes first among its uses because the unit starts a thread
# of its own for the window, and the kit's own code (lib/graph/vornikgraph.inc and the units it
# calls) takes over Detect, the default font's code page, the window's size, place and title, and
# the keyboard while the window is open, and what a program is told when it draws outside
# graphics mode. Any other form of the input stops the build.
cmake_minimum_required(VERSION 3.25)

foreach(required INPUT OUTPUT COMMON_INPUT COMMON_OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "MakeGraphSource.cmake needs -D${required}=")
  endif()
endforeach()

file(READ ${INPUT} text)

function(replace_once pattern replacement)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${INPUT}: expected one match of \"${pattern}\", found ${count}")
  endif()
  string(REGEX REPLACE "${pattern}" "${replacement}" text "${text}")
  set(text "${text}" PARENT_SCOPE)
endfunction()

# The same for a literal text, which may hold any character.
function(replace_text_once old new)
  string(FIND "${text}" "${old}" first)
  string(FIND "${text}" "${old}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${INPUT}: expected \"${old}\" once")
  endif()
  string(REPLACE "${old}" "${new}" text "${text}")
  set(text "${text}" PARENT_SCOPE)
endfunction()

# The patterns hold no ";", which would split the list of matches.
replace_once("\nunit ptcgraph" "\nunit graph")
replace_once("\nuses([ \t\r\n]+)ptc, ptcwrapper"
             "\nuses\\1cthreads, ptc, ptcwrapper, vornikgraphfont, vornikgraphwindow, vornikgraphinput")

# graph.inc's own InitGraph and DetectGraph get other names; vornikgraph.inc defines the two.
get_filename_component(common_name ${COMMON_OUTPUT} NAME)
replace_text_once("{$i graph.inc}"
  "{$macro on}{$define InitGraph:=PtcInitGraph}{$define DetectGraph:=PtcDetectGraph}\n{$i ${common_name}}\n{$undef InitGraph}{$undef DetectGraph}\n{$i vornikgraph.inc}")
# The 6-bit palette values reach full brightness: 63 gives 255, 42 gives 170 (the standard AA).
replace_text_once("VGA6to8 := dac6 shl 2;" "VGA6to8 := (dac6 shl 2) or (dac6 shr 4);")
replace_text_once("PTCWrapperObject.Open(ATitle, AWidth, AHeight, ConsoleWidth, ConsoleHeight, AFormat, AVirtualPages, 0);"
                  "OpenGraphWindow(AWidth, AHeight, ConsoleWidth, ConsoleHeight, AFormat, AVirtualPages);")
replace_text_once("    PTCWrapperObject.Close;" "    CloseGraphWindow;")
replace_text_once("WindowTitle := ParamStr(0);" "WindowTitle := ProgramTitle;")
# Without a display the window's thread would end the program with an exception that names
# nothing, before the program has run a line: it is started only where a window can open, and
# InitGraph says what is missing.
replace_text_once("  PTCWrapperObject := TPTCWrapperThread.Create;"
                  "  if DesktopAvailable then\n    PTCWrapperObject := TPTCWrapperThread.Create;")
replace_text_once("     PTCModeList := Copy(PTCWrapperObject.Modes);"
                  "     if PTCWrapperObject = nil then\n       exit;\n     PTCModeList := Copy(PTCWrapperObject.Modes);")
# A program that ends in graphics mode gets its terminal back before the window's thread ends.
replace_text_once("  PTCWrapperObject.Terminate;\n  PTCWrapperObject.WaitFor;\n  PTCWrapperObject.Free;"
                  "  StopKeyboardRelay(True);\n  if PTCWrapperObject <> nil then\n  begin\n    PTCWrapperObject.Terminate;\n    PTCWrapperObject.WaitFor;\n    PTCWrapperObject.Free;\n  end;")
file(WRITE ${OUTPUT} "${text}")

file(READ ${COMMON_INPUT} text)
# Drawing outside graphics mode is said in Polish, and not again after InitGraph found no desktop.
replace_text_once("Writeln(stderr,'Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)');"
                  "SayNotInGraphicsMode;")
file(WRITE ${COMMON_OUTPUT} "${text}")
