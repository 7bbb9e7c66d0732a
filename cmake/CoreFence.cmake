# SPDX-License-Identifier: GPL-3.0-or-later
# The fence around vornik_core, the pure logic: Qt Core and nothing above it.
#
# vornik_core_headers(target): the target's sources see Qt Core's headers alone. The Qt include
# root is left off their path and a folder that holds QtCore alone stands in for it, so that a
# widget include fails to build in either form (<QMessageBox>, <QtWidgets/QMessageBox>).
# Targets that link the target still get all of Qt Core's usage.
function(vornik_core_headers target)
  get_target_property(qtIncludes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER qtIncludes INCLUDE REGEX "/QtCore$")
  set(coreOnlyRoot ${CMAKE_BINARY_DIR}/qt-core-only)
  file(MAKE_DIRECTORY ${coreOnlyRoot})
  file(CREATE_LINK ${qtIncludes} ${coreOnlyRoot}/QtCore SYMBOLIC)
  # SYSTEM, as imported targets give Qt's headers: their warnings (MinGW's dllimport notes on
  # Qt 6.4's friend declarations) are not the project's.
  target_include_directories(${target} SYSTEM PRIVATE ${qtIncludes} ${coreOnlyRoot})
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_OPTIONS>)
  target_link_libraries(${target} PRIVATE $<LINK_ONLY:Qt6::Core> INTERFACE Qt6::Core)
endfunction()

# vornik_core_link_check(target): a shared library made of every object of the static library
# target, linked against Qt Core alone with no symbol left undefined, so that a call into any other
# Qt module, or into vornik_ui, fails to link. Part of every build.
function(vornik_core_link_check target)
  set(source ${CMAKE_BINARY_DIR}/${target}_link_check.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// ${target} linked alone, against Qt Core only.\n")
  add_library(${target}_link_check SHARED ${source})
  target_link_libraries(${target}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>" Qt6::Core)
  target_link_options(${target}_link_check PRIVATE -Wl,--no-undefined)
  set_target_properties(${target}_link_check PROPERTIES AUTOMOC OFF)
endfunction()
