# cmake -P script: writes the module definition (DEF) and import library
# (IMPLIB) of the host functions that the objects and archives listed in
# INPUTS (one path a line) leave undefined. Host symbols are those of the
# interface under host/: the oapi functions, length(), and the members,
# tables and type information of VESSEL and VESSEL2. Anything else left
# undefined (the C and C++ runtime, the system's DLLs) the linker finds in
# the toolchain's own libraries.
file(STRINGS ${INPUTS} inputs)
execute_process(COMMAND ${NM} --undefined-only --format=posix ${inputs}
                OUTPUT_VARIABLE nm_out COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${nm_out}")
set(mangled)
foreach(line ${lines})
  # posix format: "name type [value size]"; archive members and file names
  # end in ':' or '[member]:'.
  if(line MATCHES "^([^ ]+) U")
    list(APPEND mangled ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES mangled)
list(SORT mangled)
string(REPLACE ";" "\n" mangled_text "${mangled}")
file(WRITE ${DEF}.names "${mangled_text}\n")
execute_process(COMMAND ${CXXFILT} INPUT_FILE ${DEF}.names OUTPUT_VARIABLE demangled_text COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" demangled "${demangled_text}")
list(LENGTH mangled count)
list(LENGTH demangled demangled_count)
if(NOT count EQUAL demangled_count)
  message(FATAL_ERROR "${CXXFILT} gave ${demangled_count} names for ${count}")
endif()

set(exports)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET mangled ${i} name)
    list(GET demangled ${i} plain)
    if(plain MATCHES "^(vtable|typeinfo|typeinfo name) for VESSEL2?$")
      list(APPEND exports "    ${name} DATA")
    elseif(plain MATCHES "^(oapi[A-Za-z_]*|length)\\(" OR plain MATCHES "^VESSEL2?::")
      list(APPEND exports "    ${name}")
    endif()
  endforeach()
endif()
string(REPLACE ";" "\n" exports_text "${exports}")
file(WRITE ${DEF} "LIBRARY orbiter.exe\nEXPORTS\n${exports_text}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${DEF} --output-lib ${IMPLIB} COMMAND_ERROR_IS_FATAL ANY)
