# SPDX-License-Identifier: GPL-3.0-or-later
# Build step: writes OUTPUT, the source of the graph unit, from INPUT, Free Pascal's ptcgraph.pp:
# the unit is renamed graph, cthreads comes first among its uses because the unit starts a thread
# of its own for the window, and the kit's own code (lib/graph/vornikgraph.inc and the units it
# calls) takes over Detect, the default font's code page, the window's size, place and title, and
# the keyboard while the window is open. Any other form of the input stops the build.
cmake_minimum_required(VERSION 3.25)

foreach(required INPUT OUTPUT)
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
replace_text_once("{$i graph.inc}"
  "{$macro on}{$define InitGraph:=PtcInitGraph}{$define DetectGraph:=PtcDetectGraph}\n{$i graph.inc}\n{$undef InitGraph}{$undef DetectGraph}\n{$i vornikgraph.inc}")
# The 6-bit palette values reach full brightness: 63 gives 255, 42 gives 170 (the standard AA).
replace_text_once("VGA6to8 := dac6 shl 2;" "VGA6to8 := (dac6 shl 2) or (dac6 shr 4);")
replace_text_once("PTCWrapperObject.Open(ATitle, AWidth, AHeight, ConsoleWidth, ConsoleHeight, AFormat, AVirtualPages, 0);"
                  "OpenGraphWindow(AWidth, AHeight, ConsoleWidth, ConsoleHeight, AFormat, AVirtualPages);")
replace_text_once("    PTCWrapperObject.Close;" "    CloseGraphWindow;")
replace_text_once("WindowTitle := ParamStr(0);" "WindowTitle := ProgramTitle;")
# A program that ends in graphics mode gets its terminal back before the window's thread ends.
replace_text_once("  PTCWrapperObject.Terminate;" "  StopKeyboardRelay;\n  PTCWrapperObject.Terminate;")
file(WRITE ${OUTPUT} "${text}")
